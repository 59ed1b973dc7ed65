// The delivery picker and line editor offscreen, the parts beyond staging and the OK chain:
// the picker's four lists by its customer and warehouse boxes and negative stock, the
// whole-document discount on staged rows, "添加新商品" through the goods add dialog; the
// editor's price-level chooser, picture (F4), history by cs_activate, cs_xgdj and its batch
// tab.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "documents/ui/dialoghooks.h"
#include "masterdata/ui/documenthooks.h"
#include "masterdata/ui/goodsclasstree.h"
#include "masterdata/ui/spxxgl_edit.h"
#include "platform/ui/grid/datagrid.h"
#include "sales/ui/price.h"
#include "sales/ui/salesdialogs.h"
#include "sales/ui/spxs_add.h"
#include "sales/ui/spxs_sele.h"
#include "sales/ui/spxs_sele2.h"
#include "shell/screenhelpers.h"
#include "support/testsupport.h"
#include "linesuifixture.h"

using documents::ui::LineEditMode;
using testing_support::num;
using testing_support::setSetting;

namespace {

// Runs the delivery picker and the line editors as real dialogs and checks both what they show and
// what they write to jxc_tempspxf2. A test first prepares stock, earlier sales and settings, then
// builds the dialog, since a dialog is expected to reflect the settings in force when it is
// created. Dialogs and messages that open along the way are answered by ModalScript and
// ScriptedMessages, which must be filled before the action that opens them. Widgets are found by
// object name, so renaming one in a dialog breaks these tests.
class LinesPickerUi : public SalesLinesUi {
 protected:
  void SetUp() override {
    SalesLinesUi::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    testing_support::addGoods(QStringLiteral("G3"), QStringLiteral("垫圈"), 2, 2);
  }
  // A checked delivery of the goods to the customer from the warehouse.
  static void sold(const char* goods, const char* customer, const char* warehouse, int status = 1, double qty = 1,
                   double price = 10) {
    // The counter is static and outlives a single test, so repeated calls give XSOLD1, XSOLD2 and
    // so on, and several sales in one test stay separate documents.
    static int n = 0;
    const QString number = QStringLiteral("XSOLD%1").arg(++n);
    dm().execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_status) values (?,?,?,'2023-05-01',?)"),
                 {number, QString::fromLatin1(customer), QString::fromLatin1(warehouse), status});
    // The header above carries customer, warehouse and status; goods, quantity and price are on
    // this line, tied to it by the number.
    saleLine(number, kMe, QString::fromLatin1(goods), qty, price);
  }
  // Reads the goods codes from the first column and sorts them, so the comparison does not depend
  // on the order in which the picker lists them.
  static QStringList listed(documents::ui::GoodsPickerDialog& picker) {
    QStringList codes;
    const QAbstractItemModel* m = picker.activeList()->model();
    for (int r = 0; r < m->rowCount(); ++r) codes << m->index(r, 0).data().toString();
    codes.sort();
    return codes;
  }
};
VERINTO_ENGINES(LinesPickerUi);

