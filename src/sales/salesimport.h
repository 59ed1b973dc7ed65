#pragma once
#include <QString>
#include <vector>

#include "documents/draftlines.h"
#include "documents/excellines.h"

// Sales lines from an Excel workbook without widgets, for a sales order or a delivery being
// entered.  The first sheet is read by position (goods code, goods name, unit price, discount
// rate, quantity, line remark; the first row holds headings).  Every row is staged for the
// operator in jxc_tempspxf2 with its status in ghs_sn ("0" importable, "1" importable with a
// warning, "2" refused) and its verdict in ts_note; the copy takes the rows with status 0 or 1.
namespace sales {

enum class SalesImportTarget { Order, Delivery };

struct SalesExcelRow {
  QString code, name, price, discount, qty, remark;  // trimmed cell texts, "" for empty cells
};

// Throws platform::excel::WorkbookError when the file is no workbook.
std::vector<SalesExcelRow> readSalesExcelRows(const QString& path);

// The verdict of a row: the workbook checks every import shares (unknown goods, a name that
// differs, an empty or non-positive quantity, a cell that is no number), then the price: an
// order refuses an empty price ("单价不能为空") and a price not above 0 ("单价不能为零或负数"); a
// delivery only a negative one ("单价不能为负数"), an empty or 0 price taking the customer's.
// A goods counts as known only with a stock row in the document's warehouse.
documents::LineVerdict judgeSalesExcelRow(SalesImportTarget target, const SalesExcelRow& row,
                                          const documents::ExcelGoods& goods);
// The discount rate of a cell: empty, "0" or not a number reads as 1.
double salesExcelDiscount(const QString& cell);

struct SalesImportContext {
  QString operatorName;
  QString warehouseSn;  // the document's warehouse: the goods must have a stock row there
  QString customerSn;   // a delivery's customer, whose price fills a price of 0
  QString date;         // the document's date "yyyy-MM-dd": the date of the cost price
};

// Stages the rows, in one transaction, in place of the operator's earlier staging rows.
// Costed rows (status 0 or 1): an order at the cost price of the date; a delivery under FIFO
// at the oldest batch with a unit left (which the row names), else at the cost price of the
// date.  A delivery row carries tax at the default rate (cs_tax).
documents::ExcelStaging stageSalesExcelRows(SalesImportTarget target, const SalesImportContext& context,
                                            const std::vector<SalesExcelRow>& rows);

// Copies the operator's staged rows with status 0 or 1 into the document being entered (one
// INSERT … SELECT in sheet order under the draft's own number, in one transaction) and empties
// the staging rows; lines inserted.  Order lines carry no tax; delivery lines start delivered
// (ls_cksl = quantity) unless stock-out documents are kept separately (cs_spck).
int copyStagedSalesRows(SalesImportTarget target, documents::DraftLines& draft);

}  // namespace sales
