// Documents whose rows carry the header (outsourcing orders and receipts), two operators on
// one number, on both engines: an operator's own unsaved rows are his draft and leave the
// number his, a saved row or another operator's rows hold it; the check marks every saved row
// of the number whoever entered it and moves nobody's rows; deleting the pending document or
// one of its products takes everyone's material lines (of a product on two rows, only the
// deleted row's); re-dating moves both tables.
#include <gtest/gtest.h>

#include "core/bookssql.h"
#include "core/docactions.h"
#include "core/doccheck.h"
#include "core/documentkinds.h"
#include "core/errors.h"
#include "db/datamodule.h"
#include "documents/draftlines.h"
#include "documents/modidate.h"
#include "documents/pendingdocs.h"
#include "support/books.h"
#include "support/fixedclock.h"

using namespace testing_support;

namespace outsourcing_rows {

using Status = docs::ActionResult::Status;

const QString kFrame = QStringLiteral("53000001");
const QString kStand = QStringLiteral("53000002");
const QString kSteel = QStringLiteral("53000011");
const QString kPaint = QStringLiteral("53000012");
const QString kStore = QStringLiteral("100001");
const QString kMaker = QStringLiteral("300001");
const QString kFirst = QStringLiteral("甲");
const QString kSecond = QStringLiteral("乙");
const QString kDay = QStringLiteral("2023-05-08");
const QString kNumber = QStringLiteral("WF23050810001");

class OutsourcingRows : public testing_support::FixedClockTest<BooksTest> {
 public:
  OutsourcingRows() : FixedClockTest(QDateTime(QDate(2023, 5, 12), QTime(9, 0))) {}
  void SetUp() override {
    FixedClockTest::SetUp();
    if (IsSkipped()) return;
    for (const QString& goods : {kFrame, kStand, kSteel, kPaint}) addGoods(goods, goods, 4, 4);
    addSupplier(kMaker, QStringLiteral("外协厂"));
    setSetting("cs_cs032", 0);
    setSetting("cs_kc", 1);
  }

  static const docs::DocumentKind& order() { return docs::kind("WF"); }

