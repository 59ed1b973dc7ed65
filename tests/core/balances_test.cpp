#include <QDir>
#include <QFile>

#include "core/balances.h"
#include "core/bookssql.h"
#include "core/postingrows.h"
#include "coretest.h"
#include "platform/paths.h"

using namespace Qt::StringLiterals;

class BalancesTest : public CoreDbTest {
 protected:
  static QString partnerRow(const char* kind, const char* partner, const char* date, double qc, double yf, double sf,
                            double ljje = 0, double yh = 0) {
    exec(u"insert into jxc_ysyfk (k_type,k_ghskh,k_rq,k_qcje,k_yfje,k_sfje,k_ljje,k_yhje) values (?,?,?,?,?,?,?,?)"_s,
         {QString::fromLatin1(kind), QString::fromLatin1(partner), QString::fromLatin1(date), qc, yf, sf, ljje, yh});
    return cell(u"select max(id) from jxc_ysyfk"_s);
  }
  static double balanceOf(const QString& table, const QString& column, const QString& id) {
    return number(u"select "_s + column + u" from "_s + table + u" where id=?"_s, {id.toLongLong()});
  }
};
VERINTO_ENGINES(BalancesTest);

TEST_P(BalancesTest, BackDatedRowRewritesLaterBalancesAndThePartner) {
  const QString first = partnerRow("kh", "100001", "2023-05-01", 100, 0, 0, 100);
  const QString later = partnerRow("kh", "100001", "2023-05-10", 0, 50, 0, 150);
  partnerRow("kh", "100002", "2023-05-02", 0, 999, 0, 999);    // another customer
  partnerRow("ghs", "100001", "2023-05-02", 0, 777, 0, 777);   // a supplier with the same code
  // A receipt of 30 dated 05-05 goes in with the balance before it.
  const QString before = partnerBalanceBefore(u"100001"_s, u"kh"_s, u""_s, u"2023-05-05"_s);
  EXPECT_EQ(before, u"100"_s);
  const QString receipt = partnerRow("kh", "100001", "2023-05-05", 0, 0, 30, before.toDouble() - 30);
  recalcPartnerLedger(u"100001"_s, u"kh"_s, u"2023-05-05"_s);
  EXPECT_NEAR(balanceOf(u"jxc_ysyfk"_s, u"k_ljje"_s, first), 100, 1e-8);
  EXPECT_NEAR(balanceOf(u"jxc_ysyfk"_s, u"k_ljje"_s, receipt), 70, 1e-8);
  EXPECT_NEAR(balanceOf(u"jxc_ysyfk"_s, u"k_ljje"_s, later), 120, 1e-8);
  EXPECT_NEAR(number(u"select kh_lwje from jxc_khxx where kh_sn='100001'"_s), 120, 1e-8);
  EXPECT_EQ(partnerLatestBalance(u"100001"_s, u"kh"_s), u"120"_s);
  // Other sequences are untouched.
  EXPECT_NEAR(number(u"select k_ljje from jxc_ysyfk where k_ghskh='100002'"_s), 999, 1e-8);
  EXPECT_NEAR(number(u"select k_ljje from jxc_ysyfk where k_type='ghs'"_s), 777, 1e-8);
  EXPECT_NEAR(number(u"select ghs_lwje from jxc_ghsxx where ghs_sn='100001'"_s), 0, 1e-8);
}

