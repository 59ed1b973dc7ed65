/*
 * Updates existing goods from workbooks: one chosen price column, the shelf places, or additional
 * units. Prices and shelf places are judged and applied in a single walk. Units take two calls:
 * the first judges the rows and stores them with a verdict, the second writes those judged good
 * and clears the store. The stored rows are found by operator name, so both calls must be given
 * the same one.
 */
#include "masterdata/goodssideimport.h"

#include <QSet>
#include <algorithm>
#include <cmath>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/errors.h"
#include "core/lookups.h"
#include "core/numbering.h"
#include "core/rounding.h"
#include "db/database.h"
#include "core/oplog.h"
#include "masterdata/mappedimport.h"
#include "platform/excel/workbook.h"
#include "platform/numbers.h"

namespace masterdata::sideimport {

using imports::RowOutcome;

namespace {

const QString kSideGood = QStringLiteral("可顺利导入");

QString sideGoodsName(const QString& code) {
  return books::scalar(QStringLiteral("select g_name from jxc_goods where g_sn=?"), {code});
}

bool sideGoodsExists(const QString& code) {
  return books::exists(QStringLiteral("select 1 from jxc_goods where g_sn=?"), {code});
}

// The walk shared by prices and shelf places: each row judged by `judge` (a refusal text or
// "" to apply), applied by `apply`, its result kept in the operator's jxc_tempspxf rows while
// the walk runs; they are cleared after it.
WalkResult sideWalk(const QString& op, const QString& path,
                    const std::function<QString(const QStringList&)>& judge,
                    const std::function<void(const QStringList&)>& apply, bool priceInValue) {
  // Asks for three columns: the goods code in c[0] and the new value in c[2], while c[1] is shown
  // back for prices only. The indexing below relies on rows having that width.
  const std::vector<QStringList> cells = documents::readExcelRows(path, 3);
  WalkResult result;
  result.counts.read = static_cast<int>(cells.size());
  // Sized beforehand because the report callback stores each result at its row's index.
  result.rows.resize(cells.size());
  // Clears what an interrupted earlier walk of this operator may have left behind.
  books::exec(QStringLiteral("delete from jxc_tempspxf where a_name=?"), {op});
  imports::walkRowsAtomically(
      result.counts.read,
      [&](int i) -> RowOutcome {
        const QStringList& c = cells[i];
        // apply runs only after an empty refusal, so the appliers may take a checked row for
        // granted.
        const QString refusal = judge(c);
        if (!refusal.isEmpty()) return RowOutcome::refused(refusal);
        apply(c);
        return RowOutcome::done(kSideGood);
      },
      [&](int i, const RowOutcome& outcome) {
        const QStringList& c = cells[i];
        ResultRow& row = result.rows[i];
        // Status "0" is imported and "2" refused. For prices, the text is c[1] and the next member
        // the price; for shelf places, the text is the place itself and that member stays empty.
        row = {outcome.imported ? QStringLiteral("0") : QStringLiteral("2"), c[0], priceInValue ? c[1] : c[2],
               priceInValue ? c[2] : QString(), outcome.status.left(16), {}};
        if (!outcome.imported) ++result.counts.failures;
        books::exec(QStringLiteral("insert into jxc_tempspxf (ghs_sn,g_sn,ts_note,ts_dj,t_zp,a_name) values (?,?,?,?,?,?)"),
                    {row.status, row.code.left(32), row.text.left(200), 0, row.message, op});
      });
  // Names and specs for the page, then the staging rows go.
  for (ResultRow& row : result.rows) row.goodsName = sideGoodsName(row.code);
  books::exec(QStringLiteral("delete from jxc_tempspxf where a_name=?"), {op});
  return result;
}

// The goods' prices an auxiliary unit takes, times its factor.
const QStringList kUnitPriceColumns = {QStringLiteral("g_jj"),  QStringLiteral("g_sj"),  QStringLiteral("g_sj1"), QStringLiteral("g_sj2"),
                                       QStringLiteral("g_sj3"), QStringLiteral("g_sj4"), QStringLiteral("g_sj5"), QStringLiteral("g_lsj"),
                                       QStringLiteral("g_scjj"), QStringLiteral("g_cbj"), QStringLiteral("g_pjjj")};

// The verdict of an auxiliary-unit row: each later failing test overwrites an earlier one.
struct UnitVerdict {
  // "0" is good, "1" a name that does not match the code, "2" any other failure. applyAuxUnits
  // picks up only "0".
  QString status = QStringLiteral("0");
  QString message = kSideGood;
  // The value that gets staged; put back to 0 when the text is unreadable or the number does not
  // fit.
  double factor = 0;
};

// `barcodeEarlier`: an earlier row of the same workbook carries the barcode (both would be
// imported, one barcode naming two units).
UnitVerdict judgeUnitRow(const QStringList& c, bool barcodeEarlier) {
  // All tests run and the last failing one supplies status and message, so their order is their
  // priority. An unknown code given with a name first fails as missing, then ends with status "1"
  // and the mismatch message.
  UnitVerdict v;
  const auto fail = [&](bool applies, const char* status, const char* message) {
    if (!applies) return;
    v.status = QLatin1String(status);
    v.message = QString::fromUtf8(message);
  };
  const QString& code = c[0];
  const QString& name = c[1];
  const QString& unit = c[2];
  const QString& factorText = c[3];
  const QString& barcode = c[4];
  // Column 0 is the name, column 1 the goods' own unit, and the prices start at 2; the price loop
  // below depends on that offset.
  const books::Rows g = books::select(QStringLiteral("select g_name,dw_name,") + kUnitPriceColumns.join(QLatin1Char(',')) +
                                          QStringLiteral(" from jxc_goods where g_sn=?"),
                                      {code});
  fail(g.empty(), "2", "商品不存在");
  fail((g.empty() ? QString() : g.str(0, 0)) != name, "1", "商品名称和编号不一致");
  fail(factorText.isEmpty() || factorText == QLatin1String("0") || factorText == QLatin1String("1"), "2", "转换系数不能为0或1");
  const bool readable = platform::readNumber(factorText, &v.factor);
  // "0" fails both factor tests and ends with this message, while "1" keeps the previous one.
  // Empty text is excluded here so that it too keeps the previous message.
  fail(!factorText.isEmpty() && (!readable || v.factor <= 0), "2", "转换系数不能为零或负数");
  // A barcode must be new across goods, additional units and the extra barcode table as well as
  // within the workbook; the queries stop at the first match.
  fail(!barcode.isEmpty() && (barcodeEarlier || books::exists(QStringLiteral("select 1 from jxc_goods where g_sptm=?"), {barcode}) ||
                              books::exists(QStringLiteral("select 1 from jxc_goodsdw where g_sptm=?"), {barcode}) ||
                              books::exists(QStringLiteral("select 1 from jxc_goodstm where g_sptm=?"), {barcode})),
       "2", "商品条码已存在");
  // An additional unit has to differ from the goods' own unit.
  fail(!g.empty() && g.str(0, 1) == unit, "2", "单位不能重复");
  fail(unit.isEmpty(), "2", "商品单位必须填写！");
  fail(hasControlCharacters(unit), "2", "单位不能包含控制字符或无效字符！");
  // The unit's prices are the goods' own × the factor: each must still fit its column.
  double largestPrice = 0;
  // Testing the largest price covers the others: with prices 2 and 5 and factor 12, 60 is tested
  // and 24 is smaller. An unknown goods skips the loop, since there is no row to read.
  for (int k = 0; !g.empty() && k < kUnitPriceColumns.size(); ++k) largestPrice = std::max(largestPrice, std::abs(g.num(0, 2 + k)));
  if (readable && (!platform::storableNumber(v.factor) || !platform::storableNumber(v.factor * largestPrice))) {
    v.status = QStringLiteral("2");
    v.message = platform::kNumberOutOfRange;
    v.factor = 0;
  }
  // Comes last so that an error value in any cell outranks the other messages; otherwise it might
  // be reported as a bad factor or unit.
  const QString error = platform::excel::firstErrorValue(c);
  if (!error.isEmpty()) {
    v.status = QStringLiteral("2");
    v.message = platform::excel::errorCellMessage(error);
  }
  if (!readable) v.factor = 0;
  return v;
}

}  // namespace

// Two columns are always offered, the rest depend on settings. importPrices accepts only what this
// list returns at that moment, so a setting governs the import as well as the choice.
QList<PriceTarget> priceTargets() {
  QList<PriceTarget> out = {{QStringLiteral("预设售价"), QStringLiteral("g_sj")}, {QStringLiteral("预设进价"), QStringLiteral("g_jj")}};
  if (books::settingOn(QStringLiteral("cs_cs013"))) {
    static const char* const levels[] = {"一级批发价", "二级批发价", "三级批发价", "四级批发价", "五级批发价"};
    // i runs from 0 to 4, giving g_sj1 to g_sj5.
    for (int i = 0; i < 5; ++i) out.append({QString::fromUtf8(levels[i]), QStringLiteral("g_sj%1").arg(i + 1)});
  }
  if (books::settingOn(QStringLiteral("cs_lsj"))) out.append({QStringLiteral("零售价"), QStringLiteral("g_lsj")});
  if (books::settingOn(QStringLiteral("cs_rgf"))) out.append({QStringLiteral("人工费"), QStringLiteral("g_rgf")});
  return out;
}

WalkResult importPrices(const QString& op, const QString& path, const QString& column) {
  // The column is one of the offered targets, never a text from outside.
  QString target;
  // A column name cannot be bound as a parameter and has to be joined into the statement, hence
  // the match against the list. Asking for g_lsj while cs_lsj is off ends in the error below,
  // before the workbook is read.
  for (const PriceTarget& t : priceTargets())
    if (t.column == column) target = t.column;
  if (target.isEmpty()) throw CoreError(QStringLiteral("单价类型不正确"));
  const QString update = QStringLiteral("update jxc_goods set ") + target + QStringLiteral("=? where g_sn=?");
  return sideWalk(
      op, path,
      [](const QStringList& c) -> QString {
        const QString error = platform::excel::firstErrorValue(c);
        if (!error.isEmpty()) return platform::excel::errorCellMessage(error);
        if (!sideGoodsExists(c[0])) return QStringLiteral("商品不存在");
        if (c[2].isEmpty()) return QStringLiteral("单价不能为空");
        double price = 0;
        if (!platform::readNumber(c[2], &price)) return QStringLiteral("单价必须为数字");
        if (!platform::storableNumber(price)) return platform::kNumberOutOfRange;
        // Zero is accepted; only prices below it are refused.
        if (price < 0) return QStringLiteral("单价不能为负数");
        return {};
      },
      [&](const QStringList& c) {
        double price = 0;
        // The result can be ignored because the judge has already read the same text successfully.
        platform::readNumber(c[2], &price);
        books::exec(update, {round8(price), c[0]});
      },
      true);
}

WalkResult importShelfPlaces(const QString& op, const QString& path) {
  return sideWalk(
      op, path,
      [](const QStringList& c) -> QString {
        const QString error = platform::excel::firstErrorValue(c);
        if (!error.isEmpty()) return platform::excel::errorCellMessage(error);
        if (!sideGoodsExists(c[0])) return QStringLiteral("商品不存在");
        if (c[2].isEmpty()) return QStringLiteral("库位不能为空");
        return {};
      },
      [](const QStringList& c) {
        books::exec(QStringLiteral("update jxc_goods set hj_name=? where g_sn=?"), {c[2].left(64), c[0]});
      },
      false);
}

// Replaces the operator's staged rows with the verdicts on this workbook. One commit covers the
// removal, the new rows and the units added to jxc_dw; prices and goods units stay untouched until
// applyAuxUnits.
WalkResult stageAuxUnits(const QString& op, const QString& path) {
  // The five columns are code, name, unit, factor and barcode, in the order judgeUnitRow reads
  // them.
  const std::vector<QStringList> cells = documents::readExcelRows(path, 5);
  WalkResult result;
  result.counts.read = static_cast<int>(cells.size());
  books::StatementScope scope;
  Transaction tx(books::conn());
  books::exec(QStringLiteral("delete from jxc_tempspxf2 where a_name=?"), {op});
  // Units already dealt with in this workbook, so a unit repeated over many rows is looked up
  // once.
  QSet<QString> units;
  QSet<QString> barcodes;
  for (const QStringList& c : cells) {
    const UnitVerdict v = judgeUnitRow(c, barcodes.contains(c[4]));
    // Added only after the row was judged, or each row would collide with its own barcode.
    if (!c[4].isEmpty()) barcodes.insert(c[4]);
    if (v.status != QLatin1String("0")) ++result.counts.failures;
    books::exec(QStringLiteral("insert into jxc_tempspxf2 (g_sn,ts_sl,ts_note,ghs_sn,a_name,dw_name,g_sptm) values (?,?,?,?,?,?,?)"),
                {c[0].left(32), round8(v.factor), v.message, v.status, op, c[2].left(64), c[4].left(64)});
    // Cut first, so the lookup and the new list entry use the same text as the staged row.
    const QString unit = c[2].left(64);
    if (!unit.isEmpty() && !hasControlCharacters(unit) && platform::excel::errorValue(unit).isEmpty() && !units.contains(unit)) {
      units.insert(unit);
      if (!books::exists(QStringLiteral("select 1 from jxc_dw where dw_name=?"), {unit}))
        books::exec(QStringLiteral("insert into jxc_dw (dw_sn,dw_name) values (?,?)"),
                    {nextMasterCode(QStringLiteral("jxc_dw"), QStringLiteral("dw_sn")), unit});
    }
  }
  tx.commit();
  result.rows = stagedAuxUnits(op);
  return result;
}

// The left join keeps rows whose code matches no goods; an inner join would hide precisely the
// rows refused for that reason.
std::vector<ResultRow> stagedAuxUnits(const QString& op) {
  std::vector<ResultRow> out;
  const books::Rows r = books::select(
      QStringLiteral("select t.ghs_sn,t.g_sn,t.dw_name,t.ts_sl,t.ts_note,g.g_name from jxc_tempspxf2 t "
                     "left join jxc_goods g on g.g_sn=t.g_sn where t.a_name=? order by t.id"),
      {op});
  out.reserve(r.size());
  for (int i = 0; i < r.size(); ++i)
    out.push_back({r.str(i, 0), r.str(i, 1), r.str(i, 2), platform::shownNumber(r.num(i, 3)), r.str(i, 4), r.str(i, 5)});
  return out;
}

// Writes the rows staged as good in their workbook order and answers how many were applied. Run
// again without new staging, it finds nothing and returns 0.
int applyAuxUnits(const QString& op) {
  const books::Rows staged = books::select(
      QStringLiteral("select g_sn,dw_name,g_sptm,ts_sl from jxc_tempspxf2 where a_name=? and ghs_sn='0' order by id"), {op});
  const QStringList& priceColumns = kUnitPriceColumns;
  // Unit prices computed by the database from the goods' own: price × factor, rounded to 8.
  QStringList products;
  // Each product carries one placeholder for the factor, and a missing price counts as 0: a price
  // of 2.5 with factor 12 becomes 30.
  for (const QString& c : priceColumns) products << books::sqlRound(QStringLiteral("coalesce(") + c + QStringLiteral(",0)*?"), 8);
  const QString insert = QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,") + priceColumns.join(QLatin1Char(',')) +
                         QStringLiteral(") select g_sn,?,?,?,") + products.join(QLatin1Char(',')) +
                         QStringLiteral(" from jxc_goods where g_sn=?");
  int applied = 0;
  imports::walkRowsAtomically(
      staged.size(),
      [&](int i) -> RowOutcome {
        const QString code = staged.str(i, 0);
        const QString unit = staged.str(i, 1);
        const double factor = staged.num(i, 3);
        // Removing an existing entry for this goods and unit first makes a repeated import replace
        // it instead of adding a second one.
        books::exec(QStringLiteral("delete from jxc_goodsdw where g_sn=? and dw_name=?"), {code, unit});
        // The bind order follows the statement: unit, barcode and factor for the new row, then the
        // factor once per price column, and the goods code last for the where clause.
        QVariantList values = {unit, staged.str(i, 2), factor};
        for (int k = 0; k < priceColumns.size(); ++k) values << factor;
        values << code;
        books::exec(insert, values);
        // Runs after the insert so that it works from the goods' new set of units.
        refreshGoodsSecondUnit(code);
        return RowOutcome::done();
      },
      [&](int i, const RowOutcome& outcome) {
        if (!outcome.imported) return;
        ++applied;
      });
  // Clears the refused rows along with the applied ones, so the next workbook starts from an empty
  // store.
  books::exec(QStringLiteral("delete from jxc_tempspxf2 where a_name=?"), {op});
  return applied;
}

}  // namespace masterdata::sideimport
