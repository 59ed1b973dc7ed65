// The expense and income register offscreen: an expense entered with a department added on
// the way, checked and its voucher printed; the save-and-print refusal keeps the dialog; the
// department list and the type list opened from the dialogs.
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include "accounts/ui/dept.h"
#include "accounts/ui/fylx.h"
#include "accounts/ui/fyjsr.h"
#include "accounts/ui/fyjsrentry.h"
#include "core/ui/numberedit.h"
#include "documents/ui/printsink.h"
#include "platform/paths.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "shell/screenhelpers.h"
#include "support/books.h"

using namespace testing_support;
using namespace accounts::ui;

namespace {

// Fixture that drives the register and its dialogs as an operator would, with the clock at
// 2024-05-06 09:30 and printing caught in memory. A test sets up a ModalScript before the click
// that opens a dialog, since the click does not return until the dialog is closed; the script
// works the dialog from inside. Results are then checked in the grids, in the tables and in
// fyPrinted_.
class ExpenseScreens : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped()) return;
    platform::clock::fix(QDateTime(QDate(2024, 5, 6), QTime(9, 30)));
    setSetting(QStringLiteral("cs_shdj"), 0);
    setSetting(QStringLiteral("cs_bcqdy"), 0);
    // The vouchers are filled from the shipped fy*.vrt layouts, so the variables read below are
    // those of the real reports.
    testing_support::installShippedReports({QStringLiteral("fy*.vrt")});
    // The sink is shared by the whole program and this one captures the fixture, so TearDown must
    // reset it before the fixture is destroyed. Returning true reports the print as done.
    documents::ui::printSink() = [this](const platform::report::Report& r, documents::ui::PrintWay, QWidget*) {
      // One line per voucher, as title|number|digits. The boxes for tens and units are joined, so
      // 80 gives "8" and "0", that is "80".
      fyPrinted_ << r.variable(QStringLiteral("bTitle")) + "|" + r.variable(QStringLiteral("gldjh")) + "|" +
                        r.variable(QStringLiteral("shi")) + r.variable(QStringLiteral("yuan"));
      return true;
    };
  }
  void TearDown() override {
    documents::ui::resetPrintSink();
    platform::clock::release();
    BooksTest::TearDown();
  }
  // Vouchers printed during the test, in order; its size also shows that nothing extra was
  // printed.
  QStringList fyPrinted_;
};

TEST_P(ExpenseScreens, ExpenseWithNewDepartmentCheckedAndPrinted) {
  ScriptedMessages messages;
  TF_Fyjsr screen;
  screen.show();
  // The register opens on the statistics page, index 1; entries not yet checked are on page 0.
  EXPECT_EQ(screen.pages->currentIndex(), 1);
  EXPECT_EQ(screen.line1.type->itemText(0), "全部项目");
  EXPECT_EQ(screen.line1.dept->itemText(0), "所有部门");
  // Types in id order, expense and income alike: the seeded five after "全部项目".
  EXPECT_EQ(screen.line2.type->count(), 6);
  EXPECT_EQ(screen.line2.type->itemText(5), "收入");
  screen.pages->setCurrentIndex(0);
  {
    ModalScript modal;
    modal.then([](QDialog* d) {
      EXPECT_EQ(d->objectName(), "TF_Fyjsr_Add");
      auto* dialog = static_cast<FyjsrEntryDialog*>(d);
      {
        // The scripts nest as the dialogs do: the entry dialog opens the department list, which
        // opens the name dialog. Each must be set up before the step that opens its dialog.
        ModalScript deptList;
        deptList.then([](QDialog* list) {
          EXPECT_EQ(list->objectName(), "TF_Dept");
          auto* dept = static_cast<TF_Dept*>(list);
          ModalScript sele;
          sele.then([](QDialog* s) {
            static_cast<TF_Dept_Sele*>(s)->txtName->setText("包装车间");
            static_cast<TF_Dept_Sele*>(s)->confirm();
            return s->result();
          });
          dept->btnAdd->click();
          dept->confirm();
          return list->result();
        });
        // Choosing this item opens the department list at once, so the call returns after the
        // inner script has finished.
        dialog->comDept->setCurrentIndex(dialog->comDept->findText("添加新部门..."));
      }
      // The new department has replaced the "添加新部门..." item as the choice, so that item is not
      // what gets saved.
      EXPECT_EQ(dialog->comDept->currentText(), "包装车间");
      dialog->comYhzh->setCurrentIndex(dialog->comYhzh->findText("现金"));
      dialog->tje->setValue(80);
      dialog->tnote->setText("纸箱");
      EXPECT_TRUE(dialog->confirm());
      return d->result();
    });
    screen.btnAddFy->click();
  }
  ASSERT_EQ(screen.gridDj->rowCount(), 1);
  const QString number = screen.gridDj->str(0, "gl_djh");
  EXPECT_TRUE(number.startsWith("FY240506"));
  EXPECT_EQ(screen.gridDj->str(0, "de_name"), "包装车间");
  // Typed as 80 and stored as -80, being an expense.
  EXPECT_NEAR(num("select fy_je from jxc_yyfy where gl_djh=?", {number}), -80, 1e-8);
  screen.gridDj->setCurrentRow(0);
  screen.btnView1->click();
  ASSERT_EQ(fyPrinted_.size(), 1);
  // Compared from the end, because the title may have other text in front of 付款单.
  EXPECT_TRUE(fyPrinted_[0].endsWith("付款单|" + number + "|80")) << fyPrinted_[0].toStdString();

  // The question and its answer are queued before the click, which asks while it runs.
  messages.expectQuestion("您的操作将审核当前列表中所有未审核的单据", true);
  screen.btnCheckAll->click();
  // Checked entries leave this grid and appear on the statistics page.
  EXPECT_EQ(screen.gridDj->rowCount(), 0);
  EXPECT_EQ(count("select count(*) from jxc_xjyh where gl_djh=? and xj_dlx='费用付款'", {number}), 1);

  screen.pages->setCurrentIndex(1);
  ASSERT_EQ(screen.gridDetail->rowCount(), 1);
  screen.rHzb->setChecked(true);
  ASSERT_EQ(screen.gridSummary->rowCount(), 1);
  EXPECT_EQ(screen.gridSummary->str(0, "de_name"), "包装车间");
  // Goes back to the detail grid, where a single entry can be selected for the cancel.
  screen.rMxb->setChecked(true);
  screen.gridDetail->setCurrentRow(0);
  messages.expectQuestion("您确定要取消审核当前信息吗！", true);
  screen.btnUnCheck->click();
  EXPECT_EQ(count("select count(*) from jxc_xjyh where gl_djh=?", {number}), 0);
  EXPECT_TRUE(messages.allConsumed());
}

