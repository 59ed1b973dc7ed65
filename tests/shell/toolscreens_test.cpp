/*
 * Drives the report template list, the log viewer, the note window, the label queue and the tip
 * window through their own widgets, then checks both what the widgets show and what the tables
 * hold. The fixture fixes the clock at 2024-03-15 10:30:00, so default periods and inserted times
 * can be compared with constants. Answers to dialogs and message boxes are scripted before the
 * click or key that opens them, because a modal dialog holds the test until it closes. Several
 * tests build a second screen after the first has closed, to prove that state went through the
 * database.
 */
#include "support/testsupport.h"
#include <gtest/gtest.h>

#include <QScreen>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>

#include "adminfixture.h"
#include "platform/paths.h"
#include "platform/report/barcode.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/report/reportdesigner.h"
#include "screenhelpers.h"
#include "shell/labels.h"
#include "shell/ui/bbsj.h"
#include "shell/ui/bqjl.h"
#include "shell/ui/mryt.h"
#include "shell/ui/tmdy.h"
#include "shell/ui/viewlog.h"

namespace {

using testing_support::ScriptedMessages;

class ToolScreensTest : public AdminDbTest {
 protected:
  // A skip raised in the base SetUp only leaves that function, so it is checked here before going
  // on. The clock is fixed before the test body builds a screen, since screens derive their
  // opening dates from it.
  void SetUp() override {
    AdminDbTest::SetUp();
    if (IsSkipped()) return;
    platform::clock::fix(QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0)));
  }
  // The time is plain ASCII, but the note may hold Chinese text and so is decoded as UTF-8. Every
  // line is written under the name admin.
  static void log(const char* time, const char* note) {
    exec(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values (?,'admin',?)"),
         {QString::fromLatin1(time), QString::fromUtf8(note)});
  }
  // The shipped label template, put where the program looks for it.
  static void installLabelTemplate() {
    // QFile::copy creates no directories and refuses to overwrite, so the folder has to exist and
    // must not yet hold a txm.vrt.
    platform::paths::ensureDir(platform::paths::reportDir());
    const QString source = testing_support::shippedReportDir() + QStringLiteral("/txm.vrt");
    ASSERT_TRUE(QFile::copy(source, QDir(platform::paths::reportDir()).filePath(QStringLiteral("txm.vrt")))) << source.toStdString();
  }
};

// ---- report templates

TEST_P(ToolScreensTest, TheTemplateListFiltersByKindAndOpensTheEditor) {
  TF_Bbsj screen;
  const int all = screen.shownRows().size();
  EXPECT_GT(all, 100);
  // The footer is compared with the counted rows rather than a constant, so templates can be added
  // without touching this check.
  EXPECT_EQ(screen.grid()->footerText(QStringLiteral("b_sn")), QStringLiteral("记录数：") + QString::number(all));
  QComboBox* kinds = screen.kindFilter();
  ASSERT_EQ(kinds->count(), 8);
  kinds->setCurrentIndex(kinds->findText(QStringLiteral("系统设置")));
  screen.setBbList();
  ASSERT_FALSE(screen.shownRows().isEmpty());
  for (const reportlist::Entry& e : screen.shownRows()) EXPECT_EQ(e.kind, 6);

  ModalScript modal;
  // The lambda returns int, and ASSERT_* needs a void function; hence EXPECT_NE followed by an if
  // that keeps a null designer from being used.
  modal.then([&](QDialog* d) {
    auto* designer = qobject_cast<platform::ReportDesignerDialog*>(d);
    EXPECT_NE(designer, nullptr);
    if (designer) { EXPECT_TRUE(designer->fileName().startsWith(platform::paths::reportDir())); }
    return int(QDialog::Rejected);
  });
  screen.grid()->setCurrentRow(0);
  click(&screen, "btnDesign");
  // The filter stays after the editor is closed.
  EXPECT_EQ(kinds->currentText(), QStringLiteral("系统设置"));

  // With the table emptied behind the screen, rows seen afterwards can only come from reading the
  // defaults. They must still all be of kind 6, so the reload respects the chosen filter.
  exec(QStringLiteral("delete from jxc_bbgl"));
  ScriptedMessages boxes;
  boxes.expectQuestion(QStringLiteral("您确定要读取默认报表吗？"), true);
  click(&screen, "btnDefault");
  EXPECT_FALSE(screen.shownRows().isEmpty());
  for (const reportlist::Entry& e : screen.shownRows()) EXPECT_EQ(e.kind, 6);
}

