// The production receipt screen offscreen, as an operator uses it: a scan and a pick, the
// save that checks, the query tab's cancel; a pending receipt re-dated through TF_ModiDateLy
// and checked; a scan that opens the line editor on the scanned line; the rights of the
// check and its cancel; the shell's factory.  The production return on the same screen: a
// pick from a receipt batch, the save that checks, "次品返工查询" and its cancel.  Both query
// tabs searched in each view, by key and by the department picked on the panel, printed on
// their list templates, with the cancel refused off the document list.  Message boxes are
// scripted and dialogs seen by the modal host.
#include <QComboBox>
#include <QFileInfo>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "core/bookssql.h"
#include "core/doccheck.h"
#include "core/loginstate.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "documents/docfixture.h"
#include "documents/ui/barcodepanel.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/printsink.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "production/redate.h"
#include "production/ui/bmly.h"
#include "production/ui/modidately.h"
#include "production/ui/productionscreens.h"
#include "production/ui/scrk.h"
#include "production/ui/scrk_add.h"
#include "production/ui/scrk_import.h"
#include "production/ui/scrk_sele.h"
#include "receiptworkbook.h"
#include "shell/screenhelpers.h"

using documents::ui::DocAction;
using documents::ui::DocTab;
using documents::ui::QueryView;
using testing_support::count;
using testing_support::num;
using testing_support::ScriptedMessages;

namespace scrk_ui_test {

const QString kMain = QStringLiteral("100001");

class ScrkUiTest : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    testing_support::setSetting("cs_cs032", 0);
    testing_support::setSetting("cs_kc", 0);
    testing_support::setSetting("cs_shdj", 1);
    books::exec("update jxc_goods set g_sptm='690111' where g_sn='G1'");
    documents::ui::resetDialogHooks();
    production::installProductionDialogs();
  }
  void TearDown() override {
    documents::ui::resetDialogHooks();
    DocumentsTest::TearDown();
  }
  static double stock(const QString& goods) {
    return num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {goods, kMain});
  }
  static int rowOf(platform::grid::DataGrid* g, const QString& goods) {
    for (int r = 0; r < g->rowCount(); ++r)
      if (g->str(r, "g_sn") == goods) return r;
    return -1;
  }
  static void scan(TF_Scrk& s, const QString& code) {
    s.barcodePanel->edit()->setText(code);
    QTest::keyClick(s.barcodePanel->edit(), Qt::Key_Return);
  }
  // The query tab lists the one checked document from May 1st and cancels its check.
  static void cancelFromQuery(TF_Scrk& s, const QString& number) {
    s.showTab(DocTab::Query);
    s.tdate1->setDate(QDate(2023, 5, 1));
    s.trigger(DocAction::SearchQuery);
    ASSERT_EQ(s.queryGrid(QueryView::Documents)->rowCount(), 1);
    EXPECT_EQ(s.queryGrid(QueryView::Documents)->str(0, "gl_djh"), number);
    ScriptedMessages msgs;
    msgs.expectQuestion(number, true);
    s.trigger(DocAction::CancelCheck);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_EQ(s.queryGrid(QueryView::Documents)->rowCount(), 0);
  }
  // Every print goes to `printed` by its template's name instead of the preview.
  static void recordPrints(QStringList& printed) {
    documents::ui::printSink() = [&printed](const platform::report::Report& r, documents::ui::PrintWay, QWidget*) {
      printed << QFileInfo(r.templateFile()).baseName();
      return true;
    };
  }
  // Sets the role's right at a position of cggl on or off.
  static void setRight(int position, bool on) {
    books::exec(QStringLiteral("update jxc_role set cggl=substr(cggl,1,cast(? as integer))||?||substr(cggl,cast(? as "
                               "integer)) where r_sn='100001'"),
                {position - 1, QString(on ? QStringLiteral("1") : QStringLiteral("0")), position + 1});
  }
};
VERINTO_ENGINES(ScrkUiTest);

