#pragma once
#include <QList>

#include "shell/labels.h"
#include "core/ui/adminui.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
namespace platform::grid {
class DataGrid;
}
namespace platform::report {
class Report;
}

// "条码打印": the queue of barcode labels, printed through the label template "txm".
class TF_Tmdy : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit TF_Tmdy(QWidget* parent = nullptr);

  void FormActivate();
  void btnAddClick();
  void btn_ModiClick();
  void btn_DeleClick();
  void btn_PrinClick();
  void btn_SetClick();
  void btnSeleClick();
  // Shows the goods list filtered by the goods box (every key released there).
  void tgsnKeyUp();
  // A goods of the list picked: its code goes into the goods box.
  void pickGoods(int row);

  const QList<labels::QueueRow>& queueRows() const { return queue_; }
  platform::grid::DataGrid* queueGrid() const { return cxGrid1View_; }
  platform::grid::DataGrid* goodsGrid() const { return cxGridGoodsView_; }
  // The label report of a print: the template "txm" with one line per label.
  static platform::report::Report labelReport(const labels::LabelPrint& print);

 protected:
  bool onKey(int key) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refreshQueue();
  void showGoods(const QString& typed);
  void hideGoods();

  QPushButton* btn_Modi_ = nullptr;
  QPushButton* btn_Dele_ = nullptr;
  QPushButton* btn_Exit_ = nullptr;
  QPushButton* btn_Prin_ = nullptr;
  QPushButton* btn_Set_ = nullptr;
  QLineEdit* tgsn_ = nullptr;
  QPushButton* btnSele_ = nullptr;
  QSpinBox* tsl_ = nullptr;
  QPushButton* btnAdd_ = nullptr;
  platform::grid::DataGrid* cxGrid1View_ = nullptr;
  platform::grid::DataGrid* cxGridGoodsView_ = nullptr;
  QList<labels::QueueRow> queue_;
  QList<labels::GoodsRow> goods_;
  QList<labels::GoodsRow> shownGoods_;
};

// "条码数量": the number of labels of one queued goods.
class TF_Tmdy_Modi : public adminui::AdminDialog {
  Q_OBJECT
 public:
  TF_Tmdy_Modi(const labels::QueueRow& row, QWidget* parent = nullptr);
  void btnSaveClick();

 protected:
  bool onKey(int key) override;

 private:
  labels::QueueRow row_;
  QSpinBox* tsl_ = nullptr;
  QPushButton* btnSave_ = nullptr;
  QPushButton* btnExit_ = nullptr;
};
