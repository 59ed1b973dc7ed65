/*
 * Lists, adds and deletes the entries of the attribute tables with one set of functions. Each
 * function takes its table and column names from info() and joins them into the SQL text, while
 * codes and names typed by the operator are passed as parameters. Writes run in their own
 * transaction, and a refusal comes back as text instead of an exception.
 */
#include "masterdata/attributes.h"

#include "core/numbering.h"
#include "core/oplog.h"
#include "db/datamodule.h"
#include "masterdata/goods.h"

namespace masterdata::attributes {

const Info& info(Attribute attribute) {
  // The values follow the field order of Info. Each emptyNameText has to end in the five
  // characters "必须填写！", because addEntry() cuts off exactly five to get the caption.
  static const Info units{QStringLiteral("jxc_dw"), QStringLiteral("dw_sn"), QStringLiteral("dw_name"), true,
                          goods::kNewUnitItem, 32, QStringLiteral("单位名称必须填写！"), QStringLiteral("您确定要删除该单位信息吗！")};
  static const Info colours{QStringLiteral("jxc_color"), QStringLiteral("color_sn"), QStringLiteral("color_name"), true, {}, 16,
                            QStringLiteral("颜色名称必须填写！"), QStringLiteral("您确定要删除该颜色信息吗！")};
  static const Info specs{QStringLiteral("jxc_ggxh"), QStringLiteral("gg_sn"), QStringLiteral("gg_name"), true, {}, 32,
                          QStringLiteral("规格型号名称必须填写！"), QStringLiteral("您确定要删除该规格型号吗！")};
  static const Info shelves{QStringLiteral("jxc_hjxx"), QStringLiteral("hj_sn"), QStringLiteral("hj_name"), false, {}, 16,
                            QStringLiteral("库位名称必须填写！"), QStringLiteral("您确定要删除该库位信息吗！")};
  switch (attribute) {
    case Attribute::Units: return units;
    case Attribute::Colours: return colours;
    case Attribute::Specs: return specs;
    case Attribute::ShelfPlaces: return shelves;
  }
  // Reached only by a value outside the enumeration, which is then treated as units.
  return units;
}

QList<Entry> entries(Attribute attribute) {
  const Info& i = info(attribute);
  QList<Entry> out;
  Query q(&dm().ADOConn);
  q.setSql(QStringLiteral("select ") + i.codeColumn + QLatin1Char(',') + i.nameColumn + QStringLiteral(" from ") + i.table +
           (i.newestFirst ? QStringLiteral(" order by id desc") : QStringLiteral(" order by id")));
  q.open();
  while (q.next()) out << Entry{q.str(0), q.str(1)};
  return out;
}

// Returns the statement without running it. The id comes first here, unlike in entries(), and the
// order clause is the same, so list and combo agree.
QString listSql(Attribute attribute) {
  const Info& i = info(attribute);
  QString sql = QStringLiteral("select id,") + i.codeColumn + QLatin1Char(',') + i.nameColumn;
  if (attribute == Attribute::ShelfPlaces) sql += QStringLiteral(",hj_wz,hj_flag");
  return sql + QStringLiteral(" from ") + i.table +
         (i.newestFirst ? QStringLiteral(" order by id desc") : QStringLiteral(" order by id"));
}

QStringList comboItems(Attribute attribute) {
  QStringList out;
  // The first item is an action caption and not a stored entry; lists with an empty firstComboItem
  // start directly with the names.
  if (!info(attribute).firstComboItem.isEmpty()) out << info(attribute).firstComboItem;
  for (const Entry& e : entries(attribute)) out << e.name;
  return out;
}

SaveResult addEntry(Attribute attribute, const QString& name) {
  const Info& i = info(attribute);
  const QString cleaned = sanitizeInput(name.trimmed());
  // The caption of the messages: "单位名称" of "单位名称必须填写！".
  const QString refusal = nameRefusal(i.emptyNameText.chopped(5), name, cleaned, i.nameLength);
  if (!refusal.isEmpty()) return SaveResult::refused(refusal);
  // The next code is taken inside the retried body and in the same transaction as the insert, so a
  // repeated attempt works out its code afresh instead of reusing one from the failed attempt.
  return retryTransient(dm().ADOConn, [&]() -> SaveResult {
    Transaction tx(dm().ADOConn);
    const QString code = nextMasterCode(i.table, i.codeColumn);
    dm().execSql(QStringLiteral("insert into ") + i.table + QStringLiteral(" (") + i.codeColumn + QLatin1Char(',') + i.nameColumn +
                     QStringLiteral(") values (?,?)"),
                 {code, cleaned});
    tx.commit();
    return {{}, code};
  });
}

QString deleteRefusal(Attribute attribute, const QString& code) {
  // Both conditions count: the same code in the units, colours or specs list can be deleted.
  if (attribute == Attribute::ShelfPlaces && code == kBuiltInShelf) return QStringLiteral("默认库位不能删除！");
  return {};
}

// Repeats the refusal check itself, so a caller that skipped deleteRefusal() cannot remove the
// built-in shelf place. A code that matches no row deletes nothing and still returns "".
QString deleteEntry(Attribute attribute, const QString& code) {
  const QString refusal = deleteRefusal(attribute, code);
  if (!refusal.isEmpty()) return refusal;
  const Info& i = info(attribute);
  Transaction tx(dm().ADOConn);
  dm().execSql(QStringLiteral("delete from ") + i.table + QStringLiteral(" where ") + i.codeColumn + QStringLiteral("=?"), {code});
  tx.commit();
  return {};
}

}  // namespace masterdata::attributes
