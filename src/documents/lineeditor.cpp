/*
 * Keeps the price, tax, discount, quantity and total of one document line consistent while they
 * are edited, then writes the result. Values enter through load, each edit runs the rules in
 * LineEditorModel, and confirm or values turns the fields into LineValues, which the caller places
 * in an EditedLine. From there the line goes either to the kind's line table or to the staging
 * table jxc_tempspxf2, through column lists shared by insert and update. The remaining functions
 * read stored lines, proposed prices and price history for the editor.
 */
#include "documents/lineeditor.h"

#include <vector>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/loginstate.h"
#include "core/rounding.h"
#include "db/database.h"
#include "documents/draftlines.h"

namespace documents {

using docs::DocumentKind;

// saleSide only chooses which price right governs the discount feature. saleTaxPrice keeps its
// default of false here, so a caller that wants the sale side's tax price rule must set it itself.
LineEditorSettings currentLineEditorSettings(const DocumentKind& kind, bool orderVariant, bool saleSide) {
  LineEditorSettings s;
  s.moneyDecimals = books::moneyDecimals();
  s.totalDecimals = books::totalDecimals();
  s.ownTotalDecimals = books::ownTotalDecimals();
  s.discountFeature = isPriceFeatureOn(books::setting(QStringLiteral("cs_jhzk")),
                                       saleSide ? QStringLiteral("xs") : QStringLiteral("cj"));
  s.roundTaxPrice = !orderVariant;
  // A delivery ships by its own setting (cs_spck), a receipt takes stock in by cs_sprk.
  const char* separate = *kind.settings.separateStock ? kind.settings.separateStock : "cs_sprk";
  // A kind that names no separate stock setting falls back to cs_sprk. The order variant ignores
  // the setting, because its received quantity follows the quantity.
  s.separateStockIn = !orderVariant && books::settingOn(QString::fromLatin1(separate));
  s.receivedIsQty = orderVariant;
  return s;
}

// With tax price 11.29, discount 0.9 and quantity 3 the product is 30.483, kept as 30.48 when own
// total decimals are on with 2 places and unrounded otherwise.
void LineEditorModel::ruleTotal() {
  total_ = taxPrice_ * discount_ * qty_;
  if (s_.ownTotalDecimals) total_ = roundTo(total_, s_.totalDecimals);
}

// Price 9.99 at 13 percent gives 11.2887, which becomes 11.29 with 2 money decimals. On the sale
// side only a typed rate rounds, so a later price change brings the unrounded value back.
void LineEditorModel::ruleTaxPrice(bool typedRate) {
  const double tp = price_ * taxFactor();
  const bool rounded = s_.saleTaxPrice ? typedRate : s_.roundTaxPrice;
  taxPrice_ = rounded ? roundTo(tp, s_.moneyDecimals) : tp;
  ruleTotal();
}

// Assigns the fields directly instead of through the setters, which skip equal values and would
// run the rules several times on half-loaded data.
void LineEditorModel::load(double price, double qty, double taxRate, double discount) {
  price_ = price;
  qty_ = qty;
  taxRate_ = taxRate;
  discount_ = discount;
  ruleTaxPrice();
}

void LineEditorModel::setPrice(double price) {
  // An unchanged value must start no rule: a field that echoes its shown value would otherwise
  // overwrite a typed tax price or total.
  if (price == price_) return;
  price_ = price;
  if (!locked_) ruleTaxPrice();
}

void LineEditorModel::setTaxRate(double rate) {
  if (rate == taxRate_) return;
  taxRate_ = rate;
  if (!locked_) ruleTaxPrice(true);
}

void LineEditorModel::setDiscount(double discount) {
  if (discount == discount_) return;
  discount_ = discount;
  if (locked_) return;
  // The purchase side leaves the tax price alone and only recomputes the total. On the sale side a
  // discount of 0 is stored but the previous tax price and total stay.
  if (!s_.saleTaxPrice) ruleTotal();
  else if (discount != 0) ruleTaxPrice();
}

void LineEditorModel::setQty(double qty) {
  if (qty == qty_) return;
  qty_ = qty;
  ruleTotal();
}

void LineEditorModel::typeTaxPrice(double taxPrice) {
  if (taxPrice == taxPrice_) return;
  taxPrice_ = taxPrice;
  // The division runs only for a positive rate; at 0 the price equals the tax price.
  const double price = taxRate_ > 0 ? taxPrice / taxFactor() : taxPrice;
  // The sale side keeps the tax price as typed.
  if (s_.saleTaxPrice) price_ = price;
  else setPrice(price);
  // Needed even after setPrice: when the price comes out unchanged, setPrice returns early and the
  // total would still belong to the old tax price.
  ruleTotal();
}

void LineEditorModel::typeTotal(double total) {
  if (total == total_) return;
  total_ = total;
  if (s_.discountFeature) {
    // With tax price 10 and quantity 5, a typed total of 45 gives discount 0.9. If either factor
    // is 0 no discount can be derived and the typed total simply stands.
    if (qty_ != 0 && taxPrice_ != 0) setDiscount(total / (taxPrice_ * qty_));
  } else if (qty_ != 0 && taxFactor() != 0) {
    // With the feature off, a total of 113 for quantity 2 at 13 percent gives price 50, and the
    // tax price below becomes 56.5.
    price_ = total / qty_ / taxFactor();  // set by the dialog: starts no price rule
  }
  taxPrice_ = price_ * taxFactor();
  // setDiscount may have recomputed and rounded the total, so the typed figure is put back last.
  total_ = total;
}

// The tax price stays unrounded in the field on both sides; values rounds it when the line is
// written.
void LineEditorModel::setUnitPrice(double price) {
  price_ = price;  // set by the dialog: starts no price rule
  taxPrice_ = price_ * taxFactor();
  ruleTotal();
}

// confirm does not ask this itself, so the caller has to check it before writing.
std::optional<QString> LineEditorModel::refusal() const {
  if (qty_ <= 0) return QStringLiteral("数量不能为0或负数，重新输入！");
  return std::nullopt;
}

LineValues LineEditorModel::confirm(double unitFactor) {
  if (total_ > 0 && price_ == 0 && qty_ != 0) {
    // A total without a price: the line is priced from the total, undiscounted and untaxed.
    locked_ = true;
    setDiscount(1);
    setTaxRate(0);
    setPrice(total_ / qty_);
    taxPrice_ = price_;
    locked_ = false;
  }
  return values(unitFactor);
}

// The total is passed on as it stands, so a typed total survives, while both amounts are computed
// from the rounded prices. Price 9.99 and tax price 11.29 with quantity 10 and discount 1 give
// amount 99.90 and tax amount 13.00.
LineValues LineEditorModel::values(double unitFactor) const {
  LineValues v;
  v.price = roundTo(price_, s_.moneyDecimals);
  v.taxPrice = roundTo(taxPrice_, s_.moneyDecimals);
  v.qty = qty_;
  v.baseQty = round8(qty_ * unitFactor);
  v.taxRate = taxRate_;
  v.discount = discount_;
  v.total = total_;
  const auto amount = [&](double x) { return books::roundLineTotal(x, s_.ownTotalDecimals, s_.totalDecimals); };
  v.amount = amount(qty_ * v.price * discount_);
  v.taxAmount = amount(qty_ * (v.taxPrice - v.price) * discount_);
  // Only a kind with separate stock-in starts at 0 received; otherwise the whole quantity counts
  // as received at once.
  v.received = s_.receivedIsQty || !s_.separateStockIn ? qty_ : 0;
  return v;
}

namespace {

// The line columns the editor writes with their values, in one order for insert and update.
std::vector<std::pair<QString, QVariant>> lineColumns(const DocumentKind& k, const EditedLine& line) {
  const auto& l = k.line;
  const LineValues& v = line.values;
  std::vector<std::pair<QString, QVariant>> cols;
  // A kind leaves the name of a column it lacks empty, and such a value is dropped instead of
  // producing invalid SQL.
  const auto add = [&](const char* column, const QVariant& value) {
    if (!QLatin1String(column).isEmpty()) cols.emplace_back(DocumentKind::col(column), value);
  };
  add(l.price, round8(v.price));
  add(l.qty, round8(v.qty));
  add(l.total, round8(v.total));
  add(l.amount, round8(v.amount));
  add(l.taxRate, round8(v.taxRate));
  add(l.taxPrice, round8(v.taxPrice));
  add(l.taxAmount, round8(v.taxAmount));
  add(l.received, round8(v.received));
  add(l.baseQty, round8(v.baseQty));
  add(l.discount, round8(v.discount));
  add(l.remark, line.note);
  cols.emplace_back(QStringLiteral("dw_name"), line.unit);
  cols.emplace_back(QStringLiteral("g_sptm"), line.barcode);
  // Both conditions are needed: the line must carry a batch and the kind must have columns for it.
  if (line.lot && *l.lotNumber) {
    cols.emplace_back(DocumentKind::col(l.lotNumber), line.lot->number);
    cols.emplace_back(DocumentKind::col(l.lotKey), line.lot->key);
  }
  // Extras are appended unchecked, so they must not repeat a column already listed above.
  cols.insert(cols.end(), line.lineExtras.begin(), line.lineExtras.end());
  return cols;
}

// Staging rows have fixed columns and no received quantity. Here ts_dzl holds the discount and
// ts_note the line note, whereas the workbook import keeps its status and status text in those
// same columns.
std::vector<std::pair<QString, QVariant>> stagingColumns(const EditedLine& line) {
  const LineValues& v = line.values;
  std::vector<std::pair<QString, QVariant>> cols{{QStringLiteral("ts_dj"), round8(v.price)},      {QStringLiteral("ts_sl"), round8(v.qty)},
          {QStringLiteral("ts_zje"), round8(v.total)},     {QStringLiteral("ts_je"), round8(v.amount)},
          {QStringLiteral("ts_tax"), round8(v.taxRate)},   {QStringLiteral("ts_taxdj"), round8(v.taxPrice)},
          {QStringLiteral("ts_taxje"), round8(v.taxAmount)}, {QStringLiteral("ts_zsl"), round8(v.baseQty)},
          {QStringLiteral("dw_name"), line.unit},          {QStringLiteral("g_sptm"), line.barcode},
          {QStringLiteral("ts_dzl"), round8(v.discount)},  {QStringLiteral("ts_note"), line.note}};
  if (line.lot) {
    cols.emplace_back(QStringLiteral("gl_djh2"), line.lot->number);
    cols.emplace_back(QStringLiteral("idck"), line.lot->key);
  }
  cols.insert(cols.end(), line.stagingExtras.begin(), line.stagingExtras.end());
  return cols;
}

// Names, marks and parameters grow together, which keeps each value at its column's position.
// Table and column names enter the SQL text as they are, so they must come from code; only values
// are bound.
void insertRow(const QString& table, std::vector<std::pair<QString, QVariant>> cols) {
  QStringList names;
  QStringList marks;
  QVariantList params;
  for (auto& [name, value] : cols) {
    names << name;
    marks << QStringLiteral("?");
    params << value;
  }
  books::exec(QStringLiteral("insert into ") + table + QStringLiteral(" (") + names.join(QLatin1Char(',')) +
                  QStringLiteral(") values (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
              params);
}

int updateRow(const QString& table, const std::vector<std::pair<QString, QVariant>>& cols, qlonglong id) {
  QStringList sets;
  QVariantList params;
  for (const auto& [name, value] : cols) {
    sets << name + QStringLiteral("=?");
    params << value;
  }
  // The id goes last because its placeholder follows those of the set list.
  params << id;
  return books::exec(QStringLiteral("update ") + table + QStringLiteral(" set ") + sets.join(QLatin1Char(',')) +
                         QStringLiteral(" where id=?"),
                     params);
}

}  // namespace

void storeNewLine(DraftLines& draft, const QString& goodsCode, const EditedLine& line) {
  const DocumentKind& k = draft.kind();
  // The columns are built inside the callback because the document number is known only there. The
  // closed mark is set to 0 on insert alone, so rewriteLine leaves an existing mark untouched.
  draft.store([&](const QString& number) {
    auto cols = lineColumns(k, line);
    cols.emplace_back(QStringLiteral("gl_djh"), number);
    cols.emplace_back(QStringLiteral("g_sn"), goodsCode);
    cols.emplace_back(QStringLiteral("a_name"), draft.operatorName());
    if (!QLatin1String(k.line.closed).isEmpty()) cols.emplace_back(DocumentKind::col(k.line.closed), 0);
    insertRow(k.lines(), std::move(cols));
  });
}

PendingChange rewriteLine(const DocumentKind& k, qlonglong lineId, const EditedLine& line, LinePage page,
                          const QString& shownNumber) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  QString number;
  if (page == LinePage::Pending) {
    // Checked inside the transaction that writes, and before the update. The call also fills in
    // the document number that the totals below need.
    if (auto refused = pendingLineRefusal(k, lineId, &number, shownNumber)) return PendingChange::refusedWith(refused);
  }
  // No row matched, so the line is gone: the function returns before the totals are touched or
  // anything is committed.
  if (updateRow(k.lines(), lineColumns(k, line), lineId) == 0) return PendingChange::done(false);
  // Has to follow the update, since the totals are to include the rewritten line.
  if (page == LinePage::Pending) rewritePendingTotals(k, number);
  tx.commit();
  return PendingChange::done();
}

qlonglong stageLine(const QString& goodsCode, const QString& operatorName, const EditedLine& line) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  auto cols = stagingColumns(line);
  cols.emplace_back(QStringLiteral("g_sn"), goodsCode);
  cols.emplace_back(QStringLiteral("a_name"), operatorName);
  insertRow(QStringLiteral("jxc_tempspxf2"), std::move(cols));
  // The new id is read back as the operator's highest, inside the inserting transaction; this
  // relies on ids growing with each insert.
  const qlonglong id = books::select(QStringLiteral("select max(id) from jxc_tempspxf2 where a_name=?"), {operatorName})
                           .integer(0, 0);
  tx.commit();
  return id;
}

