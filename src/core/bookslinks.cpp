// Stand-ins for routines of the business core that live in other units; replaced by
// those units when they are merged.
#include "core/bookslinks.h"

#include <QHash>

#include "core/bookssql.h"
#include "db/database.h"
#include "platform/clock.h"

namespace books {
namespace pending {
QString op;
QHash<QString, QString> settings;
int md = 2, qd = 2, td = 2;

void signIn(const QString& name) { op = name; }
void loadSettings() {
  settings.clear();
  Rows r = select(QStringLiteral("select * from jxc_xtcs"));
  if (!r.empty())
    for (int c = 0; c < r.names.size(); ++c) settings.insert(r.names[c], r.str(0, c));
  auto dec = [](const QString& v) {
    const int n = v.toInt();
    return (n < 0 || n > 8) ? 2 : n;
  };
  md = dec(settings.value(QStringLiteral("cs_xsws")));
  qd = dec(settings.value(QStringLiteral("cs_cbjs")));
  td = isTrue(settings.value(QStringLiteral("cs_zjews"))) ? dec(settings.value(QStringLiteral("cs_jews"))) : md;
}
}  // namespace pending

QString operatorName() { return pending::op; }
QString setting(const QString& column) { return pending::settings.value(column.toLower()); }
bool settingOn(const QString& column) { return isTrue(setting(column)); }
bool fifoCosting() { return setting(QStringLiteral("cs_cs032")) == QStringLiteral("1"); }
int moneyDecimals() { return pending::md; }
int qtyDecimals() { return pending::qd; }
int totalDecimals() { return pending::td; }
}  // namespace books

using books::exec;
using books::scalar;

bool isTrue(const QString& value) {
  return !value.isEmpty() && value != QStringLiteral("0") && value != QStringLiteral("False");
}

void writeLog(const QString& note) {
  exec(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values (?,?,?)"),
       {platform::clock::nowText(), books::operatorName(), note.left(200)});
}

QString nextDocNumberForDate(const QString& table, const QString& column, const QString& prefix,
                             const QString& date) {
  const QDate d = QDate::fromString(date.left(10), platform::kDateFormat);
  const QString p = prefix + d.toString(QStringLiteral("yyMMdd"));
  QString m = scalar(QStringLiteral("select max(") + column + QStringLiteral(") from ") + table + QStringLiteral(" where ") +
                     column + QStringLiteral(" like ?"),
                     {QString(p + QLatin1Char('%'))});
  if (m.size() > 12) {
    int s = m.mid(8, 5).toInt();
    if (s < 10000) s = 10000;
    return p + QString::number(s + 1);
  }
  return p + QStringLiteral("10001");
}

QString partnerBalanceBefore(const QString& partner, const QString& kind, const QString& id, const QString& date) {
  QString v;
  if (id.isEmpty() || id == QStringLiteral("0"))
    v = scalar(QStringLiteral("select k_ljje from jxc_ysyfk where k_type=? and k_ghskh=? and k_rq<=? "
                              "order by k_rq desc,id desc limit 1"),
               {kind, partner, date});
  else
    v = scalar(QStringLiteral("select k_ljje from jxc_ysyfk where k_type=? and k_ghskh=? and k_rq<=? and id<? "
                              "order by k_rq desc,id desc limit 1"),
               {kind, partner, date, id.toLongLong()});
  return v.isEmpty() ? QStringLiteral("0") : v;
}

void recalcPartnerLedger(const QString& partner, const QString& kind, const QString& from) {
  double b = books::scalarNum(QStringLiteral("select k_ljje from jxc_ysyfk where k_type=? and k_ghskh=? and k_rq<? "
                                             "order by k_rq desc,id desc limit 1"),
                              {kind, partner, from});
  books::Rows r = books::select(QStringLiteral("select id,k_qcje,k_yfje,k_sfje from jxc_ysyfk where k_type=? and "
                                               "k_ghskh=? and k_rq>=? order by k_rq,id"),
                                {kind, partner, from});
  for (int i = 0; i < r.size(); ++i) {
    b = r.num(i, 1) + b + r.num(i, 2) - r.num(i, 3);
    exec(QStringLiteral("update jxc_ysyfk set k_ljje=? where id=?"), {b, r.integer(i, 0)});
  }
  if (kind == QStringLiteral("kh"))
    exec(QStringLiteral("update jxc_khxx set kh_lwje=? where kh_sn=?"), {b, partner});
  else
    exec(QStringLiteral("update jxc_ghsxx set ghs_lwje=? where ghs_sn=?"), {b, partner});
}

