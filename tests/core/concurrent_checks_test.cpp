// Several operators at once: worker processes (this test program started again, each with
// its own connection) save and check purchase receipts and sales on the same goods and the
// same cash account.  Afterwards no error but a refusal reached a worker, every document
// was posted exactly once, the books' invariants hold, and each operator's lines are in
// his own documents.  Small enough for CI; the volume run is bench/concurrent_checks.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <cstdio>

#include "core/comm.h"
#include "core/docactions.h"
#include "core/documentkinds.h"
#include "db/datamodule.h"
#include "support/books.h"

using namespace testing_support;
using Status = docs::ActionResult::Status;

namespace {

constexpr int kWorkers = 4;
constexpr int kRounds = 5;  // each round saves and checks one receipt and one sale
const QString kGoodsA = QStringLiteral("20000001");
const QString kGoodsB = QStringLiteral("20000002");
constexpr double kOpeningStock = 1000;

// What a worker does, told by the environment.
struct WorkerOrder {
  QString target;     // the account set: file path or locator
  QString operatorName;
  QString date;
  int rounds = 0;
  bool sharedNumbers = false;  // every worker saves under the same numbers (number clashes)
};

const char* kOrderVariable = "VERINTO_CHECK_WORKER";

WorkerOrder readOrder() {
  const QStringList parts = qEnvironmentVariable(kOrderVariable).split(QLatin1Char('|'));
  WorkerOrder o;
  if (parts.size() != 5) return o;
  o.target = parts[0];
  o.operatorName = parts[1];
  o.date = parts[2];
  o.rounds = parts[3].toInt();
  o.sharedNumbers = parts[4] == QLatin1String("shared");
  return o;
}

void report(const QString& line) {
  std::fprintf(stdout, "@@ %s\n", line.toUtf8().constData());
  std::fflush(stdout);
}

QString statusText(Status s) {
  switch (s) {
    case Status::Posted: return QStringLiteral("POSTED");
    case Status::AlreadyChecked: return QStringLiteral("ALREADY");
    case Status::NoLines: return QStringLiteral("NOLINES");
    case Status::Refused: return QStringLiteral("REFUSED");
    case Status::Renumbered: return QStringLiteral("RENUMBERED");
    default: break;
  }
  return {};
}

// The number every worker saves its round's document under when numbers clash.
QString sharedNumber(const char* prefix, const QString& date, int round) {
  const QString day = date.mid(2, 2) + date.mid(5, 2) + date.mid(8, 2);
  return QString::fromLatin1(prefix) + day + QString::number(10001 + round);
}

// Saves as an entry screen does: the header and the lines in one transaction.
template <typename Store>
QString save(Store&& store) {
  Transaction tx(dm().ADOConn);
  const QString n = store();
  tx.commit();
  return n;
}

// Checks the document, following it when the check reports that it was renumbered.
void checkAndReport(const QString& kind, QString number) {
  for (int hop = 0; hop < 3; ++hop) {
    const docs::ActionResult r = kind == QLatin1String("CJ") ? checkPurchaseReceipt(number) : checkSale(number, true);
    report(kind + QLatin1Char(' ') + number + QLatin1Char(' ') + statusText(r.status) + QLatin1Char(' ') +
           r.movedTo + QLatin1Char(' ') + r.message.simplified());
    if (r.movedTo.isEmpty() || r.posted()) return;
    number = r.movedTo;
  }
}

}  // namespace

