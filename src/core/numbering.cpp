#include "core/numbering.h"

#include <QDate>
#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "core/corehelpers.h"
#include "core/errors.h"
#include "core/loginstate.h"
#include "core/settledsources.h"
#include "db/database.h"
#include "db/datamodule.h"
#include "db/pycomm.h"
#include "platform/clock.h"

using core_detail::isDigits;

namespace {

constexpr int kLastMasterCode = 999999;

// The largest six-digit code (100000 to 999999) stored in the column, 0 when none.
// Codes of any other shape are not counted.
int largestMasterCode(Connection& conn, const QString& table, const QString& column) {
  Query q(&conn);
  q.setSql(QStringLiteral("select distinct ") + column + QStringLiteral(" from ") + table + QStringLiteral(" where length(") +
           column + QStringLiteral(")=6 order by ") + column + QStringLiteral(" desc"));
  q.open();
  while (q.next()) {
    const QString code = q.str(0);
    if (isDigits(code) && code.at(0) != QLatin1Char('0')) return code.toInt();
  }
  return 0;
}

QString masterCodeAfter(int largest, const QString& table) {
  if (largest == 0) return QStringLiteral("100001");
  if (largest >= kLastMasterCode)
    throw CoreError(QStringLiteral("编号已达到最大值999999，无法再生成新的编号！（") + table + QStringLiteral("）"));
  return QString::number(largest + 1);
}

// The largest serial of the numbers of the day `dayPrefix` (prefix + yymmdd) stored in the
// column, -1 when none.  Only numbers of the whole shape count.
int largestSerial(const QString& table, const QString& column, const QString& dayPrefix) {
  Query q(&dm().ADOConn);
  q.setSql(QStringLiteral("select distinct ") + column + QStringLiteral(" from ") + table + QStringLiteral(" where ") + column +
               QStringLiteral(" like ? and ") + docnumber::hasNumberLengthSql(column) + QStringLiteral(" order by ") +
               column + QStringLiteral(" desc"),
           {QString(dayPrefix + QStringLiteral("%"))});
  q.open();
  while (q.next()) {
    const QString number = q.str(0);
    // LIKE ignores letter case on SQLite: serialOf compares the prefix exactly.
    if (const int serial = docnumber::serialOf(number, dayPrefix); serial >= 0) return serial;
  }
  return -1;
}

// The largest number of the day `dayPrefix` in every (table, column), its serial when it has
// the full shape; -2 when it does not (then each table's numbers are read one by one), -1
// when the day has none.  One statement: a document is saved while the writer lock is held.
// The day's numbers lie between the day prefix and the day's last number in any collation:
// the largest is the last entry of that stretch of the number's index, whatever the size of
// the books.  (A LIKE is read along no index on a server, nor on SQLite where it ignores
// case, and tests of the number's length and parts hid the index from the server's planner:
// every save read the whole line table.)  Each table's entry is asked for as the first one
// of the stretch read backwards, not as its max(): a server keeps the plan it made when
// the table was nearly empty, and that plan summed up the whole stretch, every line of the
// day, at every save.  A largest entry of any other shape sends the caller to the full
// reading.
// The numbers of the tables `named` (their gl_djh2) count only when a settlement is recorded
// up to `day` or after it; the statement tests that itself, so a save on any other day makes
// no further round trip.
int largestSerialOf(const std::vector<std::pair<QString, QString>>& columns, const QString& dayPrefix,
                    const QStringList& named, const QString& day) {
  QString sql;
  QVariantList params;
  const auto add = [&](const QString& table, const QString& column, bool settledOnly) {
    sql += (sql.isEmpty() ? QStringLiteral("select max(n) from (") : QStringLiteral(" union all ")) +
           QStringLiteral("select (select ") + column + QStringLiteral(" from ") + table + QStringLiteral(" where ") +
           (settledOnly ? QStringLiteral("exists(select 1 from jxc_jsrq where js_rq>=?) and ") : QString()) + column +
           QStringLiteral(">=? and ") + column + QStringLiteral("<=? order by ") + column +
           QStringLiteral(" desc limit 1) as n");
    if (settledOnly) params << day;
    params << dayPrefix << docnumber::lastOfDay(dayPrefix);
  };
  for (const auto& [table, column] : columns) add(table, column, false);
  for (const QString& table : named) add(table, QStringLiteral("gl_djh2"), true);
  const QString largest = dm().queryScalar(sql + QStringLiteral(") numbers"), params);
  if (largest.isEmpty()) return -1;
  const int serial = docnumber::serialOf(largest, dayPrefix);
  return serial >= 0 ? serial : -2;
}

// Tables whose rows carry the number of the document that wrote them, beside its header and
// lines: the goods ledger, the FIFO batches and pieces, the money rows.  A settlement deletes
// the headers and lines up to its date but keeps the batches and pieces later documents
// still need, and rows dated after it: a number any of them carries is not free.
constexpr const char* kNumberCarriers[] = {"jxc_goodslist", "jxc_rklist", "jxc_cklist", "jxc_ysyfk",
                                           "jxc_ysyfk_dj",  "jxc_xjyh",   "jxc_yyfy"};

// Per prefix and day, the largest number a settlement removed (written by the settlement): no
// serial of that day up to it is handed out again, though no row carries it any more.
const QString kSettledFloors = QStringLiteral("jxc_djh_floor");

// True when a settlement removed the number or a later one of its day.
bool atOrBelowSettledFloor(const QString& number) {
  const QString day = docnumber::dayPrefixOf(number);
  if (day.isEmpty()) return false;
  return !dm().queryScalar(QStringLiteral("select gl_djh from jxc_djh_floor where gl_djh>=? and gl_djh<=? limit 1"),
                           {number, docnumber::lastOfDay(day)})
              .isEmpty();
}

// True when a posted row of another table carries the number.
bool carriedByPostedRows(const QString& number) {
  QString sql;
  for (const char* t : kNumberCarriers)
    sql += (sql.isEmpty() ? QString() : QStringLiteral(" union all ")) + QStringLiteral("select gl_djh from ") +
           QLatin1String(t) + QStringLiteral(" where gl_djh=?");
  QVariantList params;
  for (std::size_t i = 0; i < std::size(kNumberCarriers); ++i) params << number;
  return !dm().queryScalar(QStringLiteral("select gl_djh from (") + sql + QStringLiteral(") carried limit 1"), params)
              .isEmpty();
}

// True when a settlement is recorded up to the day or after it.
bool settledUpTo(const QDate& day) {
  return !dm().queryScalar(QStringLiteral("select js_rq from jxc_jsrq where js_rq>=? limit 1"),
                           {day.toString(platform::kDateFormat)})
              .isEmpty();
}

// True when a row names the number of a document a settlement deleted (a receipt registered
// against a settled sale).  Only a number of a settled day can be such a number.
bool namedByRemainingRows(const QString& number) {
  const QStringList tables = books::sources::tablesNaming(docnumber::prefixOf(number));
  if (tables.isEmpty()) return false;
  const QDate day = docnumber::dayOf(number);
  if (!day.isValid() || !settledUpTo(day)) return false;
  for (const QString& t : tables)
    if (!dm().queryScalar(QStringLiteral("select gl_djh2 from ") + t + QStringLiteral(" where gl_djh2=? limit 1"), {number})
             .isEmpty())
      return true;
  return false;
}

// `tables`: the tables asked, each with its number column.
QString docNumberForDay(const std::vector<std::pair<QString, QString>>& tables, const QString& prefix, const QDate& day,
                        bool includePosReturns) {
  const QString p = docnumber::dayPrefix(prefix, day);
  QStringList extra;
  if (prefix == QStringLiteral("XS")) {
    extra << QStringLiteral("jxc_posxssp") << QStringLiteral("jxc_lsxssptemp");
  } else if (prefix == QStringLiteral("XT")) {
    if (includePosReturns) extra << QStringLiteral("jxc_posthsp");
  } else if (prefix == QStringLiteral("YF") || prefix == QStringLiteral("FK") || prefix == QStringLiteral("YS") ||
             prefix == QStringLiteral("SK")) {
    extra << QStringLiteral("jxc_ysyfk_dj");
  }
  // Every table that carries numbers of posted rows, and the numbers settlements removed.
  for (const char* t : kNumberCarriers) extra << QLatin1String(t);
  extra << kSettledFloors;
  std::vector<std::pair<QString, QString>> columns = tables;
  for (const QString& t : extra)
    if (!t.isEmpty() &&
        std::none_of(columns.begin(), columns.end(), [&t](const auto& c) { return c.first == t; }))
      columns.emplace_back(t, QStringLiteral("gl_djh"));
  // The numbers that rows still name of documents a settlement deleted.  Only a settled day
  // has them.
  const QStringList naming = books::sources::tablesNaming(prefix);
  int serial = largestSerialOf(columns, p, naming, day.toString(platform::kDateFormat));
  if (serial == -2) {
    serial = -1;
    if (!naming.isEmpty() && settledUpTo(day))
      for (const QString& t : naming) columns.emplace_back(t, QStringLiteral("gl_djh2"));
    for (const auto& [t, c] : columns) serial = std::max(serial, largestSerial(t, c, p));
  }
  return docnumber::after(p, serial);
}

QDate dayOfText(const QString& date) {
  const QDate day = QDate::fromString(date.left(10), platform::kDateFormat);
  if (!day.isValid()) throw CoreError(QStringLiteral("日期格式不正确：") + date);
  return day;
}

std::vector<std::pair<QString, QString>> numberColumns(const QStringList& tables) {
  std::vector<std::pair<QString, QString>> columns;
  for (const QString& t : tables) columns.emplace_back(t, QStringLiteral("gl_djh"));
  return columns;
}

// F(Q): the first seven characters of the prefix padded with zeros, then 1.
QString fallbackGoodsCode(const QString& prefix) {
  return prefix.left(7).leftJustified(7, QLatin1Char('0')) + QStringLiteral("1");
}

// The largest numeric goods code beginning with the prefix and of the given length ("" when none).
QString largestGoodsCode(const QString& prefix, int length) {
  Query q(&dm().ADOConn);
  q.setSql(QStringLiteral("select g_sn from jxc_goods where g_sn like ? and length(g_sn)=? order by g_sn desc"),
           {QString(prefix + QStringLiteral("%")), length});
  q.open();
  while (q.next()) {
    const QString code = q.str(0);
    if (isDigits(code) && code.startsWith(prefix)) return code;
  }
  return {};
}

// A stored code read as a whole number; codes beyond a 32-bit number do not read.
bool readCode(const QString& code, qint64* value) {
  bool ok = false;
  const int v = code.toInt(&ok);
  if (!ok) return false;
  *value = v;
  return true;
}

}  // namespace