// ---- the log

TEST_P(ToolScreensTest, TheLogOpensOnTheMonthAndThePeriodMenuSetsTheDates) {
  // The three times sit on the edges of the period: one second before March, the first second of
  // March, and late on the 15th, after the fixed 10:30. The last one is listed only if the end
  // date covers its whole day.
  log("2024-02-29 23:59:59", "上月最后");
  log("2024-03-01 00:00:00", "本月第一");
  log("2024-03-15 23:59:30", "今天最后");
  TF_ViewLog screen;
  EXPECT_EQ(child<QDateEdit>(&screen, "tdate11")->date(), QDate(2024, 3, 1));
  EXPECT_EQ(child<QDateEdit>(&screen, "tdate12")->date(), QDate(2024, 3, 15));
  ASSERT_EQ(screen.shownLines().size(), 2);
  // The newest line comes first.
  EXPECT_EQ(screen.shownLines()[0].note, QStringLiteral("今天最后"));
  EXPECT_EQ(screen.grid()->footerText(QStringLiteral("log_time")), QStringLiteral("记录数：2"));

  // Counted from 15 March 2024, the previous month ends on the 29th because it is a leap year.
  // Only the line of 23:59:59 on that day falls inside.
  screen.periodMenu()->findChild<QAction*>(QStringLiteral("mnuPreviousMonth"))->trigger();
  EXPECT_EQ(child<QDateEdit>(&screen, "tdate11")->date(), QDate(2024, 2, 1));
  EXPECT_EQ(child<QDateEdit>(&screen, "tdate12")->date(), QDate(2024, 2, 29));
  ASSERT_EQ(screen.shownLines().size(), 1);
  EXPECT_EQ(screen.shownLines()[0].note, QStringLiteral("上月最后"));
  screen.periodMenu()->findChild<QAction*>(QStringLiteral("mnuAllTime"))->trigger();
  EXPECT_EQ(screen.shownLines().size(), 3);
  // The period is still all time, so the drop from three lines to one comes from the word alone.
  child<QLineEdit>(&screen, "tname")->setText(QStringLiteral("第一"));
  QTest::keyClick(&screen, Qt::Key_F2);
  EXPECT_EQ(screen.shownLines().size(), 1);
}

TEST_P(ToolScreensTest, ClearingTheLogAsksAndNeedsTheRight) {
  log("2020-01-01 08:00:00", "很久以前");
  TF_ViewLog screen;
  // isHidden reports whether the button itself was hidden, so it works even if the window is never
  // shown; isVisible would also depend on the parent.
  EXPECT_FALSE(child<QWidget>(&screen, "btn_Dele")->isHidden());
  // A period that lists nothing clears nothing, even with lines outside it.
  click(&screen, "btn_Dele");
  EXPECT_EQ(count(QStringLiteral("jxc_log")), 1);
  log("2024-03-10 08:00:00", "本月");
  // The list has to be searched again to include the new March line; once something is listed, the
  // click leads to the question. Answering yes takes the count from 2 to 0, so the 2020 line goes
  // too, although the period does not list it.
  screen.btnSearch1Click();
  ScriptedMessages boxes;
  boxes.expectQuestion(QStringLiteral("将清除所有日志，并不能恢复，确认清除吗？"), true);
  click(&screen, "btn_Dele");
  ASSERT_FALSE(boxes.shown().empty());
  EXPECT_TRUE(boxes.shown().back().defaultNo);
  EXPECT_EQ(count(QStringLiteral("jxc_log")), 0);
  EXPECT_TRUE(screen.shownLines().isEmpty());

  // One 0 among the thirteen flags, in the eleventh place, is enough to hide the button. The
  // sign-in comes before the viewer is built, as the button is checked straight after
  // construction.
  addRole(QStringLiteral("100002"), QStringLiteral("查看"), QStringLiteral("1111111111011"));
  signInAs(QStringLiteral("张三"), QStringLiteral("100002"), QStringLiteral("100002"));
  TF_ViewLog viewer;
  EXPECT_TRUE(child<QWidget>(&viewer, "btn_Dele")->isHidden());
  // The handler is called directly because its button is hidden; it must refuse by itself as well.
  boxes.expectInfo(QStringLiteral("您没有权限进行清除日志！"));
  viewer.btn_DeleClick();
}

// ---- notes

