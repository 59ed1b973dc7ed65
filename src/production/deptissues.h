#pragma once
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/docactions.h"
#include "db/database.h"
#include "documents/departments.h"
#include "documents/draftlines.h"
#include "documents/excellines.h"
#include "documents/pendingdocs.h"
#include "documents/tradeentry.h"

// The department material issue (部门领用单, prefix LY) as its screen needs it, without
// widgets: the lines (picked, scanned, from a bill of materials, a receipt's whole issue),
// saving the issue being entered, the pending documents, the query views and the print
// variables.  The check and its cancel go through the kind's description (docs::runCheck,
// docs::prepareCancel/runCancel; posting in core/deptposting.h).
//
// A screen saves in two steps:
//   docs::Prepared p = prepareIssueSave(draft, entry);
//   for (q : p.questions) if (!ask(q)) return;   // the shortage question, the confirmation
//   if (p.refused()) { show(p.refusal); return; }
//   SaveResult r = runIssueSave(draft, entry, p.questions);
//   if (!r.message.isEmpty()) show(r.message);  // a check that refused: the issue is pending
namespace production {

const docs::DocumentKind& issueKind();

// What the entry tab shows.
using IssueEntry = documents::DepartmentEntry;  // the department: key selectedDeptSn

// The refusals in order ("单据中没有业务发生，不能保存！", "请选择经办人！", "请选择仓库！",
// "请选择领用部门！"), then the warehouse's shortage (a question with negative stock allowed,
// else a refusal) and the confirmation by the check-on-save setting.
docs::Prepared prepareIssueSave(const documents::DraftLines& draft, const IssueEntry& entry);
// In one transaction: the number re-check, the header (its total the sum of the document's own
// lines), and, when saving means checking, the approval precheck and the check with the
// questions `accepted` (a check that refuses leaves the issue saved and pending, with the
// reason).  Without the check the log gets "增加未审核部门领用单…，共N种商品".
documents::SaveResult runIssueSave(documents::DraftLines& draft, const IssueEntry& entry, const QStringList& accepted);

// ---- Lines ----
// The cost a new line of the goods takes in the warehouse, per base unit, whichever way it
// comes in (the line editor, the picker's quick add, a scan, the import): under FIFO the oldest
// batch with at least `qty` left (the quantity the line takes), which the line then names; otherwise, and under FIFO without
// such a batch, the cost on the issue's date `date` ("yyyy-MM-dd"): the fixed cost of a goods
// that has one, else the average in the warehouse on that date.
struct IssueCost {
  double price = 0;
  QString lotNumber;
  qlonglong lotKey = 0;
};
IssueCost proposeIssueCost(const QString& goods, const QString& warehouse, const QString& date, double qty = 1);

// One line of `qty` units of `unit` ("" the base unit) at the cost proposed on the draft's
// date, through the draft; answers its id.
qlonglong addIssueLine(documents::DraftLines& draft, const QString& goods, double qty, const QString& warehouse,
                       const QString& unit = {}, const QString& remark = {});

// The goods picker: the enabled goods the warehouse holds a stock row of (with stock only,
// negative stock not allowed), by class; the operator's staged rows (jxc_tempspxf2), staging
// `qty` of each goods at the cost proposed on the issue's date, and the copy into the issue
// being entered or a pending issue (whose total follows).
Statement issueGoodsList(const QString& warehouse, const QString& classCode);
Statement stagedIssueRows(const QString& operatorName);
int stageIssueGoods(const QStringList& goods, double qty, const QString& warehouse, const QString& date,
                    const QString& operatorName);
int copyStagedIntoIssue(documents::DraftLines& draft);
documents::PendingCopy copyStagedIntoPendingIssue(const QString& number, const QString& operatorName);

// What the line editor shows of one line: quantity, unit cost and remark; none when the line is gone.
struct IssueLineFields {
  double qty = 0, price = 0;
  QString remark;
};
std::optional<IssueLineFields> issueLineFields(qlonglong lineId);

// The departments (de_name, de_sn) in list order.
Statement departments();
// The same, read: what a screen fills its department choices from.
using documents::DepartmentRow;
using documents::departmentRows;

// "删除" on the entry tab of an issue, a return, a production receipt or return: every line of
// the goods the operator entered under the document's number goes (another operator's lines
// under it stay), in one transaction; how many.
int removeEntryGoods(const documents::DraftLines& draft, const QString& goods);

// A line's remark as entered: cut at the first "，" and at 32 characters.
QString issueRemark(const QString& typed);

// ---- Barcode entry ----
struct IssueScanOptions {
  bool refuseRepeatedGoods = false;  // "同一条码不能重复添加商品(&Y)"
  bool shortageAccepted = false;     // the shortage question was answered Yes
};
struct IssueScan {
  // Short: refused (message); Ask: the shortage question (message), scanned again with
  // shortageAccepted on Yes.
  enum class Status { Empty, NotFound, AlreadyAdded, Short, Ask, Added, Merged };
  Status status = Status::Empty;
  QString message;  // NotFound, AlreadyAdded: the text to show
  QString goods;
  qlonglong lineId = 0;
};
// One scan into the issue being entered: the goods by its barcode, or (auxiliary units on) by a
// unit's barcode, which gives a line of one such unit (a carton of 12: ly_zsl 12, its cost 12 ×
// the base cost); only a goods the warehouse holds a stock row of (with stock, negative stock
// not allowed).  Under moving average a stock below the unit's quantity is refused, or asked
// about with negative stock allowed; under FIFO a goods without a batch of at least 1 is
// refused.  With merged scans (cs_possk) the operator's line of the same goods and barcode
// gains 1.
IssueScan scanIssueBarcode(documents::DraftLines& draft, const QString& scanned, const QString& warehouse,
                           const IssueScanOptions& options);

// ---- Bill of materials ("材料套料领用") ----
// The materials of `qty` products by the product's bill, each needed quantity (pl_sl × qty, in
// the material's base unit, no batch named) as one line in the issue's warehouse.
// prepare, under moving average: the first material the warehouse's stock row cannot cover,
// else the first the warehouse has no stock row of: "至少一个配料：" + code + "，库存数量小于出库数
// 量，不能出库！", or with negative stock allowed the question "…，出库后将产生负库存，继续出库吗?".
// Under FIFO nothing is asked: each material is tested on its own when added.
docs::Prepared prepareBillLines(const QString& product, double qty, const QString& warehouse);
struct BillLines {
  int added = 0;
  QString note;      // product name + "：【数量：" + qty + "】  配料领用出库。" when lines were added
  QString shortage;  // FIFO: the short materials, each "配料编号：…，名称：…，\r\n", then "库存不足，不能出库。"
};
// Adds the lines: under moving average every material (at its stock row's cost in the warehouse,
// at the goods' average without one); under FIFO every material whose batches in the warehouse
// hold the needed quantity, at a batch's price (the short ones are left out and listed).  The
// totals are rounded to the total decimals when they are their own, else to the money decimals.
BillLines addBillLines(documents::DraftLines& draft, const QString& product, double qty, const QString& warehouse);

// ---- Excel import (模板文件/部门领用单模板.xlsx: code, name, quantity, remark) ----
struct IssueSheetRow {
  QString code, name, qty, remark;  // trimmed cell texts
};
// The first sheet's rows below its heading row.  Throws platform::excel::WorkbookError.
std::vector<IssueSheetRow> readIssueSheet(const QString& path);
// The verdict of a row in the issue's warehouse, the tests in this order, a later one
// replacing an earlier: 0 "可顺利导入"; 2 "商品不存在" when the warehouse holds no stock row of
// the code; 1 "商品名称和编号不一致" (imported) when the name cell differs from the goods' name
// as the warehouse's stock row finds it, so a goods the warehouse has no row of is imported
// when its name cell is filled; then 2 "数量不能为空", "数量格式不正确", "数量不能为零或负数".
// A code no goods has stays "商品不存在" whatever its name cell: no line may name a goods that
// does not exist.
documents::LineVerdict judgeIssueRow(const IssueSheetRow& row, const QString& warehouse);
// Stages the rows for the operator at the cost proposed in the warehouse on the issue's date
// `date` (the operator's staging rows are replaced), in one transaction.
documents::ExcelStaging stageIssueSheet(const QString& path, const QString& warehouse, const QString& date,
                                        const QString& operatorName);
// Copies the staged rows with status 0 or 1 into the issue being entered; how many.
int importStagedIssueLines(documents::DraftLines& draft);

// ---- Whole issue of a purchase receipt ----
// Copies every line of the receipt into the issue being entered at the receipt's price and
// amount, each naming the receipt's batch; answers the receipt's warehouse, handler and note
// (the department stays as chosen).  Empty when the receipt is not found.
IssueEntry issueWholeReceipt(documents::DraftLines& draft, const QString& receipt);

// ---- Lists ----
Statement entryIssueLines(const QString& number, const QString& operatorName);
Statement issueLinesOf(const QString& number);
// Pending issues whose number and note both contain the key, by number.
Statement pendingIssues(const QString& key);

struct IssueQuery {
  QDate from, to;
  QString warehouse = {}, department = {};  // "" every one
  QString departmentName = {};              // contained in the department's name ("" any)
  QString key = {};  // 单据表: in the number; 汇总表, 明细表: in the goods' code, name, pinyin or spec;
                     // "综合查询": in the number, note, goods code, pinyin or name
};
Statement checkedIssues(const IssueQuery& q);  // 单据表
// 汇总表: per department and goods, the base quantities and costs, by department then goods.
Statement issueSummary(const IssueQuery& q);
// The summary's lower list: the checked lines of the goods of one department ("-1" any).
Statement issuesOfGoods(const QString& goods, const QString& department, const IssueQuery& q);
Statement issueDetails(const IssueQuery& q);      // 明细表: the "ly" ledger rows, newest first
Statement issueDepartments(const IssueQuery& q);  // 部门表: per department (the key does not apply)
// The same views of a kind (ly_flag `flag`, ledger code `ledgerFlag`): the return's use them.
Statement deptSummary(int flag, const IssueQuery& q);
Statement deptLinesOfGoods(int flag, const QString& goods, const QString& department, const IssueQuery& q);
Statement deptLedger(const QString& ledgerFlag, const IssueQuery& q);
// "综合查询": each line of the checked issues in the range, issued (sl), returned (thsl) and
// written off as consumed (xhsl, ly_qxsl) in the line's unit, newest issue first.
Statement issueOverview(const IssueQuery& q);

// ---- Pending documents ----
documents::PendingChange deletePendingIssue(const QString& number);
documents::LineDeletion deletePendingIssueLine(const QString& number, qlonglong lineId);
// The header's total from the document's own lines.
void rewriteIssueTotal(const QString& number);

// ---- Shared with the department return (same tables, ly_flag and the sign of the total by kind) ----
// The confirmation of the save by the kind's check-on-save setting (the return asks the issue's
// words).
QString deptSaveQuestion(const docs::DocumentKind& kind);
// The save's refusals in order; "" when none.
QString deptSaveRefusal(const documents::DraftLines& draft, const IssueEntry& entry);
// The save in one transaction: the header of the kind (ly_flag and total signed by its
// amountSign, the total from the operator's own lines), then the check when saving checks.
documents::SaveResult runDeptSave(const docs::DocumentKind& kind, documents::DraftLines& draft, const IssueEntry& entry,
                                   const QStringList& accepted);
// A pending document's header total from its own lines, signed by the kind.
void rewriteDeptTotal(const docs::DocumentKind& kind, const QString& number);
// One line of a pending issue or return deleted and the header's total rewritten from the lines
// left (the header goes with the last line), in one transaction.
documents::LineDeletion deletePendingDeptLine(const docs::DocumentKind& kind, const QString& number, qlonglong lineId);
// A line's total cost: quantity × unit cost, to the total decimals when they are their own.
double deptLineTotal(double qty, double price);
// The pending documents of the kind (ly_flag by its sign) whose number and note both contain the key.
Statement pendingDeptDocuments(const docs::DocumentKind& kind, const QString& key);

// ---- Printing ----
QString issueTemplate();  // "bmlyd", or "bmlyd2" without cost prices
QHash<QString, QString> entryIssuePrintVariables(const QString& date, const IssueEntry& entry);

}  // namespace production