TEST_P(BalancesTest, PartnerEdgeCases) {
  EXPECT_EQ(partnerBalanceBefore(u"100001"_s, u"kh"_s, u"0"_s, u"2023-05-05"_s), u"0"_s);
  EXPECT_EQ(partnerLatestBalance(u"100001"_s, u"kh"_s), u"0"_s);
  partnerRow("kh", "100001", "2023-05-01", 100, 0, 0, 100);
  const QString second = partnerRow("kh", "100001", "2023-05-03", 0, 20.004, 0, 120.004);
  // A row with a discount only leaves the balance as it is; a NULL amount counts as 0.
  const QString discount = partnerRow("kh", "100001", "2023-05-04", 0, 0, 0, 0, 5);
  exec(u"update jxc_ysyfk set k_sfje=null where id=?"_s, {discount.toLongLong()});
  // An earlier-dated row with a larger id is ignored when a row id is given.
  const QString early = partnerRow("kh", "100001", "2023-04-01", 7, 0, 0, 7);
  EXPECT_EQ(partnerBalanceBefore(u"100001"_s, u"kh"_s, second, u"2023-05-03"_s), u"100"_s);
  EXPECT_EQ(partnerBalanceBefore(u"100001"_s, u"kh"_s, early, u"2023-04-30"_s), u"0"_s);
  EXPECT_EQ(partnerBalanceBefore(u"100001"_s, u"kh"_s, u""_s, u"2023-04-30"_s), u"7"_s);
  recalcPartnerLedger(u"100001"_s, u"kh"_s, u"2023-05-04"_s);
  EXPECT_NEAR(balanceOf(u"jxc_ysyfk"_s, u"k_ljje"_s, discount), 120.004, 1e-8);
  loginState().totalDecimals = u"2"_s;
  EXPECT_EQ(partnerLatestBalance(u"100001"_s, u"kh"_s), u"120"_s);
  // From a date after the last row: rows unchanged, the balance before the date goes to the partner.
  exec(u"update jxc_khxx set kh_lwje=0"_s);
  recalcPartnerLedger(u"100001"_s, u"kh"_s, u"2023-06-01"_s);
  EXPECT_NEAR(number(u"select kh_lwje from jxc_khxx where kh_sn='100001'"_s), 120.004, 1e-8);
  EXPECT_NEAR(balanceOf(u"jxc_ysyfk"_s, u"k_ljje"_s, second), 120.004, 1e-8);
  // A supplier's balance goes to the supplier.
  partnerRow("ghs", "100001", "2023-05-01", 0, 80, 30);
  recalcPartnerLedger(u"100001"_s, u"ghs"_s, u"2023-01-01"_s);
  EXPECT_NEAR(number(u"select ghs_lwje from jxc_ghsxx where ghs_sn='100001'"_s), 50, 1e-8);
}

TEST_P(BalancesTest, InvoiceLedgerCountsCheckedRowsOnly) {
  auto row = [](const char* date, int checked, double qc, double yf, double kp, double ljje) {
    exec(u"insert into jxc_fpdjb (fp_type,fp_ghskh,fp_rq,fp_check,fp_qcje,fp_yfje,fp_kpje,fp_ljje) "
         "values ('ghs','100001',?,?,?,?,?,?)"_s,
         {QString::fromLatin1(date), checked, qc, yf, kp, ljje});
    return cell(u"select max(id) from jxc_fpdjb"_s);
  };
  const QString a = row("2023-05-01", 1, 0, 100, 0, 100);
  const QString unchecked = row("2023-05-02", 0, 0, 500, 0, -1);
  const QString b = row("2023-05-03", 1, 0, 0, 40, 0);
  const QString c = row("2023-05-04", 1, 10, 0, 0, 0);
  EXPECT_EQ(invoiceBalanceBefore(u"100001"_s, u"ghs"_s, u""_s, u"2023-05-02"_s), u"100"_s);
  recalcInvoiceLedger(u"100001"_s, u"ghs"_s, u"2023-05-02"_s);
  EXPECT_NEAR(balanceOf(u"jxc_fpdjb"_s, u"fp_ljje"_s, a), 100, 1e-8);
  EXPECT_NEAR(balanceOf(u"jxc_fpdjb"_s, u"fp_ljje"_s, unchecked), -1, 1e-8);  // neither counted nor rewritten
  EXPECT_NEAR(balanceOf(u"jxc_fpdjb"_s, u"fp_ljje"_s, b), 60, 1e-8);
  EXPECT_NEAR(balanceOf(u"jxc_fpdjb"_s, u"fp_ljje"_s, c), 70, 1e-8);
  EXPECT_NEAR(number(u"select ghs_lwje from jxc_ghsxx where ghs_sn='100001'"_s), 0, 1e-8);  // not copied
}

