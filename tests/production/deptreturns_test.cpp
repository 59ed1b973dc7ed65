// The department return's rules without widgets, on both engines: the candidates and the
// line limit, staging at the cost of the costing, the save, the whole return of an issue from
// the tab and from the picker, the write-off, the pending list and the query views.
#include <gtest/gtest.h>

#include "core/bookssql.h"
#include "core/docactions.h"
#include "core/doccheck.h"
#include "core/loginstate.h"
#include "db/datamodule.h"
#include "production/deptreturns.h"
#include "production/workshopday.h"
#include "support/books.h"
#include "support/failures.h"

using namespace testing_support;
using production::IssueEntry;
using Status = documents::SaveResult::Status;

namespace deptreturns_rules {
namespace {

const QString kScrew = QStringLiteral("40000001");
const QString kPlate = QStringLiteral("40000002");
const QString kStore = QStringLiteral("100001");
const QString kDept = QStringLiteral("100002");
const QString kDay = QStringLiteral("2023-05-08");

class DeptReturns : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped()) return;
    production_fixture::startWorkshopDay(kScrew, kPlate);
    dm().execSql("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sptm) values (?,'箱',12,'6912')", {kScrew});
    setSetting("cs_kc", 0);
    setSetting("cs_shdj", 1);
  }
  void TearDown() override {
    platform::clock::release();
    BooksTest::TearDown();
  }

  // Costing, 100 screws and 50 plates received at 3 and 8, and a checked issue of 10 screws
  // and 5 plates to the department.
  QString startBooks(int method) {
    setSetting("cs_cs032", method);
    DocHeader h;
    h.date = "2023-05-02";
    const QString r = storePurchaseReceipt(h, {{kScrew, 100, 3}, {kPlate, 50, 8}});
    EXPECT_EQ(checkPurchaseReceipt(r).status, docs::ActionResult::Status::Posted);
    documents::DraftLines d{production::issueKind(), loginState().operatorName, kDay};
    production::addIssueLine(d, kScrew, 10, kStore);
    production::addIssueLine(d, kPlate, 5, kStore);
    const docs::Prepared p = production::prepareIssueSave(d, entry());
    const documents::SaveResult s = production::runIssueSave(d, entry(), p.questions);
    EXPECT_EQ(s.status, Status::Checked) << s.message.toStdString();
    return s.number;
  }

  // The next case of a table starts from empty books.
  void clearBooks() {
    for (const char* t : {"jxc_goodslist", "jxc_kcsp", "jxc_rklist", "jxc_cklist", "jxc_jhd", "jxc_jhsp", "jxc_yyfy",
                          "jxc_bmlyd", "jxc_bmlysp", "jxc_ysyfk", "jxc_xjyh", "jxc_fpdjb", "jxc_log"})
      dm().execSql(QStringLiteral("delete from ") + QLatin1String(t));
    dm().execSql("update jxc_goods set g_kc=0");
  }

  static IssueEntry entry() {
    return {.warehouse = kStore, .warehouseText = "主仓库", .department = kDept, .departmentText = "生产部",
            .handler = "100001", .handlerText = "经办人", .note = "退料"};
  }
  documents::DraftLines draft() { return {production::returnKind(), loginState().operatorName, "2023-05-09"}; }
  qlonglong lineOf(const QString& issue, const QString& goods = kScrew) {
    return text("select id from jxc_bmlysp where gl_djh=? and g_sn=?", {issue, goods}).toLongLong();
  }

  documents::SaveResult save(documents::DraftLines& d, const IssueEntry& e = entry()) {
    const docs::Prepared p = production::prepareReturnSave(d, e);
    EXPECT_FALSE(p.refused()) << p.refusal.toStdString();
    return production::runReturnSave(d, e, p.questions);
  }

  // Returns `qty` of the issue line through the editor's staging, saved and checked.
  documents::SaveResult returnOf(qlonglong line, double qty, double price = 3) {
    documents::DraftLines d = draft();
    production::stageReturnLine(line, qty, price, QStringLiteral("回"), loginState().operatorName);
    production::copyStagedIntoReturn(d);
    return save(d);
  }
  int candidates(const QString& classCode = {}) {
    const Statement st = production::returnCandidates(kStore, kDept, classCode);
    return books::select(st.sql, st.params).size();
  }
  double stock(const QString& goods = kScrew) {
    return num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {goods, kStore});
  }
};

