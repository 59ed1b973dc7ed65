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

// Marks a moved class's key and its children's parent key while the keys between its old and
// new place shift.
constexpr qint64 kMovingKey = -9999;
// The depth test of a move under another class: the longest code in the moved branch plus the
// target's code stays within this length.
constexpr int kMovedDepthLimit = 15;

void setKeyById(qint64 id, qint64 key) {
  dm().execSql(QStringLiteral("update jxc_goodsclass set gc_key=? where id=?"), {key, id});
}

void setParentKey(qint64 from, qint64 to) {
  dm().execSql(QStringLiteral("update jxc_goodsclass set gc_pid=? where gc_pid=?"), {to, from});
}

// The classes of the moved branch (codes beginning with `code`) in id order.
QList<ClassRow> branchByCode(const QString& code) {
  return rowsOf(kColumns + QStringLiteral(" where gc_pid<>0 and substr(gc_sn,1,?)=? order by id"),
                {static_cast<int>(code.size()), code});
}

// Gives the branch coded `oldCode` the prefix `newCode`, classes and goods alike: the codes
// below a class begin with its code, so one statement per table re-codes the whole branch.
void recodeBranch(const QString& oldCode, const QString& newCode) {
  const QVariantList params{newCode, static_cast<int>(oldCode.size()) + 1, static_cast<int>(oldCode.size()), oldCode};
  dm().execSql(QStringLiteral("update jxc_goodsclass set gc_sn=?||substr(gc_sn,?) where gc_pid<>0 and substr(gc_sn,1,?)=?"),
               params);
  dm().execSql(QStringLiteral("update jxc_goods set gc_sn=?||substr(gc_sn,?) where substr(gc_sn,1,?)=?"), params);
}

// Moves the class `m` next to `t` by shifting the keys in between; returns the key it gets.
qint64 shiftKeys(const ClassRow& m, const ClassRow& t, MoveMode mode) {
  if (t.parent != m.parent)
    dm().execSql(QStringLiteral("update jxc_goodsclass set gc_pid=? where id=?"), {t.parent, m.id});
  setParentKey(m.key, kMovingKey);
  setKeyById(m.id, kMovingKey);

  const bool down = m.key < t.key;
  const bool after = mode == MoveMode::NextSibling;
  QString range;
  qint64 newKey = 0;
  if (down) {
    range = after ? QStringLiteral("gc_key>? and gc_key<=?") : QStringLiteral("gc_key>? and gc_key<?");
    newKey = after ? t.key : t.key - 1;
  } else {
    range = after ? QStringLiteral("gc_key>? and gc_key<?") : QStringLiteral("gc_key>=? and gc_key<?");
    newKey = after ? t.key + 1 : t.key;
  }
  // Every class between the old and the new place moves by one key and its children follow
  // it: the parent keys in the range shift with the keys (the marked ones lie outside it).
  const QVariantList bounds = down ? QVariantList{m.key, t.key} : QVariantList{t.key, m.key};
  const QVariantList step{down ? -1 : 1};
  QString pidRange = range;
  pidRange.replace(QStringLiteral("gc_key"), QStringLiteral("gc_pid"));
  dm().execSql(QStringLiteral("update jxc_goodsclass set gc_pid=gc_pid+? where ") + pidRange, step + bounds);
  dm().execSql(QStringLiteral("update jxc_goodsclass set gc_key=gc_key+? where ") + range, step + bounds);
  setKeyById(m.id, newKey);
  setParentKey(kMovingKey, newKey);
  return newKey;
}

MoveResult refuseMove(const QString& text) { return {text, {}}; }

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

QStringList moveModeCaptions() {
  return {QStringLiteral("下级类别"), QStringLiteral("同级下一行"), QStringLiteral("同级上一行")};
}

MoveResult moveClass(qint64 movedKey, qint64 targetKey, MoveMode mode) {
  return retryTransient(dm().ADOConn, [&]() -> MoveResult {
    Transaction tx(dm().ADOConn);
    const std::optional<ClassRow> m = classByKey(movedKey);
    const std::optional<ClassRow> t = classByKey(targetKey);
    if (!m || !t) return refuseMove(QStringLiteral("该类别已被其他用户删除！"));
    if (m->isRoot()) return refuseMove(QStringLiteral("请选择类别！"));
    if (t->code == m->code) return refuseMove(QStringLiteral("移动的类别不能与目标类别相同，请选择其他类别！"));
    if (t->isRoot() && mode != MoveMode::Under)
      return refuseMove(QStringLiteral("当前类别是最高级类别，不能出现同级别的类别！"));
    // A target inside the moved branch would make the tree a cycle.
    if (t->code.startsWith(m->code)) return refuseMove(QStringLiteral("不能将类别移动到它自己的下级类别中！"));

    qint64 key = m->key;
    if (mode == MoveMode::Under) {
      for (const ClassRow& r : branchByCode(m->code))
        if (r.code.size() + t->code.size() > kMovedDepthLimit)
          return refuseMove(QStringLiteral("类别‘") + r.name + QStringLiteral("’ 层数移动之后超过底层，不能移动到下级类别！"));
      dm().execSql(QStringLiteral("update jxc_goodsclass set gc_pid=? where id=?"), {t->key, m->id});
    } else {
      key = shiftKeys(*m, *t, mode);
    }
    QString code;
    try {
      code = nextGoodsClassCode(QString::number(key));
    } catch (const CoreError& e) {
      return refuseMove(e.message());  // the serial range under the new parent is used up
    }
    recodeBranch(m->code, code);
    tx.commit();
    return {{}, code};
  });
}

}  // namespace masterdata::goodsclasses
