/*
 * Works out how a stored document is previewed from its number alone. The prefix leads to a
 * template name, taken from the till ticket, the print settings or the fixed table, tried in that
 * order; findPrintForm then supplies the header and line datasets for that name. A number that
 * yields no template or no form gives an empty view, so callers test isEmpty before printing.
 */
#include "documents/documentview.h"

#include "core/loginstate.h"
#include "core/numbering.h"
#include "core/posticket.h"
#include "core/printforms.h"

namespace documents {

namespace {

struct FixedForm {
  const char* prefix;
  const char* withCost;     // the template for operators who may see cost prices
  const char* withoutCost;  // for the others ("" = the same)
  bool processing;          // offered with DocumentViewOptions::processingForms only
};

// The documents whose template does not come from the settings.
const FixedForm kFixedForms[] = {
    {"XH", "xshh", "", false},          {"CT", "cgth", "cgth2", false},   {"BS", "bsby", "bsby2", false},
    {"BY", "bsby", "bsby2", false},     {"CF", "cfd", "cfd2", false},     {"KB", "kbd", "kbd2", false},
    {"PD", "kcpdd", "", false},         {"JH", "khjh", "", false},        {"HH", "khjh", "", false},
    {"SC", "scrkd", "scrkd2", false},   {"ST", "sctkd", "sctkd2", false}, {"LY", "bmlyd", "bmlyd2", false},
    {"LT", "bmthd", "bmthd2", false},   {"LF", "bmbfd", "bmbfd2", false}, {"JG", "cpjgd", "cpjgd2", true},
    {"WF", "wfjgd", "wfjgd2", true},
};

QString orDefault(const QString& name, const char* fallback) {
  return name.isEmpty() ? QString::fromLatin1(fallback) : name;
}

}  // namespace

DocumentView documentView(const QString& number, bool canSeeCostPrice, const DocumentViewOptions& options) {
  const QString prefix = docnumber::prefixOf(number);
  const LoginState& state = loginState();
  const PrintTemplateNames& names = state.printTemplateNames;
  DocumentView v;
  const bool sale = prefix == QLatin1String("XS");
  // Tested before the settings branches so that a ticket never reaches the chooser. The prefix is
  // compared first, so isPosDocument is asked only about sales and returns.
  if (options.posTicket && (sale || prefix == QLatin1String("XT")) && isPosDocument(number)) {
    v.templateName = QStringLiteral("posxsd");
  } else if (sale) {
    v.templateName = orDefault(names.sales, "spxs");
    // The chooser kind stays "spxs" even when the settings name another template for sales.
    if (options.offerChooser && isTrue(state.setting(QStringLiteral("cs_cs010")))) v.chooserKind = QStringLiteral("spxs");
  } else if (prefix == QLatin1String("XT")) {
    v.templateName = orDefault(names.salesReturn, "xsth");
  } else if (prefix == QLatin1String("CJ")) {
    v.templateName = orDefault(names.purchaseReceipt, "cgjh");
    if (options.offerChooser && isTrue(state.setting(QStringLiteral("cs_cs011")))) v.chooserKind = QStringLiteral("cgjh");
  } else if (prefix == QLatin1String("DB")) {
    v.templateName = orDefault(names.transfer, "kcdbd");
  } else if (prefix == QLatin1String("CT") && options.returnFromSettings) {
    // Without returnFromSettings a CT number falls through to the fixed table, where the cost
    // right picks cgth or cgth2.
    v.templateName = orDefault(names.purchaseReturn, "cgth");
  } else {
    for (const FixedForm& f : kFixedForms) {
      // A JG or WF number without processingForms is skipped here, matches no other entry and ends
      // as an empty view.
      if (prefix != QLatin1String(f.prefix) || (f.processing && !options.processingForms)) continue;
      // For KB an operator without the cost right gets kbd2, or kbd when costPicksForm is off; PD
      // has no second form, so everyone gets kcpdd.
      v.templateName = QString::fromLatin1(canSeeCostPrice || !options.costPicksForm || !*f.withoutCost ? f.withCost : f.withoutCost);
      break;
    }
  }
  if (v.templateName.isEmpty()) return {};
  // The form lookup and the returned view both use the base name, so it is reduced before
  // findPrintForm.
  v.templateName = printTemplateBaseName(v.templateName);
  PrintForm form;
  if (!findPrintForm(v.templateName, number, &form)) return {};
  v.printKind = form.printKind;
  v.linePrefix = form.linePrefix;
  return v;
}

}  // namespace documents