TEST_P(ScrkUiTest, ScanPickSaveWithCheckAndCancel) {
  TF_Scrk s;
  QString number;
  showFromMenu(s, [&] {
    EXPECT_EQ(s.tBmmc->text(), "默认部门");
    EXPECT_EQ(s.button(DocAction::AddOld)->text(), "产品添加(F2)");
    // A scan adds one of the screws at their average cost.
    scan(s, "690111，批次");
    ASSERT_EQ(s.lineGrid()->rowCount(), 1);
    EXPECT_DOUBLE_EQ(s.lineGrid()->num(0, "sc_dj"), 10);
    // The picker stages two goods at once with quantity 1.
    ModalScript modal;
    modal.then([](QDialog* d) {
      auto* picker = qobject_cast<TF_Scrk_Add*>(d);
      EXPECT_NE(picker, nullptr);
      if (!picker) return QDialog::Rejected;
      picker->cxGridView->selectRows({rowOf(picker->cxGridView, "G1"), rowOf(picker->cxGridView, "G2")});
      picker->pickSelected();
      EXPECT_EQ(picker->cxGrid1View->rowCount(), 2);
      // A double click on a staged row opens its editor once.
      emit picker->cxGrid1View->rowActivated(0);
      picker->confirm();
      return QDialog::Accepted;
    });
    modal.then([](QDialog* d) {
      EXPECT_NE(qobject_cast<TF_Scrk_Sele*>(d), nullptr);
      return QDialog::Rejected;
    });
    s.trigger(DocAction::AddOld);
    ASSERT_EQ(s.lineGrid()->rowCount(), 3);
    EXPECT_DOUBLE_EQ(s.tsfje->value(), 10 + 10 + 4);
    number = s.draft().number();
    {
      ScriptedMessages msgs;
      msgs.expectQuestion("单据保存后将直接审核，是否确认保存？", true);
      QTest::keyClick(&s, Qt::Key_F5);
      EXPECT_TRUE(msgs.allConsumed());
    }
    EXPECT_EQ(s.lineGrid()->rowCount(), 0);
    EXPECT_EQ(count("select count(*) from jxc_scrkd where gl_djh=? and sc_status=1", {number}), 1);
    EXPECT_DOUBLE_EQ(stock("G1"), 2);
    EXPECT_DOUBLE_EQ(stock("G2"), 1);

    // The query tab lists it and cancels its check.
    cancelFromQuery(s, number);
  });
  EXPECT_EQ(count("select count(*) from jxc_scrkd where gl_djh=? and sc_status=0", {number}), 1);
  EXPECT_EQ(count("select count(*) from jxc_kcsp where g_sn='G1' and kc_sl<>0"), 0);
  EXPECT_TRUE(testing_support::booksViolations().isEmpty());
}

// A pending receipt re-dated on TF_ModiDateLy: the list shows it under its new number, the
// entry keeps its own; then checked from the list.
TEST_P(ScrkUiTest, PendingReceiptIsRedatedAndChecked) {
  testing_support::setSetting("cs_shdj", 0);
  TF_Scrk s;
  showFromMenu(s, [&] {
    scan(s, "690111");
    {
      ScriptedMessages msgs;
      msgs.expectQuestion("单据保存后处于“未审核”状态，是否确认保存？", true);
      s.trigger(DocAction::Save);
      EXPECT_TRUE(msgs.allConsumed());
    }
    scan(s, "690111");
    const QString entry = s.draft().number();
    s.showTab(DocTab::Pending);
    s.trigger(DocAction::SearchPending);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
    const QString old = s.cxGrid2View->currentStr("gl_djh");
    ModalScript modal;
    modal.then([](QDialog* d) {
      auto* m = qobject_cast<TF_ModiDateLy*>(d);
      EXPECT_NE(m, nullptr);
      if (!m) return QDialog::Rejected;
      EXPECT_EQ(m->comBm->currentText(), "默认部门");
      m->comBm->setCurrentIndex(m->comBm->findText("生产部"));
      m->findChild<QDateEdit*>()->setDate(QDate(2023, 5, 4));
      EXPECT_TRUE(m->shownNumber().startsWith("SC230504"));
      m->tnote->setText("改期");
      m->save();
      EXPECT_TRUE(m->saved());
      return QDialog::Accepted;
    });
    s.trigger(DocAction::ChangeHeader);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
    const QString moved = s.cxGrid2View->currentStr("gl_djh");
    EXPECT_TRUE(moved.startsWith("SC230504")) << moved.toStdString();
    EXPECT_EQ(s.cxGrid2View->currentStr("de_name"), "生产部");
    EXPECT_EQ(s.cxGrid2View->currentStr("sc_rq"), "2023-05-04 10:00");
    EXPECT_EQ(s.cxGrid3View->rowCount(), 1);
    EXPECT_EQ(count("select count(*) from jxc_scrksp where gl_djh=?", {old}), 0);
    EXPECT_EQ(s.draft().number(), entry) << "the entry keeps its document";
    EXPECT_EQ(s.lineGrid()->rowCount(), 1);
    // Checked from the list.
    ScriptedMessages msgs;
    msgs.expectQuestion("您确定要审核当前选中的单据吗！", true);
    s.trigger(DocAction::CheckPending);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_EQ(count("select count(*) from jxc_scrkd where gl_djh=? and sc_status=1", {moved}), 1);
    // Closing with the entry's line: "否" drops it.
    ScriptedMessages close;
    close.expect(platform::BoxKind::YesNoCancel, "当前单据还未保存，是否保存？", platform::Answer::No);
    EXPECT_TRUE(s.requestClose());
  });
  EXPECT_DOUBLE_EQ(stock("G1"), 1);
  EXPECT_EQ(count("select count(*) from jxc_scrksp where a_name=? and gl_djh not in (select gl_djh from jxc_scrkd)",
                  {kMe}),
            0);
}

