// Two operators' processing orders on one number, on both engines: each keeps his own product
// and material lines when his draft moves off a number another holds, when a check gives the
// number to one of them, when a line or the whole pending order is deleted and when the
// order is re-dated; no routine leaves a material line behind its product line.
#include <gtest/gtest.h>

#include "core/bookssql.h"
#include "core/docactions.h"
#include "core/doccheck.h"
#include "core/documentkinds.h"
#include "core/loginstate.h"
#include "db/datamodule.h"
#include "documents/draftlines.h"
#include "documents/headerchange.h"
#include "documents/pendingdocs.h"
#include "production/redate.h"
#include "support/books.h"
#include "support/fixedclock.h"

using namespace testing_support;

namespace processing_lines {

using Status = docs::ActionResult::Status;

const QString kFrame = QStringLiteral("52000001");
const QString kStand = QStringLiteral("52000002");
const QString kSteel = QStringLiteral("52000011");
const QString kPaint = QStringLiteral("52000012");
const QString kStore = QStringLiteral("100001");
const QString kFirst = QStringLiteral("甲");
const QString kSecond = QStringLiteral("乙");
const QString kDay = QStringLiteral("2023-05-08");

class ProcessingLines : public testing_support::FixedClockTest<BooksTest> {
 public:
  ProcessingLines() : FixedClockTest(QDateTime(QDate(2023, 5, 12), QTime(9, 0))) {}
  void SetUp() override {
    FixedClockTest::SetUp();
    if (IsSkipped()) return;
    for (const QString& goods : {kFrame, kStand, kSteel, kPaint}) addGoods(goods, goods, 4, 4);
    setSetting("cs_cs032", 0);
    setSetting("cs_kc", 1);
  }

  static const docs::DocumentKind& kind() { return docs::kind("JG"); }

