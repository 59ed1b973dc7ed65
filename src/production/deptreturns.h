#pragma once
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/docactions.h"
#include "db/database.h"
#include "documents/draftlines.h"
#include "documents/linemath.h"
#include "documents/pendingdocs.h"
#include "documents/tradeentry.h"
#include "production/deptissues.h"

// The department return (部门退回单, prefix LT; the scrap documents LF share its tables and
// screen) as its screen needs it, without widgets: the lines picked from the outstanding
// lines of checked issues, the whole return of an issue, the save, the pending documents, the
// query views, the issues still to be returned and their write-off.  The check and its cancel
// go through the kind's description (docs::runCheck, which tests every line's limit inside
// its transaction; docs::prepareCancel/runCancel).
//
// A return line stands for one issue line (id2, the issue in gl_djh2) and returns at most what
// the issue line issued minus what checked returns gave back (ly_sl − ly_hhsl, both in the
// issue line's unit).  An issue line is outstanding while ly_sl > ly_hhsl + ly_qxsl.
namespace production {

const docs::DocumentKind& returnKind();

// Save, as the issue's: the refusals in order ("单据中没有业务发生，不能保存！", "请选择经办人！",
// "请选择仓库！", "请选择领用部门！"), then the confirmation by the check-on-save setting.
docs::Prepared prepareReturnSave(const documents::DraftLines& draft, const IssueEntry& entry);
// In one transaction: the number re-check, the header (ly_flag −1, its total minus the sum of
// the document's own lines) and, when saving means checking, the check.
documents::SaveResult runReturnSave(documents::DraftLines& draft, const IssueEntry& entry, const QStringList& accepted);

// ---- Candidates (the picker) ----
// Outstanding lines of checked issues of the warehouse and department whose goods is enabled,
// of the class ("" every class): id (the issue line), gl_djh (the issue), goods names, the
// issue's handler u_name, ly_sl, ly_hhsl, ly_qxsl, dw_name, g_zhxs, ly_dj, idck.
Statement returnCandidates(const QString& warehouse, const QString& department, const QString& classCode = {});
// What the issue line can still give back (ly_sl − ly_hhsl); none when it is not a line of a
// checked issue.
std::optional<double> returnableQuantity(qlonglong issueLine);
// The line editor's refusal of `qty`: "数量不能为0或负数，重新输入！" or
// "退回数量不能大于剩余数量！"; none when it may be returned.
std::optional<QString> returnQuantityRefusal(qlonglong issueLine, double qty);

// The cost per line unit a picked issue line takes for a return dated `date` into
// `warehouse`: under FIFO the issue line's own (ly_dj) with the key of its consumption, under
// moving average the warehouse's cost price at the date × the line's factor.
struct ReturnCost {
  double price = 0;
  qlonglong key = 0;  // idck: the issue's consumption the return gives back
  QString issue;      // gl_djh2
};
ReturnCost proposeReturnCost(qlonglong issueLine, const QString& warehouse, const QString& date);

// Stages issue lines for the operator (jxc_tempspxf2), each with its whole returnable
// quantity at its proposed cost, in one transaction; refused over 300 rows
// ("批量添加不能超过300行！").  Answers how many were staged, or the refusal.
struct StageResult {
  int staged = 0;
  QString refusal;
};
StageResult stageReturnLines(const QList<qlonglong>& issueLines, const QString& warehouse, const QString& date,
                             const QString& operatorName);
// One issue line staged through the line editor: quantity, cost per line unit and remark.
void stageReturnLine(qlonglong issueLine, double qty, double price, const QString& remark, const QString& operatorName);
Statement stagedReturnRows(const QString& operatorName);
// The line editor's change of a staged row or of a return line (entry or pending; a pending
// return's total follows).
// What the line editor shows of a staged row (quantity, cost, remark) and its issue line; none when gone.
std::optional<IssueLineFields> stagedReturnFields(qlonglong rowId);
qlonglong issueLineOfStaged(qlonglong rowId);
// The issue line a return line returns (0 when none).
qlonglong issueLineOfReturn(qlonglong lineId);
// What the editor shows of the source issue line: "商品编号", "商品名称", "领用单号", "领用数量", "已退回数".
struct IssueLineInfo {
  QString goods, name, issue;
  QString spec, unit, maker, colour, goodsNote;  // the goods' own texts (unit: the issue line's)
  double issued = 0, returned = 0;
};
std::optional<IssueLineInfo> issueLineInfo(qlonglong issueLine);
void rewriteStagedReturnRow(qlonglong rowId, double qty, double price, const QString& remark);
// A line of the return being entered or of a pending return (whose line it stays, whoever
// changes it); the document's total follows.  Not written when the line is gone; on the pending
// page refused when the return was checked or deleted meanwhile.
documents::PendingChange rewriteReturnLine(qlonglong lineId, double qty, double price, const QString& remark,
                                           documents::LinePage page);
int copyStagedIntoReturn(documents::DraftLines& draft);
documents::PendingCopy copyStagedIntoPendingReturn(const QString& number, const QString& operatorName);

// ---- Whole return of one issue ----
// Adds every outstanding line of the checked issue to the return being entered with its
// returnable quantity at the issue's cost, or under moving average at the warehouse's cost
// price at the return's date × the line's factor (only the lines added are valued).  From the
// tab (`replaceOwn`) the operator's own lines under the number are replaced first; another
// operator's lines stay.  Answers the issue's warehouse, department and handler (empty when
// the issue has no outstanding line).
IssueEntry wholeReturn(documents::DraftLines& draft, const QString& issue, const QString& warehouse, bool replaceOwn);
// "取消退回": in one transaction, the outstanding rest of every line of the issue is written off
// as consumed (ly_qxsl); nothing else changes.  How many lines.
int writeOffIssue(const QString& issue);
inline const QString kWriteOffQuestion = QStringLiteral(
    "您的操作将取消当前单据所有未退回的商品，\r\n\r\n将当前单据未退回的商品作为消耗品处理，\r\n\r\n无需退回，确认吗？");

// ---- Lists ----
Statement entryReturnLines(const QString& number, const QString& operatorName);
Statement returnLinesOf(const QString& number);
// Pending returns and scrap documents with lines whose number and note both contain the key.
Statement pendingReturns(const QString& key);

struct ReturnQuery {
  QDate from, to;
  QString key = {};             // the number (document list) or the goods (the other views)
  QString departmentName = {};  // contained in the department's name
};
Statement checkedReturns(const ReturnQuery& q);                                     // 单据表
Statement returnSummary(const ReturnQuery& q);                                      // 汇总表 (base quantities)
Statement returnsOfGoods(const QString& goods, const QString& department, const ReturnQuery& q);  // its lower list
Statement returnDetails(const ReturnQuery& q);                                      // 明细表 (the ledger)
// "待退回单据查询": checked issues with outstanding lines (their issued, returned and remaining
// quantities over those lines) whose number or note contains the key; and their outstanding lines.
Statement outstandingIssues(const ReturnQuery& q);
Statement outstandingLinesOf(const QString& issue);

// ---- Pending documents ----
documents::PendingChange deletePendingReturn(const QString& number);
documents::LineDeletion deletePendingReturnLine(const QString& number, qlonglong lineId);

// ---- Printing ----
// By the number's prefix: "bmthd" (LT) or "bmbfd" (LF), the "…2" form without cost prices.
QString returnTemplate(const QString& number);
QString entryReturnTemplate();

}  // namespace production