TEST_P(LinesPickerUi, FourListsByBoxesAndNegativeStock) {
  // G1 in stock in the warehouse and sold to the customer from it; G2 with a stock row of 0,
  // sold to another customer; G3 without a stock row, sold to the customer from another
  // warehouse.
  dm().execSql(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('G1','100001',5,1),('G2','100001',0,1)"));
  sold("G1", "100001", "100001");
  sold("G2", "100002", "100001");
  sold("G3", "100001", "100002");
  struct Case {
    bool negativeStock, warehouseBox, customerBox;
    QStringList codes;
  };
  // With negative stock off only G1 has a quantity above 0. With it on, the warehouse box keeps
  // goods that have a stock row there, so G2 stays with its 0 and G3 drops out; the customer box
  // keeps G1 and G3, and both boxes together leave G1.
  const Case cases[] = {
      {false, false, false, {"G1"}},      {true, false, false, {"G1", "G2", "G3"}}, {true, true, false, {"G1", "G2"}},
      {false, false, true, {"G1"}},       {true, false, true, {"G1", "G3"}},        {true, true, true, {"G1"}},
  };
  for (const Case& c : cases) {
    setSetting(QStringLiteral("cs_kc"), c.negativeStock ? 1 : 0);
    // A fresh picker for each case, so the boxes start unchecked and the new value of cs_kc is in
    // force.
    TF_Spxs_Add picker({target(), draft_.get()});
    auto* chkCk = child<QCheckBox>(&picker, "chkCk");
    auto* chkKh = child<QCheckBox>(&picker, "chkGhs");
    EXPECT_EQ(chkCk->text(), QStringLiteral("显示当前仓库的商品"));
    EXPECT_EQ(chkKh->text(), QStringLiteral("显示当前客户的商品"));
    // isVisibleTo asks whether the box would show if the picker did; isVisible would be false here
    // because the picker is never opened.
    EXPECT_EQ(chkCk->isVisibleTo(&picker), c.negativeStock);
    EXPECT_FALSE(chkCk->isChecked());
    bool qtyCaption = false;
    for (const QLabel* l : picker.findChildren<QLabel*>()) qtyCaption |= l->text() == QStringLiteral("添加数量：");
    EXPECT_TRUE(qtyCaption);
    // click() emits clicked as a user's click does, which setChecked would not.
    if (c.warehouseBox) chkCk->click();
    if (c.customerBox) chkKh->click();
    EXPECT_EQ(listed(picker), c.codes) << c.negativeStock << c.warehouseBox << c.customerBox;
  }
}

TEST_P(LinesPickerUi, StagedRowsTakeTheDocumentDiscount) {
  receive(QStringLiteral("G1"), 10, 4);
  receive(QStringLiteral("G2"), 10, 3);
  setSetting(QStringLiteral("cs_kc"), 0);  // G3 has no stock: not listed
  // The discount goes on a copy of the target, which the picker takes as the document's discount
  // and hands to the staged rows.
  docs::DocTarget t = target();
  t.discount = 0.9;
  TF_Spxs_Add picker({t, draft_.get()});
  picker.activeList()->selectAll();
  picker.pickSelected();
  // Two rows, because G1 and G2 were received, and both must carry the 0.9.
  EXPECT_EQ(testing_support::count(QStringLiteral("select count(*) from jxc_tempspxf2 where ts_dzl=0.9")), 2);
  EXPECT_NEAR(num(QStringLiteral("select ts_je from jxc_tempspxf2 where g_sn='G1'")), 20 * 0.9, 1e-8);
}

TEST_P(LinesPickerUi, ListsShowTheirFirstRowsAndTheGridsSumUp) {
  setSetting(QStringLiteral("cs_kc"), 0);
  {
    // One transaction spares a commit for each of the 600 goods. It is committed before the picker
    // is built, so the picker reads finished data.
    Transaction tx(dm().ADOConn);
    for (int i = 0; i < 600; ++i)
      testing_support::addGoods(QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("批量品"), 1, 1);
    // The stock is the number in the code plus one: P0000 has 1 and P0599 has 600. None is at 0,
    // so the goods are listed with negative stock off, and P0599 must come first when sorted by
    // stock.
    dm().execSql(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) "
                                "select g_sn,'100001',cast(substr(g_sn,2) as integer)+1,1 from jxc_goods where g_sn like 'P%'"));
    dm().execSql(QStringLiteral("update jxc_goods set g_sj=3 where g_sn like 'P%'"));
    tx.commit();
  }
  TF_Spxs_Add picker({target(), draft_.get()});
  QStringList labels;
  for (const QLabel* l : picker.findChildren<QLabel*>()) labels << l->text();
  EXPECT_TRUE(labels.contains(QStringLiteral("可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选")));
  platform::grid::DataGrid* list = picker.activeGrid();
  // On SQLite the rest is read in the background; PostgreSQL's rows come at once.
  if (dm().ADOConn.isSqlite()) {
    EXPECT_LT(list->rowCount(), 600);
  }
  EXPECT_EQ(list->footerText(QStringLiteral("g_sn")), QStringLiteral("商品数："));
  // The footer and recordCount give the size of the whole result, 600, even while rowCount still
  // counts only the rows loaded so far.
  EXPECT_EQ(list->footerText(QStringLiteral("g_name")), QStringLiteral("600"));
  EXPECT_EQ(list->recordCount(), 600);
  // A header click orders the statement: most stock first.
  emit list->sortRequested(QStringLiteral("kc_sl"), Qt::DescendingOrder);
  EXPECT_EQ(list->str(0, QStringLiteral("g_sn")), QStringLiteral("P0599"));
  // The search reaches rows beyond the first ones.
  child<QLineEdit>(&picker, "tkey")->setText(QStringLiteral("p0001"));
  // The key is typed in lower case and still finds P0001, so the search ignores case.
  EXPECT_EQ(list->rowCount(), 1);
  // Clearing the key brings the other goods back; the filtered list has one row, and three are
  // selected next.
  child<QLineEdit>(&picker, "tkey")->clear();
  // Three goods picked with Enter; the staged grid sums 数量 and 总金额 and counts its rows.
  list->selectRows({0, 1, 2});
  child<QLineEdit>(&picker, "tsl")->setText(QStringLiteral("2"));
  QTest::keyClick(list->view(), Qt::Key_Return);  // Enter on the list picks its selection
  auto* staged = child<platform::grid::DataGrid>(&picker, "cxGrid1View");
  EXPECT_EQ(staged->footerText(QStringLiteral("g_name")), QStringLiteral("记录数：3"));
  EXPECT_NEAR(staged->summaryValue(QStringLiteral("ts_sl")), 6, 1e-9);
  // Three goods, 2 of each, at the price of 3 set above: 18.
  EXPECT_NEAR(staged->summaryValue(QStringLiteral("ts_zje")), 3 * 2 * 3, 1e-9);
  QStringList captions;
  for (const platform::grid::GridColumn& c : staged->columns()) captions << c.caption;
  EXPECT_EQ(captions, (QStringList{"商品名称", "单位", "规格型号", "颜色", "单价", "数量", "含税单价", "打折率", "折后价", "总金额"}));
  // The right-button menus; "删除全部(&Z)" asks, and No keeps the rows.
  ASSERT_EQ(list->view()->actions().size(), 1);
  EXPECT_EQ(list->view()->actions().at(0)->text(), QStringLiteral("加入选中商品(&Z)"));
  // The position in the menu matters below: index 1 deletes, index 2 deletes all the rows.
  const QList<QAction*> menu = staged->view()->actions();
  ASSERT_EQ(menu.size(), 3);
  EXPECT_EQ(menu.at(1)->text(), QStringLiteral("删除(&Y)"));
  ScriptedMessages messages;
  // The answers are used in the order they are queued: No for the first trigger, which leaves 3
  // rows, and Yes for the second, which empties both the grid and the table.
  messages.expectQuestion(QStringLiteral("您确定要删除当前全部商品吗！"), false);
  messages.expectQuestion(QStringLiteral("您确定要删除当前全部商品吗！"), true);
  menu.at(2)->trigger();
  EXPECT_EQ(staged->rowCount(), 3);
  menu.at(2)->trigger();
  EXPECT_EQ(staged->rowCount(), 0);
  EXPECT_EQ(testing_support::count(QStringLiteral("select count(*) from jxc_tempspxf2")), 0);
  EXPECT_TRUE(messages.allConsumed());
}