TEST_P(BalancesTest, CashJournalCountsCheckedRowsOnly) {
  exec(u"delete from jxc_xjyh"_s);
  auto row = [](const char* account, const char* date, const char* chk, double je, double ljje) {
    exec(u"insert into jxc_xjyh (xj_kmmc,xj_rq,xj_chk,xj_je,xj_ljje) values (?,?,?,?,?)"_s,
         {QString::fromUtf8(account), QString::fromLatin1(date), QString::fromLatin1(chk), je, ljje});
    return cell(u"select max(id) from jxc_xjyh"_s);
  };
  EXPECT_EQ(accountLatestBalance(u"现金"_s), u"0"_s);
  row("现金", "2023-05-01", "1", 1000, 1000);
  const QString later = row("现金", "2023-05-08", "1", -200, 800);
  const QString unchecked = row("现金", "2023-05-03", "0", 5000, -1);
  const QString other = row("银行", "2023-05-02", "1", 70, 70);
  const QString backDated = row("现金", "2023-05-05", "1", -300, 0);
  recalcAccountBalance(u"现金"_s, u"2023-05-05"_s);
  EXPECT_NEAR(balanceOf(u"jxc_xjyh"_s, u"xj_ljje"_s, backDated), 700, 1e-8);
  EXPECT_NEAR(balanceOf(u"jxc_xjyh"_s, u"xj_ljje"_s, later), 500, 1e-8);
  EXPECT_NEAR(balanceOf(u"jxc_xjyh"_s, u"xj_ljje"_s, unchecked), -1, 1e-8);
  EXPECT_NEAR(balanceOf(u"jxc_xjyh"_s, u"xj_ljje"_s, other), 70, 1e-8);
  EXPECT_EQ(accountLatestBalance(u"现金"_s), u"500"_s);
}

