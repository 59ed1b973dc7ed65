// "新商品添加(F9)" on the receipt being entered: the goods add dialog opens without an opening
// quantity, saves a new goods, and the line editor opens for it.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "documents/docfixture.h"
#include "documents/ui/dialoghooks.h"
#include "masterdata/ui/documenthooks.h"
#include "masterdata/ui/goodsclasstree.h"
#include "masterdata/ui/spxxgl_edit.h"
#include "purchasing/ui/cgjh.h"
#include "purchasing/ui/purchasedialogs.h"
#include "shell/screenhelpers.h"
#include "support/testsupport.h"

namespace {

// Drives F9 on the purchase receipt screen through the goods add dialog to the line editor, then
// looks the new goods up in the database. The dialogs are reached through globally installed
// hooks, so the fixture resets them before the base class tears down and the next test starts
// without them.
class GoodsAddHookTest : public DocumentsTest {
 protected:
  void TearDown() override {
    documents::ui::resetDialogHooks();
    DocumentsTest::TearDown();
  }
};
VERINTO_ENGINES(GoodsAddHookTest);

TEST_P(GoodsAddHookTest, F9AddsAGoodsAndOpensTheLineEditorForIt) {
  masterdata::installDocumentDialogs();
  purchasing::installDocumentDialogs();
  TF_Cgjh s;
  ModalScript modal;
  QString addedCode;
  QStringList shown;
  // The first step is the receipt screen itself. The dialogs F9 opens are modal, so the two steps
  // below run while this key press is still being handled.
  modal.then([&](QDialog*) {
    QTest::keyClick(&s, Qt::Key_F9);
    return QDialog::Rejected;
  });
  modal.then([&](QDialog* d) {
    shown << d->objectName();
    auto* dialog = dynamic_cast<masterdata::GoodsEditDialog*>(d);
    EXPECT_NE(dialog, nullptr);
    if (!dialog) return int(QDialog::Rejected);
    EXPECT_FALSE(d->findChild<QWidget*>(QStringLiteral("g_kc"))->isVisibleTo(d));  // "cgjh" hides the opening quantity
    dialog->classTree()->selectKey(2);
    // Confirming the class fills in the goods code, so the code is read only after this.
    dialog->confirmClass();
    addedCode = d->findChild<QLineEdit*>(QStringLiteral("g_sn"))->text();
    EXPECT_FALSE(addedCode.isEmpty());
    d->findChild<QLineEdit*>(QStringLiteral("g_name"))->setText(QStringLiteral("新螺丝"));
    auto* unit = d->findChild<QComboBox*>(QStringLiteral("ComDw"));
    unit->setCurrentIndex(unit->findText(QStringLiteral("套")));
    QTest::keyClick(d, Qt::Key_F5);
    return d->result();
  });
  modal.then([&](QDialog* d) {
    shown << d->objectName();
    // Leaving the editor adds no line; only its opening matters here.
    return int(QDialog::Rejected);
  });
  s.openFromMenu();
  EXPECT_EQ(shown, (QStringList{"TF_Spxxgl_Add", "TF_Cgjh_Sele"}));
  EXPECT_EQ(testing_support::text(QStringLiteral("select g_name from jxc_goods where g_sn=?"), {addedCode}), "新螺丝");
  EXPECT_EQ(testing_support::count(QStringLiteral("select count(*) from jxc_goodslist where g_sn=?"), {addedCode}), 0);
}

}  // namespace