// 10 issued, 4 returned: 6 are offered, 7 refused; a write-off takes the line out of the
// candidates and moves no stock.
TEST_P(DeptReturns, LimitsAndWriteOff) {
  const QString issue = startBooks(0);
  const qlonglong line = lineOf(issue);
  EXPECT_EQ(candidates(), 2);
  ASSERT_EQ(returnOf(line, 4).status, Status::Checked);
  EXPECT_NEAR(*production::returnableQuantity(line), 6, 1e-8);
  EXPECT_EQ(production::returnQuantityRefusal(line, 7).value_or(""), "退回数量不能大于剩余数量！");
  EXPECT_EQ(production::returnQuantityRefusal(line, 0).value_or(""), "数量不能为0或负数，重新输入！");
  EXPECT_FALSE(production::returnQuantityRefusal(line, 6).has_value());

  const Statement outstanding = production::outstandingIssues({QDate(2023, 5, 1), QDate(2023, 5, 31)});
  const books::Rows listed = books::select(outstanding.sql, outstanding.params);
  ASSERT_EQ(listed.size(), 1);
  EXPECT_NEAR(listed.num(0, QStringLiteral("dtsl")), 11, 1e-8) << "6 screws and 5 plates remain";

  const double before = stock();
  const int ledger = count("select count(*) from jxc_goodslist");
  EXPECT_EQ(production::writeOffIssue(issue), 2);
  EXPECT_NEAR(num("select ly_qxsl from jxc_bmlysp where id=?", {line}), 6, 1e-8);
  EXPECT_EQ(candidates(), 0);
  EXPECT_EQ(books::select(outstanding.sql, outstanding.params).size(), 0);
  EXPECT_NEAR(stock(), before, 1e-8);
  EXPECT_EQ(count("select count(*) from jxc_goodslist"), ledger);
  EXPECT_TRUE(booksViolations().isEmpty());
}

// The picker stages a line's whole rest: under FIFO at the issue's cost naming its
// consumption, under moving average at the cost price of the date × the factor.  Saved with
// the check, the return books its own lines' total.
TEST_P(DeptReturns, StagedLinesTakeTheCostOfTheCosting) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    const QString issue = startBooks(method);
    const qlonglong line = lineOf(issue);
    documents::DraftLines d = draft();
    const production::StageResult staged =
        production::stageReturnLines({line, lineOf(issue, kPlate)}, kStore, "2023-05-09", loginState().operatorName);
    EXPECT_EQ(staged.staged, 2);
    EXPECT_NEAR(num("select ts_sl from jxc_tempspxf2 where ghs_sn=?", {QString::number(line)}), 10, 1e-8);
    EXPECT_NEAR(num("select ts_dj from jxc_tempspxf2 where ghs_sn=?", {QString::number(line)}), 3, 1e-8);
    if (method == 1) {
      EXPECT_EQ(text("select idck from jxc_tempspxf2 where ghs_sn=?", {QString::number(line)}),
                text("select idck from jxc_bmlysp where id=?", {line}));
    }
    EXPECT_EQ(production::copyStagedIntoReturn(d), 2);
    const documents::SaveResult r = save(d);
    ASSERT_EQ(r.status, Status::Checked) << r.message.toStdString();
    EXPECT_EQ(text("select ly_flag||'/'||ly_status from jxc_bmlyd where gl_djh=?", {r.number}), "-1/1");
    EXPECT_NEAR(num("select ly_zje from jxc_bmlyd where gl_djh=?", {r.number}), -70, 1e-8);
    EXPECT_NEAR(num("select fy_je from jxc_yyfy where gl_djh=?", {r.number}), 70, 1e-8);
    EXPECT_NEAR(stock(), 100, 1e-8);
    EXPECT_EQ(candidates(), 0);
    EXPECT_TRUE(booksViolations().isEmpty());
    clearBooks();
  }
}

