// The purchase order screen offscreen, and the receipt's order import: an order entered by
// barcode, saved, checked on the pending tab, received through a receipt that imports it,
// and followed on the query tab; the message boxes are scripted and the modal dialogs seen by
// the modal host.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QGroupBox>
#include <QTemporaryDir>
#include <QTest>

#include "core/loginstate.h"
#include "core/ui/numberedit.h"
#include "documents/docfixture.h"
#include "documents/ui/barcodepanel.h"
#include "documents/ui/dialoghooks.h"
#include "platform/ui/grid/datagrid.h"
#include "purchasing/orders.h"
#include "purchasing/ui/cgd.h"
#include "purchasing/ui/cgd_import.h"
#include "purchasing/ui/cgd_modi.h"
#include "platform/excel/tableexport.h"
#include "purchasing/ui/cgjh.h"
#include "purchasing/ui/cgjh_importdd.h"
#include "purchasing/ui/purchasedialogs.h"
#include "shell/screenhelpers.h"
#include "support/testsupport.h"
#include "printrecorder.h"

using documents::ui::DocAction;
using documents::ui::DocTab;
using documents::ui::QueryView;
using testing_support::ScriptedMessages;

namespace {

// Tests here build a screen on the stack and pass open a lambda that runs while the screen is
// shown. An ASSERT inside such a lambda leaves the lambda, not the test, so the statements after
// open still run.
class CgdUiTest : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so it is tested
    // again here before the database is touched.
    if (IsSkipped() || HasFatalFailure()) return;
    // This is the barcode that scan types; it ties the code 6901 to goods G1.
    dm().execSql(QStringLiteral("update jxc_goods set g_sptm='6901' where g_sn='G1'"));
    testing_support::setSetting(QStringLiteral("cs_cs007"), 1);
    purchasing::installDocumentDialogs();
    prints_.install();
  }
  void TearDown() override {
    // googletest calls TearDown even after a skipped or failed SetUp, so these resets also run
    // when nothing was installed.
    documents::ui::resetPrintSink();
    documents::ui::resetDialogHooks();
    DocumentsTest::TearDown();
  }
  // Opens a screen from the menu; `more` handles the dialogs it opens meanwhile, in order.
  template <class Screen>
  static void open(Screen& s, const std::function<void()>& drive, std::vector<ModalScript::Handler> more = {}) {
    showFromMenu(s, drive, std::move(more));
  }
  // Setting the text replaces what the box held; the Return key is what submits the code, as a
  // barcode reader does.
  static void scan(documents::ui::DocumentScreen& s, const QString& code) {
    s.barcodePanel->edit()->setText(code);
    QTest::keyClick(s.barcodePanel->edit(), Qt::Key_Return);
  }
  PrintRecorder prints_;
  // Sums one progress column over the order's lines. The column name is spliced into the SQL
  // because a name cannot be a bound parameter, so pass literals; the order number is bound.
  static double progress(const QString& order, const char* column) {
    return testing_support::num(QStringLiteral("select sum(") + QLatin1String(column) +
                                    QStringLiteral(") from jxc_cgsp where gl_djh=?"),
                                {order});
  }
};

