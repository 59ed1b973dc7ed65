// Cancelling the check of purchase receipts (CJ) and purchase returns (CT).
#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/incomeexpense.h"
#include "core/cancelcheck.h"
#include "core/cancelframe.h"
#include "core/fifo.h"
#include "core/oplog.h"
#include "core/postingrows.h"
#include "core/purchaseposting.h"
#include "core/rounding.h"
#include "core/stockcheck.h"
#include "core/stockstep.h"

using namespace books;
using namespace books::cancel;

namespace {

// Stock-in documents entered against a receipt keep it checked.
QString stockInGuard(const QString& number) {
  if (!exists(QStringLiteral("select gl_djh from jxc_rksp where gl_djh=? limit 1"), {number})) return {};
  return QStringLiteral("该单据") + number + QStringLiteral("已有入库信息，不能取消审核！") + QStringLiteral("\r\n\r\n") +
         QStringLiteral("请在商品入库单中删除该单据的所有信息，") + QStringLiteral("\r\n\r\n") +
         QStringLiteral("然后再取消审核！");
}

// The layers a receipt made: one per ledger row with a quantity.
std::vector<ExpectedLayer> receiptLayers(const QString& number) {
  return expectedLayers(QStringLiteral("select g_sn,ck_sn,sum(gl_sl) from jxc_goodslist where gl_djh=? and "
                                       "gl_flag='cj' and g_sn<>'00000000' group by g_sn,ck_sn order by g_sn,ck_sn"),
                        {number});
}

QString receiptShortage(const QString& number, const QString& warehouse) {
  return stockShortageUnlessFifo(number, warehouse, QStringLiteral("CJ"));
}

QString receiptLayersInUse(const QString& number) {
  return fifoCosting() ? layersInUse(number, receiptLayers(number)) : QString();
}

// After a receipt is gone, the goods' last purchase price and supplier are those of the
// latest purchase receipt row still in the ledger (left as they are when there is none):
// a cancelled document leaves no trace in what the screens propose.
void restoreLastPurchase(const QStringList& goodsList) {
  for (const QString& goods : goodsList) {
    Rows last = firstRow(QStringLiteral("select gl_dj,ghs_sn from jxc_goodslist where g_sn=? and gl_flag='cj' "
                                        "order by id desc limit 1"),
                         {goods});
    if (last.empty()) continue;
    books::write(QStringLiteral("update jxc_goods set g_scjj=?,ghs_sn=? where g_sn=?"),
                 {round8(last.num(0, 0)), last.str(0, 1), goods});
  }
}

}  // namespace

void unpostPurchaseReceipt(Session& s) {
  const QString& number = s.number();
  if (!s.rightGranted()) return;
  if (!s.passes(stockInGuard(number))) return;
  const CheckedHeader h = s.confirmedHeader();
  if (!h.found) return;
  if (!s.passes(receiptLayersInUse(number))) return;
  const QString asked = receiptShortage(number, h.warehouse);
  if (!s.shortagePasses(asked)) return;

  s.commitCancel(
      [&] {
        // Each ledger row with its line; a line not yet received into stock moved only the
        // book quantity.
        Rows rows = select(QStringLiteral("select a.id,a.g_sn,a.gl_sl,a.gl_dj,a.gl_kdrq,a.gl_flag,case when "
                                          "b.jh_rksl=0 then b.jh_rksl else b.jh_zsl end as stocked from "
                                          "jxc_goodslist a,jxc_jhsp b where a.gl_djh=b.gl_djh and a.id2=b.id2 and "
                                          "a.g_sn=b.g_sn and a.g_sn<>'00000000' and a.gl_djh=? order by a.id"),
                           {number});
        stock::Step step;
        QStringList goodsList;
        for (const stock::Movement& m : step.takeBackRows(rows, {.warehouse = h.warehouse,
                                                                 .counter = QStringLiteral("g_cgpl"),
                                                                 .counterStep = 1,
                                                                 .refreshAverage = true}))
          if (!goodsList.contains(m.goods)) goodsList << m.goods;

        // The discount of a receipt settled at the amount paid is the check's: back to the saved 0.
        s.markUnchecked(QStringLiteral("j_hkje=0,j_yhje=case when j_jsfs=0 then 0 else j_yhje end"));
        step.finish(number);
        restoreLastPurchase(goodsList);

        deleteDocumentMoney(number, h.partner, QStringLiteral("ghs"), h.date);
        removeIncomeOrExpense(number);

        // The purchase orders the lines came from: received quantities fall, never below 0, and
        // a row stays closed while what others received completes it.
        moveOrderProgress(number, false, -1);

        stock::takeBackBatches(number, {.made = true});
        stock::monthStep(h.date, h.warehouse);
        takeBackUsage(QStringLiteral("u_cgpl"), h.handler);
      },
      [&] {
        repeatGuard(stockInGuard(number));
        repeatGuard(receiptLayersInUse(number));
        repeatShortage(asked, receiptShortage(number, h.warehouse));
      });
}

void unpostPurchaseReturn(Session& s) {
  const QString& number = s.number();
  const CheckedHeader h = s.grantedHeader();
  if (!h.found) return;

  s.commitCancel([&] {
    // Return rows hold the negative quantity taken out; the goods come back.  A row that
    // names the receipt line it returns moved only the book quantity.
    static constexpr ReturnedSource kReceipt{"jxc_jhsp", "jh_", "jh_rksl", "jxc_jhd", "j_crk", "jxc_thsp", "jxc_thd"};
    stock::Step step;
    qlonglong lastLink = 0;
    step.takeBackLedger(
        number,
        {.warehouse = h.warehouse, .counter = QStringLiteral("g_cgpl"), .counterStep = -1, .refreshAverage = true}, 0,
        [&](stock::Movement& m) {
          lastLink = m.link;
          reopenReturnedLine(m, kReceipt);
        },
        true);
    reopenReturnedDocument(number, lastLink, kReceipt);

    s.markUnchecked(QStringLiteral("th_hkje=0"));
    step.finish(number);

    deleteDocumentMoney(number, h.partner, QStringLiteral("ghs"), h.date);
    removeIncomeOrExpense(number);

    stock::takeBackBatches(number, {.consumed = true});
    stock::monthStep(h.date, h.warehouse);
    takeBackUsage(QStringLiteral("u_cgpl"), h.handler);
  });
}
