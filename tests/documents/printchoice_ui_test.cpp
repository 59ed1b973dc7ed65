#include <QKeyEvent>
#include <QRadioButton>
#include <QTest>

#include "core/loginstate.h"
#include "documents/printchoice.h"
#include "documents/ui/prinsele.h"
#include "shell/screenhelpers.h"

using docs::PrintChoiceKind;

namespace {

class PrintChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetLoginState();
    PrintTemplateNames& n = loginState().printTemplateNames;
    n = {"spxs.fr3", "xsth.fr3", "kcdbd.fr3", "cgjh.fr3", "cgth.fr3"};
    // Hand-over texts the chooser must leave alone.
    loginState().dialogMode = "modi";
    loginState().wholeReturnDocNumber = "CJ23050610001";
  }
  void TearDown() override { resetLoginState(); }

  // Opens the chooser of a kind, runs `drive` on it, closes it with the key.
  QString choose(PrintChoiceKind kind, const std::function<void(TF_PrinSele*)>& drive, int closeKey) {
    ModalScript modal;
    modal.then([&](QDialog* d) {
      auto* chooser = qobject_cast<TF_PrinSele*>(d);
      EXPECT_NE(chooser, nullptr);
      if (chooser && drive) drive(chooser);
      if (chooser) QTest::keyClick(chooser, Qt::Key(closeKey));
      return d->result();
    });
    return docs::ui::choosePrintTemplate(kind);
  }
};

TEST_F(PrintChoiceTest, KindsAndTheirFiles) {
  EXPECT_EQ(docs::printChoiceKindFromCode("spxs"), PrintChoiceKind::Sales);
  EXPECT_EQ(docs::printChoiceKindFromCode("cgjh"), PrintChoiceKind::PurchaseReceipt);
  EXPECT_FALSE(docs::printChoiceKindFromCode("cgth").has_value());
  EXPECT_EQ(docs::printChoiceOptions(PrintChoiceKind::Sales).size(), 3);
  EXPECT_EQ(docs::printChoiceOptions(PrintChoiceKind::PurchaseReceipt).size(), 2);
  EXPECT_EQ(docs::initialPrintChoice(PrintChoiceKind::Sales, ""), "spxs.fr3");
  EXPECT_EQ(docs::printChoiceIndex(PrintChoiceKind::Sales, "spxs2.fr3"), 2);
  EXPECT_EQ(docs::printChoiceIndex(PrintChoiceKind::PurchaseReceipt, "mine.fr3"), -1);
}

TEST_F(PrintChoiceTest, AClickChoosesAtOnceWhicheverWayTheChooserCloses) {
  const struct {
    PrintChoiceKind kind;
    const char* radio;
    int key;
    const char* chosen;
  } cases[] = {{PrintChoiceKind::Sales, "rPrin2", Qt::Key_Escape, "spxs4.fr3"},
               {PrintChoiceKind::Sales, "rPrin3", Qt::Key_F5, "spxs2.fr3"},
               {PrintChoiceKind::PurchaseReceipt, "rPrin2", Qt::Key_Escape, "cgjh2.fr3"},
               {PrintChoiceKind::PurchaseReceipt, "rPrin1", Qt::Key_F5, "cgjh.fr3"}};
  for (const auto& c : cases) {
    SetUp();
    const PrintTemplateNames before = loginState().printTemplateNames;
    const QString name = choose(c.kind, [&](TF_PrinSele* s) { s->findChild<QRadioButton*>(c.radio)->click(); }, c.key);
    EXPECT_EQ(name, QString(c.chosen));
    // Only the kind's own name changed; nothing else the program hands over.
    PrintTemplateNames expected = before;
    docs::printChoiceSlot(expected, c.kind) = c.chosen;
    const PrintTemplateNames& now = loginState().printTemplateNames;
    EXPECT_EQ(now.sales, expected.sales);
    EXPECT_EQ(now.purchaseReceipt, expected.purchaseReceipt);
    EXPECT_EQ(now.salesReturn, "xsth.fr3");
    EXPECT_EQ(now.transfer, "kcdbd.fr3");
    EXPECT_EQ(now.purchaseReturn, "cgth.fr3");
    EXPECT_EQ(loginState().dialogMode, "modi");
    EXPECT_EQ(loginState().wholeReturnDocNumber, "CJ23050610001");
  }
}

TEST_F(PrintChoiceTest, TheChooserShowsTheKindsButtonsAndTheNameInForce) {
  loginState().printTemplateNames.purchaseReceipt = "cgjh2.fr3";
  choose(PrintChoiceKind::PurchaseReceipt,
         [](TF_PrinSele* s) {
           EXPECT_EQ(s->rPrin1->text(), "采购进货单");
           EXPECT_EQ(s->rPrin2->text(), "采购进货单(无进价)");
           EXPECT_TRUE(s->rPrin3->isHidden());
           EXPECT_TRUE(s->rPrin2->isChecked());
         },
         Qt::Key_Escape);
  // An empty name starts at the first file; a name that is none of them checks nothing and stays.
  loginState().printTemplateNames.sales.clear();
  EXPECT_EQ(choose(PrintChoiceKind::Sales, [](TF_PrinSele* s) { EXPECT_TRUE(s->rPrin1->isChecked()); }, Qt::Key_Escape),
            "spxs.fr3");
  loginState().printTemplateNames.sales = "own.fr3";
  EXPECT_EQ(choose(PrintChoiceKind::Sales,
                   [](TF_PrinSele* s) {
                     EXPECT_FALSE(s->rPrin1->isChecked() || s->rPrin2->isChecked() || s->rPrin3->isChecked());
                   },
                   Qt::Key_F5),
            "own.fr3");
  EXPECT_EQ(loginState().printTemplateNames.purchaseReceipt, "cgjh2.fr3");
}

}  // namespace
