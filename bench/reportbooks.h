#pragma once
// The books the report benchmarks read: 2,000 goods in 20 classes, 5 warehouses and three
// years (2022–2024) of goods-ledger rows, 100,000 a year, of the common movement codes with
// both signs where a code takes them, several rows on one date and time.  Every four rows of
// a code make one document (25,000 a year), whose checked header the document tables hold
// for the codes of the stock documents; the rows carry one of 20 salespeople, and the sales
// and returns have their customer ledger rows and receipts (about 20,000 a year) and the
// sales their lines.  Built once per engine and program run (SQLite in a temporary folder,
// PostgreSQL in a schema of its own on the server benchPostgresServer() names), with the same SQL
// on both.
#include <QCoreApplication>
#include <QTemporaryDir>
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
  static constexpr int kSalespeople = 20;

  // The books of the engine, built at the first call; a call for the other engine closes
  // these and builds those.  Null when PostgreSQL is asked for and no server is named.
  static ReportBenchBooks* open(bool postgres) {
    std::unique_ptr<ReportBenchBooks>& books = current();
    if (books && books->postgres_ == postgres) return books.get();
    books.reset();
    if (postgres && benchPostgresServer().isEmpty()) return nullptr;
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
      target = benchPostgresLocator(schema_);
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
    // Four rows of one code in a block of 80 make a document: its number is the code's prefix
    // and the document's serial; its salesperson is one of the 20 by the block.
    dm().execSql(QStringLiteral(
                     "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_jm,g_name,gg_name,ck_sn,ck_name,gl_dj,gl_sl,"
                     "gl_je,gl_zje,gl_cbj,gl_zcb,gl_kc,gl_pjjj,gl_kczje,a_name,ghs_name,ghs_sn,u_name,gl_lr,gl_dzl) "
                     "with recursive n(i) as (select 0 union all select i+1 from n where i<?) "
                     "select f.flag,upper(f.flag)||cast(10000000+(n.i/80)*20+n.i%20 as varchar(12)),s.kdrq,g.g_sn,g.g_sn,"
                     "g.g_name,'',w.ck_sn,'仓库',5,f.sgn*(1+n.i%9),"
                     "(1+n.i%9)*5.5,(1+n.i%9)*5.5,5,(1+n.i%9)*5,n.i%97,5,(n.i%97)*5,'测试员','','100001',"
                     "'业务员'||cast((n.i/80)%? as varchar(4)),f.sgn*(1+n.i%9)*0.5,1 from n "
                     "inner join bench_slot s on s.n=n.i*?/? inner join bench_goods g on g.n=(n.i*997)%? "
                     "inner join bench_wh w on w.n=(n.i/7)%? inner join bench_flag f on f.n=n.i%20"),
                 {rows - 1, kSalespeople, slotCount, rows, kGoods, kWarehouses});
    addDocuments();
    for (const char* t : {"bench_slot", "bench_goods", "bench_wh", "bench_flag"})
      dm().execSql(QStringLiteral("drop table ") + QLatin1String(t));
    tx.commit();
    // A PostgreSQL server in use has its statistics from autovacuum; a fresh bulk load not yet.
    if (postgres_) dm().execSql(QStringLiteral("analyze"));
  }

  // The salespeople, the goods' own commission, the documents' headers, the sales lines and
  // the customer ledger behind the ledger rows.
  void addDocuments() {
    for (int i = 0; i < kSalespeople; ++i)
      dm().execSql(QStringLiteral("insert into jxc_user (u_sn,u_name,u_xs,u_jy,u_tcfs,u_tc,u_zdlr) values (?,?,1,0,?,3,?)"),
                   {QStringLiteral("B%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("业务员%1").arg(i), i % 2,
                    i % 4 == 1 ? 1 : 0});
    dm().execSql(QStringLiteral("update jxc_goods set g_tclb=cast(substr(g_sn,length(g_sn),1) as integer)%4,g_tc=2"));
    struct Header {
      const char* flag;
      const char* table;
      const char* values;  // after gl_djh, the date, the status, the warehouse, u_sn and a_name
    };
    static const Header headers[] = {
        {"cj", "jxc_jhd (gl_djh,j_jhrq,j_status,ck_sn,u_sn,a_name,ghs_sn,j_yfje,j_sfje)", "'100001',sum(x.gl_zje),sum(x.gl_zje)"},
        {"ct", "jxc_thd (gl_djh,th_thrq,th_status,ck_sn,u_sn,a_name,ghs_sn,th_yfje,th_sfje)", "'100001',sum(x.gl_zje),sum(x.gl_zje)"},
        {"xs", "jxc_lsxsd (gl_djh,ls_xsrq,ls_status,ck_sn,u_sn,a_name,kh_sn,ls_yfje,ls_sfje,ls_lr)",
         "'100001',sum(x.gl_zje),sum(x.gl_zje),sum(x.gl_lr)"},
        {"xt", "jxc_xsthd (gl_djh,th_xsrq,th_status,ck_sn,u_sn,a_name,kh_sn,th_yfje,th_sfje,th_lr)",
         "'100001',sum(x.gl_zje),sum(x.gl_zje),sum(x.gl_lr)"},
        {"db", "jxc_kcdbd (gl_djh,db_dbrq,db_status,ck_out,u_sn,a_name,ck_in)", "'100001'"},
        {"bs", "jxc_bsd (gl_djh,bs_bsrq,bs_status,ck_sn,u_sn,a_name)", ""},
        {"by", "jxc_byd (gl_djh,by_byrq,by_status,ck_sn,u_sn,a_name)", ""},
        {"ly", "jxc_bmlyd (gl_djh,ly_rq,ly_status,ck_sn,u_sn,a_name,de_sn,ly_flag)", "'100001',1"},
    };
    for (const Header& h : headers) {
      const QString extra = *h.values ? QStringLiteral(",") + QString::fromLatin1(h.values) : QString();
      dm().execSql(QStringLiteral("insert into ") + QString::fromLatin1(h.table) +
                       QStringLiteral(" select x.gl_djh,min(x.gl_kdrq),1,min(x.ck_sn),min(u.u_sn),'测试员'") + extra +
                       QStringLiteral(" from jxc_goodslist x,jxc_user u where u.u_name=x.u_name and x.gl_flag=? group by x.gl_djh"),
                   {QString::fromLatin1(h.flag)});
    }
    dm().execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl,ls_zje,ls_dj,t_zp,a_name) "
                                "select gl_djh,g_sn,gl_sl,gl_zje,gl_dj,'','测试员' from jxc_goodslist where gl_flag='xs'"));
    // The sales and returns' customer rows, four fifths paid, and a receipt for every other sale row.
    dm().execSql(QStringLiteral("insert into jxc_ysyfk (gl_djh,k_rq,k_yfje,k_sfje,k_type,k_djlx,u_sn,k_ghskh) "
                                "select gl_djh,ls_xsrq,ls_yfje,ls_yfje*0.8,'kh','XS',u_sn,kh_sn from jxc_lsxsd"));
    dm().execSql(QStringLiteral("insert into jxc_ysyfk (gl_djh,k_rq,k_yfje,k_sfje,k_type,k_djlx,u_sn,k_ghskh) "
                                "select gl_djh,th_xsrq,th_yfje,th_yfje,'kh','XT',u_sn,kh_sn from jxc_xsthd"));
    dm().execSql(QStringLiteral("insert into jxc_ysyfk (gl_djh,k_rq,k_yfje,k_sfje,k_type,k_djlx,u_sn,k_ghskh) "
                                "select 'SK'||cast(x.id as varchar(12)),x.gl_kdrq,0,x.gl_zje*0.2,'kh','SK',u.u_sn,'100001' "
                                "from jxc_goodslist x,jxc_user u where u.u_name=x.u_name and x.gl_flag='xs' and x.id%2=0"));
  }

  static std::unique_ptr<ReportBenchBooks>& current() {
    static std::unique_ptr<ReportBenchBooks> books;
    return books;
  }

  bool postgres_;
  QTemporaryDir dir_;
  QString schema_;
};
