#pragma once
#include <QString>
#include <QStringList>

// The stocktake (库存盘点单, PD): its posting, run by the kind's
// check (docs::runCheck, core/docactions.h) inside the check's transaction once the header is
// marked checked.
//
// The book quantities of every line are read again from the warehouse's stock row at this
// moment and written onto the line (kc_sl, kc_zsl and the difference amount pd_zje), so the
// ledger, the stock row and the goods' total agree even when stock moved between entry and
// check.  Each line whose count differs from its book quantity gives one goods-ledger row
// "pd" (signed difference, partner name "库存盘点", id2 = the line's id) through the core's
// stock step: the stock row becomes the count (made at the line's cost when the goods had
// none), the goods' total moves by the difference and the warehouse's ledger of the goods is
// walked from the row.  The sum of the rows' amounts, when not 0, is one checked expense
// (shortage) or income (surplus) "商品盘点单" + number + "成本差额"; the log says
// "库存盘点单通过…审核，共N个商品".
//
// Under FIFO costing each line counts one open batch of the warehouse (jxc_rklist named by
// the line's goods, gl_djh2 and idck): its book quantity is that batch's open quantity at
// this moment, the ledger rows are written as above, the stock row and the goods' total move
// by each line's difference (the count less the batch), and then the counted batch is closed
// (open quantity 0; never deleted, since consumption rows of earlier documents may name it)
// and each line makes one "pd" batch under the stocktake's number holding the count at the
// line's price, dated as the counted batch and keyed by the line's id2.  A line whose batch
// is gone, or two lines naming one batch, refuse the check.
//
// Under FIFO a line may also change the counted batch's price: the batch held its book
// quantity at the batch's price and the line's "pd" batch holds the count at the line's, so
// the ledger row carries the line's difference amount plus the revaluation book × (line price
// − batch price) (rounded as the difference amount is), and a line whose count equals its book
// still gives a row (quantity 0) when the revaluation is not 0.  The batches' value and the
// ledger's stock value then move alike, and the expense or income row books both.
//
// A header whose handler or warehouse is gone, or a line whose goods is gone, refuses the
// check (CoreError).
void postStocktake(const QString& number);

// Why a pending stocktake may not be checked (the kind's check refusal, repeated inside the
// check's transaction): the first ledger row by id, with a number, of its warehouse and a
// counted goods, dated after its stored date followed by " 23:59:59", that is after its day
// for a date alone and after its minute for a date with a time ("在【date】日期之后盘点的商品
// 已发生业务，，…不能盘点，该盘点单 number 已作废！"; the stocktake stays pending).  "" when
// it may be checked or is not pending.  Before it, under moving average, the refusal of a
// goods counted twice (stocktakeRepeatedGoodsRefusal).
QString stocktakeCheckRefusal(const QString& number);

// Under moving average a stocktake counts each goods of its warehouse on one line, as its
// entry keeps it: a goods on two lines (an import, or two operators under one number) is
// refused with the entry's own message and the goods' code ("该商品已经存在，不能重复盘点！"
// …"商品编号：code"); "" when each goods is counted once, and always under FIFO, whose
// lines count batches.
QString stocktakeRepeatedGoodsRefusal(const QString& number);

// Under FIFO: why the lines of the stocktake cannot name their batches in the warehouse
// ("盘点的批次【goods number】已经不存在，" or "…重复盘点，"; "" when each line names one
// batch of its own).
QString countedBatchRefusal(const QString& number, const QString& warehouse);

// The difference amount of a stocktake line: (counted − book) × cost price, rounded to the
// total decimals when totals have their own decimals (cs_zjews), else kept to 8 places.
double stocktakeDifferenceAmount(double counted, double book, double price);
// The same rule over a line of jxc_kcpdsp (pd_sl, kc_sl, pd_dj) as an SQL expression.
QString stocktakeDifferenceSql();

// The goods of a stocktake whose book quantities were 0 when it was checked: the stock rows
// its check may have made, which its cancel drops again once they hold nothing.
QStringList stocktakeGoodsCountedFromNothing(const QString& number);
