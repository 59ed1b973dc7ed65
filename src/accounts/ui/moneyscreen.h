#pragma once
#include <QList>
#include <QString>

#include "accounts/moneydocs.h"
#include "accounts/ui/partnerframe.h"
#include "platform/ui/grid/gridcolumn.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class NumberEdit;

// The receivable and payable document screens and the receipt and payment screens: one
// list screen and one entry dialog, each made from a descriptor of its side.
namespace accounts::ui {

struct MoneyScreenDescriptor {
  MoneyKind kind;
  QString objectName;  // "TF_Yskdj"
  QString caption;     // "应收款登记"
  PartnerSide partner;
  int checkRight;         // wlzk position of 审核全部 and 审核(&Z)
  QString dialogName;     // "TF_Yskdj_Sele"
  QString addCaption;     // "增加应收款"
  QString modifyCaption;  // "修改应收款"
  QString balanceLabel;   // "应收金额：" (the partner's balance)
  QString amountLabel;    // "应收金额：" / "收款金额："
  QString accountLabel;   // "收款账户：" ("" without account)
  QString checkQuestion;
  QString cancelQuestion;
  QString deleteQuestion;
  QString previewTemplate;  // "ysyfysk"
  QString listTemplate;     // "yskdj"
  QList<platform::grid::GridColumn> columns;
  bool clearKeyOnActivation = true;
  const MoneySide& side() const { return moneySide(kind); }
};

const MoneyScreenDescriptor& moneyScreenDescriptor(MoneyKind kind);

// The entry dialog: add for the chosen partner, or modify a stored unchecked document.
class MoneyEntryDialog : public adminui::AdminDialog {
  Q_OBJECT
 public:
  // `number` empty: add for `partner`; otherwise modify that document.
  MoneyEntryDialog(const MoneyScreenDescriptor& desc, const QString& partner, const QString& number, QWidget* parent);

  QLabel* lblNumber = nullptr;
  QDateEdit* dateEdit = nullptr;
  QLabel* lblPartner = nullptr;
  QLabel* lblBalance = nullptr;
  QComboBox* comUser = nullptr;
  QComboBox* comYhzh = nullptr;
  NumberEdit* tje = nullptr;
  NumberEdit* tmlje = nullptr;
  QLineEdit* tnote = nullptr;
  QCheckBox* chkPrint = nullptr;

  // The number saved ("" until a save succeeded).
  const QString& savedNumber() const { return saved_; }
  bool printAfterwards() const;
  void confirm();

 private:
  void showPreviewNumber();

  const MoneyScreenDescriptor& desc_;
  QString partner_;
  QString number_;
  QString saved_;
};

class MoneyScreen : public PartnerFrame {
  Q_OBJECT
 public:
  MoneyScreen(const MoneyScreenDescriptor& desc, QWidget* parent);

  QPushButton* btnAdd = nullptr;
  QPushButton* btnModi = nullptr;
  QPushButton* btnDel = nullptr;
  QPushButton* btnCheckAll = nullptr;
  QPushButton* btnView = nullptr;
  QPushButton* btnExport = nullptr;
  QPushButton* btnPrint = nullptr;
  QPushButton* btnExit = nullptr;
  QMenu* popup = nullptr;

  void search() override;
  void addDocument();
  void modifyDocument();
  void deleteDocument();
  // 审核(&Z) / 取消审核(&Z) on the focused document.
  void checkOrCancelFocused();
  void checkAll();
  // Posts one document (the refusal shown); true when it was posted now.
  bool checkDJ(const QString& number);
  void unCheck();
  // Previews one document.
  void prinDj(const QString& number);
  void printList();
  void exportList();
  // The popup's items for the focused row, as a right click shows them.
  void preparePopup();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QString focusedNumber() const;
  bool focusedChecked() const;
  void openDialog(const QString& number);

  const MoneyScreenDescriptor& desc_;
  bool addAfterChoice_ = false;  // "增加" without a partner: the choice opens the entry form
};

class TF_Yskdj : public MoneyScreen {
  Q_OBJECT
 public:
  explicit TF_Yskdj(QWidget* parent = nullptr);
};
class TF_Yfkdj : public MoneyScreen {
  Q_OBJECT
 public:
  explicit TF_Yfkdj(QWidget* parent = nullptr);
};
class TF_Ysksk : public MoneyScreen {
  Q_OBJECT
 public:
  explicit TF_Ysksk(QWidget* parent = nullptr);
};
class TF_Yfkfk : public MoneyScreen {
  Q_OBJECT
 public:
  explicit TF_Yfkfk(QWidget* parent = nullptr);
};

}  // namespace accounts::ui
