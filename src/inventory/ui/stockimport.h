#pragma once
#include <QDialog>
#include <functional>

#include "db/database.h"
#include "documents/excellines.h"
#include "platform/ui/grid/gridcolumn.h"

class QPushButton;
class QStackedWidget;
namespace documents {
class DraftLines;
}
namespace platform::grid {
class DataGrid;
}

// The workbook import of a stock document being entered, in two panels: "第一步：准备导入数据"
// with the operating notes and the link to the template, "打开文件(F2)", "下一步(&N)" (enabled
// once a workbook was read) and "取消(Esc)"; then the staged rows in cxGrid4View with
// "上一步(&P)" (back to the start), "导入(F5)" and "取消(Esc)".  An import without a document
// imports nothing.  The operator's staging rows are cleared when the dialog closes.
class StockImportDialog : public QDialog {
  Q_OBJECT
 public:
  // What a kind's import shows and how it steps.
  struct Layout {
    const char* name = "";
    QString caption{};
    QString notes{};         // rich text with the template's link as <a href="#">
    QString templateFile{};  // opened by the link
    QString reviewCaption{};
    QList<platform::grid::GridColumn> columns{};
    QString reviewNote{};  // under the staged rows ("" none)
    // The staged rows are listed as soon as the workbook is read (else on "下一步").
    bool reviewOnRead = false;
    // Opening the dialog and "上一步" also clear the operator's staging rows.
    bool restartClearsStaging = false;
    // The plain keys N and P step forward and back as the buttons do.
    bool letterKeys = false;
  };
  ~StockImportDialog() override;

  // Reads and stages the workbook; false (after saying why) when it cannot be read.
  bool readWorkbook(const QString& path);
  // "导入(F5)": true when the import ran.
  bool importLines();

  QStackedWidget* panels = nullptr;  // RzPanel3, RzPanel4
  QPushButton *btnOpen = nullptr, *btnNext3 = nullptr, *btnImport = nullptr, *btnPrev4 = nullptr;
  platform::grid::DataGrid* cxGrid4View = nullptr;

 protected:
  StockImportDialog(const Layout& layout, documents::DraftLines* draft, QWidget* parent);

  // Reads the workbook at `path` (throwing for a file that cannot be read) and returns the
  // staging of its rows for the operator, which answers the rows read and those refused.
  virtual std::function<documents::ExcelStaging()> read(const QString& path) = 0;
  // The operator's staged rows, as cxGrid4View lists them.
  virtual Statement stagedRows() const = 0;
  // Adds the staged rows that can be imported to the document; the lines added.
  virtual int importStaged(documents::DraftLines& draft) = 0;

  void keyPressEvent(QKeyEvent* event) override;

  documents::DraftLines* draft_;

 private:
  void chooseWorkbook();
  void restart();
  void review();
  void stepToReview();

  Layout layout_;
  documents::ExcelStaging staged_;
};
