/*
 * Drives the staff picker from the caller's tag to the handler list that comes back. The fixture
 * adds staff with one role each, and a ModalScript registered beforehand plays the operator while
 * pickStaff has its dialog open. The returned StaffPick holds the person confirmed, whether the
 * caller's combo is to be refilled, the handlers for it and the index to select, negative for
 * none. Later tests take the same path from a button beside a combo and through the dialog hooks
 * of the document screens.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/ui/combos.h"
#include "masterfixture.h"
#include "documents/ui/dialoghooks.h"
#include "masterdata/ui/documenthooks.h"
#include "masterdata/ui/pickers.h"
#include "masterdata/ui/user.h"
#include "platform/ui/grid/datagrid.h"

namespace {

using mdtest::MasterDataTest;

class StaffPickerTest : public MasterDataTest {
 protected:
  void SetUp() override {
    MasterDataTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so it is checked
    // here before the database is touched.
    if (IsSkipped() || HasFatalFailure()) return;
    // 采购甲 buys, 销售乙 sells, 库管丙 keeps stock.
    struct Person {
      const char* sn;
      const char* name;
      // Role flags, written to u_cg, u_xs and u_kc; the handler lists in the tests are chosen by
      // them.
      int cg, xs, kc;
    };
    // The codes end at 100005, so a member added during a test gets 100006.
    for (const Person& p : {Person{"100002", "采购甲", 1, 0, 0}, Person{"100003", "销售乙", 0, 1, 0},
                            Person{"100004", "库管丙", 0, 0, 1}, Person{"100005", "销售丁", 0, 1, 0}}) {
      testing_support::addStaff(QString::fromLatin1(p.sn), QString::fromUtf8(p.name));
      // u_jy=0 makes the member active; tests set it to 1 to disable somebody.
      dm().execSql(QStringLiteral("update jxc_user set u_cg=?,u_xs=?,u_kc=?,u_jy=0,ck_sn='-1' where u_sn=?"),
                   {p.cg, p.xs, p.kc, QString::fromLatin1(p.sn)});
    }
  }
  // Shows the picker for the tag and confirms the person named.
  static std::optional<masterdata::StaffPick> pick(const QString& tag, const QString& name,
                                                   const QString& customer = {}) {
    // The handler must be in place before pickStaff, which returns after the dialog has closed.
    // locate both tests for the name and makes its row the one that confirm takes. A name that is
    // not listed rejects the dialog, so the result is an empty optional.
    mdtest::ModalScript modal;
    modal.on(QStringLiteral("TF_User2"), [&](QDialog* d) {
      auto* picker = static_cast<TF_User2*>(d);
      if (picker->grid()->locate(QStringLiteral("u_name"), name) < 0) return int(QDialog::Rejected);
      picker->confirm();
      return d->result();
    });
    return masterdata::pickStaff(nullptr, {tag, customer});
  }
  static QStringList names(const masterdata::StaffPick& p) {
    QStringList out;
    for (const masterdata::HandlerItem& h : p.handlers) out << h.name;
    return out;
  }
};

TEST_P(StaffPickerTest, EachTagRefillsItsHandlersAndSelectsThePickedOne) {
  struct Case {
    const char* tag;
    const char* picked;
    // False for tags whose caller keeps its combo as it is: the handlers are then empty and
    // nothing is selected, but the name is still returned.
    bool refill;
    QStringList handlers;
    const char* selected;  // "" none
  };
  // The tag decides the list, not the person picked. With jh the list holds the buyers, so picking
  // 销售乙 gives her name but no selection; bsby lists the stock keepers, so 采购甲 is not found there
  // either. 默认员工 appears in every refilled list.
  const Case cases[] = {
      {"jh", "采购甲", true, {"默认员工", "采购甲"}, "采购甲"},
      {"th", "采购甲", true, {"默认员工", "采购甲"}, "采购甲"},
      {"jh", "销售乙", true, {"默认员工", "采购甲"}, ""},  // without the purchasing role
      {"kcdb", "库管丙", true, {"默认员工", "库管丙"}, "库管丙"},
      {"bsby", "采购甲", true, {"默认员工", "库管丙"}, ""},
      {"xs", "销售乙", true, {"默认员工", "销售乙", "销售丁"}, "销售乙"},
      {"xsth", "销售丁", true, {"默认员工", "销售乙", "销售丁"}, "销售丁"},
      {"cgd", "采购甲", false, {}, ""},
      {"kcpd", "库管丙", false, {}, ""},
      {"wfsh", "库管丙", false, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " " + c.picked);
    const std::optional<masterdata::StaffPick> p = pick(QString::fromLatin1(c.tag), QString::fromUtf8(c.picked));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name, QString::fromUtf8(c.picked));
    EXPECT_EQ(p->refill, c.refill);
    EXPECT_EQ(names(*p), c.handlers);
    // A negative index becomes a null QString, which compares equal to the empty text used in the
    // table for no selection.
    const QString selected = p->selected < 0 ? QString() : p->handlers.value(p->selected).name;
    EXPECT_EQ(selected, QString::fromUtf8(c.selected));
  }
}

TEST_P(StaffPickerTest, SalesmenBoundToCustomersComeFirstAndNothingIsSelected) {
  // With this setting on, the customer passed to the picker affects the order. 甲公司 is bound to
  // 100005, so 销售丁 moves ahead of 默认员工 and 销售乙, and the confirmed 销售乙 is not selected.
  testing_support::setSetting(QStringLiteral("cs_xsyh"), QStringLiteral("1"));
  // The bound codes and names are stored as lists with a comma after each entry, even when there
  // is one.
  dm().execSql(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_usn,kh_uname) values ('200001','甲公司','100005,','销售丁,')"));
  const std::optional<masterdata::StaffPick> p = pick(QStringLiteral("xs"), QStringLiteral("销售乙"), QStringLiteral("200001"));
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->refill);
  EXPECT_EQ(names(*p), (QStringList{"销售丁", "默认员工", "销售乙"}));
  EXPECT_EQ(p->selected, -1);
  EXPECT_TRUE(loginState().currentCustomerSn.isEmpty());  // the session is left as it was
}

TEST_P(StaffPickerTest, DisabledStaffAreNotOfferedAndCancelPicksNobody) {
  // Disabling 采购甲 takes her row out of the picker, so locate fails inside pick and the dialog is
  // rejected.
  dm().execSql(QStringLiteral("update jxc_user set u_jy=1 where u_sn='100002'"));
  EXPECT_FALSE(pick(QStringLiteral("jh"), QStringLiteral("采购甲")));
  mdtest::ModalScript modal;  // no handler: the picker is cancelled
  EXPECT_FALSE(masterdata::pickStaff(nullptr, {QStringLiteral("jh"), {}}));
}

TEST_P(StaffPickerTest, TheHandlerButtonOfAScreenOpensThePickerAndTheComboShowsTheChoice) {
  // A stand-in for the purchase receipt: its handler combo and the button beside it.
  QWidget screen;
  auto* comUser = new QComboBox(&screen);
  // The combo starts with 默认员工 and 采购甲; the refill after the pick brings it to the three entries
  // counted at the end.
  fillEmployeeCombo(comUser, QStringLiteral("u_cg"));
  auto* button = new QPushButton(&screen);
  // An empty pick leaves the combo untouched.
  QObject::connect(button, &QPushButton::clicked, &screen, [&] {
    if (const std::optional<masterdata::StaffPick> p = masterdata::pickStaff(&screen, {QStringLiteral("jh"), {}}))
      masterdata::applyStaffPick(comUser, *p);
  });
  // The operator adds a buyer in the picker and confirms him.
  mdtest::ModalScript modal;
  // This handler runs nested inside the one for TF_User2, when addStaff opens the second dialog.
  // Both must be registered before the click, and the shown list therefore has the picker first.
  modal.on(QStringLiteral("TF_User_Add"), [](QDialog* d) {
    d->findChild<QLineEdit*>(QStringLiteral("tname"))->setText(QStringLiteral("新采购"));
    static_cast<TF_User_Edit*>(d)->saveValue();
    return d->result();
  });
  modal.on(QStringLiteral("TF_User2"), [](QDialog* d) {
    auto* picker = static_cast<TF_User2*>(d);
    picker->addStaff();
    // The new member is already the current row after addStaff, so confirm takes it without a
    // locate.
    EXPECT_EQ(picker->grid()->currentStr(QStringLiteral("u_name")), QStringLiteral("新采购"));
    picker->confirm();
    return d->result();
  });
  button->click();
  EXPECT_EQ(modal.shown, (QStringList{"TF_User2", "TF_User_Add"}));
  EXPECT_EQ(comUser->currentText(), QStringLiteral("新采购"));
  // The combo stores the staff code as key: 100006 follows the fixture's last code, 100005.
  EXPECT_EQ(comboKey(comUser, comUser->currentIndex()), QStringLiteral("100006"));
  EXPECT_EQ(comUser->count(), 3);
}

// A member added from the picker shows there at once, even disabled, until the picker is
// opened again; a disabled member confirmed is not offered by the handler combo, so nothing
// ends up selected.  Only the members added in this picker are kept: the others disabled
// meanwhile go at the next reading.
TEST_P(StaffPickerTest, ADisabledMemberAddedInThePickerStaysListedUntilItOpensAgain) {
  mdtest::ModalScript modal;
  modal.on(QStringLiteral("TF_User_Add"), [](QDialog* d) {
    d->findChild<QLineEdit*>(QStringLiteral("tname"))->setText(QStringLiteral("停用的人"));
    d->findChild<QCheckBox*>(QStringLiteral("chkJy"))->setChecked(true);
    static_cast<TF_User_Edit*>(d)->saveValue();
    return d->result();
  });
  modal.on(QStringLiteral("TF_User2"), [](QDialog* d) {
    auto* picker = static_cast<TF_User2*>(d);
    // Taken before any change as the base of the counts. If it is 5, the added member makes 6, and
    // losing 销售乙 at the next reading brings it back to 5.
    const int before = picker->grid()->rowCount();
    picker->addStaff();
    EXPECT_EQ(picker->grid()->rowCount(), before + 1);
    EXPECT_EQ(picker->grid()->currentStr(QStringLiteral("u_name")), QStringLiteral("停用的人"));
    // Changed directly in the table, behind the open picker, to tell a member disabled elsewhere
    // from the one added here.
    dm().execSql(QStringLiteral("update jxc_user set u_jy=1 where u_sn='100003'"));
    picker->keyBox()->setText(QStringLiteral("停用"));  // a filter keeps the row too
    EXPECT_EQ(picker->grid()->rowCount(), 1);
    picker->keyBox()->clear();
    // Runs the same TF_User_Add script again with the same name, which brings up the duplicate
    // message expected below.
    picker->addStaff();  // refused as a twin: nothing added, the list is read again
    EXPECT_EQ(picker->grid()->rowCount(), before);  // 销售乙 disabled meanwhile is gone
    // Besides checking that the row is there, locate makes it current again for the confirm that
    // follows.
    EXPECT_GE(picker->grid()->locate(QStringLiteral("u_name"), QStringLiteral("停用的人")), 0);
    picker->confirm();
    return d->result();
  });
  // Has to exist before pickStaff runs, since the message appears while the picker is open.
  testing_support::ScriptedMessages boxes;
  boxes.expectInfo(QStringLiteral("员工姓名不能重复！"));
  const std::optional<masterdata::StaffPick> p = masterdata::pickStaff(nullptr, {QStringLiteral("jh"), {}});
  EXPECT_TRUE(boxes.allConsumed());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->name, QStringLiteral("停用的人"));
  // The person is returned by name, but the refilled handlers hold active members, so there is no
  // index for him.
  EXPECT_LT(p->selected, 0);
  // Opened again, the picker lists active members only.
  modal.on(QStringLiteral("TF_User2"), [](QDialog* d) {
    // This script takes over from the earlier one for TF_User2 and rejects, so the last call
    // yields no pick.
    EXPECT_LT(static_cast<TF_User2*>(d)->grid()->locate(QStringLiteral("u_name"), QStringLiteral("停用的人")), 0);
    return int(QDialog::Rejected);
  });
  EXPECT_FALSE(masterdata::pickStaff(nullptr, {QStringLiteral("jh"), {}}));
}

// The document screens reach the picker through their shared-dialog entry: the kind gives
// the caller tag, the choice carries the refill of the handler combo.
TEST_P(StaffPickerTest, TheDocumentScreensEntryPicksByTheKindsTag) {
  // Fills the hooks that dialogHooks() hands out. They are shared state outliving the test, hence
  // the reset at its end.
  masterdata::installDocumentDialogs();
  struct Case {
    const char* prefix;
    const char* picked;
    QStringList handlers;
    const char* selected;
  };
  // The three kinds lead to the lists of buyers, stock keepers and sellers, the same ones that the
  // tags jh, kcdb and xs give when pickStaff is called directly.
  for (const Case& c : {Case{"CJ", "采购甲", {"默认员工", "采购甲"}, "采购甲"},
                        Case{"DB", "库管丙", {"默认员工", "库管丙"}, "库管丙"},
                        Case{"XS", "销售丁", {"默认员工", "销售乙", "销售丁"}, "销售丁"}}) {
    SCOPED_TRACE(c.prefix);
    mdtest::ModalScript modal;
    modal.on(QStringLiteral("TF_User2"), [&](QDialog* d) {
      auto* picker = static_cast<TF_User2*>(d);
      if (picker->grid()->locate(QStringLiteral("u_name"), QString::fromUtf8(c.picked)) < 0) return int(QDialog::Rejected);
      picker->confirm();
      return d->result();
    });
    const docs::DocTarget target{.kind = &docs::kind(c.prefix), .number = QStringLiteral("X1")};
    const std::optional<documents::ui::StaffChoice> choice = documents::ui::dialogHooks().pickStaff(nullptr, target);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->name, QString::fromUtf8(c.picked));
    EXPECT_TRUE(choice->refill);
    QStringList names;
    for (const documents::ui::HandlerItem& h : choice->handlers) names << h.name;
    EXPECT_EQ(names, c.handlers);
    ASSERT_GE(choice->selected, 0);
    EXPECT_EQ(choice->handlers.at(choice->selected).name, QString::fromUtf8(c.selected));
  }
  // The argument is a document kind, not a tag: BY maps to bsby, whereas JH has no tag although jh
  // is one itself.
  EXPECT_EQ(masterdata::callerTagOfKind(QStringLiteral("BY")), QStringLiteral("bsby"));
  EXPECT_TRUE(masterdata::callerTagOfKind(QStringLiteral("JH")).isEmpty());
  documents::ui::resetDialogHooks();
}

VERINTO_ENGINES(StaffPickerTest);

}  // namespace
