/*
 * Drives the shared document screen through a small client that records what the frame asks of it,
 * so no database is needed. A test runs its steps inside the fixture's open(), where a ModalScript
 * calls them while the dialog is up and then rejects it; message boxes get their answers
 * beforehand from ScriptedMessages. The date preset menu and the barcode panel are tested on their
 * own further down. The clock, the login state and the dialog hooks are global, so whatever a test
 * changes there must be put back before the next one.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "documents/ui/barcodepanel.h"
#include "documents/ui/datepresetmenu.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/documentscreen.h"
#include "core/loginstate.h"
#include "platform/clock.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/gridmodel.h"
#include "shell/screenhelpers.h"
#include "support/testsupport.h"

using namespace documents::ui;
using documents::DatePreset;
using documents::DateRange;
using platform::Answer;
using platform::BoxKind;
using platform::grid::ColumnKind;
using platform::grid::DataGrid;
using platform::grid::GridColumn;
using testing_support::ScriptedMessages;

namespace {

// The question asked when a document with lines is closed. The close test and the hand-off test
// both expect this text.
const QString kUnsaved = "当前单据还未保存，是否保存？";

// Describes a purchase receipt with just enough columns and buttons to build a screen. Field names
// matter here: setLines() fills the line columns by the same names, and the tests look columns up
// by them.
DocumentScreenDescriptor receiptDescriptor() {
  DocumentScreenDescriptor s;
  s.className = "TF_FakeReceipt";
  s.caption = "采购进货";
  s.entryCaption = "采购进货";
  s.pendingCaption = "待审核采购单";
  s.queryCaption = "采购进货查询";
  s.importCaption = "从Excel导入采购进货单(&E)";
  s.exportCaption = "导出采购进货单到Excel(&X)";
  s.extraEntryButtons = {{DocAction::KitReceipt, "btnImportCl", "材料套料入库"}};
  s.lineColumns = {GridColumn("g_sn", "商品编号"), GridColumn("jh_dj", "单价", 70, ColumnKind::Money),
                   GridColumn("jh_sl", "数量", 70, ColumnKind::Quantity)};
  // The article code is left out, which gives the tests a read-only cell beside editable ones. The
  // pending tab's line grid takes the same list.
  s.editableLineFields = {"jh_dj", "jh_sl"};
  s.partnerPanel = supplierPanelDescriptor();
  s.partnerPicker = supplierPickerDescriptor();
  s.pendingColumns = {GridColumn("gl_djh", "单据号", 124)};
  s.pendingLineColumns = s.lineColumns;
  // Each view names its radio button, then an upper and a lower grid with their columns. The
  // detail view has no lower grid, hence the empty name and column list.
  s.queryViews = {{"rDjb", "单据表", "cxGrid1View", {GridColumn("djh", "单据号")}, "cxGrid11View", {GridColumn("g_sn", "商品编号")}},
                  {"rHzb", "汇总表", "cxGrid21View", {GridColumn("g_sn", "商品编号")}, "cxGrid22View", {GridColumn("gl_djh", "单据号")}},
                  {"rMxb", "明细表", "cxGrid35View", {GridColumn("gl_djh", "单据号")}, "", {}}};
  s.handOffButtons = {{DocAction::HandOffReturn, "btn_Zdth", "整单退货"}, {DocAction::HandOffIssue, "btn_Zdly", "整单领用"}};
  return s;
}

// The smallest client: it records what the frame asks of it.
class FakeReceiptScreen : public DocumentScreen {
 public:
  FakeReceiptScreen() : DocumentScreen(receiptDescriptor()) {}
  explicit FakeReceiptScreen(DocumentScreenDescriptor d) : DocumentScreen(std::move(d)) {}

  // Puts n lines into the entry grid without any entry dialog. The key of row i is 100 + i, so row
  // 1 carries id 101, which differs from its row number and shows up a mix-up of the two. The
  // buttons are refreshed here because their visibility depends on the number of lines.
  void setLines(int n) {
    QList<QVariantList> rows;
    for (int i = 0; i < n; ++i) rows << QVariantList{100 + i, QString("G%1").arg(i), 2.0, 1.0};
    cxGridView->setRows({"id", "g_sn", "jh_dj", "jh_sl"}, rows);
    updateLineButtons();
  }
  // Three suppliers whose codes, names, short codes, telephones and addresses differ enough for a
  // filter on one column to pick out known rows.
  void setSuppliers() {
    partnerPanel->grid()->setRows({"ghs_sn", "ghs_name", "ghs_jm", "ghs_tele", "ghs_address"},
                                  {{"000001", "张三五金", "ZSWJ", "13800001111", "东大街1号"},
                                   {"000002", "李四建材", "LSJC", "02155556666", "西大街"},
                                   {"000003", "王五", "WW", "13912345678", "南路A_1"}});
  }

  // Counts the new documents started. It also numbers them, so a test can tell whether the screen
  // moved on to another document or kept the one it had.
  int fresh = 0;
  int saves = 0;
  int discards = 0;
  // The result the next saveDocument() call gives; a test sets it to play a refused or failed
  // save.
  SaveOutcome nextSave = SaveOutcome::Saved;
  QList<DocAction> actions;
  // Actions the operator has no right to. Fill it before opening the screen, as the rights test
  // does.
  QList<DocAction> denied;
  QList<QDate> dates;
  QStringList edits;
  QList<int> orders;
  // Stands for the setting under which a document must be saved before it can be printed.
  bool waitForSave = false;

 protected:
  // Starts without lines, so a test that needs lines has to set them after the screen has opened.
  void startNewDocument() override {
    ++fresh;
    jsn->setText(QString("CJ23050600%1").arg(fresh));
    setLines(0);
  }
  // Lines go away on a successful save alone. After a refused or failed one they stay in the grid,
  // which is how the close test sees that nothing was lost.
  SaveOutcome saveDocument() override {
    ++saves;
    if (nextSave == SaveOutcome::Saved) setLines(0);
    return nextSave;
  }
  void discardDraft() override {
    ++discards;
    setLines(0);
  }
  // The action is noted before the print dialog opens, so it is on record even while that dialog
  // is still up.
  void onAction(DocAction a) override {
    actions << a;
    if (a == DocAction::PrintDocument) {
      // The screen's own dialog (the print dialog) comes and goes.
      QDialog printDialog(this);
      printDialog.setObjectName("dlgPrint");
      // Goes through platform::showModal so that the test's ModalScript answers the dialog; it
      // takes the next step of the script, nested inside the step that runs the screen.
      platform::showModal(&printDialog);
    }
  }
  // Joins page, line key, field and typed text with colons, so one string comparison checks all
  // four.
  void lineCellEdited(DocTab page, const QVariant& key, const QString& field, const QString& text) override {
    edits << QString("%1:%2:%3:%4").arg(int(page)).arg(key.toString(), field, text);
  }
  void documentDateChanged(const QDate& d) override { dates << d; }
  void partnerOrderChanged(int order) override { orders << order; }
  bool isActionAllowed(DocAction a) const override { return !denied.contains(a); }
  bool printNeedsSave() const override { return waitForSave; }
};

// Fixes today at 2023-05-06, on which the expected dates and the question texts rest. The hooks
// are reset after each test because some tests put their own functions there.
class DocumentScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::clock::fix(QDateTime(QDate(2023, 5, 6), QTime(10, 0))); }
  void TearDown() override {
    platform::clock::release();
    resetDialogHooks();
  }
  // Opens the screen from the menu and runs `drive` while it is shown.
  void open(FakeReceiptScreen& s, const std::function<void()>& drive = {}) {
    // The script must exist before the screen opens, since openFromMenu() does not return until
    // the dialog is closed. An ASSERT inside `drive` leaves just that function; the dialog is
    // still rejected afterwards and the test ends normally.
    ModalScript modal;
    modal.then([&](QDialog* d) {
      EXPECT_EQ(d, &s);
      if (drive) drive();
      return QDialog::Rejected;
    });
    s.openFromMenu();
  }
};

// ---------------------------------------------------------------------------

TEST(KeyRouting, PanelsFirstThenTheTab) {
  // routeKey() decides from the key and a plain state, so the order of precedence is tested here
  // without a widget. An open partner panel comes first, then the picker, and the tab's own keys
  // last.
  const auto F2 = Qt::Key_F2, F5 = Qt::Key_F5, F8 = Qt::Key_F8, F9 = Qt::Key_F9, Esc = Qt::Key_Escape;
  // The flags are, in order: partner panel open, picker open, lines may be added, new articles may
  // be added. F9 needs both of the last two, as the rows with one of them switched off show.
  struct Case {
    DocTab tab;
    bool panel, picker, canAdd, addNew;
    int key;
    KeyRoute route;
  } cases[] = {
      // The partner panel takes its five keys.
      {DocTab::Entry, true, false, true, true, F8, KeyRoute::PartnerPanel},
      {DocTab::Entry, true, false, true, true, F9, KeyRoute::PartnerPanel},
      {DocTab::Entry, true, false, true, true, F5, KeyRoute::PartnerPanel},
      {DocTab::Entry, true, false, true, true, Esc, KeyRoute::PartnerPanel},
      {DocTab::Entry, true, false, true, true, F2, KeyRoute::PartnerPanel},
      // The picker of the pending and query tabs takes F5 and Esc only.
      {DocTab::Pending, false, true, true, true, F5, KeyRoute::PickerConfirm},
      {DocTab::Query, false, true, true, true, Esc, KeyRoute::PickerHide},
      {DocTab::Pending, false, true, true, true, F2, KeyRoute::SearchPending},
      // Then the tab's keys.
      {DocTab::Entry, false, false, true, true, F2, KeyRoute::AddOld},
      {DocTab::Entry, false, false, false, true, F2, KeyRoute::None},
      {DocTab::Pending, false, false, false, false, F2, KeyRoute::SearchPending},
      {DocTab::Query, false, false, false, false, F2, KeyRoute::SearchQuery},
      {DocTab::Entry, false, false, true, true, F9, KeyRoute::AddNew},
      {DocTab::Query, false, false, true, true, F9, KeyRoute::AddNew},
      {DocTab::Entry, false, false, true, false, F9, KeyRoute::None},
      {DocTab::Entry, false, false, false, true, F9, KeyRoute::None},
      {DocTab::Pending, false, false, false, false, F5, KeyRoute::Save},
      {DocTab::Query, false, false, false, false, Esc, KeyRoute::Close},
      {DocTab::Entry, false, false, true, true, F8, KeyRoute::None},
      {DocTab::Entry, false, false, true, true, Qt::Key_A, KeyRoute::None},
  };
  for (const Case& c : cases) {
    // Built by position, so the order of the fields in KeyState must stay the same as in the
    // table's columns.
    KeyState s{c.tab, c.panel, c.picker, c.canAdd, c.addNew};
    EXPECT_EQ(routeKey(c.key, s), c.route) << "tab " << int(c.tab) << " key " << std::hex << c.key;
  }
}

// The same precedence as in the routing table, now with real key events, showing that the routes
// end in the right calls.
TEST_F(DocumentScreenTest, KeysReachThePanelFirstThenTheScreen) {
  FakeReceiptScreen s;
  open(s, [&] {
    s.setSuppliers();
    QSignalSpy chosen(&s, &DocumentScreen::partnerConfirmed);
    s.trigger(DocAction::ChoosePartner);
    ASSERT_FALSE(s.partnerPanel->isHidden());
    // Rows count from 0, so this is the second supplier, 000002.
    s.partnerPanel->grid()->setCurrentRow(1);
    QTest::keyClick(&s, Qt::Key_F5);  // confirms the supplier, does not save
    EXPECT_TRUE(s.partnerPanel->isHidden());
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), "000002");
    EXPECT_EQ(s.tghs->text(), "李四建材");
    EXPECT_EQ(s.saves, 0);

    s.trigger(DocAction::ChoosePartner);
    QTest::keyClick(&s, Qt::Key_Escape);  // hides the panel, keeps the screen
    EXPECT_TRUE(s.partnerPanel->isHidden());
    // Still 0 because the dialog has not been finished: Escape went to the panel and did not reach
    // the screen's close.
    EXPECT_EQ(s.result(), 0);

    QTest::keyClick(&s, Qt::Key_F2);
    QTest::keyClick(&s, Qt::Key_F9);
    // F2 in the line grid is the screen's, not the grid's "edit the cell".
    s.setLines(1);
    // Sent to the grid's view and not to the screen, because a table view would otherwise take F2
    // itself and start editing the cell.
    QTest::keyClick(s.cxGridView->view(), Qt::Key_F2);
    s.showTab(DocTab::Pending);
    QTest::keyClick(&s, Qt::Key_F2);
    s.showTab(DocTab::Query);
    QTest::keyClick(&s, Qt::Key_F2);
    // Each search appears twice: entering the tab runs it once and F2 runs it again. The three
    // adding actions before them are F2, F9 and the F2 pressed in the grid.
    EXPECT_EQ(s.actions, (QList<DocAction>{DocAction::AddOld, DocAction::AddNew, DocAction::AddOld,
                                          DocAction::SearchPending, DocAction::SearchPending,
                                          DocAction::SearchQuery, DocAction::SearchQuery}));
    s.setLines(0);
    // Pressed on the query tab, where F5 saves as it does on the entry tab.
    QTest::keyClick(&s, Qt::Key_F5);
    EXPECT_EQ(s.saves, 1);
  });
}

TEST_F(DocumentScreenTest, WithoutTheRightToEnterLinesF2AndF9DoNothing) {
  FakeReceiptScreen s;
  s.denied = {DocAction::AddOld, DocAction::AddNew};
  open(s, [&] {
    EXPECT_FALSE(s.button(DocAction::AddOld)->isEnabled());
    EXPECT_TRUE(s.barcodePanel->isHidden());  // no barcode panel either
    QTest::keyClick(&s, Qt::Key_F2);
    QTest::keyClick(&s, Qt::Key_F9);
    // Calling the action directly is refused as well, so the right is checked in trigger() and not
    // just by the disabled button or the key route.
    s.trigger(DocAction::AddOld);
    EXPECT_TRUE(s.actions.isEmpty());
  });
}

// A document with two lines is closed by Escape under each answer. Yes saves and No discards, and
// both close the screen whatever the save gives; Cancel alone keeps the screen and its lines.
TEST_F(DocumentScreenTest, TheCloseQuestionClosesTheScreenUnlessCancelled) {
  using Save = DocumentScreen::SaveOutcome;
  struct Case {
    const char* name;
    Answer answer;
    Save save;
    bool closed;
    int saves;
    int discards;
    int linesLeft;
  } cases[] = {
      {"yes, saved", Answer::Yes, Save::Saved, true, 1, 0, 0},
      // A refused or failed save closes the screen all the same; the lines stay unsaved, to
      // come back at the next opening.
      {"yes, refused", Answer::Yes, Save::Refused, true, 1, 0, 2},
      {"yes, failed", Answer::Yes, Save::Failed, true, 1, 0, 2},
      {"no", Answer::No, Save::Saved, true, 0, 1, 0},
      {"cancel", Answer::Cancel, Save::Saved, false, 0, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new screen per case, because the counters and the lines of the case before would spoil the
    // numbers.
    FakeReceiptScreen s;
    open(s, [&] {
      s.setLines(2);
      s.nextSave = c.save;
      ScriptedMessages box;
      box.expect(BoxKind::YesNoCancel, kUnsaved, c.answer);
      QSignalSpy finished(&s, &QDialog::finished);
      QTest::keyClick(&s, Qt::Key_Escape);
      EXPECT_TRUE(box.allConsumed());
      // The dialog is still inside its modal loop here, so closing is seen by the finished signal:
      // one when it closes, none after Cancel.
      EXPECT_EQ(finished.size(), c.closed ? 1 : 0);
      EXPECT_EQ(s.saves, c.saves);
      EXPECT_EQ(s.discards, c.discards);
      EXPECT_EQ(s.cxGridView->rowCount(), c.linesLeft);
      // The save button must be usable again after every outcome, including a failed save.
      EXPECT_TRUE(s.btnOK->isEnabled());
    });
  }
}

TEST_F(DocumentScreenTest, WithoutLinesTheScreenClosesWithoutAQuestion) {
  FakeReceiptScreen s;
  open(s, [&] {
    // No question is scripted, and the list of shown boxes must stay empty: with no lines there is
    // nothing to lose.
    ScriptedMessages box;
    QSignalSpy finished(&s, &QDialog::finished);
    s.btnCancel->click();
    EXPECT_EQ(finished.size(), 1);
    EXPECT_TRUE(box.shown().empty());
  });
}

// A hand-off closes this screen and leaves the target for the next one in the login state's
// handOvers. It may be queued only once the close has gone through, or a later screen would take
// over a document the operator chose not to pass on.
TEST_F(DocumentScreenTest, AHandOffThatTheOperatorCancelsIsForgotten) {
  // handOvers is global, so it is emptied before the test counts its entries and again at the end.
  resetLoginState();
  FakeReceiptScreen s;
  docs::DocTarget whole;
  whole.kind = &docs::kind("CT");
  whole.number = "CJ23050610001";
  open(s, [&] {
    // One line is enough to make closing ask its question.
    s.setLines(1);
    ScriptedMessages box;
    box.expect(BoxKind::YesNoCancel, kUnsaved, Answer::Cancel);
    s.closeWithHandOff(whole);
    EXPECT_TRUE(loginState().handOvers.empty());
    // The same hand-off again, now answered No: the draft is dropped, the screen closes, and
    // exactly one entry is queued. The cancelled attempt has left nothing behind.
    box.expect(BoxKind::YesNoCancel, kUnsaved, Answer::No);
    s.closeWithHandOff(whole);
    ASSERT_EQ(loginState().handOvers.size(), 1u);
    EXPECT_EQ(loginState().handOvers.front().number, "CJ23050610001");
    EXPECT_EQ(loginState().handOvers.front().kind, &docs::kind("CT"));
  });
  resetLoginState();
}

// The script's three steps run in the order the dialogs appear: the first opening, the print
// dialog inside it, and the second opening. `fresh` goes from 1 on opening to 2 after the save and
// 3 on opening again.
TEST_F(DocumentScreenTest, OnlyOpeningFromTheMenuStartsAFreshDocument) {
  FakeReceiptScreen s;
  ModalScript modal;
  modal.then([&](QDialog*) {
    EXPECT_EQ(s.fresh, 1);
    s.setLines(2);
    // The screen's own print dialog comes back, the window is activated again: the document stays.
    s.trigger(DocAction::PrintDocument);
    // Sent by hand, so that the test does not depend on the window system activating the window.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&s, &activate);
    EXPECT_EQ(s.fresh, 1);
    EXPECT_EQ(s.cxGridView->rowCount(), 2);
    // A save starts the next document.
    s.trigger(DocAction::Save);
    EXPECT_EQ(s.fresh, 2);
    return QDialog::Rejected;
  });
  modal.then([](QDialog* d) {
    EXPECT_EQ(d->objectName(), "dlgPrint");
    return QDialog::Accepted;
  });
  modal.then([&](QDialog*) {
    EXPECT_EQ(s.fresh, 3);
    return QDialog::Rejected;
  });
  s.openFromMenu();
  s.openFromMenu();
}

TEST_F(DocumentScreenTest, ThePartnerPanelFiltersTheLoadedRows) {
  FakeReceiptScreen s;
  s.setSuppliers();
  PartnerPanel* p = s.partnerPanel;
  // Lists the supplier codes in the order shown, so one comparison checks both which rows are left
  // and their order.
  auto shown = [&] {
    QStringList codes;
    for (int r = 0; r < p->grid()->rowCount(); ++r) codes << p->grid()->str(r, "ghs_sn");
    return codes;
  };
  // The texts hit different columns: a name, the start of a telephone number, a short code typed
  // in small letters, part of an address, and a code. Blanks count as no filter, so all three rows
  // come back, and a text found nowhere leaves an empty list.
  const struct {
    const char* text;
    QStringList codes;
  } cases[] = {{"张三", {"000001"}},      {"138", {"000001"}},  {"lsjc", {"000002"}},   {"大街", {"000001", "000002"}},
               {"A_1", {"000003"}},       {"00000", {"000001", "000002", "000003"}}, {"  ", {"000001", "000002", "000003"}},
               {"没有", {}}};
  for (const auto& c : cases) {
    p->filter(c.text);
    EXPECT_EQ(shown(), c.codes) << c.text;
  }
  // Typing in the partner edit opens the panel filtered by the text.
  p->hide();
  QTest::keyClicks(s.tghs, "lsjc");
  // isHidden() tells whether the panel itself was hidden. isVisible() would be false here in any
  // case, because the screen around it is not shown in this test.
  EXPECT_FALSE(p->isHidden());
  EXPECT_EQ(shown(), QStringList{"000002"});
  // The order combo asks the screen to reload.
  p->setOrder(1);
  // The panel does not sort its rows itself; it passes the chosen index to the client, where 1
  // stands for descending codes.
  EXPECT_EQ(s.orders, QList<int>{1});
  EXPECT_EQ(p->orderCombo()->itemText(0), "编号顺序");
  EXPECT_EQ(p->orderCombo()->itemText(1), "编号倒序");
}

// The pending tab's partner box is the picker's search box while the picker is shown, and the
// query tab's picker button leaves the keyboard in the list: Down and Enter pick.
TEST_F(DocumentScreenTest, ThePartnerPickersTakeDownAndEnter) {
  FakeReceiptScreen s;
  open(s, [&] {
    // The entry's partner button: the search box has the keyboard, the first row is current.
    s.setSuppliers();
    s.trigger(DocAction::ChoosePartner);
    EXPECT_EQ(s.focusWidget(), s.partnerPanel->searchEdit());
    EXPECT_EQ(s.partnerPanel->grid()->currentRow(), 0);
    // Down moves the current row from 0 to 1 while the keyboard stays in the search box. With
    // several rows left, the first Enter moves into the list, and the second one, sent to the
    // list, picks 000002.
    QTest::keyClick(s.partnerPanel->searchEdit(), Qt::Key_Down);
    QTest::keyClick(s.partnerPanel->searchEdit(), Qt::Key_Return);
    QTest::keyClick(s.partnerPanel->grid()->view(), Qt::Key_Return);
    EXPECT_TRUE(s.partnerPanel->isHidden());
    EXPECT_EQ(s.tghs->text(), "李四建材");
    // The picker has its own grid and rows, apart from those of the entry tab's panel filled
    // above.
    s.partnerPicker->grid()->setRows({"ghs_sn", "ghs_name", "ghs_jm"}, {{"000001", "张三五金", "ZSWJ"}, {"000002", "李四建材", "LSJC"}});
    s.showTab(DocTab::Pending);
    QTest::keyClicks(s.tGhsName, "j");  // both short codes hold a J
    ASSERT_FALSE(s.partnerPicker->isHidden());
    ASSERT_EQ(s.partnerPicker->grid()->rowCount(), 2);
    // Starts from a known row, so that Down must end on row 1.
    s.partnerPicker->grid()->setCurrentRow(0);
    QTest::keyClick(s.tGhsName, Qt::Key_Down);
    EXPECT_EQ(s.partnerPicker->grid()->currentRow(), 1);
    QTest::keyClick(s.tGhsName, Qt::Key_Return);  // several rows: into the list
    QTest::keyClick(s.partnerPicker->grid()->view(), Qt::Key_Return);
    EXPECT_TRUE(s.partnerPicker->isHidden());
    EXPECT_EQ(s.tGhsName->text(), "李四建材");
    // The query tab's button: the list has the keyboard on its first row.
    s.showTab(DocTab::Query);
    child<QToolButton>(&s, "btnGhsSele")->click();
    ASSERT_FALSE(s.partnerPicker->isHidden());
    EXPECT_EQ(s.partnerPicker->grid()->currentRow(), 0);
    // The keyboard is in the list and not in a search box, so a single Enter picks here, where the
    // pending tab needs two.
    EXPECT_EQ(s.focusWidget(), s.partnerPicker->grid()->view());
    QTest::keyClick(s.partnerPicker->grid()->view(), Qt::Key_Down);
    QTest::keyClick(s.partnerPicker->grid()->view(), Qt::Key_Return);
    EXPECT_TRUE(s.partnerPicker->isHidden());
    EXPECT_EQ(s.tGhsname3->text(), "李四建材");
  });
}

TEST_F(DocumentScreenTest, ThePendingAndQueryTabsPickTheirPartnerAndSearch) {
  FakeReceiptScreen s;
  open(s, [&] {
    s.partnerPicker->grid()->setRows({"ghs_sn", "ghs_name", "ghs_jm"}, {{"000001", "张三五金", "ZSWJ"}, {"000002", "李四建材", "LSJC"}});
    s.showTab(DocTab::Pending);
    // Entering the tab has already recorded a search. It is dropped so that it does not mix with
    // what the picker does.
    s.actions.clear();
    QTest::keyClicks(s.tGhsName, "lsjc");  // typing opens the picker filtered
    ASSERT_FALSE(s.partnerPicker->isHidden());
    EXPECT_EQ(s.partnerPicker->grid()->rowCount(), 1);
    // The filter has left one row, 000002, so row 0 is now that supplier.
    s.partnerPicker->grid()->setCurrentRow(0);
    QTest::keyClick(&s, Qt::Key_F5);  // the picker's F5 confirms, it does not save
    EXPECT_TRUE(s.partnerPicker->isHidden());
    EXPECT_EQ(s.tGhsName->text(), "李四建材");
    EXPECT_EQ(s.saves, 0);
    // "查询全部供货商" on the query tab.
    s.showTab(DocTab::Query);
    s.actions.clear();
    child<QToolButton>(&s, "btnGhsSele")->click();
    ASSERT_FALSE(s.partnerPicker->isHidden());
    // Choosing all suppliers needs no confirmation: it fills the box, hides the picker and
    // searches at once.
    s.partnerPicker->allBox()->click();
    EXPECT_EQ(s.tGhsname3->text(), "全部供货商");
    EXPECT_TRUE(s.partnerPicker->isHidden());
    // One search, although the text of the box changed too; setting the text must not start a
    // second one.
    EXPECT_EQ(s.actions, QList<DocAction>{DocAction::SearchQuery});
    child<QToolButton>(&s, "btnGhsSele")->click();
    QTest::keyClick(&s, Qt::Key_Escape);  // hides the picker, keeps the screen
    EXPECT_TRUE(s.partnerPicker->isHidden());
    EXPECT_EQ(s.result(), 0);
  });
  // The list was cleared on the query tab, so this covers the steps from there on: the shared
  // picker must search for the tab it was opened on.
  EXPECT_EQ(s.actions.count(DocAction::SearchPending), 0);
}

TEST_F(DocumentScreenTest, AddingAPartnerGoesThroughItsHookAndShowsTheNewOneFirst) {
  FakeReceiptScreen s;
  // Until the supplier dialogs exist, the hook shows the placeholder and adds nothing.
  {
    // The script lives in its own block, so it is gone before the hook is replaced and no dialog
    // is expected any more.
    ModalScript modal;
    modal.then([](QDialog* d) {
      EXPECT_EQ(d->objectName(), "TF_Ghsgl_Add");
      EXPECT_TRUE(d->property("placeholder").toBool());
      return QDialog::Rejected;
    });
    s.partnerPanel->show();
    QTest::keyClick(&s, Qt::Key_F8);
    // Nothing was added, so the client is not asked to load the suppliers again.
    EXPECT_TRUE(s.orders.isEmpty());
  }
  // Replaces the dialog with a ready answer; the fixture's TearDown brings the default hook back.
  dialogHooks().addPartner = [](QWidget*, const docs::DocTarget&) {
    return std::optional<PartnerChoice>(PartnerChoice{"000009", "新供货商"});
  };
  QTest::keyClick(&s, Qt::Key_F8);
  // After an addition the order changes to descending codes, which puts the new supplier, with the
  // highest code 000009, at the top.
  EXPECT_EQ(s.orders, QList<int>{1});
  EXPECT_EQ(s.partnerPanel->order(), 1);
  // Without the right to keep suppliers F8 does nothing.
  s.partnerPanel->setEditButtonsVisible(false);
  QTest::keyClick(&s, Qt::Key_F8);
  // The hook would still hand back a supplier, so an unchanged count shows that F8 did not get as
  // far as calling it.
  EXPECT_EQ(s.orders.size(), 1);
}

TEST_F(DocumentScreenTest, EditedLineCellsReachTheClientWithTheirPage) {
  FakeReceiptScreen s;
  s.setLines(2);
  s.show();
  // The column is looked up by field name, because its position depends on the grid's columns.
  const QModelIndex index = s.cxGridView->model()->index(1, s.cxGridView->model()->columnIndex("jh_sl"));
  s.cxGridView->view()->edit(index);
  auto* editor = s.cxGridView->view()->findChild<QLineEdit*>("cellEditor");
  // Stops the test here if no editor opened, since the next lines use the pointer.
  ASSERT_NE(editor, nullptr);
  editor->clear();
  QTest::keyClicks(editor, "5");
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the editor commits once the key is handled
  // Page 0 is the entry tab, and 101 is the id of the second line and not its row number.
  EXPECT_EQ(s.edits, QStringList{"0:101:jh_sl:5"});
  EXPECT_EQ(s.cxGrid3View->editableFields(), (QStringList{"jh_dj", "jh_sl"}));
}

// Enter on a line, or a double click on it, opens the line editor once, on an editable cell too.
TEST_F(DocumentScreenTest, EnterOrADoubleClickOnALineOpensItsEditorOnce) {
  // An editable cell could take the key or the double click for its own editor, and a view may
  // report both a key press and an activation. So the four cases cover both kinds of cell and both
  // ways in.
  struct Case {
    const char* label;
    const char* field;
    bool doubleClick;
  };
  const Case cases[] = {{"Enter on a read-only cell", "g_sn", false},
                        {"Enter on an editable cell", "jh_sl", false},
                        {"double click on a read-only cell", "g_sn", true},
                        {"double click on an editable cell", "jh_sl", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FakeReceiptScreen s;
    s.setLines(2);
    s.show();
    // The view gets the keyboard focus only in an active window, so the window is activated before
    // setFocus().
    QApplication::setActiveWindow(&s);
    QTableView* view = s.cxGridView->view();
    const QModelIndex cell = s.cxGridView->model()->index(1, s.cxGridView->model()->columnIndex(c.field));
    view->setFocus();
    view->setCurrentIndex(cell);
    if (c.doubleClick) {
      const QPoint at = view->visualRect(cell).center();
      // A real double click begins with a plain click, which by itself must not open the editor.
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    } else {
      QTest::keyClick(view, Qt::Key_Return);
    }
    // Lets queued work run first, so that a second opening put off to the event loop would be
    // counted too.
    QCoreApplication::processEvents();
    EXPECT_EQ(s.actions.count(DocAction::ModifyLine), 1);
    EXPECT_EQ(s.cxGridView->currentRow(), 1);
  }
}

TEST_F(DocumentScreenTest, LineButtonsFollowTheLines) {
  FakeReceiptScreen s;
  // Asks for the button's own hidden state, because the screen is not shown and isVisible() would
  // be false for all of them.
  auto visible = [&](DocAction a) { return !s.button(a)->isHidden(); };
  s.setLines(0);
  EXPECT_FALSE(visible(DocAction::ModifyLine));
  EXPECT_FALSE(visible(DocAction::PrintDocument));
  s.setLines(1);
  EXPECT_TRUE(visible(DocAction::ModifyLine));
  EXPECT_TRUE(visible(DocAction::DeleteLine));
  EXPECT_TRUE(visible(DocAction::PrintDocument));
  s.waitForSave = true;  // printing waits for the save
  // Changing the flag alone does nothing; the buttons read it again when they are refreshed.
  s.updateLineButtons();
  EXPECT_FALSE(visible(DocAction::PrintDocument));
}

// Today itself and earlier dates need no question; a date after today is taken only after a Yes.
TEST_F(DocumentScreenTest, ALaterDateIsAskedForAndANoKeepsTheDocument) {
  FakeReceiptScreen s;
  open(s, [&] {
    ScriptedMessages box;
    box.expectQuestion("您选择的日期：2023-05-07，\r\n\r\n大于计算机的当前日期：2023-05-06，\r\n\r\n确认继续吗？", false);
    s.dateCg->setDate(QDate(2023, 5, 7));
    EXPECT_EQ(s.dateCg->date(), QDate(2023, 5, 6));
    // Neither the date refused nor the return to the old one reaches the client, so the document
    // keeps its date throughout.
    EXPECT_TRUE(s.dates.isEmpty());
    box.expectQuestion("大于计算机的当前日期", true);
    s.dateCg->setDate(QDate(2023, 5, 8));
    s.dateCg->setDate(QDate(2023, 5, 1));  // earlier: no question
    EXPECT_TRUE(box.allConsumed());
    EXPECT_EQ(s.dates, (QList<QDate>{QDate(2023, 5, 8), QDate(2023, 5, 1)}));
    EXPECT_EQ(s.acceptedDate(), QDate(2023, 5, 1));
  });
}

// After a back-dated document is saved, the next one starts on today, unless the screen's
// date follows "采购、销售单据日期默认为" and that says "上单日期" (cs_djrq not "0").  One rule for
// every screen.
TEST_F(DocumentScreenTest, TheNextDocumentStartsOnTheDateItsScreenGives) {
  // The setting counts only on a screen whose descriptor asks for it: of the four combinations,
  // the last alone keeps 1 May for the next document.
  struct Case {
    bool bySetting;
    const char* djrq;
    QDate next;
  } cases[] = {{false, "0", QDate(2023, 5, 6)},
               {false, "1", QDate(2023, 5, 6)},
               {true, "0", QDate(2023, 5, 6)},
               {true, "1", QDate(2023, 5, 1)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bySetting << c.djrq);
    // Set before the screen is made and removed after the loop, as the login state outlives the
    // test.
    loginState().systemSettings.insert("cs_djrq", c.djrq);
    DocumentScreenDescriptor d = receiptDescriptor();
    d.newDateBySetting = c.bySetting;
    FakeReceiptScreen s(d);
    open(s, [&] {
      // Lies before the fixed today, so no question comes up and none needs a script.
      s.dateCg->setDate(QDate(2023, 5, 1));
      s.setLines(1);
      s.trigger(DocAction::Save);
      EXPECT_EQ(s.saves, 1);
      // The successful save has started the second document, and its date is what the next checks
      // look at.
      EXPECT_EQ(s.fresh, 2);
      EXPECT_EQ(s.acceptedDate(), c.next);
      EXPECT_EQ(s.dateCg->date(), c.next);
    });
    // Opening the screen again starts on today whatever the setting.
    open(s, [&] { EXPECT_EQ(s.acceptedDate(), QDate(2023, 5, 6)); });
  }
  loginState().systemSettings.remove("cs_djrq");
}

// A refused later date goes back to this document's last accepted date on the purchase and
// sales screens, to today on the stock screens; either way the document follows.
TEST_F(DocumentScreenTest, ARefusedLaterDateGoesBackByTheScreensRule) {
  // Both cases accept 1 May first and then refuse 9 May, so the document's own date and today, 6
  // May, are different days and the two rules can be told apart.
  struct Case {
    const char* name;
    bool toToday;
    QDate back;
  };
  const Case cases[] = {{"the document's own date", false, QDate(2023, 5, 1)}, {"today", true, QDate(2023, 5, 6)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocumentScreenDescriptor d = receiptDescriptor();
    d.refusedDateToToday = c.toToday;
    FakeReceiptScreen s(std::move(d));
    open(s, [&] {
      s.dateCg->setDate(QDate(2023, 5, 1));
      ScriptedMessages box;
      box.expectQuestion("您选择的日期：2023-05-09，\r\n\r\n大于计算机的当前日期：2023-05-06，\r\n\r\n确认继续吗？", false);
      s.dateCg->setDate(QDate(2023, 5, 9));
      EXPECT_TRUE(box.allConsumed());
      EXPECT_EQ(s.dateCg->date(), c.back);
      EXPECT_EQ(s.acceptedDate(), c.back);
      // Going back to 1 May brings no new date and no second report. Going back to today moves the
      // document from 1 May to 6 May, and the client has to hear of it.
      QList<QDate> dates{QDate(2023, 5, 1)};
      if (c.back != QDate(2023, 5, 1)) dates << c.back;
      EXPECT_EQ(s.dates, dates);
    });
  }
}

// Types fourteen letters with one of the thirteen characters between each pair; just the letters
// may arrive, in their order.
TEST_F(DocumentScreenTest, TextFieldsSwallowTheThirteenCharacters) {
  FakeReceiptScreen s;
  for (QLineEdit* e : {s.tghs, s.tnote, s.tsn2, s.tfpno, s.tchkKey, s.tGhsName, s.tGhsname3, s.partnerPanel->searchEdit()}) {
    e->clear();
    QTest::keyClicks(e, "a!b\"c%d&e'f,g=h?i@j[k\\l]m^n");
    EXPECT_EQ(e->text(), "abcdefghijklmn") << e->objectName().toStdString();
  }
  // A text set by code (a partner's name from its row) is kept as it is.
  s.tghs->setText("A,B&C");
  EXPECT_EQ(s.tghs->text(), "A,B&C");
}

TEST_F(DocumentScreenTest, TheQueryTabSearchesOnEntryPresetsAndViews) {
  FakeReceiptScreen s;
  open(s, [&] {
    // Before anything is chosen, the range runs from the first of the month to today.
    EXPECT_EQ(s.queryFrom(), QDate(2023, 5, 1));
    EXPECT_EQ(s.queryTo(), QDate(2023, 5, 6));
    s.showTab(DocTab::Query);
    s.dateMenu->action(DatePreset::PreviousMonth)->trigger();
    EXPECT_EQ(s.queryFrom(), QDate(2023, 4, 1));
    EXPECT_EQ(s.queryTo(), QDate(2023, 4, 30));
    s.dateMenu->choose(DatePreset::AllTime);
    EXPECT_EQ(s.queryTo(), QDate(9999, 12, 31));
    child<QRadioButton>(&s, "rHzb")->click();
    EXPECT_EQ(s.queryView(), QueryView::Summary);
    // Four searches: entering the tab, the previous month, all time, and the change of view.
    // Setting the two date fields for a preset must not add searches of its own.
    EXPECT_EQ(s.actions, QList<DocAction>(4, DocAction::SearchQuery));
    // Entering the tab again goes back to the document view.
    s.showTab(DocTab::Entry);
    s.showTab(DocTab::Query);
    EXPECT_EQ(s.queryView(), QueryView::Documents);
  });
}

TEST_F(DocumentScreenTest, ExportsWriteAnXlsxWorkbook) {
  QTemporaryDir dir;
  const QString file = dir.filePath("查询.xlsx");
  // Stands in for the file dialog and returns the temporary path. It holds `file` by reference, so
  // it must not stay in place after this test.
  auto previous = DataGrid::setSaveFileChooser([&](QWidget*, const QString&) { return file; });
  FakeReceiptScreen s;
  s.queryGrid(QueryView::Documents)->setRows({"djh"}, {{"CJ23050610001"}, {"CJ23050610002"}});
  s.showTab(DocTab::Query);
  s.trigger(DocAction::ExportQuery);
  // Put back before the first ASSERT, which could otherwise leave the test with the replacement
  // still set.
  DataGrid::setSaveFileChooser(previous);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // An xlsx workbook is a zip archive, and those begin with the letters PK.
  EXPECT_EQ(f.read(2), QByteArray("PK"));
}

// Calls four hooks without installing anything: each must show its own placeholder dialog and
// report that nothing was chosen or changed.
TEST_F(DocumentScreenTest, TheSharedDialogsDefaultToTheNotBuiltScreen) {
  docs::DocTarget target;
  target.kind = &docs::kind("CJ");
  target.number = "CJ23050610001";
  target.page = docs::DocTarget::Page::Pending;
  ModalScript modal;
  // The names are in the order in which the hooks are called below; the script answers the dialogs
  // in turn.
  for (const char* name : {"TF_User2", "TF_Djbz", "TF_Cgjh_Sele", "TF_ModiDateJh"}) {
    modal.then([name](QDialog* d) {
      EXPECT_EQ(d->objectName(), QString(name));
      EXPECT_TRUE(d->property("placeholder").toBool());
      // Accepted on purpose: even then a placeholder may not pass for a real choice.
      return QDialog::Accepted;
    });
  }
  EXPECT_FALSE(dialogHooks().pickStaff(nullptr, target).has_value());
  EXPECT_FALSE(dialogHooks().pickRemark(nullptr, target).has_value());
  EXPECT_FALSE(dialogHooks().editLine(nullptr, {target, LineEditMode::Modify, "G1", 7}));
  EXPECT_FALSE(dialogHooks().changeHeader(nullptr, target));
  // A later issue fills an entry; the others keep their placeholder.
  dialogHooks().pickStaff = [](QWidget*, const docs::DocTarget& t) {
    return std::optional<StaffChoice>(StaffChoice{"0001", t.number});
  };
  // Returns the number from the target, which shows that the caller's target reaches the hook
  // unchanged.
  EXPECT_EQ(dialogHooks().pickStaff(nullptr, target)->name, "CJ23050610001");
}

// ---------------------------------------------------------------------------

TEST(DatePresets, TheMenuOffersTheEightItemsInOrder) {
  DatePresetMenu menu;
  QStringList captions;
  for (QAction* a : menu.actions()) captions << a->text();
  // The comparison covers the order and the access keys, and leaves no room for an unnamed
  // separator.
  EXPECT_EQ(captions, (QStringList{"今天(&T)", "昨天(&U)", "前天(&V)", "最近七天(&W)", "最近一月(&X)", "本月(&Y)",
                                   "上月(&Z)", "所有时间(&A)"}));
  QDateEdit from, to;
  menu.attach(&from, &to);
  QSignalSpy chosen(&menu, &DatePresetMenu::rangeChosen);
  // Runs before the clock is fixed, which is possible because this range does not depend on today.
  menu.action(DatePreset::AllTime)->trigger();
  EXPECT_EQ(from.date(), QDate(2000, 1, 1));
  EXPECT_EQ(to.date(), QDate(9999, 12, 31));
  EXPECT_EQ(chosen.size(), 1);
  // Each item's range relative to today; as times the end day runs to its last second, so a
  // document saved at 23:59 on the end day is in the range.
  platform::clock::fix(QDateTime(QDate(2024, 1, 15), QTime(9, 0)));
  // Mid-January makes two items cross the year: the last month starts on 1 December 2023, and the
  // previous month is the whole of that December.
  const struct {
    DatePreset preset;
    const char* from;
    const char* to;
  } cases[] = {{DatePreset::Today, "2024-01-15", "2024-01-15"},      {DatePreset::Yesterday, "2024-01-14", "2024-01-14"},
               {DatePreset::DayBeforeYesterday, "2024-01-13", "2024-01-13"},
               {DatePreset::LastSevenDays, "2024-01-08", "2024-01-15"}, {DatePreset::LastMonth, "2023-12-01", "2024-01-15"},
               {DatePreset::ThisMonth, "2024-01-01", "2024-01-15"},  {DatePreset::PreviousMonth, "2023-12-01", "2023-12-31"},
               {DatePreset::AllTime, "2000-01-01", "9999-12-31"}};
  for (const auto& c : cases) {
    // Drops the signals of the case before, so that the first entry is the one this preset sent.
    chosen.clear();
    menu.choose(c.preset);
    ASSERT_EQ(chosen.size(), 1);
    const auto range = chosen.at(0).at(0).value<DateRange>();
    EXPECT_EQ(from.date().toString("yyyy-MM-dd"), QString(c.from));
    EXPECT_EQ(to.date().toString("yyyy-MM-dd"), QString(c.to));
    EXPECT_EQ(range.fromText(), QString(c.from));
    EXPECT_EQ(range.toText(), QString(c.to) + " 23:59:59");
    // Texts of the form yyyy-MM-dd HH:mm sort in order of time, so comparing them as strings is
    // enough; with a bare date as the end, the 23:59 text would come out greater.
    EXPECT_LE(QString(c.to) + " 23:59", range.toText());
  }
  platform::clock::release();
}

TEST(DatePresets, ThisMonthCanRunToTheMonthsLastDay) {
  // February of a leap year, so the month's end must be worked out as the 29th.
  platform::clock::fix(QDateTime(QDate(2024, 2, 10), QTime(9, 0)));
  DatePresetMenu menu;
  QDateEdit from, to;
  menu.attach(&from, &to);
  menu.choose(DatePreset::ThisMonth);
  EXPECT_EQ(to.date(), QDate(2024, 2, 10));  // the usual menu: up to today
  menu.setThisMonthToMonthEnd(true);
  QSignalSpy chosen(&menu, &DatePresetMenu::rangeChosen);
  menu.choose(DatePreset::ThisMonth);
  EXPECT_EQ(from.date(), QDate(2024, 2, 1));
  EXPECT_EQ(to.date(), QDate(2024, 2, 29));
  ASSERT_EQ(chosen.size(), 1);
  EXPECT_EQ(chosen.at(0).at(0).value<DateRange>().toText(), QString("2024-02-29 23:59:59"));
  // The option is still on, and today's range ends on the 10th all the same.
  menu.choose(DatePreset::Today);  // the other items keep their ranges
  EXPECT_EQ(to.date(), QDate(2024, 2, 10));
  platform::clock::release();
}

// ---------------------------------------------------------------------------

TEST(BarcodePanelTest, EnterHandsOverTheTrimmedCode) {
  BarcodePanel panel;
  QSignalSpy codes(&panel, &BarcodePanel::codeEntered);
  QTest::keyClicks(panel.edit(), "  6901234567892 ");
  QTest::keyClick(panel.edit(), Qt::Key_Return);
  panel.edit()->setText("   ");
  // This is the keypad's Enter, while the code above went in with Return. The field holds blanks,
  // which trim to nothing.
  QTest::keyClick(panel.edit(), Qt::Key_Enter);  // nothing typed: nothing happens
  QTest::keyClick(panel.edit(), Qt::Key_A);      // other keys only type
  ASSERT_EQ(codes.size(), 1);
  EXPECT_EQ(codes.at(0).at(0).toString(), "6901234567892");
}

// The caption offers the opposite of the present state, so it has to be refreshed after the panel
// was shown or hidden; the test calls refreshToggle() before each look at it.
TEST(BarcodePanelTest, ToggleCaptionOptionsAndPlace) {
  QWidget tab;
  tab.resize(900, 700);
  // Belongs to the tab widget, which deletes it at the end of the test.
  auto* panel = new BarcodePanel(&tab);
  panel->showForEntry();
  panel->refreshToggle();
  EXPECT_EQ(panel->toggleAction()->text(), "隐藏条码输入面板(&Z)");
  panel->toggleAction()->trigger();
  EXPECT_TRUE(panel->isHidden());
  panel->refreshToggle();
  EXPECT_EQ(panel->toggleAction()->text(), "显示条码输入面板(&Z)");
  panel->toggleAction()->trigger();
  EXPECT_FALSE(panel->isHidden());
  // The menu's hide command and its two options, both off at start.
  QStringList items;
  for (QAction* a : panel->menu()->actions()) items << a->text();
  EXPECT_EQ(items, (QStringList{"隐藏条码输入面板(&X)", "同一条码不能重复添加商品(&Y)", "添加完商品后打开修改窗口(&Z)"}));
  EXPECT_FALSE(panel->refusesRepeats());
  EXPECT_FALSE(panel->opensEditorAfterAdd());
  // Entries 1 and 2 are the options and entry 0 hides the panel, as in the list of captions above.
  panel->menu()->actions().at(1)->trigger();
  panel->menu()->actions().at(2)->trigger();
  EXPECT_TRUE(panel->refusesRepeats());
  EXPECT_TRUE(panel->opensEditorAfterAdd());
  panel->menu()->actions().at(0)->trigger();
  EXPECT_TRUE(panel->isHidden());
  // Where it sits.
  EXPECT_EQ(BarcodePanel::placement(650, 600), QPoint(16, 388));
  EXPECT_EQ(BarcodePanel::placement(800, 700), QPoint(16, 550));
  // Gives the same point as placement(800, 700): the tab is 700 high.
  panel->place(800);
  EXPECT_EQ(panel->pos(), QPoint(16, 550));
}

// The panel has no title bar to take hold of, so dragging one of its pictures moves it.
TEST(BarcodePanelTest, ThePicturesDragThePanel) {
  QWidget tab;
  tab.resize(900, 700);
  auto* panel = new BarcodePanel(&tab);
  tab.show();
  panel->move(16, 388);
  QWidget* picture = panel->findChild<QWidget*>("Image1");
  ASSERT_NE(picture, nullptr);
  QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(2, 2));
  // The event says that the left button is held and gives the global position as well as the local
  // one, as a real drag does.
  QMouseEvent move(QEvent::MouseMove, QPointF(42, 22), picture->mapToGlobal(QPointF(42, 22)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(picture, &move);
  QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(42, 22));
  // The pointer went from (2, 2) to (42, 22), 40 across and 20 down, so the panel goes from (16,
  // 388) to (56, 408).
  EXPECT_EQ(panel->pos(), QPoint(56, 408));
}

}  // namespace