// A recompute writes only the rows whose balance it changes: a back-dated row that nets to
// nothing (paid in full) leaves every later row as it was, one that moves the balance
// rewrites each later row once.  The rows a statement rewrote are seen by their row version
// on PostgreSQL and by a trigger on SQLite.
TEST_P(BalancesTest, RecomputeWritesOnlyTheRowsWhoseBalanceChanges) {
  constexpr int kLater = 40;
  partnerRow("kh", "100001", "2023-05-01", 100, 0, 0);
  for (int i = 0; i < kLater; ++i)
    partnerRow("kh", "100001", i % 2 ? "2023-05-20" : "2023-05-21", 0, i % 3 ? 12.5 : 0, i % 3 ? 0 : 4.125);
  partnerRow("kh", "100002", "2023-05-20", 0, 9, 0, 9);  // another customer's sequence
  recalcPartnerLedger(u"100001"_s, u"kh"_s, u"2000-01-01"_s);
  if (!isPostgres()) {
    exec(u"create temp table rewrites (id integer)"_s);
    exec(u"create temp trigger rewritten after update of k_ljje on jxc_ysyfk begin "
         "insert into rewrites values (new.id); end"_s);
  }
  // Each row's version: rewriting a row changes it.
  auto versions = [this] {
    const QString sql = isPostgres()
                            ? u"select id||':'||cast(xmin as text) from jxc_ysyfk order by id"_s
                            : u"select id||':'||(select count(*) from rewrites r where r.id=y.id) from jxc_ysyfk y order by id"_s;
    const books::Rows rows = books::select(sql);
    QStringList out;
    for (int i = 0; i < rows.size(); ++i) out << rows.str(i, 0);
    return out;
  };
  auto rewritten = [](const QStringList& before, const QStringList& after) {
    int n = 0;
    for (qsizetype i = 0; i < std::min(before.size(), after.size()); ++i) n += before[i] != after[i];
    return n;
  };
  auto expectWalked = [] {
    const QString sql = u"select id,coalesce(k_qcje,0)+coalesce(k_yfje,0)-coalesce(k_sfje,0),k_ljje from jxc_ysyfk "
                        "where k_type='kh' and k_ghskh='100001' order by k_rq,id"_s;
    const books::Rows rows = books::select(sql);
    double b = 0;
    for (int i = 0; i < rows.size(); ++i) {
      b += rows.num(i, 1);
      EXPECT_NEAR(rows.num(i, 2), b, 1e-8) << "row " << rows.str(i, 0).toStdString();
    }
  };
  expectWalked();
  const double latest = partnerLatestBalance(u"100001"_s, u"kh"_s).toDouble();

  const QStringList before = versions();
  const QString paidInFull = partnerRow("kh", "100001", "2023-05-10", 0, 30, 30);
  recalcPartnerLedger(u"100001"_s, u"kh"_s, u"2023-05-10"_s, paidInFull.toLongLong());
  QStringList after = versions();
  EXPECT_EQ(rewritten(before, after), 0);  // the later rows and the other customer untouched
  EXPECT_NEAR(balanceOf(u"jxc_ysyfk"_s, u"k_ljje"_s, paidInFull), 100, 1e-8);
  EXPECT_NEAR(number(u"select kh_lwje from jxc_khxx where kh_sn='100001'"_s), latest, 1e-8);
  expectWalked();

  const QString owed = partnerRow("kh", "100001", "2023-05-11", 0, 7.25, 0);
  recalcPartnerLedger(u"100001"_s, u"kh"_s, u"2023-05-11"_s, owed.toLongLong());
  const QStringList moved = versions();
  EXPECT_EQ(rewritten(after, moved), kLater);  // the new row itself was not there before
  EXPECT_NEAR(balanceOf(u"jxc_ysyfk"_s, u"k_ljje"_s, owed), 107.25, 1e-8);
  EXPECT_NEAR(number(u"select kh_lwje from jxc_khxx where kh_sn='100001'"_s), latest + 7.25, 1e-8);
  EXPECT_NEAR(number(u"select k_ljje from jxc_ysyfk where k_ghskh='100002'"_s), 9, 1e-8);
  expectWalked();
}

// PostgreSQL learns the size of a ledger that has grown since it last measured it (here one
// it never measured): the recomputes refresh its statistics on their own, so that the
// rewrites are planned by the ledger's index.  SQLite keeps no statistics of the books.
TEST_P(BalancesTest, RecomputesKeepTheServersPictureOfAGrowingLedger) {
  exec(u"delete from jxc_xjyh"_s);
  for (int i = 0; i < 400; ++i)
    exec(u"insert into jxc_xjyh (xj_kmmc,xj_rq,xj_chk,xj_je,xj_ljje) values ('现金',?,'1',?,0)"_s,
         {QDate(2023, 5, 1).addDays(i % 200).toString(u"yyyy-MM-dd"_s), i % 2 ? 5.5 : -2.0});
  for (int i = 0; i < 64; ++i) recalcAccountBalance(u"现金"_s, i == 0 ? u"2000-01-01"_s : u"2023-11-01"_s);
  if (isPostgres()) {
    EXPECT_GE(number(u"select reltuples from pg_class where oid=cast('jxc_xjyh' as regclass)"_s), 400);
    EXPECT_NE(cell(u"select count(*) from pg_stats where schemaname=current_schema() and tablename='jxc_xjyh'"_s),
              u"0"_s);
  } else {
    EXPECT_EQ(cell(u"select count(*) from sqlite_master where name like 'sqlite_stat%'"_s), u"0"_s);
  }
  EXPECT_NEAR(number(u"select xj_ljje from jxc_xjyh order by xj_rq desc,id desc limit 1"_s), 200 * 3.5, 1e-8);
}

