// The purchase receipt screen offscreen with the master-data dialogs installed as the program
// installs them: the note button opens the real remark picker, the supplier panel's add and
// modify buttons the real supplier dialogs.
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTabWidget>
#include <QTest>

#include "documents/docfixture.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/partnerpanel.h"
#include "masterdata/remarks.h"
#include "masterdata/ui/djbz.h"
#include "masterdata/ui/documenthooks.h"
#include "masterdata/ui/partnerscreens.h"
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

// "添加(F8)" in the supplier panel opens the add dialog; the saved supplier is listed first
// (the panel turns to the newest-first order).  "修改(F9)" opens the modify dialog on the
// current supplier and its save is stored and shown.
TEST_P(ReceiptMasterDialogsTest, TheSupplierPanelAddsAndModifiesThroughTheSupplierDialogs) {
  testing_support::addSupplier(QStringLiteral("200001"), QStringLiteral("老供货商"));
  TF_Cgjh s;
  documents::ui::PartnerPanel* panel = s.partnerPanel;
  open(
      s,
      [&] {
        s.trigger(DocAction::ChoosePartner);
        ASSERT_FALSE(panel->isHidden());
        ASSERT_EQ(panel->order(), 0);
        QTest::keyClick(&s, Qt::Key_F8);
        EXPECT_EQ(panel->order(), 1);
        ASSERT_GT(panel->grid()->rowCount(), 0);
        EXPECT_EQ(panel->grid()->str(0, QStringLiteral("ghs_name")), QStringLiteral("新供货商"));
        const QString code = panel->grid()->str(0, QStringLiteral("ghs_sn"));
        EXPECT_EQ(cell(QStringLiteral("select ghs_name from jxc_ghsxx where ghs_sn=?"), {code}), QStringLiteral("新供货商"));

        panel->grid()->setCurrentRow(0);
        QTest::keyClick(&s, Qt::Key_F9);
        EXPECT_EQ(cell(QStringLiteral("select ghs_tele from jxc_ghsxx where ghs_sn=?"), {code}), QStringLiteral("87654321"));
        const int r = panel->grid()->locate(QStringLiteral("ghs_sn"), code);
        ASSERT_GE(r, 0);
        EXPECT_EQ(panel->grid()->str(r, QStringLiteral("ghs_tele")), QStringLiteral("87654321"));
        EXPECT_EQ(panel->grid()->str(r, QStringLiteral("ghs_name")), QStringLiteral("新供货商二"));
      },
      {[](QDialog* d) {
         EXPECT_EQ(d->objectName(), QStringLiteral("TF_Ghsgl_Add"));
         auto* name = d->findChild<QLineEdit*>(QStringLiteral("ghs_name"));
         EXPECT_NE(name, nullptr);
         if (!name) return int(QDialog::Rejected);
         name->setText(QStringLiteral("新供货商"));
         QTest::keyClick(d, Qt::Key_F5);
         return d->result();
       },
       [](QDialog* d) {
         EXPECT_EQ(d->objectName(), QStringLiteral("TF_Ghsgl_Modi"));
         auto* name = d->findChild<QLineEdit*>(QStringLiteral("ghs_name"));
         auto* tele = d->findChild<QLineEdit*>(QStringLiteral("ghs_tele"));
         EXPECT_TRUE(name && tele);
         if (!name || !tele) return int(QDialog::Rejected);
         EXPECT_EQ(name->text(), QStringLiteral("新供货商"));
         name->setText(QStringLiteral("新供货商二"));
         tele->setText(QStringLiteral("87654321"));
         QTest::keyClick(d, Qt::Key_F5);
         return d->result();
       }});
}

}  // namespace
