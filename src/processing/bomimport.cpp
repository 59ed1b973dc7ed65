/*
 * Takes bills from an Excel sheet into jxc_plxx by way of the staging table jxc_plxxtmp.
 * readBomSheet turns the sheet's columns into rows, stageBomRows checks them and stores good and
 * bad alike with a verdict, stagedBomReview shows them with the goods' names, and importStagedBom
 * copies the rows with status 0 and empties the staging. Staged rows belong to the logged-in
 * operator, who must be the same throughout. The kind must also stay the same, because it decides
 * whether the staged g_sn holds the material or the product.
 */
#include "processing/bomimport.h"

#include <QHash>
#include <QSet>

#include "core/loginstate.h"
#include "core/oplog.h"
#include "core/rounding.h"
#include "platform/excel/workbook.h"
#include "platform/numbers.h"
#include "processing/bom.h"

namespace processing {

using books::exec;

namespace {

// Beyond this a quantity per unit is no bill quantity (and would not fit numeric(28,8)).
constexpr double kQuantityLimit = 1e12;

const QString kOwnMaterial = QStringLiteral("成品或半成品不能作为自己的配料");

// A cell as the staging column holds it: no NUL, at most the column's length.
QString cellFor(const QString& text, int length) {
  // NUL characters go before the cut, so they do not use up any of the allowed length.
  QString t = text;
  t.remove(QChar(0));
  return t.left(length);
}

QString pairKey(const QString& product, const QString& material) {
  // The separator keeps different pairs apart: "A1" with "23" and "A12" with "3" would otherwise
  // both give "A123".
  return product + QChar(0x1f) + material;
}

// What the checks look up, read once inside the staging transaction.
struct Lookups {
  QHash<QString, QString> goodsType;   // g_sn -> g_lx
  QHash<QString, QString> warehouses;  // ck_name -> ck_sn (the first in list order)
  QSet<QString> billPairs;             // product + material already in a bill

  Lookups(BomImportKind kind, const QString& product) {
    books::Rows r = books::select(QStringLiteral("select g_sn,g_lx from jxc_goods"));
    for (int i = 0; i < r.size(); ++i) goodsType.insert(r.str(i, 0), r.str(i, 1));
    r = books::select(QStringLiteral("select ck_sn,ck_name from jxc_ckxx order by id"));
    for (int i = 0; i < r.size(); ++i)
      if (!warehouses.contains(r.str(i, 1))) warehouses.insert(r.str(i, 1), r.str(i, 0));
    // With one product the other bills cannot matter, so only its own pairs are loaded.
    r = kind == BomImportKind::OneProduct
            ? books::select(QStringLiteral("select g_sn,pl_gsn from jxc_plxx where g_sn=?"), {product})
            : books::select(QStringLiteral("select g_sn,pl_gsn from jxc_plxx"));
    for (int i = 0; i < r.size(); ++i) billPairs.insert(pairKey(r.str(i, 0), r.str(i, 1)));
  }
  bool isMainGoods(const QString& code) const {
    const auto it = goodsType.constFind(code);
    return it != goodsType.constEnd() && (*it == QStringLiteral("成品") || *it == QStringLiteral("半成品"));
  }
};

// Starts as passed, with status 0; a failure sets status 2 and replaces the text. When several
// checks fail, the last one called gives the message, so the order of the calls in stageBomRows is
// their priority, lowest first.
struct Verdict {
  int status = 0;
  QString text = QStringLiteral("可顺利导入");
  void fail(bool applies, const QString& message) {
    if (!applies) return;
    status = 2;
    text = message;
  }
};

// The staging column and the bill's column of the product and of the material in a staged row.
struct StagedColumns {
  QString product;   // "?" (bound) or "t.g_sn"
  QString material;  // "t.g_sn" or "t.pl_gsn"
};
// The cast gives the bound product a definite type, which a bare placeholder in a select list
// lacks. For one product the text stands three times in the import statement, so the product must
// be bound three times.
StagedColumns stagedColumns(BomImportKind kind) {
  return kind == BomImportKind::OneProduct ? StagedColumns{QStringLiteral("cast(? as varchar(32))"), QStringLiteral("t.g_sn")}
                                           : StagedColumns{QStringLiteral("t.g_sn"), QStringLiteral("t.pl_gsn")};
}

// The staging rows go in by statements of many rows each: a sheet of thousands of rows is
// staged in a few hundred statements.
class StagingBatch {
 public:
  void add(QVariantList row) {
    params_ += row;
    if (++rows_ == kRowsPerStatement) flush();
  }
  // Must be called once more after the last add, since a partly filled batch is not written by
  // itself: 120 rows go out as 50, 50 and 20. Calling it with nothing collected does nothing.
  void flush() {
    if (rows_ == 0) return;
    QString sql = QStringLiteral(
        "insert into jxc_plxxtmp (g_sn,pl_gsn,pl_sl,ck_sn,ck_name,pl_note,pl_wh,pl_dzl,pl_msg,a_name,pl_flag) values ");
    for (int i = 0; i < rows_; ++i) sql += (i ? QStringLiteral(",") : QString()) + QStringLiteral("(?,?,?,?,?,?,?,?,?,?,'')");
    exec(sql, params_);
    params_.clear();
    rows_ = 0;
  }