bool restageLine(qlonglong rowId, const EditedLine& line) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  const bool found = updateRow(QStringLiteral("jxc_tempspxf2"), stagingColumns(line), rowId) > 0;
  tx.commit();
  return found;
}

double proposedUnitPrice(const QString& goodsCode, const QString& unitName, bool baseUnit) {
  const QString setting = books::setting(QStringLiteral("cs_cgdj"));
  // Any setting other than "1" or "2", including an unset one, means the average price. The same
  // column name is read from jxc_goods for the base unit and from jxc_goodsdw for another.
  const QString column = setting == QLatin1String("1")   ? QStringLiteral("g_scjj")
                         : setting == QLatin1String("2") ? QStringLiteral("g_jj")
                                                         : QStringLiteral("g_pjjj");
  const books::Rows r =
      baseUnit ? books::select(QStringLiteral("select ") + column + QStringLiteral(" from jxc_goods where g_sn=?"), {goodsCode})
               : books::select(QStringLiteral("select ") + column +
                                   QStringLiteral(" from jxc_goodsdw where g_sn=? and dw_name=?"),
                               {goodsCode, unitName});
  return r.empty() ? 0 : r.num(0, 0);
}

std::optional<EditorGoods> editorGoods(const QString& goodsCode) {
  const books::Rows r = books::select(
      QStringLiteral("select g_sn,g_name,gg_name,g_sccs,dw_name,color_name,g_bz,g_scjj,g_lsj from jxc_goods where g_sn=?"),
      {goodsCode});
  if (r.empty()) return std::nullopt;
  return EditorGoods{r.str(0, 0), r.str(0, 1), r.str(0, 2), r.str(0, 3), r.str(0, 4), r.str(0, 5), r.str(0, 6),
                     r.num(0, 7), r.num(0, 8)};
}