  // A product row of `who` with its material lines as the picker writes them (status empty),
  // or saved (status 0) as the save writes the header fields into every row.
  static void writeProduct(const QString& number, const QString& who, const QString& product, double qty,
                           const QStringList& materials, bool saved) {
    // An unsaved row has no status at all.
    dm().execSql(QStringLiteral("insert into jxc_wfjgd (gl_djh,g_sn,ghs_sn,de_sn,ck_sn,wf_fdrq,wf_sl,wf_cb,wf_zcb,wf_dj,"
                                "wf_yfje,wf_sfje,wf_shsl,wf_thsl,wf_status,wf_flag,u_sn,wf_note,wf_pl,a_name) values "
                                "(?,?,?,'100002','',?,?,4,?,1,?,0,0,0,%1,'0','100001','','0',?)")
                     .arg(saved ? QStringLiteral("0") : QStringLiteral("null")),
                 {number, product, kMaker, QString(kDay + " 10:00"), qty, 4 * qty, qty, who});
    for (const QString& m : materials)
      dm().execSql("insert into jxc_wfjgdpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,ck_sn,pl_note,a_name) "
                   "values (?,?,?,1,4,4,?,?,?,'',?)",
                   {number, product, m, qty, 4 * qty, kStore, who});
  }
  // "product:material,material;…" of the number (every operator's), in row order.
  static QString linesOf(const QString& number) {
    QStringList out;
    const books::Rows p = books::select("select g_sn from jxc_wfjgd where gl_djh=? order by id", {number});
    for (int i = 0; i < p.size(); ++i) {
      const books::Rows m = books::select("select pl_gsn from jxc_wfjgdpl where gl_djh=? and g_sn=? order by id",
                                          {number, p.str(i, 0)});
      QStringList materials;
      for (int j = 0; j < m.size(); ++j) materials << m.str(j, 0);
      out << p.str(i, 0) + ":" + materials.join(",");
    }
    return out.join(";");
  }
  static int rowsOf(const QString& number) {
    return count("select count(*) from jxc_wfjgd where gl_djh=?", {number}) +
           count("select count(*) from jxc_wfjgdpl where gl_djh=?", {number});
  }
};

// Who holds a number of an outsourcing order: the operator's own unsaved rows do not, a saved
// row of anyone does, another operator's unsaved rows or material lines do.
TEST_P(OutsourcingRows, OwnUnsavedRowsAreTheOperatorsDraft) {
  struct HeldCase {
    const char* name;
    std::function<void()> write;
    bool held;
  };
  const std::vector<HeldCase> cases{
      {"nothing", [] {}, false},
      {"own unsaved rows", [] { writeProduct(kNumber, kFirst, kFrame, 2, {kSteel}, false); }, false},
      {"own material lines only",
       [] {
         dm().execSql("insert into jxc_wfjgdpl (gl_djh,g_sn,pl_gsn,a_name) values (?,?,?,?)",
                      {kNumber, kFrame, kSteel, kFirst});
       },
       false},
      {"own saved row", [] { writeProduct(kNumber, kFirst, kFrame, 2, {kSteel}, true); }, true},
      {"another operator's unsaved rows", [] { writeProduct(kNumber, kSecond, kFrame, 2, {}, false); }, true},
      {"another operator's material lines",
       [] {
         dm().execSql("insert into jxc_wfjgdpl (gl_djh,g_sn,pl_gsn,a_name) values (?,?,?,?)",
                      {kNumber, kFrame, kSteel, kSecond});
       },
       true},
  };
  for (const HeldCase& c : cases) {
    SCOPED_TRACE(c.name);
    dm().execSql("delete from jxc_wfjgd");
    dm().execSql("delete from jxc_wfjgdpl");
    c.write();
    EXPECT_EQ(documents::numberHeldByOthers(order(), kNumber, kFirst), c.held);
  }
  // The same for receipts, which have no material lines.
  dm().execSql("insert into jxc_wfshd (gl_djh,g_sn,ws_sl,a_name) values ('WS23050810001',?,1,?)", {kFrame, kFirst});
  EXPECT_FALSE(documents::numberHeldByOthers(docs::kind("WS"), "WS23050810001", kFirst));
  EXPECT_TRUE(documents::numberHeldByOthers(docs::kind("WS"), "WS23050810001", kSecond));
  dm().execSql("update jxc_wfshd set ws_status=0");
  EXPECT_TRUE(documents::numberHeldByOthers(docs::kind("WS"), "WS23050810001", kFirst));
}

// A draft keeps its number while only its own unsaved rows are there, and moves with all its
// rows and material lines once another operator saves under it.
TEST_P(OutsourcingRows, ADraftMovesWhenAnotherSavesItsNumber) {
  signIn(kFirst);
  documents::DraftLines draft(order(), kFirst, kDay);
  const QString shared = draft.number();
  draft.store([&](const QString& n) { writeProduct(n, kFirst, kFrame, 2, {kSteel, kPaint}, false); });
  draft.store([&](const QString& n) { writeProduct(n, kFirst, kStand, 1, {kSteel}, false); });
  ASSERT_EQ(draft.number(), shared);

  writeProduct(shared, kSecond, kFrame, 5, {kPaint}, true);
  draft.store([](const QString&) {});
  const QString moved = draft.number();
  ASSERT_NE(moved, shared);
  EXPECT_EQ(linesOf(moved), QString(kFrame + ":" + kSteel + "," + kPaint + ";" + kStand + ":" + kSteel));
  EXPECT_EQ(linesOf(shared), QString(kFrame + ":" + kPaint));
}

// Rows of two operators saved under one number are one order: the check marks every saved row
// and posts every material line under the number, moving nobody's; a second check finds it
// checked; unsaved rows of a third screen are left alone.
TEST_P(OutsourcingRows, RowsOfTwoOperatorsAreCheckedAsOneOrder) {
  DocHeader h;
  h.date = "2023-05-02";
  ASSERT_EQ(checkPurchaseReceipt(storePurchaseReceipt(h, {{kSteel, 50, 4}, {kPaint, 50, 4}})).status, Status::Posted);
  writeProduct(kNumber, kFirst, kFrame, 2, {kSteel, kPaint}, true);
  writeProduct(kNumber, kSecond, kStand, 3, {kSteel}, true);
  // A third screen's product still being entered under the number.
  writeProduct(kNumber, QStringLiteral("丙"), kPaint, 1, {kSteel}, false);

  signIn(kSecond);
  ASSERT_EQ(docs::runCheck(order(), kNumber).status, Status::Posted);
  EXPECT_EQ(count("select count(*) from jxc_wfjgd where gl_djh=? and wf_status is null", {kNumber}), 1);
  dm().execSql("delete from jxc_wfjgd where wf_status is null");
  dm().execSql("delete from jxc_wfjgdpl where a_name='丙'");
  EXPECT_EQ(count("select count(*) from jxc_wfjgd where gl_djh=? and wf_status=1 and wf_checker=? and id2=id",
                  {kNumber, kSecond}),
            2);
  EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=? and gl_flag='wp'", {kNumber}), 3);
  EXPECT_EQ(count("select count(*) from jxc_djh_moves"), 0);
  EXPECT_EQ(linesOf(kNumber), QString(kFrame + ":" + kSteel + "," + kPaint + ";" + kStand + ":" + kSteel));
  // The handler and operator of each line are its own.
  EXPECT_EQ(text("select a_name from jxc_goodslist where gl_djh=? and gl_flag='wp' order by id desc limit 1", {kNumber}),
            kSecond);
  EXPECT_NEAR(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {kSteel, kStore}), 45, 1e-8);

