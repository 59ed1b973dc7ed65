/*
 * Fills delivery reports from two sources: the values of the entry tab for a delivery still being
 * typed, and the stored document for a saved one. Both paths take their form from one template
 * choice, so the same delivery prints alike before and after saving. The list prints share nothing
 * with them but the company's variables.
 */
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
#include "documents/tradeprint.h"
#include "platform/clock.h"
#include "platform/report/report.h"

namespace sales {

using core_detail::numberText;

// The template chooser's pick wins, then the login state's sales template, and the document kind's
// own template serves when both are empty.
QString deliveryTemplate() {
  QString chosen = documents::chosenTemplate(QString::fromLatin1(deliveryKind().templates.chooserKind));
  if (chosen.isEmpty()) chosen = loginState().printTemplateNames.sales;
  return printTemplateBaseName(chosen.isEmpty() ? QString::fromLatin1(deliveryKind().templates.document) : chosen);
}

QHash<QString, QString> entryPrintVariables(const QString& number, const documents::TradeEntry& e) {
  QHash<QString, QString> v = documents::tradeEntryPrintVariables(number, e);
  books::Rows customer = books::select(
      QStringLiteral("select kh_lxr,kh_tele,kh_address,kh_note from jxc_khxx where kh_sn=? order by id limit 1"),
      {e.partnerSn});
  // A customer code without a row yields empty contact fields instead of failing the print.
  const auto field = [&](int c) { return customer.empty() ? QString() : customer.str(0, c); };
  const double balance = core_detail::toNumber(partnerLatestBalance(e.partnerSn, QStringLiteral("kh")));
  const double net = books::scalarNum(QStringLiteral("select sum(ls_je) from jxc_lsxssp where gl_djh=?"), {number});
  v.insert(QStringLiteral("khName"), e.partnerText.trimmed());
  v.insert(QStringLiteral("khLxr"), field(0));
  v.insert(QStringLiteral("khTele"), field(1));
  v.insert(QStringLiteral("khAddress"), field(2));
  v.insert(QStringLiteral("khNote"), field(3));
  v.insert(QStringLiteral("khqk"), numberText(balance));
  v.insert(QStringLiteral("yf2"), amountInWords(net));
  // The balance read above does not yet hold this delivery, so its open part is added here: 500
  // before, 300 due and 100 settled print 700, while khqk keeps showing 500.
  v.insert(QStringLiteral("ljqkje"), numberText(balance + e.due - e.settled));
  return v;
}

bool prepareEntryPrint(platform::report::Report& report, const QString& number, const documents::TradeEntry& entry) {
  return documents::fillEntryReport(report, deliveryTemplate(), deliveryKind(), number, entryPrintVariables(number, entry));
}

bool prepareStoredPrint(platform::report::Report& report, const QString& number) {
  return prepareDocumentPrint(report, deliveryTemplate(), number);
}

QHash<QString, QString> listPrintVariables(DeliveryList list, const QDate& from, const QDate& to,
                                           const QString& customerKey) {
  QHash<QString, QString> v = documents::companyPrintVariables();
  if (list == DeliveryList::Pending) return v;
  v.insert(QStringLiteral("date1"), from.toString(platform::kDateFormat));
  v.insert(QStringLiteral("date2"), to.toString(platform::kDateFormat));
  // Summary and Detail keep just the two dates. A blank key titles the list for all customers;
  // otherwise the trimmed key stands before the fixed ending.
  if (list == DeliveryList::Documents) {
    const QString key = customerKey.trimmed();
    v.insert(QStringLiteral("bTitle"), (key.isEmpty() ? QStringLiteral("所有客户") : key) + QStringLiteral("销售单据"));
  }
  return v;
}

}  // namespace sales