// The department issue screen's "更改" opens the same dialog: its handler, missing from the
// sales staff the dialog lists, is kept; a processing order is re-dated to the date alone.
TEST_P(ScrkUiTest, TheDialogKeepsAStoredHandlerAndServesEveryProductionKind) {
  books::exec("insert into jxc_user (u_sn,u_name,u_jy,u_xs,u_cg) values ('100009','采购员',0,0,1)");
  books::exec("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,g_zhxs,ly_dj,ly_zje,ly_flag,a_name) values "
              "('LY23050500001','G1',1,1,1,10,10,1,?)",
              {kMe});
  books::exec("insert into jxc_bmlyd (gl_djh,ck_sn,de_sn,u_sn,a_name,ly_rq,ly_zje,ly_note,ly_status,ly_flag) values "
              "('LY23050500001','100001','100002','100009',?,'2023-05-05 08:00',10,'',0,1)",
              {kMe});
  books::exec("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_zcb,kc_xssl) values ('G1','100001',5,5,10,50,0)");
  TF_Bmly s;
  showFromMenu(s, [&] {
    s.showTab(DocTab::Pending);
    s.trigger(DocAction::SearchPending);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
    ModalScript modal;
    modal.then([](QDialog* d) {
      auto* m = qobject_cast<TF_ModiDateLy*>(d);
      EXPECT_NE(m, nullptr);
      if (!m) return QDialog::Rejected;
      EXPECT_EQ(m->comUser->currentText(), "采购员") << "kept although not among the sales staff";
      EXPECT_EQ(m->comBm->currentText(), "生产部");
      m->tnote->setText("换备注");
      m->save();
      EXPECT_TRUE(m->saved());
      return QDialog::Accepted;
    });
    s.trigger(DocAction::ChangeHeader);
    EXPECT_EQ(s.cxGrid2View->currentStr("ly_note"), "换备注");
  });
  EXPECT_EQ(testing_support::text("select u_sn||'/'||ly_rq from jxc_bmlyd where gl_djh='LY23050500001'"),
            "100009/2023-05-05 08:00");

  books::exec("insert into jxc_scjgdlb (gl_djh,g_sn,jg_sl,a_name) values ('JG23050500001','G1',1,?)", {kMe});
  books::exec("insert into jxc_scjgd (gl_djh,ck_sn,de_sn,u_sn,a_name,jg_scrq,jg_status,jg_note) values "
              "('JG23050500001','100001','100002','100001',?,'2023-05-05',0,'')",
              {kMe});
  const std::optional<documents::StoredHeader> h = production::redateHeader("JG23050500001");
  ASSERT_TRUE(h.has_value());
  TF_ModiDateLy m(*h);
  // Another date shows a number of that date; back on the stored date the stored number.
  m.findChild<QDateEdit*>()->setDate(QDate(2023, 5, 4));
  EXPECT_TRUE(m.shownNumber().startsWith("JG230504"));
  m.findChild<QDateEdit*>()->setDate(QDate(2023, 5, 5));
  EXPECT_EQ(m.shownNumber(), "JG23050500001");
  m.findChild<QDateEdit*>()->setDate(QDate(2023, 5, 3));
  m.save();
  ASSERT_TRUE(m.saved());
  EXPECT_TRUE(m.savedNumber().startsWith("JG230503"));
  EXPECT_EQ(testing_support::text("select jg_scrq from jxc_scjgd where gl_djh=?", {m.savedNumber()}), "2023-05-03");
  EXPECT_EQ(count("select count(*) from jxc_scjgdlb where gl_djh=?", {m.savedNumber()}), 1);
}

// With "添加完商品后打开修改窗口" a scan opens the line editor on the line it added.
TEST_P(ScrkUiTest, AScanOpensTheEditorOnTheScannedLine) {
  books::exec("update jxc_goods set g_sptm='690222' where g_sn='G2'");
  TF_Scrk s;
  showFromMenu(s, [&] {
    scan(s, "690111");
    for (QAction* a : s.barcodePanel->findChildren<QAction*>())
      if (a->objectName() == "btnPanelModi") a->setChecked(true);
    ModalScript modal;
    modal.then([](QDialog* d) {
      auto* e = qobject_cast<TF_Scrk_Sele*>(d);
      EXPECT_NE(e, nullptr);
      if (!e) return QDialog::Rejected;
      EXPECT_EQ(e->gsn->text(), "G2");
      EXPECT_EQ(e->windowTitle(), "生产入库商品设置");
      EXPECT_FALSE(e->batchPart->isVisibleTo(e));
      e->tsl->setText("0");
      {
        ScriptedMessages msgs;
        msgs.expectInfo("数量不能为0或负数，重新输入！");
        EXPECT_FALSE(e->confirm());
        EXPECT_TRUE(msgs.allConsumed());
      }
      e->tsl->setText("3");
      e->tgpjjj->setText("5");
      EXPECT_TRUE(e->confirm());
      return QDialog::Accepted;
    });
    scan(s, "690222");
    ASSERT_EQ(s.lineGrid()->rowCount(), 2);
    const int g2 = rowOf(s.lineGrid(), "G2");
    EXPECT_DOUBLE_EQ(s.lineGrid()->num(g2, "sc_sl"), 3);
    EXPECT_DOUBLE_EQ(s.lineGrid()->num(g2, "sc_zje"), 15);
    EXPECT_DOUBLE_EQ(s.lineGrid()->num(rowOf(s.lineGrid(), "G1"), "sc_sl"), 1);
    ScriptedMessages close;
    close.expect(platform::BoxKind::YesNoCancel, "当前单据还未保存，是否保存？", platform::Answer::No);
    EXPECT_TRUE(s.requestClose());
  });
}

