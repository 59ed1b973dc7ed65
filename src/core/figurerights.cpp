#include "core/figurerights.h"

#include "core/loginstate.h"
#include "core/transferposting.h"
#include "platform/report/report.h"

namespace figures {

namespace {

struct Figures {
  const char* prefixes;  // the line prefixes the row describes, separated by blanks
  Right right;
  const char* fields;    // line columns and print variables, separated by blanks
};

// The figures of each kind's documents, by the right that shows them.  A print variable
// spelling an amount in words goes with the amount.  The transfer's follow its price basis
// (figuresOfTransfer).
const Figures kFigures[] = {
    {"CJ CD", Right::Cost,
     "jh_dj jh_je jh_taxdj jh_taxje jh_zje xxyf xxsf xxyh yf sf yunfei baozfei"},
    {"CT", Right::Cost, "th_dj th_je th_taxdj th_taxje th_zje xxyf xxsf yf sf"},
    {"XS XH XD", Right::Sale,
     "ls_dj ls_je ls_taxdj ls_taxje ls_zje ls_lsj sj xxyf xxsf xxyh yf yf2 sf"},
    {"XS XH", Right::Cost, "ls_cbj ls_zcb ls_lr"},
    // An exchange also carries the price and cost of the goods taken back.
    {"XH", Right::Sale, "ls_dj2 ls_zhje ls_dhdj"},
    {"XH", Right::Cost, "ls_cbj2"},
    {"XT", Right::Sale, "th_dj th_je th_taxdj th_taxje th_zje th_lsj xxyf xxsf yf sf"},
    {"XT", Right::Cost, "th_cbj th_zcb"},
    // A loan's lines carry the goods' stock value (the stock repair rewrites them at cost).
    {"khjh", Right::Cost, "jh_dj jh_zje jh_je"},
    // The POS ticket is a sale: its prices, amounts, payments and the amounts in words.
    {"pos", Right::Sale,
     "pos_dj pos_zje zhdj pos_zhje pos_lsj pos_yfje pos_sfje pos_mlje pos_xj pos_czk pos_yhk pos_djq pos_yhje "
     "pos_yhzkje pos_wxje pos_zfbje pos_zlje yf sf"},
    {"pos", Right::Cost, "pos_cbj pos_zcb"},
    {"PD", Right::Cost, "pd_dj pd_zje kc_cbj"},
    {"BS BY", Right::Cost, "dj zje bs_dj bs_zje by_dj by_zje"},
    {"CF KB", Right::Cost, "cf_dj cf_zje cf_cbj kb_dj kb_zje kb_cbj cfCbj cfZje"},
    {"LY LT LF", Right::Cost, "ly_dj ly_zje gl_dj gl_zje zje"},
    {"SC ST", Right::Cost, "sc_dj sc_zje sc_yfje sc_sfje sczje"},
    {"JG", Right::Cost, "jg_cb jg_zcb jg_dj pl_dj pl_cb pl_zcb zcb"},
    {"WF", Right::Cost, "wf_cb wf_zcb wf_dj wf_yfje wf_sfje pl_dj pl_cb pl_zcb zfy"},
    {"WS", Right::Cost, "ws_dj ws_yfje ws_sfje wf_dj pl_cb pl_zcb"},
    {"WT", Right::Cost, "pl_dj pl_cb pl_zcb wt_dj wt_zje"},
    {"PL", Right::Cost, "jg_cb jg_zcb pl_dj pl_cb pl_zcb zcb"},
};

QStringList words(const char* text) { return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// A transfer values its lines at the sending warehouse's cost or the preset purchase price
// (db_dj) or at the preset sale price (db_sj); its amount is valued at the basis the shop chose.
std::optional<Right> transferRight(const QString& field) {
  const bool sale = transferPriceBasis() == TransferPrice::SalePrice;
  if (field == QLatin1String("db_dj")) return Right::Cost;
  if (field == QLatin1String("db_sj") || field == QLatin1String("yf")) return Right::Sale;
  if (field == QLatin1String("db_zje") || field == QLatin1String("zje")) return sale ? Right::Sale : Right::Cost;
  return std::nullopt;
}

}  // namespace

std::optional<Right> rightFor(const QString& prefix, const QString& field) {
  const QString f = field.toLower();
  if (prefix == QLatin1String("DB")) return transferRight(f);
  for (const Figures& row : kFigures)
    if (words(row.prefixes).contains(prefix) && words(row.fields).contains(field, Qt::CaseInsensitive))
      return row.right;
  return std::nullopt;
}

bool mayShow(Right right) {
  const LoginState& s = loginState();
  return right == Right::Cost ? s.canSeeCostPrice : s.canSeeSalePrice;
}

std::optional<bool> shown(const QString& prefix, const QString& field) {
  const std::optional<Right> r = rightFor(prefix, field);
  if (!r) return std::nullopt;
  return mayShow(*r);
}

QStringList hiddenFields(const QString& prefix) {
  QStringList out;
  if (prefix == QLatin1String("DB")) {
    for (const char* f : {"db_dj", "db_sj", "db_zje", "zje", "yf"})
      if (!mayShow(*transferRight(QLatin1String(f)))) out << QLatin1String(f);
    return out;
  }
  for (const Figures& row : kFigures)
    if (words(row.prefixes).contains(prefix) && !mayShow(row.right)) out << words(row.fields);
  return out;
}

void blankColumns(platform::report::ReportDataset& lines, const QStringList& columns) {
  for (const QString& c : columns) {
    const int i = lines.columnIndex(c);
    if (i < 0) continue;
    for (QStringList& row : lines.rows)
      if (i < row.size()) row[i].clear();
  }
}

void blankHiddenFigures(platform::report::Report& report, const QString& prefix) {
  const QStringList hidden = hiddenFields(prefix);
  if (hidden.isEmpty()) return;
  platform::report::ReportDataset lines = report.lines();
  blankColumns(lines, hidden);
  report.setLines(lines);
  for (const QString& name : report.variableNames())
    if (hidden.contains(name, Qt::CaseInsensitive)) report.setVariable(name, QString());
}

std::optional<Right> goodsFieldRight(const QString& field) {
  const QString f = field.toLower();
  if (f == QLatin1String("g_jj") || f == QLatin1String("g_cbj") || f == QLatin1String("g_gdcbj") ||
      f == QLatin1String("jj"))
    return Right::Cost;
  if (f == QLatin1String("g_sj") || f == QLatin1String("g_lsj") || f == QLatin1String("sj") ||
      f == QLatin1String("lsj") || (f.startsWith(QLatin1String("g_sj")) && f.size() == 5 && f.at(4).isDigit()))
    return Right::Sale;
  return std::nullopt;
}

QStringList hiddenGoodsFields() {
  QStringList out;
  for (const char* f : {"g_jj", "g_cbj", "g_gdcbj", "jj", "g_sj", "g_lsj", "sj", "lsj", "g_sj1", "g_sj2", "g_sj3",
                        "g_sj4", "g_sj5"})
    if (!mayShow(*goodsFieldRight(QLatin1String(f)))) out << QLatin1String(f);
  // The fixed cost shows the margin against the sale price: it needs both rights.
  if (!mayShow(Right::Sale) && !out.contains(QLatin1String("g_gdcbj"))) out << QStringLiteral("g_gdcbj");
  return out;
}

}  // namespace figures