QString invoiceBalanceBefore(const QString& partner, const QString& kind, const QString& id, const QString& date) {
  QString v;
  if (id.isEmpty() || id == QStringLiteral("0"))
    v = scalar(QStringLiteral("select fp_ljje from jxc_fpdjb where fp_check<>0 and fp_type=? and fp_ghskh=? and "
                              "fp_rq<=? order by fp_rq desc,id desc limit 1"),
               {kind, partner, date});
  else
    v = scalar(QStringLiteral("select fp_ljje from jxc_fpdjb where fp_check<>0 and fp_type=? and fp_ghskh=? and "
                              "fp_rq<=? and id<? order by fp_rq desc,id desc limit 1"),
               {kind, partner, date, id.toLongLong()});
  return v.isEmpty() ? QStringLiteral("0") : v;
}

void recalcInvoiceLedger(const QString& partner, const QString& kind, const QString& from) {
  double b = books::scalarNum(QStringLiteral("select fp_ljje from jxc_fpdjb where fp_check<>0 and fp_type=? and "
                                             "fp_ghskh=? and fp_rq<? order by fp_rq desc,id desc limit 1"),
                              {kind, partner, from});
  books::Rows r = books::select(QStringLiteral("select id,fp_qcje,fp_yfje,fp_kpje from jxc_fpdjb where fp_check<>0 "
                                               "and fp_type=? and fp_ghskh=? and fp_rq>=? order by fp_rq,id"),
                                {kind, partner, from});
  for (int i = 0; i < r.size(); ++i) {
    b = r.num(i, 1) + b + r.num(i, 2) - r.num(i, 3);
    exec(QStringLiteral("update jxc_fpdjb set fp_ljje=? where id=?"), {b, r.integer(i, 0)});
  }
}

void recalcAccountBalance(const QString& account, const QString& from) {
  double b = books::scalarNum(QStringLiteral("select xj_ljje from jxc_xjyh where xj_chk='1' and xj_kmmc=? and "
                                             "xj_rq<? order by xj_rq desc,id desc limit 1"),
                              {account, from});
  books::Rows r = books::select(QStringLiteral("select id,xj_je from jxc_xjyh where xj_chk='1' and xj_kmmc=? and "
                                               "xj_rq>=? order by xj_rq,id"),
                                {account, from});
  for (int i = 0; i < r.size(); ++i) {
    b = r.num(i, 1) + b;
    exec(QStringLiteral("update jxc_xjyh set xj_ljje=? where id=?"), {b, r.integer(i, 0)});
  }
}

bool rowExists(const QString& table, const QString& column, const QString& condition) {
  return !scalar(QStringLiteral("select ") + column + QStringLiteral(" from ") + table + QLatin1Char(' ') + condition +
                 QStringLiteral(" limit 1"))
              .isEmpty();
}

void ensureDiscountGoodsStockRows(const QString&) {
  books::Rows r = books::select(QStringLiteral(
      "select ck_sn from jxc_ckxx where (ck_sn not in (select ck_sn from jxc_kcsp where g_sn='00000000'))"));
  for (int i = 0; i < r.size(); ++i)
    exec(QStringLiteral("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,ck_sn,g_sn,kc_zsl) values (0,0,0,?,'00000000',0)"),
         {r.str(i, 0)});
}

void monthStockHook(const QString&, const QString&) {}

void incrementPurchaseCount(const QString& staff) {
  exec(QStringLiteral("update jxc_user set u_cgpl=coalesce(u_cgpl,0)+1 where u_sn=?"), {staff});
}

void incrementSaleCount(const QString& staff) {
  exec(QStringLiteral("update jxc_user set u_xspl=coalesce(u_xspl,0)+1 where u_sn=?"), {staff});
}

QString defaultSupplierSn() {
  QString s = scalar(QStringLiteral(
      "select ghs_sn from jxc_ghsxx where ghs_default<>0 and ghs_forbid=0 order by id limit 1"));
  if (s.isEmpty()) s = scalar(QStringLiteral("select ghs_sn from jxc_ghsxx where ghs_forbid=0 order by id limit 1"));
  return s;
}

QString defaultWarehouseSn() {
  QString s = scalar(QStringLiteral("select ck_sn from jxc_ckxx where ck_default<>0 order by id limit 1"));
  if (s.isEmpty()) s = scalar(QStringLiteral("select ck_sn from jxc_ckxx order by id limit 1"));
  return s;
}

QString defaultWarehouseName() {
  QString s = scalar(QStringLiteral("select ck_name from jxc_ckxx where ck_default<>0 order by id limit 1"));
  if (s.isEmpty()) s = scalar(QStringLiteral("select ck_name from jxc_ckxx order by id limit 1"));
  return s;
}
