#include <QKeyEvent>
#include <QRadioButton>
#include <QTest>

#include "core/loginstate.h"
#include "documents/printchooser.h"
#include "documents/ui/prinsele.h"
#include "shell/screenhelpers.h"


namespace {

class PrintChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetLoginState();
    PrintTemplateNames& n = loginState().printTemplateNames;
    n = {"spxs.fr3", "xsth.fr3", "kcdbd.fr3", "cgjh.fr3", "cgth.fr3"};
    // An operator who may see both prices; the chooser under fewer rights is tested below.
    loginState().canSeeCostPrice = true;
    loginState().canSeeSalePrice = true;
    // Hand-over texts the chooser must leave alone.
    loginState().dialogMode = "modi";
    loginState().currentCustomerSn = "000007";
  }
  void TearDown() override { resetLoginState(); }

  // Opens the chooser of a kind, runs `drive` on it, closes it with the key.
  QString choose(const QString& kind, const std::function<void(TF_PrinSele*)>& drive, int closeKey) {
    ModalScript modal;
    modal.then([&](QDialog* d) {
      auto* chooser = qobject_cast<TF_PrinSele*>(d);
      EXPECT_NE(chooser, nullptr);
      if (chooser && drive) drive(chooser);
      if (chooser) QTest::keyClick(chooser, Qt::Key(closeKey));
      return d->result();
    });
    return documents::ui::choosePrintTemplate(kind);
  }
};

TEST_F(PrintChoiceTest, AClickChoosesAtOnceWhicheverWayTheChooserCloses) {
  const struct {
    const char* kind;
    const char* radio;
    int key;
    const char* chosen;
  } cases[] = {{"spxs", "rPrin2", Qt::Key_Escape, "spxs4.fr3"},
               {"spxs", "rPrin3", Qt::Key_F5, "spxs2.fr3"},
               {"cgjh", "rPrin2", Qt::Key_Escape, "cgjh2.fr3"},
               {"cgjh", "rPrin1", Qt::Key_F5, "cgjh.fr3"}};
  for (const auto& c : cases) {
    SetUp();
    const PrintTemplateNames before = loginState().printTemplateNames;
    const QString name = choose(c.kind, [&](TF_PrinSele* s) { s->findChild<QRadioButton*>(c.radio)->click(); }, c.key);
    EXPECT_EQ(name, QString(c.chosen));
    // Only the kind's own name changed; nothing else the program hands over.
    PrintTemplateNames expected = before;
    (QString(c.kind) == "spxs" ? expected.sales : expected.purchaseReceipt) = c.chosen;
    const PrintTemplateNames& now = loginState().printTemplateNames;
    EXPECT_EQ(now.sales, expected.sales);
    EXPECT_EQ(now.purchaseReceipt, expected.purchaseReceipt);
    EXPECT_EQ(now.salesReturn, "xsth.fr3");
    EXPECT_EQ(now.transfer, "kcdbd.fr3");
    EXPECT_EQ(now.purchaseReturn, "cgth.fr3");
    EXPECT_EQ(loginState().dialogMode, "modi");
    EXPECT_EQ(loginState().currentCustomerSn, "000007");
    EXPECT_TRUE(loginState().handOvers.empty());
  }
}

TEST_F(PrintChoiceTest, TheChooserShowsTheKindsButtonsAndTheNameInForce) {
  loginState().printTemplateNames.purchaseReceipt = "cgjh2.fr3";
  choose("cgjh",
         [](TF_PrinSele* s) {
           EXPECT_EQ(s->rPrin1->text(), "采购进货单");
           EXPECT_EQ(s->rPrin2->text(), "采购进货单(无进价)");
           EXPECT_TRUE(s->rPrin3->isHidden());
           EXPECT_TRUE(s->rPrin2->isChecked());
         },
         Qt::Key_Escape);
  // An empty name starts at the first file; a name that is none of them checks nothing and stays.
  loginState().printTemplateNames.sales.clear();
  EXPECT_EQ(choose("spxs", [](TF_PrinSele* s) { EXPECT_TRUE(s->rPrin1->isChecked()); }, Qt::Key_Escape),
            "spxs.fr3");
  loginState().printTemplateNames.sales = "own.fr3";
  EXPECT_EQ(choose("spxs",
                   [](TF_PrinSele* s) {
                     EXPECT_FALSE(s->rPrin1->isChecked() || s->rPrin2->isChecked() || s->rPrin3->isChecked());
                   },
                   Qt::Key_F5),
            "own.fr3");
  EXPECT_EQ(loginState().printTemplateNames.purchaseReceipt, "cgjh2.fr3");
}

// Under each set of price rights the chooser enables only the templates the operator may
// print; a click on another changes nothing, so the template the sign-in gave him stays.
TEST_F(PrintChoiceTest, TheChooserOffersOnlyWhatThePriceRightsAllow) {
  const struct {
    bool cost, sale;
    const char* kind;
    const char* signedIn;  // the template the sign-in sets for these rights
    std::vector<bool> enabled;
  } cases[] = {{true, true, "cgjh", "cgjh.fr3", {true, true}},
               {false, true, "cgjh", "cgjh2.fr3", {false, true}},
               {true, false, "cgjh", "cgjh.fr3", {true, true}},
               {false, false, "cgjh", "cgjh2.fr3", {false, true}},
               {true, true, "spxs", "spxs.fr3", {true, true, true}},
               {false, true, "spxs", "spxs.fr3", {true, true, true}},
               {true, false, "spxs", "spxs4.fr3", {false, true, false}},
               {false, false, "spxs", "spxs4.fr3", {false, true, false}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " cost " << c.cost << " sale " << c.sale);
    SetUp();
    loginState().canSeeCostPrice = c.cost;
    loginState().canSeeSalePrice = c.sale;
    const bool receipt = QString(c.kind) == "cgjh";
    QString& name = receipt ? loginState().printTemplateNames.purchaseReceipt : loginState().printTemplateNames.sales;
    name = c.signedIn;
    const QString chosen = choose(c.kind,
                                  [&](TF_PrinSele* s) {
                                    const QList<QRadioButton*> radios{s->rPrin1, s->rPrin2, s->rPrin3};
                                    for (size_t i = 0; i < c.enabled.size(); ++i)
                                      EXPECT_EQ(radios[int(i)]->isEnabled(), c.enabled[i]) << i;
                                    // Every choice clicked in turn: the last one allowed stays.
                                    for (size_t i = 0; i < c.enabled.size(); ++i) radios[int(i)]->click();
                                  },
                                  Qt::Key_F5);
    QString expected = c.signedIn;
    for (size_t i = 0; i < c.enabled.size(); ++i)
      if (c.enabled[i]) expected = documents::templateChoices(c.kind).at(int(i)).file;
    EXPECT_EQ(chosen.toStdString(), expected.toStdString());
    // The rules refuse a choice the rights do not allow, whoever asks.
    for (size_t i = 0; i < c.enabled.size(); ++i) {
      name = c.signedIn;
      documents::chooseTemplate(c.kind, int(i));
      EXPECT_EQ(name.toStdString(), (c.enabled[i] ? documents::templateChoices(c.kind).at(int(i)).file : QString(c.signedIn)).toStdString()) << i;
    }
    // An empty name starts at the first template the operator may print.
    name.clear();
    EXPECT_EQ(documents::checkedChoice(c.kind), c.enabled[0] ? 0 : 1);
    EXPECT_EQ(name.toStdString(), documents::templateChoices(c.kind).at(c.enabled[0] ? 0 : 1).file.toStdString());
  }
}

}  // namespace
