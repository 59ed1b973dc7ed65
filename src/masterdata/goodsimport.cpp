/*
 * Turns the mapped records of a workbook into goods, in two passes. The first lists the records
 * holding anything under a mapped title, each with its record index; the second follows that index
 * back to the sheet, judges the record and writes the goods, its attribute names and its opening
 * stock. Names already in the database are cached in sets shared by the rows of a run. The sets
 * are filled by the chunk callback before any row consults them, and settled after each row
 * according to whether it was imported.
 */
#include "masterdata/goodsimport.h"

#include <QSet>

#include "core/bookssql.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/numbering.h"
#include "core/smallroutines.h"
#include "db/pycomm.h"
#include "masterdata/attributes.h"
#include "masterdata/goods.h"
#include "masterdata/masterlist.h"
#include "core/oplog.h"
#include "platform/excel/workbook.h"
#include "platform/numbers.h"

#include <cmath>
#include <limits>

namespace masterdata::goodsimport {

using imports::RowOutcome;

namespace {

// The goods fields of the catalogue, as jxc_import names them.
const QStringList& importGoodsFields() {
  // importRow scans exactly these fields for error values, so a field added to the import must be
  // listed here to get that check and a title.
  static const QStringList fields = {
      QStringLiteral("g_sn"),   QStringLiteral("g_name"), QStringLiteral("g_lx"),     QStringLiteral("dw_name"),
      QStringLiteral("gg_name"), QStringLiteral("g_sptm"), QStringLiteral("g_jj"),     QStringLiteral("g_sj"),
      QStringLiteral("g_sj1"),  QStringLiteral("g_sj2"),  QStringLiteral("g_sj3"),    QStringLiteral("g_sj4"),
      QStringLiteral("g_sj5"),  QStringLiteral("g_lsj"),  QStringLiteral("g_zdkc"),   QStringLiteral("g_kc"),
      QStringLiteral("g_sccs"), QStringLiteral("gc_name"), QStringLiteral("g_bz"),    QStringLiteral("color_name"),
      QStringLiteral("hj_name")};
  return fields;
}

// The number cells and the captions their refusals name.
struct GoodsNumberField {
  // Plain C strings keep the table constexpr. Field names are ASCII and read as Latin-1; captions
  // are UTF-8 and must go through QString::fromUtf8.
  const char* field;
  const char* caption;
};
// importRow parses each entry and files the result under its field name. Dropping an entry would
// not fail loudly: QMap::value answers 0 for a key that is absent, so the column would be stored
// as 0.
constexpr GoodsNumberField kNumberFields[] = {
    {"g_jj", "预设进价"}, {"g_sj", "预设售价"}, {"g_sj1", "一级价格"}, {"g_sj2", "二级价格"}, {"g_sj3", "三级价格"},
    {"g_sj4", "四级价格"}, {"g_sj5", "五级价格"}, {"g_lsj", "零售价"},  {"g_zdkc", "最低库存"}, {"g_kc", "期初库存"}};

const QString kGoodsImportFailed = QStringLiteral("导入失败,");

// One record read through the map.
struct GoodsRecordCells {
  // The sheet and the title map are held by reference, so an instance must not outlive them;
  // importRow builds one per row on its stack.
  const imports::Sheet& sheet;
  const QMap<QString, QString>& titles;
  int record;
  QString raw(const char* field) const { return sheet.cell(record, titles.value(QLatin1String(field))); }
  QString trimmed(const char* field) const { return raw(field).trimmed(); }
};

// Names of one attribute list known to be stored: read at the start of each chunk (under the
// writer lock), plus those added by rows that were imported since.
class KnownNames {
 public:
  // With an empty code column the object can only be reloaded, asked and noted. ensure needs that
  // column both for the next code and for its insert.
  explicit KnownNames(const QString& table, const QString& codeColumn, const QString& nameColumn)
      : table_(table), codeColumn_(codeColumn), nameColumn_(nameColumn) {}
  explicit KnownNames(attributes::Attribute a)
      : KnownNames(attributes::info(a).table, attributes::info(a).codeColumn, attributes::info(a).nameColumn) {}
  // Replaces what is remembered with what the table holds now and drops pending names. Table and
  // column names are joined into the statement as text, so they must be program constants and not
  // input.
  void reload() {
    stored_.clear();
    pending_.clear();
    books::scan(QStringLiteral("select ") + nameColumn_ + QStringLiteral(" from ") + table_, {},
                [&](const books::RowView& row) { stored_.insert(row.text(0)); });
  }
  // Both sets count, so a name added earlier in the row being written is recognised before rowDone
  // has settled it.
  bool contains(const QString& name) const { return stored_.contains(name) || pending_.contains(name); }
  // Adds the name under the next code when it is not stored yet (exact match).
  void ensure(const QString& name) {
    // Specs and colours are optional, so an empty name is passed over and gets no list entry.
    if (name.isEmpty() || contains(name)) return;
    const QString code = nextMasterCode(table_, codeColumn_);
    books::exec(QStringLiteral("insert into ") + table_ + QStringLiteral(" (") + codeColumn_ + QLatin1Char(',') + nameColumn_ +
                    QStringLiteral(") values (?,?)"),
                {code, name});
    // Kept apart from the stored names because the row can still fail after this insert, and its
    // list entry would then be undone with it.
    pending_.insert(name);
  }
  // A name the row itself wrote (no list entry to add).
  void note(const QString& name) { pending_.insert(name); }
  // Must follow every row, whatever its outcome. If a row adds a new unit and then fails while
  // writing opening stock, the unit is forgotten here, so the next row naming it inserts it again
  // instead of relying on an entry that is gone.
  void rowDone(bool imported) {
    if (imported) stored_.unite(pending_);
    pending_.clear();
  }

