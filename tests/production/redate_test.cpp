// The date change of pending production documents, per prefix, on both engines: changing the
// date and back keeps the number, the same date keeps the stored time, a new date takes the
// current time (a processing order the date alone), the line tables follow, the warehouse
// guard of the outgoing kinds (no stock row, the shortage by cs_kc), a document checked
// meanwhile, and under FIFO the batches named by lines moved to another warehouse forgotten.
#include <gtest/gtest.h>

#include "core/bookssql.h"
#include "core/docactions.h"
#include "core/doccheck.h"
#include "core/errors.h"
#include "core/loginstate.h"
#include "db/datamodule.h"
#include "documents/headerchange.h"
#include "production/redate.h"
#include "support/books.h"
#include "support/fixedclock.h"

using namespace testing_support;
using production::RedateChange;

namespace redate_test {

const QString kBolt = QStringLiteral("42000001");
const QString kStore = QStringLiteral("100001");
const QString kOther = QStringLiteral("100002");

struct PrefixTables {
  const char* prefix;
  const char* header;
  const char* dateColumn;
  const char* lines;
  const char* quantity;
};
const PrefixTables kPrefixes[] = {
    {"LY", "jxc_bmlyd", "ly_rq", "jxc_bmlysp", "ly_sl"}, {"LT", "jxc_bmlyd", "ly_rq", "jxc_bmlysp", "ly_sl"},
    {"SC", "jxc_scrkd", "sc_rq", "jxc_scrksp", "sc_sl"}, {"ST", "jxc_scrkd", "sc_rq", "jxc_scrksp", "sc_sl"},
    {"JG", "jxc_scjgd", "jg_scrq", "jxc_scjgdlb", "jg_sl"},
};

class Redate : public testing_support::FixedClockTest<BooksTest> {
 public:
  Redate() : FixedClockTest(QDateTime(QDate(2023, 5, 12), QTime(14, 25))) {}
  void SetUp() override {
    FixedClockTest::SetUp();
    if (IsSkipped()) return;
    addGoods(kBolt, QStringLiteral("螺栓"), 7, 5);
    setSetting("cs_cs032", 0);
    setSetting("cs_kc", 0);
  }

  // 10 bolts received into the store.
  void receive(double qty = 10) {
    DocHeader h;
    h.date = "2023-05-02";
    const QString n = storePurchaseReceipt(h, {{kBolt, qty, 5}});
    ASSERT_EQ(checkPurchaseReceipt(n).status, docs::ActionResult::Status::Posted);
  }