// "打印(F4)" whose save is refused keeps the dialog open with what was typed; once the
// handler is chosen it saves, closes and the register prints the saved row.
TEST_P(ExpenseScreens, SaveAndPrintRefusedKeepsDialog) {
  ScriptedMessages messages;
  TF_Fyjsr screen;
  screen.show();
  screen.pages->setCurrentIndex(0);
  {
    ModalScript modal;
    modal.then([&messages](QDialog* d) {
      auto* dialog = static_cast<FyjsrEntryDialog*>(d);
      EXPECT_EQ(d->objectName(), "TF_Fyjsr_Add1");
      dialog->tje->setValue(80);
      // Index -1 clears the handler, the one field missing from this entry.
      dialog->comUser->setCurrentIndex(-1);
      messages.expectInfo("请选择经办人！");
      dialog->btnPrint->click();
      // A result of 0 means the dialog has not been accepted. The print request must be 0 as well,
      // or the refused attempt could still lead to a print.
      EXPECT_EQ(d->result(), 0);
      EXPECT_NEAR(dialog->tje->value(), 80, 1e-8);
      EXPECT_EQ(dialog->printRequest(), 0);
      dialog->comUser->setCurrentIndex(0);
      dialog->btnPrint->click();
      return d->result();
    });
    screen.btnAddSr->click();
  }
  ASSERT_EQ(screen.gridDj->rowCount(), 1);
  const QString number = screen.gridDj->str(0, "gl_djh");
  EXPECT_TRUE(number.startsWith("SR240506"));
  EXPECT_NEAR(num("select fy_je from jxc_yyfy where gl_djh=?", {number}), 80, 1e-8);
  // Exactly one voucher: the refused attempt printed nothing and the successful one printed once.
  ASSERT_EQ(fyPrinted_.size(), 1);
  EXPECT_TRUE(fyPrinted_[0].endsWith("收款单|" + number + "|80")) << fyPrinted_[0].toStdString();
  EXPECT_TRUE(messages.allConsumed());
}

