// The goods catalogue offscreen: searching both ways, class clicks, disabled goods, the footer,
// copy and paste, the batch commands through their dialogs, the prints and the class move.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include "catalogfixture.h"
#include "core/loginstate.h"
#include "core/ui/numberedit.h"
#include "db/bookstatements.h"
#include "documents/ui/classtree.h"
#include "masterdata/pictures.h"
#include "masterdata/ui/goodsclasstree.h"
#include "masterdata/ui/masterdatascreens.h"
#include "masterdata/ui/spxxgl.h"
#include "masterdata/ui/spxxgl_edit.h"
#include "masterdata/ui/spxxgl_tools.h"
#include "platform/paths.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "support/testsupport.h"

namespace {

using mdtest::CatalogueTest;
using mdtest::ModalScript;
using testing_support::ScriptedMessages;

// Gives each test four goods in a small class tree: A1 in class 1000, B1 in its sub-class 1000100,
// C1 in class 1001, and the disabled D1 in class 1000. The helpers read or drive the catalogue
// through its grid, menu and class tree.
class SpxxglTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    // The base SetUp may skip the test, but that only leaves the base function, so the goods must
    // not be added without this check.
    if (IsSkipped()) return;
    // The last two numbers are the stock and the sale price. The stocks 5, 7, 11 and 100 give a
    // different total for each combination of goods, so a total tells exactly which ones were
    // counted.
    goods({"A1", "扳手", "1000", 5, 10});
    goods({"B1", "锤子", "1000100", 7, 20});
    goods({"C1", "钳子", "1001", 11, 30});
    goods({"D1", "旧扳手", "1000", 100, 5, true});
  }
  // Returns the codes in display order. All rows are fetched first, because the row count covers
  // only what the grid has loaded.
  static QStringList shown(TF_Spxxgl& s) {
    s.grid()->fetchAll();
    QStringList codes;
    for (int r = 0; r < s.grid()->rowCount(); ++r) codes << s.grid()->str(r, QStringLiteral("g_sn"));
    return codes;
  }
  // Does not fetch, so it finds only codes among the rows already loaded. The current row is set
  // first because moving it may replace a selection; the multi-row selection therefore has to come
  // last. Without a match the current row becomes -1.
  static void selectCodes(TF_Spxxgl& s, const QStringList& codes) {
    QList<int> rows;
    for (int r = 0; r < s.grid()->rowCount(); ++r)
      if (codes.contains(s.grid()->str(r, QStringLiteral("g_sn")))) rows << r;
    s.grid()->setCurrentRow(rows.value(0, -1));
    s.grid()->selectRows(rows);
  }
  static QAction* action(TF_Spxxgl& s, const char* name) {
    auto* a = s.popupMenu()->findChild<QAction*>(QLatin1String(name));
    // findChild sees only actions the menu owns. An action that was merely added to the menu has
    // another parent and is found by walking the menu's action list.
    if (!a)
      for (QAction* each : s.popupMenu()->actions())
        if (each->objectName() == QLatin1String(name)) a = each;
    EXPECT_NE(a, nullptr) << name;
    return a;
  }
  // Selecting the key and then calling showClass stands for the user's click on a class.
  static void clickClass(TF_Spxxgl& s, qint64 key) {
    s.classTree()->selectKey(key);
    s.showClass();
  }
};

