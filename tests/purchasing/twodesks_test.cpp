// Two desks on one set, the second standing for another operator's program on its own
// connection: a purchase document saved for a supplier, into a warehouse or by a buyer the
// other desk deleted meanwhile.
#include <gtest/gtest.h>

#include "purchasing/orders.h"
#include "returnfixture.h"
#include "support/twodesks.h"

namespace {

class PurchaseTwoDesks : public ReturnTest {};
VERINTO_ENGINES(PurchaseTwoDesks);

// Receipt, purchase return and purchase order × supplier, warehouse and buyer.
TEST_P(PurchaseTwoDesks, ASaveNamingWhatTheOtherDeskDeletedIsRefusedWithTheLinesKept) {
  receive({{QStringLiteral("G1"), 10, 4}});
  const QString me = QStringLiteral("测试员");
  const std::unique_ptr<Connection> other = otherDesk();
  testing_support::expectSavesRefusedWhatTheOtherDeskDeleted(
      *other,
      {{"CJ", [&](const QString& n) { draftLine(n, me); },
        [](documents::DraftLines& d, const documents::TradeEntry& e) { purchasing::runSave(d, e); }, "jxc_jhd",
        "ghs_sn"},
       {"CT",
        [&](const QString& n) {
          books::exec(QStringLiteral("insert into jxc_thsp (gl_djh,a_name,g_sn,th_dj,th_sl,th_zsl,th_dzl,th_je,th_tax,"
                                     "th_taxdj,th_taxje,th_zje,dw_name,g_sptm,th_bz,id2,gl_djh2,idck) values "
                                     "(?,?,'G1',10,1,1,1,10,0,10,0,10,'个','','',0,'',0)"),
                      {n, me});
        },
        [](documents::DraftLines& d, const documents::TradeEntry& e) {
          purchasing::runReturnSave(d, e, {purchasing::prepareReturnSave(d, e).questions, {}});
        },
        "jxc_thd", "ghs_sn"},
       {"CD", 
        [&](const QString& n) {
          books::exec(QStringLiteral("insert into jxc_cgsp (gl_djh,g_sn,a_name,jh_sl,jh_zsl,jh_rksl,jh_dj,jh_taxdj,jh_tax,"
                                     "jh_dzl,jh_je,jh_zje,jh_taxje,jh_qxsl,dw_name) values (?,'G1',?,1,1,1,10,10,0,1,10,10,0,0,'个')"),
                      {n, me});
        },
        [](documents::DraftLines& d, const documents::TradeEntry& e) { purchasing::runOrderSave(d, e); }, "jxc_cgd",
        "ghs_sn"}},
      false, me);
}

}  // namespace