// The department list from the main window: "确定" only closes; a built-in department
// cannot be deleted.  The type list from the income dialog creates income types.
TEST_P(ExpenseScreens, DepartmentAndTypeLists) {
  ScriptedMessages messages;
  {
    TF_Dept list;
    list.show();
    ASSERT_GT(list.cxGrid->rowCount(), 0);
    // The first row is a built-in department, which the refusal below relies on.
    list.cxGrid->setCurrentRow(0);
    messages.expectInfo("该部门是系统内置部门，不能删除！");
    list.btnDel->click();
    list.txtKey->setText("生产");
    list.btnQuery->click();
    EXPECT_EQ(list.cxGrid->rowCount(), 1);
    list.confirm();
    EXPECT_TRUE(list.result().confirmed);
    // Neither the refused delete nor the query changed a department, so the caller is not told to
    // reload its list.
    EXPECT_FALSE(list.result().listChanged);
    EXPECT_EQ(list.result().name, "生产部");
  }
  // Id 0 opens the dialog for a new entry.
  FyjsrEntryDialog income(accounts::ExpenseKind::Income, 0, nullptr);
  {
    ModalScript modal;
    modal.then([](QDialog* d) {
      EXPECT_EQ(d->objectName(), "TF_Fylx");
      auto* types = static_cast<TF_Fylx*>(d);
      ModalScript sele;
      sele.then([](QDialog* s) {
        static_cast<TF_Fylx_Sele*>(s)->txtName->setText("利息收入");
        static_cast<TF_Fylx_Sele*>(s)->confirm();
        return s->result();
      });
      types->btnAdd->click();
      // The list opened from an income dialog shows income types: the seeded 收入 and the new one.
      EXPECT_EQ(types->cxGrid->rowCount(), 2);
      return d->result();
    });
    income.btnLx->click();
  }
  EXPECT_EQ(count("select count(*) from jxc_fylx where fy_lx='利息收入' and fy_fx=1"), 1);
  // The combo box is refilled when the type list closes, yet the selection stays on the first
  // item; a new type is offered, not chosen.
  EXPECT_GE(income.comLx->findText("利息收入"), 0);
  EXPECT_EQ(income.comLx->currentIndex(), 0);
  EXPECT_TRUE(messages.allConsumed());
}

// With "单据保存后直接审核" on, the saved row is checked at once and the operator told so;
// modifying an unchecked income shows its amount unsigned.
TEST_P(ExpenseScreens, SaveChecksAtOnceAndModifyShowsAmount) {
  ScriptedMessages messages;
  TF_Fyjsr screen;
  screen.show();
  screen.pages->setCurrentIndex(0);
  // Switched on after the screen is open, so the setting has to be read when an entry is saved.
  setSetting(QStringLiteral("cs_shdj"), 1);
  {
    ModalScript modal;
    modal.then([](QDialog* d) {
      auto* dialog = static_cast<FyjsrEntryDialog*>(d);
      // This choice checks the entry without a journal row, which the count of FY rows below
      // confirms.
      dialog->comYhzh->setCurrentIndex(dialog->comYhzh->findText("不记入账户"));
      dialog->tje->setValue(80);
      dialog->confirm();
      return d->result();
    });
    messages.expectInfo("数据审核结束，在费用及收入统计界面查询！");
    screen.btnAddFy->click();
  }
  EXPECT_EQ(screen.gridDj->rowCount(), 0);
  EXPECT_EQ(count("select count(*) from jxc_yyfy where fy_chk='1' and fy_kmmc='不记入账户'"), 1);
  EXPECT_EQ(count("select count(*) from jxc_xjyh where gl_djh like 'FY%'"), 0);
  // Back to 0, so the next entry stays unchecked and can be modified.
  setSetting(QStringLiteral("cs_shdj"), 0);
  {
    ModalScript modal;
    modal.then([](QDialog* d) {
      auto* dialog = static_cast<FyjsrEntryDialog*>(d);
      // Just the amount is entered; the dialog's own defaults for type, handler, department and
      // account must be enough to save.
      dialog->tje->setValue(30);
      dialog->confirm();
      return d->result();
    });
    screen.btnAddSr->click();
  }
  ASSERT_EQ(screen.gridDj->rowCount(), 1);
  // The modify button works on the selected row, so one is selected first.
  screen.gridDj->setCurrentRow(0);
  {
    ModalScript modal;
    modal.then([](QDialog* d) {
      EXPECT_EQ(d->objectName(), "TF_Fyjsr_Add1");
      auto* dialog = static_cast<FyjsrEntryDialog*>(d);
      EXPECT_NEAR(dialog->tje->value(), 30, 1e-8);
      dialog->tje->setValue(35);
      dialog->confirm();
      return d->result();
    });
    screen.btnModi->click();
  }
  // The new amount keeps the income sign: 35 is stored as 35.
  EXPECT_NEAR(num("select fy_je from jxc_yyfy where fy_flag='2'"), 35, 1e-8);
  EXPECT_TRUE(messages.allConsumed());
}

VERINTO_ENGINES(ExpenseScreens);

}  // namespace