TEST_P(SpxxglTest, SearchFiltersAsTypedOrRequeriesOnEnter) {
  for (const bool enter : {false, true}) {
    SCOPED_TRACE(enter ? "cs_hcj on" : "cs_hcj off");
    // The setting is stored before the catalogue is created, and each round works on a new one.
    testing_support::setSetting(QStringLiteral("cs_hcj"), enter ? 1 : 0);
    TF_Spxxgl s;
    EXPECT_EQ(shown(s), (QStringList{"A1", "B1", "C1"}));
    s.searchBox()->setText(QStringLiteral("扳"));
    if (enter) {
      EXPECT_EQ(shown(s), (QStringList{"A1", "B1", "C1"}));  // nothing until Enter
      QTest::keyClick(s.searchBox(), Qt::Key_Return);
    }
    // 扳 also occurs in the name of D1, which stays out because it is disabled.
    EXPECT_EQ(shown(s), QStringList{"A1"});
    EXPECT_DOUBLE_EQ(s.stockTotal(), enter ? 5 + 7 + 11 : 5);  // the remembered text is the grid filter's
    // The box ticked reads the list again with the text and the disabled goods.
    s.showDisabledBox()->setChecked(true);
    EXPECT_EQ(shown(s), (QStringList{"A1", "D1"}));
    s.searchBox()->clear();
    // With cs_hcj on, clearing the box changes nothing by itself; Enter is needed to drop the
    // remembered text before the box is unticked.
    if (enter) QTest::keyClick(s.searchBox(), Qt::Key_Return);
    s.showDisabledBox()->setChecked(false);
    EXPECT_EQ(shown(s), (QStringList{"A1", "B1", "C1"}));
  }
}

TEST_P(SpxxglTest, ClassClickShowsTheSubtreeAndTheFooterFollows) {
  for (const bool enter : {false, true}) {
    SCOPED_TRACE(enter ? "cs_hcj on" : "cs_hcj off");
    testing_support::setSetting(QStringLiteral("cs_hcj"), enter ? 1 : 0);
    TF_Spxxgl s;
    // The key after the root is the class with the code 1000, so its subtree holds A1 and, through
    // the sub-class, B1.
    clickClass(s, masterdata::goodsclasses::kRootKey + 1);
    EXPECT_EQ(shown(s), (QStringList{"A1", "B1"}));
    EXPECT_DOUBLE_EQ(s.stockTotal(), 5 + 7);  // the disabled D1 is never counted
    clickClass(s, subClassKey);
    EXPECT_EQ(shown(s), QStringList{"B1"});
    clickClass(s, masterdata::goodsclasses::kRootKey);
    EXPECT_EQ(shown(s), (QStringList{"A1", "B1", "C1"}));
    // The footer is read only after the pending events have been handled, so an update queued by
    // the class click has taken place.
    QCoreApplication::processEvents();
    EXPECT_EQ(s.grid()->footerText(QStringLiteral("g_sn")), QStringLiteral("商品合计:3"));
    // 5 + 7 + 11, shown with two decimals.
    EXPECT_EQ(s.grid()->footerText(QStringLiteral("g_kc")), QStringLiteral("23.00"));
  }
}

TEST_P(SpxxglTest, DisabledGoodsAndTheBuiltInOneOnlyWithTheBox) {
  TF_Spxxgl s;
  EXPECT_FALSE(shown(s).contains("D1"));
  EXPECT_FALSE(shown(s).contains("00000000"));
  s.showDisabledBox()->setChecked(true);
  EXPECT_TRUE(shown(s).contains("D1"));
  EXPECT_TRUE(shown(s).contains("00000000"));
  // Disabling the current goods ticks the box and shows it disabled.
  s.showDisabledBox()->setChecked(false);
  // locate also makes the found row current, and toggleDisabled works on the current row.
  s.grid()->locate(QStringLiteral("g_sn"), QStringLiteral("C1"));
  s.toggleDisabled();
  // Without the ticked box the goods just disabled would vanish from the list.
  EXPECT_TRUE(s.showDisabledBox()->isChecked());
  ASSERT_GE(s.grid()->locate(QStringLiteral("g_sn"), QStringLiteral("C1")), 0);
  EXPECT_EQ(s.grid()->currentStr(QStringLiteral("g_jy")), "1");
  // The batch disable flips each selected goods.
  selectCodes(s, {"A1", "C1"});
  ScriptedMessages boxes;
  boxes.expectQuestion(masterdata::catalogue::kBatchDisableQuestion, true);
  s.batchDisable();
  // A1 was enabled and C1 disabled, so one batch moves them in opposite directions instead of
  // disabling both.
  EXPECT_EQ(value(QStringLiteral("select g_jy from jxc_goods where g_sn='A1'")), "1");
  EXPECT_EQ(value(QStringLiteral("select g_jy from jxc_goods where g_sn='C1'")), "0");
  EXPECT_TRUE(boxes.allConsumed());
}