// "是" to the closing question with a save that is refused closes the screen; the lines stay
// stored and come back when the screen opens again on their number.
TEST_P(ScrkUiTest, ARefusedSaveOnClosingClosesTheScreenAndKeepsTheLines) {
  TF_Scrk s;
  QString number;
  showFromMenu(s, [&] {
    scan(s, "690111");
    number = s.jsn->text();
    s.comUser->setCurrentIndex(-1);
    ScriptedMessages msgs;
    msgs.expect(platform::BoxKind::YesNoCancel, "当前单据还未保存，是否保存？", platform::Answer::Yes);
    msgs.expectInfo("请选择经办人！");
    EXPECT_TRUE(s.requestClose());
    EXPECT_TRUE(msgs.allConsumed());
  });
  EXPECT_EQ(count("select count(*) from jxc_scrkd"), 0);
  EXPECT_EQ(count("select count(*) from jxc_scrksp where gl_djh=?", {number}), 1);
  showFromMenu(s, [&] {
    EXPECT_EQ(s.jsn->text(), number);
    EXPECT_EQ(s.lineGrid()->rowCount(), 1);
    ScriptedMessages close;
    close.expect(platform::BoxKind::YesNoCancel, "当前单据还未保存，是否保存？", platform::Answer::No);
    EXPECT_TRUE(s.requestClose());
  });
  EXPECT_EQ(count("select count(*) from jxc_scrksp"), 0);
}

// For a return under FIFO the editor offers the receipt batches with anything open and
// takes the chosen one's cost; a receipt's editor shows no batches.
TEST_P(ScrkUiTest, TheEditorOfAFifoReturnChoosesAReceiptBatch) {
  testing_support::setSetting("cs_cs032", 1);
  for (const char* n : {"SC23050100001", "SC23050200001"}) {
    const bool first = QString::fromLatin1(n).endsWith("100001");
    books::exec("insert into jxc_scrksp (gl_djh,g_sn,sc_sl,sc_dj,sc_zje,sc_flag,a_name) values (?,'G1',?,?,?,1,?)",
                {QString::fromLatin1(n), first ? 0.5 : 3, first ? 6 : 8, first ? 3 : 24, kMe});
    books::exec("insert into jxc_scrkd (gl_djh,ghs_sn,ck_sn,de_sn,u_sn,a_name,sc_rq,sc_flag,sc_yfje,sc_sfje,sc_status) "
                "values (?,'','100001','100002','100001',?,?,1,0,0,0)",
                {QString::fromLatin1(n), kMe, first ? QStringLiteral("2023-05-01 09:00") : QStringLiteral("2023-05-02 09:00")});
    ASSERT_TRUE(docs::runCheck(docs::kind("SC"), QString::fromLatin1(n)).posted());
  }
  documents::DraftLines ret(docs::kind("ST"), kMe, "2023-05-06");
  TF_Scrk_Sele e({.isReturn = true, .draft = &ret, .warehouse = kMain}, production::LineSource::NewStaged, "G1", 0);
  EXPECT_EQ(e.windowTitle(), "生产退库商品设置");
  EXPECT_TRUE(e.batchPart->isVisibleTo(&e));
  ASSERT_EQ(e.cxGridLots->rowCount(), 2) << "the 0.5 batch is offered here";
  EXPECT_EQ(e.pcdjh->text(), "SC23050100001");
  EXPECT_EQ(e.tgpjjj->text(), "6");
  e.cxGridLots->setCurrentRow(1);
  EXPECT_EQ(e.pcdjh->text(), "SC23050200001");
  EXPECT_EQ(e.tgpjjj->text(), "8");
  e.tsl->setText("2");
  ASSERT_TRUE(e.confirm());
  EXPECT_EQ(testing_support::text("select gl_djh2 from jxc_tempspxf2 where a_name=?", {kMe}), "SC23050200001");
  EXPECT_EQ(testing_support::text("select idck from jxc_tempspxf2 where a_name=?", {kMe}).toLongLong(),
            testing_support::text("select id from jxc_goodslist where gl_djh='SC23050200001'").toLongLong());
  TF_Scrk_Sele receipt({.warehouse = kMain}, production::LineSource::NewStaged, "G1", 0);
  EXPECT_FALSE(receipt.batchPart->isVisibleTo(&receipt));
}

// Only cggl 8 checks and only cggl 9 cancels a receipt, only 11 and 12 a return; the pending
// edits need no right.
TEST_P(ScrkUiTest, RightsGateTheCheckAndItsCancel) {
  struct Case {
    int removed;  // after the kind's first position
    bool check, cancel;
  };
  for (int first : {7, 10}) {
    for (const Case& c : {Case{0, true, true}, Case{1, false, true}, Case{2, true, false}}) {
      SCOPED_TRACE(first + c.removed);
      for (int p = 0; p < 3; ++p) setRight(first + p, p != c.removed);
      std::unique_ptr<TF_Scrk> s(first == 7 ? new TF_Scrk : new TF_Sctk);
      showFromMenu(*s, [&] {
        for (DocAction a : {DocAction::CheckAll, DocAction::CancelCheck, DocAction::AddOld, DocAction::DeletePending})
          ASSERT_NE(s->button(a), nullptr) << int(a);
        EXPECT_EQ(s->button(DocAction::CheckAll)->isEnabled(), c.check);
        EXPECT_EQ(s->button(DocAction::CancelCheck)->isEnabled(), c.cancel);
        EXPECT_TRUE(s->button(DocAction::AddOld)->isEnabled());
        EXPECT_TRUE(s->button(DocAction::DeletePending)->isEnabled());
      });
    }
  }
}

