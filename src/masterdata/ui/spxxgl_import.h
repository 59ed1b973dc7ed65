#pragma once
#include "masterdata/goodsimport.h"
#include "masterdata/ui/mappedimportwizard.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace documents::ui {
class ClassTreeView;
}

// "导入商品信息": the goods import of the catalogue.  An introduction, the class step (a class
// without sub-classes, or the root "所有类别" to take each row's class from the workbook),
// the column map with "自动编号", and the rows with the warehouse of the opening stock and
// the duplicate options.
namespace masterdata {

class TF_Spxxgl_Import : public MappedImportWizard {
  Q_OBJECT
 public:
  explicit TF_Spxxgl_Import(QWidget* parent = nullptr);

  // "准备开始" and the class step's "下一步".
  void start();
  bool chooseClass(const QString& classSn);
  void toMapping();
  goodsimport::Options options() const;

 protected:
  std::vector<imports::StagedRow> stage(const imports::Sheet& sheet, const QList<imports::MappingRow>& map,
                                        bool selectAll) override;
  imports::ImportCounts importStaged(const imports::Sheet& sheet, const QList<imports::MappingRow>& map,
                                     std::vector<imports::StagedRow>& rows) override;

 private:
  void classClicked();

  QWidget* intro = nullptr;
  QWidget* classPanel = nullptr;
  documents::ui::ClassTreeView* tree = nullptr;
  QLabel* classLabel = nullptr;
  QPushButton* btnClassNext = nullptr;
  QCheckBox* chkAuto = nullptr;
  QCheckBox* chkNames = nullptr;
  QCheckBox* chkBarcodes = nullptr;
  QComboBox* comCk = nullptr;
  QString classSn_;
  qint64 classCid_ = 0;
};

}  // namespace masterdata