TEST_P(SpxxglTest, CopyPastePrefillsAndFixedCostCountsTheSelection) {
  TF_Spxxgl s;
  EXPECT_FALSE(s.pasteEnabled());
  s.grid()->locate(QStringLiteral("g_sn"), QStringLiteral("C1"));
  s.copyGoods();
  EXPECT_TRUE(s.pasteEnabled());
  ModalScript modal;
  QString prefilled;
  // The handler only notes the name the dialog opened with and rejects it, so nothing is stored.
  // It stays registered and serves the plain add below too.
  modal.on(QStringLiteral("TF_Spxxgl_Add"), [&](QDialog* d) {
    prefilled = d->findChild<QLineEdit*>(QStringLiteral("g_name"))->text();
    return int(QDialog::Rejected);
  });
  s.pasteGoods();
  EXPECT_EQ(prefilled, "钳子");
  // A copied goods can be pasted once; the paste uses it up even though the dialog was rejected.
  EXPECT_FALSE(s.pasteEnabled());
  s.addGoods();  // a plain add starts empty
  EXPECT_EQ(prefilled, "");

  selectCodes(s, {"A1", "B1", "C1"});
  ScriptedMessages boxes;
  // The question and the result message are scripted before the command runs, since both appear
  // during the call.
  boxes.expectQuestion(masterdata::catalogue::kFixedCostOnQuestion, true);
  boxes.expectInfo(QStringLiteral("成功设置：3  个商品预设进价作为销售成本价。"));
  s.setFixedCost(true);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goods where g_gdcbj=1")), 3);
  EXPECT_TRUE(boxes.allConsumed());
}

TEST_P(SpxxglTest, DeleteRefusesWithTheDocumentNumberAndBatchDeleteReports) {
  // One document line that names A1 is enough to make it a goods in use, and its number is the one
  // quoted in both refusals.
  dm().execSql(QStringLiteral("insert into jxc_cgsp (gl_djh,g_sn) values ('CD2612120001','A1')"));
  TF_Spxxgl s;
  s.grid()->locate(QStringLiteral("g_sn"), QStringLiteral("A1"));
  ScriptedMessages boxes;
  boxes.expectInfo(QStringLiteral("该商品已发生过业务，单据号：CD2612120001 不能删除！"));
  s.deleteGoods();
  // A1 is refused and B1 goes: a batch carries on past a goods it cannot delete and counts only
  // the deleted ones.
  selectCodes(s, {"A1", "B1"});
  ModalScript modal;
  QString lines;
  modal.on(QStringLiteral("TF_Spxxgl_Dele"), [&](QDialog* d) {
    // These expectations are added inside the handler, because the boxes appear only when the
    // dialog is confirmed.
    boxes.expectQuestion(masterdata::goods::kBatchDeleteQuestion, true);
    boxes.expectInfo(QStringLiteral("成功删除：1  个商品信息。"));
    static_cast<TF_Spxxgl_Dele*>(d)->confirm();
    lines = static_cast<TF_Spxxgl_Dele*>(d)->resultBox()->toPlainText();
    // The dialog ends as rejected although B1 is already deleted, and the list must still be read
    // again without it.
    return int(QDialog::Rejected);
  });
  s.batchDelete();
  EXPECT_EQ(lines, QStringLiteral("商品编号：A1 商品名称：扳手  已发生过业务，单据号：CD2612120001 不能删除！"));
  EXPECT_EQ(shown(s), (QStringList{"A1", "C1"}));
  EXPECT_TRUE(boxes.allConsumed());
}