TEST_P(LinesPickerUi, StagedEditsKeepTheCostAndTheMinimumDiscount) {
  receive(QStringLiteral("G1"), 10, 4);
  receive(QStringLiteral("G2"), 10, 3);
  setSetting(QStringLiteral("cs_kc"), 0);
  // The minimum is 0.85, so of the two discounts typed below 0.8 falls under it and 0.9 passes.
  setSetting(QStringLiteral("cs_zdzk"), QStringLiteral("0.85"));
  setSetting(QStringLiteral("cs_hcj"), 1);
  TF_Spxs_Add picker({target(), draft_.get()});
  {
    // Enter in the search box searches; it picks nothing and opens no editor.
    ModalScript noDialog;
    // The picker has to be shown, as a widget in a hidden window cannot hold the keyboard focus.
    picker.show();
    child<QLineEdit>(&picker, "tkey")->setFocus();
    // With goods selected, an Enter that picked by mistake would leave rows behind; without a
    // selection the count of 0 would prove nothing.
    picker.activeList()->selectAll();
    QTest::keyClick(child<QLineEdit>(&picker, "tkey"), Qt::Key_Return);
    EXPECT_TRUE(noDialog.shown().isEmpty());
    EXPECT_EQ(testing_support::count(QStringLiteral("select count(*) from jxc_tempspxf2")), 0);
  }
  picker.activeList()->selectAll();
  picker.pickSelected();
  auto* staged = child<platform::grid::DataGrid>(&picker, "cxGrid1View");
  // G1 is looked up by code, so the test does not rely on the order in which the two goods were
  // staged.
  const int row = staged->locate(QStringLiteral("g_sn"), QStringLiteral("G1"));
  ASSERT_GE(row, 0);
  // cellEdited names the row by its id and not by its position in the grid.
  const QVariant id = staged->value(row, QStringLiteral("id"));
  // Reads the value from the table, not from the grid, to show that an edit was stored. The column
  // name is put into the statement text because a bound parameter can stand only for a value.
  const auto g1 = [](const char* column) {
    return num(QStringLiteral("select %1 from jxc_tempspxf2 where g_sn='G1'").arg(QLatin1String(column)));
  };
  // The total cost follows the quantity.
  emit staged->cellEdited(id, QStringLiteral("ts_sl"), QStringLiteral("5"));
  EXPECT_NEAR(g1("ts_sl"), 5, 1e-9);
  // G1 was received at a cost of 4, so 5 pieces cost 20.
  EXPECT_NEAR(g1("ts_zcb"), 4 * 5, 1e-9);
  // A discount below the minimum is refused and stored as none.
  ScriptedMessages messages;
  messages.expectInfo(QStringLiteral("打折率不能低于最低折扣！"));
  emit staged->cellEdited(id, QStringLiteral("ts_dzl"), QStringLiteral("0.8"));
  EXPECT_NEAR(g1("ts_dzl"), 1, 1e-9);
  EXPECT_TRUE(messages.allConsumed());
  emit staged->cellEdited(id, QStringLiteral("ts_dzl"), QStringLiteral("0.9"));
  EXPECT_NEAR(g1("ts_dzl"), 0.9, 1e-9);
  // Without goods classes the class tab lists nothing.
  dm().execSql(QStringLiteral("delete from jxc_goodsclass where gc_pid<>0"));
  // A second picker, built after the classes are deleted, because the first one was created while
  // they still existed.
  TF_Spxs_Add classless({target(), draft_.get()});
  child<QTabWidget>(&classless, "goodsPages")->setCurrentIndex(1);
  EXPECT_EQ(classless.activeGrid()->rowCount(), 0);
}