 private:
  QString table_, codeColumn_, nameColumn_;
  // Names taken from the table at the last reload, plus those of rows imported since.
  QSet<QString> stored_;
  // Names written by the row in hand; emptied by rowDone and by reload.
  QSet<QString> pending_;
};

// Asks the table each time instead of a set, so codes written by earlier rows of the same import
// are found too.
bool importedCodeExists(const QString& code) {
  return books::exists(QStringLiteral("select 1 from jxc_goods where g_sn=?"), {code});
}

}  // namespace

// Selects the rows without a parent itself and puts them ahead of the nodes from goodsClassNodes,
// so the root entry comes first in the list.
QList<documents::GoodsClassNode> classTree() {
  QList<documents::GoodsClassNode> nodes;
  const books::Rows r =
      books::select(QStringLiteral("select gc_key,gc_pid,gc_sn,gc_name from jxc_goodsclass where gc_pid=0 order by gc_key"));
  for (int i = 0; i < r.size(); ++i) nodes.append({r.integer(i, 0), r.integer(i, 1), r.str(i, 2), r.str(i, 3)});
  return nodes + documents::goodsClassNodes();
}

// Drops the entry standing for all warehouses, because opening stock has to be written to one
// particular warehouse.
QList<staff::WarehouseChoice> openingWarehouses() {
  QList<staff::WarehouseChoice> out;
  for (const staff::WarehouseChoice& w : staff::warehouseChoices())
    if (w.sn != staff::kAllWarehousesSn) out << w;
  return out;
}

// Writes no goods and reserves no codes. The record index stored with each label is what
// importGoods later uses to find the cells again; the label itself is only for display.
std::vector<imports::StagedRow> stageGoods(const QString& op, const imports::Sheet& sheet,
                                           const QList<imports::MappingRow>& map, const Options& options,
                                           bool selectAll) {
  const QMap<QString, QString> titles = imports::sourceTitles(map, importGoodsFields());
  const QString nameTitle = titles.value(QStringLiteral("g_name"));
  const QString codeTitle = titles.value(QStringLiteral("g_sn"));
  qint64 running = 0;
  // The database is asked for a starting code once; the following numbers are counted here.
  // importGoods asks afresh when it writes, so the codes finally used can differ from those
  // listed.
  if (options.autoNumber) running = nextGoodsCode(QString::number(options.classCid)).toLongLong();
  std::vector<std::pair<int, QString>> rows;
  rows.reserve(sheet.records.size());
  for (int r = 0; r < sheet.recordCount(); ++r) {
    // The number advances before the blank-record test, so a skipped record uses one up. Starting
    // at 1001 with the second of three records blank, the list shows 1001 and 1003.
    QString code = options.autoNumber ? QString::number(running++) : sheet.cell(r, codeTitle);
    if (code.isEmpty()) code = QStringLiteral("------");
    const QString name = sheet.cell(r, nameTitle).left(64);
    // A wholly empty row is no row; one holding anything is listed, and refused if it must be.
    bool holdsAnything = false;
    // Only cells under mapped titles are looked at, so a record filled in nothing but unmapped
    // columns counts as empty.
    for (const QString& t : titles) holdsAnything = holdsAnything || !sheet.cell(r, t).isEmpty();
    if (!holdsAnything) continue;
    rows.emplace_back(r, QLatin1Char('[') + imports::fullWidthQuotes(code) + QLatin1Char(']') + imports::fullWidthQuotes(name));
  }
  return imports::stageRows(op, rows, selectAll);
}

// The title map, default supplier, handler and name sets are prepared once and captured by the row
// function. Within a row, every refusal is returned before the insert into jxc_goods, so a refused
// row has written no goods, list entry or stock.
imports::ImportCounts importGoods(const QString& op, const imports::Sheet& sheet, const QList<imports::MappingRow>& map,
                                  const Options& options, std::vector<imports::StagedRow>& rows) {
  const QMap<QString, QString> titles = imports::sourceTitles(map, importGoodsFields());
  // If several suppliers are marked as default, the one with the lowest id is taken, and every
  // goods of this run gets it.
  const QString supplier =
      books::scalar(QStringLiteral("select ghs_sn from jxc_ghsxx where ghs_default<>0 order by id limit 1"));
  KnownNames units(attributes::Attribute::Units);
  KnownNames specs(attributes::Attribute::Specs);
  KnownNames colours(attributes::Attribute::Colours);
  // The stored goods names and barcodes, for the duplicate options (no column index serves them).
  KnownNames goodsNames(kTable, {}, QStringLiteral("g_name"));
  // This set and goodsNames are asked only when their option is on, and only then are they
  // reloaded.
  KnownNames barcodes(kTable, {}, QStringLiteral("g_sptm"));
  const std::vector<KnownNames*> lists = {&units, &specs, &colours, &goodsNames, &barcodes};
  const QStringList& types = goods::goodsTypes();
  const QString handler = defaultUserName();

  // The first failing test decides the message. The error scan leads, so an error value in a cell
  // is reported as such and not taken for a name or a malformed number.
  const auto importRow = [&](const imports::StagedRow& staged) -> RowOutcome {
    const GoodsRecordCells cells{sheet, titles, staged.record};
    for (const QString& field : importGoodsFields()) {
      const QString error = platform::excel::errorValue(cells.raw(field.toLatin1().constData()));
      if (!error.isEmpty()) return RowOutcome::refused(kGoodsImportFailed + platform::excel::errorCellMessage(error));
    }
    const QString name = cells.trimmed("g_name");
    if (name.isEmpty()) return RowOutcome::refused(kGoodsImportFailed + QStringLiteral("商品名称不能为空!"));
    const QString unit = cells.raw("dw_name");
    if (unit.trimmed().isEmpty()) return RowOutcome::refused(kGoodsImportFailed + QStringLiteral("单位不能为空!"));
    // The characters the goods dialog refuses; the lengths are cut below as before.
    for (const auto& [caption, field] : {std::pair{"商品名称", "g_name"}, std::pair{"单位", "dw_name"}, std::pair{"规格型号", "gg_name"},
                                         std::pair{"颜色", "color_name"}, std::pair{"商品条码", "g_sptm"}, std::pair{"货架", "hj_name"}}) {
      if (hasControlCharacters(cells.trimmed(field)))
        return RowOutcome::refused(kGoodsImportFailed + QString::fromUtf8(caption) + QStringLiteral("不能包含控制字符或无效字符！"));
    }

    QString classSn = options.classSn;
    qint64 classCid = options.classCid;
    if (options.classFromRow()) {
      const QString className = cells.trimmed("gc_name");
      if (className.isEmpty()) return RowOutcome::refused(kGoodsImportFailed + QStringLiteral("商品类别不能为空!"));
      // Class names may repeat; the lowest id then wins, so the same name leads to the same class
      // in each row.
      const books::Rows c = books::select(
          QStringLiteral("select gc_sn,gc_cid from jxc_goodsclass where gc_name=? order by id limit 1"), {className});
      if (c.empty()) return RowOutcome::refused(kGoodsImportFailed + QStringLiteral("商品类别不存在!"));
      classSn = c.str(0, 0);
      classCid = c.integer(0, 1);
    }

    // Automatic codes are taken when the row is written: a refused row uses none.
    QString code = options.autoNumber ? QString() : imports::fullWidthQuotes(cells.trimmed("g_sn"));
    // Also reached without automatic numbering when the code cell is blank: a record listed as
    // "------" gets the next code of its class here.
    if (code.isEmpty()) code = nextGoodsCode(QString::number(classCid));
    if (importedCodeExists(code)) return RowOutcome::refused(kGoodsImportFailed + QStringLiteral("商品编号已经存在!"));
    const QString codeRefusal = textRefusal(QStringLiteral("商品编号"), code, 32);
    if (!codeRefusal.isEmpty()) return RowOutcome::refused(kGoodsImportFailed + codeRefusal);

    const QString barcode = cells.trimmed("g_sptm").left(64);
    if (options.uniqueBarcodes && !barcode.isEmpty() && barcodes.contains(barcode))
      return RowOutcome::refused(kGoodsImportFailed + QStringLiteral("商品条码已经存在!"));
    // Converted and cut before the comparison, because the set holds names as stored. Comparing
    // the raw cell would miss duplicates that arise only through the conversion or the cut.
    const QString storedName = imports::fullWidthQuotes(name).left(128);
    if (options.uniqueNames && goodsNames.contains(storedName))
      return RowOutcome::refused(kGoodsImportFailed + QStringLiteral("商品名称已经存在!"));

    // Numbers: "0" when empty; a text that is no number refuses the row on either engine.
    QMap<QString, double> numbers;
    // An empty cell leaves v at 0 and passes. Each value must be storable by itself before the
    // combined checks below use it.
    for (const GoodsNumberField& f : kNumberFields) {
      const QString t = cells.trimmed(f.field);
      double v = 0;
      if (!t.isEmpty() && !platform::readNumber(t, &v))
        return RowOutcome::refused(kGoodsImportFailed + QString::fromUtf8(f.caption) + QStringLiteral("必须为数字!"));
      if (!platform::storableNumber(v)) return RowOutcome::refused(kGoodsImportFailed + platform::kNumberOutOfRange);
      numbers.insert(QLatin1String(f.field), v);
    }
    // 最低库存 is an int column; the opening's value is a figure of its own.
    if (std::abs(std::round(numbers.value(QStringLiteral("g_zdkc")))) > double(std::numeric_limits<int>::max()) ||
        !platform::storableNumber(numbers.value(QStringLiteral("g_kc")) * numbers.value(QStringLiteral("g_jj"))))
      return RowOutcome::refused(kGoodsImportFailed + platform::kNumberOutOfRange);
    // Opening stock as 期初建账 takes it: no negative pieces, no negative cost.
    if (numbers.value(QStringLiteral("g_kc")) < 0) return RowOutcome::refused(kGoodsImportFailed + QStringLiteral("期初数量不能为负数！"));
    if (numbers.value(QStringLiteral("g_jj")) < 0) return RowOutcome::refused(kGoodsImportFailed + QStringLiteral("成本价不能为负数！"));

    const QString typeCell = cells.trimmed("g_lx");
    const bool knownType = types.contains(typeCell);
    // An unknown type does not refuse the row; it is stored under the fallback, and the result
    // text says so.
    const QString type = knownType ? typeCell : QStringLiteral("其他");
    // The cut texts from here on go alike to the goods row, the attribute lists and the opening
    // stock, so the three agree even when a cell was too long.
    const QString unitStored = unit.left(64);
    const QString spec = cells.trimmed("gg_name").left(64);
    const QString colour = cells.trimmed("color_name").left(64);
    const QString remark = cells.trimmed("g_bz").left(200);
    const QString shortCode = getPyInitialsAnsi(name).left(32);
    const double purchase = numbers.value(QStringLiteral("g_jj"));
    const double opening = numbers.value(QStringLiteral("g_kc"));

    // Values are bound by position, so columns and values must change together. The purchase price
    // fills g_jj, g_scjj, g_cbj and g_pjjj, and the unit fills dw_name and dw_name2. qRound is
    // applied to g_zdkc only after the range test above, since a result beyond int would be
    // undefined.
    books::exec(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,g_zhxs,g_jj,g_scjj,g_cbj,g_pjjj,g_sj,g_sj1,g_sj2,"
                               "g_sj3,g_sj4,g_sj5,g_lsj,g_zdkc,g_kc,g_sccs,g_sptm,g_bz,dw_name,dw_name2,gg_name,"
                               "color_name,hj_name,g_lx,ghs_sn,gc_cid,gc_sn,g_tjsp,g_cgpl,g_xspl,g_jy,g_jgpl,g_plpl,"
                               "g_iszp,g_dzll,g_tclb,g_tc,g_gdcbj,g_sy,g_rgf) "
                               "values (?,?,?,1,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,0,0,0,0,0,0,1,0,0,0,0,0)"),
                {code, storedName, shortCode, purchase, purchase, purchase, purchase,
                 numbers.value(QStringLiteral("g_sj")), numbers.value(QStringLiteral("g_sj1")),
                 numbers.value(QStringLiteral("g_sj2")), numbers.value(QStringLiteral("g_sj3")),
                 numbers.value(QStringLiteral("g_sj4")), numbers.value(QStringLiteral("g_sj5")),
                 numbers.value(QStringLiteral("g_lsj")), qRound(numbers.value(QStringLiteral("g_zdkc"))), opening,
                 cells.trimmed("g_sccs").left(200), barcode, remark, unitStored, unitStored, spec, colour,
                 cells.raw("hj_name").left(64), type, supplier, classCid, classSn});
    goodsNames.note(storedName);
    // An empty barcode may be noted as well; the duplicate test ignores empty barcodes.
    barcodes.note(barcode);
    units.ensure(unitStored);
    specs.ensure(spec);
    colours.ensure(colour);
    // Called for an opening quantity of 0 too, so each imported goods passes through it. The row's
    // purchase price serves as the cost of the opening stock.
    goods::writeOpeningStock(goods::OpeningStock{.code = code,
                                                 .name = storedName,
                                                 .shortCode = shortCode,
                                                 .unit = unitStored,
                                                 .spec = spec,
                                                 .colour = colour,
                                                 .remark = remark,
                                                 .warehouseSn = options.warehouseSn,
                                                 .warehouseName = options.warehouseName,
                                                 .price = purchase,
                                                 .qty = opening,
                                                 .handlerName = handler,
                                                 .ensureBalancingRows = false});
    QString result = knownType ? QStringLiteral("导入成功") : QStringLiteral("类型未定义,默认为其他");
    // Measured after the quote conversion, on the text that was cut: a name of 130 characters is
    // stored with 128 and the row still counts as imported, with this remark added.
    if (imports::fullWidthQuotes(name).size() > storedName.size()) result += QStringLiteral(",商品名称超过128个字符,已截断");
    return RowOutcome::done(result);
  };

  return imports::walkStagedRows(
      op, rows,
      [&](const imports::StagedRow& staged) {
        RowOutcome outcome;
        try {
          outcome = importRow(staged);
        } catch (...) {
          // The pending names must go before the exception travels on to the walker; otherwise the
          // next row would find names whose inserts did not last.
          for (KnownNames* k : lists) k->rowDone(false);
          throw;
        }
        for (KnownNames* k : lists) k->rowDone(outcome.imported);
        return outcome;
      },
      [&] {
        ensureDiscountGoodsStockRows();
        // These three are always reloaded because ensure consults them for every row. The two
        // goods sets read a whole column of jxc_goods, so that cost is paid only when their option
        // needs it.
        for (KnownNames* k : {&units, &specs, &colours}) k->reload();
        if (options.uniqueNames) goodsNames.reload();
        if (options.uniqueBarcodes) barcodes.reload();
      });
}

}  // namespace masterdata::goodsimport
