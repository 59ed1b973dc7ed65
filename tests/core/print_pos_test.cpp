/*
 * Tests how a point-of-sale ticket gets its print variables, its lines and its rendered page. The
 * fixture stores one sale without a member and one return for member 900001, and the tests pick a
 * ticket by its number. Some tests call setPosPrintVariables and read the variables back; others
 * go through prepareDocumentPrint and look at the rendered page. The template is read from the
 * report folder, so tests that edit or delete it there rely on SetUp having copied the shipped
 * files first.
 */
#include "core/posticket.h"
#include "core/printforms.h"
#include "platform/report/report.h"
#include "printfixture.h"

using namespace platform::report;
using namespace Qt::StringLiterals;
using testing_support::ScriptedMessages;

namespace {

class PosTicketTest : public PrintDbTest {
 protected:
  void SetUp() override {
    PrintDbTest::SetUp();
    // A skip or fatal failure in the base SetUp leaves only that function, so it has to be tested
    // here before rows are inserted.
    if (IsSkipped() || HasFatalFailure()) return;
    installShippedTemplates();
    // Both tickets carry the same amounts and differ only in number and member, so the different
    // titles expected below must come from the number.
    ticket(u"XS23050610002"_s, u""_s);
    ticket(u"XT23050610003"_s, u"900001"_s);
  }
  // Stores a header and its single line with matching figures: 10 × 0.9 × 2 = 18 is due, 20 is
  // received and 2 is given back.
  static void ticket(const QString& number, const QString& member) {
    insert("jxc_posxsd", {{"gl_djh", number},
                          {"hy_sn", member},
                          {"pos_xsrq", "2023-05-06 10:15:00"},
                          {"pos_yfje", 18},
                          {"pos_sfje", 20},
                          {"pos_zlje", 2},
                          {"a_name", "收银员甲"}});
    insert("jxc_posxssp", {{"gl_djh", number}, {"g_sn", "G001"}, {"pos_dj", 10}, {"pos_dzl", 0.9}, {"pos_sl", 2},
                           {"pos_zje", 18}});
  }
};
VERINTO_ENGINES(PosTicketTest);

TEST_P(PosTicketTest, SaleWithoutMemberPrintsEmptyMemberFields) {
  Report r;
  ASSERT_TRUE(setPosPrintVariables(r, u"XS23050610002"_s));
  EXPECT_EQ(r.variable(u"sTitle"_s), u"POS销售单"_s);
  for (const QString& v : {u"hybh"_s, u"hyname"_s, u"hyye"_s, u"hyjf"_s, u"hymobile"_s}) {
    EXPECT_TRUE(r.hasVariable(v));
    EXPECT_EQ(r.variable(v), u""_s) << v.toStdString();
  }
  EXPECT_EQ(r.variable(u"yf"_s), u"壹拾捌元整"_s);
  EXPECT_EQ(r.variable(u"sf"_s), u"贰拾元整"_s);
  ASSERT_EQ(r.lines().rowCount(), 1);
  // The stored line has price 10 and rate 0.9 but no discounted price; the expected 9 is their
  // product.
  EXPECT_EQ(r.lines().value(0, u"zhdj"_s), u"9"_s);
  // The ticket line stores only the code G001; the name belongs to the goods row added by
  // addMasters.
  EXPECT_EQ(r.lines().value(0, u"g_name"_s), u"螺丝"_s);
  EXPECT_EQ(r.lines().value(0, u"pos_xsrq"_s), u"2023-05-06 10:15:00"_s) << "the header's columns on every line";
  EXPECT_EQ(count(u"jxc_log"_s), 0) << "the ticket writes no log line";
}

TEST_P(PosTicketTest, ReturnWithMemberAndAReusedReport) {
  Report r;
  ASSERT_TRUE(setPosPrintVariables(r, u"XT23050610003"_s));
  EXPECT_EQ(r.variable(u"sTitle"_s), u"POS退货单"_s);
  EXPECT_EQ(r.variable(u"hybh"_s), u"VIP0001"_s);
  EXPECT_EQ(r.variable(u"hyname"_s), u"孙八"_s);
  EXPECT_EQ(r.variable(u"hyye"_s), u"88.5"_s);
  EXPECT_EQ(r.variable(u"hyjf"_s), u"120"_s);
  EXPECT_EQ(r.variable(u"hymobile"_s), u"13700000003"_s);
  // The same report printing a sale without member shows no member data of the first.
  ASSERT_TRUE(setPosPrintVariables(r, u"XS23050610002"_s));
  EXPECT_EQ(r.variable(u"hyname"_s), u""_s);
  // A deleted member prints empty too.
  exec(u"delete from jxc_hyxx"_s);
  // The header still names member 900001, whose row is gone; the call must succeed all the same.
  ASSERT_TRUE(setPosPrintVariables(r, u"XT23050610003"_s));
  EXPECT_EQ(r.variable(u"hybh"_s), u""_s);
  EXPECT_EQ(posTicketTitle(u"AB1"_s), u""_s);
  EXPECT_TRUE(isPosDocument(u"XT23050610003"_s));
  // The prefix is that of a sale, but no ticket is stored under this number, so the prefix alone
  // does not make a POS document.
  EXPECT_FALSE(isPosDocument(u"XS23050610001"_s));
}

TEST_P(PosTicketTest, TicketOnRollPaper) {
  Report r;
  ASSERT_TRUE(prepareDocumentPrint(r, u"posxsd"_s, u"XT23050610003"_s));
  const ReportDocument doc = r.render();
  ASSERT_EQ(doc.pageCount(), 1);
  EXPECT_NEAR(doc.paperSizeMm.width(), 80, 0.01);
  EXPECT_LT(doc.paperSizeMm.height(), 200) << "as long as its content";
  EXPECT_FALSE(doc.pageShows(0, u"华安贸易有限公司"_s, true)) << "the heading is the template's own";
  // On paper the numbers carry two decimals, 9 as 9.00, while the line column itself holds a plain
  // 9.
  for (const QString& text : {u"本店名称"_s, u"POS退货单"_s, u"单号：XT23050610003"_s, u"螺丝"_s, u"9.00"_s,
                              u"18.00"_s, u"卡号：VIP0001"_s, u"大写：壹拾捌元整"_s, u"找零：2.00"_s})
    EXPECT_TRUE(doc.pageShows(0, text)) << text.toStdString();
  ScriptedMessages box;
  box.expectInfo(u"单据XS23050610001不存在，无法打印！"_s);
  Report none;
  EXPECT_FALSE(prepareDocumentPrint(none, u"posxsd"_s, u"XS23050610001"_s));
}

// The ticket sets no company variable, so a heading the template holds itself prints as
// the shop wrote it: in the shipped fields, or in a company field the shop declared.
TEST_P(PosTicketTest, HeadingIsTheTemplatesOwn) {
  struct Case {
    QString heading;   // the name field in the title band
    QString variable;  // the template's own variable holding the shop's name
  };
  // The second case declares comName, a name other print kinds fill with the company name, so an
  // overwritten heading would show.
  const Case cases[] = {{u"[shopName]"_s, u"shopName"_s}, {u"[comName]"_s, u"comName"_s}};
  const QString file = QDir(platform::paths::reportDir()).filePath(u"posxsd.vrt"_s);
  // Each round starts again from the shipped text, so the edit of the first case does not leak
  // into the second.
  const QString shipped = QDir(shippedTemplateDir()).filePath(u"posxsd.vrt"_s);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable.toStdString());
    QFile in(shipped);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(in.readAll());
    // If the shipped field looked different, replace would change nothing and say nothing; this
    // stops the test instead.
    ASSERT_TRUE(text.contains(u">[shopName]</text>"_s));
    text.replace(u">[shopName]</text>"_s, u">"_s + c.heading + u"</text>"_s);
    text.replace(u"<var name=\"shopName\">本店名称</var>"_s,
                 u"<var name=\""_s + c.variable + u"\">东街便利店</var>"_s);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text.toUtf8());
    // Closing flushes the buffered text, which must be on disk before the print call loads the
    // template.
    out.close();

    Report r;
    ASSERT_TRUE(prepareDocumentPrint(r, u"posxsd"_s, u"XS23050610002"_s));
    EXPECT_EQ(r.variable(c.variable), u"东街便利店"_s);
    for (const QString& company : {u"comName"_s, u"comTele"_s, u"comLxr"_s, u"comNote"_s, u"comAddress"_s})
      if (company != c.variable) { EXPECT_FALSE(r.hasVariable(company)) << company.toStdString(); }
    const ReportDocument doc = r.render();
    EXPECT_TRUE(doc.pageShows(0, u"东街便利店"_s));
    EXPECT_FALSE(doc.pageShows(0, u"华安贸易有限公司"_s, true));
  }
}

TEST_P(PosTicketTest, MissingTicketTemplateIsTold) {
  QFile::remove(QDir(platform::paths::reportDir()).filePath(u"posxsd.vrt"_s));
  ScriptedMessages box;
  box.expectInfo(u"报表模板文件不存在："_s);
  Report r;
  // The ticket itself is stored, so the false result comes from the deleted template.
  EXPECT_FALSE(setPosPrintVariables(r, u"XS23050610002"_s));
  EXPECT_TRUE(box.allConsumed());
}

}  // namespace