TEST_P(DeptReturns, MoreThan300PicksAreRefused) {
  startBooks(0);
  QList<qlonglong> many;
  for (int i = 0; i < 301; ++i) many << i + 1;
  const production::StageResult r = production::stageReturnLines(many, kStore, "2023-05-09", loginState().operatorName);
  EXPECT_EQ(r.refusal, "批量添加不能超过300行！");
  EXPECT_EQ(count("select count(*) from jxc_tempspxf2"), 0);
}

// "整单退回" from the tab replaces only the operator's own entry lines; from the picker it adds
// to them and values only the lines it added.
TEST_P(DeptReturns, WholeReturnFromTheTabAndFromThePicker) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    const QString issue = startBooks(method);
    // Under moving average the screws' cost price has moved since the issue.
    DocHeader h;
    h.date = "2023-05-08";
    const QString later = storePurchaseReceipt(h, {{kScrew, 90, 5}});
    ASSERT_EQ(checkPurchaseReceipt(later).status, docs::ActionResult::Status::Posted);
    const double screwCost = method == 1 ? 3 : num("select kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?", {kScrew, kStore});

    documents::DraftLines d = draft();
    production::stageReturnLine(lineOf(issue), 1, 2.5, QString(), loginState().operatorName);
    production::copyStagedIntoReturn(d);
    // Another operator entering a return under the same number: the draft moves on, his line stays.
    const QString shared = d.number();
    dm().execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,g_zhxs,ly_dj,ly_zje,a_name,ly_flag) values "
                 "(?,?,1,1,1,3,3,'别人',-1)",
                 {shared, kPlate});

    // From the picker: the earlier line keeps its cost.
    IssueEntry e = production::wholeReturn(d, issue, kStore, false);
    EXPECT_EQ(e.department, kDept);
    EXPECT_EQ(e.warehouse, kStore);
    const QString mine = "select count(*) from jxc_bmlysp where gl_djh=? and a_name=?";
    EXPECT_EQ(count(mine, {d.number(), loginState().operatorName}), 3);
    EXPECT_NEAR(num("select min(ly_dj) from jxc_bmlysp where gl_djh=? and g_sn=? and a_name=?",
                    {d.number(), kScrew, loginState().operatorName}),
                2.5, 1e-8);
    // "删除" of a goods takes every own line of it, not the other operator's.
    EXPECT_EQ(production::removeEntryGoods(d, kScrew), 2);
    EXPECT_EQ(count(mine, {d.number(), loginState().operatorName}), 1);
    EXPECT_EQ(count("select count(*) from jxc_bmlysp where gl_djh=? and a_name='别人'", {shared}), 1);
    // From the tab: the operator's lines make way, the other operator's line stays.
    e = production::wholeReturn(d, issue, kStore, true);
    EXPECT_EQ(count(mine, {d.number(), loginState().operatorName}), 2);
    EXPECT_EQ(count("select count(*) from jxc_bmlysp where gl_djh=? and a_name='别人'", {shared}), 1);
    EXPECT_NEAR(num("select ly_sl from jxc_bmlysp where gl_djh=? and g_sn=? and a_name=?",
                    {d.number(), kScrew, loginState().operatorName}),
                10, 1e-8);
    EXPECT_NEAR(num("select ly_dj from jxc_bmlysp where gl_djh=? and g_sn=? and a_name=?",
                    {d.number(), kScrew, loginState().operatorName}),
                screwCost, 1e-6);
    const documents::SaveResult r = save(d, e);
    ASSERT_EQ(r.status, Status::Checked) << r.message.toStdString();
    EXPECT_NEAR(num("select ly_hhsl from jxc_bmlysp where id=?", {lineOf(issue)}), 10, 1e-8);
    EXPECT_TRUE(booksViolations().isEmpty());
    clearBooks();
  }
}

