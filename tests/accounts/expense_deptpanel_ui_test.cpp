// The department panel with test callers standing in for the production, outsourcing,
// processing and plan screens: each refreshes what it shows from the department list's
// typed result.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "accounts/ui/dept.h"
#include "accounts/ui/deptpanel.h"
#include "accounts/ui/fyjsrentry.h"
#include "core/ui/numberedit.h"
#include "platform/ui/grid/datagrid.h"
#include "shell/screenhelpers.h"
#include "support/books.h"

using namespace testing_support;
using namespace accounts::ui;

namespace {

// A host screen with the panel over it and a department combo of its own.
struct DeptCallerHost {
  enum class Kind { Issue, Outsourcing, Processing };
  explicit DeptCallerHost(Kind k) : kind(k), panel(new DeptPanel(&window)), combo(new QComboBox(&window)) {
    window.resize(600, 400);
    fillDepartmentCombo(combo, true, QStringLiteral("100001"));
    QObject::connect(panel, &DeptPanel::chosen, &window, [this](const QString& code, const QString& name) {
      chosenCode = code;
      chosenName = name;
    });
    QObject::connect(panel, &DeptPanel::listClosed, &window, [this](const DeptPickResult& r) {
      // The outsourcing order refills its combo; processing orders and plans do nothing;
      // the issue's panel list is read again by the panel itself.
      if (kind == Kind::Outsourcing) refreshDepartmentCombo(combo, r);
    });
    window.show();
  }
  Kind kind;
  QDialog window;
  DeptPanel* panel;
  QComboBox* combo;
  QString chosenCode, chosenName;
};

class ExpenseDeptPanel : public BooksTest {};

// Adds "总装车间" through "添加(F8)" from each caller kind.
TEST_P(ExpenseDeptPanel, EachCallerGetsItsRefresh) {
  struct Case {
    DeptCallerHost::Kind kind;
    const char* name;
    bool comboFollows;
  };
  const Case cases[] = {{DeptCallerHost::Kind::Issue, "总装一", false},
                        {DeptCallerHost::Kind::Outsourcing, "总装二", true},
                        {DeptCallerHost::Kind::Processing, "总装三", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeptCallerHost host(c.kind);
    const int comboBefore = host.combo->count();
    host.panel->open(true);
    ASSERT_TRUE(host.panel->isVisible());
    const int before = host.panel->cxGridDept->rowCount();
    {
      ModalScript modal;
      modal.then([&c](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Dept");
        auto* list = static_cast<TF_Dept*>(d);
        ModalScript sele;
        sele.then([&c](QDialog* s) {
          static_cast<TF_Dept_Sele*>(s)->txtName->setText(QString::fromUtf8(c.name));
          static_cast<TF_Dept_Sele*>(s)->confirm();
          return s->result();
        });
        list->btnAdd->click();
        list->confirm();
        return d->result();
      });
      EXPECT_TRUE(host.panel->handleKey(Qt::Key_F8));
    }
    // The panel's own list (the production screens' shared list) shows the new department.
    EXPECT_EQ(host.panel->cxGridDept->rowCount(), before + 1);
    const QString code = text("select de_sn from jxc_dept where de_name=?", {QString::fromUtf8(c.name)});
    if (c.comboFollows) {
      EXPECT_EQ(host.combo->count(), comboBefore + 1);
      EXPECT_EQ(host.combo->currentText(), QString::fromUtf8(c.name));
      EXPECT_EQ(host.combo->itemText(host.combo->count() - 1), "添加新部门...");
    } else {
      EXPECT_EQ(host.combo->count(), comboBefore);
      EXPECT_EQ(host.combo->currentText(), "默认部门");
    }
    // Search by code, then F5 chooses and hides the panel.
    host.panel->tbmkey->setText(code);
    ASSERT_EQ(host.panel->cxGridDept->rowCount(), 1);
    EXPECT_TRUE(host.panel->handleKey(Qt::Key_F5));
    EXPECT_FALSE(host.panel->isVisible());
    EXPECT_EQ(host.chosenCode, code);
    EXPECT_EQ(host.chosenName, QString::fromUtf8(c.name));
    EXPECT_TRUE(host.panel->tbmkey->text().isEmpty());
  }
}

// Opened from a query page: no "添加(F8)"; F8 does nothing, Esc hides.
TEST_P(ExpenseDeptPanel, QueryPagePanelCannotAdd) {
  DeptCallerHost host(DeptCallerHost::Kind::Issue);
  host.panel->open(false);
  EXPECT_FALSE(host.panel->btnAdd->isVisible());
  EXPECT_TRUE(host.panel->handleKey(Qt::Key_F8));  // no modal: an unexpected one fails
  host.panel->tbmkey->setText("生产");
  EXPECT_EQ(host.panel->cxGridDept->rowCount(), 1);
  EXPECT_TRUE(host.panel->handleKey(Qt::Key_Escape));
  EXPECT_FALSE(host.panel->isVisible());
  EXPECT_TRUE(host.chosenCode.isEmpty());
  EXPECT_FALSE(host.panel->handleKey(Qt::Key_F5));
}

// Leaving the department list with "退出" from the expense dialog leaves its combo empty,
// so that saving asks for a department.
TEST_P(ExpenseDeptPanel, ExpenseDialogDepartmentListLeftWithExit) {
  ScriptedMessages messages;
  FyjsrEntryDialog dialog(accounts::ExpenseKind::Expense, 0, nullptr);
  {
    ModalScript modal;
    modal.then([](QDialog* d) {
      EXPECT_EQ(d->objectName(), "TF_Dept");
      return int(QDialog::Rejected);
    });
    dialog.comDept->setCurrentIndex(dialog.comDept->findText("添加新部门..."));
  }
  EXPECT_EQ(dialog.comDept->currentIndex(), -1);
  dialog.tje->setValue(10);
  messages.expectInfo("请选择部门！");
  EXPECT_FALSE(dialog.confirm());
  EXPECT_EQ(count("select count(*) from jxc_yyfy"), 0);
  EXPECT_TRUE(messages.allConsumed());
}

// The keys of every picker: Down in the search box moves the list, Enter takes the row; the
// panel is as large as its short list, not the whole screen.
TEST_P(ExpenseDeptPanel, DownAndEnterInTheSearchBoxTakeADepartment) {
  DeptCallerHost host(DeptCallerHost::Kind::Issue);
  host.window.resize(1000, 700);
  host.window.activateWindow();
  QApplication::processEvents();
  host.panel->open(false);
  ASSERT_GE(host.panel->cxGridDept->rowCount(), 2);
  EXPECT_LT(host.panel->width(), host.window.width() / 2);
  EXPECT_LT(host.panel->height(), host.window.height() - 80);
  EXPECT_EQ(QApplication::focusWidget(), host.panel->tbmkey);
  const QString second = host.panel->cxGridDept->str(1, "de_sn");
  QTest::keyClick(host.panel->tbmkey, Qt::Key_Down);
  EXPECT_EQ(host.panel->cxGridDept->currentRow(), 1);
  EXPECT_EQ(QApplication::focusWidget(), host.panel->tbmkey);
  // Several rows: Enter moves into the list; Enter there takes the current row.
  QTest::keyClick(host.panel->tbmkey, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), host.panel->cxGridDept->view());
  QTest::keyClick(host.panel->cxGridDept->view(), Qt::Key_Return);
  EXPECT_EQ(host.chosenCode, second);
  EXPECT_TRUE(host.panel->isHidden());
}

VERINTO_ENGINES(ExpenseDeptPanel);

}  // namespace
