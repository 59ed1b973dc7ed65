#pragma once
#include <QDialog>
#include <functional>

#include "masterdata/goodssideimport.h"

class QComboBox;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QVBoxLayout;

// The catalogue's side imports from Excel: goods prices (TF_Spxxgl_ImportDj), shelf places
// (TF_Spxxgl_ImportKw) and auxiliary units (TF_Spxxgl_ImportFzdw).  One design: page one
// with the instructions and the template, page two with the result rows of the workbook.
namespace masterdata {

class SideImportDialog : public QDialog {
  Q_OBJECT
 public:
  bool imported() const { return imported_; }

 protected:
  SideImportDialog(const QString& className, const QString& caption, const QString& templateFile,
                   const QStringList& columns, const QStringList& legend, QWidget* parent);
  void keyPressEvent(QKeyEvent* event) override;
  // F5 and the page-two button ("打开并导入(F5)": a workbook picked, then importFile); F2
  // (auxiliary units) opens a workbook.
  virtual void pageTwoAction();
  virtual bool importFile(const QString&) { return false; }
  // Runs a walk over a workbook and shows its rows and summary; false when the file cannot
  // be read.
  bool showWalk(const std::function<sideimport::WalkResult()>& walk);
  virtual void openKey() {}
  // A workbook the operator picks; "" when cancelled.
  QString pickWorkbook();
  void showRows(const std::vector<sideimport::ResultRow>& rows);

  QStackedWidget* pages = nullptr;
  QVBoxLayout* pageOneButtons = nullptr;
  QVBoxLayout* pageTwoTop = nullptr;
  QPushButton* btnNext = nullptr;
  QPushButton* btnAction = nullptr;
  QTableWidget* grid = nullptr;
  bool imported_ = false;
};

// "商品单价信息导入"
class TF_Spxxgl_ImportDj : public SideImportDialog {
  Q_OBJECT
 public:
  explicit TF_Spxxgl_ImportDj(QWidget* parent = nullptr);
  // "打开并导入(F5)" with the chosen workbook.
  bool importFile(const QString& path) override;
  QComboBox* priceCombo() const { return comDj; }

 private:
  QComboBox* comDj = nullptr;
};

// "商品库位信息导入"
class TF_Spxxgl_ImportKw : public SideImportDialog {
  Q_OBJECT
 public:
  explicit TF_Spxxgl_ImportKw(QWidget* parent = nullptr);
  bool importFile(const QString& path) override;
};

// "商品辅助单位数据导入"
class TF_Spxxgl_ImportFzdw : public SideImportDialog {
  Q_OBJECT
 public:
  explicit TF_Spxxgl_ImportFzdw(QWidget* parent = nullptr);
  ~TF_Spxxgl_ImportFzdw() override;
  // "打开文件(F2)" with the chosen workbook; "导入(F5)".
  bool readWorkbook(const QString& path);
  bool importUnits();

 protected:
  void pageTwoAction() override;
  void openKey() override;

 private:
  documents::ExcelStaging staging_;
};

}  // namespace masterdata