TEST_P(SpxxglTest, BatchToolsThroughTheirDialogs) {
  TF_Spxxgl s;
  ScriptedMessages boxes;
  ModalScript modal;
  // Change class: a class must be clicked, the codes stay.
  selectCodes(s, {"A1", "C1"});
  modal.on(QStringLiteral("TF_Spxxgl_Class"), [&](QDialog* d) {
    auto* dialog = static_cast<TF_Spxxgl_Class*>(d);
    boxes.expectInfo(QStringLiteral("请选择商品类别！"));
    // No class has been clicked yet, so F5 only brings the message and the dialog stays usable for
    // the next steps.
    QTest::keyClick(dialog, Qt::Key_F5);
    QTreeWidgetItem* item = dialog->tree()->itemOfKey(subClassKey);
    dialog->tree()->setCurrentItem(item);
    // Setting the current item does not emit itemClicked, so the click is sent by hand; the dialog
    // asks for a clicked class, not merely a current one.
    emit dialog->tree()->itemClicked(item, 0);
    dialog->confirm();
    return dialog->result();
  });
  s.changeClass();
  // From here on A1, B1 and C1 share the class 1000100, which the price level step further down
  // depends on.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goods where gc_sn='1000100' and g_sn in ('A1','C1')")), 2);

  // Minimum stock of the selection.
  selectCodes(s, {"A1", "B1"});
  modal.on(QStringLiteral("TF_Spxxgl_Zdkc"), [&](QDialog* d) {
    d->findChild<NumberEdit*>(QStringLiteral("tsl"))->setValue(4);
    boxes.expectQuestion(masterdata::catalogue::kMinimumStockQuestion, true);
    boxes.expectInfo(QStringLiteral("成功修改：2  个商品信息。"));
    QTest::keyClick(d, Qt::Key_F5);
    return d->result();
  });
  s.minimumStock();
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goods where g_zdkc=4")), 2);

  // Price level of the current goods' class, as the dialog opens: level 1 = sale price × 1.
  s.grid()->locate(QStringLiteral("g_sn"), QStringLiteral("B1"));
  modal.on(QStringLiteral("TF_Spxxgl_Pfj"), [&](QDialog* d) {
    // The factor is changed to 0.5, so level 1 becomes half the sale price: B1 20 × 0.5 = 10, C1
    // 30 × 0.5 = 15 and A1 10 × 0.5 = 5. Only B1 is current, but the whole class is repriced, and
    // A1 and C1 belong to it since the class change above.
    d->findChild<NumberEdit*>(QStringLiteral("tjgbl"))->setValue(0.5);
    QTest::keyClick(d, Qt::Key_F5);
    return d->result();
  });
  s.priceLevel();
  EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select g_sj1 from jxc_goods where g_sn='B1'")), 10);
  EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select g_sj1 from jxc_goods where g_sn='C1'")), 15);
  EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select g_sj1 from jxc_goods where g_sn='A1'")), 5);

  // Short code.
  s.grid()->locate(QStringLiteral("g_sn"), QStringLiteral("C1"));
  modal.on(QStringLiteral("TF_Spxxgl_JmModi"), [&](QDialog* d) {
    d->findChild<QLineEdit*>(QStringLiteral("tjm"))->setText(QStringLiteral(" qz "));
    QTest::keyClick(d, Qt::Key_F5);
    return d->result();
  });
  s.shortCode();
  // The blanks are trimmed and the letters turned to upper case before storing.
  EXPECT_EQ(value(QStringLiteral("select g_jm from jxc_goods where g_sn='C1'")), "QZ");
  // The same goods is still current after the change.
  EXPECT_EQ(s.grid()->currentStr(QStringLiteral("g_sn")), "C1");
  EXPECT_TRUE(boxes.allConsumed());
}

// A price tag carries the goods' preset sale price only for an operator who may see it: the
// tag's template gets the column empty otherwise.
TEST_P(SpxxglTest, APriceTagCarriesThePriceOnlyWithTheSaleRight) {
  // The tag templates come from the report folder, which has to be in place before a report is
  // prepared.
  platform::paths::installShippedFolder(QStringLiteral("report"));
  // All goods get the same price, so the check does not depend on which of them the first tag
  // shows.
  books::exec(QStringLiteral("update jxc_goods set g_sj=52.19"));
  for (const bool sale : {true, false}) {
    SCOPED_TRACE(sale ? "with the sale right" : "without the sale right");
    // The right is set before the catalogue is created, and both ways of choosing the goods are
    // tried under it.
    loginState().canSeeSalePrice = sale;
    TF_Spxxgl s;
    for (const bool all : {true, false}) {
      platform::report::Report tags;
      ASSERT_TRUE(s.preparePriceTags(tags, all));
      ASSERT_GE(tags.lines().rowCount(), 1);
      // Checked twice: in the data handed to the template and in the rendered page, so a price
      // cannot slip in by either way.
      EXPECT_EQ(tags.lines().value(0, QStringLiteral("g_sj")).isEmpty(), !sale);
      const platform::report::ReportDocument page = tags.render();
      EXPECT_EQ(page.pageShows(0, QStringLiteral("52.19"), true), sale);
    }
  }
}

