#include "purchasing/receiptprint.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/corehelpers.h"
#include "core/formats.h"
#include "core/loginstate.h"
#include "core/printforms.h"
#include "core/printlines.h"
#include "core/printvars.h"
#include "documents/printchooser.h"
#include "platform/report/report.h"

namespace purchasing {

bool templateChooserWanted(bool continuousPrint) {
  return !continuousPrint && books::settingOn(QString::fromLatin1(receiptKind().settings.chooseTemplate));
}

QString receiptTemplate() {
  const QString chosen = documents::chosenTemplate(QString::fromLatin1(receiptKind().templates.chooserKind));
  return printTemplateBaseName(chosen.isEmpty() ? QString::fromLatin1(receiptKind().templates.document) : chosen);
}

namespace {

QHash<QString, QString> companyVariables() {
  const LoginState& s = loginState();
  QHash<QString, QString> v;
  v.insert(QStringLiteral("comName"), s.companyName);
  v.insert(QStringLiteral("comTele"), s.companyPhone);
  v.insert(QStringLiteral("comLxr"), s.companyContact);
  v.insert(QStringLiteral("comNote"), s.companyNote);
  v.insert(QStringLiteral("comAddress"), s.companyAddress);
  return v;
}

}  // namespace

QHash<QString, QString> listPrintVariables(const QDate& from, const QDate& to, bool withTitle) {
  QHash<QString, QString> v = companyVariables();
  v.insert(QStringLiteral("date1"), from.toString(QStringLiteral("yyyy-MM-dd")));
  v.insert(QStringLiteral("date2"), to.toString(QStringLiteral("yyyy-MM-dd")));
  if (withTitle) v.insert(QStringLiteral("bTitle"), QStringLiteral("供货商采购业务单据表"));
  return v;
}

QHash<QString, QString> entryPrintVariables(const QString& number, const ReceiptEntry& e) {
  const LoginState& s = loginState();
  QHash<QString, QString> v = companyVariables();
  books::Rows supplier = books::select(
      QStringLiteral("select ghs_lxr,ghs_tele,ghs_address from jxc_ghsxx where ghs_sn=? order by id limit 1"),
      {e.supplierSn});
  v.insert(QStringLiteral("ghsName"), e.supplierText.trimmed());
  v.insert(QStringLiteral("ghsLxr"), supplier.empty() ? QString() : supplier.str(0, 0));
  v.insert(QStringLiteral("ghsTele"), supplier.empty() ? QString() : supplier.str(0, 1));
  v.insert(QStringLiteral("ghsAddress"), supplier.empty() ? QString() : supplier.str(0, 2));
  v.insert(QStringLiteral("ckName"), e.warehouseText);
  v.insert(QStringLiteral("jhDate"), e.date.left(10));
  v.insert(QStringLiteral("Note"), e.note);
  v.insert(QStringLiteral("aName"), s.operatorName);
  v.insert(QStringLiteral("gldjh2"), e.sourceNumber.trimmed());
  v.insert(QStringLiteral("uName"), e.handlerText);
  v.insert(QStringLiteral("Kmmc"), e.account);
  v.insert(QStringLiteral("yunfei"), core_detail::numberText(e.freight));
  v.insert(QStringLiteral("baozfei"), core_detail::numberText(e.packing));
  v.insert(QStringLiteral("fpno"), e.invoiceNo.trimmed());
  v.insert(QStringLiteral("checker"), QString());
  v.insert(QStringLiteral("chkrq"), QString());
  v.insert(QStringLiteral("xxyh"), QString());
  v.insert(QStringLiteral("xxyf"), core_detail::numberText(e.payable));
  v.insert(QStringLiteral("xxsf"), core_detail::numberText(e.paid));
  v.insert(QStringLiteral("yf"), amountInCapitals(QString::number(e.payable, 'f', 2)));
  v.insert(QStringLiteral("sf"), amountInCapitals(QString::number(e.paid, 'f', 2)));
  v.insert(QStringLiteral("djh"), number);
  return v;
}

bool prepareEntryPrint(platform::report::Report& report, const QString& number, const ReceiptEntry& entry) {
  return prepareEntryPrint(report, receiptTemplate(), receiptKind(), number, entry);
}

bool prepareEntryPrint(platform::report::Report& report, const QString& templ, const docs::DocumentKind& kind,
                       const QString& number, const ReceiptEntry& entry) {
  if (!report.load(templ)) return false;
  const QHash<QString, QString> vars = entryPrintVariables(number, entry);
  for (auto it = vars.begin(); it != vars.end(); ++it) report.setVariable(it.key(), it.value());
  report.setLines(printLines(number, QString::fromLatin1(kind.printPrefix)));
  return true;
}

bool prepareStoredPrint(platform::report::Report& report, const QString& number) {
  return prepareDocumentPrint(report, receiptTemplate(), number);
}

}  // namespace purchasing
