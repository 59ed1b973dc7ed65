/*
 * Takes a sales return from the save of its entry through its lists to its printed sheet, mostly
 * by giving the shared document routines a return's own kind, texts and SQL. A save takes two
 * calls: prepareReturnSave yields a refusal or the questions to put to the user, and runReturnSave
 * then writes the header through a callback. The lines already lie in jxc_xsthsp under the draft's
 * number and operator by then, so both steps read them from the database. In the jxc_xsthd header
 * th_status tells pending (0) from checked (1), and the list statements select by it or by the
 * 'xt' rows of jxc_goodslist.
 */
#include "sales/returns.h"

#include <QHash>
#include <algorithm>

#include "core/balances.h"
#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/corehelpers.h"
#include "core/docactions.h"
#include "core/fifoowed.h"
#include "core/doccheck.h"
#include "core/errors.h"
#include "core/formats.h"
#include "core/loginstate.h"
#include "core/oplog.h"
#include "core/printforms.h"
#include "core/printlines.h"
#include "core/rounding.h"
#include "core/salesposting.h"
#include "db/database.h"
#include "documents/linemath.h"
#include "documents/listfilters.h"
#include "documents/pendingdocs.h"
#include "documents/tradeprint.h"
#include "platform/numbers.h"
#include "platform/report/report.h"