TEST_P(SpxxglTest, PriceTagsOfAClassOrASearchAndTheListToPdf) {
  platform::paths::installShippedFolder(QStringLiteral("report"));
  TF_Spxxgl s;
  clickClass(s, masterdata::goodsclasses::kRootKey + 1);
  platform::report::Report tags;
  ASSERT_TRUE(s.preparePriceTags(tags, true));
  ASSERT_EQ(tags.lines().rowCount(), 1);  // the class only, not its sub-class
  EXPECT_EQ(tags.lines().value(0, QStringLiteral("g_sn")), "A1");
  // A text in the search box takes the place of the class as the choice of tags, although the
  // class is still selected.
  s.searchBox()->setText(QStringLiteral("子"));
  ASSERT_TRUE(s.preparePriceTags(tags, true));
  EXPECT_EQ(tags.lines().rowCount(), 2);  // 锤子 and 钳子, whatever the class
  selectCodes(s, {"B1", "C1"});
  ASSERT_TRUE(s.preparePriceTags(tags, false));
  EXPECT_EQ(tags.lines().rowCount(), 2);

  s.searchBox()->clear();
  clickClass(s, masterdata::goodsclasses::kRootKey + 1);
  platform::report::Report list;
  ASSERT_TRUE(s.prepareListPrint(list));
  EXPECT_EQ(list.variable(QStringLiteral("goodsclass")), "默认类别");
  // The list print takes the sub-class along, A1 and B1, whereas the price tags of the same class
  // held A1 alone.
  EXPECT_EQ(list.lines().rowCount(), 2);
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("spxxgl.pdf"));
  ASSERT_TRUE(list.exportPdf(pdf));
  // The size only shows that a real file was written; its contents are checked on the rendered
  // document below.
  EXPECT_GT(QFile(pdf).size(), 1000);
  const platform::report::ReportDocument doc = list.render();
  EXPECT_TRUE(doc.pageShows(0, QStringLiteral("扳手"), true));
  EXPECT_TRUE(doc.pageShows(0, QStringLiteral("锤子"), true));
  EXPECT_FALSE(doc.pageShows(0, QStringLiteral("钳子"), true));
}