QString nextMasterCode(const QString& table, const QString& column) {
  return masterCodeAfter(largestMasterCode(dm().ADOConn, table, column), table);
}

QString nextMasterCodeZt(const QString& table, const QString& column) {
  return masterCodeAfter(largestMasterCode(dm().ADOConnZT, table, column), table);
}

namespace docnumber {

QString dayPrefix(const QString& prefix, const QDate& day) { return prefix + day.toString(QStringLiteral("yyMMdd")); }

QString prefixOf(const QString& number) { return number.left(kPrefixLength).toUpper(); }
bool hasPrefix(const QString& number, const QString& prefix) { return prefixOf(number) == prefix; }
bool hasPrefix(const QString& number, const char* prefix) { return prefixOf(number) == QLatin1String(prefix); }

QString dayPrefixOf(const QString& number) {
  if (number.size() != kLength || !dayOf(number).isValid()) return {};
  const QString day = number.left(kDayPrefixLength);
  return serialOf(number, day) >= 0 ? day : QString();
}

QString lastOfDay(const QString& dayPrefix) { return dayPrefix + QString::number(kLastSerial); }

int serialOf(const QString& number, const QString& dayPrefix) {
  const int digits = kLength - kDayPrefixLength;
  if (number.size() != dayPrefix.size() + digits || !number.startsWith(dayPrefix)) return -1;
  const QString serial = number.right(digits);
  return isDigits(serial) ? serial.toInt() : -1;
}

QDate dayOf(const QString& number) {
  return QDate::fromString(QStringLiteral("20") + number.mid(kPrefixLength, kDayPrefixLength - kPrefixLength),
                           QStringLiteral("yyyyMMdd"));
}

QString hasNumberLengthSql(const QString& column) {
  return QStringLiteral("length(") + column + QStringLiteral(")=") + QString::number(kLength);
}

QString dayPrefixSql(const QString& column) {
  return QStringLiteral("substr(") + column + QStringLiteral(",1,") + QString::number(kDayPrefixLength) +
         QLatin1Char(')');
}

QString prefixSql(const QString& column) {
  return QStringLiteral("upper(substr(") + column + QStringLiteral(",1,") + QString::number(kPrefixLength) +
         QStringLiteral("))");
}

QString hasPrefixSql(const QString& column, const QString& prefix, QVariantList& params) {
  params << prefix;
  return prefixSql(column) + QStringLiteral("=?");
}

QString after(const QString& dayPrefix, int serial) {
  if (serial >= kLastSerial)
    throw CoreError(QStringLiteral("单据编号") + dayPrefix +
                    QStringLiteral("的流水号已达到") + QString::number(kLastSerial) +
                    QStringLiteral("，当天无法再生成新的单据编号！"));
  return dayPrefix + QString::number(std::max(serial + 1, kFirstSerial));
}

}  // namespace docnumber