namespace sales {

using books::exec;
using documents::finishList;

const docs::DocumentKind& returnKind() { return docs::kind("XT"); }

namespace {

// The sale returned in full: its lines copied with gl_djh2 the sale and idck the sale line's.
const documents::WholeReturnRules& wholeSale() {
  // Built once, so the reference handed out stays valid. The copy binds three values in this
  // order: the return's number, the operator, the sale's number. It writes id2 as 0, which leaves
  // idck as the tie to the sale line; a sale line without a link gets idck 0 and counts as
  // unlinked in returnGoodsWithoutCost.
  static const documents::WholeReturnRules rules{
    .source = &deliveryKind(),
    .linkColumn = "ls_fdmc",
    .lineCopy = "insert into jxc_xsthsp (gl_djh,a_name,g_sn,th_dj,th_sl,th_dzl,th_zje,th_je,th_tax,th_taxdj,th_taxje,"
                "th_zsl,th_lsj,th_cbj,th_zcb,th_bz,dw_name,g_sptm,g_zhxs,id2,gl_djh2,idck) select ?,?,g_sn,ls_dj,ls_sl,"
                "ls_dzl,ls_zje,ls_je,ls_tax,ls_taxdj,ls_taxje,ls_zsl,ls_lsj,ls_cbj,ls_zcb,ls_bz,dw_name,g_sptm,g_zhxs,0,"
                "gl_djh,coalesce(idck,0) from jxc_lsxssp where gl_djh=? order by id"};
  return rules;
}

}  // namespace

// A refusal ends the work early, with the question and the cost warning still empty, so the caller
// has to look at the refusal before it asks anything.
ReturnSavePrepared prepareReturnSave(const documents::DraftLines& draft, const documents::TradeEntry& e) {
  ReturnSavePrepared p;
  const documents::EntryRefusal entry = documents::tradeEntryRefusal(returnKind(), draft, e);
  p.refusal = entry.refusal;
  // Copied before the early return, so the caller learns of it on a refusal too.
  p.settingsReread = entry.settingsReread;
  if (!p.refusal.isEmpty()) return p;
  p.question = documents::saveQuestion(documents::checksOnSave(returnKind()), QStringLiteral("销售退货查询"),
                                       QStringLiteral("退货单，可以在“待审核\r\n\r\n退货单"));
  // The warning about goods without a cost belongs to FIFO costing; under any other method the
  // save question stands alone.
  if (!books::fifoCosting()) return p;
  p.unknownCost = unknownReturnCostQuestion(returnGoodsWithoutCost(draft.number(), draft.operatorName(),
                                                                   e.warehouseSn, draft.date()));
  return p;
}

// Plays the return through in line order without writing: each line first draws on what its sale
// line still holds, and what is left over needs a cost of its own. A goods is listed, as code and
// name, when that cost comes out at zero or below. The balancing goods is left out by the query.
QStringList returnGoodsWithoutCost(const QString& number, const QString& operatorName, const QString& warehouse,
                                   const QString& date) {
  // The operator's lines with the sale line each names: by its link, or (a line tied by id2
  // alone) by the link its sale line carries, which it takes at the check.
  const books::Rows r = books::select(
      QStringLiteral("select a.g_sn,b.g_name,a.th_cbj,a.g_zhxs,a.th_zsl,a.gl_djh2,"
                     "case when a.idck<>0 then a.idck else (select max(c.idck) from jxc_lsxssp c where "
                     "c.gl_djh=a.gl_djh2 and c.id2=a.id2 and c.g_sn=a.g_sn and c.idck<>0 and a.id2<>0) end "
                     "from jxc_xsthsp a join jxc_goods b on b.g_sn=a.g_sn where a.gl_djh=? and a.a_name=? and a.g_sn<>? "
                     "order by a.id"),
      {number, operatorName, books::kBalancingGoods});
  // What each sale line still holds, less what the lines before took back from it.
  QHash<QString, double> held;
  QStringList unknown;
  for (int i = 0; i < r.size(); ++i) {
    const QString goods = r.str(i, 0);
    const QString sale = r.str(i, 5);
    // The link is null when idck is 0 and no sale line matches by id2; as 0 it skips the draw
    // below, and the whole quantity counts as uncovered.
    const qlonglong link = r.value(i, 6).isNull() ? 0 : r.integer(i, 6);
    double uncovered = r.num(i, 4);
    if (link != 0 && !sale.isEmpty()) {
      // The line feeds keep the three parts apart, so two different sale lines can't run together
      // into one key.
      const QString key = sale + QLatin1Char('\n') + QString::number(link) + QLatin1Char('\n') + goods;
      // Read once per sale line: a second read would bring back the full stored amount and lose
      // what earlier lines drew.
      if (!held.contains(key))
        held.insert(key, books::scalarNum(QStringLiteral("select sum(gl_sysl) from jxc_cklist where gl_flag='xs' and "
                                                         "gl_sysl>0 and g_sn=? and gl_djh=? and ckid=?"),
                                          {goods, sale, link}));
      // With 5 held and two lines returning 3 and 4, the first draws 3 and leaves 2; the second
      // draws those 2 and has 2 uncovered, which then need a cost.
      const double back = std::min(held.value(key), uncovered);
      held[key] -= back;
      uncovered -= back;
    }
    // A remainder within the tolerance is a rounding residue of the subtraction and raises no
    // warning.
    if (uncovered <= platform::kQuantityTolerance) continue;
    const QString named = goods + QLatin1Char(' ') + r.str(i, 1);
    // The list is searched first, which spares the cost lookup for a goods already named. The
    // lookup takes the line's own cost and factor, so a goods on several lines is listed as soon
    // as one of them has no cost.
    if (!unknown.contains(named) && unlinkedReturnBaseCost(goods, warehouse, date, r.num(i, 2), r.num(i, 3)) <= 0)
      unknown << named;
  }
  return unknown;
}

// The cost warning comes before the save question; without one the list holds a single entry.
QStringList ReturnSavePrepared::questions() const {
  return unknownCost.isEmpty() ? QStringList{question} : QStringList{unknownCost, question};
}

// An empty list gives an empty text, which questions() takes as nothing to ask.
QString unknownReturnCostQuestion(const QStringList& goods) {
  if (goods.isEmpty()) return {};
  return QStringLiteral("以下退货商品没有成本价，将按成本价0入库：\r\n\r\n") + goods.join(QStringLiteral("\r\n")) +
         QStringLiteral("\r\n\r\n是否继续保存？");
}

QString wholeReturnRefusal(const QString& sale) { return documents::wholeReturnRefusal(wholeSale(), sale); }

// The header is written inside the callback, under the number the save routine passes in. Use that
// parameter there rather than the draft's number.
documents::SaveResult runReturnSave(documents::DraftLines& draft, const documents::TradeEntry& e, const QString& wholeReturnOf) {
  const docs::DocumentKind& k = returnKind();
  const double paid = documents::savedSettled(e.settled);
  const auto write = [&](const QString& number) {
    // The sale lines the lines name, as their editor bounded them: another desk may have
    // cancelled the sale or returned from it since.
    if (const QString beyond = returnSaveBeyondSale(number); !beyond.isEmpty()) throw CoreError(beyond);
    // Comes after the test against the sale lines, so a return refused there doesn't reach the
    // mark. An empty wholeReturnOf means the return wasn't taken from a whole sale.
    if (!wholeReturnOf.isEmpty()) documents::markWholeReturn(wholeSale(), wholeReturnOf, number);
    // Amounts go in with their sign turned, as a return lowers what the customer owes: 100 due and
    // 30 paid are stored as -100 and -30. The row starts pending, with no checker or check date,
    // and the note is cut to 200 characters.
    exec(QStringLiteral("insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,th_xsrq,th_yfje,th_sfje,u_sn,th_note,a_name,th_status,"
                        "th_checker,th_chkrq,th_fpno,th_fpje,th_jsfs,th_hkje,th_kmmc,th_qk) "
                        "values (?,?,?,?,?,?,?,?,?,0,'','',?,?,1,0,?,0)"),
         {number, e.partnerSn, e.warehouseSn,
          documents::savedAt(draft.date()),
          round8(-e.due), round8(-paid), e.handlerSn, sanitizeName(e.note.trimmed()).left(200),
          draft.operatorName(), e.invoiceNo.trimmed(), round8(-e.invoice), e.account});
  };
  // The second callback checks the return; whether and when it runs is up to the save routine.
  return documents::saveTradeDocument(k, draft, e, write,
                                      [&](const QString& number) { return docs::runCheck(k, number, {}); });
}

WholeReturnSource receiveWholeReturn(documents::DraftLines& draft, const docs::DocTarget& target) {
  const documents::WholeReturnSource w = documents::receiveWholeReturn(draft, wholeSale(), target.number);
  return {w, w.partnerSn};
}

// The whole-return mark is cleared as part of the deletion; left behind, it would tie the sale to
// a return that is gone.
documents::PendingChange deletePendingReturn(const QString& number) {
  return documents::deletePendingDocument(returnKind(), number,
                                         [&] { documents::clearWholeReturnMark(wholeSale(), number); });
}

documents::LineDeletion deletePendingReturnLine(const QString& number, qlonglong lineId) {
  // The header went with its last line: a whole return it was is one no longer.
  return documents::deletePendingLine(returnKind(), number, lineId,
                                      [&] { documents::clearWholeReturnMark(wholeSale(), number); });
}

// The scope is declared before the transaction and so outlives it, locals being destroyed in
// reverse order. An exception while the totals are rewritten skips the commit.
void updatePendingReturnAmounts(const QString& number) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  documents::rewritePendingTotals(returnKind(), number);
  tx.commit();
}

