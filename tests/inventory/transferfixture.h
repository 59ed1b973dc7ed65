#pragma once
// Stock transfers on a ready account set (both engines): "测试员" signed in, the clock at
// 2023-05-06 10:00, goods G1 (螺丝, price 10) and G2 (螺母, 4), the main warehouse 100001 and
// a second one 100002; goods come into stock by checked purchase receipts.
#include <QTemporaryDir>
#include <vector>

#include "core/bookssql.h"
#include "core/doccheck.h"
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