// A posting appends its cash and partner rows at the end of their date and settles them: the
// balances it stores are the ones a full recompute of each sequence stores, to the last digit,
// wherever the date falls among the rows already there, and a cancel's recompute afterwards
// leaves the sequences as a full recompute does.
struct AppendedPosting {
  const char* account;
  const char* partner;
  const char* date;
  double cash, due, paid;
};
struct AppendCase {
  const char* name;
  std::vector<AppendedPosting> postings;
  bool cancelFirst = false;  // the first posting's rows are taken out again, as its cancel does
};

TEST_P(BalancesTest, AppendedPostingsStoreWhatAFullRecomputeStores) {
  const std::vector<AppendCase> cases = {
      {"appended after every row", {{"现金", "100001", "2023-05-25", 12.345, 30.1, 12.345}}},
      {"same day as later rows", {{"现金", "100001", "2023-05-10", -0.1, 0.2, 0.3}}},
      {"back-dated before several rows", {{"现金", "100001", "2023-05-02", 1234567.12345678, 99.99999999, 0.00000001}}},
      {"paid in full, no cash", {{"现金", "100001", "2023-05-03", 0, 45.5, 45.5}}},
      {"two accounts and partners",
       {{"银行", "100002", "2023-05-04", 70.07, 10, 70.07},
        {"现金", "100001", "2023-05-04", -3.3, 0, 3.3},
        {"银行", "100001", "2023-05-21", 0.3, 0.7, 0.3},
        {"现金", "100002", "2023-05-01", 5, 5, 0}}},
      {"cancel afterwards",
       {{"现金", "100001", "2023-05-02", 250.25, 300, 250.25}, {"现金", "100001", "2023-05-15", 1.5, 2, 1.5}},
       true},
  };
  auto cashRow = [](const char* account, const char* date, double je) {
    exec(u"insert into jxc_xjyh (xj_kmmc,xj_rq,xj_chk,xj_je,xj_ljje) values (?,?,'1',?,0)"_s,
         {QString::fromUtf8(account), QString::fromLatin1(date), je});
  };
  // Every balance of both ledgers, and the partners' balances, as stored.
  auto stored = [] {
    QStringList out;
    for (const QString& sql : {u"select id,xj_ljje from jxc_xjyh order by id"_s,
                               u"select id,k_ljje from jxc_ysyfk order by id"_s,
                               u"select kh_sn,kh_lwje from jxc_khxx order by kh_sn"_s}) {
      const books::Rows rows = books::select(sql);
      for (int i = 0; i < rows.size(); ++i) out << rows.str(i, 0) + u'=' + rows.str(i, 1);
    }
    return out;
  };
  auto recomputeAll = [] {
    for (const QString& account : {u"现金"_s, u"银行"_s}) recalcAccountBalance(account, u"2000-01-01"_s);
    for (const QString& partner : {u"100001"_s, u"100002"_s}) recalcPartnerLedger(partner, u"kh"_s, u"2000-01-01"_s);
  };
  for (const AppendCase& c : cases) {
    SCOPED_TRACE(c.name);
    exec(u"delete from jxc_xjyh"_s);
    exec(u"delete from jxc_ysyfk"_s);
    for (const char* account : {"现金", "银行"}) {
      cashRow(account, "2023-05-01", 1000.1);
      cashRow(account, "2023-05-10", -200.37);
      cashRow(account, "2023-05-10", 0.07);
      cashRow(account, "2023-05-20", -12.5);
    }
    for (const char* partner : {"100001", "100002"}) {
      partnerRow("kh", partner, "2023-05-01", 100.01, 0, 0);
      partnerRow("kh", partner, "2023-05-10", 0, 50.5, 20);
      partnerRow("kh", partner, "2023-05-20", 0, 0, 0.33);
    }
    recomputeAll();
    int n = 0;
    for (const AppendedPosting& p : c.postings) {
      books::DocumentMoney m;
      m.partner = QString::fromLatin1(p.partner);
      m.kind = u"kh"_s;
      m.account = QString::fromUtf8(p.account);
      m.date = QString::fromLatin1(p.date) + u" 10:00"_s;
      m.number = u"XS2305060000"_s + QString::number(++n);
      m.cashKind = u"商品销售"_s;
      m.cashAmount = p.cash;
      m.docKind = u"XS"_s;
      m.due = p.due;
      m.paid = p.paid;
      m.unpaidStays = true;
      books::postDocumentMoney(m);
    }
    if (c.cancelFirst) {
      const QString first = u"XS23050600001"_s;
      const QString date = cell(u"select xj_rq from jxc_xjyh where gl_djh=?"_s, {first});
      exec(u"delete from jxc_xjyh where gl_djh=?"_s, {first});
      exec(u"delete from jxc_ysyfk where gl_djh=?"_s, {first});
      recalcAccountBalance(u"现金"_s, date);
      recalcPartnerLedger(u"100001"_s, u"kh"_s, date);
    }
    const QStringList posted = stored();
    recomputeAll();
    EXPECT_EQ(posted, stored());
    // And the recompute is the walk of the rows in order.
    const books::Rows rows = books::select(
        u"select xj_kmmc,xj_je,xj_ljje from jxc_xjyh order by xj_kmmc,xj_rq,id"_s);
    double balance = 0;
    for (int i = 0; i < rows.size(); ++i) {
      if (i == 0 || rows.str(i, 0) != rows.str(i - 1, 0)) balance = 0;
      balance += rows.num(i, 1);
      EXPECT_NEAR(rows.num(i, 2), balance, 1e-6) << i;
    }
    EXPECT_EQ(cell(u"select count(*) from jxc_xjyh"_s).toInt(), 8 + int(c.postings.size()) - (c.cancelFirst ? 1 : 0));
  }
}

