#pragma once
#include <QString>

#include "accounts/ledgerviews.h"
#include "accounts/ui/documentmoneyhooks.h"
#include "accounts/ui/partnerframe.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QRadioButton;
struct PrintTemplateNames;

// The receivables and payables ledgers: document, summary and detail views of one period,
// the receipt or payment against the focused document, its preview, the recomputation, the
// prints and the export; one screen made from a descriptor of its side.
namespace accounts::ui {

enum class LedgerView { Documents, Summary, Detail };  // 单据表, 汇总表, 明细表

struct LedgerScreenDescriptor {
  const LedgerSide& side;
  QString objectName;  // "TF_Yskgl"
  QString caption;     // "应收款管理"
  PartnerSide partner;
  QString word;               // "应收" / "应付"
  QString doneWord;           // "已收" / "已付"
  QString partnerWord;        // "客户" / "供货商"
  QString moneyButton;        // "销售收款"
  QString moneyButtonName;    // "btnSk"
  QString moneySetting;       // "cs_zerocost": shows the button
  QString moneyItem;          // "单据收款(&Z)"
  QString moneyOutsideView;   // "收款只能在“单据表”进行！"
  QStringList moneyPrefixes;  // the right-click item's prefixes: XS, XT
  DocumentMoneyDialog& (*moneyDialog)();
  QString layoutName;     // "yskgl"
  QString allPartners;    // "所有客户"
  QString hideZero;       // "期末应收为零的客户不显示"
  QString recalcName;     // "TF_Yskgl_Js"
  QString recalcCaption;  // "重新计算应收款"
  QString recalcQuestion;
  QString chooserSetting;        // "cs_cs010"
  QString chooserKind;           // "spxs"
  QStringList previewPrefixes;   // XS, XT, XH
  QStringList previewTemplates;  // "" = the chooser's template; "xshh"
  // The return's prefix ("XT"), shown on the return template the operator may see, as the
  // return screens choose it (the login's name: without the price right "xsth4" / "cgth2").
  QString returnPrefix;
  QString PrintTemplateNames::*returnTemplate;
  QString documentsTemplate;     // "yskmxb"
  QString summaryTemplate;       // "yskglhzb"
  QString detailTemplate;        // "yskglmxb"
  bool taxNeedsCostRight;        // the detail's tax columns also need the right to see purchase prices
  // The detail's amount column has a footer of its own: the period's lines only, never the
  // opening and closing balance rows (a sum over them would count the balance twice).
  bool detailAmountFooter;
};

const LedgerScreenDescriptor& receivablesScreen();
const LedgerScreenDescriptor& payablesScreen();

class LedgerScreen : public PartnerFrame {
  Q_OBJECT
 public:
  LedgerScreen(const LedgerScreenDescriptor& desc, QWidget* parent);

  QPushButton* btnRecalc = nullptr;
  QPushButton* btnMoney = nullptr;
  QPushButton* btnView = nullptr;
  QPushButton* btnExport = nullptr;
  QPushButton* btnPrint = nullptr;
  QPushButton* btnExit = nullptr;
  QComboBox* comUser = nullptr;
  QCheckBox* chkAll = nullptr;
  QCheckBox* chkZero = nullptr;
  QRadioButton* rDocuments = nullptr;
  QRadioButton* rSummary = nullptr;
  QRadioButton* rDetail = nullptr;
  QMenu* popup = nullptr;

  LedgerView view() const;
  void setView(LedgerView view);
  LedgerFilter filter() const;
  void search() override;
  // The receipt or payment against the focused document.
  void moneyAgainstDocument();
  // Previews the document behind the focused row.
  void viewDocument();
  // The template "查看单据" shows the listed document `number` on ("" none); the sale's or
  // receipt's chooser is offered first when the setting asks for it.
  QString viewTemplate(const QString& number);
  void recalc();
  void printView();
  void exportView();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void applyViewColumns();
  void showDetailAmountFooter();

  const LedgerScreenDescriptor& desc_;
  bool switching_ = false;
};

class TF_Yskgl : public LedgerScreen {
  Q_OBJECT
 public:
  explicit TF_Yskgl(QWidget* parent = nullptr);
};
class TF_Yfkgl : public LedgerScreen {
  Q_OBJECT
 public:
  explicit TF_Yfkgl(QWidget* parent = nullptr);
};

// The recomputation dialog: the partner (or all), the start date, the explanation; 确定(F5)
// asks, recomputes and reports.
class LedgerRecalcDialog : public adminui::AdminDialog {
  Q_OBJECT
 public:
  LedgerRecalcDialog(const LedgerScreenDescriptor& desc, const QString& partnerName, const QString& partnerSn,
                     const QString& startDate, QWidget* parent);
  void confirm();
  bool ran() const { return ran_; }

 private:
  const LedgerScreenDescriptor& desc_;
  QString partnerName_;  // as typed: a name never picked names nobody
  QString partnerSn_;
  QString start_;
  bool ran_ = false;
};

}  // namespace accounts::ui
