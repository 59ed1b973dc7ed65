#pragma once
#include <QDateTime>
#include <QString>

#include "core/bookssql.h"
#include "platform/clock.h"
#include "processing/bom.h"
#include "support/books.h"

// The goods and bills the processing and outsourcing order tests share: P (成品) made of X × 1
// and Y × 2, S (半成品) of Y × 1, both from warehouse 100002; N (成品) without a bill; X and Y
// (原材料) in stock there, 10 at 4 and 100 at 2, each in one FIFO batch.
namespace processing_fixture {

inline void goods(const QString& code, const QString& type, double purchasePrice, double averageCost) {
  testing_support::addGoods(code, code + QStringLiteral("名"), purchasePrice, averageCost);
  books::exec(QStringLiteral("update jxc_goods set g_lx=? where g_sn=?"), {type, code});
}

inline void seedBills() {
  const QString store = QStringLiteral("100002");
  goods("P", "成品", 0, 0);
  goods("S", "半成品", 0, 0);
  goods("N", "成品", 9, 7);
  goods("X", "原材料", 5, 4);
  goods("Y", "原材料", 2, 2);
  processing::addLine({.product = "P", .material = "X", .warehouse = store, .quantity = 1});
  processing::addLine({.product = "P", .material = "Y", .warehouse = store, .quantity = 2});
  processing::addLine({.product = "S", .material = "Y", .warehouse = store, .quantity = 1});
  books::exec(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('X','100002',10,4),"
                             "('Y','100002',100,2)"));
  books::exec(QStringLiteral("insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,gl_sysl,gl_dqkc,"
                             "ck_sn,id2) values ('cg','CG1','2023-05-01','X',4,10,40,10,0,'100002',1),"
                             "('cg','CG2','2023-05-01','Y',2,100,200,100,0,'100002',2)"));
}

// The day the order tests run on (6 May 2023 10:00, moving average, no stock test by
// warehouse) with the bills above; the test releases the clock.
inline void startBillDay() {
  platform::clock::fix(QDateTime(QDate(2023, 5, 6), QTime(10, 0)));
  testing_support::setSetting(QStringLiteral("cs_cs032"), 0);
  testing_support::setSetting(QStringLiteral("cs_kc"), 0);
  seedBills();
}

}  // namespace processing_fixture