TEST_P(BalancesTest, RecalculationIsAllOrNothing) {
  partnerRow("kh", "100001", "2023-05-01", 100, 0, 0, 100);
  const QString later = partnerRow("kh", "100001", "2023-05-10", 0, 50, 0, 1);
  // Without the customer table the final step fails: the rewritten balances roll back.
  exec(u"drop table jxc_khxx"_s);
  EXPECT_THROW(recalcPartnerLedger(u"100001"_s, u"kh"_s, u"2023-05-01"_s), SqlError);
  EXPECT_NEAR(balanceOf(u"jxc_ysyfk"_s, u"k_ljje"_s, later), 1, 1e-8);
}

TEST_P(BalancesTest, Contracts) {
  const QString folder = platform::paths::root() + u"/ht/"_s;
  QDir().mkpath(folder);
  QFile file(folder + u"a.pdf"_s);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("x");
  file.close();
  exec(u"insert into jxc_htgl (ht_sn,ht_name,ht_path,ht_fjname) values ('100001','本地',?,'a.pdf')"_s, {folder});
  exec(u"insert into jxc_htgl (ht_sn,ht_name,ht_path,ht_fjname) values ('100002','远程',?,'a.pdf')"_s,
       {u"远程FTP服务器"_s});
  linkContract(u"100001"_s, u"100003"_s, u"XS23050610001"_s);
  EXPECT_EQ(cell(u"select ghs_sn from jxc_htgl where ht_sn='100001'"_s), u"100003"_s);
  EXPECT_EQ(cell(u"select gl_djh from jxc_htgl where ht_sn='100001'"_s), u"XS23050610001"_s);
  deleteContract(u"100002"_s);  // remote: the row only
  EXPECT_TRUE(QFile::exists(folder + u"a.pdf"_s));
  EXPECT_EQ(cell(u"select count(*) from jxc_htgl where ht_sn='100002'"_s), u"0"_s);
  deleteContract(u"100001"_s);
  EXPECT_FALSE(QFile::exists(folder + u"a.pdf"_s));
  EXPECT_EQ(count(u"jxc_htgl"_s), 0);
}
