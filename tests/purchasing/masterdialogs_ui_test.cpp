// The purchase receipt screen offscreen with the master-data dialogs installed as the program
// installs them: the note button opens the real remark picker.
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTabWidget>
#include <QTest>

#include "documents/docfixture.h"
#include "documents/ui/dialoghooks.h"
#include "masterdata/remarks.h"
#include "masterdata/ui/djbz.h"
#include "masterdata/ui/documenthooks.h"
#include "platform/ui/grid/datagrid.h"
#include "purchasing/ui/cgjh.h"
#include "shell/screenhelpers.h"
#include "support/testsupport.h"

using documents::ui::DocAction;

namespace {

class ReceiptMasterDialogsTest : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    masterdata::installDocumentDialogs();
  }
  void TearDown() override {
    documents::ui::resetDialogHooks();
    DocumentsTest::TearDown();
  }
  // Opens the receipt from the menu; `drive` runs while it is shown, the dialogs it opens are
  // handled by `dialogs` in order.
  static void open(TF_Cgjh& s, const std::function<void()>& drive, std::vector<ModalScript::Handler> dialogs) {
    ModalScript modal;
    modal.then([&](QDialog*) {
      drive();
      return QDialog::Rejected;
    });
    for (ModalScript::Handler& h : dialogs) modal.then(std::move(h));
    s.openFromMenu();
  }
  static QString cell(const QString& sql, const QVariantList& params) {
    return dm().queryScalar(sql, params);
  }
};
VERINTO_ENGINES(ReceiptMasterDialogsTest);

// The note button opens the remark picker; the phrase chosen on its first tab, or an earlier
// receipt's note chosen on its second, is written into the receipt's note.
TEST_P(ReceiptMasterDialogsTest, TheNoteButtonWritesTheChosenRemark) {
  ASSERT_TRUE(masterdata::remarks::addPhrase(QStringLiteral("货到付款")).saved());
  ASSERT_TRUE(masterdata::remarks::addPhrase(QStringLiteral("月底结清")).saved());
  testing_support::DocHeader h;
  h.note = QStringLiteral("上次的备注");
  testing_support::storePurchaseReceipt(h, {{QStringLiteral("G1"), 1, 10}});

  struct Case {
    int tab;
    QString row;  // the text to choose on that tab
  };
  for (const Case& c : {Case{0, QStringLiteral("月底结清")}, Case{1, QStringLiteral("上次的备注")}}) {
    SCOPED_TRACE(c.tab);
    TF_Cgjh s;
    open(
        s,
        [&] {
          s.tnote->setText(QStringLiteral("旧备注"));
          QTest::mouseClick(s.btnDjbz, Qt::LeftButton);
          EXPECT_EQ(s.tnote->text(), c.row);
        },
        {[&](QDialog* d) {
          auto* picker = qobject_cast<TF_Djbz*>(d);
          EXPECT_NE(picker, nullptr);
          if (!picker) return int(QDialog::Rejected);
          EXPECT_EQ(picker->pages()->currentIndex(), 0);
          picker->pages()->setCurrentIndex(c.tab);
          platform::grid::DataGrid* g = c.tab == 0 ? picker->phraseGrid() : picker->historyGrid();
          EXPECT_GE(g->locate(c.tab == 0 ? QStringLiteral("dj_name") : QStringLiteral("j_note"), c.row), 0);
          QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
          return d->result();
        }});
  }
}

// Cancelling the remark picker leaves the note as typed.
TEST_P(ReceiptMasterDialogsTest, CancellingTheRemarkPickerKeepsTheNote) {
  ASSERT_TRUE(masterdata::remarks::addPhrase(QStringLiteral("货到付款")).saved());
  TF_Cgjh s;
  open(
      s,
      [&] {
        s.tnote->setText(QStringLiteral("旧备注"));
        s.trigger(DocAction::PickRemark);
        EXPECT_EQ(s.tnote->text(), QStringLiteral("旧备注"));
      },
      {[](QDialog* d) {
        EXPECT_NE(qobject_cast<TF_Djbz*>(d), nullptr);
        return int(QDialog::Rejected);
      }});
}

}  // namespace
