/*
 * Works out what the header-change dialog of a pending document shows. readStoredHeader reads the
 * header once through the kind's column names, and its stored keys and names then feed
 * preselectStored, which picks a combo item or adds one. When the operator picks another date,
 * numberForDate and futureDateQuestion answer from plain texts. Nothing here writes to the
 * database.
 */
#include "documents/headerchange.h"

#include "core/bookssql.h"
#include "documents/draftlines.h"

namespace documents {

QString numberForDate(const docs::DocumentKind& kind, const QString& storedNumber, const QString& storedDate,
                      const QString& date) {
  // A stored date may carry a time, so only its first ten characters count. Going back to the
  // stored date gives the document its own number again instead of a free one.
  if (date == storedDate.left(10)) return storedNumber;
  return DraftLines::freeNumber(kind, date);
}

QString futureDateQuestion(const QString& date, const QString& today) {
  // Compared as text, which orders dates correctly only when both are zero-padded and year first,
  // as in 2024-03-09 before 2024-03-10.
  if (date <= today) return {};
  return QStringLiteral("您选择的日期：") + date + QStringLiteral("，\r\n\r\n大于计算机的当前日期：") + today +
         QStringLiteral("，\r\n\r\n确认继续吗？");
}

int preselectStored(QList<KeyedItem>& items, const QString& storedKey, const QString& storedName) {
  if (storedKey.isEmpty() && storedName.isEmpty()) return -1;
  // Key and name together win first, so among items sharing a key the one with the stored name is
  // taken. Without a stored key the name alone decides.
  for (int i = 0; i < items.size(); ++i)
    if (items[i].text == storedName && (storedKey.isEmpty() || items[i].key == storedKey)) return i;
  // The key still matches but the name has changed since: the item is taken with the list's
  // present text.
  for (int i = 0; i < items.size(); ++i)
    if (!storedKey.isEmpty() && items[i].key == storedKey) return i;
  // The caller's list grows here, so the returned index fits only the list as it stands after the
  // call.
  items.append({storedKey, storedName});
  return static_cast<int>(items.size()) - 1;
}

std::optional<StoredHeader> readStoredHeader(const docs::DocumentKind& k, const QString& number) {
  // A column the kind lacks becomes a literal, so the select list keeps its 19 fields and the
  // reads by position below stay valid.
  const auto column = [](const char* name, const char* none) {
    return *name ? QStringLiteral("h.") + QString::fromLatin1(name) : QString::fromLatin1(none);
  };
  const auto signedColumn = [&](const char* name) {
    return k.amountSign < 0 ? QStringLiteral("-") + column(name, "0") : column(name, "0");
  };
  // The partner's table by the kind: a supplier, a customer, a department, the receiving
  // warehouse of a transfer, or none.
  QString partnerJoin, partnerName = QStringLiteral("''");
  const auto joinPartner = [&](const char* table, const char* key, const char* name) {
    partnerJoin = QStringLiteral(" left join ") + QString::fromLatin1(table) + QStringLiteral(" p on p.") +
                  QString::fromLatin1(key) + QStringLiteral("=h.") + k.partnerCol();
    partnerName = QStringLiteral("p.") + QString::fromLatin1(name);
  };
  switch (k.partner) {
    case docs::PartnerKind::Supplier: joinPartner("jxc_ghsxx", "ghs_sn", "ghs_name"); break;
    case docs::PartnerKind::Customer: joinPartner("jxc_khxx", "kh_sn", "kh_name"); break;
    case docs::PartnerKind::Department: joinPartner("jxc_dept", "de_sn", "de_name"); break;
    case docs::PartnerKind::SecondWarehouse: joinPartner("jxc_ckxx", "ck_sn", "ck_name"); break;
    case docs::PartnerKind::None: break;
  }
  const QString warehouse = column(k.warehouseColumn, "''");
  // Order matters: fields 0 to 12 are the texts, 13 the settlement, 14 to 18 the numbers, in the
  // order of the two pointer arrays below.
  const QStringList fields{QStringLiteral("h.gl_djh"), QStringLiteral("h.") + QString::fromLatin1(k.dateColumn),
                           warehouse, QStringLiteral("c.ck_name"), column(k.partnerColumn, "''"),
                           partnerName, QStringLiteral("h.u_sn"), QStringLiteral("u.u_name"),
                           column(k.head.note, "''"), column(k.head.account, "''"), column(k.head.invoiceNo, "''"),
                           column(k.head.contract, "''"), column(k.head.freightPayer, "''"),
                           column(k.head.settlement, "0"), signedColumn(k.head.payable), signedColumn(k.head.paid),
                           signedColumn(k.head.invoice), column(k.head.freight, "0"), column(k.head.packing, "0")};
  // Left joins keep the header readable when its warehouse, partner or handler row no longer
  // exists.
  const books::Rows r = books::select(
      QStringLiteral("select ") + fields.join(QLatin1Char(',')) + QStringLiteral(" from ") + k.header() +
          QStringLiteral(" h left join jxc_ckxx c on c.ck_sn=") + warehouse + partnerJoin +
          QStringLiteral(" left join jxc_user u on u.u_sn=h.u_sn where h.gl_djh=? order by h.id limit 1"),
      {number});
  if (r.empty()) return std::nullopt;
  StoredHeader h;
  QString* texts[] = {&h.number, &h.dateTime, &h.warehouseSn, &h.warehouseName, &h.partnerSn, &h.partnerName,
                      &h.handlerSn, &h.handlerName, &h.note, &h.account, &h.invoiceNo, &h.contractSn, &h.freightPayer};
  for (int i = 0; i < 13; ++i) *texts[i] = r.str(0, i);
  h.settlement = static_cast<int>(r.integer(0, 13));
  double* numbers[] = {&h.payable, &h.paid, &h.invoice, &h.freight, &h.packing};
  // Adding 0.0 turns the negative zero a sign change can give into plain zero, so no "-0" is
  // shown.
  for (int i = 0; i < 5; ++i) *numbers[i] = r.num(0, 14 + i) + 0.0;
  return h;
}

}  // namespace documents
