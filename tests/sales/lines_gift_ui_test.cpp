// Gifts offscreen: the gift line editor's stored values and its refusal (not the delivery
// editor's), the gift picker's list and quick-add into the delivery, the delivery screen's
// "添加赠品" and its double-click, which opens the gift editor for a gift line and the delivery
// line editor for any other; the whole-document discount locking the delivery editor.
#include <QLineEdit>
#include <memory>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "core/loginstate.h"
#include "core/ui/numberedit.h"
#include "documents/ui/dialoghooks.h"
#include "platform/ui/grid/datagrid.h"
#include "sales/giftlines.h"
#include "sales/salestaging.h"
#include "sales/ui/salesdialogs.h"
#include "sales/ui/spxs.h"
#include "sales/ui/spxs_add2.h"
#include "sales/ui/spxs_sele.h"
#include "sales/ui/spxs_sele2.h"
#include "shell/screenhelpers.h"
#include "support/testsupport.h"
#include "linesuifixture.h"

using documents::ui::LineEditMode;
using testing_support::ScriptedMessages;
using testing_support::num;
using testing_support::setSetting;

namespace {

// Follows gifts through the dialogs: the gift editor and the gift picker write marked rows to
// jxc_tempspxf2, and confirming the picker or calling copySaleStaging moves them to the delivery
// in jxc_lsxssp. The gift mark in t_zp travels with the row and later decides which editor the
// dialog hook opens for it. Tests that open dialogs through the hook or the delivery screen queue
// their ModalScript steps beforehand, in the order in which the dialogs will appear. The fixture
// makes G1 a gift goods and the other goods not.
class LinesGiftUi : public SalesLinesUi {
 protected:
  void SetUp() override {
    SalesLinesUi::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    dm().execSql(QStringLiteral("update jxc_goods set g_iszp=(case when g_sn='G1' then 1 else 0 end)"));
  }
  static void typeQty(QDialog* d, const QString& text) {
    auto* e = child<QLineEdit>(d, "tsl");
    e->clear();
    QTest::keyClicks(e, text);
  }
  // The gift picker as the delivery screen opens it: the first gift goods quick-added, then
  // confirmed.
  static int quickAddFirstGift(QDialog* d) {
    EXPECT_EQ(d->objectName(), QStringLiteral("TF_Spxs_Add2"));
    auto* picker = qobject_cast<documents::ui::GoodsPickerDialog*>(d);
    // A wrong dialog is closed here with Rejected, so the caller's step can go on and report its
    // own failures.
    if (!picker) return QDialog::Rejected;
    // autoPick works on the current row, so one has to be made current first.
    picker->activeList()->setCurrentIndex(picker->activeList()->model()->index(0, 0));
    picker->autoPick();
    QTest::keyClick(d, Qt::Key_F5);
    return d->result();
  }
  // There is no filter, so the result is clear only while a single row is staged.
  static double staged(const char* column) {
    return num(QStringLiteral("select %1 from jxc_tempspxf2").arg(QLatin1String(column)));
  }
};
VERINTO_ENGINES(LinesGiftUi);

TEST_P(LinesGiftUi, GiftEditorStagesZeroPricesAndTheCost) {
  receive(QStringLiteral("G1"), 5, 6);
  TF_Spxs_Sele2 editor(request(LineEditMode::StageAdd));
  EXPECT_EQ(editor.windowTitle(), QStringLiteral("商品信息(商品赠送)"));
  // The editor is never shown, so isVisible would be false for any field. isVisibleTo asks whether
  // the field would appear if the editor did.
  EXPECT_FALSE(child<QLineEdit>(&editor, "tgsj")->isVisibleTo(&editor));
  typeQty(&editor, QStringLiteral("2"));
  QTest::keyClick(&editor, Qt::Key_F5);
  ASSERT_EQ(editor.result(), QDialog::Accepted);
  // The amounts are zero while the cost stays real: 2 pieces at 6 give ts_zcb 12. The discount and
  // ts_zhdj are 1, so ts_sl and ts_zsl agree.
  testing_support::expectColumnsNear(staged, {{"ts_dj", 0}, {"ts_zje", 0}, {"ts_je", 0}, {"ts_tax", 0}, {"ts_taxdj", 0},
                                              {"ts_taxje", 0}, {"ts_lsj", 0}, {"ts_sl", 2}, {"ts_zsl", 2}, {"ts_dzl", 1},
                                              {"ts_zhdj", 1}, {"ts_cbj", 6}, {"ts_cbj2", 6}, {"ts_zcb", 12}});
  EXPECT_EQ(testing_support::text(QStringLiteral("select t_zp from jxc_tempspxf2")), sales::kGiftMark);
  // Through the delivery copy the line keeps the marker, no amount and its cost.
  ASSERT_EQ(sales::copySaleStaging(*draft_), 1);
  const QString n = draft_->number();
  EXPECT_NEAR(num(QStringLiteral("select ls_zje from jxc_lsxssp where gl_djh=?"), {n}), 0, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select ls_zcb from jxc_lsxssp where gl_djh=?"), {n}), 12, 1e-8);
  EXPECT_EQ(testing_support::text(QStringLiteral("select t_zp from jxc_lsxssp where gl_djh=?"), {n}), sales::kGiftMark);
}

TEST_P(LinesGiftUi, GiftRefusalDiffersFromTheDeliveryEditor) {
  setSetting(QStringLiteral("cs_kc"), 0);
  receive(QStringLiteral("G1"), 2, 6);
  struct Case {
    bool gift;
    QString refusal;
  };
  // The same stock of 2 and the same wish for 3 go to both editors, so the wording is all that
  // differs.
  for (const Case& c : {Case{true, QStringLiteral("库存数量小于出库数量，不能出库！")},
                        Case{false, QStringLiteral("库存数量小于销售数量，不能出库！")}}) {
    ScriptedMessages messages;
    messages.expectInfo(c.refusal);
    std::unique_ptr<QDialog> editor;
    if (c.gift) editor = std::make_unique<TF_Spxs_Sele2>(request(LineEditMode::StageAdd));
    else editor = std::make_unique<TF_Spxs_Sele>(request(LineEditMode::StageAdd));
    typeQty(editor.get(), QStringLiteral("3"));
    QTest::keyClick(editor.get(), Qt::Key_F5);
    EXPECT_NE(editor->result(), QDialog::Accepted);
    EXPECT_TRUE(messages.allConsumed()) << c.refusal.toStdString();
  }
  // Neither editor may have left a row behind, so a single count after the loop covers both.
  EXPECT_EQ(testing_support::count(QStringLiteral("select count(*) from jxc_tempspxf2")), 0);
}

TEST_P(LinesGiftUi, FifoGiftBeyondTheBatchIsAskedAndStoredOnYes) {
  // cs_kc is 0, the value that made the same shortage a refusal in the test above. With cs_cs032
  // on, the gift editor asks instead.
  setSetting(QStringLiteral("cs_kc"), 0);
  setSetting(QStringLiteral("cs_cs032"), 1);
  receive(QStringLiteral("G1"), 2, 7);
  ScriptedMessages messages;
  messages.expectQuestion(QStringLiteral("当前批次可用数量小于销售数量，继续出库吗?"), true);
  TF_Spxs_Sele2 editor(request(LineEditMode::StageAdd));
  EXPECT_NEAR(editor.available(), 2, 1e-8);
  // The editor shows the number of the batch it picked, and the same number must reach gl_djh2
  // after saving.
  EXPECT_EQ(child<QLineEdit>(&editor, "pcdjh")->text(), editor.lot().number);
  typeQty(&editor, QStringLiteral("3"));
  QTest::keyClick(&editor, Qt::Key_F5);
  ASSERT_EQ(editor.result(), QDialog::Accepted);
  EXPECT_TRUE(messages.allConsumed());
  EXPECT_NEAR(staged("ts_cbj"), 7, 1e-8);
  // All 3 pieces are costed at the batch's 7, although the batch holds only 2: 3 * 7 = 21.
  EXPECT_NEAR(staged("ts_zcb"), 21, 1e-8);
  EXPECT_EQ(testing_support::text(QStringLiteral("select gl_djh2 from jxc_tempspxf2")), editor.lot().number);
}

TEST_P(LinesGiftUi, EditingAGiftLineKeepsUnitAndBarcode) {
  receive(QStringLiteral("G1"), 5, 6);
  // The barcode must be on the goods before the gift is staged, because the last check looks for
  // it on the copied line.
  dm().execSql(QStringLiteral("update jxc_goods set g_sptm='690001' where g_sn='G1'"));
  ASSERT_TRUE(sales::stageGift({QStringLiteral("100001"), QStringLiteral("100001"), QStringLiteral("2023-05-06")},
                               QStringLiteral("G1"), 5, kMe, [](const QString&) { return true; }, [](const QString&) {}));
  ASSERT_EQ(sales::copySaleStaging(*draft_), 1);
  // The line just copied has the highest id, which is how the test finds it without knowing the
  // number.
  const qlonglong id = testing_support::count(QStringLiteral("select max(id) from jxc_lsxssp"));
  ModalScript modal;
  modal.then([](QDialog* d) {
    EXPECT_EQ(d->objectName(), QStringLiteral("TF_Spxs_Sele2"));
    typeQty(d, QStringLiteral("3"));
    child<QLineEdit>(d, "tnote")->setText(QStringLiteral("送"));
    QTest::keyClick(d, Qt::Key_F5);
    return d->result();
  });
  // The request names the line by id alone; the hook has to find out for itself that it is a gift.
  // It returns true because the dialog was accepted.
  EXPECT_TRUE(documents::ui::dialogHooks().editLine(nullptr, request(LineEditMode::Modify, id)));
  const auto col = [id](const char* c) {
    return num(QStringLiteral("select %1 from jxc_lsxssp where id=?").arg(QLatin1String(c)), {id});
  };
  // The new quantity recalculates the cost, 3 * 6 = 18, and must not bring a price back.
  testing_support::expectColumnsNear(col, {{"ls_sl", 3}, {"ls_zcb", 18}, {"ls_dj", 0}, {"ls_zje", 0}});
  EXPECT_EQ(testing_support::text(QStringLiteral("select ls_bz from jxc_lsxssp where id=?"), {id}), QStringLiteral("送"));
  EXPECT_EQ(testing_support::text(QStringLiteral("select g_sptm from jxc_lsxssp where id=?"), {id}), QStringLiteral("690001"));
  EXPECT_EQ(testing_support::text(QStringLiteral("select t_zp from jxc_lsxssp where id=?"), {id}), sales::kGiftMark);
}

TEST_P(LinesGiftUi, RegistryOpensTheGiftEditorForEveryGiftLine) {
  receive(QStringLiteral("G1"), 5, 6);
  const sales::ProposalContext c{QStringLiteral("100001"), QStringLiteral("100001"), QStringLiteral("2023-05-06")};
  const auto stage = [&] {
    return sales::stageGift(c, QStringLiteral("G1"), 5, kMe, [](const QString&) { return true; }, [](const QString&) {});
  };
  ASSERT_TRUE(stage());
  // Staged and delivered lines live in different tables with their own ids, so the mode has to say
  // where an id is to be looked up.
  const qlonglong staged = testing_support::count(QStringLiteral("select max(id) from jxc_tempspxf2"));
  const qlonglong gift = addLine();
  // The mark is set straight in the table, on a line otherwise added like the sold one below. The
  // mark alone makes the difference.
  dm().execSql(QStringLiteral("update jxc_lsxssp set t_zp=? where id=?"), {sales::kGiftMark, gift});
  const qlonglong sold = addLine();
  struct Case {
    LineEditMode mode;
    qlonglong id;
    const char* editor;
  };
  // The last case has no line to look at and opens the sale editor although G1 is a gift goods:
  // the line's mark decides, not the goods' flag.
  for (const Case& k : {Case{LineEditMode::StageModify, staged, "TF_Spxs_Sele2"},
                        Case{LineEditMode::Modify, gift, "TF_Spxs_Sele2"},
                        Case{LineEditMode::PendingLine, gift, "TF_Spxs_Sele2"},
                        Case{LineEditMode::Modify, sold, "TF_Spxs_Sele"},
                        Case{LineEditMode::StageAdd, 0, "TF_Spxs_Sele"}}) {
    ModalScript modal;
    modal.then([&](QDialog* d) {
      EXPECT_EQ(d->objectName(), QString::fromLatin1(k.editor)) << int(k.mode) << " " << k.id;
      return int(QDialog::Rejected);
    });
    // The result is of no interest here, as each step rejects its dialog once the name has been
    // checked.
    documents::ui::dialogHooks().editLine(nullptr, request(k.mode, k.id));
  }
}

TEST_P(LinesGiftUi, GiftPickerListsGiftGoodsAndQuickAdds) {
  receive(QStringLiteral("G1"), 5, 6);
  receive(QStringLiteral("G2"), 5, 3);
  TF_Spxs_Add2 picker({target(), draft_.get()});
  EXPECT_EQ(picker.windowTitle(), QStringLiteral("增加商品(商品赠送)"));
  // G2 has stock but is no gift goods.
  ASSERT_EQ(picker.activeList()->model()->rowCount(), 1);
  // One gift at a time; the ordinary picker in the flow tests takes several goods at once.
  EXPECT_EQ(picker.activeList()->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_EQ(picker.activeList()->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("预设售价"));
  // A gift carries no tax: no 税率 or 含税单价 among the staged columns.
  QStringList captions;
  for (const platform::grid::GridColumn& c : child<platform::grid::DataGrid>(&picker, "cxGrid1View")->columns())
    captions << c.caption;
  EXPECT_EQ(captions, (QStringList{"商品名称", "单位", "规格型号", "颜色", "单价", "打折率", "折后价", "数量", "总金额"}));
  // The footer sums 数量 and 总金额 only; no right-button menus on the gift picker.
  EXPECT_EQ(child<platform::grid::DataGrid>(&picker, "cxGrid1View")->column(QStringLiteral("g_name"))->summary,
            platform::grid::SummaryKind::None);
  EXPECT_TRUE(picker.activeList()->actions().isEmpty());
  EXPECT_TRUE(child<platform::grid::DataGrid>(&picker, "cxGrid1View")->view()->actions().isEmpty());
  picker.activeList()->setCurrentIndex(picker.activeList()->model()->index(0, 0));
  // The quick-add stages one piece without opening a dialog, which is why no modal step exists yet
  // at this point.
  picker.autoPick();
  EXPECT_EQ(testing_support::text(QStringLiteral("select t_zp from jxc_tempspxf2")), sales::kGiftMark);
  // One goods picked goes through the gift editor.
  ModalScript modal;
  modal.then([](QDialog* d) {
    EXPECT_EQ(d->objectName(), QStringLiteral("TF_Spxs_Sele2"));
    typeQty(d, QStringLiteral("2"));
    QTest::keyClick(d, Qt::Key_F5);
    return d->result();
  });
  picker.pickSelected();
  // Picking the same goods again adds a second row instead of raising the quantity of the first.
  EXPECT_EQ(testing_support::count(QStringLiteral("select count(*) from jxc_tempspxf2")), 2);
  ASSERT_TRUE(picker.confirm());
  const QString n = draft_->number();
  EXPECT_EQ(testing_support::count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=? and t_zp=?"),
                                   {n, sales::kGiftMark}),
            2);
  // One piece from the quick-add and two from the editor, 3 * 6 = 18 in cost, with no amount
  // charged.
  EXPECT_NEAR(num(QStringLiteral("select sum(ls_zcb) from jxc_lsxssp where gl_djh=?"), {n}), 3 * 6, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select sum(ls_zje) from jxc_lsxssp where gl_djh=?"), {n}), 0, 1e-8);
  // The gift search filters as typed, whatever cs_hcj says.
  setSetting(QStringLiteral("cs_hcj"), 1);
  // A new picker, built after the setting has changed and after confirm has finished with the
  // first one.
  TF_Spxs_Add2 typed({target(), draft_.get()});
  ASSERT_EQ(typed.activeGrid()->rowCount(), 1);
  // The text matches no goods. The list must empty at once, with no Return pressed.
  child<QLineEdit>(&typed, "tkey")->setText(QStringLiteral("不在列表"));
  EXPECT_EQ(typed.activeGrid()->rowCount(), 0);
}

TEST_P(LinesGiftUi, DocumentDiscountLocksTheEditorsDiscount) {
  receive(QStringLiteral("G1"), 5, 6);
  setSetting(QStringLiteral("cs_jhzk"), 1);
  documents::ui::LineEditRequest r = request(LineEditMode::StageAdd);
  // The discount comes in with the request's target, in the way a delivery with a discount on the
  // whole document passes it on.
  r.target.discount = 0.9;
  TF_Spxs_Sele editor(r);
  auto* tdzl = child<QLineEdit>(&editor, "tdzl");
  EXPECT_EQ(tdzl->text(), QStringLiteral("0.9000"));
  // With the field disabled, a single line cannot depart from the document's discount.
  EXPECT_FALSE(tdzl->isEnabled());
  QTest::keyClick(&editor, Qt::Key_F5);
  ASSERT_EQ(editor.result(), QDialog::Accepted);
  EXPECT_NEAR(staged("ts_dzl"), 0.9, 1e-8);
  // No quantity is typed, so the editor's default of one piece applies: 20 * 0.9 = 18.
  EXPECT_NEAR(staged("ts_zje"), 20 * 0.9, 1e-8);
  // A pending delivery's saved discount; none saved (0) locks nothing.
  for (const auto& [saved, locked] : {std::pair{0.8, true}, std::pair{0.0, false}}) {
    // Each pass inserts its own delivery header, so the two need different numbers.
    const QString number = saved > 0 ? QStringLiteral("XSPEND1") : QStringLiteral("XSPEND2");
    dm().execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_status,ls_dzl) "
                                "values (?,'100001','100001','2023-05-06',0,?)"),
                 {number, saved});
    const qlonglong id = saleLine(number, kMe);
    // The request itself carries neither a draft nor a discount, so the editor has to get the
    // discount from the saved delivery.
    documents::ui::LineEditRequest pending{{&sale(), number, QStringLiteral("100001"), QStringLiteral("100001"),
                                            docs::DocTarget::Page::Pending},
                                           LineEditMode::PendingLine,
                                           QStringLiteral("G1"),
                                           id};
    TF_Spxs_Sele onPending(pending);
    EXPECT_EQ(child<QLineEdit>(&onPending, "tdzl")->isEnabled(), !locked) << saved;
    EXPECT_EQ(child<QLineEdit>(&onPending, "tdzl")->text(), locked ? QStringLiteral("0.8000") : QStringLiteral("1.0000")) << saved;
  }
}