double entryReturnPayable(const documents::DraftLines& draft) {
  return documents::draftPayable(returnKind(), draft.number(), draft.operatorName());
}

// ---------------------------------------------------------------------------
// Lists

Statement entryReturnLines(const QString& number, const QString& operatorName) {
  // The operator's name is matched without regard to case, and a null name counts as empty. A line
  // whose goods has no row in jxc_goods doesn't appear.
  return {QStringLiteral("select b.*,a.g_name,a.g_jm,a.gg_name,a.color_name,a.g_sccs,a.g_kc,a.g_bz "
                         "from jxc_goods a,jxc_xsthsp b where a.g_sn=b.g_sn and b.gl_djh=? "
                         "and lower(coalesce(b.a_name,''))=lower(?) order by b.id"),
          {number, operatorName}};
}

// The joins are inner, so a return whose customer, warehouse or handler code has no match is
// missing from the list. wfje keeps the stored sign: -100 due and -30 paid give -70.
Statement pendingReturns(const PendingFilter& f) {
  Statement st;
  st.sql = QStringLiteral(
      "select a.*,a.th_yfje-a.th_sfje as wfje,b.kh_name,c.ck_name,d.u_name "
      "from jxc_xsthd a,jxc_khxx b,jxc_ckxx c,jxc_user d "
      "where a.kh_sn=b.kh_sn and a.ck_sn=c.ck_sn and a.u_sn=d.u_sn and a.th_status=0");
  finishPendingList(f, QStringLiteral("th_xsrq"), QStringLiteral("th_note"), st);
  return st;
}