QString nextDocNumber(const QString& table, const QString& column, const QString& prefix) {
  return docNumberForDay({{table, column}}, prefix, platform::clock::today(), true);
}

QString nextDocNumberForDate(const QString& table, const QString& column, const QString& prefix, const QString& date) {
  return docNumberForDay({{table, column}}, prefix, dayOfText(date), false);
}

QString nextDocNumberForDate(const QStringList& tables, const QString& prefix, const QString& date) {
  return docNumberForDay(numberColumns(tables), prefix, dayOfText(date), false);
}

bool isDocNumberTaken(const QString& table, const QString& column, const QString& number) {
  const QString me = loginState().operatorName;
  Query q(&dm().ADOConn);
  q.setSql(QStringLiteral("select a_name from ") + table + QStringLiteral(" where ") + column + QStringLiteral("=?"), {number});
  q.open();
  while (q.next()) {
    if (q.str(0).compare(me, Qt::CaseInsensitive) != 0) return true;
  }
  q.close();
  if (carriedByPostedRows(number) || namedByRemainingRows(number) || atOrBelowSettledFloor(number)) return true;
  if (docnumber::hasPrefix(number, "XS")) {
    for (const char* t : {"jxc_lsxssptemp", "jxc_posxssp"}) {
      if (!dm().queryScalar(QStringLiteral("select gl_djh from ") + QLatin1String(t) + QStringLiteral(" where gl_djh=?"), {number})
               .isEmpty())
        return true;
    }
  }
  return false;
}

