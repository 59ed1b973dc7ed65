/*
 * Drives the partner dialogs and lists as a user would and checks the result in the database. A
 * modal dialog blocks its caller, so each test first registers a handler under the dialog's class
 * name and expected message boxes with their answers, and only then opens the dialog. The handler
 * fills in the widgets, saves and returns the dialog's result, which decides what the opening call
 * hands back. Handlers can open further dialogs, which are answered by their own handlers. Hooks
 * and the fixed clock are shared process state and are reset by the tests that set them.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <tuple>

#include "core/closedbooks.h"
#include "core/ui/numberedit.h"
#include "db/bookstatements.h"
#include "platform/clock.h"
#include "documents/ui/dialoghooks.h"
#include "masterdata/partners.h"
#include "masterdata/ui/documenthooks.h"
#include "masterdata/ui/partnerscreens.h"
#include "masterdata/ui/smalllists.h"
#include "masterfixture.h"
#include "platform/messages.h"
#include "support/testsupport.h"
#include "platform/ui/grid/datagrid.h"

namespace {

namespace pt = masterdata::partners;
using mdtest::MasterDataTest;

// Small helpers used inside the dialog handlers to fill a box and to save.
class PartnerScreensTest : public MasterDataTest {
 protected:
  // Types into the dialog's box of that name.
  static void type(QDialog* d, const QString& box, const QString& text) {
    // Finds the box by its Qt object name at any depth, so a renamed widget fails here and not at
    // compile time.
    auto* e = d->findChild<QLineEdit*>(box);
    // Leaves only this helper when the box is missing. The calling handler carries on.
    ASSERT_NE(e, nullptr) << box.toStdString();
    // Setting the text from code still emits textChanged, so whatever filters on that signal
    // reacts as it does to typing.
    e->setText(text);
  }
  // The cast is unchecked, so the handler must be registered for a supplier or customer edit
  // dialog. The dialog's result afterwards shows whether the save went through.
  static void save(QDialog* d) { static_cast<masterdata::PartnerEdit*>(d)->saveValue(); }
};

// The purchase and sales screens reach the dialogs through their shared-dialog entries: the
// document's kind chooses suppliers or customers, the add returns the saved partner.
TEST_P(PartnerScreensTest, DocumentScreensAddAndModifyThroughTheirEntries) {
  // Fills the shared dialog hooks that the calls to dialogHooks() below go through.
  masterdata::installDocumentDialogs();
  struct Case {
    const char* prefix;
    const char* addClass;
    const char* modifyClass;
    const char* nameBox;
    pt::Kind kind;
  };
  // Two purchase documents must lead to suppliers and the sales document to customers. The class
  // names show which dialog was opened.
  for (const Case& c : {Case{"CJ", "TF_Ghsgl_Add", "TF_Ghsgl_Modi", "ghs_name", pt::Kind::Supplier},
                        Case{"CD", "TF_Ghsgl_Add", "TF_Ghsgl_Modi", "ghs_name", pt::Kind::Supplier},
                        Case{"XS", "TF_Khgl_Add", "TF_Khgl_Modi", "kh_name", pt::Kind::Customer}}) {
    SCOPED_TRACE(c.prefix);
    const docs::DocTarget target{.kind = &docs::kind(c.prefix), .number = QStringLiteral("X1")};
    mdtest::ModalScript modal;
    modal.on(QString::fromLatin1(c.addClass), [&](QDialog* d) {
      // The prefix makes the name unique: CJ and CD both add a supplier in the same database, and
      // equal names would count as duplicates.
      type(d, QString::fromLatin1(c.nameBox), QStringLiteral("新单位") + QLatin1String(c.prefix));
      type(d, QStringLiteral("tZone"), QStringLiteral("北区"));
      // The dialog's number box is the opening amount, as the balance of 800 read back below
      // confirms.
      d->findChild<NumberEdit*>()->setValue(800);
      save(d);
      return d->result();
    });
    const std::optional<documents::ui::PartnerChoice> added = documents::ui::dialogHooks().addPartner(nullptr, target);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->name, QStringLiteral("新单位") + QLatin1String(c.prefix));
    // The choice handed back carries code and name only. Balance and area are read from the stored
    // partner.
    const std::optional<pt::PartnerRow> row = pt::partnerBySn(c.kind, added->code);
    ASSERT_TRUE(row);
    EXPECT_DOUBLE_EQ(row->balance, 800);
    EXPECT_EQ(row->entry.zone, QStringLiteral("北区"));

    modal.on(QString::fromLatin1(c.modifyClass), [&](QDialog* d) {
      EXPECT_TRUE(d->findChild<NumberEdit*>()->isEnabled());  // only the opening is posted
      type(d, QString::fromLatin1(c.nameBox), QStringLiteral("改名") + QLatin1String(c.prefix));
      save(d);
      return d->result();
    });
    EXPECT_TRUE(documents::ui::dialogHooks().modifyPartner(nullptr, target, added->code));
    EXPECT_EQ(pt::partnerBySn(c.kind, added->code)->entry.name, QStringLiteral("改名") + QLatin1String(c.prefix));
    // Cancelled: nothing is handed back.
    modal.on(QString::fromLatin1(c.addClass), [](QDialog*) { return int(QDialog::Rejected); });
    // A rejected dialog gives an empty result, so the document can tell cancelling from choosing a
    // partner.
    EXPECT_FALSE(documents::ui::dialogHooks().addPartner(nullptr, target));
  }
  // Takes the hooks out again, so later tests in this process do not inherit them.
  documents::ui::resetDialogHooks();
}

TEST_P(PartnerScreensTest, TheCustomerDialogStoresTheCheckedSalesmenAndAsksAboutTwins) {
  testing_support::addStaff(QStringLiteral("100002"), QStringLiteral("张三"));
  // Added directly and not through the dialog, so no question about a duplicate comes up at this
  // point.
  const QString first = pt::addPartner(pt::Kind::Customer, [] {
                          pt::PartnerEntry e;
                          e.name = QStringLiteral("老客户");
                          return e;
                        }()).code;
  ASSERT_FALSE(first.isEmpty());
  mdtest::ModalScript modal;
  testing_support::ScriptedMessages boxes;
  // Answers the duplicate question with yes. It is asked in the dialog only: addPartner itself
  // accepts a second partner of the same name.
  boxes.expectQuestion(QStringLiteral("客户已经存在，确认重复添加吗？"), true);
  modal.on(QStringLiteral("TF_Khgl_Add"), [&](QDialog* d) {
    type(d, QStringLiteral("kh_name"), QStringLiteral("老客户"));
    auto* edit = static_cast<masterdata::PartnerEdit*>(d);
    EXPECT_TRUE(edit->setSalesmanChecked(QStringLiteral("张三"), true));
    auto* level = d->findChild<QComboBox*>(QStringLiteral("comType"));
    // The level is chosen by its text. Were the text missing, findText would give -1 and the box
    // would be left without a choice.
    level->setCurrentIndex(level->findText(QStringLiteral("三级")));
    save(d);
    return d->result();
  });
  const std::optional<masterdata::PartnerPick> pick = masterdata::addPartnerDialog(pt::Kind::Customer, nullptr);
  ASSERT_TRUE(pick);
  // Proves the question was really asked and not skipped.
  EXPECT_TRUE(boxes.allConsumed());
  // Only 张三 was checked, so the default staff member is in neither list. Level code and level name
  // are both stored.
  EXPECT_EQ(value(QStringLiteral("select kh_uname||'|'||kh_usn||'|'||kt_sn||'|'||kt_name from jxc_khxx where kh_sn=?"),
                  {pick->code}),
            QStringLiteral("张三,|100002,|1003|三级"));

  // The modify dialog shows the stored salesmen checked.
  modal.on(QStringLiteral("TF_Khgl_Modi"), [&](QDialog* d) {
    auto* tree = d->findChild<QTreeWidget*>(QStringLiteral("chkTree"));
    QStringList checked;
    // The staff are children of a single top node, so the loop reads that node's children and not
    // the top level.
    QTreeWidgetItem* root = tree->topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i)
      if (root->child(i)->checkState(0) == Qt::Checked) checked << root->child(i)->text(0);
    EXPECT_EQ(checked, QStringList{QStringLiteral("张三")});
    // Closing without a save makes modifyPartnerDialog return false, which the line after this
    // handler expects.
    return int(QDialog::Rejected);
  });
  EXPECT_FALSE(masterdata::modifyPartnerDialog(pt::Kind::Customer, pick->code, nullptr));
}

// The books closed on today: a new customer with an opening receivable (its document would be
// dated today) is refused with the closing-date message and nothing is written; the dialog
// stays open with what was typed.
TEST_P(PartnerScreensTest, AnOpeningAmountOnAClosedTodayIsRefused) {
  platform::clock::fix(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
  {
    Transaction tx(books::conn());
    books::closing::recordClosingDate(QStringLiteral("2024-03-05"), QStringLiteral("2024-03-05"));
    tx.commit();
  }
  // Counted beforehand because customers such as the built-in one already exist.
  const int customers = rows(QStringLiteral("select count(*) from jxc_khxx"));
  mdtest::ModalScript modal;
  testing_support::ScriptedMessages boxes;
  // Registered before the dialog opens: the refusal appears as a message box during the save.
  boxes.expectInfo(QStringLiteral("该日期已结算（结算日期：2024-03-05），不能保存！"));
  modal.on(QStringLiteral("TF_Khgl_Add"), [&](QDialog* d) {
    type(d, QStringLiteral("kh_name"), QStringLiteral("新客户"));
    d->findChild<NumberEdit*>()->setValue(50);
    save(d);
    // The refused save must not close the dialog as accepted. Only then does the handler close it
    // by rejecting.
    EXPECT_NE(d->result(), QDialog::Accepted);
    return int(QDialog::Rejected);
  });
  EXPECT_FALSE(masterdata::addPartnerDialog(pt::Kind::Customer, nullptr));
  // Comes before the remaining checks, so none of them runs with the clock still fixed.
  platform::clock::release();
  EXPECT_TRUE(boxes.allConsumed());
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_khxx")), customers);
  // Whole tables are counted: no opening document may remain from the refused save, and none
  // existed before.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_ysyfk_dj")), 0);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_ysyfk")), 0);
}

TEST_P(PartnerScreensTest, TheListsShowAndDeleteTheirPartners) {
  for (const pt::Kind kind : {pt::Kind::Supplier, pt::Kind::Customer}) {
    pt::PartnerEntry e;
    e.name = QStringLiteral("待删单位");
    // Added before the list is created, so the list has the partner when it first loads.
    const QString sn = pt::addPartner(kind, e).code;
    std::unique_ptr<masterdata::PartnerList> list(new masterdata::PartnerList(kind, nullptr));
    const QString codeField = kind == pt::Kind::Supplier ? QStringLiteral("ghs_sn") : QStringLiteral("kh_sn");
    // locate gives a row index, or a negative number when the code is not in the grid.
    ASSERT_GE(list->grid()->locate(codeField, sn), 0);
    list->keyBox()->setText(QStringLiteral("待删"));
    list->applyKeyFilter();
    // Filtering to this one partner also makes sure the delete below cannot hit another row.
    EXPECT_EQ(list->grid()->rowCount(), 1);
    testing_support::ScriptedMessages boxes;
    boxes.expectQuestion(kind == pt::Kind::Supplier ? QStringLiteral("您确定要删除当前供货商吗！")
                                                    : QStringLiteral("您确定要删除当前客户吗！"),
                         true);
    list->deleteRow();
    EXPECT_TRUE(boxes.allConsumed());
    EXPECT_FALSE(pt::partnerBySn(kind, sn).has_value());
    // Zero under the filter, which is still in force. Other partners stay in the table.
    EXPECT_EQ(list->grid()->rowCount(), 0);
  }
}

// The level condition of the customer search looks at the joined level name, so customers
// saved through the dialogs are found.
TEST_P(PartnerScreensTest, TheLevelSearchFindsCustomersAddedThroughTheDialogs) {
  pt::PartnerEntry e;
  e.name = QStringLiteral("二级客户");
  e.type = QStringLiteral("1002");
  ASSERT_TRUE(pt::addPartner(pt::Kind::Customer, e).saved());
  std::unique_ptr<masterdata::PartnerList> list(new masterdata::PartnerList(pt::Kind::Customer, nullptr));
  mdtest::ModalScript modal;
  modal.on(QStringLiteral("TF_Khgl_Search"), [](QDialog* d) {
    // Values go by position: the fifth is the level name, and the empty ones add no condition.
    static_cast<masterdata::SearchDialog*>(d)->setValues({{}, {}, {}, {}, QStringLiteral("二级"), {}});
    return int(QDialog::Accepted);
  });
  list->searchRows();
  // The customers with other levels, such as the built-in one at 1000, must be gone from the grid.
  ASSERT_EQ(list->grid()->rowCount(), 1);
  EXPECT_EQ(list->grid()->str(0, QStringLiteral("kh_name")), QStringLiteral("二级客户"));
}

// The search dialogs offer the types (or levels) and the areas as drop-down lists, each with
// an empty first item it starts on; the items chosen are joined with AND.
TEST_P(PartnerScreensTest, TheSearchDialogsChooseTypeAndAreaFromTheirLists) {
  struct Case {
    pt::Kind kind;
    const char* search;
    QStringList types;  // after the empty item
    QString type;       // stored: a type name, or a level code
  };
  // The levels by name in the order of the drop-down, which the comparison below checks item by
  // item.
  const QStringList levels{QStringLiteral("零售客户"), QStringLiteral("一级"), QStringLiteral("二级"),
                           QStringLiteral("三级"), QStringLiteral("四级"), QStringLiteral("五级")};
  for (const Case& c :
       {Case{pt::Kind::Supplier, "TF_Ghsgl_Search",
             {QStringLiteral("A级供货商"), QStringLiteral("B级供货商"), QStringLiteral("C级供货商")}, QStringLiteral("B级供货商")},
        Case{pt::Kind::Customer, "TF_Khgl_Search", levels, QStringLiteral("1002")}}) {
    SCOPED_TRACE(c.search);
    // The text picked in the search dialog. For customers it differs from what the entry stores:
    // 二级 on screen, 1002 in the entry.
    const QString chosenType = c.kind == pt::Kind::Supplier ? QStringLiteral("B级供货商") : QStringLiteral("二级");
    // Only 甲单位 has both the type and the area. 乙单位 matches on type alone and 丙单位 on area alone, so
    // joining the conditions with OR would find three rows instead of one.
    for (const auto& [name, type, zone] : {std::tuple{"甲单位", true, true}, std::tuple{"乙单位", true, false},
                                           std::tuple{"丙单位", false, true}}) {
      pt::PartnerEntry e;
      e.name = QString::fromUtf8(name);
      if (type) e.type = c.type;
      // Both areas exist already, so saving the partners adds none and the area list below still
      // has its three entries.
      e.zone = zone ? QStringLiteral("地市区域") : QStringLiteral("省会地区");
      ASSERT_TRUE(pt::addPartner(c.kind, e).saved());
    }
    std::unique_ptr<masterdata::PartnerList> list(new masterdata::PartnerList(c.kind, nullptr));
    mdtest::ModalScript modal;
    modal.on(QString::fromLatin1(c.search), [&](QDialog* d) {
      auto* types = d->findChild<QComboBox*>(QStringLiteral("comType"));
      auto* zones = d->findChild<QComboBox*>(QStringLiteral("comZone"));
      EXPECT_TRUE(types && zones);
      // Returns early instead of using null pointers. An ASSERT is not possible here because the
      // handler returns a value.
      if (!types || !zones) return int(QDialog::Rejected);
      QStringList items;
      for (int i = 0; i < types->count(); ++i) items << types->itemText(i);
      // The empty first item stands for no condition on the type.
      EXPECT_EQ(items, QStringList{QString()} + c.types);
      items.clear();
      for (int i = 0; i < zones->count(); ++i) items << zones->itemText(i);
      EXPECT_EQ(items, (QStringList{QString(), QStringLiteral("省会地区"), QStringLiteral("地市区域"), QStringLiteral("其他区域")}));
      EXPECT_EQ(types->currentIndex(), 0);
      EXPECT_EQ(zones->currentIndex(), 0);
      types->setCurrentIndex(types->findText(chosenType));
      zones->setCurrentIndex(zones->findText(QStringLiteral("地市区域")));
      // F5 confirms the search, and the dialog's result is handed on as it then stands.
      QTest::keyClick(d, Qt::Key_F5);
      return d->result();
    });
    list->searchRows();
    ASSERT_EQ(list->grid()->rowCount(), 1);
    EXPECT_EQ(list->grid()->str(0, c.kind == pt::Kind::Supplier ? QStringLiteral("ghs_name") : QStringLiteral("kh_name")),
              QStringLiteral("甲单位"));
  }
}

// The type list hands the type current at 退出 back to the dialog; Esc hands back nothing.
TEST_P(PartnerScreensTest, TheTypeListHandsBackItsChoiceOnExitOnly) {
  mdtest::ModalScript modal;
  // Shared by the two handlers: the outer one switches it before opening the type list a second
  // time, which makes the inner one cancel.
  bool viaExit = true;
  modal.on(QStringLiteral("TF_Ghsgl_Type"), [&](QDialog* d) {
    auto* list = static_cast<masterdata::SmallListDialog*>(d);
    if (!viaExit) return int(QDialog::Rejected);
    // Adds a type in the list's own panel. After the save the new type is the current one, so
    // leaving with a choice hands it back.
    list->startAdd();
    type(d, QStringLiteral("tname"), QStringLiteral("战略供货商"));
    list->savePanel();
    list->exitWithChoice();
    return d->result();
  });
  modal.on(QStringLiteral("TF_Ghsgl_Add"), [&](QDialog* d) {
    auto* combo = d->findChild<QComboBox*>(QStringLiteral("comType"));
    // The click returns only after the type list has closed, so the check that follows sees its
    // effect.
    d->findChild<QPushButton*>(QStringLiteral("btnType"))->click();
    EXPECT_EQ(combo->currentText(), QStringLiteral("战略供货商"));
    viaExit = false;
    // Moves away from the new type first. If cancelling handed something back after all, the index
    // would not stay at 1.
    combo->setCurrentIndex(1);
    d->findChild<QPushButton*>(QStringLiteral("btnType"))->click();
    EXPECT_EQ(combo->currentIndex(), 1);
    type(d, QStringLiteral("tZone"), QStringLiteral("地市区域"));
    type(d, QStringLiteral("ghs_name"), QStringLiteral("分类供货商"));
    save(d);
    return d->result();
  });
  const std::optional<masterdata::PartnerPick> pick = masterdata::addPartnerDialog(pt::Kind::Supplier, nullptr);
  ASSERT_TRUE(pick);
  // Index 1 was A级供货商. The new type handed back earlier was replaced by this choice and is not
  // stored with the supplier.
  EXPECT_EQ(value(QStringLiteral("select gt_name||'|'||z_name from jxc_ghsxx where ghs_sn=?"), {pick->code}),
            QStringLiteral("A级供货商|地市区域"));
}

// The area button shows the area panel inside the dialog: typing in the area box filters it
// (code, name or short code), 确定 takes the current area and hides the panel, 退出 hides it
// and keeps the box, 添加 opens the area list and the panel shows the area added there.  F5
// saves the dialog while the panel is open.
TEST_P(PartnerScreensTest, TheAreaPanelFiltersTakesAndAddsAreas) {
  for (const pt::Kind kind : {pt::Kind::Supplier, pt::Kind::Customer}) {
    const bool supplier = kind == pt::Kind::Supplier;
    SCOPED_TRACE(supplier);
    mdtest::ModalScript modal;
    modal.on(QStringLiteral("TF_Zone"), [&](QDialog* d) {
      auto* list = static_cast<masterdata::SmallListDialog*>(d);
      list->startAdd();
      // A different name for each kind: both passes use one database, and the second must again
      // begin with an area that is not there yet.
      type(d, QStringLiteral("tname"), supplier ? QStringLiteral("西北区") : QStringLiteral("东北区"));
      list->savePanel();
      return int(QDialog::Rejected);  // Esc: the list hands back nothing
    });
    modal.on(supplier ? QStringLiteral("TF_Ghsgl_Add") : QStringLiteral("TF_Khgl_Add"), [&](QDialog* d) {
      auto* edit = static_cast<masterdata::PartnerEdit*>(d);
      auto* zone = d->findChild<QLineEdit*>(QStringLiteral("tZone"));
      auto click = [d](const char* name) { d->findChild<QPushButton*>(QString::fromLatin1(name))->click(); };
      // isVisibleTo asks whether the panel would show if the dialog did, so the answer does not
      // depend on the dialog being on screen.
      EXPECT_FALSE(edit->zonePanel()->isVisibleTo(d));
      click("btnZone");
      EXPECT_TRUE(edit->zonePanel()->isVisibleTo(d));
      // With no text in the box yet, the panel lists the whole area table.
      EXPECT_EQ(edit->zoneGrid()->rowCount(), rows(QStringLiteral("select count(*) from jxc_zone")));
      zone->setText(QStringLiteral("dsdq"));  // the short code, in either case
      EXPECT_EQ(edit->zoneGrid()->rowCount(), 1);
      click("btnZoneOK");
      EXPECT_EQ(zone->text(), QStringLiteral("地市区域"));
      EXPECT_FALSE(edit->zonePanel()->isVisibleTo(d));

      click("btnZone");
      zone->setText(supplier ? QStringLiteral("西北") : QStringLiteral("东北"));
      // Part of the new area's name finds nothing so far, which proves the row seen after adding
      // is the new one.
      EXPECT_EQ(edit->zoneGrid()->rowCount(), 0);
      click("btnZoneAdd");
      // Adding reloaded the panel with the filter text still in place, so just the new area is
      // left. The area list itself was closed without a choice.
      EXPECT_EQ(edit->zoneGrid()->rowCount(), 1);
      edit->zoneGrid()->setCurrentRow(0);
      // Sends the grid's activation signal directly. Activating a row takes the area and hides the
      // panel, like the OK button.
      emit edit->zoneGrid()->rowActivated(0);
      EXPECT_EQ(zone->text(), supplier ? QStringLiteral("西北区") : QStringLiteral("东北区"));
      EXPECT_FALSE(edit->zonePanel()->isVisibleTo(d));

      click("btnZone");
      // Exit without a choice: the area taken before stays in the box.
      click("btnZoneExit");
      EXPECT_FALSE(edit->zonePanel()->isVisibleTo(d));
      EXPECT_EQ(zone->text(), supplier ? QStringLiteral("西北区") : QStringLiteral("东北区"));

      // Left open on purpose for the save: F5 has to reach the dialog and not be swallowed by the
      // panel.
      click("btnZone");
      type(d, supplier ? QStringLiteral("ghs_name") : QStringLiteral("kh_name"), QStringLiteral("区域单位"));
      QTest::keyClick(d, Qt::Key_F5);
      return d->result();
    });
    const std::optional<masterdata::PartnerPick> pick = masterdata::addPartnerDialog(kind, nullptr);
    ASSERT_TRUE(pick);
    EXPECT_EQ(pt::partnerBySn(kind, pick->code)->entry.zone, supplier ? QStringLiteral("西北区") : QStringLiteral("东北区"));
    // The record of opened dialogs has the edit dialog first and the area list second, once each.
    // The panel is part of the edit dialog and so does not appear.
    EXPECT_EQ(modal.shown, (QStringList{supplier ? QStringLiteral("TF_Ghsgl_Add") : QStringLiteral("TF_Khgl_Add"),
                                        QStringLiteral("TF_Zone")}));
  }
}

// At money decimals 4 the opening takes the set's amount decimals: 12.3456 typed is stored as
// typed, the list shows it so, and the modify dialog saved unchanged writes back what is stored.
TEST_P(PartnerScreensTest, TheOpeningKeepsTheSetsAmountDecimals) {
  testing_support::setSetting(QStringLiteral("cs_xsws"), 4);
  testing_support::setSetting(QStringLiteral("cs_zjews"), 0);
  struct Case {
    pt::Kind kind;
    const char* addClass;
    const char* modifyClass;
    const char* nameBox;
  };
  for (const Case& c : {Case{pt::Kind::Supplier, "TF_Ghsgl_Add", "TF_Ghsgl_Modi", "ghs_name"},
                        Case{pt::Kind::Customer, "TF_Khgl_Add", "TF_Khgl_Modi", "kh_name"}}) {
    SCOPED_TRACE(c.addClass);
    mdtest::ModalScript modal;
    modal.on(QString::fromLatin1(c.addClass), [&](QDialog* d) {
      type(d, QString::fromLatin1(c.nameBox), QStringLiteral("四位单位"));
      // Puts the text into the line edit inside the number box instead of calling setValue, so
      // reading the typed digits is tested too.
      d->findChild<NumberEdit*>()->findChild<QLineEdit*>()->setText(QStringLiteral("12.3456"));
      save(d);
      return d->result();
    });
    const std::optional<masterdata::PartnerPick> pick = masterdata::addPartnerDialog(c.kind, nullptr);
    ASSERT_TRUE(pick);
    // The tolerance is far below the fourth decimal: a value cut to 12.35 would be off by 0.0044
    // and fail.
    EXPECT_NEAR(pt::partnerBySn(c.kind, pick->code)->balance, 12.3456, 1e-9);
    modal.on(QString::fromLatin1(c.modifyClass), [&](QDialog* d) {
      // Only the end is compared, which allows for something in front of the number.
      EXPECT_TRUE(d->findChild<NumberEdit*>()->text().endsWith(QStringLiteral("12.3456")));
      // Saves without touching anything. The amount passes from the stored value through the box
      // and back, and must lose no decimals on the way.
      save(d);
      return d->result();
    });
    EXPECT_TRUE(masterdata::modifyPartnerDialog(c.kind, pick->code, nullptr));
    EXPECT_NEAR(pt::partnerBySn(c.kind, pick->code)->balance, 12.3456, 1e-9);
    std::unique_ptr<masterdata::PartnerList> list(new masterdata::PartnerList(c.kind, nullptr));
    const QString codeField = c.kind == pt::Kind::Supplier ? QStringLiteral("ghs_sn") : QStringLiteral("kh_sn");
    const int row = list->grid()->locate(codeField, pick->code);
    ASSERT_GE(row, 0);
    const QString balanceField = c.kind == pt::Kind::Supplier ? QStringLiteral("ghs_lwje") : QStringLiteral("kh_lwje");
    // Compares the formatted text as shown to the user, not the value behind it.
    EXPECT_EQ(list->grid()->displayText(row, balanceField), QStringLiteral("12.3456"));
  }
}

VERINTO_ENGINES(PartnerScreensTest);

}  // namespace
