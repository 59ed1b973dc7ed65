// The document query screen: the search, the lines under the list, the preview of three kinds
// through the recording print sink, and the points-for-gift document that has none.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/loginstate.h"
#include "documentbooks.h"
#include "platform/clock.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"
#include "purchasing/printrecorder.h"
#include "reports/ui/djcx.h"
#include "reports/ui/reportsscreens.h"
#include "screenfixture.h"
#include "support/books.h"

namespace djcx_screen_tests {

using namespace testing_support;
using namespace documentbooks;

// The books hold documents of every kind in kindCases(), plus two hand-written lines that give the
// lower grid something to show.
class DjcxScreen : public reportscreens::ReportScreenTest {
 protected:
  void SetUp() override {
    ReportScreenTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    addDocumentMasters();
    for (const KindCase& k : kindCases()) addDocuments(k);
    // This line names its own unit, 箱, while the scrap line below leaves dw_name out, so the
    // screen has to take that one from the goods.
    insertRow("jxc_lsxssp", {{"gl_djh", "XS23051000001"}, {"g_sn", "900001"}, {"ls_sl", 5}, {"dw_name", "箱"}});
    insertRow("jxc_bmlysp", {{"gl_djh", "LF23051000001"}, {"g_sn", "900001"}, {"ly_sl", 2}});
  }
  std::unique_ptr<TF_Djcx> shown() {
    auto s = showScreen<TF_Djcx>();
    // All rows are fetched up front so that row counts refer to the whole list.
    s->cxGrid1View->fetchAll();
    return s;
  }
};

TEST_P(DjcxScreen, SearchesShowsLinesAndViewsThreeKinds) {
  EXPECT_TRUE(reports::reportsScreens().contains("TF_Djcx"));
  PrintRecorder printer;
  // The recorder is installed before any preview is asked for, so each one lands in
  // printer.printed, in click order.
  printer.install();
  auto s = shown();
  EXPECT_EQ(s->windowTitle(), "单据查询");
  EXPECT_EQ(s->tdate1->date(), QDate(2023, 5, 1));
  EXPECT_EQ(s->tdate2->date(), QDate(2023, 5, 20));
  // One more document is listed than there are kind cases; the footer must show the same total
  // under rq.
  const int listed = int(kindCases().size()) + 1;
  EXPECT_EQ(s->cxGrid1View->rowCount(), listed);
  EXPECT_EQ(s->cxGrid1View->footerText("djh"), "单据合计：");
  EXPECT_EQ(s->cxGrid1View->footerText("rq"), QString::number(listed));
  EXPECT_FALSE(s->cxGrid1View->isColumnVisible("dsort"));

  // The search text: F2 searches, the lines follow the current document.
  QTest::keyClicks(s->tname, "XS2305");
  // The key goes to the form, not to the edit box that received the text.
  QTest::keyClick(s.get(), Qt::Key_F2);
  s->cxGrid1View->fetchAll();
  ASSERT_EQ(s->cxGrid1View->rowCount(), 1);
  EXPECT_EQ(s->xxnr->text(), "单据XS23051000001的详细内容：");
  s->cxGrid2View->fetchAll();
  ASSERT_EQ(s->cxGrid2View->rowCount(), 1);
  EXPECT_EQ(s->cxGrid2View->str(0, "dw_name"), "箱");
  EXPECT_EQ(s->cxGrid2View->footerText("g_sn"), "记录数：1");
  s->btnChakan2->click();

  // Leaves exactly one document listed before pressing view, so the preview can only be of that
  // number. A failed ASSERT ends just this lambda, and the count of previews further down would
  // then show it.
  auto viewNumber = [&](const QString& number) {
    s->tname->setText(number);
    s->btnSearch->click();
    s->cxGrid1View->fetchAll();
    ASSERT_EQ(s->cxGrid1View->rowCount(), 1);
    s->btnChakan2->click();
  };
  viewNumber("ST23051000001");
  viewNumber("LF23051000001");
  EXPECT_EQ(s->cxGrid2View->str(0, "dw_name"), "个") << "a scrap's unit is the goods'";
  // The document is found and listed, but viewing it must add no preview, so four views leave
  // three records.
  viewNumber("DH23051000001");  // no form: nothing
  // Checked fatally because the lines below index the first three records.
  ASSERT_EQ(printer.printed.size(), 3u);
  EXPECT_TRUE(printer.printed[0].templateFile.endsWith("spxs.vrt"));
  EXPECT_EQ(printer.printed[0].number, "XS23051000001");
  EXPECT_TRUE(printer.printed[1].templateFile.endsWith("sctkd.vrt"));
  EXPECT_EQ(printer.printed[1].number, "ST23051000001");
  EXPECT_TRUE(printer.printed[2].templateFile.endsWith("bmbfd.vrt"));
  for (const Printed& p : printer.printed) EXPECT_EQ(p.way, documents::ui::PrintWay::Preview);

  // An empty list: no lines, no label, and viewing does nothing.
  s->tname->setText("无此单据");
  s->btnSearch->click();
  EXPECT_EQ(s->cxGrid1View->rowCount(), 0);
  // The label and the lines belonged to the previous document, so an empty result has to clear
  // both.
  EXPECT_TRUE(s->xxnr->text().isEmpty());
  EXPECT_EQ(s->cxGrid2View->rowCount(), 0);
  s->btnChakan2->click();
  EXPECT_EQ(printer.printed.size(), 3u);
}

// Instantiates the suite for the engines; a TEST_P body does not run without it.
VERINTO_ENGINES(DjcxScreen);

}  // namespace djcx_screen_tests