// The worker's part; run only by ConcurrentChecks, with the order in the environment.
TEST(ConcurrentCheckWorker, DISABLED_Run) {
  const WorkerOrder o = readOrder();
  ASSERT_FALSE(o.target.isEmpty()) << "started without an order";
  dm().ADOConn.open(o.target);
  signIn(o.operatorName);
  for (int round = 0; round < o.rounds; ++round) {
    try {
      DocHeader h;
      h.date = o.date;
      h.paid = 7;
      h.settlement = 1;
      if (o.sharedNumbers) h.number = sharedNumber("CJ", o.date, round);
      const QString receipt = save([&] { return storePurchaseReceipt(h, {{kGoodsA, 5, 4}, {kGoodsB, 3, 2}}); });
      checkAndReport(QStringLiteral("CJ"), receipt);

      DocHeader s;
      s.date = o.date;
      s.paid = 3;
      s.settlement = 1;
      if (o.sharedNumbers) s.number = sharedNumber("XS", o.date, round);
      const QString sale = save([&] { return storeSale(s, {{kGoodsA, 2, 9}}); });
      checkAndReport(QStringLiteral("XS"), sale);
    } catch (const SqlError& e) {
      report(QStringLiteral("ERROR ") + e.code() + QLatin1Char(' ') + e.message().simplified());
    } catch (const std::exception& e) {
      report(QStringLiteral("ERROR ") + QString::fromUtf8(e.what()).simplified());
    }
  }
  dm().ADOConn.close();
}

// A worker that checks one processing order; run only by ConcurrentChecks.
TEST(ConcurrentCheckWorker, DISABLED_CheckOne) {
  const QStringList parts = qEnvironmentVariable(kOrderVariable).split(QLatin1Char('|'));
  ASSERT_EQ(parts.size(), 3) << "started without an order";
  dm().ADOConn.open(parts[0]);
  signIn(parts[1]);
  try {
    const docs::ActionResult r = docs::runCheck(docs::kind("JG"), parts[2]);
    report(QStringLiteral("JG ") + parts[2] + QLatin1Char(' ') + statusText(r.status) + QLatin1Char(' ') +
           r.message.simplified());
  } catch (const std::exception& e) {
    report(QStringLiteral("ERROR ") + QString::fromUtf8(e.what()).simplified());
  }
  dm().ADOConn.close();
}

