// The detail ledger's screen: preview and cancel dispatch, rights and settings, the typed
// entry of the stock query, printing the list.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include "core/cancelframe.h"
#include "core/documentkinds.h"
#include "documents/documentview.h"
#include "core/loginstate.h"
#include "documents/ui/classtree.h"
#include "documents/ui/datepresetmenu.h"
#include "documents/ui/classpanel.h"
#include "inventory/ui/jxcmx.h"
#include "ledgerfixture.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"
#include "purchasing/printrecorder.h"
#include "support/fixedclock.h"

namespace ledger_screen_tests {

using namespace testing_support;
using namespace ledgerfix;

// The number's prefix selects the template, the print kind and the prefix of the lines to load.
// Without the cost right some prefixes switch to a template ending in 2, such as CT from cgth to
// cgth2, while XH, PD and HH keep the same one. A prefix without a preview, or an empty number,
// gives empty texts.
TEST(LedgerDispatch, PreviewByPrefix) {
  // The sales template and the chooser settings come from the shared login state, so the table
  // holds only from a fresh one.
  resetLoginState();
  struct Case {
    const char* number;
    bool cost;
    const char* templ;
    const char* printKind;
    const char* lines;
  };
  const Case cases[] = {
      {"XS23050100001", true, "spxs", "spxs", "XS"},     {"XT23050100001", true, "xsth", "xsth", "XT"},
      {"XH23050100001", false, "xshh", "xshh", "XH"},    {"CJ23050100001", true, "cgjh", "cgjh", "CJ"},
      {"CT23050100001", true, "cgth", "cgth", "CT"},     {"CT23050100001", false, "cgth2", "cgth", "CT"},
      {"DB23050100001", true, "kcdbd", "kcdb", "DB"},    {"BS23050100001", true, "bsby", "spbs", "BS"},
      {"BY23050100001", false, "bsby2", "spby", "BY"},   {"CF23050100001", false, "cfd2", "spcf", "CF"},
      {"KB23050100001", true, "kbd", "spkb", "KB"},      {"PD23050100001", false, "kcpdd", "kcpd", "PD"},
      {"JH23050100001", true, "khjh", "khjh", "khjh"},   {"HH23050100001", false, "khjh", "khjh", "khjh"},
      {"SC23050100001", true, "scrkd", "SC", "SC"},      {"ST23050100001", false, "sctkd2", "SC", "ST"},
      {"LY23050100001", true, "bmlyd", "LY", "LY"},      {"LT23050100001", false, "bmthd2", "LY", "LT"},
      {"LF23050100001", true, "bmbfd", "LY", "LF"},      {"JG23050100001", true, "", "", ""},
      {"WF23050100001", true, "", "", ""},               {"WS23050100001", true, "", "", ""},
      {"", true, "", "", ""},
  };
  for (const Case& c : cases) {
    const documents::DocumentView p = documents::documentView(QString::fromLatin1(c.number), c.cost);
    SCOPED_TRACE(c.number);
    EXPECT_EQ(p.templateName, QString::fromLatin1(c.templ));
    EXPECT_EQ(p.printKind, QString::fromLatin1(c.printKind));
    EXPECT_EQ(p.linePrefix, QString::fromLatin1(c.lines));
    EXPECT_TRUE(p.chooserKind.isEmpty());
  }
  // The settings that offer the template chooser first.
  loginState().systemSettings.insert("cs_cs010", "True");
  // Each setting concerns one kind of document, and with both on the sales return XT still gets no
  // chooser.
  loginState().systemSettings.insert("cs_cs011", "True");
  EXPECT_EQ(documents::documentView("XS23050100001", true).chooserKind, "spxs");
  EXPECT_EQ(documents::documentView("CJ23050100001", true).chooserKind, "cgjh");
  EXPECT_TRUE(documents::documentView("XT23050100001", true).chooserKind.isEmpty());
  // The sales template of the settings.
  loginState().printTemplateNames.sales = "spxs4.fr3";
  // The file extension is dropped: spxs4.fr3 in the login state becomes the template name spxs4.
  EXPECT_EQ(documents::documentView("XS23050100001", true).templateName, "spxs4");
  // The login state outlives the test, so the settings and the template name must not reach the
  // next one.
  resetLoginState();
}

// An empty second entry means that no cancel routine exists and the lookup returns null. LF is
// such a prefix although it can be previewed, so the two dispatch tables must not be assumed to
// cover the same prefixes.
TEST(LedgerDispatch, CancelByPrefix) {
  const std::pair<const char*, const char*> cases[] = {
      {"CJ", "CJ"}, {"CT", "CT"}, {"XS", "XS"}, {"XT", "XT"}, {"XH", "XH"}, {"DB", "DB"}, {"PD", "PD"},
      {"ST", "ST"}, {"LT", "LT"}, {"CF", "CF"}, {"KB", "KB"}, {"BS", "BS"}, {"BY", "BY"}, {"JH", "JH"},
      {"HH", "HH"}, {"SC", "SC"}, {"LY", "LY"}, {"JG", ""},   {"WF", ""},   {"WS", ""},   {"LF", ""},
      {"", ""},     {"ZZ", ""},
  };
  for (const auto& [prefix, kind] : cases) {
    const docs::DocumentKind* k = inventory::ledgerCancelKind(QString::fromLatin1(prefix) + "23050100001");
    SCOPED_TRACE(prefix);
    if (!*kind) {
      EXPECT_EQ(k, nullptr);
      continue;
    }
    // Stops the test before a null kind is dereferenced in the next checks.
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->prefixText(), QString::fromLatin1(kind));
    EXPECT_NE(k->cancel, nullptr);
  }
}