TEST_P(LinesPickerUi, ColumnsFollowTheSalePriceRightAndTheSettings) {
  struct Case {
    bool saleRight;
    int tax, discount, colour, priceEdits;
    QStringList hidden, editable;
  };
  // The first case has everything on, and each later one turns a single switch off, so a
  // difference in the columns belongs to that switch.
  const Case cases[] = {
      {true, 1, 1, 1, 1, {}, {"ts_dj", "ts_sl", "ts_taxdj", "ts_dzl"}},
      {false, 1, 1, 1, 1, {"ts_dj", "ts_taxdj", "ts_dzl", "zhj", "ts_zje", "g_sj"}, {"ts_dj", "ts_sl", "ts_taxdj", "ts_dzl"}},
      {true, 0, 1, 1, 1, {"ts_taxdj"}, {"ts_dj", "ts_sl", "ts_taxdj", "ts_dzl"}},
      {true, 1, 0, 1, 1, {"ts_dzl", "zhj"}, {"ts_dj", "ts_sl", "ts_taxdj", "ts_dzl"}},
      {true, 1, 1, 0, 1, {"color_name"}, {"ts_dj", "ts_sl", "ts_taxdj", "ts_dzl"}},
      {true, 1, 1, 1, 0, {}, {"ts_sl", "ts_dzl"}},
  };
  for (const Case& c : cases) {
    setSetting(QStringLiteral("cs_hs"), c.tax);
    setSetting(QStringLiteral("cs_jhzk"), c.discount);
    setSetting(QStringLiteral("cs_cs026"), c.colour);
    setSetting(QStringLiteral("cs_xgdj"), c.priceEdits);
    loginState().canSeeSalePrice = c.saleRight;
    TF_Spxs_Add picker({target(), draft_.get()});
    auto* staged = child<platform::grid::DataGrid>(&picker, "cxGrid1View");
    QStringList hidden;
    for (const platform::grid::GridColumn& col : staged->columns())
      if (!staged->isColumnVisible(col.field)) hidden << col.field;
    // These two are looked up in the goods list as well. A field already found hidden in the
    // staged grid is skipped, so it is not entered twice.
    for (const char* field : {"g_sj", "color_name"})
      if (!picker.activeGrid()->isColumnVisible(QLatin1String(field)) && !hidden.contains(QLatin1String(field)))
        hidden << QLatin1String(field);
    // Both lists are sorted before the comparison, as only the set of hidden columns counts, not
    // their order.
    hidden.sort();
    QStringList expected = c.hidden;
    expected.sort();
    EXPECT_EQ(hidden, expected) << c.saleRight << c.tax << c.discount << c.colour;
    // The editable fields do not follow visibility: without the sale price right the price columns
    // are hidden yet still in this list. Only cs_xgdj takes ts_dj and ts_taxdj out of it.
    EXPECT_EQ(staged->editableFields(), c.editable) << c.priceEdits;
  }
  // The right is kept in the login state and not in the picker, so the loop's changes would
  // otherwise last beyond it.
  loginState().canSeeSalePrice = true;
}