TEST_P(ToolScreensTest, TheNoteKeepsItsFormattingAndAnEmptyNoteIsStoredAsNoContent) {
  {
    TF_Bqjl screen;
    QTextEdit* note = screen.editor();
    EXPECT_EQ(child<QSpinBox>(&screen, "fontSize")->value(), 12);
    EXPECT_EQ(note->toPlainText(), QString());
    // Closing the window is what stores the note, even when nothing was typed.
    screen.reject();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from jxc_bqjl where bq_txt like '%无内容%'")), QStringLiteral("1"));
  }
  {
    TF_Bqjl screen;
    QTextEdit* note = screen.editor();
    note->setPlainText(QStringLiteral("Hello 世界"));
    // Positions 0 to 5 select "Hello", and the selection stays in place for the bold clicks and
    // the size change below.
    QTextCursor c(note->document());
    c.setPosition(0);
    c.setPosition(5, QTextCursor::KeepAnchor);
    note->setTextCursor(c);
    click(&screen, "btnJc");
    click(&screen, "btnJc");
    click(&screen, "btnJc");  // bold, plain, bold again
    QTextCursor probe(note->document());
    // charFormat describes the character before the cursor: position 3 tests the second-to-last
    // "l" side of "Hello", inside the bold part, and position 8 tests the final character, outside
    // it.
    probe.setPosition(3);
    EXPECT_EQ(probe.charFormat().fontWeight(), int(QFont::Bold));
    probe.setPosition(8);
    EXPECT_NE(probe.charFormat().fontWeight(), int(QFont::Bold));
    child<QSpinBox>(&screen, "fontSize")->setValue(20);
    QTest::keyClick(&screen, Qt::Key_Escape);
  }
  TF_Bqjl again;
  // The size box starts at 12 again although the stored text is 20 points; the size lives in the
  // text, not in the box.
  EXPECT_EQ(child<QSpinBox>(&again, "fontSize")->value(), 12);
  EXPECT_EQ(again.editor()->toPlainText(), QStringLiteral("Hello 世界"));
  QTextCursor probe(again.editor()->document());
  probe.setPosition(3);
  EXPECT_EQ(probe.charFormat().fontWeight(), int(QFont::Bold));
  EXPECT_DOUBLE_EQ(probe.charFormat().fontPointSize(), 20.0);
  // A word at the very beginning is found there; the search ignores case.
  child<QLineEdit>(&again, "tword")->setText(QStringLiteral(" hello "));
  // The blanks around the word must be dropped, as " hello " does not occur at the start of the
  // text. A hit selects just the first character of the match, hence "H".
  QTest::keyClick(&again, Qt::Key_F5);
  EXPECT_EQ(again.editor()->textCursor().selectionStart(), 0);
  EXPECT_EQ(again.editor()->textCursor().selectedText(), QStringLiteral("H"));
  again.reject();
  // The window was closed three times, yet one row remains: saving replaces the note instead of
  // adding another.
  EXPECT_EQ(count(QStringLiteral("jxc_bqjl")), 1);
}

TEST_P(ToolScreensTest, TheClockInsertsTheTime) {
  TF_Bqjl screen;
  click(&screen, "btnClock");
  EXPECT_EQ(screen.editor()->toPlainText(), QStringLiteral("2024-03-15 10:30"));
  screen.reject();
}

// ---- labels

