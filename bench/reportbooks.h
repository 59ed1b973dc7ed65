#pragma once
// The books the report benchmarks read: 2,000 goods in 20 classes, 5 warehouses and three
// years (2022–2024) of goods-ledger rows, 100,000 a year, of the common movement codes with
// both signs where a code takes them, several rows on one date and time.  Built once per
// engine and program run (SQLite in a temporary folder, PostgreSQL in a schema of its own
// on the server VERINTO_TEST_PG names), with the same SQL on both.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <memory>

#include "benchdocs.h"
#include "db/dbo.h"
#include "documents/dateranges.h"

class ReportBenchBooks {
 public:
  static constexpr int kGoods = 2000;
  static constexpr int kWarehouses = 5;
  static constexpr int kRowsPerYear = 100000;
  static constexpr int kYears = 3;

  // The books of the engine, built at the first call; a call for the other engine closes
  // these and builds those.  Null when PostgreSQL is asked for and no server is named.
  static ReportBenchBooks* open(bool postgres) {
    std::unique_ptr<ReportBenchBooks>& books = current();
    if (books && books->postgres_ == postgres) return books.get();
    books.reset();
    if (postgres && qEnvironmentVariable("VERINTO_TEST_PG").isEmpty()) return nullptr;
    books.reset(new ReportBenchBooks(postgres));
    return books.get();
  }
  // Closes the books (and drops the PostgreSQL schema) before the program ends.
  static void release() { current().reset(); }

  ~ReportBenchBooks() {
    if (postgres_) {
      dm().ADOConn.exec(QStringLiteral("set search_path to public"));
      dm().ADOConn.exec(QStringLiteral("drop schema ") + sqlIdentifier(schema_) + QStringLiteral(" cascade"));
    }
    dm().ADOConn.close();
    platform::clock::release();
    platform::paths::setRoot(QString());
  }
  ReportBenchBooks(const ReportBenchBooks&) = delete;
  ReportBenchBooks& operator=(const ReportBenchBooks&) = delete;

  bool postgres() const { return postgres_; }
  // The year the single-year measures read.
  static documents::DateRange year() { return {QDate(2023, 1, 1), QDate(2023, 12, 31)}; }

 private:
  explicit ReportBenchBooks(bool postgres) : postgres_(postgres) {
    platform::paths::setRoot(dir_.path());
    QString target = dir_.path() + QStringLiteral("/books.sqlite");
    if (postgres) {
      schema_ = QStringLiteral("reportbench_%1").arg(QCoreApplication::applicationPid());
      QUrl url(qEnvironmentVariable("VERINTO_TEST_PG"));
      QUrlQuery query;
      query.addQueryItem(QStringLiteral("schema"), schema_);
      url.setQuery(query);
      target = url.toString();
    }
    dm().ADOConn.open(target, /*createIfMissing=*/true);
    DBO::createAllTables();
    resetLoginState();
    loginState().operatorName = QStringLiteral("测试员");
    loginState().operatorSn = QStringLiteral("100001");
    loginState().roleSn = QStringLiteral("100001");
    loginState().canSeeCostPrice = true;
    loginState().canSeeSalePrice = true;
    loadSystemSettings();
    platform::clock::fix(QDateTime(QDate(2025, 1, 10), QTime(9, 0)));
    fill();
  }