// The entry's print, the stored document's and the pending list's print on the kind's own
// templates (a return's pending list shows its negative cost); without the right to see cost
// prices a receipt prints on scrkd2, a return on sctkd2.
TEST_P(ScrkUiTest, PrintsOnTheKindsTemplates) {
  testing_support::installShippedReports({QStringLiteral("scrk*.vrt"), QStringLiteral("sctk*.vrt")});
  testing_support::setSetting("cs_shdj", 0);
  for (const bool isReturn : {false, true}) {
    SCOPED_TRACE(isReturn);
    QStringList printed;
    recordPrints(printed);
    std::unique_ptr<TF_Scrk> s(isReturn ? new TF_Sctk : new TF_Scrk);
    showFromMenu(*s, [&] {
      books::exec("insert into jxc_scrksp (gl_djh,g_sn,sc_sl,sc_dj,sc_zje,sc_flag,a_name) values (?,'G1',1,8,8,?,?)",
                  {s->draft().number(), isReturn ? -1 : 1, kMe});
      s->reloadLines();
      ASSERT_EQ(s->lineGrid()->rowCount(), 1);
      s->trigger(DocAction::PreviewDocument);
      {
        ScriptedMessages msgs;
        msgs.expectQuestion("单据保存后处于“未审核”状态，是否确认保存？", true);
        s->trigger(DocAction::Save);
        EXPECT_TRUE(msgs.allConsumed());
      }
      s->showTab(DocTab::Pending);
      s->trigger(DocAction::SearchPending);
      ASSERT_EQ(s->cxGrid2View->rowCount(), 1);
      EXPECT_DOUBLE_EQ(s->cxGrid2View->num(0, "sc_yfje"), isReturn ? -8 : 8);
      s->trigger(DocAction::ViewPending);
      s->trigger(DocAction::PrintPendingList);
    });
    documents::ui::resetPrintSink();
    const QString t = isReturn ? QStringLiteral("sctkd") : QStringLiteral("scrkd");
    EXPECT_EQ(printed, QStringList({t, t, t + "sh"}));
  }
  loginState().canSeeCostPrice = false;
  EXPECT_EQ(production::receiptTemplate(), "scrkd2");
  EXPECT_EQ(production::productionReturnTemplate(), "sctkd2");
  loginState().canSeeCostPrice = true;
}

// "删除" on the entry tab of the issue, production receipt and production return screens asks
// "…产品吗！" and takes every line of the current goods the operator entered; another
// operator's line of the goods under the number stays.
TEST_P(ScrkUiTest, EntryDeleteTakesEveryOwnLineOfTheGoods) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<documents::ui::StockDocumentScreen>()> make;
    const char* insert;
  };
  const Case cases[] = {
      {"LY", [] { return std::make_unique<TF_Bmly>(); },
       "insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,g_zhxs,ly_dj,ly_zje,a_name,ly_flag) values (?,?,1,1,1,2,2,?,1)"},
      {"SC", [] { return std::make_unique<TF_Scrk>(); },
       "insert into jxc_scrksp (gl_djh,g_sn,sc_sl,sc_dj,sc_zje,sc_flag,a_name) values (?,?,1,2,2,1,?)"},
      {"ST", [] { return std::make_unique<TF_Sctk>(); },
       "insert into jxc_scrksp (gl_djh,g_sn,sc_sl,sc_dj,sc_zje,sc_flag,a_name) values (?,?,1,2,2,-1,?)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<documents::ui::StockDocumentScreen> s = c.make();
    showFromMenu(*s, [&] {
      const QString number = s->draft().number();
      const QString table = s->draft().kind().lines();
      for (const char* goods : {"G1", "G2", "G1"}) books::exec(c.insert, {number, QString(goods), kMe});
      books::exec(c.insert, {number, QStringLiteral("G1"), QStringLiteral("别人")});
      s->reloadLines();
      ASSERT_EQ(s->lineGrid()->rowCount(), 3);
      s->lineGrid()->setCurrentRow(rowOf(s->lineGrid(), "G1"));
      {
        ScriptedMessages msgs;
        msgs.expectQuestion("您确定要删除当前选中的产品吗！", true);
        s->trigger(DocAction::DeleteLine);
        EXPECT_TRUE(msgs.allConsumed());
      }
      ASSERT_EQ(s->lineGrid()->rowCount(), 1);
      EXPECT_EQ(s->lineGrid()->str(0, "g_sn"), "G2");
      EXPECT_EQ(count("select count(*) from " + table + " where gl_djh=? and g_sn='G1'", {number}), 1)
          << "another operator's line stays";
      books::exec("delete from " + table + " where gl_djh=?", {number});
      s->reloadLines();
    });
  }
}