// Selects by number alone, whoever entered the lines, unlike entryReturnLines.
Statement pendingReturnLines(const QString& number) {
  return {QStringLiteral("select a.*,b.g_name,b.gg_name,b.color_name,b.g_sccs,b.g_kc,b.g_bz "
                         "from jxc_xsthsp a,jxc_goods b where a.g_sn=b.g_sn and a.gl_djh=? order by a.id"),
          {number}};
}

Statement returnQuery(const ReturnQuery& q) {
  Statement st;
  const QString from = q.range.fromText(), to = q.range.toText();
  switch (q.view) {
    case DeliveryView::Documents:
      // Checked returns with their stored, negative amounts; the open amount also takes off
      // th_hkje, and nulls count as 0.
      st.sql = QStringLiteral(
          "select a.gl_djh,a.kh_sn,a.ck_sn,a.th_xsrq as rq,a.th_yfje as yfje,a.th_sfje as sfje,"
          "(coalesce(a.th_yfje,0)-coalesce(a.th_sfje,0)-coalesce(a.th_hkje,0)) as wfje,0 as yhje,"
          "cast(? as varchar(16)) as gtype,a.u_sn,a.th_note as dnote,a.a_name,cast(? as varchar(16)) as gl_djh2,"
          "cast(? as varchar(4)) as ls_th,b.kh_name,b.kh_jm,b.kh_tele,c.u_name,d.ck_name,cast(? as varchar(4)) as dsort,"
          "a.th_checker as checker,a.th_chkrq as chkrq,a.th_hkje as hkje,0 as ls_yf,0 as ls_bzf,"
          "cast(? as varchar(16)) as ls_yffs,a.th_lr as ls_lr "
          "from jxc_xsthd a,jxc_khxx b,jxc_user c,jxc_ckxx d where a.kh_sn=b.kh_sn and a.u_sn=c.u_sn and "
          "a.ck_sn=d.ck_sn and a.th_status=1 and a.th_xsrq>=? and a.th_xsrq<=?");
      // Bound by position: five values for the placeholders in the select list, then the two
      // dates. A placeholder moved or added in the text needs the same change here, ahead of
      // anything finishList appends.
      st.params << QStringLiteral("顾客退货") << QString() << QString() << QStringLiteral("2") << QString() << from << to;
      finishList(st, QStringLiteral("d"),
                 {QStringLiteral("b.kh_sn"), QStringLiteral("b.kh_name"), QStringLiteral("b.kh_jm")}, q.key,
                 QStringLiteral(" order by a.th_xsrq desc,a.gl_djh desc"));
      return st;
    case DeliveryView::Summary:
      return customerGoodsSummary(QStringLiteral("xt"), q.range, q.key);
    case DeliveryView::Detail:
      // Turns the sign for display under new names: a gl_sl of -3 appears as sl 3, while a.* still
      // carries -3. The text ends in "and", which documentLineSql has to complete.
      st.sql = QStringLiteral(
          "select a.*,(-1*a.gl_sl) as sl,(-1*a.gl_zje) as zje,(-1*a.gl_je) as je,(-1*a.gl_taxje) as taxje "
          "from jxc_goodslist a,jxc_ckxx b where a.gl_flag='xt' and a.ck_sn=b.ck_sn and a.gl_kdrq>=? and "
          "a.gl_kdrq<=? and ") + documentLineSql(QStringLiteral("a"));
      st.params << from << to;
      finishList(st, QStringLiteral("b"), {QStringLiteral("a.gl_djh"), QStringLiteral("a.ghs_name")}, q.key,
                 QStringLiteral(" order by a.gl_kdrq,a.id"));
      return st;
  }
  // Reached when the view is none of the cases above; the statement then has no SQL.
  return st;
}

