#pragma once
#include <QDialog>
#include <QString>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSplitter;
class QTabWidget;

namespace platform::grid {
class DataGrid;
}
namespace documents::ui {
class ClassTreeView;
}

// The bill editor "配料内容": one product's bill beside the candidate materials, added by F8,
// the button, a double click or a drop onto the bill, removed by Del or by dragging a line
// back onto the candidates.
namespace processing::ui {

class BillDrag;

class TF_Cppl_Add2 : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Cppl_Add2(const QString& product, QWidget* parent = nullptr);

  QString product() const { return product_; }
  // The chooser's OK: the product shown becomes `code` ("" clears the product box).
  void chooseProduct(const QString& code);
  // Shows the floating product chooser filtered by the code edit.
  void showChooser();

  enum class AddWay { Button, DoubleClick, Drop };
  // Adds the current candidate of the open page (or, for a drop, `code`): with the setting
  // cs_tmzdsc a double click or drop writes the line at once, else the line dialog asks.
  void addCandidate(AddWay way, const QString& code = {});
  void modifySelected();
  // Asks, then deletes the bill's current line (or, for a drop, line `lineId`).
  void deleteLine(qlonglong lineId = 0);
  void importBill();
  void exportBill();
  void reload();

  QLineEdit* tspbh = nullptr;
  QLineEdit* tkey = nullptr;
  QFrame* pnlChooser = nullptr;
  QTabWidget* pages = nullptr;
  platform::grid::DataGrid* chooserGrid = nullptr;
  platform::grid::DataGrid* cxGrid1 = nullptr;  // 选择配料
  platform::grid::DataGrid* cxGrid2 = nullptr;  // 配料分类
  platform::grid::DataGrid* cxGrid3 = nullptr;  // the bill
  documents::ui::ClassTreeView* classTree = nullptr;
  QGroupBox* materialBox = nullptr;
  QGroupBox* billBox = nullptr;
  QLabel* lspbh = nullptr;
  QLabel* lspmc = nullptr;
  QLabel* lggxh = nullptr;
  QLabel* ldw = nullptr;
  QLabel* lbz = nullptr;
  QLabel* gsn = nullptr;
  QLabel* gname = nullptr;
  QLabel* dwname = nullptr;
  QLabel* ggname = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  platform::grid::DataGrid* candidateGrid() const;
  void loadCandidates();
  void loadClassCandidates();
  void loadBill();
  void showCandidateLabels();

  QString product_;
  QString productType_;
  BillDrag* drag_ = nullptr;
  QSplitter* split_ = nullptr;
};

}  // namespace processing::ui