TEST_P(LinesGiftUi, DeliveryScreenAddsGiftsAndOpensTheRightEditor) {
  receive(QStringLiteral("G1"), 10, 6);
  dm().execSql(QStringLiteral("update jxc_goods set g_sptm='690001' where g_sn='G1'"));
  TF_Spxs s;
  ModalScript modal;
  // Four dialogs open in all: this screen, the gift picker from the button, and one editor for
  // each pass of the loop below. The later steps are queued in that same order.
  modal.then([&](QDialog*) {
    child<QPushButton>(&s, "btnZpAdd")->click();
    EXPECT_EQ(s.lineGrid()->rowCount(), 1);
    // The gift adds a line but nothing to the amount due, which stays at 0 until the scan adds 20.
    EXPECT_DOUBLE_EQ(s.tyfje->value(), 0);
    // A sold line by scan, beside the gift.
    auto* panelEdit = s.findChild<QLineEdit*>(QStringLiteral("tSptm"));
    panelEdit->setText(QStringLiteral("690001"));
    QTest::keyClick(panelEdit, Qt::Key_Return);
    EXPECT_EQ(s.lineGrid()->rowCount(), 2);
    EXPECT_DOUBLE_EQ(s.tyfje->value(), 20);
    for (const bool gift : {true, false}) {
      // The two lines share the same goods, so the mark is what tells them apart. A sold line may
      // hold null or an empty text there, and coalesce covers both.
      const qlonglong id = testing_support::count(
          gift ? QStringLiteral("select id from jxc_lsxssp where t_zp='(赠品)'")
               : QStringLiteral("select id from jxc_lsxssp where coalesce(t_zp,'')=''"));
      // The button works on the grid's current row, so the line has to be located before the
      // click.
      s.lineGrid()->locate(QStringLiteral("id"), id);
      child<QPushButton>(&s, "btnModi")->click();
    }
    return int(QDialog::Rejected);
  });
  modal.then(quickAddFirstGift);
  modal.then([](QDialog* d) {
    EXPECT_EQ(d->objectName(), QStringLiteral("TF_Spxs_Sele2"));
    return int(QDialog::Rejected);
  });
  modal.then([](QDialog* d) {
    EXPECT_EQ(d->objectName(), QStringLiteral("TF_Spxs_Sele"));
    return int(QDialog::Rejected);
  });
  // Blocks until the first step returns, by which time the other three have been used up.
  s.openFromMenu();
}