// Runs the screen against a database with the clock held at 14 May 2023, which fixes what relative
// date choices mean. Dialogs are answered by a hook, so no test waits for a user.
class LedgerScreen : public testing_support::FixedClockTest<BooksTest> {
 protected:
  LedgerScreen() : FixedClockTest(QDateTime(QDate(2023, 5, 14), QTime(9, 0))) {}
  void SetUp() override {
    FixedClockTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Both rights are granted up front because the screen's columns and buttons depend on them. A
    // test of fewer rights takes one away before it builds its screen.
    loginState().canSeeCostPrice = true;
    loginState().canSeeSalePrice = true;
    // Dialogs are rejected without being shown unless a test installs a hook of its own. The
    // earlier hook is kept so that TearDown can put it back.
    previous_ = platform::setModalHook([](QDialog*) { return int(QDialog::Rejected); });
  }
  void TearDown() override {
    platform::setModalHook(previous_);
    FixedClockTest::TearDown();
  }
  // The screen as the main window shows it, over May 2023.
  std::unique_ptr<TF_Jxcmx> shownLedger() {
    auto s = std::make_unique<TF_Jxcmx>();
    s->show();
    s->tdate1->setDate(QDate(2023, 5, 1));
    s->search();
    // Loads the remaining rows, since rowCount and the lookup by number would otherwise see only
    // those fetched so far.
    s->cxGrid1View->fetchAll();
    return s;
  }
  // Returns the first row of the document, which may have several, or -1 if it is not listed.
  // Callers that go on to select the row should rule out -1 first, or a missing document could
  // pass for one that does nothing.
  int rowOfNumber(TF_Jxcmx& s, const QString& number) {
    for (int r = 0; r < s.cxGrid1View->rowCount(); ++r)
      if (s.cxGrid1View->str(r, "gl_djh") == number) return r;
    return -1;
  }
  platform::ModalHook previous_;
};

TEST_P(LedgerScreen, PreviewsTheDocumentOfTheRowAndNothingForOtherPrefixes) {
  const EveryKind k = makeEveryKind();
  ASSERT_FALSE(HasFatalFailure());
  PrintRecorder printer;
  printer.install();
  auto s = shownLedger();
  struct Case {
    QString number;
    const char* templ;
  };
  // A null template marks the documents for which the preview button must print nothing.
  const Case cases[] = {{k.purchaseReturn, "cgth.vrt"}, {k.transfer, "kcdbd.vrt"}, {k.loss, "bsby.vrt"},
                        {k.processing, nullptr}, {k.outsourcingReceipt, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number.toStdString());
    // Coming back from a preview puts the filters at their defaults, so each round sets the start
    // date and loads the rows anew before it looks for its document.
    s->tdate1->setDate(QDate(2023, 5, 1));
    s->search();
    s->cxGrid1View->fetchAll();
    const int row = rowOfNumber(*s, c.number);
    ASSERT_GE(row, 0);
    s->cxGrid1View->setCurrentRow(row);
    // Forgets the previous round's print, so that the count of one below belongs to this click.
    printer.printed.clear();
    s->btnChakan2->click();
    if (!c.templ) {
      EXPECT_TRUE(printer.printed.empty());
      continue;
    }
    ASSERT_EQ(printer.printed.size(), 1u);
    EXPECT_TRUE(printer.printed[0].templateFile.endsWith(QString::fromLatin1(c.templ)));
    EXPECT_EQ(printer.printed[0].number, c.number);
    EXPECT_EQ(printer.printed[0].way, documents::ui::PrintWay::Preview);
  }
}