  // A pending document of the prefix with one line of `qty` bolts, dated 2023-05-08 10:00.
  QString store(const PrefixTables& p, double qty = 2, const QString& lotNumber = {}, qlonglong lotKey = 0) {
    const QString prefix = QString::fromLatin1(p.prefix);
    const QString number = prefix + "2305080000" + QString::number(++serial_);
    const QString date = prefix == "JG" ? QStringLiteral("2023-05-08") : QStringLiteral("2023-05-08 10:00");
    if (prefix == "LY" || prefix == "LT") {
      dm().execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,g_zhxs,ly_dj,ly_zje,ly_flag,a_name,gl_djh2,idck) "
                   "values (?,?,?,?,1,5,?,?,'测试员',?,?)",
                   {number, kBolt, qty, qty, qty * 5, prefix == "LY" ? 1 : -1, lotNumber, lotKey});
      dm().execSql("insert into jxc_bmlyd (gl_djh,ck_sn,de_sn,u_sn,a_name,ly_rq,ly_zje,ly_note,ly_status,ly_flag) "
                   "values (?,?,'100002','100001','测试员',?,?,'旧',0,?)",
                   {number, kStore, date, qty * 5, prefix == "LY" ? 1 : -1});
    } else if (prefix == "SC" || prefix == "ST") {
      dm().execSql("insert into jxc_scrksp (gl_djh,g_sn,sc_sl,sc_dj,sc_zje,sc_flag,a_name,gl_djh2,idck) values "
                   "(?,?,?,5,?,?,'测试员',?,?)",
                   {number, kBolt, qty, qty * 5, prefix == "SC" ? 1 : -1, lotNumber, lotKey});
      dm().execSql("insert into jxc_scrkd (gl_djh,ghs_sn,ck_sn,de_sn,u_sn,a_name,sc_rq,sc_flag,sc_yfje,sc_sfje,"
                   "sc_status,sc_note) values (?,'',?,'100002','100001','测试员',?,?,?,?,0,'旧')",
                   {number, kStore, date, prefix == "SC" ? 1 : -1, qty * 5, qty * 5});
    } else {
      dm().execSql("insert into jxc_scjgdlb (gl_djh,g_sn,jg_sl,a_name) values (?,?,?,'测试员')", {number, kBolt, qty});
      dm().execSql("insert into jxc_scjgdpl (gl_djh,g_sn,pl_gsn,pl_sl,a_name) values (?,?,?,1,'测试员')",
                   {number, kBolt, kBolt});
      dm().execSql("insert into jxc_scjgd (gl_djh,ck_sn,de_sn,u_sn,a_name,jg_scrq,jg_status,jg_note) values "
                   "(?,?,'100002','100001','测试员',?,0,'旧')",
                   {number, kStore, date});
    }
    return number;
  }

  RedateChange change(const QString& number, const QString& date, const QString& warehouse = kStore) {
    const std::optional<documents::StoredHeader> h = production::redateHeader(number);
    EXPECT_TRUE(h.has_value());
    const docs::DocumentKind& k = *docs::kindOfNumber(number);
    return {.number = documents::numberForDate(k, number, h->dateTime.left(10), date), .date = date,
            .warehouse = warehouse, .department = QStringLiteral("100003"), .handler = QStringLiteral("100001"),
            .note = QStringLiteral("新备注")};
  }
  QString redate(const QString& number, const RedateChange& c) {
    const docs::Prepared p = production::prepareRedate(number, c);
    EXPECT_FALSE(p.refused()) << p.refusal.toStdString();
    return production::redateProductionDocument(number, c, p.questions);
  }
  QString headerOf(const PrefixTables& p, const QString& number, const char* columns) {
    return text(QStringLiteral("select %1 from %2 where gl_djh=?").arg(QLatin1String(columns), QLatin1String(p.header)),
                {number});
  }

  int serial_ = 0;
};

TEST_P(Redate, EveryPrefixMovesHeaderAndLines) {
  receive();
  for (const PrefixTables& p : kPrefixes) {
    SCOPED_TRACE(p.prefix);
    const QString prefix = QString::fromLatin1(p.prefix);
    const QString n = store(p);
    const std::optional<documents::StoredHeader> h = production::redateHeader(n);
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(h->note, "旧");
    EXPECT_EQ(h->partnerName, "生产部");

    // The same date: the number and the stored time stay; the other fields change.
    EXPECT_EQ(redate(n, change(n, "2023-05-08")), n);
    EXPECT_EQ(headerOf(p, n, p.dateColumn), prefix == "JG" ? "2023-05-08" : "2023-05-08 10:00");
    EXPECT_EQ(headerOf(p, n, "de_sn||'/'||u_sn||'/'||ck_sn"), "100003/100001/" + kStore);

    // A new date: a number of that date, the current time (a processing order the date alone),
    // every line table follows.
    const QString moved = redate(n, change(n, "2023-05-10"));
    EXPECT_TRUE(moved.startsWith(prefix + "230510")) << moved.toStdString();
    EXPECT_EQ(headerOf(p, moved, p.dateColumn), prefix == "JG" ? "2023-05-10" : "2023-05-10 14:25");
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(QLatin1String(p.lines)), {moved}), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(QLatin1String(p.lines)), {n}), 0);
    if (prefix == "JG") {
      EXPECT_EQ(count("select count(*) from jxc_scjgdpl where gl_djh=?", {moved}), 1);
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(QLatin1String(p.header)), {n}), 0);
    EXPECT_NE(moved, n);

    // Back to the first date: a number of that date again, the one the dialog showed.
    const RedateChange back = change(moved, "2023-05-08");
    EXPECT_TRUE(back.number.startsWith(prefix + "230508")) << back.number.toStdString();
    EXPECT_EQ(redate(moved, back), back.number);
    EXPECT_EQ(headerOf(p, back.number, p.dateColumn).left(10), "2023-05-08");
  }
}

