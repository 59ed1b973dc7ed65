// The delivery screen with its line dialogs installed, under FIFO with negative stock allowed:
// the operator is asked once whether the goods may go short (the line editor's question, else
// the save's), and the check takes what the line's batch holds and owes the rest.
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <functional>
#include <vector>

#include "platform/ui/grid/datagrid.h"
#include "sales/lineconfirm.h"
#include "sales/ui/spxs.h"
#include "sales/ui/spxs_add.h"
#include "shell/screenhelpers.h"
#include "support/testsupport.h"
#include "linesuifixture.h"

using documents::ui::DocAction;
using testing_support::count;
using testing_support::num;
using testing_support::ScriptedMessages;
using testing_support::text;

namespace {

class SaleShortageUi : public SalesLinesUi {
 protected:
  void SetUp() override {
    SalesLinesUi::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    testing_support::setSetting(QStringLiteral("cs_cs032"), 1);
    testing_support::setSetting(QStringLiteral("cs_shdj"), 1);  // a save checks
    dm().execSql(QStringLiteral("update jxc_goods set g_jy=1 where g_sn<>'G1'"));
  }
  // The goods picker: the one listed goods picked, which opens its line editor, then copied
  // into the delivery.
  static int pickTheGoods(QDialog* d) {
    EXPECT_EQ(d->objectName(), QStringLiteral("TF_Spxs_Add"));
    auto* picker = qobject_cast<documents::ui::GoodsPickerDialog*>(d);
    if (!picker) return int(QDialog::Rejected);
    picker->activeList()->selectAll();
    picker->pickSelected();
    QTest::keyClick(d, Qt::Key_F5);
    return d->result();
  }
  // The sale line editor: the quantity typed, the question it asks (when given) answered Yes
  // in `msgs`, then OK.
  static ModalScript::Handler lineOf(const QString& qty, ScriptedMessages& msgs, const QString& question = {}) {
    return [qty, &msgs, question](QDialog* d) {
      EXPECT_EQ(d->objectName(), QStringLiteral("TF_Spxs_Sele"));
      if (!question.isEmpty()) msgs.expectQuestion(question, true);
      if (auto* tsl = child<QLineEdit>(d, "tsl")) {
        tsl->clear();
        QTest::keyClicks(tsl, qty);
      }
      QTest::keyClick(d, Qt::Key_F5);
      EXPECT_TRUE(msgs.allConsumed());
      return d->result();
    };
  }
  // 10 of G1 in one batch; the delivery screen opened, F2 pressed and `enter` run on it (the
  // dialogs they open are `dialogs`, in order), then the delivery saved with the questions
  // `asked`, each answered Yes, and no other.  Answers the number saved.
  static QString enterAndSave(ScriptedMessages& msgs, const std::function<void(TF_Spxs&)>& enter,
                              std::vector<ModalScript::Handler> dialogs, const QStringList& asked) {
    receive(QStringLiteral("G1"), 10, 4);
    TF_Spxs s;
    ModalScript modal;
    modal.then([&](QDialog*) {
      QTest::keyClick(&s, Qt::Key_F2);
      enter(s);
      for (const QString& q : asked) msgs.expectQuestion(q, true);
      QTest::keyClick(&s, Qt::Key_F5);
      EXPECT_TRUE(msgs.allConsumed());
      return int(QDialog::Rejected);
    });
    for (ModalScript::Handler& d : dialogs) modal.then(std::move(d));
    s.openFromMenu();
    return text(QStringLiteral("select gl_djh from jxc_lsxsd order by id desc limit 1"));
  }
  // The checked sale took the batch's 10 and owes 2 at the reference purchase price 4: 48.
  static void expectTenTakenTwoOwed(const QString& number, const QString& batch) {
    ASSERT_FALSE(number.isEmpty());
    EXPECT_DOUBLE_EQ(headerNum("ls_status", number), 1);
    EXPECT_NEAR(num(QStringLiteral("select sum(gl_sl) from jxc_cklist where gl_djh=? and gl_djh2=?"), {number, batch}),
                10, 1e-8);
    EXPECT_NEAR(num(QStringLiteral("select sum(gl_sl) from jxc_cklist where gl_djh=? and gl_djh2 is null and rkid=0"),
                    {number}),
                2, 1e-8);
    EXPECT_NEAR(num(QStringLiteral("select ls_zcb from jxc_lsxssp where gl_djh=?"), {number}), 48, 1e-8);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_rklist where g_sn='G1' and gl_sysl>0")), 0);
    expectBooksHold();
  }
  static QString batchOfG1() { return text(QStringLiteral("select gl_djh from jxc_rklist where g_sn='G1'")); }
};
VERINTO_ENGINES(SaleShortageUi);

const QString kConfirmSave = QStringLiteral("单据保存后将直接审核，是否确认保存？");
const QString kShortAtSave =
    QStringLiteral("该单据中至少一种商品库存批次不足，\r\n\r\n“螺丝（G1）”：销售将会出现负库存，是否继续？");

// 10 in one batch; G1 picked, 12 typed in the line editor the picker opens (the line names the
// batch): the editor asks whether to go beyond the batch, the save asks only its own
// confirmation, and the check takes the batch's 10 and owes 2.
TEST_P(SaleShortageUi, ASaleBeyondItsBatchAsksOnce) {
  ScriptedMessages msgs;
  const QString number = enterAndSave(
      msgs,
      [](TF_Spxs& s) {
        EXPECT_EQ(s.lineGrid()->rowCount(), 1);
        EXPECT_EQ(text(QStringLiteral("select gl_djh3 from jxc_lsxssp where gl_djh=?"), {s.jsn->text()}), batchOfG1());
      },
      {pickTheGoods, lineOf(QStringLiteral("12"), msgs, sales::kSaleBatchQuestion)}, {kConfirmSave});
  expectTenTakenTwoOwed(number, batchOfG1());
}

// The same line entered as 1 and changed to 12 in the entry tab's line editor: asked there,
// once, and not at the save.
TEST_P(SaleShortageUi, ALineChangedBeyondItsBatchAsksOnce) {
  ScriptedMessages msgs;
  const QString number = enterAndSave(
      msgs,
      [](TF_Spxs& s) {
        s.lineGrid()->locate(QStringLiteral("g_sn"), QStringLiteral("G1"));
        s.trigger(DocAction::ModifyLine);
        EXPECT_NEAR(num(QStringLiteral("select ls_sl from jxc_lsxssp where gl_djh=?"), {s.jsn->text()}), 12, 1e-8);
      },
      {pickTheGoods, lineOf(QStringLiteral("1"), msgs), lineOf(QStringLiteral("12"), msgs, sales::kSaleBatchQuestion)},
      {kConfirmSave});
  expectTenTakenTwoOwed(number, batchOfG1());
}

// Entered as 10 and changed to 12 in the grid's cell, where nothing asks: the save asks the
// negative-stock question, once, and the check does not ask it again.
TEST_P(SaleShortageUi, ASaleNoDialogAskedAboutAsksAtTheSave) {
  ScriptedMessages msgs;
  const QString number = enterAndSave(
      msgs,
      [](TF_Spxs& s) {
        ASSERT_EQ(s.lineGrid()->rowCount(), 1);
        emit s.lineGrid()->cellEdited(s.lineGrid()->value(0, QStringLiteral("id")), QStringLiteral("ls_sl"),
                                      QStringLiteral("12"));
      },
      {pickTheGoods, lineOf(QStringLiteral("10"), msgs)}, {kShortAtSave, kConfirmSave});
  expectTenTakenTwoOwed(number, batchOfG1());
}

}  // namespace
