#pragma once
// Stock documents (transfers, and through lossfixture.h losses and overflows) on a ready
// account set (both engines): "测试员" signed in, the clock at 2023-05-06 10:00, goods G1
// (螺丝, price 10) and G2 (螺母, 4), the main warehouse 100001 and a second one 100002; goods
// come into stock by checked purchase receipts.
#include <QTemporaryDir>
#include <vector>

#include "core/bookssql.h"
#include "core/docactions.h"
#include "core/doccheck.h"
#include "core/lossposting.h"
#include "documents/docfixture.h"
#include "documents/draftlines.h"
#include "inventory/transferlines.h"

namespace transfertest {

inline const QString kMain = QStringLiteral("100001");
inline const QString kSecond = QStringLiteral("100002");

struct TLine {
  QString goods;
  double qty = 0;
  double price = 0;
  double factor = 1;
  QString lotDoc = {};
  qlonglong lotKey = 0;
  QString unit = QStringLiteral("个");
};

}  // namespace transfertest

class TransferTest : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (testing_support::count(QStringLiteral("select count(*) from jxc_ckxx where ck_sn=?"), {transfertest::kSecond}) == 0)
      testing_support::addWarehouse(transfertest::kSecond, QStringLiteral("分仓库"));
    testing_support::setSetting(QStringLiteral("cs_kc"), 0);
    testing_support::setSetting(QStringLiteral("cs_dbdj"), 0);
  }
  void TearDown() override {
    books::testhooks::failAtStatement(0);
    draft_.reset();
    DocumentsTest::TearDown();
  }
  static void costMethod(int method) { testing_support::setSetting(QStringLiteral("cs_cs032"), method); }

  // A checked purchase receipt of the goods into the warehouse; its number.
  static QString receive(const QString& goods, double qty, double price, const QString& warehouse = transfertest::kMain,
                         const QString& date = QStringLiteral("2023-05-01")) {
    testing_support::DocHeader h;
    h.date = date;
    h.warehouse = warehouse;
    const QString number = testing_support::storePurchaseReceipt(h, {{goods, qty, price}});
    const docs::ActionResult r = checkPurchaseReceipt(number);
    EXPECT_TRUE(r.posted()) << r.message.toStdString();
    return number;
  }
  // A saved, unchecked transfer as the screen stores it; its number.
  static QString storeTransfer(const std::vector<transfertest::TLine>& lines, const QString& from = transfertest::kMain,
                               const QString& to = transfertest::kSecond,
                               const QString& date = QStringLiteral("2023-05-06 09:30")) {
    const QString number = documents::DraftLines::freeNumber(docs::kind("DB"), date.left(10));
    for (const transfertest::TLine& l : lines)
      books::exec(QStringLiteral("insert into jxc_dbsp (gl_djh,g_sn,a_name,db_sl,db_dj,db_sj,db_zje,db_zsl,dw_name,g_sptm,"
                                 "gl_djh2,idck) values (?,?,?,?,?,0,?,?,?,'',?,?)"),
                  {number, l.goods, kMe, l.qty, l.price, l.qty * l.price, l.qty * l.factor, l.unit, l.lotDoc, l.lotKey});
    books::exec(QStringLiteral("insert into jxc_kcdbd (gl_djh,ck_out,ck_in,db_dbrq,db_status,db_checker,db_chkrq,u_sn,"
                               "db_note,a_name) values (?,?,?,?,0,'','','100001','补货',?)"),
                {number, from, to, date, kMe});
    return number;
  }
  static void expectPosted(const docs::ActionResult& r) {
    ASSERT_EQ(r.status, docs::ActionResult::Status::Posted) << r.message.toStdString();
  }
  // A stock document's check by its prefix (DB, BS, BY), the shortage question answered.
  static docs::ActionResult checkStockDoc(const QString& number, bool accepted = false) {
    if (number.startsWith(QLatin1String("BY"))) return checkOverflow(number);
    if (number.startsWith(QLatin1String("BS"))) return checkLoss(number, accepted);
    return checkTransfer(number, accepted);
  }
  // Cancels a stock document's check (its kind by prefix), answering every question "Yes";
  // a refusal comes back as the result.
  static docs::ActionResult cancelChecked(const QString& number) {
    const docs::DocumentKind& k = docs::kind(number.left(2).toLatin1().constData());
    const docs::Prepared p = docs::prepareCancel(k, number);
    if (p.refused()) {
      docs::ActionResult r;
      r.status = docs::ActionResult::Status::Refused;
      r.message = p.refusal;
      return r;
    }
    return docs::runCancel(k, number, {p.questions});
  }
  // The tables whose rows differ, with both versions.
  static std::string tableDifferences(const QMap<QString, QString>& a, const QMap<QString, QString>& b) {
    std::string out;
    for (auto it = a.constBegin(); it != a.constEnd(); ++it)
      if (b.value(it.key()) != it.value())
        out += it.key().toStdString() + ":\n" + it.value().toStdString() + "\n--\n" + b.value(it.key()).toStdString();
    return out;
  }
  // The books and the stock documents' headers (status, checker, check date).
  static QString stockBooks() {
    QString out = testing_support::booksSnapshot();
    for (const char* sql : {"select gl_djh||'/'||bs_status||'/'||bs_checker||'/'||bs_chkrq from jxc_bsd order by id",
                            "select gl_djh||'/'||by_status||'/'||by_checker||'/'||by_chkrq from jxc_byd order by id",
                            "select gl_djh||'/'||db_status||'/'||db_checker||'/'||db_chkrq from jxc_kcdbd order by id"}) {
      const books::Rows r = books::select(QString::fromUtf8(sql));
      for (int i = 0; i < r.size(); ++i) out += r.str(i, 0) + "|";
    }
    return out;
  }
  static double stock(const QString& goods, const QString& warehouse) {
    return testing_support::num(QStringLiteral("select coalesce(sum(kc_zsl),0) from jxc_kcsp where g_sn=? and ck_sn=?"),
                                {goods, warehouse});
  }
  static double averageCost(const QString& goods, const QString& warehouse) {
    return testing_support::num(QStringLiteral("select kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?"), {goods, warehouse});
  }
  static QString lastLog() {
    return testing_support::text(QStringLiteral("select log_note from jxc_log order by id desc limit 1"));
  }
  documents::DraftLines& draft() {
    if (!draft_)
      draft_ = std::make_unique<documents::DraftLines>(docs::kind("DB"), kMe, QStringLiteral("2023-05-06"));
    return *draft_;
  }
  static inventory::TransferSource source() { return {transfertest::kMain, QStringLiteral("2023-05-06")}; }

  QString tempDir() const { return files_.path(); }

  std::unique_ptr<documents::DraftLines> draft_;
  QTemporaryDir files_;
};
