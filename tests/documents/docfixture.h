#pragma once
// Documents being entered on a ready account set (both engines): the operator "测试员"
// signed in, the clock at 2023-05-06 10:00 and two goods.
#include <QDateTime>

#include "core/documentkinds.h"
#include "db/datamodule.h"
#include "platform/clock.h"
#include "support/books.h"

// The operator signed in.
inline const QString kMe = QStringLiteral("测试员");

class DocumentsTest : public testing_support::BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    platform::clock::fix(QDateTime(QDate(2023, 5, 6), QTime(10, 0)));
    testing_support::addGoods(QStringLiteral("G1"), QStringLiteral("螺丝"), 10, 10);
    testing_support::addGoods(QStringLiteral("G2"), QStringLiteral("螺母"), 4, 4);
  }
  void TearDown() override {
    platform::clock::release();
    BooksTest::TearDown();
  }
  static const docs::DocumentKind& receipt() { return docs::kind("CJ"); }

  // A receipt line stored as an entry screen stores it (no header).
  static void draftLine(const QString& number, const QString& op, const QString& goods = QStringLiteral("G1"),
                        double qty = 1, double price = 10) {
    dm().execSql(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,a_name,jh_sl,jh_zsl,jh_rksl,jh_dj,jh_taxdj,jh_tax,jh_dzl,"
                                "jh_je,jh_zje,jh_taxje,jh_qxsl,dw_name) values (?,?,?,?,?,?,?,?,0,1,?,?,0,0,'个')"),
                 {number, goods, op, qty, qty, qty, price, price, qty * price, qty * price});
  }
  static int linesOf(const QString& number, const QString& op) {
    return testing_support::count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh=? and a_name=?"), {number, op});
  }
};