QString nextGoodsClassCode(const QString& key) {
  const qint64 k = key.trimmed().toLongLong();
  Query pq(&dm().ADOConn);
  pq.setSql(QStringLiteral("select gc_pid from jxc_goodsclass where gc_key=?"), {k});
  pq.open();
  if (!pq.next()) throw CoreError(QStringLiteral("商品类别不存在！"));
  const QString parent = pq.str(0).trimmed();
  pq.close();

  if (parent == QStringLiteral("1")) {
    Query q(&dm().ADOConn);
    q.setSql(QStringLiteral("select gc_sn from jxc_goodsclass where length(gc_sn)=4 order by gc_sn desc"));
    q.open();
    while (q.next()) {
      const QString code = q.str(0);
      if (!isDigits(code)) continue;
      const int n = code.toInt();
      if (n >= 9999) throw CoreError(QStringLiteral("一级商品类别的编号已达到9999，无法再增加类别！"));
      return QString::number(n + 1);
    }
    return QStringLiteral("1000");
  }

  const QString parentCode =
      dm().queryScalar(QStringLiteral("select gc_sn from jxc_goodsclass where gc_key=?"), {parent.toLongLong()});
  Query q(&dm().ADOConn);
  q.setSql(QStringLiteral("select gc_sn from jxc_goodsclass where gc_sn like ? and length(gc_sn)=? order by gc_sn desc"),
           {QString(parentCode + QStringLiteral("%")), static_cast<int>(parentCode.size()) + 3});
  q.open();
  while (q.next()) {
    const QString code = q.str(0);
    if (!code.startsWith(parentCode)) continue;
    const QString tail = code.right(3);
    if (!isDigits(tail)) continue;
    const int n = tail.toInt();
    if (n >= 999)
      throw CoreError(QStringLiteral("商品类别") + parentCode + QStringLiteral("的下级类别编号已用完，无法再增加下级类别！"));
    return code.left(code.size() - 3) + QString::number(n + 1);
  }
  return parentCode + QStringLiteral("100");
}