TEST_P(CgdUiTest, OrderCheckImportReceiveAndFollowOnTheQuery) {
  // With 0 a save leaves the order unchecked and the question says so; with 1, set further down
  // for the receipt, the save checks the document as well.
  testing_support::setSetting(QStringLiteral("cs_shdj"), 0);
  QString order;
  {
    TF_Cgd s;
    open(s, [&] {
      order = s.jsn->text();
      // The number is a prefix followed by the date as yymmdd: 6 May 2023 gives CD230506.
      EXPECT_TRUE(order.startsWith(QStringLiteral("CD230506")));
      EXPECT_FALSE(s.tfpno->isVisibleTo(&s));
      // Two scans, two lines of 1; the text after a full-width comma is cut off.
      scan(s, QStringLiteral("6901"));
      scan(s, QStringLiteral("6901，红色"));
      ASSERT_EQ(s.lineGrid()->rowCount(), 2);
      // Two lines of one piece at price 10 make 20.
      EXPECT_DOUBLE_EQ(s.tyfje->value(), 20);
      {
        // The script sits in its own block, so it is gone before the next one is made for the
        // check question.
        ScriptedMessages msgs;
        msgs.expectQuestion(QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？"), true);
        QTest::keyClick(&s, Qt::Key_F5);
        // This proves the question was really asked; the row count below would not notice a save
        // that skipped it.
        EXPECT_TRUE(msgs.allConsumed());
      }
      EXPECT_EQ(s.lineGrid()->rowCount(), 0);
      // Showing the tab is enough to fill its grids; no search is triggered. The upper grid lists
      // orders and the lower one the lines of the current order.
      s.showTab(DocTab::Pending);
      ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
      EXPECT_EQ(s.cxGrid3View->rowCount(), 2);
      {
        ScriptedMessages msgs;
        msgs.expectQuestion(QStringLiteral("您确认审核当前单据吗？"), true);
        s.trigger(DocAction::CheckPending);
      }
      EXPECT_EQ(s.cxGrid2View->rowCount(), 0);
      s.showTab(DocTab::Query);
      ASSERT_EQ(s.queryGrid(QueryView::Documents)->rowCount(), 1);
      EXPECT_EQ(s.queryLowerGrid(QueryView::Documents)->rowCount(), 2);
      // dsl is 1 while nothing is received; after the receipt below it is 0 and jh_rksl is 1.
      EXPECT_DOUBLE_EQ(s.queryLowerGrid(QueryView::Documents)->num(0, QStringLiteral("dsl")), 1);
    });
  }
  EXPECT_EQ(testing_support::count(QStringLiteral("select count(*) from jxc_cgd where gl_djh=? and j_status=1"), {order}), 1);
  // The newest matching entry comes first. Its count is of lines, not of different goods: both
  // lines were scanned as 6901, yet the note says 2.
  EXPECT_EQ(testing_support::text(QStringLiteral("select log_note from jxc_log where log_note like ? order by id desc"),
                                  {QStringLiteral("增加未审核采购订单%")}),
            QStringLiteral("增加未审核采购订单") + order + QStringLiteral("，共2种商品"));

  // The receipt imports the whole order and is saved with its check.
  testing_support::setSetting(QStringLiteral("cs_shdj"), 1);
  QString receipt;
  {
    TF_Cgjh r;
    open(
        r,
        [&] {
          ASSERT_TRUE(r.button(DocAction::ImportOrder)->isVisibleTo(&r));
          // The trigger blocks until the dialog handler passed at the end of this call has
          // confirmed the import, so the lines are already there on the next statement.
          r.trigger(DocAction::ImportOrder);
          ASSERT_EQ(r.lineGrid()->rowCount(), 2);
          // A whole import leaves the order's number in this field; adding selected lines leaves
          // it empty, as the next test shows.
          EXPECT_EQ(r.tsn2->text(), order);
          EXPECT_EQ(r.tghs->text(), testing_support::text(QStringLiteral("select ghs_name from jxc_ghsxx where ghs_sn='100001'")));
          receipt = r.jsn->text();
          ScriptedMessages msgs;
          // The script takes the opening part of the message; the full text goes on to ask for
          // confirmation.
          msgs.expectQuestion(QStringLiteral("单据保存后将直接审核"), true);
          r.trigger(DocAction::Save);
          EXPECT_TRUE(msgs.allConsumed());
        },
        {[&](QDialog* d) {
          auto* dd = qobject_cast<TF_Cgjh_ImportDD*>(d);
          // ASSERT cannot be used in a lambda that returns a value, so the check is an EXPECT
          // followed by an explicit return. The int casts give every return the same type, which
          // the deduced return type needs.
          EXPECT_NE(dd, nullptr);
          if (!dd) return int(QDialog::Rejected);
          EXPECT_EQ(dd->comCk3->itemText(0), QStringLiteral("所有仓库"));
          EXPECT_EQ(dd->cxGrid1View->rowCount(), 1);
          EXPECT_EQ(dd->cxGrid2View->rowCount(), 2);
          dd->confirm();
          return int(QDialog::Accepted);
        }});
  }
  // Two lines with 1 received on each sum to 2.
  EXPECT_DOUBLE_EQ(progress(order, "jh_rksl"), 2);
  EXPECT_DOUBLE_EQ(progress(order, "jh_qxsl"), 2);
  EXPECT_TRUE(testing_support::booksViolations().isEmpty());

  // The query shows the progress; the cancel is refused; the void hides the order.
  TF_Cgd s;
  open(s, [&] {
    s.showTab(DocTab::Query);
    ASSERT_EQ(s.queryGrid(QueryView::Documents)->rowCount(), 1);
    EXPECT_DOUBLE_EQ(s.queryLowerGrid(QueryView::Documents)->num(0, QStringLiteral("jh_rksl")), 1);
    EXPECT_DOUBLE_EQ(s.queryLowerGrid(QueryView::Documents)->num(0, QStringLiteral("dsl")), 0);
    {
      ScriptedMessages msgs;
      // The refusal is an information box with no question before it: goods have already been
      // received against the order.
      msgs.expectInfo(purchasing::kOrderReceived);
      s.trigger(DocAction::CancelCheck);
    }
    {
      ScriptedMessages msgs;
      msgs.expectQuestion(QStringLiteral("单据作废后不能继续导入到采购进货，确认吗？"), true);
      s.toggleVoid();
    }
    EXPECT_EQ(s.queryGrid(QueryView::Documents)->rowCount(), 0);
    // A void order is left out of the query unless this box is ticked and the search run again.
    s.chkZf->setChecked(true);
    s.trigger(DocAction::SearchQuery);
    EXPECT_EQ(s.queryGrid(QueryView::Documents)->rowCount(), 1);
    s.setQueryView(QueryView::Summary);  // the second view is the detail list
    s.trigger(DocAction::SearchQuery);
    // This view has a row per order line, so the one order gives 2 rows.
    EXPECT_EQ(s.queryGrid(QueryView::Summary)->rowCount(), 2);
    ScriptedMessages msgs;
    msgs.expectInfo(QStringLiteral("取消审核操作只能在“单据表”进行。"));
    s.trigger(DocAction::CancelCheck);
  });
  // Reads the void mark through the order rules, apart from what the grids show.
  EXPECT_TRUE(documents::isOrderVoid(purchasing::purchaseOrderRules(), order));
}

TEST_P(CgdUiTest, AWholeOrderOverLinesAsksAndNoKeepsThemSelectedLinesAreAdded) {
  // The order is checked as it is saved, which makes it ready for the importer opened from the
  // receipt below.
  testing_support::setSetting(QStringLiteral("cs_shdj"), 1);
  TF_Cgd s;
  open(s, [&] {
    scan(s, QStringLiteral("6901"));
    ScriptedMessages msgs;
    msgs.expectQuestion(QStringLiteral("单据保存后将直接审核"), true);
    s.trigger(DocAction::Save);
  });
  TF_Cgjh r;
  const auto importer = [](QDialog* d) { return qobject_cast<TF_Cgjh_ImportDD*>(d); };
  open(
      r,
      [&] {
        // The receipt needs a line of its own first, otherwise the whole import would have nothing
        // to replace and would not ask.
        scan(r, QStringLiteral("6901"));
        r.lineGrid()->setCurrentRow(0);
        r.trigger(DocAction::ImportOrder);  // No: the scanned line stays, nothing imported
        ASSERT_EQ(r.lineGrid()->rowCount(), 1);
        EXPECT_TRUE(r.tsn2->text().isEmpty());
        // The two triggers use the two handlers in order: the first dialog tries the whole order,
        // this one adds a line, giving 1 + 1 = 2.
        r.trigger(DocAction::ImportOrder);  // the line view adds the chosen line
        EXPECT_EQ(r.lineGrid()->rowCount(), 2);
        EXPECT_TRUE(r.tsn2->text().isEmpty());
        ScriptedMessages msgs;
        msgs.expect(platform::BoxKind::YesNoCancel, QStringLiteral("当前单据还未保存，是否保存？"), platform::Answer::No);
        // The close is requested here because the script ends with this lambda; the question about
        // unsaved lines would otherwise come with no answer scripted.
        r.requestClose();
      },
      {[&](QDialog* d) {
         // The question comes up while the dialog is still open, so its script belongs in this
         // handler and not in the screen's lambda.
         ScriptedMessages msgs;
         msgs.expectQuestion(QStringLiteral("当前单据已有商品，整单导入将替换这些商品，确认吗？"), false);
         importer(d)->confirm();
         EXPECT_TRUE(msgs.allConsumed());
         return int(QDialog::Rejected);
       },
       [&](QDialog* d) {
         TF_Cgjh_ImportDD* dd = importer(d);
         dd->setLineView(true);
         EXPECT_EQ(dd->cxGrid3View->rowCount(), 1);
         dd->cxGrid3View->setCurrentRow(0);
         dd->cxGrid3View->selectRows({0});
         dd->addSelectedLines();
         return int(QDialog::Accepted);
       }});
}

// The pending tab's header change: a new date moves the order with every line, whoever
// entered it; the entry tab keeps its number.  Deleting the order logs it.
TEST_P(CgdUiTest, HeaderChangeMovesTheOrderAndDeleteLogsIt) {
  // The order must stay unchecked to appear on the pending tab, where its header can be changed
  // and the order deleted.
  testing_support::setSetting(QStringLiteral("cs_shdj"), 0);
  loginState().canChangeDocDate = true;
  TF_Cgd s;
  QString moved;
  open(
      s,
      [&] {
        scan(s, QStringLiteral("6901"));
        const QString order = s.jsn->text();
        {
          ScriptedMessages msgs;
          msgs.expectQuestion(QStringLiteral("单据保存后处于“未审核”状态"), true);
          s.trigger(DocAction::Save);
        }
        // Adds a line under another operator's name straight to the table. A move that took the
        // current operator's lines alone would leave it behind, and the count below would be 1
        // instead of 2.
        dm().execSql(QStringLiteral("insert into jxc_cgsp (gl_djh,g_sn,a_name,jh_sl,jh_dj,jh_zje) values (?,'G2','其他人',1,4,4)"),
                     {order});
        // Read after the save, so this is the number of the emptied entry and not that of the
        // stored order.
        const QString entryNumber = s.jsn->text();
        s.showTab(DocTab::Pending);
        ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
        s.trigger(DocAction::ChangeHeader);
        // The dialog has saved by now, so the current row carries the new number, which the log
        // and line checks after the screen closes rely on.
        moved = s.cxGrid2View->currentStr(QStringLiteral("gl_djh"));
        EXPECT_TRUE(moved.startsWith(QStringLiteral("CD230504")));
        EXPECT_EQ(testing_support::count(QStringLiteral("select count(*) from jxc_cgsp where gl_djh=?"), {moved}), 2);
        EXPECT_EQ(s.jsn->text(), entryNumber);
        ScriptedMessages msgs;
        msgs.expectQuestion(QStringLiteral("您确定要删除“待审核”单据吗！"), true);
        s.trigger(DocAction::DeletePending);
        EXPECT_EQ(s.cxGrid2View->rowCount(), 0);
      },
      {[&](QDialog* d) {
        auto* m = qobject_cast<TF_Cgd_Modi*>(d);
        EXPECT_NE(m, nullptr);
        if (!m) return int(QDialog::Rejected);
        // 4 May 2023 is what turns the number's date part into 230504.
        m->findChild<QDateEdit*>(QStringLiteral("dateCg"))->setDate(QDate(2023, 5, 4));
        m->save();
        EXPECT_TRUE(m->saved());
        return int(QDialog::Accepted);
      }});
  // The deletion must be the last thing logged, and under the moved number, not the one the order
  // was saved with.
  EXPECT_EQ(testing_support::text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
            QStringLiteral("删除采购订单：") + moved);
  EXPECT_EQ(testing_support::count(QStringLiteral("select count(*) from jxc_cgsp where gl_djh=?"), {moved}), 0);
}

// Printing on save (cs_djzddy) sends the stored order to the printer on "cgd"; without the
// right to see prices the pending tab's view previews it on "cgd2"; the entry tab's preview
// prints the order being entered.
TEST_P(CgdUiTest, PrintsTakeTheOrderTemplates) {
  testing_support::setSetting(QStringLiteral("cs_shdj"), 0);
  testing_support::setSetting(QStringLiteral("cs_djzddy"), 1);
  loginState().canSeeCostPrice = true;
  TF_Cgd s;
  QString order;
  open(s, [&] {
    scan(s, QStringLiteral("6901"));
    order = s.jsn->text();
    s.trigger(DocAction::PreviewDocument);
    ScriptedMessages msgs;
    msgs.expectQuestion(QStringLiteral("单据保存后处于“未审核”状态"), true);
    s.trigger(DocAction::Save);
    // The right is withdrawn between the save and the view, so one stored order goes through both
    // templates.
    loginState().canSeeCostPrice = false;
    s.showTab(DocTab::Pending);
    s.trigger(DocAction::ViewPending);
  });
  // The prints are recorded in the order they were made: entry preview, print on save, pending
  // view. The size is asserted first because the indexes below would otherwise run past the end.
  ASSERT_EQ(prints_.printed.size(), 3u);
  const std::vector<Printed>& p = prints_.printed;
  // The base name drops folder and extension and is compared whole; a search for "cgd" would also
  // match "cgd2".
  EXPECT_EQ(QFileInfo(p[0].templateFile).baseName(), QStringLiteral("cgd"));
  EXPECT_EQ(p[0].way, documents::ui::PrintWay::Preview);
  EXPECT_EQ(p[0].number, order);
  EXPECT_EQ(QFileInfo(p[1].templateFile).baseName(), QStringLiteral("cgd"));
  EXPECT_EQ(p[1].way, documents::ui::PrintWay::Direct);
  EXPECT_EQ(p[1].number, order);
  EXPECT_EQ(QFileInfo(p[2].templateFile).baseName(), QStringLiteral("cgd2"));
  EXPECT_EQ(p[2].way, documents::ui::PrintWay::Preview);
}

// An operator bound to warehouses is offered only his in the order import, without "所有仓库".
TEST_P(CgdUiTest, TheImportOffersABoundOperatorOnlyHisWarehouses) {
  testing_support::setSetting(QStringLiteral("cs_cgyh"), QStringLiteral("1"));
  loginState().roleSn = QStringLiteral("100002");
  // The update has no where clause, so every warehouse is bound to this operator and the list
  // cannot be empty for lack of one.
  dm().execSql(QStringLiteral("update jxc_ckxx set ck_asn=?"), {QString(QStringLiteral(",") + loginState().operatorSn + QStringLiteral(","))});
  // The dialog is built directly on a draft, without a receipt screen. The draft is declared first
  // and so outlives the dialog.
  documents::DraftLines receipt(docs::kind("CJ"), QStringLiteral("测试员"), QStringLiteral("2023-05-06"));
  TF_Cgjh_ImportDD dd(receipt);
  // An empty list would also lack the entry for all warehouses, so there must be something in it
  // before that check means anything.
  ASSERT_GT(dd.comCk3->count(), 0);
  EXPECT_EQ(dd.comCk3->findText(QStringLiteral("所有仓库")), -1);
  EXPECT_EQ(dd.comCk3->currentIndex(), 0);
}

// Rights cggl 18 (entry), 19 (check) and 20 (cancel check), each taken away in turn.
TEST_P(CgdUiTest, EntryCheckAndCancelFollowTheirRights) {
  struct Case {
    int position;
    bool entry, check, cancel;
  };
  for (const Case& c : {Case{18, false, true, true}, Case{19, true, false, true}, Case{20, true, true, false}}) {
    SCOPED_TRACE(c.position);
    // cggl holds one character per right, counted from 1. For position 18 this keeps characters 1
    // to 17, puts '0' and goes on from 19, so the length and the other rights stay as they were.
    dm().execSql(QStringLiteral("update jxc_role set cggl=substr(cggl,1,?)||'0'||substr(cggl,?) where r_sn='100001'"),
                 {c.position - 1, c.position + 1});
    TF_Cgd s;
    open(s, [&] {
      EXPECT_EQ(s.barcodePanel->isHidden(), !c.entry);
      EXPECT_EQ(s.RzGroupBox_Btns->isEnabled(), c.entry);
      EXPECT_EQ(s.button(DocAction::CheckAll)->isEnabled(), c.check);
      EXPECT_EQ(s.button(DocAction::CancelCheck)->isEnabled(), c.cancel);
      // This button is not shown on the order screen in any of the three cases.
      EXPECT_FALSE(s.button(DocAction::ContinuousPrint)->isVisibleTo(&s));
      QStringList items;
      for (QAction* a : s.pendingMenu->actions()) items << a->text();
      EXPECT_EQ(items.first(), QStringLiteral("单据审核(&V)"));
    });
    // Puts the flag back, so the next case runs with a single right missing.
    dm().execSql(QStringLiteral("update jxc_role set cggl=substr(cggl,1,?)||'1'||substr(cggl,?) where r_sn='100001'"),
                 {c.position - 1, c.position + 1});
  }
}

// "从Excel导入采购进货单(&E)" reads the receipt's workbook layout into the order being entered:
// an empty price stays 0 and the batch column becomes the line note.
TEST_P(CgdUiTest, ExcelLinesGoIntoTheOrderWithoutAProposedPrice) {
  struct Rows : platform::excel::ExportRows {
    int rowCount() const override { return 1; }
    QVariant value(int, int column) const override {
      // The values follow the caption order below, with the empty third one as the price. The row
      // index is ignored because there is just one row.
      return QVariantList{QStringLiteral("G1"), QStringLiteral("螺丝"), QVariant(), 3, QStringLiteral("B-07")}.value(column);
    }
  };
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("lines.xlsx"));
  QList<platform::excel::ExportColumn> columns;
  for (const char* caption : {"商品编号", "商品名称", "单价", "数量", "批号"}) columns.append({QString::fromUtf8(caption), {}, false, 80});
  ASSERT_TRUE(platform::excel::exportXlsx(path, columns, Rows()));
  TF_Cgd s;
  open(
      s,
      [&] {
        s.trigger(DocAction::ImportExcel);
        ASSERT_EQ(s.lineGrid()->rowCount(), 1);
        // The empty cell is not filled with G1's usual price; a scan would have proposed 10.
        EXPECT_DOUBLE_EQ(s.lineGrid()->num(0, QStringLiteral("jh_dj")), 0);
        EXPECT_DOUBLE_EQ(s.lineGrid()->num(0, QStringLiteral("jh_sl")), 3);
        EXPECT_EQ(s.lineGrid()->str(0, QStringLiteral("jh_bz")), QStringLiteral("B-07"));
        ScriptedMessages msgs;
        msgs.expect(platform::BoxKind::YesNoCancel, QStringLiteral("当前单据还未保存，是否保存？"), platform::Answer::No);
        s.requestClose();
      },
      {[&](QDialog* d) {
        auto* dialog = qobject_cast<TF_Cgd_Import*>(d);
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return int(QDialog::Rejected);
        // The workbook is read first and its lines are imported in a second step, which reports
        // the total as succeeded plus failed: 1 = 1 + 0.
        EXPECT_TRUE(dialog->readWorkbook(path));
        ScriptedMessages msgs;
        msgs.expectInfo(QStringLiteral("导入完毕\r\n\r\n共1条记录\r\n\r\n成功导入1条\r\n\r\n失败0条"));
        EXPECT_TRUE(dialog->importLines());
        return int(QDialog::Accepted);
      }});
}

// TEST_P bodies do not run until their suite is instantiated with parameters; a new test above
// needs no further registration.
VERINTO_ENGINES(CgdUiTest);

}  // namespace