// From the menu's factory: find a class, add a goods into it, modify it, move the class.
TEST_P(SpxxglTest, OpenFindAddModifyAndMoveAClass) {
  // The factory is called without a parent, so the unique_ptr is the sole owner of the dialog.
  std::unique_ptr<QDialog> screen(masterdata::masterDataScreens().value(QStringLiteral("TF_Spxxgl"))(nullptr));
  auto& s = *qobject_cast<TF_Spxxgl*>(screen.get());
  EXPECT_EQ(s.windowTitle(), QStringLiteral("商品信息管理"));
  QTest::keyClicks(s.findChild<QLineEdit*>(QStringLiteral("tlbname")), QStringLiteral("w"));  // 五金's short code
  ASSERT_TRUE(s.classTree()->currentRow());
  EXPECT_EQ(s.classTree()->currentRow()->name, "五金");

  ModalScript modal;
  QString added;
  modal.on(QStringLiteral("TF_Spxxgl_Add"), [&](QDialog* d) {
    auto* dialog = static_cast<masterdata::GoodsEditDialog*>(d);
    dialog->classTree()->selectKey(topClassKey);
    // Selecting the class in the dialog's tree is not enough; it has to be confirmed before the
    // goods is saved.
    dialog->confirmClass();
    dialog->findChild<QLineEdit*>(QStringLiteral("g_name"))->setText(QStringLiteral("卷尺"));
    auto* unit = dialog->findChild<QComboBox*>(QStringLiteral("ComDw"));
    unit->setCurrentIndex(unit->findText(QStringLiteral("盒")));
    dialog->save();
    added = dialog->savedCode();
    // The goods is saved although the result is rejected. The catalogue must still show it and
    // make it current, as the checks after addGoods require.
    return int(QDialog::Rejected);
  });
  s.addGoods();
  ASSERT_FALSE(added.isEmpty());
  EXPECT_EQ(s.grid()->currentStr(QStringLiteral("g_sn")), added);
  EXPECT_EQ(s.grid()->currentStr(QStringLiteral("gc_name")), "五金");

  modal.on(QStringLiteral("TF_Spxxgl_Modi"), [&](QDialog* d) {
    d->findChild<QLineEdit*>(QStringLiteral("g_name"))->setText(QStringLiteral("钢卷尺"));
    static_cast<masterdata::GoodsEditDialog*>(d)->save();
    return d->result();
  });
  s.modifyGoods();
  EXPECT_EQ(s.grid()->currentStr(QStringLiteral("g_sn")), added);
  // Modifying keeps the code, so the same row is found again and carries the new name.
  EXPECT_EQ(s.grid()->currentStr(QStringLiteral("g_name")), "钢卷尺");

  // The class 五金 moves under 默认类别: its goods follow the new code.
  s.classTree()->selectKey(topClassKey);
  ScriptedMessages boxes;
  modal.on(QStringLiteral("TF_Spxxgl_Move"), [&](QDialog* d) {
    auto* dialog = static_cast<TF_Spxxgl_Move*>(d);
    // The class itself is tried as the target first. The refusal leaves the dialog open, so a
    // second target can be chosen in the same run.
    dialog->tree()->setCurrentItem(dialog->tree()->itemOfKey(topClassKey));
    boxes.expectInfo(QStringLiteral("移动的类别不能与目标类别相同，请选择其他类别！"));
    dialog->confirm();
    dialog->tree()->setCurrentItem(dialog->tree()->itemOfKey(masterdata::goodsclasses::kRootKey + 1));
    boxes.expectInfo(masterdata::goodsclasses::kMovedText);
    dialog->confirm();
    return dialog->result();
  });
  // The signal replaces a click on the tree's move item and runs the whole dialog before it
  // returns.
  emit s.classTree()->moveRequested();
  // 1000100 is already taken under class 1000, so the moved class gets the next code, 1000101.
  EXPECT_EQ(value(QStringLiteral("select gc_sn from jxc_goodsclass where gc_key=?"), {topClassKey}), "1000101");
  // The two goods are C1 and the newly added one; both follow the class to its new code.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goods where gc_sn='1000101'")), 2);
  s.grid()->fetchAll();
  ASSERT_GE(s.grid()->locate(QStringLiteral("g_sn"), added), 0);
  EXPECT_EQ(s.grid()->currentStr(QStringLiteral("gc_sn")), "1000101");
  EXPECT_TRUE(boxes.allConsumed());
}

TEST_P(SpxxglTest, SortingRereadsTheListInTheColumnsOrder) {
  TF_Spxxgl s;
  // Descending stock is 11, 7, 5, the reverse of the opening order.
  emit s.grid()->sortRequested(QStringLiteral("g_kc"), Qt::DescendingOrder);
  EXPECT_EQ(shown(s), (QStringList{"C1", "B1", "A1"}));
  emit s.grid()->sortRequested(QString(), Qt::AscendingOrder);  // no sorted column: unchanged
  EXPECT_EQ(shown(s), (QStringList{"C1", "B1", "A1"}));
  // The filter of a typed search stays over the sorted rows.
  testing_support::setSetting(QStringLiteral("cs_hcj"), 0);
  s.searchBox()->setText(QStringLiteral("子"));
  emit s.grid()->sortRequested(QStringLiteral("g_name"), Qt::AscendingOrder);
  // Both names containing 子 remain. Only their number is checked, not their order.
  EXPECT_EQ(shown(s).size(), 2);
}

