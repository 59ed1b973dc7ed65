#include "sales/deliveryprint.h"

#include "core/balances.h"
#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/corehelpers.h"
#include "core/formats.h"
#include "core/loginstate.h"
#include "core/printforms.h"
#include "core/printlines.h"
#include "documents/printchooser.h"
#include "platform/report/report.h"

namespace sales {

using core_detail::numberText;

bool templateChooserWanted(bool continuousPrint) {
  return !continuousPrint && books::settingOn(QString::fromLatin1(deliveryKind().settings.chooseTemplate));
}

QString deliveryTemplate() {
  QString chosen = documents::chosenTemplate(QString::fromLatin1(deliveryKind().templates.chooserKind));
  if (chosen.isEmpty()) chosen = loginState().printTemplateNames.sales;
  return printTemplateBaseName(chosen.isEmpty() ? QString::fromLatin1(deliveryKind().templates.document) : chosen);
}

namespace {

QHash<QString, QString> deliveryCompanyVariables(const LoginState& s) {
  return {{QStringLiteral("comName"), s.companyName},       {QStringLiteral("comTele"), s.companyPhone},
          {QStringLiteral("comLxr"), s.companyContact},     {QStringLiteral("comNote"), s.companyNote},
          {QStringLiteral("comAddress"), s.companyAddress}};
}

QString deliveryCapitals(double amount) { return amountInCapitals(QString::number(amount, 'f', 2)); }

}  // namespace

QHash<QString, QString> entryPrintVariables(const QString& number, const DeliveryEntry& e) {
  const LoginState& s = loginState();
  QHash<QString, QString> v = deliveryCompanyVariables(s);
  books::Rows customer = books::select(
      QStringLiteral("select kh_lxr,kh_tele,kh_address,kh_note from jxc_khxx where kh_sn=? order by id limit 1"),
      {e.customerSn});
  const auto field = [&](int c) { return customer.empty() ? QString() : customer.str(0, c); };
  const double balance = core_detail::toNumber(partnerLatestBalance(e.customerSn, QStringLiteral("kh")));
  const double net = books::scalarNum(QStringLiteral("select sum(ls_je) from jxc_lsxssp where gl_djh=?"), {number});
  v.insert(QStringLiteral("khName"), e.customerText.trimmed());
  v.insert(QStringLiteral("khLxr"), field(0));
  v.insert(QStringLiteral("khTele"), field(1));
  v.insert(QStringLiteral("khAddress"), field(2));
  v.insert(QStringLiteral("khNote"), field(3));
  v.insert(QStringLiteral("ckName"), e.warehouseText);
  v.insert(QStringLiteral("khqk"), numberText(balance));
  v.insert(QStringLiteral("jhDate"), e.date);
  v.insert(QStringLiteral("Note"), e.note);
  v.insert(QStringLiteral("aName"), s.operatorName);
  v.insert(QStringLiteral("gldjh2"), e.sourceNumber.trimmed());
  v.insert(QStringLiteral("uName"), e.handlerText);
  v.insert(QStringLiteral("Kmmc"), e.account);
  v.insert(QStringLiteral("yunfei"), numberText(e.freight));
  v.insert(QStringLiteral("baozfei"), numberText(e.packing));
  v.insert(QStringLiteral("fpno"), e.invoiceNo.trimmed());
  v.insert(QStringLiteral("checker"), QString());
  v.insert(QStringLiteral("chkrq"), QString());
  v.insert(QStringLiteral("xxyh"), QString());
  v.insert(QStringLiteral("xxyf"), numberText(e.receivable));
  v.insert(QStringLiteral("xxsf"), numberText(e.received));
  v.insert(QStringLiteral("yf"), deliveryCapitals(e.receivable));
  v.insert(QStringLiteral("sf"), deliveryCapitals(e.received));
  v.insert(QStringLiteral("yf2"), deliveryCapitals(net));
  v.insert(QStringLiteral("ljqkje"), numberText(balance + e.receivable - e.received));
  v.insert(QStringLiteral("djh"), number);
  return v;
}

bool prepareEntryPrint(platform::report::Report& report, const QString& number, const DeliveryEntry& entry) {
  if (!report.load(deliveryTemplate())) return false;
  const QHash<QString, QString> vars = entryPrintVariables(number, entry);
  for (auto it = vars.begin(); it != vars.end(); ++it) report.setVariable(it.key(), it.value());
  report.setLines(printLines(number, QString::fromLatin1(deliveryKind().printPrefix)));
  return true;
}

bool prepareStoredPrint(platform::report::Report& report, const QString& number) {
  return prepareDocumentPrint(report, deliveryTemplate(), number);
}

QHash<QString, QString> listPrintVariables(DeliveryList list, const QDate& from, const QDate& to,
                                           const QString& customerKey) {
  QHash<QString, QString> v = deliveryCompanyVariables(loginState());
  if (list == DeliveryList::Pending) return v;
  v.insert(QStringLiteral("date1"), from.toString(QStringLiteral("yyyy-MM-dd")));
  v.insert(QStringLiteral("date2"), to.toString(QStringLiteral("yyyy-MM-dd")));
  if (list == DeliveryList::Documents) {
    const QString key = customerKey.trimmed();
    v.insert(QStringLiteral("bTitle"), (key.isEmpty() ? QStringLiteral("所有客户") : key) + QStringLiteral("销售单据"));
  }
  return v;
}

}  // namespace sales
