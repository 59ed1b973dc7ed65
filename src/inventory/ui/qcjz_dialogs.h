#pragma once
#include <QString>
#include <QStringList>

#include "core/ui/adminui.h"
#include "inventory/openingstock.h"

class QComboBox;
class QDate;
class QDateEdit;
class QFormLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class NumberEdit;

// The opening-stock dialogs: entry (add or modify), delete of the selected goods, and the
// bulk opening of a class.  Each is made for one use; the FIFO variants show the receipt date.

// What the opening of one goods and of a class share: "期初数量：" tSl, "入库日期：" dateRk
// (shown under FIFO only), the note on the cost and 确定(F5) btnOk / 取消(Esc) btnCancel;
// 确定 and F5 run confirm().
class OpeningStockDialog : public adminui::AdminDialog {
  Q_OBJECT
 public:
  // 确定(F5): a refusal is shown and the dialog stays; otherwise the opening is written and
  // the dialog closes Accepted.
  virtual void confirm() = 0;

  NumberEdit* tSl = nullptr;
  QDateEdit* dateRk = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  OpeningStockDialog(const QString& name, const QString& caption, QWidget* parent);
  void addQuantity(QFormLayout* form, double qty);
  void addReceiptDate(QFormLayout* form, const QDate& date, bool fifo);
  // The form, the cost note and `moreNotes` under it, then the buttons.
  void finish(QFormLayout* form, const QStringList& moreNotes = {});
};

// "库存商品期初建帐": the quantity and cost of one goods in the warehouse.
class TF_Qcjz_Add : public OpeningStockDialog {
  Q_OBJECT
 public:
  struct Input {
    bool modify = false;  // btnFlag "2"
    bool fifo = false;
    inventory::opening::OpeningEntry entry;  // goods, warehouse, quantity, cost (, date, batch)
    QString name = {}, unit = {}, spec = {}, maker = {};
  };
  explicit TF_Qcjz_Add(const Input& input, QWidget* parent = nullptr);
  void confirm() override;

  QLabel* gsn = nullptr;
  QLabel* gname = nullptr;
  QLabel* gdw = nullptr;
  QLabel* gck = nullptr;
  QLabel* ggg = nullptr;
  QLabel* gsccs = nullptr;
  NumberEdit* tCbj = nullptr;

 private:
  Input input_;
};

class TF_QcjzXc_Add : public TF_Qcjz_Add {
  Q_OBJECT
 public:
  using TF_Qcjz_Add::TF_Qcjz_Add;
};

// "批量删除期初建账商品": deletes the selected goods that have no business; the result lines
// stay in the dialog.
class TF_Qcjz_Dele : public adminui::AdminDialog {
  Q_OBJECT
 public:
  TF_Qcjz_Dele(const QString& warehouse, const QStringList& goods, QWidget* parent = nullptr);
  void confirm();  // 确认删除(F5)
  bool deletedAny() const { return deleted_ > 0; }

  QLabel* lblCount = nullptr;
  QPlainTextEdit* memoResult = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnExit = nullptr;

 private:
  QString warehouse_;
  QStringList goods_;
  int deleted_ = 0;
};

class TF_QcjzXc_Dele : public TF_Qcjz_Dele {
  Q_OBJECT
 public:
  using TF_Qcjz_Dele::TF_Qcjz_Dele;
};

// "批量建账": every goods of the class (or every goods) without stock in the warehouse.
class TF_Qcjz_Pl : public OpeningStockDialog {
  Q_OBJECT
 public:
  struct Input {
    QString warehouse, warehouseName;
    QString goods;  // the goods under the cursor: its class is the current class
    bool fifo = false;
  };
  explicit TF_Qcjz_Pl(const Input& input, QWidget* parent = nullptr);
  void confirm() override;
  int opened() const { return opened_; }

  QLabel* lblClass = nullptr;
  QLabel* lblCk = nullptr;
  QComboBox* comFw = nullptr;

 private:
  Input input_;
  inventory::opening::GoodsClass class_;
  int opened_ = 0;
};

class TF_QcjzXc_Pl : public TF_Qcjz_Pl {
  Q_OBJECT
 public:
  using TF_Qcjz_Pl::TF_Qcjz_Pl;
};