  signIn(kFirst);
  const QString books = booksSnapshot();
  EXPECT_EQ(docs::runCheck(order(), kNumber).status, Status::AlreadyChecked);
  EXPECT_EQ(booksSnapshot(), books);
  const QStringList v = booksViolations();
  EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();

  // Nothing saved under a number: the check refuses and writes nothing.
  const QString draft = QStringLiteral("WF23050810002");
  writeProduct(draft, kFirst, kFrame, 1, {kSteel}, false);
  const docs::ActionResult r = docs::runCheck(order(), draft);
  EXPECT_EQ(r.status, Status::Refused);
  EXPECT_EQ(r.message, QString("单据" + draft + "还未保存，不能审核！"));
  EXPECT_EQ(booksSnapshot(), books);
}

// Deleting one pending product takes every operator's material lines of it; deleting the
// order takes every row of both tables; an order checked meanwhile is not deleted.
TEST_P(OutsourcingRows, PendingDeletesTakeEveryOperatorsRows) {
  signIn(kFirst);
  writeProduct(kNumber, kFirst, kFrame, 2, {kSteel, kPaint}, true);
  writeProduct(kNumber, kSecond, kStand, 1, {kSteel}, true);
  dm().execSql("insert into jxc_wfjgdpl (gl_djh,g_sn,pl_gsn,a_name) values (?,?,?,?)", {kNumber, kFrame, kPaint, kSecond});

  const qlonglong frame = text("select id from jxc_wfjgd where gl_djh=? and g_sn=?", {kNumber, kFrame}).toLongLong();
  const documents::LineDeletion d = documents::deletePendingLine(order(), kNumber, frame);
  EXPECT_TRUE(d.lineDeleted);
  EXPECT_FALSE(d.headerDeleted);
  EXPECT_EQ(linesOf(kNumber), QString(kStand + ":" + kSteel));
  EXPECT_EQ(count("select count(*) from jxc_wfjgdpl where gl_djh=? and g_sn=?", {kNumber, kFrame}), 0);

  EXPECT_TRUE(documents::deletePendingDocument(order(), kNumber));
  EXPECT_EQ(rowsOf(kNumber), 0);
  EXPECT_EQ(count("select count(*) from jxc_log where log_note=?", {QString("删除外发加工单：" + kNumber)}), 1);

  // Checked meanwhile: nothing goes.
  writeProduct(kNumber, kFirst, kFrame, 2, {kSteel}, true);
  writeProduct(kNumber, kSecond, kStand, 1, {kSteel}, true);
  dm().execSql("update jxc_wfjgd set wf_status=1 where g_sn=?", {kStand});
  EXPECT_FALSE(documents::deletePendingDocument(order(), kNumber));
  const qlonglong stillPending =
      text("select id from jxc_wfjgd where gl_djh=? and g_sn=?", {kNumber, kFrame}).toLongLong();
  EXPECT_FALSE(documents::deletePendingLine(order(), kNumber, stillPending).lineDeleted);
  EXPECT_EQ(rowsOf(kNumber), 4);
}

