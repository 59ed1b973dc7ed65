#pragma once
#include <QDialog>
#include <functional>

#include "documents/excellines.h"
#include "documents/ui/dialoghooks.h"

class QPushButton;
class QStackedWidget;
class QTableWidget;

// The Excel line import every document kind configures: the first panel reads a workbook
// (template link, "打开文件(F2)"), the second reviews the staged rows with their status, and
// "导入(F5)" inserts the rows with status 0 or 1 into the document being entered.
namespace documents::ui {

struct ExcelLinesVariant {
  QString caption;          // "采购单据导入"
  QString templateFile;     // "采购进货单模板.xlsx"
  bool completePrice = false;
  // A kind with a workbook layout of its own: stages the workbook's rows for the operator
  // (throwing platform::excel::WorkbookError for a file that is no workbook) and copies the
  // staged rows it accepts into the document; their status column in the staging rows.
  std::function<ExcelStaging(const QString& path)> stage = {};
  std::function<int()> copy = {};  // the lines it added
  QString statusColumn = QStringLiteral("ts_dzl");
  // An import into a table of its own instead of a document's lines: the review's title and
  // the titles of its columns after the status symbol, its staged rows (the status first,
  // then one value per title), and the run of "导入(F5)", which answers the counts the
  // summary names (it may refuse rows that passed at reading).  No document is needed.
  QString reviewTitle = {};
  QString notes = {};  // the operating notes of the first panel
  QStringList reviewColumns = {};
  std::function<books::Rows()> review = {};
  std::function<ExcelStaging(const ExcelStaging& read)> importStaged = {};
  // The closing message of a kind that says more than the counts (documents::importSummary
  // when empty).
  std::function<QString(const ExcelStaging&)> summary = {};
};

class ExcelLinesDialog : public QDialog {
  Q_OBJECT
 public:
  ExcelLinesDialog(const ExcelLinesVariant& variant, const GoodsPickRequest& request, QWidget* parent = nullptr);
  ~ExcelLinesDialog() override;

  // Reads the workbook and stages its rows; false (after saying why) when it cannot be read.
  bool readWorkbook(const QString& path);
  // "导入(F5)": true when the import ran.
  bool importLines();
  bool imported() const { return imported_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void chooseWorkbook();
  void showReview();

  ExcelLinesVariant variant_;
  GoodsPickRequest request_;
  ExcelStaging staging_;
  bool imported_ = false;
  QStackedWidget* panels = nullptr;
  QPushButton* btnNext = nullptr;
  QTableWidget* grid = nullptr;
};

}  // namespace documents::ui
