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
#include "documents/tradeprint.h"
#include "platform/report/report.h"

namespace purchasing {

QString receiptTemplate() {
  const QString chosen = documents::chosenTemplate(QString::fromLatin1(receiptKind().templates.chooserKind));
  return printTemplateBaseName(chosen.isEmpty() ? QString::fromLatin1(receiptKind().templates.document) : chosen);
}

QHash<QString, QString> listPrintVariables(const QDate& from, const QDate& to, bool withTitle) {
  QHash<QString, QString> v = documents::listPrintVariables(from, to);
  if (withTitle) v.insert(QStringLiteral("bTitle"), QStringLiteral("供货商采购业务单据表"));
  return v;
}

QHash<QString, QString> entryPrintVariables(const QString& number, const documents::TradeEntry& e) {
  QHash<QString, QString> v = documents::tradeEntryPrintVariables(number, e);
  books::Rows supplier = books::select(
      QStringLiteral("select ghs_lxr,ghs_tele,ghs_address from jxc_ghsxx where ghs_sn=? order by id limit 1"),
      {e.partnerSn});
  v.insert(QStringLiteral("ghsName"), e.partnerText.trimmed());
  v.insert(QStringLiteral("ghsLxr"), supplier.empty() ? QString() : supplier.str(0, 0));
  v.insert(QStringLiteral("ghsTele"), supplier.empty() ? QString() : supplier.str(0, 1));
  v.insert(QStringLiteral("ghsAddress"), supplier.empty() ? QString() : supplier.str(0, 2));
  v.insert(QStringLiteral("jhDate"), e.date.left(10));
  return v;
}

bool prepareEntryPrint(platform::report::Report& report, const QString& number, const documents::TradeEntry& entry) {
  return prepareEntryPrint(report, receiptTemplate(), receiptKind(), number, entry);
}

bool prepareEntryPrint(platform::report::Report& report, const QString& templ, const docs::DocumentKind& kind,
                       const QString& number, const documents::TradeEntry& entry) {
  return documents::fillEntryReport(report, templ, kind, number, entryPrintVariables(number, entry));
}

bool prepareStoredPrint(platform::report::Report& report, const QString& number) {
  return prepareDocumentPrint(report, receiptTemplate(), number);
}

}  // namespace purchasing