// Only the sale price right is taken away, and that is enough to block preview and print. The
// columns follow the rights one by one: ckdj disappears while rkdj stays.
TEST_P(LedgerScreen, WithoutBothPriceRightsThereIsNoPreviewNorPrint) {
  const EveryKind k = makeEveryKind();
  ASSERT_FALSE(HasFatalFailure());
  PrintRecorder printer;
  printer.install();
  loginState().canSeeSalePrice = false;
  auto s = shownLedger();
  EXPECT_FALSE(s->btnChakan2->isEnabled());
  EXPECT_FALSE(s->btn_Prin->isEnabled());
  EXPECT_FALSE(s->cxGrid1View->isColumnVisible("ckdj"));
  EXPECT_TRUE(s->cxGrid1View->isColumnVisible("rkdj"));
  s->cxGrid1View->setCurrentRow(rowOfNumber(*s, k.purchaseReturn));
  // Disabled buttons do not cover the other ways in. Activating a row and calling preview and
  // printList directly must each come to nothing as well.
  emit s->cxGrid1View->rowActivated(s->cxGrid1View->currentRow());
  s->preview();
  s->printList();
  EXPECT_TRUE(printer.printed.empty());
}

// The setting is in place before the screen is built. After it changes back, activate alone brings
// the button and the column back, so an open screen follows the setting without being built again.
TEST_P(LedgerScreen, FifoHidesTheCostSyncAndTheBalancePrice) {
  setSetting("cs_cs032", 1);
  auto s = std::make_unique<TF_Jxcmx>();
  s->show();
  EXPECT_TRUE(s->btn_Jgtb->isHidden());
  EXPECT_FALSE(s->cxGrid1View->isColumnVisible("gl_pjjj"));
  EXPECT_EQ(s->cxGrid1View->column("gl_sqje")->caption, "成本");
  EXPECT_EQ(s->cxGrid1View->column("gl_kczje")->caption, "成本额");
  setSetting("cs_cs032", 0);
  s->activate();
  EXPECT_FALSE(s->btn_Jgtb->isHidden());
  EXPECT_TRUE(s->cxGrid1View->isColumnVisible("gl_pjjj"));
}

TEST_P(LedgerScreen, CancelRunsTheRoutineOfThePrefixAndTheRowsGo) {
  const EveryKind k = makeEveryKind();
  ASSERT_FALSE(HasFatalFailure());
  auto s = shownLedger();
  // A prefix without a cancel routine does nothing, with no message.
  s->cxGrid1View->setCurrentRow(rowOfNumber(*s, k.processing));
  {
    // No message is scripted here. The block ends this script before the next one starts.
    ScriptedMessages none;
    s->btn_UnChk->click();
  }
  // Proves the row is listed before the cancel, since the -1 expected afterwards would otherwise
  // also be met by a document that never appeared.
  ASSERT_GE(rowOfNumber(*s, k.loss), 0);
  s->cxGrid1View->setCurrentRow(rowOfNumber(*s, k.loss));
  {
    ScriptedMessages messages;
    // The question must be the standard one for this number, and it is answered with yes.
    messages.expectQuestion(books::cancel::standardQuestion(k.loss), true);
    s->btn_UnChk->click();
    EXPECT_TRUE(messages.allConsumed());
  }
  // The test does not search again itself, so the row can only be gone because the cancel
  // refreshed the list.
  s->cxGrid1View->fetchAll();
  EXPECT_EQ(rowOfNumber(*s, k.loss), -1);
  EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=?", {k.loss}), 0);
  // The other document is still listed, so the cancel removed only the chosen one.
  EXPECT_GE(rowOfNumber(*s, k.overflow), 0);
}