  // One product line of `who` with its material lines, as the picker writes them.
  static void writeProduct(const QString& number, const QString& who, const QString& product, double qty,
                           const QStringList& materials) {
    dm().execSql("insert into jxc_scjgdlb (gl_djh,g_sn,jg_sl,jg_rksl,jg_bfsl,jg_cb,jg_zcb,pl_flag,a_name) values "
                 "(?,?,?,?,0,4,?,'1',?)",
                 {number, product, qty, qty, 4 * qty, who});
    for (const QString& m : materials)
      dm().execSql("insert into jxc_scjgdpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,jg_rksl,ck_sn,pl_flag,"
                   "a_name) values (?,?,?,1,4,4,?,?,?,?,'1',?)",
                   {number, product, m, qty, 4 * qty, qty, kStore, who});
  }
  static void saveHeader(const QString& number, const QString& who) {
    dm().execSql("insert into jxc_scjgd (gl_djh,ck_sn,de_sn,jg_scrq,jg_note,jg_status,jg_checker,jg_chkrq,u_sn,a_name) "
                 "values (?,?,'100002',?,'',0,'','','100001',?)",
                 {number, kStore, QString(kDay + " 10:00"), who});
  }
  // "product:material,material;…" of the operator's lines under the number, in line order.
  static QString linesOf(const QString& number, const QString& who) {
    QStringList out;
    const books::Rows p = books::select("select g_sn from jxc_scjgdlb where gl_djh=? and a_name=? order by id",
                                        {number, who});
    for (int i = 0; i < p.size(); ++i) {
      const books::Rows m = books::select(
          "select pl_gsn from jxc_scjgdpl where gl_djh=? and g_sn=? and a_name=? order by id", {number, p.str(i, 0), who});
      QStringList materials;
      for (int j = 0; j < m.size(); ++j) materials << m.str(j, 0);
      out << p.str(i, 0) + ":" + materials.join(",");
    }
    return out.join(";");
  }
  // Material lines of the number whose product line of the same operator is gone.
  static int orphans() {
    return count("select count(*) from jxc_scjgdpl m where not exists (select 1 from jxc_scjgdlb p where "
                 "p.gl_djh=m.gl_djh and p.g_sn=m.g_sn and p.a_name=m.a_name)");
  }
};

// A draft whose number another operator saved moves with all its product and material lines;
// a number only material lines hold is not free.
TEST_P(ProcessingLines, ADraftMovesWithItsMaterials) {
  signIn(kSecond);
  documents::DraftLines draft(kind(), kSecond, kDay);
  const QString shared = draft.number();
  draft.store([&](const QString& n) { writeProduct(n, kSecond, kFrame, 2, {kSteel, kPaint}); });
  ASSERT_EQ(draft.number(), shared);
  // The first operator saves his order under the same number.
  writeProduct(shared, kFirst, kStand, 3, {kSteel});
  saveHeader(shared, kFirst);

  draft.store([&](const QString& n) { writeProduct(n, kSecond, kStand, 1, {kPaint}); });
  const QString moved = draft.number();
  ASSERT_NE(moved, shared);
  EXPECT_EQ(linesOf(moved, kSecond), QString(kFrame + ":" + kSteel + "," + kPaint + ";" + kStand + ":" + kPaint));
  EXPECT_EQ(linesOf(shared, kSecond), "");
  EXPECT_EQ(linesOf(shared, kFirst), QString(kStand + ":" + kSteel));
  EXPECT_EQ(orphans(), 0);

  // A number that only stray material lines hold is taken.
  const QString next = documents::DraftLines::freeNumber(kind(), kDay);
  dm().execSql("insert into jxc_scjgdpl (gl_djh,g_sn,pl_gsn,a_name) values (?,?,?,?)", {next, kFrame, kSteel, kFirst});
  EXPECT_NE(documents::DraftLines::freeNumber(kind(), kDay), next);
  dm().execSql("delete from jxc_scjgdpl where gl_djh=?", {next});

  // Removing a draft line takes its materials; discarding takes all of his.
  const qlonglong frameLine =
      text("select id from jxc_scjgdlb where gl_djh=? and g_sn=?", {moved, kFrame}).toLongLong();
  EXPECT_TRUE(draft.removeLine(frameLine));
  EXPECT_EQ(linesOf(moved, kSecond), QString(kStand + ":" + kPaint));
  EXPECT_EQ(count("select count(*) from jxc_scjgdpl where gl_djh=?", {moved}), 1);
  draft.discard();
  EXPECT_EQ(count("select count(*) from jxc_scjgdpl where gl_djh=?", {moved}), 0);
  EXPECT_EQ(linesOf(shared, kFirst), QString(kStand + ":" + kSteel));
}

// Two saved orders under one number: the check gives it to the operator who checks, the
// other's header, products and materials move together, and each posts only his own.
TEST_P(ProcessingLines, ACheckKeepsEachOperatorsLines) {
  const QString shared = QStringLiteral("JG23050800001");
  writeProduct(shared, kFirst, kFrame, 2, {kSteel});
  saveHeader(shared, kFirst);
  writeProduct(shared, kSecond, kStand, 3, {kSteel, kPaint});
  saveHeader(shared, kSecond);

  signIn(kFirst);
  const docs::Prepared p = docs::prepareCheck(kind(), shared);
  ASSERT_EQ(docs::runCheck(kind(), shared, {.accepted = p.questions}).status, Status::Posted);
  EXPECT_EQ(linesOf(shared, kFirst), QString(kFrame + ":" + kSteel));
  EXPECT_EQ(linesOf(shared, kSecond), "");
  EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=? and gl_flag='pl'", {shared}), 1);
  const QString moved = text("select gl_djh from jxc_scjgd where a_name=?", {kSecond});
  ASSERT_NE(moved, shared);
  EXPECT_EQ(linesOf(moved, kSecond), QString(kStand + ":" + kSteel + "," + kPaint));
  EXPECT_EQ(orphans(), 0);

  signIn(kSecond);
  EXPECT_EQ(docs::runCheck(kind(), shared).status, Status::Renumbered);
  const docs::Prepared q = docs::prepareCheck(kind(), moved);
  ASSERT_EQ(docs::runCheck(kind(), moved, {.accepted = q.questions}).status, Status::Posted);
  EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=? and gl_flag='pl'", {moved}), 2);
  EXPECT_NEAR(num("select sum(gl_sl) from jxc_goodslist where g_sn=?", {kSteel}), -5, 1e-8);
  const QStringList v = booksViolations();
  EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
}

// Deleting a pending line takes only that operator's materials of the product; deleting the
// order takes every line of both tables; re-dating moves both tables.
TEST_P(ProcessingLines, DeleteAndRedateTreatMaterialsWithTheirProducts) {
  signIn(kFirst);
  const QString n = QStringLiteral("JG23050800001");
  writeProduct(n, kFirst, kFrame, 2, {kSteel, kPaint});
  writeProduct(n, kSecond, kStand, 1, {kSteel});
  // Another operator's material of the same product stays when the product line goes.
  dm().execSql("insert into jxc_scjgdpl (gl_djh,g_sn,pl_gsn,a_name) values (?,?,?,?)", {n, kFrame, kPaint, kSecond});
  saveHeader(n, kFirst);

  // Re-dated: header, product and material lines move together.
  const std::optional<documents::StoredHeader> h = production::redateHeader(n);
  ASSERT_TRUE(h.has_value());
  const production::RedateChange c{.number = documents::numberForDate(kind(), n, kDay, "2023-05-10"),
                                   .date = "2023-05-10", .warehouse = kStore, .department = "100002",
                                   .handler = "100001", .note = ""};
  const QString moved = production::redateProductionDocument(n, c, production::prepareRedate(n, c).questions);
  ASSERT_NE(moved, n);
  EXPECT_EQ(count("select count(*) from jxc_scjgdlb where gl_djh=?", {n}) +
                count("select count(*) from jxc_scjgdpl where gl_djh=?", {n}),
            0);
  EXPECT_EQ(linesOf(moved, kFirst), QString(kFrame + ":" + kSteel + "," + kPaint));
  EXPECT_EQ(linesOf(moved, kSecond), QString(kStand + ":" + kSteel));

  const qlonglong frameLine = text("select id from jxc_scjgdlb where gl_djh=? and g_sn=?", {moved, kFrame}).toLongLong();
  const documents::LineDeletion d = documents::deletePendingLine(kind(), moved, frameLine);
  EXPECT_TRUE(d.lineDeleted);
  EXPECT_FALSE(d.headerDeleted);
  EXPECT_EQ(count("select count(*) from jxc_scjgdpl where gl_djh=? and a_name=?", {moved, kFirst}), 0);
  EXPECT_EQ(count("select count(*) from jxc_scjgdpl where gl_djh=? and g_sn=? and a_name=?", {moved, kFrame, kSecond}),
            1);
  EXPECT_EQ(linesOf(moved, kSecond), QString(kStand + ":" + kSteel));

  EXPECT_TRUE(documents::deletePendingDocument(kind(), moved));
  for (const char* t : {"jxc_scjgd", "jxc_scjgdlb", "jxc_scjgdpl"})
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(QLatin1String(t)), {moved}), 0) << t;
}

VERINTO_ENGINES(ProcessingLines);

}  // namespace processing_lines
