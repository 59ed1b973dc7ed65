#include "masterdata/goodsclasses.h"

#include <QHash>
#include <QSet>

#include "core/errors.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "db/datamodule.h"
#include "db/pycomm.h"

namespace masterdata::goodsclasses {
namespace {

constexpr int kNameLength = 64;
constexpr int kShortCodeLength = 32;

const QString kColumns = QStringLiteral("select id,gc_key,gc_pid,gc_cid,gc_sn,gc_name,gc_jm from jxc_goodsclass");

ClassRow readRow(const Query& q) {
  return {q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toLongLong(),
          q.str(4), q.str(5), q.str(6)};
}

QList<ClassRow> rowsOf(const QString& sql, const QVariantList& params = {}) {
  QList<ClassRow> out;
  Query q(&dm().ADOConn);
  q.setSql(sql, params);
  q.open();
  while (q.next()) out << readRow(q);
  return out;
}

std::optional<ClassRow> firstOf(const QString& sql, const QVariantList& params) {
  const QList<ClassRow> rows = rowsOf(sql, params);
  if (rows.isEmpty()) return std::nullopt;
  return rows.first();
}

QString shortCodeOf(const QString& name) { return getPyInitialsAnsi(name).left(kShortCodeLength); }

QString builtInText() { return QStringLiteral("该类别是系统内置类别，不能删除！"); }

// The keys of the class and of every class below it.
QList<qint64> branchKeys(qint64 key) {
  QHash<qint64, QList<qint64>> children;
  for (const ClassRow& r : allClasses()) children[r.parent] << r.key;
  QList<qint64> out{key};
  QSet<qint64> seen{key};
  for (qsizetype i = 0; i < out.size(); ++i)
    for (qint64 child : children.value(out[i]))
      if (!seen.contains(child)) {  // a damaged tree with a cycle ends here
        seen.insert(child);
        out << child;
      }
  return out;
}

}  // namespace

QList<ClassRow> allClasses() { return rowsOf(kColumns + QStringLiteral(" order by gc_pid<>0,gc_key")); }

std::optional<ClassRow> classByKey(qint64 key) {
  return firstOf(kColumns + QStringLiteral(" where gc_key=? order by id limit 1"), {key});
}

std::optional<ClassRow> classByCode(const QString& code) {
  return firstOf(kColumns + QStringLiteral(" where gc_sn=? and gc_pid<>0 order by id limit 1"), {code});
}

qint64 nextClassKey(qint64 largest) {
  const qint64 key = largest + 1;
  return key > 10 && key % 10 == 0 ? key + 1 : key;
}

CreateResult createClass(qint64 parentKey) {
  return retryTransient(dm().ADOConn, [&]() -> CreateResult {
    Transaction tx(dm().ADOConn);
    const std::optional<ClassRow> parent = classByKey(parentKey);
    if (!parent) return {QStringLiteral("该类别已被其他用户删除！"), {}};
    if (parent->code.size() >= kDeepestCodeLength)
      return {QStringLiteral("该类别层数已到底层，不能添加下级类别！"), {}};
    const qint64 largest = dm().queryScalar(QStringLiteral("select max(gc_key) from jxc_goodsclass")).toLongLong();
    ClassRow row;
    row.key = nextClassKey(largest);
    row.parent = parent->key;
    row.classId = row.key;
    row.name = kNewClassName;
    row.shortCode = shortCodeOf(row.name);
    dm().execSql(QStringLiteral("insert into jxc_goodsclass (gc_sn,gc_name,gc_jm,gc_key,gc_pid,gc_cid) values ('',?,?,?,?,?)"),
                 {row.name, row.shortCode, row.key, row.parent, row.classId});
    try {
      row.code = nextGoodsClassCode(QString::number(row.key));
    } catch (const CoreError& e) {
      return {e.message(), {}};  // the serial range is used up; the row goes with the rollback
    }
    dm().execSql(QStringLiteral("update jxc_goodsclass set gc_sn=? where gc_key=?"), {row.code, row.key});
    row.id = dm().queryScalar(QStringLiteral("select id from jxc_goodsclass where gc_key=?"), {row.key}).toLongLong();
    tx.commit();
    return {{}, row};
  });
}

QString renameClass(qint64 key, const QString& name) {
  const QString cleaned = sanitizeName(name.trimmed());
  if (hasControlCharacters(name)) return QStringLiteral("类别名称不能包含控制字符或无效字符！");
  if (cleaned.toUcs4().size() > kNameLength)
    return QStringLiteral("类别名称不能超过") + QString::number(kNameLength) + QStringLiteral("个字符！");
  return retryTransient(dm().ADOConn, [&]() -> QString {
    Transaction tx(dm().ADOConn);
    const std::optional<ClassRow> row = classByKey(key);
    if (!row || row->isRoot()) return {};
    dm().execSql(QStringLiteral("update jxc_goodsclass set gc_name=?,gc_jm=? where gc_key=?"),
                 {cleaned, shortCodeOf(cleaned), key});
    tx.commit();
    return {};
  });
}

QString deleteRefusal(qint64 key) {
  const std::optional<ClassRow> row = classByKey(key);
  if (!row) return {};
  if (row->isRoot() || row->code == kDefaultClassCode) return builtInText();
  // The codes below a class begin with its code.
  if (!dm().queryScalar(QStringLiteral("select 1 from jxc_goods where substr(gc_sn,1,?)=? limit 1"),
                        {static_cast<int>(row->code.size()), row->code})
           .isEmpty())
    return QStringLiteral("该类别下有商品信息，不能删除！");
  return {};
}

QString deleteClass(qint64 key) {
  return retryTransient(dm().ADOConn, [&]() -> QString {
    Transaction tx(dm().ADOConn);
    const QString refusal = deleteRefusal(key);
    if (!refusal.isEmpty()) return refusal;
    for (qint64 k : branchKeys(key)) dm().execSql(QStringLiteral("delete from jxc_goodsclass where gc_key=?"), {k});
    tx.commit();
    return {};
  });
}

std::optional<ClassRow> findClass(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  const int n = static_cast<int>(text.size());
  return firstOf(kColumns + QStringLiteral(" where gc_pid<>0 and (upper(substr(gc_jm,1,?))=? or substr(gc_name,1,?)=?) "
                                           "order by gc_key limit 1"),
                 {n, text.toUpper(), n, text});
}

}  // namespace masterdata::goodsclasses