// With immediate staging on (cs_tmzdsc) a double click on a goods stages it at once, without
// the line editor.
TEST_P(ScrkUiTest, ADoubleClickStagesAtOnceWithImmediateStaging) {
  testing_support::setSetting("cs_tmzdsc", 1);
  TF_Scrk s;
  showFromMenu(s, [&] {
    ModalScript modal;
    modal.then([](QDialog* d) {
      auto* picker = qobject_cast<TF_Scrk_Add*>(d);
      EXPECT_NE(picker, nullptr);
      if (!picker) return int(QDialog::Rejected);
      const int row = rowOf(picker->cxGridView, "G1");
      picker->cxGridView->setCurrentRow(row);
      emit picker->cxGridView->rowActivated(row);
      EXPECT_EQ(picker->cxGrid1View->rowCount(), 1);
      picker->confirm();
      return int(QDialog::Accepted);
    });
    s.trigger(DocAction::AddOld);
    ASSERT_EQ(s.lineGrid()->rowCount(), 1);
    EXPECT_EQ(s.lineGrid()->str(0, "g_sn"), "G1");
    ScriptedMessages msgs;
    msgs.expect(platform::BoxKind::YesNoCancel, "当前单据还未保存，是否保存？", platform::Answer::No);
    EXPECT_TRUE(s.requestClose());
  });
}

TEST_P(ScrkUiTest, TheShellOpensTheScreen) {
  const auto screens = production::productionScreens();
  for (const auto& [name, caption] : {std::pair{"TF_Scrk", "生产入库"}, std::pair{"TF_Sctk", "生产退库"}}) {
    ASSERT_TRUE(screens.contains(name));
    std::unique_ptr<QDialog> d(screens.value(name)(nullptr));
    EXPECT_EQ(d->objectName(), name);
    EXPECT_EQ(d->windowTitle(), caption);
  }
}

// Under FIFO a return picks a goods the receipts brought in at its receipt batch's cost, is
// saved with its check (stock and the batch fall, the header holds minus the total), shows in
// "次品返工查询" and has its check cancelled there.
TEST_P(ScrkUiTest, ReturnPickSaveWithCheckFindAndCancel) {
  testing_support::setSetting("cs_cs032", 1);
  const QString receipt = QStringLiteral("SC23050200001");
  books::exec("insert into jxc_scrksp (gl_djh,g_sn,sc_sl,sc_dj,sc_zje,sc_flag,a_name) values (?,'G1',5,8,40,1,?)",
              {receipt, kMe});
  books::exec("insert into jxc_scrkd (gl_djh,ghs_sn,ck_sn,de_sn,u_sn,a_name,sc_rq,sc_flag,sc_yfje,sc_sfje,sc_status) "
              "values (?,'','100001','100002','100001',?,'2023-05-02 09:00',1,40,40,0)",
              {receipt, kMe});
  ASSERT_TRUE(docs::runCheck(docs::kind("SC"), receipt).posted());
  TF_Sctk s;
  QString number;
  showFromMenu(s, [&] {
    EXPECT_FALSE(s.barcodePanel && s.barcodePanel->isVisibleTo(&s)) << "a return has no barcode entry";
    ModalScript modal;
    modal.then([](QDialog* d) {
      auto* picker = qobject_cast<TF_Scrk_Add*>(d);
      EXPECT_NE(picker, nullptr);
      if (!picker) return QDialog::Rejected;
      EXPECT_EQ(picker->cxGridView->rowCount(), 1) << "the goods the receipts brought in";
      picker->cxGridView->selectRows({rowOf(picker->cxGridView, "G1")});
      picker->pickSelected();
      picker->confirm();
      return QDialog::Accepted;
    });
    // One goods picked: the line editor offers the receipt's batch and takes its cost.
    modal.then([&receipt](QDialog* d) {
      auto* e = qobject_cast<TF_Scrk_Sele*>(d);
      EXPECT_NE(e, nullptr);
      if (!e) return QDialog::Rejected;
      EXPECT_EQ(e->windowTitle(), "生产退库商品设置");
      EXPECT_EQ(e->cxGridLots->rowCount(), 1);
      EXPECT_EQ(e->pcdjh->text(), receipt);
      e->tsl->setText("1");
      EXPECT_TRUE(e->confirm());
      return QDialog::Accepted;
    });
    s.trigger(DocAction::AddOld);
    ASSERT_EQ(s.lineGrid()->rowCount(), 1);
    EXPECT_DOUBLE_EQ(s.lineGrid()->num(0, "sc_dj"), 8);
    EXPECT_EQ(s.lineGrid()->str(0, "gl_djh2"), receipt);
    number = s.draft().number();
    EXPECT_TRUE(number.startsWith("ST")) << number.toStdString();
    {
      ScriptedMessages msgs;
      msgs.expectQuestion("单据保存后将直接审核，是否确认保存？", true);
      QTest::keyClick(&s, Qt::Key_F5);
      EXPECT_TRUE(msgs.allConsumed());
    }
    EXPECT_EQ(count("select count(*) from jxc_scrkd where gl_djh=? and sc_status=1 and sc_flag=-1 and sc_yfje=-8",
                    {number}),
              1);
    EXPECT_DOUBLE_EQ(stock("G1"), 4);
    EXPECT_DOUBLE_EQ(num("select gl_sysl from jxc_rklist where gl_djh=?", {receipt}), 4);

    cancelFromQuery(s, number);
  });
  EXPECT_EQ(count("select count(*) from jxc_scrkd where gl_djh=? and sc_status=0", {number}), 1);
  EXPECT_DOUBLE_EQ(stock("G1"), 5);
  EXPECT_DOUBLE_EQ(num("select gl_sysl from jxc_rklist where gl_djh=?", {receipt}), 5);
  EXPECT_TRUE(testing_support::booksViolations().isEmpty());
}

