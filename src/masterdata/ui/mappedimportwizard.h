#pragma once
#include <QDialog>
#include <vector>

#include "masterdata/mappedimport.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QVBoxLayout;

// The mapped-import wizard the goods and partner imports share: a mapping panel ("打开文件"
// reads the first sheet's titles into the operator's column map: tick, field drop-down),
// a rows panel (the staged rows with their tick, icon and status, "全选", "导入") and the
// import walk that ends with the summary.  A client adds its own panels before the mapping
// and says how rows are staged and imported.
namespace masterdata {

class MappedImportWizard : public QDialog {
  Q_OBJECT
 public:
  ~MappedImportWizard() override;

  // "打开文件" with a chosen file: false (after saying why) when it cannot be read.
  bool openWorkbook(const QString& path);
  // "下一步" of the mapping panel: stages the rows.
  void stageRows();
  // "全选" and a single row's tick.
  void setAllSelected(bool on);
  void setRowSelected(int row, bool on);
  // A mapping row's tick and field (a field only while ticked).
  void setMappingSelected(int row, bool on);
  void setMappingField(int row, const QString& fieldId);
  // "导入": the import walk and its summary; false when there was nothing to import.
  bool runImport();
  bool imported() const { return importedAny_; }

  const QList<imports::MappingRow>& mapping() const { return map_; }
  const std::vector<imports::StagedRow>& stagedRows() const { return rows_; }

 protected:
  struct Texts {
    QString table;          // jxc_import's table
    QString templateFile;   // under 模板文件
    QString rowsCaption;    // "选择要导入的 供货商资料（共"
    QString rowsNote;       // "说明：不能导入重复的供货商名称"
    QString rowsColumn;     // "供货商名称"
  };
  MappedImportWizard(const QString& className, const QString& caption, Texts texts, QWidget* parent);

  // The client's rules.
  virtual std::vector<imports::StagedRow> stage(const imports::Sheet& sheet, const QList<imports::MappingRow>& map,
                                                bool selectAll) = 0;
  virtual imports::ImportCounts importStaged(const imports::Sheet& sheet, const QList<imports::MappingRow>& map,
                                             std::vector<imports::StagedRow>& rows) = 0;

  // Panels: a client inserts its own before the mapping panel.
  QStackedWidget* panels = nullptr;
  QWidget* mappingPanel = nullptr;
  QWidget* rowsPanel = nullptr;
  QVBoxLayout* mappingExtras = nullptr;  // below the mapping grid ("自动编号")
  QVBoxLayout* rowsExtras = nullptr;     // below the rows grid (warehouse, options)
  QPushButton* btnMapPrev = nullptr;
  QPushButton* btnMapNext = nullptr;
  QPushButton* btnImport = nullptr;
  QCheckBox* chkAll = nullptr;
  QLabel* mapTitle = nullptr;
  QLabel* rowsTitle = nullptr;
  QWidget* templateLink(QWidget* parent);
  void showMapping();
  const QString& operatorName() const { return op_; }

 private:
  void chooseWorkbook();
  void fillMapGrid();
  void fillRowsGrid();

  Texts texts_;
  QString op_;
  QString path_;
  imports::Sheet sheet_;
  QList<imports::FieldCaption> captions_;
  QList<imports::MappingRow> map_;
  std::vector<imports::StagedRow> rows_;
  bool importedAny_ = false;
  bool filling_ = false;
  QTableWidget* mapGrid = nullptr;
  QTableWidget* rowsGrid = nullptr;
};

// The text shown for a staged row's icon: 1 listed, 2 imported, 3 failed.
QString importRowMark(int image);

}  // namespace masterdata
