#pragma once
#include <QString>
#include <vector>

#include "db/datamodule.h"
#include "support/books.h"
#include "support/testsupport.h"

// A stored production plan written row by row, as the plan screen leaves it after its save
// (and check): the header, its product lines and their material lines.
namespace testing_support {

struct PlanProduct {
  QString product;
  double qty = 0;     // jg_sl
  double done = 0;    // jg_scsl
  double unitCost = 0;  // jg_cb
};
struct PlanMaterial {
  QString product, material, warehouse;
  double perUnit = 0;   // pl_sl
  double unitCost = 0;  // pl_dj
  QString note = {};
};
struct PlanRows {
  QString number;
  QString orderNo = QStringLiteral("DD-1");
  QString date = QStringLiteral("2023-05-08 09:00");
  QString delivery = QStringLiteral("2023-05-20");
  QString department = QStringLiteral("100001");
  QString handler = QStringLiteral("100001");
  QString note = QStringLiteral("计划备注");
  QString enteredBy = QStringLiteral("测试员");
  int status = 1;
  std::vector<PlanProduct> products;
  std::vector<PlanMaterial> materials = {};  // pl_zsl = pl_sl x the product's jg_sl
};

inline void storePlanRows(const PlanRows& p) {
  dm().execSql(QStringLiteral("insert into jxc_plan (gl_djh,jg_ddh,kh_sn,de_sn,u_sn,a_name,jg_jhrq,jg_rq,jg_note,"
                              "jg_status,jg_checker,jg_chkrq) values (?,?,'',?,?,?,?,?,?,?,'','')"),
               {p.number, p.orderNo, p.department, p.handler, p.enteredBy, p.delivery, p.date, p.note, p.status});
  for (const PlanProduct& l : p.products)
    dm().execSql(QStringLiteral("insert into jxc_planlb (gl_djh,g_sn,jg_sl,jg_scsl,jg_cb,jg_zcb,id2,a_name) "
                                "values (?,?,?,?,?,?,0,?)"),
                 {p.number, l.product, l.qty, l.done, l.unitCost, l.unitCost * l.qty, p.enteredBy});
  for (const PlanMaterial& m : p.materials) {
    double qty = 0;
    for (const PlanProduct& l : p.products)
      if (l.product == m.product) qty = l.qty;
    dm().execSql(QStringLiteral("insert into jxc_planpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,pl_jgzsl,"
                                "pl_note,ck_sn,a_name) values (?,?,?,?,?,?,?,?,0,?,?,?)"),
                 {p.number, m.product, m.material, m.perUnit, m.unitCost, m.unitCost * m.perUnit, m.perUnit * qty,
                  m.unitCost * m.perUnit * qty, m.note, m.warehouse, p.enteredBy});
  }
}

// The books of a plan's tests on both engines: two products and two materials (X: reference
// price 3, average cost 4; Y: 8 and 10), the clock at 2023-05-08 09:30.  The plan is the
// test's own (storePlanRows).
class PlanBooksTest : public BooksTest {
 public:
  static inline const QString kPlan = QStringLiteral("PL230508001");
  static inline const QString kP1 = QStringLiteral("51000001");
  static inline const QString kP2 = QStringLiteral("51000002");
  static inline const QString kX = QStringLiteral("52000001");
  static inline const QString kY = QStringLiteral("52000002");
  static inline const QString kMain = QStringLiteral("100001");
  static inline const QString kW = QStringLiteral("100002");

 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    platform::clock::fix(QDateTime(QDate(2023, 5, 8), QTime(9, 30)));
    addGoods(kP1, QStringLiteral("成品甲"));
    addGoods(kP2, QStringLiteral("成品乙"));
    addGoods(kX, QStringLiteral("材料X"), 3, 4);
    addGoods(kY, QStringLiteral("材料Y"), 8, 10);
  }
  void TearDown() override {
    platform::clock::release();
    BooksTest::TearDown();
  }
};

}  // namespace testing_support
