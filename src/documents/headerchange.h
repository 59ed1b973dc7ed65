#pragma once
#include <QList>
#include <QString>
#include <optional>

#include "core/documentkinds.h"
#include "documents/pendingguard.h"

// The header-change dialog of a pending document without widgets: the number a chosen date
// gives, the date question, and the preselection of its combos by the stored names.
namespace documents {

// The number the dialog shows for `date`: the stored number while the date is the stored
// date, else a number of the date that no header and no line of the kind holds.
QString numberForDate(const docs::DocumentKind& kind, const QString& storedNumber, const QString& storedDate,
                      const QString& date);

// The question before a date after today ("" when the date is not after today).
QString futureDateQuestion(const QString& date, const QString& today);

// A combo item: text shown, key stored.
struct KeyedItem {
  QString key;
  QString text;
};
// The item to preselect for a stored key and name.  A stored value missing from the list is
// kept: it is appended as an extra item (never replaced by the first item, never stored
// empty); -1 when nothing was stored.
int preselectStored(QList<KeyedItem>& items, const QString& storedKey, const QString& storedName);

// A pending document's header as its header-change dialog shows it: the kind's own columns
// (payable, paid and invoice amount with the kind's sign, as the dialog shows them; "" or 0
// where the kind has no such column) and the partner, warehouse and handler with their names.
struct StoredHeader {
  QString number = {}, dateTime = {};
  QString warehouseSn = {}, warehouseName = {}, partnerSn = {}, partnerName = {}, handlerSn = {}, handlerName = {};
  QString note = {}, account = {}, invoiceNo = {}, contractSn = {}, freightPayer = {};
  int settlement = 0;
  double payable = 0, paid = 0, invoice = 0, freight = 0, packing = 0;
};
std::optional<StoredHeader> readStoredHeader(const docs::DocumentKind& kind, const QString& number);

inline const QString kChooseHandler = QStringLiteral("请选择经办人！");


}  // namespace documents