// The query tab of both kinds over a checked receipt and a checked return of G1 by 生产部:
// each view searched (the return's figures negative), its list printed on the kind's
// template, the summary's lower list, the key and the department text (picked on the panel
// without touching the entry's department), costs hidden without the right, and the cancel
// refused off the document list.
TEST_P(ScrkUiTest, QueryViewsSearchPrintAndCancelOnlyFromTheDocumentList) {
  testing_support::installShippedReports({QStringLiteral("scrk*.vrt"), QStringLiteral("sctk*.vrt")});
  for (const auto& [number, sign] : {std::pair{"SC23050200001", 1}, std::pair{"ST23050300001", -1}}) {
    books::exec("insert into jxc_scrksp (gl_djh,g_sn,sc_sl,sc_dj,sc_zje,sc_flag,a_name) values (?,'G1',2,8,16,?,?)",
                {number, sign, kMe});
    books::exec("insert into jxc_scrkd (gl_djh,ghs_sn,ck_sn,de_sn,u_sn,a_name,sc_rq,sc_flag,sc_yfje,sc_sfje,sc_status) "
                "values (?,'','100001','100002','100001',?,?,?,?,?,0)",
                {number, kMe, sign > 0 ? "2023-05-02 09:00" : "2023-05-03 09:00", sign, 16 * sign, 16 * sign});
    ASSERT_TRUE(docs::runCheck(docs::kind(sign > 0 ? "SC" : "ST"), number).posted());
  }
  for (const bool isReturn : {false, true}) {
    SCOPED_TRACE(isReturn);
    const double sign = isReturn ? -1 : 1;
    const QString prefix = isReturn ? QStringLiteral("sctk") : QStringLiteral("scrk");
    QStringList printed;
    recordPrints(printed);
    std::unique_ptr<TF_Scrk> s(isReturn ? new TF_Sctk : new TF_Scrk);
    showFromMenu(*s, [&] {
      const QString entryDept = s->tBmmc->text();
      const QString entryDeptSn = s->currentDeptSn;
      s->showTab(DocTab::Query);
      s->tdate1->setDate(QDate(2023, 5, 1));
      s->trigger(DocAction::SearchQuery);
      EXPECT_EQ(s->lKey3->text(), "单据编号信息：");
      EXPECT_FALSE(s->cxTab3->findChild<QToolButton*>("btnGhsSele")->isVisibleTo(s.get())) << "no partner to pick";
      platform::grid::DataGrid* docsGrid = s->queryGrid(QueryView::Documents);
      ASSERT_EQ(docsGrid->rowCount(), 1);
      EXPECT_DOUBLE_EQ(docsGrid->num(0, "zsl"), 2 * sign);
      EXPECT_DOUBLE_EQ(docsGrid->num(0, "sc_sfje"), 16 * sign);
      EXPECT_EQ(s->queryLowerGrid(QueryView::Documents)->rowCount(), 1);
      s->trigger(DocAction::PrintQueryList);

      s->findChild<QRadioButton*>("rHzb")->click();
      EXPECT_EQ(s->lKey3->text(), "商品名称编号：");
      platform::grid::DataGrid* summary = s->queryGrid(QueryView::Summary);
      ASSERT_EQ(summary->rowCount(), 1);
      EXPECT_EQ(summary->str(0, "de_sn"), "100002");
      EXPECT_DOUBLE_EQ(summary->num(0, "zje"), 16 * sign);
      ASSERT_EQ(s->queryLowerGrid(QueryView::Summary)->rowCount(), 1);
      EXPECT_DOUBLE_EQ(s->queryLowerGrid(QueryView::Summary)->num(0, "scsl"), 2 * sign);
      EXPECT_EQ(s->findChild<QLabel*>("gname")->text(), "生产部--螺丝");
      s->trigger(DocAction::PrintQueryList);
      {
        ScriptedMessages msgs;
        msgs.expectInfo("批量取消只能在单据表进行！");
        s->trigger(DocAction::CancelCheck);
        EXPECT_TRUE(msgs.allConsumed());
      }
      s->tkey3->setText("nothing-like-it");
      s->trigger(DocAction::SearchQuery);
      EXPECT_EQ(summary->rowCount(), 0);
      s->tkey3->setText("G1");

      s->findChild<QRadioButton*>("rMxb")->click();
      platform::grid::DataGrid* detail = s->queryGrid(QueryView::Detail);
      ASSERT_EQ(detail->rowCount(), 1);
      EXPECT_DOUBLE_EQ(detail->num(0, "gl_sl"), 2 * sign);
      s->trigger(DocAction::PrintQueryList);

      // The department picked on the panel fills the query's text only.
      s->btnBm3->click();
      emit s->deptPanel->chosen(QStringLiteral("100003"), QStringLiteral("设备部"));
      EXPECT_EQ(s->tBmmc3->text(), "设备部");
      EXPECT_EQ(s->tBmmc->text(), entryDept);
      EXPECT_EQ(s->currentDeptSn, entryDeptSn);
      s->trigger(DocAction::SearchQuery);
      EXPECT_EQ(detail->rowCount(), 0);
      s->tBmmc3->setText("生产");
      s->trigger(DocAction::SearchQuery);
      EXPECT_EQ(detail->rowCount(), 1);
    });
    documents::ui::resetPrintSink();
    EXPECT_EQ(printed, QStringList({prefix + "djb", prefix + "hzb", prefix + "mxb"}));
  }
  // Without the cost right the document list's cost and the lines' prices are hidden; the
  // summary's total and the ledger's figures stay.
  loginState().canSeeCostPrice = false;
  {
    TF_Scrk s;
    showFromMenu(s, [&] {
      EXPECT_FALSE(s.queryGrid(QueryView::Documents)->isColumnVisible("sc_sfje"));
      EXPECT_FALSE(s.queryLowerGrid(QueryView::Documents)->isColumnVisible("sc_dj"));
      EXPECT_FALSE(s.queryLowerGrid(QueryView::Summary)->isColumnVisible("sczje"));
      EXPECT_TRUE(s.queryGrid(QueryView::Summary)->isColumnVisible("zje"));
      EXPECT_TRUE(s.queryGrid(QueryView::Detail)->isColumnVisible("gl_zje"));
    });
  }
  loginState().canSeeCostPrice = true;
}