namespace {

class ConcurrentChecks : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped()) return;
    platform::clock::fix(QDateTime(QDate(2023, 5, 6), QTime(9, 30)));
    setSetting("cs_cs032", 0);
    setSetting("cs_kc", 1);
    addGoods(kGoodsA, "螺丝", 4);
    addGoods(kGoodsB, "螺母", 2);
    DocHeader h;
    h.date = QStringLiteral("2023-05-01");
    opening_ = storePurchaseReceipt(h, {{kGoodsA, kOpeningStock, 4}, {kGoodsB, kOpeningStock, 2}});
    const docs::ActionResult r = checkPurchaseReceipt(opening_);
    ASSERT_TRUE(r.posted()) << r.message.toStdString();
  }
  void TearDown() override {
    platform::clock::release();
    BooksTest::TearDown();
  }

  QString opening_;  // the receipt that brought the opening stock

  static QString operatorOf(int worker) { return QStringLiteral("操作员%1").arg(worker + 1); }

  // Starts the workers, waits for them and answers every line they reported.
  QStringList runWorkers(const QString& date, bool sharedNumbers) {
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int w = 0; w < kWorkers; ++w) {
      auto p = std::make_unique<QProcess>();
      QProcessEnvironment env = testing_support::childProcessEnvironment();
      env.insert(QString::fromLatin1(kOrderVariable),
                 QStringList{target_, operatorOf(w), date, QString::number(kRounds),
                             sharedNumbers ? QStringLiteral("shared") : QStringLiteral("own")}
                     .join(QLatin1Char('|')));
      p->setProcessEnvironment(env);
      p->setProcessChannelMode(QProcess::MergedChannels);
      p->start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_also_run_disabled_tests"),
                QStringLiteral("--gtest_filter=ConcurrentCheckWorker.DISABLED_Run")});
      workers.push_back(std::move(p));
    }
    QStringList lines;
    for (int w = 0; w < kWorkers; ++w) {
      QProcess& p = *workers[size_t(w)];
      EXPECT_TRUE(p.waitForFinished(240000)) << "worker " << w << " did not finish";
      const QString out = QString::fromUtf8(p.readAll());
      EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
      for (const QString& l : out.split(QLatin1Char('\n')))
        if (l.startsWith(QStringLiteral("@@ "))) lines << operatorOf(w) + QLatin1Char(' ') + l.mid(3).trimmed() + QLatin1Char(' ');
    }
    return lines;
  }

  // Starts `workers` workers that check the same processing order at once; answers what
  // they reported.
  QStringList checkAtOnce(const QString& number, int workers) {
    std::vector<std::unique_ptr<QProcess>> started;
    for (int w = 0; w < workers; ++w) {
      auto p = std::make_unique<QProcess>();
      QProcessEnvironment env = testing_support::childProcessEnvironment();
      env.insert(QString::fromLatin1(kOrderVariable), QStringList{target_, operatorOf(w), number}.join(QLatin1Char('|')));
      p->setProcessEnvironment(env);
      p->setProcessChannelMode(QProcess::MergedChannels);
      p->start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_also_run_disabled_tests"),
                QStringLiteral("--gtest_filter=ConcurrentCheckWorker.DISABLED_CheckOne")});
      started.push_back(std::move(p));
    }
    QStringList lines;
    for (auto& p : started) {
      EXPECT_TRUE(p->waitForFinished(120000));
      for (const QString& l : QString::fromUtf8(p->readAll()).split(QLatin1Char('\n')))
        if (l.startsWith(QStringLiteral("@@ "))) lines << l.mid(3).trimmed() + QLatin1Char(' ');
    }
    return lines;
  }

  // Every document of the kind: checked once, its ledger rows once, its cash row once, and
  // every line entered by the header's own operator.
  void expectPostedOnce(const char* header, const char* status, const char* lines, const char* flag, int linesPerDoc) {
    const QString h = QString::fromLatin1(header), st = QString::fromLatin1(status), l = QString::fromLatin1(lines);
    EXPECT_EQ(count("select count(*) from " + h + " where " + st + "<>1"), 0) << header << ": unchecked documents left";
    EXPECT_EQ(count("select count(*) from (select gl_djh from " + h + " group by gl_djh having count(*)>1) x"), 0)
        << header << ": a number carries two headers";
    EXPECT_EQ(count("select count(*) from " + l + " b where not exists (select 1 from " + h +
                    " a where a.gl_djh=b.gl_djh and a.a_name=b.a_name)"),
              0)
        << lines << ": a line sits in another operator's document";
    EXPECT_EQ(count("select count(*) from " + h + " a where (select count(*) from jxc_goodslist g where g.gl_djh=a.gl_djh "
                    "and g.gl_flag='" + QString::fromLatin1(flag) + "')<>" + QString::number(linesPerDoc)),
              0)
        << header << ": a document's ledger rows are missing or doubled";
  }

  void expectBooksHold() {
    const QStringList v = booksViolations();
    EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
  }
};

TEST_P(ConcurrentChecks, WorkersOnSharedGoodsPostEveryDocumentOnce) {
  const QStringList lines = runWorkers(QStringLiteral("2023-05-06"), false);
  int posted = 0;
  for (const QString& l : lines) {
    EXPECT_FALSE(l.contains(QStringLiteral(" ERROR "))) << l.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral(" POSTED "))) << l.toStdString();
    if (l.contains(QStringLiteral(" POSTED "))) ++posted;
  }
  EXPECT_EQ(posted, kWorkers * kRounds * 2);

  expectPostedOnce("jxc_jhd", "j_status", "jxc_jhsp", "cj", 2);
  expectPostedOnce("jxc_lsxsd", "ls_status", "jxc_lsxssp", "xs", 1);
  const int receipts = kWorkers * kRounds;
  EXPECT_EQ(count("select count(*) from jxc_jhd"), receipts + 1);
  EXPECT_EQ(count("select count(*) from jxc_lsxsd"), receipts);
  // Counters and stock: a lost update would leave them short.
  EXPECT_NEAR(num("select u_cgpl from jxc_user where u_sn='100001'"), receipts + 1, 1e-8);
  EXPECT_NEAR(num("select u_xspl from jxc_user where u_sn='100001'"), receipts, 1e-8);
  EXPECT_NEAR(num("select g_kc from jxc_goods where g_sn=?", {kGoodsA}), kOpeningStock + receipts * (5 - 2), 1e-8);
  EXPECT_NEAR(num("select g_kc from jxc_goods where g_sn=?", {kGoodsB}), kOpeningStock + receipts * 3, 1e-8);
  // One cash row per document paid, the running balance ending on their sum.
  EXPECT_EQ(count("select count(*) from jxc_xjyh where xj_chk='1' and gl_djh<>'' and gl_djh<>?", {opening_}), receipts * 2);
  EXPECT_NEAR(num("select xj_ljje from jxc_xjyh where xj_kmmc='现金' and xj_chk='1' order by xj_rq desc,id desc limit 1"),
              num("select sum(xj_je) from jxc_xjyh where xj_kmmc='现金' and xj_chk='1'"), 1e-8);
  expectBooksHold();
}