// The numbering dialog's proposal: the stored date shows the stored number again.
TEST_P(Redate, TheStoredDateShowsTheStoredNumber) {
  const QString n = store(kPrefixes[2]);
  const docs::DocumentKind& k = docs::kind("SC");
  EXPECT_EQ(documents::numberForDate(k, n, "2023-05-08", "2023-05-08"), n);
  EXPECT_TRUE(documents::numberForDate(k, n, "2023-05-08", "2023-05-09").startsWith("SC230509"));
}

// Outgoing documents (LY, ST) test the chosen warehouse; incoming ones (LT, SC) do not.
TEST_P(Redate, WarehouseGuardOfOutgoingDocuments) {
  receive(3);
  struct Case {
    int prefix;        // index in kPrefixes
    double qty;
    QString warehouse;
    bool negativeAllowed;
    const char* refusal;   // "" none
    bool asks;
  };
  const QString missing = "当前仓库中不存在商品：“" + kBolt + "”，不能更换仓库！";
  const QString shortIssue = "该单据中至少一种商品库存不足，\r\n\r\n“螺栓（" + kBolt + "）”：";
  for (const Case& c : std::vector<Case>{{0, 2, kOther, false, "missing", false},
                                         {3, 2, kOther, false, "missing", false},
                                         {1, 2, kOther, false, "", false},
                                         {2, 2, kOther, false, "", false},
                                         {0, 5, kStore, false, "short", false},
                                         {0, 5, kStore, true, "", true},
                                         {3, 5, kStore, false, "short", false},
                                         {3, 5, kStore, true, "", true},
                                         {0, 2, kStore, false, "", false}}) {
    const PrefixTables& p = kPrefixes[c.prefix];
    SCOPED_TRACE(testing::Message() << p.prefix << " " << c.qty << " " << c.warehouse.toStdString() << " "
                                    << c.negativeAllowed);
    setSetting("cs_kc", c.negativeAllowed ? 1 : 0);
    const QString n = store(p, c.qty);
    const RedateChange ch = change(n, "2023-05-08", c.warehouse);
    const docs::Prepared prepared = production::prepareRedate(n, ch);
    const QString refusal = QString::fromUtf8(c.refusal);
    if (refusal == "missing") {
      EXPECT_EQ(prepared.refusal, missing);
    } else if (refusal == "short") {
      EXPECT_TRUE(prepared.refusal.startsWith(shortIssue)) << prepared.refusal.toStdString();
    } else {
      EXPECT_FALSE(prepared.refused()) << prepared.refusal.toStdString();
    }
    EXPECT_EQ(prepared.questions.size(), c.asks ? 1 : 0);
    if (prepared.refused()) {
      const QString books = booksSnapshot();
      EXPECT_THROW(production::redateProductionDocument(n, ch, {}), CoreError);
      EXPECT_EQ(booksSnapshot(), books) << "a refused change writes nothing";
      continue;
    }
    if (c.asks) {
      // Unanswered, the shortage refuses inside the change too; answered, it passes.
      EXPECT_THROW(production::redateProductionDocument(n, ch, {}), CoreError);
      EXPECT_EQ(headerOf(p, n, "de_sn"), "100002");
    }
    EXPECT_EQ(production::redateProductionDocument(n, ch, prepared.questions), n);
    EXPECT_EQ(headerOf(p, n, "ck_sn||'/'||de_sn"), c.warehouse + "/100003");
  }
}