// "单据导入" on the receipt's entry tab: a workbook of three rows, one unknown, becomes two
// lines of the receipt being entered with the batch as their remark; the return has no import.
TEST_P(ScrkUiTest, ImportAReceiptWorkbook) {
  QTemporaryDir dir;
  const QString path = dir.filePath("scrk.xlsx");
  ASSERT_TRUE(production_tests::writeReceiptWorkbook(
      path, {{"G1", "螺丝", "8", "3", "B01"}, {"G2", "别名", "5", "2", ""}, {"G404", "无", "1", "1", ""}}));
  TF_Scrk s;
  showFromMenu(s, [&] {
    ModalScript modal;
    modal.then([&path](QDialog* d) {
      auto* import = qobject_cast<TF_Scrk_Import*>(d);
      EXPECT_NE(import, nullptr);
      if (!import) return QDialog::Rejected;
      EXPECT_EQ(import->windowTitle(), "采购单据导入");
      EXPECT_TRUE(import->readWorkbook(path));
      ScriptedMessages msgs;
      msgs.expectInfo("导入完毕\r\n\r\n共3条记录\r\n\r\n成功导入2条\r\n\r\n失败1条");
      EXPECT_TRUE(import->importLines());
      EXPECT_TRUE(msgs.allConsumed());
      return QDialog::Accepted;
    });
    s.findChild<QPushButton*>("btnDrsp")->click();
    ASSERT_EQ(s.lineGrid()->rowCount(), 2);
    EXPECT_EQ(s.lineGrid()->str(0, "sc_bz"), "B01");
    EXPECT_DOUBLE_EQ(s.lineGrid()->num(0, "sc_zje"), 24);
    EXPECT_DOUBLE_EQ(s.tsfje->value(), 34);
    EXPECT_EQ(count("select count(*) from jxc_scrksp where gl_djh=? and sc_flag=1", {s.draft().number()}), 2);
  });
  TF_Sctk r;
  showFromMenu(r, [&] {
    const auto* button = r.findChild<QPushButton*>("btnDrsp");
    EXPECT_TRUE(button == nullptr || !button->isVisibleTo(&r));
  });
}


// The production screens show their total in the header: the bottom panel's caption of that
// box goes with it, so no "实付金额：" stands without a box.
TEST_P(ScrkUiTest, NoCaptionStandsWithoutItsBox) {
  loginState().canSeeCostPrice = true;
  const auto captions = [](QWidget& screen) {
    QStringList shown;
    for (const QLabel* l : screen.findChildren<QLabel*>())
      if (l->isVisibleTo(&screen) && l->text().contains(QStringLiteral("实付金额"))) shown << l->text();
    return shown;
  };
  {
    TF_Scrk s;
    showFromMenu(s, [&] {
      EXPECT_EQ(captions(s), QStringList());
      EXPECT_TRUE(s.tsfje->isVisibleTo(&s));
    });
  }
  {
    TF_Sctk s;
    showFromMenu(s, [&] { EXPECT_EQ(captions(s), QStringList()); });
  }
  {
    TF_Bmly s;
    showFromMenu(s, [&] { EXPECT_EQ(captions(s), QStringList()); });
  }
}

}  // namespace scrk_ui_test
