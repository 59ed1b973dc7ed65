#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The rows behind the screens' combos (the widgets in ui/combos.h only fill them).  T is a
// table, D a display column, K a key column, W a condition beginning with "where", O an order
// text: all of them come from code, never from input; values are bound.
namespace combos {

// An item of a keyed combo: the text shown and the code it stands for.
struct KeyedRow {
  QString text;
  QString key;
};

// D with key K per row of "select * from T [W] order by O".
QList<KeyedRow> keyedRows(const QString& table, const QString& display, const QString& key, const QString& where,
                          const QString& order);
// D per row of "select * from T order by O".
QStringList plainRows(const QString& table, const QString& display, const QString& order);
// The account sets of the account-set list that are not disabled, the default (zt_default)
// first, then by O.
QList<KeyedRow> accountSetRows(const QString& table, const QString& display, const QString& key,
                               const QString& order);
// Active staff (u_jy=0) by id as u_name keyed by u_sn, optionally only those whose flag
// column (u_cg, u_xs, u_kc) is set, shrunk to the operator's warehouses under staff binding.
QList<KeyedRow> employeeRows(const QString& flagColumn);
// The active salesmen (u_xs set, shrunk under staff binding): first those the customer's
// salesman list (kh_usn) names, then the others, each group by code.
QList<KeyedRow> customerSalesmen(const QString& customerSn, const QString& display, const QString& key);
// The goods' base unit, then, with auxiliary units on (cs_fzdw), its auxiliary units by name.
QStringList goodsUnitNames(const QString& goodsSn);

}  // namespace combos
