// The sales document query offscreen: opened for the return screen it hands a sale over whole
// (refusing the chart view, returns and sales returned before), colours its rows, draws its
// chart per day, records a receipt through the receipt hook, cancels every listed document;
// its advanced search and customer picker (both engines).
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "accounts/ui/documentmoneyhooks.h"
#include "deliveryfixture.h"
#include "core/loginstate.h"
#include "platform/ui/grid/datagrid.h"
#include "purchasing/printrecorder.h"
#include "sales/ui/xsdjcx.h"
#include "sales/ui/xsth.h"
#include "sales/ui/xsth_search.h"
#include "shell/screenhelpers.h"
#include "support/testsupport.h"

using sales::SalesKindFilter;
using sales::SalesQueryView;
using testing_support::ScriptedMessages;
using testing_support::text;

namespace {

// Each test stores real documents, checks them, then opens the query dialog and drives it by
// clicks, keys and grid reads, so screen, query and tables are exercised together. Documents and
// settings go in before the dialog is constructed, because the tests read the grids straight after
// construction without pressing a search button. Expected message texts are queued in
// ScriptedMessages before the click that raises them, and modal dialogs are answered by
// ModalScript steps queued before the blocking call. The printing tests at the end add a recorder
// that captures the print jobs.
class XsdjcxUiTest : public DeliveryTest {
 protected:
  // The defaults give one line of 10 × 10 = 100, which is why tests that set a header pass 100 as
  // the amount due. The check is a non-fatal expectation, so a number comes back even when posting
  // failed.
  static QString checkedSale(const testing_support::DocHeader& h = {}, double qty = 10, double price = 10) {
    const QString n = testing_support::storeSale(h, {{QStringLiteral("G1"), qty, price}});
    EXPECT_TRUE(checkSale(n, true).posted()) << n.toStdString();
    return n;
  }
  // One unit at 10 makes a return of 10. It goes through its own store and check calls, apart from
  // those of sales.
  static QString checkedReturn(const testing_support::DocHeader& h = {}, double qty = 1) {
    const QString n = testing_support::storeSalesReturn(h, {{QStringLiteral("G1"), qty, 10}});
    EXPECT_TRUE(checkSalesReturn(n).posted()) << n.toStdString();
    return n;
  }
  // Relies on locate making the found row current, because the buttons clicked afterwards act on
  // the current row. A negative index means not found; the assertion then leaves only this helper,
  // not the calling test.
  static void selectNumber(TF_Xsdjcx& q, const QString& number) {
    ASSERT_GE(q.cxGrid2View->locate(QStringLiteral("gl_djh"), number), 0) << number.toStdString();
  }
};
VERINTO_ENGINES(XsdjcxUiTest);

TEST_P(XsdjcxUiTest, TheReturnScreensQueryHandsASaleOverWholeAfterItsRefusals) {
  const QString sale = checkedSale();
  const QString returned = checkedSale();
  // Sets the full-return mark directly in the table, without running a real return. The red type
  // cell and the third refusal both depend on it.
  books::exec(QStringLiteral("update jxc_lsxsd set ls_th=1 where gl_djh=?"), {returned});
  const QString ret = checkedReturn();

  ModalScript modal;
  // The step has to be queued before pickSaleForWholeReturn is called below, since that call
  // blocks in the modal dialog and the lambda runs while it is open.
  modal.then([&](QDialog* d) {
    auto* query = qobject_cast<TF_Xsdjcx*>(d);
    EXPECT_NE(query, nullptr);
    // A fatal assertion cannot be used in a lambda that returns int, so a wrong dialog is rejected
    // by hand; this also avoids using the null pointer.
    if (!query) return int(QDialog::Rejected);
    EXPECT_EQ(query->windowTitle(), QStringLiteral("销售退货查询"));
    EXPECT_EQ(query->cxGrid2View->rowCount(), 3);
    // The sale returned in full shows its type in red.
    const int row = query->cxGrid2View->locate(QStringLiteral("gl_djh"), returned);
    EXPECT_EQ(query->documentCellColour(row, QStringLiteral("gtype")), QColor(Qt::red))
        << row << " " << query->cxGrid2View->str(row, QStringLiteral("gtype")).toStdString() << " th "
        << query->cxGrid2View->str(row, QStringLiteral("ls_th")).toStdString();
    EXPECT_FALSE(query->documentCellColour(query->cxGrid2View->locate(QStringLiteral("gl_djh"), sale),
                                           QStringLiteral("gtype"))
                     .isValid());
    // The texts are queued in the order of the three clicks below: from the chart view, on a
    // return whose number does not start with XS, and on a sale already marked as returned in
    // full.
    ScriptedMessages msgs;
    msgs.expectInfo(QStringLiteral("整单退货不能在统计图界面完成！"));
    msgs.expectInfo(QStringLiteral("单据") + ret + QStringLiteral("不能退货，只有“XS”开头的单据才能退货！"));
    msgs.expectInfo(QStringLiteral("该单据已经进行过整单退货，不能重复退货！"));
    query->rTjt->click();
    query->btn_Zdth->click();
    // The chart has no row to pick, so the document list must be back before a number is selected.
    query->rDjb->click();
    selectNumber(*query, ret);
    query->btn_Zdth->click();
    selectNumber(*query, returned);
    query->btn_Zdth->click();
    EXPECT_TRUE(msgs.allConsumed());
    // The refusals must leave the dialog open with nothing decided, otherwise the caller would
    // receive a document that cannot be returned.
    EXPECT_FALSE(query->wholeReturn());
    // From the line list as well as from the document list.
    query->rMxb->click();
    // Locating the sale also selects its line, and the button then takes the document number from
    // the line list.
    EXPECT_GE(query->cxGrid5View->locate(QStringLiteral("gl_djh"), sale), 0);
    query->btn_Zdth->click();
    EXPECT_TRUE(query->wholeReturn());
    // Passing on the dialog's own result leaves the outcome to the button click instead of having
    // the script choose it.
    return query->result();
  });
  const std::optional<docs::DocTarget> picked = sales::ui::pickSaleForWholeReturn(nullptr);
  ASSERT_TRUE(picked);
  // The kind is compared by address with the registered return kind. The target is thus a return,
  // XT, while its number is still that of the sale being returned.
  EXPECT_EQ(picked->kind, &docs::kind("XT"));
  EXPECT_EQ(picked->number, sale);
  EXPECT_EQ(picked->partner, QStringLiteral("100001"));
  EXPECT_EQ(picked->warehouse, QStringLiteral("100001"));
}

TEST_P(XsdjcxUiTest, FiltersColoursAndTheFooterOfTheDocumentList) {
  const QString owing = checkedSale({.due = 100, .paid = 30});
  const QString paid = checkedSale({.due = 100, .paid = 100});
  const QString ret = checkedReturn({.due = 10, .paid = 20});  // refunded above its amount: open
  // Adds 10 received later, so 100 - 30 - 10 = 60 stays open. The open amount remains red and the
  // later receipt shows in blue.
  books::exec(QStringLiteral("update jxc_lsxsd set ls_hkje=10 where gl_djh=?"), {owing});
  TF_Xsdjcx q;
  EXPECT_EQ(q.cxGrid2View->rowCount(), 3);
  EXPECT_EQ(q.cxGrid2View->footerText(QStringLiteral("gl_djh")), QStringLiteral("记录数：3"));
  const int row = q.cxGrid2View->locate(QStringLiteral("gl_djh"), owing);
  EXPECT_EQ(q.documentCellColour(row, QStringLiteral("wfje")), QColor(Qt::red));
  EXPECT_EQ(q.documentCellColour(row, QStringLiteral("hkje")), QColor(Qt::blue));
  // An invalid colour means the cell keeps its normal look; this sale has 100 - 100 = 0 open.
  EXPECT_FALSE(
      q.documentCellColour(q.cxGrid2View->locate(QStringLiteral("gl_djh"), paid), QStringLiteral("wfje")).isValid());
  // Open means that paid and due differ in either direction: the sale short of its amount and the
  // return refunded 20 against 10 both stay, and only the settled sale drops out.
  q.setKindFilter(SalesKindFilter::Owing);
  EXPECT_EQ(q.cxGrid2View->rowCount(), 2);
  EXPECT_LT(q.cxGrid2View->locate(QStringLiteral("gl_djh"), paid), 0);
  // Under "qk" the goods views keep the open documents' rows (they used to be empty).
  q.setView(SalesQueryView::Lines);
  EXPECT_EQ(q.cxGrid5View->rowCount(), 2);
  q.setView(SalesQueryView::Summary);
  ASSERT_EQ(q.cxGrid4View->rowCount(), 1);
  // The settled sale's 10 units are left out; with them the sum would be 19. Returned units count
  // as negative.
  EXPECT_NEAR(q.cxGrid4View->num(0, QStringLiteral("sl")), 10 - 1, 1e-8);
  // Changing the kind keeps the summary view and reloads it, leaving only the returned unit.
  q.setKindFilter(SalesKindFilter::Returns);
  EXPECT_NEAR(q.cxGrid4View->num(0, QStringLiteral("sl")), -1, 1e-8);
  Q_UNUSED(ret);
}

TEST_P(XsdjcxUiTest, TheChartDrawsOneBarPerDayOfTheChosenMeasureAndOneGoods) {
  // Two sales on one day at different hours must fall into one bar: 3 + 2 = 5 units and 30 + 20 =
  // 50 in money.
  checkedSale({.date = QStringLiteral("2023-05-02 09:00")}, 3, 10);
  checkedSale({.date = QStringLiteral("2023-05-02 15:00")}, 2, 10);
  checkedSale({.date = QStringLiteral("2023-05-04")}, 1, 12);
  // Stored but never checked, so its 7 units must not show. The expected lists also have no entry
  // for this day, so a day without checked sales gets no zero bar.
  testing_support::storeSale({.date = QStringLiteral("2023-05-03")}, {{QStringLiteral("G1"), 7, 10}});
  TF_Xsdjcx q;
  q.rTjt->click();
  const QList<QPair<QString, double>> quantities{{QStringLiteral("2023-05-02"), 5}, {QStringLiteral("2023-05-04"), 1}};
  EXPECT_EQ(q.chartPoints(), quantities);  // "销售总数量" at opening
  // Choosing another measure redraws at once, with no search click.
  q.comNr->setCurrentIndex(0);
  const QList<QPair<QString, double>> amounts{{QStringLiteral("2023-05-02"), 50}, {QStringLiteral("2023-05-04"), 12}};
  EXPECT_EQ(q.chartPoints(), amounts);
  // Another chart form changes the drawing only; the points stay those of the chosen measure.
  q.rQxt->click();
  EXPECT_EQ(q.chartPoints(), amounts);
  // One goods, through the panel: typing filters it, F5 takes the goods.
  QTest::keyClicks(q.tTjtKey, QStringLiteral("G1"));
  // The dialog is never shown here, so isVisible would be false throughout. isVisibleTo asks
  // whether the panel would appear if the dialog were.
  EXPECT_TRUE(q.RzPanel_Goods->isVisibleTo(&q));
  EXPECT_EQ(q.cxGrid6View->rowCount(), 1);
  // The key goes to the dialog, not to the field being typed in. It closes the panel and replaces
  // the typed code with the goods name. The amounts stay equal because the sales drawn are of this
  // one goods.
  QTest::keyClick(&q, Qt::Key_F5);
  EXPECT_FALSE(q.RzPanel_Goods->isVisibleTo(&q));
  EXPECT_EQ(q.tTjtKey->text(), QStringLiteral("螺丝"));
  EXPECT_EQ(q.chartPoints(), amounts);
  {
    // With nothing queued, it only records which boxes appear.
    ScriptedMessages noBoxes;
    q.btn_ChaZhao->click();  // nothing in the chart view
    EXPECT_TRUE(noBoxes.shown().empty());
  }
}

TEST_P(XsdjcxUiTest, AReceiptThroughTheReceiptHookReloadsTheList) {
  testing_support::setSetting(QStringLiteral("cs_zerocost"), 1);
  const QString sale = checkedSale({.due = 100, .paid = 30});
  const QString settled = checkedSale({.due = 100, .paid = 100});
  // The hook is a global function object returned by reference. It is saved here and put back at
  // the end, because the replacement captures this test's locals and must not outlive them.
  const accounts::ui::DocumentMoneyDialog previous = accounts::ui::documentReceiptDialog();
  QString asked;
  // Stands in for the receipt dialog and writes the 70 itself, so the new figures can reach the
  // grid only through a reload.
  accounts::ui::documentReceiptDialog() = [&](QWidget*, const QString& number) -> std::optional<double> {
    asked = number;
    books::exec(QStringLiteral("update jxc_lsxsd set ls_hkje=70 where gl_djh=?"), {number});
    return 70.0;
  };
  TF_Xsdjcx q;
  EXPECT_TRUE(q.btn_Fukuan->isVisibleTo(&q));
  // This sale has nothing open, 100 - 100 = 0, so the click must end in a message.
  selectNumber(q, settled);
  {
    ScriptedMessages msgs;
    msgs.expectInfo(QStringLiteral("该单据不需要收款！"));
    q.btn_Fukuan->click();
    EXPECT_TRUE(msgs.allConsumed());
  }
  selectNumber(q, sale);
  q.btn_Fukuan->click();
  EXPECT_EQ(asked, sale);
  // The reload has to keep the same document current, and the two reads below depend on it. The
  // open amount becomes 100 - 30 - 70 = 0.
  EXPECT_EQ(q.cxGrid2View->currentStr(QStringLiteral("gl_djh")), sale);
  EXPECT_NEAR(q.cxGrid2View->num(q.cxGrid2View->currentRow(), QStringLiteral("hkje")), 70, 1e-8);
  EXPECT_NEAR(q.cxGrid2View->num(q.cxGrid2View->currentRow(), QStringLiteral("wfje")), 0, 1e-8);
  {
    ScriptedMessages msgs;
    msgs.expectInfo(QStringLiteral("收款只能在“单据表”进行！"));
    q.setView(SalesQueryView::Summary);
    q.btn_Fukuan->click();
    EXPECT_TRUE(msgs.allConsumed());
  }
  accounts::ui::documentReceiptDialog() = previous;
}

TEST_P(XsdjcxUiTest, CancelAllAsksOnceAndCountsWhatEachOwnCancelDid) {
  receive(QStringLiteral("G1"), 100, 5);
  const QString s1 = checkedSale({.date = QStringLiteral("2023-05-05")});
  const QString kept = checkedSale({.date = QStringLiteral("2023-05-05")});
  const QString ret = checkedReturn();
  // A row naming this sale in gl_djh2 counts as goods already issued for it, which makes its own
  // cancel refuse while the others go through.
  books::exec(QStringLiteral("insert into jxc_cksp (gl_djh,gl_djh2) values ('CK1',?)"), {kept});
  TF_Xsdjcx q;
  ASSERT_EQ(q.cxGrid2View->rowCount(), 3);
  ScriptedMessages msgs;
  // A single question covers the whole run, and true answers it with yes. Of the three listed
  // documents the first sale and the return are cancelled, hence 3 in total and 2 done.
  msgs.expectQuestion(QStringLiteral("您的操作将取消当前界面中所有已审核的单据"), true);
  // Why one was not cancelled comes first, then the totals.
  msgs.expectInfo(QStringLiteral("该单据") + kept + QStringLiteral("已有出库信息"));
  msgs.expectInfo(QStringLiteral("取消审核完成，共 3 个单据，\r\n\r\n取消审核 2 个单据，"));
  q.btn_UnChkAll->click();
  EXPECT_TRUE(msgs.allConsumed());
  // The list reloads after the run. Cancelled documents fall back to status 0 and drop out,
  // leaving the refused one.
  EXPECT_EQ(q.cxGrid2View->rowCount(), 1);
  EXPECT_EQ(q.cxGrid2View->str(0, QStringLiteral("gl_djh")), kept);
  // Sales and returns live in separate tables with their own status columns, so both are looked up
  // to show that the run used the right cancel for each kind.
  EXPECT_EQ(text(QStringLiteral("select th_status from jxc_xsthd where gl_djh=?"), {ret}).toInt(), 0);
  EXPECT_EQ(text(QStringLiteral("select ls_status from jxc_lsxsd where gl_djh=?"), {s1}).toInt(), 0);
  expectBooksHold();
}

TEST_P(XsdjcxUiTest, TheAdvancedSearchNarrowsTheQueryAndItsPickerFillsTheCustomer) {
  testing_support::addCustomer(QStringLiteral("100002"), QStringLiteral("华东商贸"));
  books::exec(QStringLiteral("update jxc_khxx set kt_sn=(select kt_sn from jxc_khxx where kh_sn='100001') "
                             "where kh_sn='100002'"));
  testing_support::addWarehouse(QStringLiteral("100009"), QStringLiteral("二号仓"));
  // Differs from the default sale in both customer and warehouse, so the narrowed list must hold
  // this one alone.
  const QString other = checkedSale({.partner = QStringLiteral("100002"), .warehouse = QStringLiteral("100009")});
  checkedSale();
  TF_Xsdjcx q;
  ASSERT_EQ(q.cxGrid2View->rowCount(), 2);
  ModalScript modal;
  modal.then([&](QDialog* d) {
    auto* s = qobject_cast<TF_Xsth_Search*>(d);
    EXPECT_NE(s, nullptr);
    if (!s) return int(QDialog::Rejected);
    EXPECT_EQ(s->comCk->itemText(0), QStringLiteral("所有仓库"));
    EXPECT_EQ(s->comAdmin->itemText(0), QStringLiteral("所有操作员"));
    // The picker opens on top of the search dialog, so it needs a script of its own, queued before
    // the button that opens it is clicked.
    ModalScript inner;
    inner.then([&](QDialog* p) {
      auto* picker = qobject_cast<TF_Xsth_Search_KhSele*>(p);
      EXPECT_NE(picker, nullptr);
      if (!picker) return int(QDialog::Rejected);
      // Setting the text filters the list immediately; F5 then takes the single customer left.
      picker->tkey->setText(QStringLiteral("华东"));
      EXPECT_EQ(picker->cxGridKhView->rowCount(), 1);
      QTest::keyClick(picker, Qt::Key_F5);
      return picker->result();
    });
    s->btnGhs->click();
    EXPECT_EQ(s->tkh->text(), QStringLiteral("华东商贸"));
    s->comCk->setCurrentIndex(s->comCk->findText(QStringLiteral("二号仓")));
    QTest::keyClick(s, Qt::Key_F5);
    return s->result();
  });
  q.btn_ChaZhao->click();
  // The picked customer lands in the query's own key field, while the warehouse is kept in the
  // advanced filter as its code, not the name chosen in the box.
  EXPECT_EQ(q.tchkKey->text(), QStringLiteral("华东商贸"));
  EXPECT_EQ(q.advancedFilter().warehouseSn, QStringLiteral("100009"));
  ASSERT_EQ(q.cxGrid2View->rowCount(), 1);
  EXPECT_EQ(q.cxGrid2View->str(0, QStringLiteral("gl_djh")), other);
  // A cancelled search leaves the criteria as they were.
  modal.then([](QDialog*) { return int(QDialog::Rejected); });
  q.btn_ChaZhao->click();
  EXPECT_EQ(q.advancedFilter().warehouseSn, QStringLiteral("100009"));
}

}  // namespace