TEST_P(ToolScreensTest, QueueingLabelsOnTheScreen) {
  addGoods(QStringLiteral("10000001"), QStringLiteral("苹果"), QStringLiteral("6901234567892"), 3.5);
  addGoods(QStringLiteral("10000002"), QStringLiteral("香蕉"), QStringLiteral("6902"), 2);
  TF_Tmdy screen;
  auto* goodsBox = child<QLineEdit>(&screen, "tgsn");
  auto* number = child<QSpinBox>(&screen, "tsl");
  EXPECT_EQ(number->value(), 1);
  EXPECT_TRUE(screen.goodsGrid()->isHidden());
  // "6902" is the whole barcode of the second item and occurs in neither goods number nor in the
  // first barcode, so one row is left.
  QTest::keyClicks(goodsBox, QStringLiteral("6902"));
  EXPECT_FALSE(screen.goodsGrid()->isHidden());
  EXPECT_EQ(screen.goodsGrid()->rowCount(), 1);
  EXPECT_EQ(screen.goodsGrid()->footerText(QStringLiteral("g_name")), QStringLiteral("1"));
  screen.pickGoods(0);
  EXPECT_EQ(goodsBox->text(), QStringLiteral("10000002"));
  EXPECT_TRUE(screen.goodsGrid()->isHidden());
  // F4 and the add button both queue the current goods number. With 3 labels each, the footer
  // total is 3 + 3 = 6.
  number->setValue(3);
  QTest::keyClick(&screen, Qt::Key_F4);
  goodsBox->setText(QStringLiteral("10000001"));
  click(&screen, "btnAdd");
  ASSERT_EQ(screen.queueRows().size(), 2);
  EXPECT_EQ(goodsBox->text(), QString());
  EXPECT_EQ(number->value(), 3);  // the number stays
  EXPECT_EQ(screen.queueGrid()->footerText(QStringLiteral("g_sn")), QStringLiteral("商品合计：2"));
  EXPECT_EQ(screen.queueGrid()->footerText(QStringLiteral("tm_sl")), QStringLiteral("6"));

  ScriptedMessages boxes;
  goodsBox->setText(QStringLiteral("10000002"));
  boxes.expectQuestion(QStringLiteral("商品编号已经存在，是否累加条码数量？"), true);
  click(&screen, "btnAdd");
  // The number box still holds 3, so accepting the question gives 3 + 3 = 6 in the existing row,
  // which is first because it was queued first.
  EXPECT_DOUBLE_EQ(screen.queueRows()[0].count, 6);

  ModalScript modal;
  modal.then([&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("条码数量"));
    EXPECT_EQ(child<QLabel>(d, "lGsn")->text(), QStringLiteral("10000002"));
    auto* n = child<QSpinBox>(d, "tsl");
    EXPECT_EQ(n->value(), 6);
    // A negative number brings the message and leaves the dialog open, so the same run can go on
    // to save 2. The result is read after the click that sets it.
    n->setValue(-1);
    boxes.expectInfo(QStringLiteral("数量不能小于0！"));
    QTest::keyClick(d, Qt::Key_F5);
    n->setValue(2);
    click(d, "btnSave");
    return d->result();
  });
  screen.queueGrid()->setCurrentRow(0);
  click(&screen, "btn_Modi");
  EXPECT_DOUBLE_EQ(screen.queueRows()[0].count, 2);

  boxes.expectQuestion(QStringLiteral("您确定要删除选中的商品条码吗？"), true);
  click(&screen, "btn_Dele");
  ASSERT_EQ(screen.queueRows().size(), 1);
  EXPECT_EQ(screen.queueRows()[0].goodsSn, QStringLiteral("10000001"));
}

TEST_P(ToolScreensTest, PrintingLabelsRendersRealBarcodes) {
  installLabelTemplate();
  addGoods(QStringLiteral("10000001"), QStringLiteral("苹果"), QStringLiteral("6901234567892"), 3.5);
  addGoods(QStringLiteral("10000002"), QStringLiteral("香蕉"), QStringLiteral("AB-12"), 2);
  addGoods(QStringLiteral("10000003"), QStringLiteral("散装"), QString(), 1);
  ScriptedMessages boxes;
  // Queued are 3 + 1 + 2 = 6 labels. The single one for 10000003 has no barcode and is left out,
  // which gives the 5 rows and 5 pages expected below.
  labels::queueGoods(QStringLiteral("10000001"), 3);
  labels::queueGoods(QStringLiteral("10000003"), 1);
  labels::queueGoods(QStringLiteral("10000002"), 2);
  TF_Tmdy screen;
  ModalScript modal;
  modal.then([&](QDialog* d) {
    EXPECT_EQ(d->objectName(), QStringLiteral("dlgReportPreview"));
    // The preview fits the desktop with its frame (a 1366×768 laptop has 728 free rows).
    const QRect room = d->screen()->availableGeometry();
    EXPECT_LE(d->width(), room.width() - 20);
    EXPECT_LE(d->height(), room.height() - 60);
    return int(QDialog::Rejected);
  });
  // Goods without a barcode are named in a message, but the remaining labels still reach the
  // preview.
  boxes.expectInfo(QStringLiteral("以下商品没有商品条码，不能打印标签：10000003"));
  click(&screen, "btn_Prin");
  EXPECT_EQ(count(QStringLiteral("jxc_txm")), 5);

  const platform::report::Report report = TF_Tmdy::labelReport(labels::prepareLabels());
  ASSERT_TRUE(report.isLoaded());
  const platform::report::ReportDocument doc = report.render();
  ASSERT_EQ(doc.pageCount(), 5);  // one label per page
  QStringList codes;
  for (const platform::report::RenderedPage& page : doc.pages)
    for (const platform::report::PlacedItem& item : page.items)
      if (item.object.kind == platform::report::ObjectKind::Barcode) codes << item.text;
  // Pages follow the goods, three of the first and then two of the second, so page 0 shows the
  // first name and page 4 the second price.
  EXPECT_EQ(codes, (QStringList{"6901234567892", "6901234567892", "6901234567892", "AB-12", "AB-12"}));
  EXPECT_TRUE(doc.pageShows(0, QStringLiteral("苹果")));
  EXPECT_TRUE(doc.pageShows(4, QStringLiteral("零售价：￥2.00")));
  // The symbol is encoded by the barcode library: bars, and the digits under them.
  const platform::report::BarcodeSymbol symbol =
      platform::report::encodeBarcode(QStringLiteral("code128"), QStringLiteral("6901234567892"), true);
  EXPECT_TRUE(symbol.ok) << symbol.error.toStdString();
  EXPECT_GT(symbol.bars.size(), 20);
  // Counting dark pixels proves that the page is really painted, not just laid out. More than one
  // pixel in fifty must be dark: a page of 1000 × 500 would need over 10000.
  const QImage page = platform::report::pageImage(doc, 0, 200);
  int dark = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (qGray(page.pixel(x, y)) < 100) ++dark;
  EXPECT_GT(dark, page.width() * page.height() / 50);
  EXPECT_EQ(count(QStringLiteral("jxc_tm")), 3);  // printing leaves the queue
}