// Without a warehouse nothing opens; the imports go through their hook with the selected class
// and a successful import reads the list again; the export writes the shown rows.
TEST_P(SpxxglTest, NoWarehouseImportHookAndExport) {
  // The catalogue is open before the warehouses are deleted, so the check must be made when the
  // command runs, not when the screen opens.
  TF_Spxxgl s;
  {
    dm().execSql(QStringLiteral("delete from jxc_ckxx"));
    ScriptedMessages boxes;
    ModalScript modal;
    boxes.expectInfo(QStringLiteral("请先添加仓库信息！"));
    s.addGoods();
    EXPECT_TRUE(modal.shown.isEmpty());
    EXPECT_TRUE(boxes.allConsumed());
  }
  // The hook is shared by the whole program, so the previous one is kept and put back; otherwise
  // later code would call a lambda whose captured locals are gone.
  const masterdata::GoodsImport previous = masterdata::goodsImport();
  QString classGiven;
  masterdata::goodsImport() = [&](QWidget*, masterdata::GoodsImportKind kind, const QString& classSn) {
    classGiven = classSn;
    if (kind == masterdata::GoodsImportKind::Goods) goods({"N1", "新货", "1000"});
    return kind == masterdata::GoodsImportKind::Goods;
  };
  clickClass(s, subClassKey);
  s.openImport(masterdata::GoodsImportKind::Goods);
  masterdata::goodsImport() = previous;
  EXPECT_EQ(classGiven, "1000100");
  // N1 lies in class 1000, outside the selected sub-class, so the root is chosen before looking
  // for it.
  clickClass(s, masterdata::goodsclasses::kRootKey);
  EXPECT_TRUE(shown(s).contains("N1"));

  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("goods.csv"));
  // Setting a chooser returns the one before it, which is restored straight after the export. The
  // given path replaces the file dialog.
  const auto chooser = platform::grid::DataGrid::setSaveFileChooser([&](QWidget*, const QString&) { return file; });
  s.exportList();
  platform::grid::DataGrid::setSaveFileChooser(chooser);
  QFile csv(file);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(csv.readAll());
  EXPECT_TRUE(text.contains(QStringLiteral("商品编码")));
  EXPECT_TRUE(text.contains(QStringLiteral("新货")));
}

// With "单击显示图片" a row with a picture shows it in the box, one without hides the box; the
// viewer opens for the current goods.
TEST_P(SpxxglTest, PictureBoxFollowsTheClickedRow) {
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  // The picture is stored under the code of B1 before the catalogue opens; A1 and C1 have none.
  ASSERT_FALSE(masterdata::pictures::saveFrame(image, QStringLiteral("B1")).isEmpty());
  TF_Spxxgl s;
  auto* box = s.findChild<QLabel*>(QStringLiteral("Image1"));
  ASSERT_NE(box, nullptr);
  s.grid()->locate(QStringLiteral("g_sn"), QStringLiteral("B1"));
  EXPECT_TRUE(box->isHidden());  // the check box is off
  s.findChild<QCheckBox*>(QStringLiteral("chkPic"))->setChecked(true);
  // The current row is moved away and back, because the box is judged here by a change of row
  // after the tick.
  s.grid()->locate(QStringLiteral("g_sn"), QStringLiteral("A1"));
  s.grid()->locate(QStringLiteral("g_sn"), QStringLiteral("B1"));
  EXPECT_FALSE(box->isHidden());
  s.grid()->locate(QStringLiteral("g_sn"), QStringLiteral("C1"));
  EXPECT_TRUE(box->isHidden());
  ModalScript modal;
  s.grid()->locate(QStringLiteral("g_sn"), QStringLiteral("B1"));
  s.viewPicture();
  // No handler is registered for the viewer; its opening is still recorded by name.
  EXPECT_EQ(modal.shown, QStringList{QStringLiteral("TF_Spxxgl_Pic2")});
}

