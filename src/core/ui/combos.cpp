/*
 * Fills combo boxes with rows read through the combos functions and finds the key behind an item
 * again. The keyed fillers go through addKeyedItem, which stores a TMyObject as the item's data,
 * and comboKey accepts that type alone. The plain fillers add bare text, so their items have no
 * key to read. The fillers differ mainly in where an extra item goes and under what condition it
 * is added.
 */
#include "core/ui/combos.h"

#include <QComboBox>

#include "core/comborows.h"
#include "core/loginstate.h"
#include "core/rights.h"

namespace {

const QString kAllKey = QStringLiteral("-1");

void addRows(QComboBox* combo, const QList<combos::KeyedRow>& rows) {
  for (const combos::KeyedRow& r : rows) addKeyedItem(combo, r.text, r.key);
}

}  // namespace

void addKeyedItem(QComboBox* combo, const QString& text, const QString& key) {
  // The wrapper type matters: a bare QString stored here would make comboKey return an empty
  // string.
  combo->addItem(text, QVariant::fromValue(TMyObject{key}));
}

void fillKeyedCombo(QComboBox* combo, const QString& table, const QString& display, const QString& leading,
                    const QString& order, const QString& key) {
  combo->clear();
  if (!leading.isEmpty()) addKeyedItem(combo, leading, kAllKey);
  // The empty argument stands in the place of the condition, so the rows are not filtered.
  addRows(combo, combos::keyedRows(table, display, key, {}, order));
}

void fillKeyedComboWhere(QComboBox* combo, const QString& table, const QString& display, const QString& trailing,
                         const QString& where, const QString& order, const QString& key) {
  combo->clear();
  addRows(combo, combos::keyedRows(table, display, key, where, order));
  // The trailing item depends on the condition too: a `where` of blanks alone leaves it out, even
  // when the text is given.
  if (!trailing.isEmpty() && !where.trimmed().isEmpty()) addKeyedItem(combo, trailing, kAllKey);
}

void fillKeyedComboFiltered(QComboBox* combo, const QString& table, const QString& display, const QString& leading,
                            const QString& where, const QString& order, const QString& key) {
  combo->clear();
  // Unlike in fillKeyedComboWhere, the extra item does not depend on `where`.
  if (!leading.isEmpty()) addKeyedItem(combo, leading, kAllKey);
  addRows(combo, combos::keyedRows(table, display, key, where, order));
}

void fillWarehouseCombo(QComboBox* combo, const QString& table, const QString& display, const QString& leading,
                        const QString& where, const QString& order, const QString& key) {
  combo->clear();
  // The match is exact; with another leading text the combo starts directly with the rows.
  if (leading == QStringLiteral("所有仓库")) addKeyedItem(combo, leading, kAllKey);
  addRows(combo, combos::keyedRows(table, display, key, where, order));
}

void fillKeyedVclCombo(QComboBox* combo, const QString& table, const QString& display, const QString& order,
                       const QString& key) {
  combo->clear();
  addRows(combo, combos::keyedRows(table, display, key, {}, order));
}

void fillComboItems(QComboBox* combo, const QString& table, const QString& display, const QString& extra,
                    const QString& blankFlag, const QString& order) {
  combo->clear();
  // With the flag "1" and an extra text, the blank is item 0, the extra text item 1 and the first
  // row item 2.
  if (blankFlag == QStringLiteral("1")) combo->addItem(QString());
  if (!extra.isEmpty()) combo->addItem(extra);
  combo->addItems(combos::plainRows(table, display, order));
}

void fillCxComboItems(QComboBox* combo, const QString& table, const QString& display, const QString& extra,
                      const QString& blankFlag, const QString& order) {
  combo->clear();
  // The reverse of fillComboItems: the extra text is item 0 and the blank item 1, so positions are
  // not interchangeable between the two.
  if (!extra.isEmpty()) combo->addItem(extra);
  if (blankFlag == QStringLiteral("1")) combo->addItem(QString());
  combo->addItems(combos::plainRows(table, display, order));
}

void fillAccountSetCombo(QComboBox* combo, const QString& table, const QString& display, const QString& order,
                         const QString& key) {
  combo->clear();
  addRows(combo, combos::accountSetRows(table, display, key, order));
}

void fillEmployeeCombo(QComboBox* combo, const QString& flagColumn, const QString& leading) {
  combo->clear();
  // Under warehouse binding the leading item is withheld even when the caller passes one, so the
  // list then holds only the rows of the query.
  if (!leading.isEmpty() && !warehouseBindingApplies()) addKeyedItem(combo, leading, kAllKey);
  addRows(combo, combos::employeeRows(flagColumn));
}

void fillCustomerSalesmanCombo(QComboBox* combo, const QString& display, const QString& key, const QString& trailing) {
  combo->clear();
  // The customer comes from the login state, not from a parameter, so currentCustomerSn must be
  // set before this call.
  addRows(combo, combos::customerSalesmen(loginState().currentCustomerSn, display, key));
  if (!trailing.isEmpty()) addKeyedItem(combo, trailing, kAllKey);
  if (combo->count() > 0) combo->setCurrentIndex(0);
}

void fillSettlementCombo(QComboBox* combo, const QString& kind) {
  combo->clear();
  addKeyedItem(combo, QStringLiteral("按实付款结算"), QStringLiteral("1"));
  // Both second items share the key "2", so a stored "2" can be read only together with `kind`.
  // Another kind gets just the first item.
  if (kind == QStringLiteral("cg"))
    addKeyedItem(combo, QStringLiteral("余款记入应付帐"), QStringLiteral("2"));
  else if (kind == QStringLiteral("xs"))
    addKeyedItem(combo, QStringLiteral("余款记入应收帐"), QStringLiteral("2"));
}

void fillUnitCombo(QComboBox* combo, const QString& goodsSn) {
  combo->clear();
  combo->addItems(combos::goodsUnitNames(goodsSn));
}

QString comboKey(const QComboBox* combo, int index) {
  // A combo with nothing selected reports index -1, which ends here with an empty key.
  if (!combo || index < 0 || index >= combo->count()) return {};
  const QVariant v = combo->itemData(index);
  // canConvert alone would also admit a type with a registered conversion; the metatype comparison
  // insists on TMyObject itself. Items without data fail the first test.
  if (!v.canConvert<TMyObject>() || v.metaType() != QMetaType::fromType<TMyObject>()) return {};
  return v.value<TMyObject>().comboS;
}

QString vclComboKey(const QComboBox* combo, int index) { return comboKey(combo, index); }