TEST_P(LedgerScreen, TheStockQueryEntryMatchesTheGoodsExactlyThenResets) {
  makeEveryKind();
  ASSERT_FALSE(HasFatalFailure());
  // With B renamed, a search for part of a name would find both goods. Only an exact match on the
  // goods leaves A alone in the list.
  dm().execSql("update jxc_goods set g_name='螺丝钉' where g_sn=?", {kB});  // contains A's name
  TF_Jxcmx* seen = nullptr;
  QString caption;
  int rows = 0;
  QSet<QString> goods;
  // Everything to be checked is copied out while the dialog is open. After openForGoods returns,
  // the pointer is only tested for null and no longer followed.
  platform::setModalHook([&](QDialog* d) {
    seen = qobject_cast<TF_Jxcmx*>(d);
    d->show();
    // The caption has to be read before activate is called below, which sets the ordinary title
    // again.
    caption = d->windowTitle();
    seen->cxGrid1View->fetchAll();
    rows = seen->cxGrid1View->rowCount();
    for (int r = 0; r < rows; ++r) goods << seen->cxGrid1View->str(r, "g_sn");
    EXPECT_TRUE(seen->chkJq->isChecked());
    EXPECT_EQ(seen->tkey->text(), kA);
    // Coming back (after a preview) the filters are at their defaults again.
    seen->activate();
    EXPECT_FALSE(seen->chkJq->isChecked());
    EXPECT_TRUE(seen->tkey->text().isEmpty());
    EXPECT_EQ(seen->windowTitle(), "进销存明细");
    return int(QDialog::Rejected);
  });
  TF_Jxcmx::openForGoods({kA, "螺丝"});
  ASSERT_TRUE(seen);
  EXPECT_EQ(caption, "商品库存明细表(螺丝)");
  EXPECT_GT(rows, 0);
  EXPECT_EQ(goods, QSet<QString>{kA});
}

TEST_P(LedgerScreen, PrintsTheListWithItsRangeAndWarehouse) {
  makeEveryKind();
  ASSERT_FALSE(HasFatalFailure());
  PrintRecorder printer;
  printer.install();
  QString date1, ckName;
  int lines = 0;
  // This sink takes the report itself, to read the variables and the number of lines that go to
  // the printer. Returning true reports the print as done.
  documents::ui::printSink() = [&](const platform::report::Report& r, documents::ui::PrintWay, QWidget*) {
    date1 = r.variable("date1");
    ckName = r.variable("ckName");
    lines = r.lines().rows.size();
    return true;
  };
  auto s = shownLedger();
  s->printList();
  EXPECT_EQ(date1, "2023-05-01");
  // No warehouse has been chosen, and the report then names all warehouses.
  EXPECT_EQ(ckName, "所有仓库");
  EXPECT_GT(lines, 20);
}

TEST_P(LedgerScreen, ClassPanelAndDateMenuSearchAtOnce) {
  makeEveryKind();
  ASSERT_FALSE(HasFatalFailure());
  // Class 9101 has the key 90 of class 91 as its parent. With A in the subclass and B in the class
  // itself, choosing 91 must list both, which shows that subclasses are included.
  dm().execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_key,gc_pid,gc_cid) values ('91','五金',90,1,1),"
               "('9101','紧固件',91,90,1)");
  dm().execSql("update jxc_goods set gc_sn='9101' where g_sn=?", {kA});
  dm().execSql("update jxc_goods set gc_sn='91' where g_sn=?", {kB});
  auto s = shownLedger();
  EXPECT_TRUE(s->RzPanel_GClass->isHidden());
  EXPECT_EQ(s->DBTreeView->currentClass(), "") << "the root class starts chosen";
  QTest::mouseClick(s->tsplb, Qt::LeftButton);
  EXPECT_FALSE(s->RzPanel_GClass->isHidden());
  // The tree is addressed by gc_key, so 90 stands for the class with the code 91.
  s->DBTreeView->setCurrentItem(s->DBTreeView->itemOfKey(90));
  s->btnOk2->click();
  EXPECT_TRUE(s->RzPanel_GClass->isHidden());
  EXPECT_EQ(s->tsplb->text(), "五金");
  // Confirming the class has already run the search; only the remaining rows are fetched here.
  s->cxGrid1View->fetchAll();
  QSet<QString> goods;
  for (int r = 0; r < s->cxGrid1View->rowCount(); ++r) goods << s->cxGrid1View->str(r, "g_sn");
  EXPECT_EQ(goods, (QSet<QString>{kA, kB}));

  // Yesterday is counted from the fixed clock, so it is 13 May. The class filter stays in force,
  // which leaves a single movement.
  s->PopupMenu_Date->choose(documents::DatePreset::Yesterday);
  EXPECT_EQ(s->tdate1->date(), QDate(2023, 5, 13));
  s->cxGrid1View->fetchAll();
  ASSERT_EQ(s->cxGrid1View->rowCount(), 1) << "the class's one movement of the 13th";
  EXPECT_EQ(s->cxGrid1View->str(0, "dnote"), "积分换赠品");
  s->PopupMenu_Date->choose(documents::DatePreset::AllTime);
  s->cxGrid1View->fetchAll();
  EXPECT_GT(s->cxGrid1View->rowCount(), 0);
}

// Instantiates the screen tests, which need a database. The two LedgerDispatch tests are plain and
// run without one.
VERINTO_ENGINES(LedgerScreen);

}  // namespace ledger_screen_tests