std::optional<StoredLine> storedLine(const DocumentKind& k, bool staging, qlonglong id) {
  const auto& l = k.line;
  const bool lots = staging || *l.lotNumber;
  // Sources without a batch select an empty text and 0 instead, so fields 7 and 8 exist in each
  // variant and can be read by position.
  const QString lot = !lots ? QStringLiteral(",'',0")
                      : staging ? QStringLiteral(",coalesce(gl_djh2,''),coalesce(idck,0)")
                                : QStringLiteral(",coalesce(%1,''),coalesce(%2,0)")
                                      .arg(DocumentKind::col(l.lotNumber), DocumentKind::col(l.lotKey));
  const QString sql =
      staging ? QStringLiteral("select g_sn,ts_dj,ts_sl,ts_tax,ts_dzl,dw_name,ts_note%1 from jxc_tempspxf2 where id=?").arg(lot)
              : QStringLiteral("select g_sn,%1,%2,%3,%4,dw_name,%5%7 from %6 where id=?")
                    .arg(DocumentKind::col(l.price), DocumentKind::col(l.qty), DocumentKind::col(l.taxRate),
                         DocumentKind::col(l.discount), DocumentKind::col(l.remark), k.lines(), lot);
  const books::Rows r = books::select(sql, {id});
  if (r.empty()) return std::nullopt;
  return StoredLine{r.str(0, 0), r.num(0, 1), r.num(0, 2), r.num(0, 3), r.num(0, 4), r.str(0, 5), r.str(0, 6),
                    LotLink{r.str(0, 7), r.integer(0, 8)}};
}

