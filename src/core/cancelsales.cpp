// Cancelling the check of sales (XS), sales returns (XT) and goods exchanges (XH).
#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/incomeexpense.h"
#include "core/cancelcheck.h"
#include "core/cancelframe.h"
#include "core/fifo.h"
#include "core/oplog.h"
#include "core/postingrows.h"
#include "core/rounding.h"
#include "core/stockcheck.h"
#include "core/stockstep.h"

using namespace books;
using namespace books::cancel;

namespace {

// Stock-out documents entered against a sale keep it checked.
QString stockOutGuard(const QString& number) {
  if (!exists(QStringLiteral("select gl_djh from jxc_cksp where gl_djh2=? limit 1"), {number})) return {};
  return QStringLiteral("该单据") + number + QStringLiteral("已有出库信息，不能取消审核！") + QStringLiteral("\r\n\r\n") +
         QStringLiteral("请在商品出库单中删除该单据的所有信息，") + QStringLiteral("\r\n\r\n") +
         QStringLiteral("然后再取消审核！");
}

QString saleReturned(const QString& number) {
  return standingReturn(number, QStringLiteral("xt"), QStringLiteral("jxc_lsxssp"));
}

// The layers a sales return made: one per line, of its whole quantity.
QString returnLayersInUse(const QString& number) {
  if (!fifoCosting()) return {};
  return layersInUse(number, expectedLayers(QStringLiteral("select g_sn,ck_sn,-sum(gl_sl) from jxc_goodslist where "
                                                           "gl_djh=? and gl_flag='xt' and g_sn<>'00000000' "
                                                           "group by g_sn,ck_sn order by g_sn,ck_sn"),
                                            {number}));
}

QString returnShortage(const QString& number, const QString& warehouse) {
  return stockShortageUnlessFifo(number, warehouse, QStringLiteral("XT"));
}

void deletePosCopies(const QString& number) {
  books::write(QStringLiteral("delete from jxc_posxsd where gl_djh=?"), {number});
  books::write(QStringLiteral("delete from jxc_posxssp where gl_djh=?"), {number});
}

}  // namespace

void unpostSale(Session& s) {
  const QString& number = s.number();
  if (!s.rightGranted()) return;
  if (!s.passes(stockOutGuard(number))) return;
  const CheckedHeader h = s.confirmedHeader();
  if (!h.found) return;
  if (!s.passes(saleReturned(number))) return;

  s.commitCancel(
      [&] {
        // Each ledger row once with its line; a line not shipped out moved only the book quantity.
        Rows rows = select(QStringLiteral("select a.id,a.g_sn,a.gl_sl,a.gl_kdrq,a.gl_flag,case when b.ls_cksl=0 "
                                          "then b.ls_cksl else b.ls_zsl end as stocked from jxc_goodslist a,"
                                          "jxc_lsxssp b where a.gl_djh=b.gl_djh and a.id2=b.id2 and "
                                          "a.g_sn<>'00000000' and a.g_sn=b.g_sn and a.gl_djh=? order by a.id"),
                           {number});
        stock::Step step;
        step.takeBackRows(rows, {.warehouse = h.warehouse,
                                 .counter = QStringLiteral("g_xspl"),
                                 .counterStep = 1,
                                 .sale = true});
        books::write(QStringLiteral("update jxc_lsxssp set ls_dhbz=0 where gl_djh=?"), {number});
        if (exists(QStringLiteral("select gl_djh from jxc_lsxsd where ls_dhbz=1 and gl_djh=? limit 1"), {number}))
          deletePosCopies(number);
        s.markUnchecked(QStringLiteral("ls_dhbz=0,ls_hkje=0,ls_yhje=case when ls_jsfs=0 then 0 else ls_yhje end"));

        removeIncomeOrExpense(number);
        step.finish(number);
        deleteDocumentMoney(number, h.partner, QStringLiteral("kh"), h.date);

        // The sales orders the lines came from: shipped quantities fall, never below 0, and a
        // row stays closed while what others delivered completes it.
        moveOrderProgress(number, true, -1);

        stock::takeBackBatches(number, {.consumed = true});
        stock::monthStep(h.date, h.warehouse);
        takeBackUsage(QStringLiteral("u_xspl"), h.handler);
      },
      [&] {
        repeatGuard(stockOutGuard(number));
        repeatGuard(saleReturned(number));
      });
}

void unpostSalesReturn(Session& s) {
  const QString& number = s.number();
  const CheckedHeader h = s.grantedHeader();
  if (!h.found) return;
  if (!s.passes(returnLayersInUse(number))) return;
  const QString asked = returnShortage(number, h.warehouse);
  if (!s.shortagePasses(asked)) return;

  s.commitCancel(
      [&] {
        // Return rows hold the quantity taken back as a negative number: the goods leave
        // again and the sold quantity rises.  A row that names the sale line it returns moved
        // only the book quantity.
        static constexpr ReturnedSource kSale{"jxc_lsxssp", "ls_",        "ls_cksl", "jxc_lsxsd",
                                              "ls_crk",     "jxc_xsthsp", "jxc_xsthd"};
        stock::Step step;
        qlonglong lastLink = 0;
        step.takeBackLedger(
            number, {.warehouse = h.warehouse, .counter = QStringLiteral("g_xspl"), .counterStep = 1, .sale = true},
            0,
            [&](stock::Movement& m) {
              lastLink = m.link;
              reopenReturnedLine(m, kSale);
            },
            true);
        reopenReturnedDocument(number, lastLink, kSale);
        if (exists(QStringLiteral("select gl_djh from jxc_xsthd where th_qk<>0 and th_qk is not null and gl_djh=? "
                                  "limit 1"),
                   {number}))
          deletePosCopies(number);
        s.markUnchecked(QStringLiteral("th_qk=0,th_hkje=0"));

        step.finish(number);
        deleteDocumentMoney(number, h.partner, QStringLiteral("kh"), h.date);

        stock::takeBackBatches(number, {.returned = true});
        stock::monthStep(h.date, h.warehouse);
        takeBackUsage(QStringLiteral("u_xspl"), h.handler);
      },
      [&] {
        repeatGuard(returnLayersInUse(number));
        repeatShortage(asked, returnShortage(number, h.warehouse));
      });
}

void unpostSalesExchange(Session& s) {
  const QString& number = s.number();
  const CheckedHeader h = s.grantedHeader();
  if (!h.found) return;

  s.commitCancel([&] {
    // Goods handed out (positive rows) come back; goods taken back (negative) leave again.
    stock::Step step;
    step.takeBackLedger(number, {.counter = QStringLiteral("g_xspl"), .counterStep = 1, .sale = true}, -1, {}, true);
    s.markUnchecked();

    step.finish(number);
    // The sale the exchange wrote under its own number goes with it.
    books::write(QStringLiteral("delete from jxc_lsxsd where gl_djh=?"), {number});
    books::write(QStringLiteral("delete from jxc_lsxssp where gl_djh=?"), {number});
    deletePartnerRows(number, h.partner, QStringLiteral("kh"), h.date, false);
    deleteCashRows(number);
    stock::monthStep(h.date, h.warehouse);
  });
}