// The columns shown follow the settings and the operator's rights.
TEST_P(SpxxglTest, ColumnsFollowSettingsAndRights) {
  struct Case {
    const char* setting;  // "" for a rights case
    const char* field;
  };
  // Each pair names a setting and a column that depends on it; g_sj3 is checked as one example for
  // cs_cs013.
  const Case settings[] = {{"cs_cs026", "color_name"}, {"cs_cs012", "hj_name"}, {"cs_cs003", "fzkc"},
                           {"cs_cs013", "g_sj3"},      {"cs_lsj", "g_lsj"},     {"cs_rgf", "g_rgf"}};
  for (const Case& c : settings) {
    SCOPED_TRACE(c.setting);
    for (const int on : {0, 1}) {
      testing_support::setSetting(QString::fromLatin1(c.setting), on);
      // A new catalogue is created for each value, after the setting is stored, as the columns are
      // checked right after opening.
      TF_Spxxgl s;
      EXPECT_EQ(s.grid()->isColumnVisible(QString::fromLatin1(c.field)), on == 1);
    }
  }
  testing_support::setSetting(QStringLiteral("cs_cgyh"), 1);
  loginState().canSeeCostPrice = false;
  loginState().canSeeSalePrice = true;
  {
    TF_Spxxgl s;  // the administrator sees the stock even when operators are bound to warehouses
    EXPECT_FALSE(s.grid()->isColumnVisible(QStringLiteral("g_jj")));
    EXPECT_TRUE(s.grid()->isColumnVisible(QStringLiteral("g_sj")));
    // The fixed cost mark is hidden together with the cost price, since both need the cost right.
    EXPECT_FALSE(s.grid()->isColumnVisible(QStringLiteral("g_gdcbj")));
    EXPECT_TRUE(s.grid()->isColumnVisible(QStringLiteral("g_kc")));
  }
  // With cs_cgyh still on, changing the role is enough to hide the stock column in the next
  // catalogue.
  loginState().roleSn = QStringLiteral("100002");
  TF_Spxxgl s;
  EXPECT_FALSE(s.grid()->isColumnVisible(QStringLiteral("g_kc")));
}

// The layout command stores the list's columns under "spxxgl"; the next catalogue restores
// them.  The tree's move item is offered for a class, not for the root.
TEST_P(SpxxglTest, LayoutIsKeptAndTheMoveItemNeedsAClass) {
  {
    // The inner block destroys this catalogue before the next one opens, so the hidden column can
    // only come back from the stored layout.
    TF_Spxxgl s;
    loginState().gridLayoutConfirmed = QStringLiteral("1");  // the hint was confirmed
    // The menu brings its captions up to date when it is about to show; the signal is emitted by
    // hand because the menu never opens here.
    emit s.popupMenu()->aboutToShow();
    EXPECT_EQ(action(s, "btnRLayout")->text(), QStringLiteral("保存当前列表布局(&B)"));
    s.grid()->setColumnVisible(QStringLiteral("g_bz"), false);
    ScriptedMessages boxes;
    boxes.expectInfo(QStringLiteral("布局调整成功！"));
    s.layoutCommand();
    EXPECT_TRUE(boxes.allConsumed());
    emit s.popupMenu()->aboutToShow();
    // After saving, the same item offers to define the layout again, so its caption tells which of
    // the two steps comes next.
    EXPECT_EQ(action(s, "btnRLayout")->text(), QStringLiteral("定义列表布局(&B)"));
  }
  TF_Spxxgl s;
  EXPECT_FALSE(s.grid()->isColumnVisible(QStringLiteral("g_bz")));
  // Only the hidden column is affected; a column left visible comes back visible.
  EXPECT_TRUE(s.grid()->isColumnVisible(QStringLiteral("g_name")));

  QMenu* menu = s.classTree()->commandMenu();
  QAction* move = nullptr;
  for (QAction* a : menu->actions())
    if (a->objectName() == QStringLiteral("actMove")) move = a;
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->text(), QStringLiteral("类别移动(&Z)"));
  s.classTree()->selectKey(masterdata::goodsclasses::kRootKey);
  // The selection is made from code, so the commands are updated explicitly before the item's
  // state is read.
  s.classTree()->updateCommands();
  EXPECT_FALSE(move->isEnabled());
  s.classTree()->selectKey(topClassKey);
  s.classTree()->updateCommands();
  EXPECT_TRUE(move->isEnabled());
}

VERINTO_ENGINES(SpxxglTest);

}  // namespace