// The pending list holds returns and scrap documents; the query views list checked ones, the
// summary in base quantities, the detail from the ledger (scrap has none).
TEST_P(DeptReturns, PendingAndQueryViews) {
  const QString issue = startBooks(0);
  setSetting("cs_shdj", 0);
  const documents::SaveResult r = returnOf(lineOf(issue), 2);
  ASSERT_EQ(r.status, Status::Saved) << r.message.toStdString();
  EXPECT_NEAR(num("select ly_zje from jxc_bmlyd where gl_djh=?", {r.number}), -6, 1e-8);
  dm().execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,g_zhxs,ly_dj,ly_zje,a_name,ly_flag,id2,gl_djh2) "
               "values ('LF2305090001',?,1,1,1,8,8,'测试员',-1,?,?)",
               {kPlate, lineOf(issue, kPlate), issue});
  dm().execSql("insert into jxc_bmlyd (gl_djh,ck_sn,de_sn,u_sn,a_name,ly_rq,ly_zje,ly_note,ly_status,ly_flag) values "
               "('LF2305090001',?,?,'100001','测试员','2023-05-09 10:00',-8,'',0,-1)",
               {kStore, kDept});
  Statement pending = production::pendingReturns(QString());
  EXPECT_EQ(books::select(pending.sql, pending.params).size(), 2);
  for (const QString& n : {r.number, QStringLiteral("LF2305090001")})
    EXPECT_EQ(docs::runCheck(production::returnKind(), n).status, docs::ActionResult::Status::Posted);
  EXPECT_EQ(books::select(pending.sql, pending.params).size(), 0);

  const production::ReturnQuery q{QDate(2023, 5, 9), QDate(2023, 5, 9)};
  const Statement docsList = production::checkedReturns(q), summary = production::returnSummary(q),
                  detail = production::returnDetails(q);
  EXPECT_EQ(books::select(docsList.sql, docsList.params).size(), 2);
  EXPECT_EQ(books::select(summary.sql, summary.params).size(), 2);
  EXPECT_EQ(books::select(detail.sql, detail.params).size(), 1) << "scrap has no ledger rows";
  // The key: the number on the document list, the goods on the summary and the ledger.
  const production::ReturnQuery byGoods{QDate(2023, 5, 9), QDate(2023, 5, 9), QStringLiteral("钢板")};
  const Statement plates = production::returnSummary(byGoods), noLedger = production::returnDetails(byGoods),
                  byNumber = production::checkedReturns({QDate(2023, 5, 9), QDate(2023, 5, 9), r.number});
  EXPECT_EQ(books::select(plates.sql, plates.params).size(), 1);
  EXPECT_EQ(books::select(noLedger.sql, noLedger.params).size(), 0) << "the scrapped plates have no ledger row";
  EXPECT_EQ(books::select(byNumber.sql, byNumber.params).size(), 1);
  const production::ReturnQuery other{QDate(2023, 5, 9), QDate(2023, 5, 9), {}, QStringLiteral("销售")};
  const Statement none = production::checkedReturns(other);
  EXPECT_EQ(books::select(none.sql, none.params).size(), 0);
  EXPECT_EQ(production::returnTemplate("LF2305090001"), "bmbfd");
  EXPECT_EQ(production::returnTemplate(r.number), "bmthd");
}

// The save asks its question once, whole, by the check-on-save setting.
TEST_P(DeptReturns, SaveAsksItsQuestionOnce) {
  const QString issue = startBooks(0);
  documents::DraftLines d = draft();
  production::stageReturnLine(lineOf(issue), 2, 3, QString(), loginState().operatorName);
  production::copyStagedIntoReturn(d);
  struct Case {
    const char* checksOnSave;
    const char* question;
  };
  for (const Case& c : {Case{"0", "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的领用单，可以在“待审核领"
                                  "\r\n\r\n用单”面板中，进行修改及审核操作！"},
                        Case{"1", "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“生产查询”功能中取消审核！"}}) {
    setSetting("cs_shdj", c.checksOnSave);
    EXPECT_EQ(production::prepareReturnSave(d, entry()).questions, QStringList{QString::fromUtf8(c.question)});
  }
  d.discard();
}