// A combo without a choice refuses; a document checked meanwhile refuses, also inside the change.
TEST_P(Redate, RefusalsOfTheDialog) {
  const QString n = store(kPrefixes[2]);
  RedateChange noHandler = change(n, "2023-05-08");
  noHandler.handler.clear();
  EXPECT_EQ(production::prepareRedate(n, noHandler).refusal, "请选择经办人！");
  RedateChange noDept = change(n, "2023-05-08");
  noDept.department.clear();
  EXPECT_EQ(production::prepareRedate(n, noDept).refusal, "请选择部门！");
  const RedateChange ok = change(n, "2023-05-09");
  const docs::Prepared p = production::prepareRedate(n, ok);
  EXPECT_FALSE(p.refused());
  // Checked by someone else between the dialog's question and its save.
  dm().execSql("update jxc_scrkd set sc_status=1 where gl_djh=?", {n});
  try {
    production::redateProductionDocument(n, ok, p.questions);
    ADD_FAILURE() << "a checked document was changed";
  } catch (const CoreError& e) {
    EXPECT_EQ(e.message(), "该单据已审核，不能修改！");
  }
  EXPECT_EQ(text("select sc_rq from jxc_scrkd where gl_djh=?", {n}), "2023-05-08 10:00");
  EXPECT_EQ(production::prepareRedate(n, ok).refusal, "该单据已审核，不能修改！");
}

// Under FIFO an outgoing document moved to another warehouse forgets the batches its lines
// named there; kept in its warehouse it keeps them.
TEST_P(Redate, FifoMoveForgetsTheOldWarehousesBatches) {
  setSetting("cs_cs032", 1);
  receive();
  DocHeader h;
  h.date = "2023-05-03";
  h.warehouse = kOther;
  const QString other = storePurchaseReceipt(h, {{kBolt, 10, 6}});
  ASSERT_EQ(checkPurchaseReceipt(other).status, docs::ActionResult::Status::Posted);
  const QString lot = text("select gl_djh from jxc_rklist where ck_sn=? order by id limit 1", {kStore});
  const qlonglong key = text("select id2 from jxc_rklist where ck_sn=? order by id limit 1", {kStore}).toLongLong();
  for (int prefix : {0, 3}) {
    const PrefixTables& p = kPrefixes[prefix];
    SCOPED_TRACE(p.prefix);
    const QString kept = store(p, 2, lot, key);
    redate(kept, change(kept, "2023-05-09"));
    const QString keptNow = text(QStringLiteral("select gl_djh from %1 where idck=?").arg(QLatin1String(p.lines)), {key});
    EXPECT_FALSE(keptNow.isEmpty()) << "same warehouse: the batch stays named";
    const QString n = store(p, 2, lot, key);
    const QString moved = redate(n, change(n, "2023-05-08", kOther));
    EXPECT_EQ(text(QStringLiteral("select coalesce(gl_djh2,'')||'/'||coalesce(idck,0) from %1 where gl_djh=?")
                       .arg(QLatin1String(p.lines)),
                   {moved}),
              "/0");
  }
  // The moved issue is checked from its new warehouse's batches.
  setSetting("cs_shdj", 1);
  const QString issue = text("select gl_djh from jxc_bmlyd where ck_sn=? and ly_status=0", {kOther});
  ASSERT_EQ(docs::runCheck(docs::kind("LY"), issue).status, docs::ActionResult::Status::Posted);
  EXPECT_NEAR(num("select gl_sysl from jxc_rklist where gl_djh=?", {other}), 8, 1e-8);
  EXPECT_NEAR(num("select gl_sysl from jxc_rklist where gl_djh=?", {lot}), 10, 1e-8);
}

VERINTO_ENGINES(Redate);

}  // namespace redate_test