// One product on two rows, each with its own steel and paint: deleting one row, of the pending
// order or of the order being entered, leaves the other row exactly its own material lines.
TEST_P(OutsourcingRows, AProductOnTwoRowsKeepsTheOtherRowsMaterials) {
  signIn(kFirst);
  struct Case {
    const char* name;
    bool saved;
    int removed;
  };
  const Case cases[] = {
      {"pending, first row", true, 0},
      {"pending, second row", true, 1},
      {"being entered, first row", false, 0},
      {"being entered, second row", false, 1},
  };
  const auto materialIds = [](const QString& number) {
    const books::Rows r =
        books::select("select id,pl_zsl,pl_zcb from jxc_wfjgdpl where gl_djh=? order by id", {number});
    QStringList out;
    for (int i = 0; i < r.size(); ++i)
      out << QStringLiteral("%1:%2/%3").arg(r.str(i, 0)).arg(r.num(i, 1)).arg(r.num(i, 2));
    return out.join(",").toStdString();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dm().execSql("delete from jxc_wfjgd");
    dm().execSql("delete from jxc_wfjgdpl");
    documents::DraftLines draft(order(), kFirst, kDay);
    const QString n = c.saved ? kNumber : draft.number();
    writeProduct(n, kFirst, kFrame, 3, {kSteel, kPaint}, c.saved);
    writeProduct(n, kFirst, kFrame, 3, {kSteel, kPaint}, c.saved);
    const books::Rows rows = books::select("select id from jxc_wfjgd where gl_djh=? order by id", {n});
    ASSERT_EQ(rows.size(), 2);
    const qlonglong firstMaterial = text("select min(id) from jxc_wfjgdpl where gl_djh=?", {n}).toLongLong();
    const qlonglong kept = c.removed == 0 ? firstMaterial + 2 : firstMaterial;
    if (c.saved) {
      const documents::LineDeletion d = documents::deletePendingLine(order(), n, rows.integer(c.removed, 0));
      EXPECT_TRUE(d.lineDeleted);
      EXPECT_FALSE(d.headerDeleted);
    } else {
      EXPECT_TRUE(draft.removeLine(rows.integer(c.removed, 0)));
    }
    EXPECT_EQ(materialIds(n), QString("%1:3/12,%2:3/12").arg(kept).arg(kept + 1).toStdString());
    EXPECT_EQ(linesOf(n), QString(kFrame + ":" + kSteel + "," + kPaint));
  }
}

// Re-dating a pending order or receipt: every row of the number takes the new number and the
// date (the order also its note), the material lines the number; a number another operator
// holds gives way to a free one; an order checked meanwhile is refused and left as it was.
TEST_P(OutsourcingRows, RedatingMovesBothTables) {
  signIn(kFirst);
  writeProduct(kNumber, kFirst, kFrame, 2, {kSteel, kPaint}, true);
  writeProduct(kNumber, kSecond, kStand, 1, {kSteel}, true);
  EXPECT_EQ(documents::redateNumberTable("WF"), "jxc_wfjgd");
  EXPECT_EQ(documents::redateNumberTable("WS"), "jxc_wfshd");

  const QString proposed = documents::redatedNumber(kNumber, kDay, "2023-05-10");
  EXPECT_EQ(proposed, "WF23051010001");
  const QString moved = documents::redatePendingRows(order(), kNumber, proposed, "2023-05-10", "  加急 ");
  EXPECT_EQ(moved, proposed);
  EXPECT_EQ(rowsOf(kNumber), 0);
  EXPECT_EQ(linesOf(moved), QString(kFrame + ":" + kSteel + "," + kPaint + ";" + kStand + ":" + kSteel));
  EXPECT_EQ(count("select count(*) from jxc_wfjgd where gl_djh=? and wf_fdrq='2023-05-10' and wf_note='加急'", {moved}),
            2);

  // The proposed number is another operator's draft: a free one is taken.
  writeProduct("WF23051110001", kSecond, kFrame, 1, {}, false);
  const QString again = documents::redatePendingRows(order(), moved, "WF23051110001", "2023-05-11", "");
  EXPECT_EQ(again, "WF23051110002");
  EXPECT_EQ(linesOf(again), QString(kFrame + ":" + kSteel + "," + kPaint + ";" + kStand + ":" + kSteel));

  // Checked meanwhile.
  dm().execSql("update jxc_wfjgd set wf_status=1 where gl_djh=?", {again});
  const QString books = booksSnapshot();
  EXPECT_THROW(documents::redatePendingRows(order(), again, "WF23051210001", "2023-05-12", ""), CoreError);
  EXPECT_EQ(booksSnapshot(), books);
  EXPECT_EQ(rowsOf(again), 5);

  // A receipt's rows move with their date.
  for (const QString& goods : {kFrame, kStand})
    dm().execSql("insert into jxc_wfshd (gl_djh,g_sn,ws_shrq,ws_sl,ws_status,a_name) values "
                 "('WS23050810001',?,'2023-05-08 10:00',1,0,?)",
                 {goods, kFirst});
  const QString receipt = documents::redatePendingRows(docs::kind("WS"), "WS23050810001",
                                                       documents::redatedNumber("WS23050810001", kDay, "2023-05-09"),
                                                       "2023-05-09", "");
  EXPECT_EQ(receipt, "WS23050910001");
  EXPECT_EQ(count("select count(*) from jxc_wfshd where gl_djh=? and ws_shrq='2023-05-09'", {receipt}), 2);
}

VERINTO_ENGINES(OutsourcingRows);

}  // namespace outsourcing_rows