Statement returnLedgerRows(const QString& number) { return customerLedgerRows(QStringLiteral("xt"), number); }

Statement goodsReturnRows(const QString& goodsSn, const ReturnQuery& q) {
  Statement st;
  // The left join keeps goods without a class, with gc_name null. Quantities and amounts keep
  // their stored sign here, unlike the detail view of returnQuery.
  st.sql = QStringLiteral(
      "select a.*,d.gc_name from jxc_goodslist a join jxc_goods c on a.g_sn=c.g_sn "
      "left join jxc_goodsclass d on c.gc_sn=d.gc_sn,jxc_khxx b,jxc_ckxx e "
      "where a.ghs_sn=b.kh_sn and a.ck_sn=e.ck_sn and a.gl_flag='xt' and a.g_sn=? and a.gl_kdrq>=? and a.gl_kdrq<=? and ") +
           documentLineSql(QStringLiteral("a"));
  st.params << goodsSn << q.range.fromText() << q.range.toText();
  finishList(st, QStringLiteral("e"),
             {QStringLiteral("b.kh_name"), QStringLiteral("b.kh_jm"), QStringLiteral("b.kh_sn")}, q.key,
             QStringLiteral(" order by a.gl_djh,a.id"));
  return st;
}

// ---------------------------------------------------------------------------
// Printing

QString returnTemplate() {
  // A template chosen in the settings wins over the one of the document kind.
  const QString chosen = loginState().printTemplateNames.salesReturn;
  return printTemplateBaseName(chosen.isEmpty() ? QString::fromLatin1(returnKind().templates.document) : chosen);
}

// Starts from the company's variables; an insert under a name already there replaces its value.
QHash<QString, QString> returnEntryPrintVariables(const documents::TradeEntry& e) {
  QHash<QString, QString> v = documents::companyPrintVariables();
  const books::Rows customer = books::select(
      QStringLiteral("select kh_lxr,kh_tele,kh_address from jxc_khxx where kh_sn=? order by id limit 1"), {e.partnerSn});
  // An unknown customer prints blank contact fields instead of reading a row that isn't there.
  const auto field = [&](int c) { return customer.empty() ? QString() : customer.str(0, c); };
  const double balance = core_detail::toNumber(partnerLatestBalance(e.partnerSn, QStringLiteral("kh")));
  v.insert(QStringLiteral("khName"), e.partnerText.trimmed());
  v.insert(QStringLiteral("khLxr"), field(0));
  v.insert(QStringLiteral("khTele"), field(1));
  v.insert(QStringLiteral("khAddress"), field(2));
  v.insert(QStringLiteral("ckName"), e.warehouseText);
  v.insert(QStringLiteral("jhDate"), e.date);
  v.insert(QStringLiteral("Note"), e.note);
  v.insert(QStringLiteral("uName"), e.handlerText);
  v.insert(QStringLiteral("Kmmc"), e.account);
  // A return still being entered has no checker, so both are set blank to give the template a
  // value.
  v.insert(QStringLiteral("checker"), QString());
  v.insert(QStringLiteral("chkrq"), QString());
  v.insert(QStringLiteral("yf"), amountInWords(e.due));
  v.insert(QStringLiteral("sf"), amountInWords(e.settled));
  v.insert(QStringLiteral("khqk"), core_detail::numberText(balance));
  // What the customer owes after this return: a balance of 500 with 100 due and 30 refunded gives
  // 430. The entry's amounts are used unturned here, unlike in the saved header.
  v.insert(QStringLiteral("ljqkje"), core_detail::numberText(balance - e.due + e.settled));
  return v;
}

// Header values come from the entry passed in, as the return may have no saved header yet.
bool prepareReturnEntryPrint(platform::report::Report& report, const QString& number, const documents::TradeEntry& entry) {
  return documents::fillEntryReport(report, returnTemplate(), returnKind(), number,
                                   returnEntryPrintVariables(entry));
}

// Uses the same template as the entry print but is given just the number, with no entry values.
bool prepareStoredReturnPrint(platform::report::Report& report, const QString& number) {
  return prepareDocumentPrint(report, returnTemplate(), number);
}

}  // namespace sales
