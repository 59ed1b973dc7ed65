/*
 * Gathers the named values and stored lines that a print template needs. The company's values from
 * the login state are the base, and both the list and the entry variables are added to that same
 * hash. The finished hash goes to fillEntryReport, which loads the template, sets the variables,
 * then the lines, and last lets the figure rights blank what is hidden.
 */
#include "documents/tradeprint.h"

#include "core/bookssql.h"
#include "core/corehelpers.h"
#include "core/figurerights.h"
#include "core/formats.h"
#include "core/loginstate.h"
#include "core/printlines.h"
#include "platform/clock.h"
#include "platform/report/report.h"

namespace documents {

QHash<QString, QString> companyPrintVariables() {
  const LoginState& s = loginState();
  return {{QStringLiteral("comName"), s.companyName},   {QStringLiteral("comTele"), s.companyPhone},
          {QStringLiteral("comLxr"), s.companyContact}, {QStringLiteral("comNote"), s.companyNote},
          {QStringLiteral("comAddress"), s.companyAddress}};
}

QHash<QString, QString> listPrintVariables(const QDate& from, const QDate& to) {
  QHash<QString, QString> v = companyPrintVariables();
  v.insert(QStringLiteral("date1"), from.toString(platform::kDateFormat));
  v.insert(QStringLiteral("date2"), to.toString(platform::kDateFormat));
  return v;
}

bool templateChooserWanted(const docs::DocumentKind& kind, bool continuousPrint) {
  // The continuous print is tested first, so the setting is not read at all while one runs.
  return !continuousPrint && books::settingOn(QString::fromLatin1(kind.settings.chooseTemplate));
}

QHash<QString, QString> tradeEntryPrintVariables(const QString& number, const TradeEntry& e) {
  using core_detail::numberText;
  QHash<QString, QString> v = companyPrintVariables();
  v.insert(QStringLiteral("ckName"), e.warehouseText);
  v.insert(QStringLiteral("jhDate"), e.date);
  v.insert(QStringLiteral("Note"), e.note);
  v.insert(QStringLiteral("aName"), loginState().operatorName);
  v.insert(QStringLiteral("gldjh2"), e.sourceNumber.trimmed());
  v.insert(QStringLiteral("uName"), e.handlerText);
  v.insert(QStringLiteral("Kmmc"), e.account);
  v.insert(QStringLiteral("yunfei"), numberText(e.freight));
  v.insert(QStringLiteral("baozfei"), numberText(e.packing));
  v.insert(QStringLiteral("fpno"), e.invoiceNo.trimmed());
  // The empty values are inserted all the same, so that fillEntryReport still sets these three
  // names on the report.
  v.insert(QStringLiteral("checker"), QString());
  v.insert(QStringLiteral("chkrq"), QString());
  v.insert(QStringLiteral("xxyh"), QString());
  v.insert(QStringLiteral("xxyf"), numberText(e.due));
  v.insert(QStringLiteral("xxsf"), numberText(e.settled));
  // The same two amounts as above, now in words, so figures and words cannot differ on one print.
  v.insert(QStringLiteral("yf"), amountInWords(e.due));
  v.insert(QStringLiteral("sf"), amountInWords(e.settled));
  v.insert(QStringLiteral("djh"), number);
  return v;
}

bool fillEntryReport(platform::report::Report& report, const QString& templ, const docs::DocumentKind& kind,
                     const QString& number, const QHash<QString, QString>& variables) {
  // Loading comes first: on failure the report has received neither variables nor lines.
  if (!report.load(templ)) return false;
  for (auto it = variables.begin(); it != variables.end(); ++it) report.setVariable(it.key(), it.value());
  report.setLines(printLines(number, QString::fromLatin1(kind.printPrefix)));
  // Comes last, so nothing set above can put a figure back after it was blanked.
  figures::blankHiddenFigures(report, QString::fromLatin1(kind.printPrefix));
  return true;
}

}  // namespace documents