TEST_P(LinesGiftUi, PendingTabAddsGiftsToThePendingDelivery) {
  receive(QStringLiteral("G1"), 10, 6);
  addLine(QStringLiteral("G1"), 2, 10);
  // Saving turns the draft into a delivery with its own number; the gift must later be stored
  // under that number and not under a new draft's.
  const QString number = save(entry(20, 0)).number;
  TF_Spxs s;
  ModalScript modal;
  modal.then([&](QDialog*) {
    s.showTab(documents::ui::DocTab::Pending);
    EXPECT_EQ(s.cxGrid2View->rowCount(), 1);
    EXPECT_TRUE(child<QPushButton>(&s, "btnZpAdd2")->isEnabled());
    // The picker opens and closes within this click, so the line grid can be checked right after
    // it: the original line and the gift.
    child<QPushButton>(&s, "btnZpAdd2")->click();
    EXPECT_EQ(s.cxGrid3View->rowCount(), 2);
    return int(QDialog::Rejected);
  });
  // The same step as on the main tab, since this button also leads to TF_Spxs_Add2.
  modal.then(quickAddFirstGift);
  s.openFromMenu();
  EXPECT_EQ(testing_support::count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=? and t_zp=?"),
                                   {number, sales::kGiftMark}),
            1);
  // The saved amount is still 2 * 10 = 20: adding a gift to a pending delivery must not change
  // what the customer owes.
  EXPECT_DOUBLE_EQ(headerNum("ls_yfje", number), 20);
}

}  // namespace