// A scrap document's check moved no stock, so its cancel is never refused by the stock guard,
// even with less in stock than it scraps and negative stock not allowed.
TEST_P(DeptReturns, ScrapCancelIsNotGuardedByStock) {
  const QString issue = startBooks(0);
  const QString scrap = QStringLiteral("LF2305090001");
  dm().execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,g_zhxs,ly_dj,ly_zje,a_name,ly_flag,id2,gl_djh2) "
               "values (?,?,100,100,1,8,800,'测试员',-1,?,?)",
               {scrap, kPlate, lineOf(issue, kPlate), issue});
  dm().execSql("insert into jxc_bmlyd (gl_djh,ck_sn,de_sn,u_sn,a_name,ly_rq,ly_zje,ly_note,ly_status,ly_flag) values "
               "(?,?,?,'100001','测试员','2023-05-09 10:00',-800,'',0,-1)",
               {scrap, kStore, kDept});
  ASSERT_EQ(docs::runCheck(production::returnKind(), scrap).status, docs::ActionResult::Status::Posted);
  ASSERT_LT(stock(kPlate), 100);
  const docs::Prepared p = docs::prepareCancel(production::returnKind(), scrap);
  ASSERT_FALSE(p.refused()) << p.refusal.toStdString();
  for (const QString& q : p.questions) EXPECT_FALSE(q.contains("库存")) << q.toStdString();
  ASSERT_TRUE(docs::runCancel(production::returnKind(), scrap, {p.questions}).cancelled());
  EXPECT_EQ(text("select ly_status from jxc_bmlyd where gl_djh=?", {scrap}), "0");
  EXPECT_NEAR(stock(kPlate), 45, 1e-8) << "the stock stays as it was";
  EXPECT_TRUE(booksViolations().isEmpty());
}
// Deleting a line of a pending issue or return rewrites the header's total, which the check
// books as the department's expense: a failure at any statement of the deletion leaves the
// lines and the total as they were; done, the total follows the lines left.
TEST_P(DeptReturns, ALineDeletionAndTheTotalItLeavesAreOneChange) {
  const QString issue = startBooks(0);
  setSetting("cs_shdj", 0);
  const QString op = loginState().operatorName;
  documents::DraftLines i{production::issueKind(), op, kDay};
  production::addIssueLine(i, kScrew, 2, kStore);
  production::addIssueLine(i, kPlate, 1, kStore);
  const docs::Prepared p = production::prepareIssueSave(i, entry());
  const QString pendingIssue = production::runIssueSave(i, entry(), p.questions).number;
  documents::DraftLines r = draft();
  production::stageReturnLine(lineOf(issue), 2, 3, QStringLiteral("回"), op);
  production::stageReturnLine(lineOf(issue, kPlate), 1, 8, QStringLiteral("回"), op);
  production::copyStagedIntoReturn(r);
  const QString pendingReturn = save(r).number;
  struct Case {
    const char* kind;
    QString number;
    documents::LineDeletion (*deleteLine)(const QString&, qlonglong);
    double totalBefore, totalLeft;
  };
  for (const Case& c : {Case{"issue", pendingIssue, &production::deletePendingIssueLine, 2 * 3 + 8, 8},
                        Case{"return", pendingReturn, &production::deletePendingReturnLine, -(2 * 3 + 8), -8}}) {
    SCOPED_TRACE(c.kind);
    const auto total = [&] { return num("select ly_zje from jxc_bmlyd where gl_djh=?", {c.number}); };
    ASSERT_NEAR(total(), c.totalBefore, 1e-8);
    const qlonglong screwLine =
        text("select id from jxc_bmlysp where gl_djh=? and g_sn=?", {c.number, kScrew}).toLongLong();
    const FailingAction deletion{
        .action = [&] { c.deleteLine(c.number, screwLine); },
        .watched =
            [] {
              View v;
              for (const QString& table : {QStringLiteral("jxc_bmlyd"), QStringLiteral("jxc_bmlysp")}) {
                const books::Rows rows = books::select(QStringLiteral("select * from ") + table + QStringLiteral(" order by id"));
                for (int i = 0; i < rows.size(); ++i) {
                  QStringList cells;
                  for (int col = 0; col < rows.names().size(); ++col) cells << rows.str(i, col);
                  v[table] += cells.join(QLatin1Char('|')) + QLatin1Char('\n');
                }
              }
              return v;
            },
    };
    ASSERT_NO_FATAL_FAILURE(expectFailureAtEveryStatement(deletion, 1));
    EXPECT_NEAR(total(), c.totalBefore, 1e-8);
    const documents::LineDeletion d = c.deleteLine(c.number, screwLine);
    EXPECT_TRUE(d.lineDeleted);
    EXPECT_FALSE(d.headerDeleted);
    EXPECT_NEAR(total(), c.totalLeft, 1e-8);
  }
}


VERINTO_ENGINES(DeptReturns);

}  // namespace
}  // namespace deptreturns_rules