namespace {

class XsdjcxPrintTest : public XsdjcxUiTest {
 protected:
  // A skip or fatal failure in the base SetUp returns only from that function, so it is tested
  // here before the recorder is installed.
  void SetUp() override {
    XsdjcxUiTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    prints_.install();
  }
  // As a fixture member it outlives the dialogs of the test body and starts empty for each test.
  PrintRecorder prints_;
};
VERINTO_ENGINES(XsdjcxPrintTest);

TEST_P(XsdjcxPrintTest, ContinuousPrintGoesStraightToThePrinterAndViewingPreviewsByPrefix) {
  const QString sale = checkedSale();
  const QString ret = checkedReturn();
  testing_support::setSetting(QStringLiteral("cs_cs010"), 1);
  TF_Xsdjcx q;
  {
    // No template chooser during the run.
    ScriptedMessages msgs;
    msgs.expectQuestion(QStringLiteral("您的操作将打印当前查询中的所有单据"), true);
    q.btn_Lxdy->click();
    EXPECT_TRUE(msgs.allConsumed());
  }
  // One job each for the sale and the return. The assertion also guards the indexed reads further
  // down.
  ASSERT_EQ(prints_.printed.size(), 2u);
  for (const Printed& p : prints_.printed) EXPECT_EQ(p.way, documents::ui::PrintWay::Direct);
  selectNumber(q, ret);
  // No modal step is queued, since a return goes to its preview without a chooser.
  q.btn_ChaKan->click();
  ASSERT_EQ(prints_.printed.size(), 3u);
  EXPECT_EQ(prints_.printed.back().way, documents::ui::PrintWay::Preview);
  EXPECT_TRUE(prints_.printed.back().templateFile.contains(QStringLiteral("xsth")));
  EXPECT_EQ(prints_.printed.back().number, ret);
  // A sale offers the template chooser first.
  selectNumber(q, sale);
  ModalScript modal;
  // Rejecting the chooser does not stop the job: a fourth record still follows, made with the spxs
  // template.
  modal.then([](QDialog* d) {
    EXPECT_EQ(d->objectName(), QStringLiteral("TF_PrinSele"));
    return int(QDialog::Rejected);
  });
  q.btn_ChaKan->click();
  ASSERT_EQ(prints_.printed.size(), 4u);
  EXPECT_TRUE(prints_.printed.back().templateFile.contains(QStringLiteral("spxs")));
  // The list prints of the document list and the summary.
  for (auto view : {SalesQueryView::Documents, SalesQueryView::Summary}) {
    q.setView(view);
    q.btn_Prin->click();
  }
  ASSERT_EQ(prints_.printed.size(), 6u);
  EXPECT_TRUE(prints_.printed[4].templateFile.endsWith(QStringLiteral("xsdjcxdjb.vrt")));
  EXPECT_TRUE(prints_.printed[5].templateFile.endsWith(QStringLiteral("xsdjcxhzb.vrt")));
  // Outside the document list the run is refused.
  ScriptedMessages msgs;
  // The loop above left the summary view open, which is what makes the run refuse.
  msgs.expectInfo(QStringLiteral("连续打印只能在“单据表”进行。"));
  q.btn_Lxdy->click();
  EXPECT_TRUE(msgs.allConsumed());
}

TEST_P(XsdjcxUiTest, RightsAndSettingsDecideWhatTheScreenOffers) {
  checkedSale();
  // The rows differ at chosen positions of the rights string. Position 2 is 0 only in the second
  // row, where the whole return is off; position 12 is 0 only in the third, where the single
  // cancel is off. Positions 11 and 16 are 0 in both, and so is the cancel of all documents.
  struct Case {
    const char* xsgl;  // the role's sales rights, position 1 first
    bool zerocost;
    bool unchk, unchkAll, zdth, fukuan;
  } cases[] = {
      {"11111111111111111111", true, true, true, true, true},
      {"10111111110111101111", false, true, false, false, false},
      {"11111111110011101111", true, false, false, true, true},
  };
  for (const Case& c : cases) {
    books::exec(QStringLiteral("update jxc_role set xsgl=? where r_sn=?"),
                {QString::fromLatin1(c.xsgl), loginState().roleSn});
    testing_support::setSetting(QStringLiteral("cs_zerocost"), c.zerocost ? 1 : 0);
    // A new dialog is built for each case after the role and the setting are written, so that it
    // opens under them.
    TF_Xsdjcx q;
    EXPECT_EQ(q.btn_UnChk->isEnabled(), c.unchk) << c.xsgl;
    EXPECT_EQ(q.btn_UnChkAll->isEnabled(), c.unchkAll) << c.xsgl;
    EXPECT_EQ(q.btn_Zdth->isEnabled(), c.zdth) << c.xsgl;
    EXPECT_EQ(q.btn_Fukuan->isVisibleTo(&q), c.fukuan) << c.xsgl;
    EXPECT_EQ(q.cxGrid2View->isColumnVisible(QStringLiteral("hkje")), c.zerocost) << c.xsgl;
  }
}

}  // namespace