// Number clashes: every worker saves under the same numbers, as entry screens opened at the
// same moment do.  The operator who checks keeps the number; the others' documents, with
// only their own lines, move to fresh numbers that the check reports, and are posted there.
TEST_P(ConcurrentChecks, NumberClashesNeverMergeOrLoseADocument) {
  const QStringList lines = runWorkers(QStringLiteral("2023-05-07"), true);
  for (const QString& l : lines) {
    EXPECT_FALSE(l.contains(QStringLiteral(" ERROR "))) << l.toStdString();
    EXPECT_FALSE(l.contains(QStringLiteral(" ALREADY "))) << l.toStdString();
  }
  expectPostedOnce("jxc_jhd", "j_status", "jxc_jhsp", "cj", 2);
  expectPostedOnce("jxc_lsxsd", "ls_status", "jxc_lsxssp", "xs", 1);
  EXPECT_EQ(count("select count(*) from jxc_jhd"), kWorkers * kRounds + 1);
  EXPECT_EQ(count("select count(*) from jxc_lsxsd"), kWorkers * kRounds);
  expectBooksHold();
}

// Several operators check one processing order at the same moment: it is posted once, the
// others are told it is checked already.
TEST_P(ConcurrentChecks, OneProcessingOrderCheckedAtOnceIsPostedOnce) {
  const QString product = QStringLiteral("20000009");
  addGoods(product, "支架", 9);
  const QString n = QStringLiteral("JG23050600001");
  dm().execSql("insert into jxc_scjgdlb (gl_djh,g_sn,jg_sl,jg_rksl,jg_bfsl,jg_cb,jg_zcb,pl_flag,a_name) values "
               "(?,?,2,2,0,8,16,'1','测试员')",
               {n, product});
  dm().execSql("insert into jxc_scjgdpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,jg_rksl,ck_sn,pl_flag,a_name) "
               "values (?,?,?,2,4,8,4,16,4,'100001','1','测试员')",
               {n, product, kGoodsA});
  dm().execSql("insert into jxc_scjgd (gl_djh,ck_sn,de_sn,jg_scrq,jg_note,jg_status,jg_checker,jg_chkrq,u_sn,a_name) "
               "values (?,'100001','100002','2023-05-06 09:00','',0,'','','100001','测试员')",
               {n});
  const QStringList lines = checkAtOnce(n, kWorkers);
  ASSERT_EQ(lines.size(), kWorkers) << lines.join("\n").toStdString();
  int posted = 0;
  for (const QString& l : lines) {
    EXPECT_FALSE(l.contains(QStringLiteral("ERROR "))) << l.toStdString();
    if (l.contains(QStringLiteral(" POSTED "))) ++posted;
    else EXPECT_TRUE(l.contains(QStringLiteral(" ALREADY "))) << l.toStdString();
  }
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=?", {n}), 2);
  EXPECT_NEAR(num("select g_kc from jxc_goods where g_sn=?", {product}), 2, 1e-8);
  EXPECT_NEAR(num("select g_kc from jxc_goods where g_sn=?", {kGoodsA}), kOpeningStock - 4, 1e-8);
  expectBooksHold();
}

VERINTO_ENGINES(ConcurrentChecks);

}  // namespace