double storedLineNumber(const DocumentKind& k, bool staging, qlonglong id, const QString& lineColumn,
                        const QString& stagingColumn) {
  // A NULL column counts as 0. The column names go into the SQL text and must come from code.
  return books::scalarNum(QStringLiteral("select coalesce(%1,0) from %2 where id=?")
                              .arg(staging ? stagingColumn : lineColumn,
                                   staging ? QStringLiteral("jxc_tempspxf2") : k.lines()),
                          {id});
}

QList<HistoryRow> lineHistory(const DocumentKind& k, const QString& goodsCode, const QString& supplier,
                              bool allSuppliers, HistoryOrder order, int most, bool anyStatus) {
  const auto& l = k.line;
  // The inner join leaves out lines whose number has no header, even with anyStatus, which removes
  // only the status condition.
  QString sql = QStringLiteral("select h.%1,s.gl_djh,s.%2,s.%3,s.%4 from %5 s join %6 h on h.gl_djh=s.gl_djh "
                               "where %7s.g_sn=?")
                    .arg(k.date(), DocumentKind::col(l.price), DocumentKind::col(l.qty), DocumentKind::col(l.total),
                         k.lines(), k.header(),
                         anyStatus ? QString() : QStringLiteral("h.") + k.status() + QStringLiteral("=1 and "));
  QVariantList params{goodsCode};
  if (!allSuppliers) {
    sql += QStringLiteral(" and h.") + k.partnerCol() + QStringLiteral("=?");
    // The supplier is bound second, matching the order of the placeholders in the text.
    params << supplier;
  }
  // The line id breaks ties within one document number, so the later line of a receipt comes
  // first.
  sql += (order == HistoryOrder::NewestLine ? QStringLiteral(" order by s.id desc limit ")
                                            : QStringLiteral(" order by s.gl_djh desc,s.id desc limit ")) +
         QString::number(most);
  const books::Rows r = books::select(sql, params);
  QList<HistoryRow> rows;
  for (int i = 0; i < r.size(); ++i)
    rows.append({r.str(i, 0).left(10), r.str(i, 1), r.num(i, 2), r.num(i, 3), r.num(i, 4)});
  return rows;
}

QList<QuotationRow> quotations(const QString& goodsCode, const QString& supplier) {
  // Left joins keep a quotation whose goods or user row is missing. Ordering by ascending id
  // before the limit selects the earliest entries, not the latest.
  const books::Rows r = books::select(
      QStringLiteral("select b.gb_bjrq,b.gb_bj,g.g_jj,g.g_sj,u.u_name,b.gb_note from jxc_ghsbj b "
                     "left join jxc_goods g on g.g_sn=b.g_sn left join jxc_user u on u.u_sn=b.u_sn "
                     "where b.g_sn=? and b.ghs_sn=? order by b.id limit 10"),
      {goodsCode, supplier});
  QList<QuotationRow> rows;
  for (int i = 0; i < r.size(); ++i)
    rows.append({r.str(i, 0), r.num(i, 1), r.num(i, 2), r.num(i, 3), r.str(i, 4), r.str(i, 5)});
  return rows;
}

}  // namespace documents