TEST_P(ToolScreensTest, TheLabelTemplateOpensInTheEditor) {
  installLabelTemplate();
  TF_Tmdy screen;
  ModalScript modal;
  modal.then([&](QDialog* d) {
    auto* designer = qobject_cast<platform::ReportDesignerDialog*>(d);
    EXPECT_NE(designer, nullptr);
    if (designer) {
      EXPECT_TRUE(designer->fileName().endsWith(QStringLiteral("txm.vrt")));
      // An empty list from check means no complaints; otherwise they are joined into the failure
      // message.
      EXPECT_TRUE(designer->check().isEmpty()) << designer->check().join(QLatin1Char('\n')).toStdString();
    }
    return int(QDialog::Rejected);
  });
  click(&screen, "btn_Set");
}

// ---- tip of the day

TEST_P(ToolScreensTest, TheTipWindowShowsAndPagesTheTips) {
  // Tips are numbered from 1 in id order, so tipText(1) reads offset 0.
  const auto tipText = [](int n) {
    return scalar(QStringLiteral("select mr_ts from jxc_mryt order by id limit 1 offset ") + QString::number(n - 1));
  };
  {
    TF_Mryt screen;
    EXPECT_EQ(child<QLabel>(&screen, "lMsg")->text(), tipText(2));
    EXPECT_TRUE(child<QCheckBox>(&screen, "chkDisp")->isChecked());
    click(&screen, "btnPrev");
    EXPECT_EQ(child<QLabel>(&screen, "lMsg")->text(), tipText(1));
    click(&screen, "btnPrev");
    // Going back from the first tip wraps to the sixteenth, and going forward from there returns
    // to the first.
    EXPECT_EQ(child<QLabel>(&screen, "lMsg")->text(), tipText(16));
    click(&screen, "btnNext");
    EXPECT_EQ(child<QLabel>(&screen, "lMsg")->text(), tipText(1));
    // After four tips have been shown, only one row carries the mark with today's date, so paging
    // moves the mark along.
    EXPECT_EQ(count(QStringLiteral("jxc_mryt"), QStringLiteral("mr_state='1' and mr_rq='2024-03-15'")), 1);
    // The unchecked box has to reach jxc_txdisp by the time the window is closed; the next window
    // reads its state back as unchecked.
    child<QCheckBox>(&screen, "chkDisp")->setChecked(false);
    click(&screen, "btnExit");
  }
  EXPECT_EQ(scalar(QStringLiteral("select t_mryt from jxc_txdisp")), QStringLiteral("0"));
  // The first tip was shown last, today: it is shown again.
  TF_Mryt again;
  EXPECT_EQ(child<QLabel>(&again, "lMsg")->text(), tipText(2));
  EXPECT_FALSE(child<QCheckBox>(&again, "chkDisp")->isChecked());
}

VERINTO_ENGINES(ToolScreensTest);

}  // namespace