void completeGoodsClassRowById(qint64 id) {
  Transaction tx(dm().ADOConn);
  Query q(&dm().ADOConn);
  q.setSql(QStringLiteral("select gc_key,gc_name from jxc_goodsclass where id=?"), {id});
  q.open();
  if (!q.next()) throw CoreError(QStringLiteral("商品类别不存在！"));
  const QString key = q.str(0);
  const QString name = q.str(1);
  q.close();
  const QString code = nextGoodsClassCode(key);
  dm().execSql(QStringLiteral("update jxc_goodsclass set gc_sn=?,gc_jm=?,gc_cid=? where id=?"),
               {code, getPyInitials(name), key.toLongLong(), id});
  tx.commit();
}

void completeGoodsClassRow(const Query& row) { completeGoodsClassRowById(row.value(QStringLiteral("id")).toLongLong()); }

void setGoodsClassNameById(qint64 id, const QString& name) {
  dm().execSql(QStringLiteral("update jxc_goodsclass set gc_name=?,gc_jm=? where id=?"), {name, getPyInitials(name), id});
}

QString nextGoodsCode(const QString& prefixIn) {
  const QString prefix = prefixIn.size() < 3 ? prefixIn.leftJustified(3, QLatin1Char('0')) : prefixIn;

  // The code of the most recently added goods under the prefix whose code is numeric.
  QString last;
  {
    Query q(&dm().ADOConn);
    q.setSql(QStringLiteral("select g_sn from jxc_goods where g_sn like ? order by id desc"), {QString(prefix + QStringLiteral("%"))});
    q.open();
    while (q.next()) {
      const QString code = q.str(0);
      if (isDigits(code) && code.startsWith(prefix)) {
        last = code;
        break;
      }
    }
  }

  if (last.isEmpty()) {
    const QString m8 = largestGoodsCode(prefix, 8);
    if (m8.isEmpty()) return fallbackGoodsCode(prefix);
    qint64 v = 0;
    if (!readCode(m8, &v)) return fallbackGoodsCode(prefix);
    return QString::number(v + 1);
  }

  const int length = last.size() > 8 ? 8 : static_cast<int>(last.size());
  const QString m = largestGoodsCode(prefix, length);
  qint64 v = 0;
  if (m.isEmpty()) return fallbackGoodsCode(prefix);
  if (!readCode(m, &v)) return fallbackGoodsCode(prefix);
  if (v == 0) return fallbackGoodsCode(prefix);
  const QString next = QString::number(v + 1);
  if (next.startsWith(prefix)) return next;

  // The increment ran into the next prefix: continue there.
  const QString carried = next.left(prefix.size());
  const QString m8 = largestGoodsCode(carried, 8);
  if (m8.isEmpty()) return fallbackGoodsCode(carried);
  if (!readCode(m8, &v)) return fallbackGoodsCode(carried);
  return QString::number(v + 1);
}

void ensureZone(const QString& name) {
  if (name.isEmpty()) return;
  Transaction tx(dm().ADOConn);
  if (!dm().queryScalar(QStringLiteral("select z_name from jxc_zone where z_name=?"), {name}).isEmpty()) return;
  dm().execSql(QStringLiteral("insert into jxc_zone (z_sn,z_name,z_jm,z_default) values (?,?,?,0)"),
               {nextMasterCode(QStringLiteral("jxc_zone"), QStringLiteral("z_sn")), name, getPyInitials(name)});
  tx.commit();
}
