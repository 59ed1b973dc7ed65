#pragma once
#include <QMetaType>
#include <QString>

class QComboBox;

// The key of a keyed combo item: the code of the row the item shows.  "-1" marks an
// "all" or "none" item a caller adds (such as "所有仓库").  Stored as the item's data.
struct TMyObject {
  QString comboS;
};
Q_DECLARE_METATYPE(TMyObject)

// Adds an item with its key.
void addKeyedItem(QComboBox* combo, const QString& text, const QString& key);

// The fillers empty the combo first, then add their items in the order given; the rows come
// from core/comborows.h.
// T table, D display column, K key column, O order text, W condition beginning with "where".

// leading text (key "-1") when given, then D with key K per row of "select * from T order by O".
void fillKeyedCombo(QComboBox* combo, const QString& table, const QString& display, const QString& leading,
                    const QString& order, const QString& key);
// rows of "select * from T W order by O", then the trailing text (key "-1") when both it and W are given.
void fillKeyedComboWhere(QComboBox* combo, const QString& table, const QString& display, const QString& trailing,
                         const QString& where, const QString& order, const QString& key);
// the leading text (key "-1") when given, then the rows of "select * from T W order by O".
void fillKeyedComboFiltered(QComboBox* combo, const QString& table, const QString& display, const QString& leading,
                            const QString& where, const QString& order, const QString& key);
// as fillKeyedComboFiltered, but the leading item is added only when it is "所有仓库".
void fillWarehouseCombo(QComboBox* combo, const QString& table, const QString& display, const QString& leading,
                        const QString& where, const QString& order, const QString& key);
// D with key K per row of "select * from T order by O".
void fillKeyedVclCombo(QComboBox* combo, const QString& table, const QString& display, const QString& order,
                       const QString& key);
// plain items: an empty item when blankFlag is "1", then the extra text when given, then D per row.
void fillComboItems(QComboBox* combo, const QString& table, const QString& display, const QString& extra,
                    const QString& blankFlag, const QString& order);
// plain items: the extra text when given, then an empty item when blankFlag is "1", then D per row.
void fillCxComboItems(QComboBox* combo, const QString& table, const QString& display, const QString& extra,
                      const QString& blankFlag, const QString& order);
// the account sets of the account-set list that are not disabled, the default first.
void fillAccountSetCombo(QComboBox* combo, const QString& table, const QString& display, const QString& order,
                         const QString& key);
// active staff (u_jy=0), optionally only those whose flag column (u_cg, u_xs, u_kc) is set,
// shrunk to the operator's warehouses under staff binding; the leading text (key "-1")
// only when the binding does not apply.
void fillEmployeeCombo(QComboBox* combo, const QString& flagColumn = {}, const QString& leading = {});
// the active salesmen of the current customer (loginState().currentCustomerSn) first,
// then the others, by code; then the trailing text (key "-1"); the first item is selected.
void fillCustomerSalesmanCombo(QComboBox* combo, const QString& display, const QString& key,
                               const QString& trailing = {});
// "按实付款结算" (key "1"), then for "cg" "余款记入应付帐", for "xs" "余款记入应收帐" (key "2").
void fillSettlementCombo(QComboBox* combo, const QString& kind);
// the goods' base unit, then (cs_fzdw on) its auxiliary units.
void fillUnitCombo(QComboBox* combo, const QString& goodsSn);

// The key of the item at a position; "" for a position without a keyed item.
QString comboKey(const QComboBox* combo, int index);
QString vclComboKey(const QComboBox* combo, int index);