TEST_P(LinesPickerUi, NewGoodsThroughTheGoodsAddDialog) {
  // Both sets of dialogs are installed before the button is clicked, since the click leads through
  // the goods add dialog and then the line editor.
  masterdata::installDocumentDialogs();
  sales::installLineDialogs();
  receive(QStringLiteral("G1"), 10, 4);
  TF_Spxs_Add picker({target(), draft_.get()});
  EXPECT_TRUE(child<QLineEdit>(&picker, "tsl")->styleSheet().contains(QStringLiteral("bold")));
  ModalScript modal;
  QString added;
  modal.then([&](QDialog* d) {
    EXPECT_EQ(d->objectName(), QStringLiteral("TF_Spxxgl_Add"));
    auto* dialog = dynamic_cast<masterdata::GoodsEditDialog*>(d);
    // Leaves the dialog as rejected if it is of another type. The cast to int is needed because a
    // lambda's return statements must agree on one type, and result() returns int.
    if (!dialog) return int(QDialog::Rejected);
    dialog->classTree()->selectKey(2);
    dialog->confirmClass();
    // The code is read only after the class is confirmed and is kept in added, to be compared with
    // the staged row at the end.
    added = d->findChild<QLineEdit*>(QStringLiteral("g_sn"))->text();
    d->findChild<QLineEdit*>(QStringLiteral("g_name"))->setText(QStringLiteral("新螺丝"));
    auto* unit = d->findChild<QComboBox*>(QStringLiteral("ComDw"));
    unit->setCurrentIndex(unit->findText(QStringLiteral("套")));
    QTest::keyClick(d, Qt::Key_F5);
    return d->result();
  });
  // The second step answers the second dialog, the line editor that opens on the new goods, and
  // accepts it unchanged with F5.
  modal.then([](QDialog* d) {
    EXPECT_EQ(d->objectName(), QStringLiteral("TF_Spxs_Sele"));
    QTest::keyClick(d, Qt::Key_F5);
    return d->result();
  });
  // The new goods has no stock: the editor asks before it stages the line.
  testing_support::ScriptedMessages messages;
  messages.expectQuestion(QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?"), true);
  // The click returns only when the whole chain of dialogs is done, so both steps and the answer
  // to the stock question have to be queued before it.
  child<QPushButton>(&picker, "btnAdd")->click();
  EXPECT_TRUE(messages.allConsumed());
  EXPECT_FALSE(added.isEmpty());
  EXPECT_EQ(testing_support::text(QStringLiteral("select g_sn from jxc_tempspxf2")), added);
}

TEST_P(LinesPickerUi, PriceChooserAndPicture) {
  dm().execSql(QStringLiteral("update jxc_goods set g_sj3=17.5 where g_sn='G1'"));
  TF_Spxs_Sele editor(request(LineEditMode::StageAdd));
  ModalScript modal;
  modal.then([](QDialog* d) {
    EXPECT_EQ(d->objectName(), QStringLiteral("TF_Price"));
    // Level 3 stands for g_sj3, set to 17.5 above, and that is the price expected in tgsj.
    if (auto* chooser = qobject_cast<TF_Price*>(d)) chooser->pickLevel(3);
    return d->result();
  });
  // Queued now but used later: the picture dialog opens only when F4 is pressed further down.
  modal.then([](QDialog* d) {
    EXPECT_EQ(d->objectName(), QStringLiteral("TF_Spxxgl_Pic2"));
    return int(QDialog::Rejected);
  });
  child<QPushButton>(&editor, "btnSpsj")->click();
  EXPECT_EQ(child<QLineEdit>(&editor, "tgsj")->text(), QStringLiteral("17.5"));
  // F4 goes to the goods' picture (none kept here).
  testing_support::ScriptedMessages messages;
  messages.expectInfo(QStringLiteral("图片不存在！"));
  QTest::keyClick(&editor, Qt::Key_F4);
  EXPECT_TRUE(messages.allConsumed());
  EXPECT_EQ(child<QPushButton>(&editor, "btnPic")->text(), QStringLiteral("查看图片(F4)"));
}

TEST_P(LinesPickerUi, PricesLockedWithoutTheSetting) {
  setSetting(QStringLiteral("cs_xgdj"), 0);
  TF_Spxs_Sele editor(request(LineEditMode::StageAdd));
  EXPECT_FALSE(child<QLineEdit>(&editor, "tgsj")->isEnabled());
  EXPECT_FALSE(child<QLineEdit>(&editor, "ttaxdj")->isEnabled());
  EXPECT_FALSE(child<QPushButton>(&editor, "btnSpsj")->isEnabled());
  // The three controls above are only disabled and can still be seen; tzje is not shown at all.
  EXPECT_FALSE(child<QLineEdit>(&editor, "tzje")->isVisibleTo(&editor));
}

TEST_P(LinesPickerUi, HistoryFollowsCsActivate) {
  sold("G1", "100001", "100001", 1, 3, 12.5);
  sold("G1", "100002", "100001");
  sold("G1", "100001", "100001", 0);  // saved, not checked: only the gift editor lists it
  struct Case {
    int activate;
    bool gift;
    int rows;
  };
  // The three sales are one checked to the customer, one checked to another customer and one
  // unchecked to the customer. cs_activate 1 limits the list to the customer, giving 1 row, and 0
  // gives 2; the gift editor adds the unchecked sale, making 2 and 3.
  for (const Case& c : {Case{1, false, 1}, Case{0, false, 2}, Case{1, true, 2}, Case{0, true, 3}}) {
    setSetting(QStringLiteral("cs_activate"), c.activate);
    std::unique_ptr<QDialog> editor;
    if (c.gift) editor = std::make_unique<TF_Spxs_Sele2>(request(LineEditMode::StageAdd));
    else editor = std::make_unique<TF_Spxs_Sele>(request(LineEditMode::StageAdd));
    EXPECT_EQ(child<QTableWidget>(editor.get(), "history")->rowCount(), c.rows) << c.activate << c.gift;
  }
  // A double-click on a sale takes its price and quantity.
  setSetting(QStringLiteral("cs_activate"), 1);
  TF_Spxs_Sele editor(request(LineEditMode::StageAdd));
  auto* history = child<QTableWidget>(&editor, "history");
  // With cs_activate at 1 this editor lists a single sale, so row 0 is certain to be the one of 3
  // pieces at 12.5.
  emit history->cellDoubleClicked(0, 0);
  EXPECT_EQ(child<QLineEdit>(&editor, "tgsj")->text(), QStringLiteral("12.5"));
  EXPECT_EQ(child<QLineEdit>(&editor, "tsl")->text(), QStringLiteral("3"));
}

TEST_P(LinesPickerUi, BatchTabUnderFifo) {
  setSetting(QStringLiteral("cs_cs032"), 1);
  receive(QStringLiteral("G1"), 4, 7);
  receive(QStringLiteral("G1"), 6, 9);
  TF_Spxs_Sele editor(request(LineEditMode::StageAdd));
  auto* batches = child<QTableWidget>(&editor, "cxGridXjxc");
  // Stops the test here if a batch is missing, as item(1, 1) would then be null and is
  // dereferenced below.
  ASSERT_EQ(batches->rowCount(), 2);
  // The editor starts on the first batch received, 4 pieces at 7.
  EXPECT_EQ(child<QLineEdit>(&editor, "tsysl")->text(), QStringLiteral("4"));
  // Rows count from 0, so this takes the second batch, 6 pieces at 9.
  editor.takeLot(1);
  EXPECT_EQ(child<QLineEdit>(&editor, "pcdjh")->text(), batches->item(1, 1)->text());
  EXPECT_EQ(child<QLineEdit>(&editor, "tsysl")->text(), QStringLiteral("6"));
  QTest::keyClick(&editor, Qt::Key_F5);
  ASSERT_EQ(editor.result(), QDialog::Accepted);
  // The cost is 9, from the batch chosen by hand; the batch offered first would have given 7.
  EXPECT_NEAR(num(QStringLiteral("select ts_cbj from jxc_tempspxf2")), 9, 1e-8);
  EXPECT_EQ(testing_support::text(QStringLiteral("select gl_djh2 from jxc_tempspxf2")), batches->item(1, 1)->text());
}

}  // namespace