 private:
  // Ten values are bound per row, so a full statement carries 500; engines limit the number of
  // bound values, so raise this with care.
  static constexpr int kRowsPerStatement = 50;
  QVariantList params_;
  int rows_ = 0;
};

}  // namespace

// Skips column 1 of the sheet, and column 3 too when it holds many products. The quantity stays
// text so that stageBomRows can tell an empty cell from a bad number. The count passed to
// readExcelRows must cover the highest index used here.
std::vector<BomSheetRow> readBomSheet(const QString& path, BomImportKind kind) {
  std::vector<BomSheetRow> rows;
  if (kind == BomImportKind::OneProduct) {
    for (const QStringList& c : documents::readExcelRows(path, 6))
      rows.push_back({.material = c[0], .quantity = c[2], .warehouse = c[3], .note = c[4], .position = c[5]});
  } else {
    for (const QStringList& c : documents::readExcelRows(path, 8))
      rows.push_back(
          {.product = c[0], .material = c[2], .quantity = c[4], .warehouse = c[5], .note = c[6], .position = c[7]});
  }
  return rows;
}

documents::ExcelStaging stageBomRows(BomImportKind kind, const QString& product, const std::vector<BomSheetRow>& rows) {
  documents::ExcelStaging staging;
  staging.read = static_cast<int>(rows.size());
  const QString op = loginState().operatorName;
  const bool many = kind == BomImportKind::ManyProducts;
  books::StatementScope scope;
  Transaction tx(books::conn());
  // A new reading replaces whatever the operator had staged before.
  exec(QStringLiteral("delete from jxc_plxxtmp where a_name=?"), {op});
  const Lookups look(kind, product);
  StagingBatch batch;
  QSet<QString> seen;
  for (const BomSheetRow& row : rows) {
    const QString main = many ? row.product : product;
    const bool materialKnown = look.goodsType.contains(row.material);
    double quantity = 0;
    const bool isNumber = platform::readNumber(row.quantity, &quantity);
    // Text that is no number counts as 0 and so falls under the zero-or-negative refusal below,
    // unless the cell is empty, which has its own message.
    if (!isNumber) quantity = 0;

    Verdict v;
    if (many) v.fail(!look.isMainGoods(main), QStringLiteral("产品不是成品或半成品"));
    v.fail(!materialKnown, QStringLiteral("配料编号不正确"));
    v.fail(materialKnown && look.billPairs.contains(pairKey(main, row.material)), QStringLiteral("配料信息已存在"));
    v.fail(!row.material.isEmpty() && row.material == main, kOwnMaterial);
    const QString key = pairKey(main, row.material);
    // Rows that failed are remembered as well, so the second of two equal pairs is refused even
    // when the first was not accepted.
    v.fail(seen.contains(key), QStringLiteral("配料信息不能重复"));
    seen.insert(key);
    const QString warehouse = look.warehouses.value(row.warehouse);
    v.fail(!look.warehouses.contains(row.warehouse), QStringLiteral("配料仓库不存在"));
    v.fail(row.quantity.isEmpty(), QStringLiteral("数量不能为空"));
    v.fail(!row.quantity.isEmpty() && quantity <= 0, QStringLiteral("数量不能为零或负数"));
    // Set to 0 after the zero test, so the range message stands and the oversized number does not
    // reach the staging column.
    if (quantity >= kQuantityLimit) {
      v.fail(true, QStringLiteral("数量超出范围"));
      quantity = 0;
    }
    // Catches a quantity that is positive but vanishes at eight decimals, such as 0.000000001.
    v.fail(quantity > 0 && round8(quantity) <= 0, QStringLiteral("数量不能为零或负数"));
    // Checked last so that its message wins: an error value in a cell usually trips one of the
    // checks above too, with a less helpful text.
    const QString error =
        platform::excel::firstErrorValue({row.product, row.material, row.quantity, row.warehouse, row.note, row.position});
    v.fail(!error.isEmpty(), platform::excel::errorCellMessage(error));
    if (v.status != 0) ++staging.failures;

    // For one product the material goes into g_sn and pl_gsn stays empty, as stagedColumns
    // expects. The order of the ten values must match the column list in StagingBatch::flush.
    batch.add({cellFor(many ? row.product : row.material, 32), cellFor(many ? row.material : QString(), 32),
               round8(quantity), warehouse, cellFor(row.warehouse, 64), sanitizeInput(row.note).left(200),
               sanitizeInput(row.position).left(255), v.status, v.text, op});
  }
  batch.flush();
  tx.commit();
  return staging;
}

// Outer joins keep rows with unknown codes in the review, without a name. The many-product result
// has two more columns, so positions differ between the kinds.
books::Rows stagedBomReview(BomImportKind kind) {
  const QString op = loginState().operatorName;
  if (kind == BomImportKind::OneProduct)
    return books::select(QStringLiteral("select t.pl_dzl,t.g_sn,m.g_name,t.pl_sl,t.ck_name,t.pl_msg from jxc_plxxtmp t "
                                        "left outer join jxc_goods m on t.g_sn=m.g_sn where t.a_name=? order by t.id"),
                         {op});
  return books::select(QStringLiteral("select t.pl_dzl,t.g_sn,p.g_name as pname,t.pl_gsn,m.g_name,t.pl_sl,t.ck_name,t.pl_msg "
                                      "from jxc_plxxtmp t left outer join jxc_goods p on t.g_sn=p.g_sn left outer join "
                                      "jxc_goods m on t.pl_gsn=m.g_sn where t.a_name=? order by t.id"),
                       {op});
}

documents::ExcelStaging importStagedBom(BomImportKind kind, const QString& product, const documents::ExcelStaging& read) {
  const QString op = loginState().operatorName;
  const bool one = kind == BomImportKind::OneProduct;
  const StagedColumns c = stagedColumns(kind);
  Transaction tx(books::conn());
  // The bill is tested again here: what passed at reading may have been added since.
  const QString sql =
      QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,pl_sl,ck_sn,pl_note,pl_flag,pl_wh) select %1,%2,t.pl_sl,t.ck_sn,"
                     "t.pl_note,cast(? as varchar(1)),t.pl_wh from jxc_plxxtmp t where t.a_name=? and t.pl_dzl=0 and "
                     "%2<>%1 and not exists (select p.id from jxc_plxx p where p.g_sn=%1 and p.pl_gsn=%2) order by t.id")
          .arg(c.product, c.material);
  // The values follow the placeholders: product, flag and operator, then the product twice for the
  // self-reference and the existing-line tests. With many products those places are columns and
  // just the flag and operator are bound.
  QVariantList params;
  if (one) params << product;
  // "1" suits many products because staging passes only finished and semi-finished ones, for which
  // lineFlag gives "1" as well.
  params << (one ? lineFlag(product) : QStringLiteral("1")) << op;
  if (one) params << product << product;
  // The count can be lower than the number of rows that passed at reading, when a pair has entered
  // the bill since.
  const int inserted = exec(sql, params);
  // Refused rows are removed too, in the same transaction as the insert, so the rows cannot be
  // imported a second time.
  exec(QStringLiteral("delete from jxc_plxxtmp where a_name=?"), {op});
  tx.commit();
  return documents::importedCounts(read, inserted);
}

}  // namespace processing