  // Small helper tables numbered from 0 give each generated row its date, goods, warehouse
  // and code by arithmetic on its number, the same on both engines.
  void fill() {
    Transaction tx(dm().ADOConn);
    for (const char* ddl : {"create table bench_slot (n integer, kdrq varchar(20))",
                            "create table bench_goods (n integer, g_sn varchar(32), g_name varchar(80))",
                            "create table bench_wh (n integer, ck_sn varchar(8))",
                            "create table bench_flag (n integer, flag varchar(2), sgn integer)"})
      dm().execSql(QString::fromLatin1(ddl));
    for (int c = 0; c < 20; ++c)
      dm().execSql(QStringLiteral("insert into jxc_goodsclass (gc_sn,gc_name,gc_key,gc_pid,gc_cid) values (?,?,?,2,1)"),
                   {QStringLiteral("10%1").arg(c + 10), QStringLiteral("类别%1").arg(c), 100 + c});
    books::RepeatedStatement goods(QStringLiteral(
        "insert into jxc_goods (g_sn,g_name,g_jm,g_jj,g_pjjj,g_kc,g_cgpl,g_xspl,dw_name,gg_name,color_name,g_zhxs,gc_sn) "
        "values (?,?,?,5,0,0,0,0,'个','','',1,?)"));
    books::RepeatedStatement goodsIndex(QStringLiteral("insert into bench_goods (n,g_sn,g_name) values (?,?,?)"));
    for (int i = 0; i < kGoods; ++i) {
      const QString code = benchGoods(i), name = QStringLiteral("商品%1").arg(i);
      goods.bind(0, code), goods.bind(1, name), goods.bind(2, code), goods.bind(3, QStringLiteral("10%1").arg(i % 20 + 10));
      goods.exec();
      goodsIndex.bind(0, i), goodsIndex.bind(1, code), goodsIndex.bind(2, name);
      goodsIndex.exec();
    }
    for (int w = 3; w <= kWarehouses; ++w)
      dm().execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_jm,ck_default,ck_pos) values (?,?,?,0,0)"),
                   {QStringLiteral("10000%1").arg(w), QStringLiteral("仓库%1").arg(w), QStringLiteral("CK%1").arg(w)});
    for (int w = 0; w < kWarehouses; ++w)
      dm().execSql(QStringLiteral("insert into bench_wh (n,ck_sn) values (?,?)"), {w, QStringLiteral("10000%1").arg(w + 1)});
    // Four times a day over the three years.
    books::RepeatedStatement slot(QStringLiteral("insert into bench_slot (n,kdrq) values (?,?)"));
    const QStringList times = {QStringLiteral(" 08:00"), QStringLiteral(" 10:30"), QStringLiteral(" 14:00"), QStringLiteral(" 17:45")};
    int slotCount = 0;
    for (QDate d(2022, 1, 1); d <= QDate(2024, 12, 31); d = d.addDays(1))
      for (const QString& t : times) {
        slot.bind(0, slotCount++), slot.bind(1, QString(d.toString(platform::kDateFormat) + t));
        slot.exec();
      }
    // Twenty codes in the proportions of a trading business: receipts and sales most.
    const std::pair<const char*, int> flags[] = {{"cj", 1}, {"cj", 1},  {"cj", 1},  {"cj", 1}, {"cj", 1},
                                                 {"xs", 1}, {"xs", 1},  {"xs", 1},  {"xs", 1}, {"xs", -1},
                                                 {"xt", -1}, {"ct", -1}, {"db", 1}, {"db", -1}, {"ly", 1},
                                                 {"pd", -1}, {"bs", -1}, {"by", 1}, {"qc", 1}, {"wp", -1}};
    for (int f = 0; f < 20; ++f)
      dm().execSql(QStringLiteral("insert into bench_flag (n,flag,sgn) values (?,?,?)"),
                   {f, QString::fromLatin1(flags[f].first), flags[f].second});
    const int rows = kRowsPerYear * kYears;
    dm().execSql(QStringLiteral(
                     "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_jm,g_name,gg_name,ck_sn,ck_name,gl_dj,gl_sl,"
                     "gl_je,gl_zje,gl_cbj,gl_zcb,gl_kc,gl_pjjj,gl_kczje,a_name,ghs_name) "
                     "with recursive n(i) as (select 0 union all select i+1 from n where i<?) "
                     "select f.flag,'BENCH',s.kdrq,g.g_sn,g.g_sn,g.g_name,'',w.ck_sn,'仓库',5,f.sgn*(1+n.i%9),"
                     "(1+n.i%9)*5.5,(1+n.i%9)*5.5,5,(1+n.i%9)*5,n.i%97,5,(n.i%97)*5,'测试员','' from n "
                     "inner join bench_slot s on s.n=n.i*?/? inner join bench_goods g on g.n=(n.i*997)%? "
                     "inner join bench_wh w on w.n=(n.i/7)%? inner join bench_flag f on f.n=n.i%20"),
                 {rows - 1, slotCount, rows, kGoods, kWarehouses});
    for (const char* t : {"bench_slot", "bench_goods", "bench_wh", "bench_flag"})
      dm().execSql(QStringLiteral("drop table ") + QLatin1String(t));
    tx.commit();
    // A PostgreSQL server in use has its statistics from autovacuum; a fresh bulk load not yet.
    if (postgres_) dm().execSql(QStringLiteral("analyze"));
  }

  static std::unique_ptr<ReportBenchBooks>& current() {
    static std::unique_ptr<ReportBenchBooks> books;
    return books;
  }

  bool postgres_;
  QTemporaryDir dir_;
  QString schema_;
};
