/*
 * Drives the import dialogs the way an operator would, from a written workbook to the rows in the
 * database. Most tests call the hook a list screen uses, and a ModalScript handler registered
 * under the dialog's object name then works the dialog in place of a user. Inside it,
 * ScriptedMessages states which boxes must appear before the step that raises them. Once the hook
 * returns, the tables are queried for what the import stored. Two tests build a wizard directly,
 * to check its class step and its handling of a bad file.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>

#include "importfixture.h"
#include "masterdata/ui/ghsgl_import.h"
#include "masterdata/ui/goodsimports.h"
#include "masterdata/ui/partnerscreens.h"
#include "masterdata/ui/spxxgl_import.h"
#include "masterdata/ui/spxxgl_importside.h"
#include "platform/messages.h"
#include "support/testsupport.h"

namespace {

using masterdata::GoodsImportKind;
using masterdata::partners::Kind;
using testing_support::ScriptedMessages;

class ImportScreensTest : public mdtest::ImportTest {};

// The catalogue's hook opens the goods wizard: root class (class per row), the map read from
// the titles, "全选" switching "导入", the walk and its summary; true since goods came in.
TEST_P(ImportScreensTest, TheCatalogueOpensTheGoodsWizard) {
  // Six titles, and two rows that differ where it counts: W1 names a class and W2 leaves it empty.
  // With the class taken from each row, W1 is imported and W2 fails.
  const QString path = workbook(QStringLiteral("goods"),
                                {QStringLiteral("商品编码"), QStringLiteral("商品名称"), QStringLiteral("单位"),
                                 QStringLiteral("商品类别"), QStringLiteral("期初库存"), QStringLiteral("预设进价")},
                                {{"W1", "向导货", "个", "默认类别", "4", "2"}, {"W2", "无类", "个", "", "1", "1"}});
  mdtest::ModalScript modal;
  // The handler runs inside the modal call, so it must finish the import before it returns. The
  // object name is what justifies the static_cast.
  modal.on(QStringLiteral("TF_Spxxgl_Import"), [&](QDialog* d) {
    auto* w = static_cast<masterdata::TF_Spxxgl_Import*>(d);
    w->start();
    EXPECT_TRUE(w->chooseClass(QString()));  // the root: the class of each row
    w->toMapping();
    EXPECT_TRUE(w->openWorkbook(path));
    // One mapping row for each title of the workbook.
    EXPECT_EQ(w->mapping().size(), 6);
    w->findChild<QCheckBox*>(QStringLiteral("chkAuto"))->setChecked(false);
    w->stageRows();
    EXPECT_EQ(w->stagedRows().size(), 2u);
    auto* all = w->findChild<QCheckBox*>(QStringLiteral("chkAll"));
    auto* importButton = w->findChild<QPushButton*>(QStringLiteral("btnImport"));
    // Unticking everything must disable the import button; ticking again brings both rows back, so
    // the summary counts no cancelled row.
    all->setChecked(false);
    EXPECT_FALSE(importButton->isEnabled());
    all->setChecked(true);
    EXPECT_TRUE(importButton->isEnabled());
    // Set up before the click, because the click runs the import and shows its summary before it
    // returns.
    ScriptedMessages messages;
    // The counts must add up: 2 rows are 1 imported, 1 failed and 0 cancelled.
    messages.expectInfo(QStringLiteral("导入完毕\r\n\r\n共2条记录\r\n\r\n成功导入1条\r\n\r\n失败1条\r\n\r\n取消导入0条"));
    importButton->click();
    EXPECT_TRUE(messages.allConsumed());
    // Index 1 is W2, whose class cell is empty.
    EXPECT_EQ(w->stagedRows()[1].status, QStringLiteral("导入失败,商品类别不能为空!"));
    return int(QDialog::Accepted);
  });
  EXPECT_TRUE(masterdata::goodsImport()(nullptr, GoodsImportKind::Goods, QString()));
  // Exactly one dialog was shown, and it was the goods wizard.
  EXPECT_EQ(modal.shown, QStringList{QStringLiteral("TF_Spxxgl_Import")});
  // W1's opening stock of 4 arrives as a stock row, not merely as a field of the goods.
  EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select kc_sl from jxc_kcsp where g_sn='W1'")), 4);
  // Its lists are gone with it.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_importdata where a_name=?"), {loginState().operatorName}), 0);
}

// The class step: a class with sub-classes cannot be chosen; a leaf or the root can.
TEST_P(ImportScreensTest, TheClassStepTakesALeafOrTheRoot) {
  // Gives class 1000 a sub-class, so that it stops being a leaf. The gc_cid of 3 is the number
  // options().classCid must report once the new class is chosen.
  dm().execSql(QStringLiteral("insert into jxc_goodsclass (gc_sn,gc_name,gc_jm,gc_key,gc_pid,gc_cid) "
                              "values ('1000100','子类','ZL',3,2,3)"));
  masterdata::TF_Spxxgl_Import w;
  w.start();
  auto* next = w.findChild<QPushButton*>(QStringLiteral("btnClassNext"));
  EXPECT_EQ(w.options().classSn, QStringLiteral("1000100"));  // the first class without sub-classes
  EXPECT_FALSE(w.chooseClass(QStringLiteral("1000")));
  // A refused choice also disables the next step, although start() had already picked a valid
  // class.
  EXPECT_FALSE(next->isEnabled());
  EXPECT_TRUE(w.chooseClass(QStringLiteral("1000100")));
  EXPECT_EQ(w.options().classCid, 3);
  // An empty code stands for the root, and the options then say that the class comes from each
  // row.
  EXPECT_TRUE(w.chooseClass(QString()));
  EXPECT_TRUE(w.options().classFromRow());
  EXPECT_EQ(w.findChild<QComboBox*>(QStringLiteral("comCk"))->count(), 2);
}

// A file that is no workbook, and an import with nothing staged.
TEST_P(ImportScreensTest, AFileThatIsNoWorkbookAndAnEmptyImportAreTold) {
  const QString bad = dir_.path() + QStringLiteral("/bad.xlsx");
  QFile f(bad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a workbook");
  // Closing flushes the buffered text, so the wizard finds the content on disk.
  f.close();
  masterdata::TF_Ghsgl_Import wizard;
  ScriptedMessages messages;
  // The first text belongs to openWorkbook and the second to runImport, which finds nothing staged
  // after the failed open.
  messages.expectInfo(QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！"))
      .expectInfo(QStringLiteral("模板中没有数据，不能进行导入操作！"));
  EXPECT_FALSE(wizard.openWorkbook(bad));
  EXPECT_FALSE(wizard.findChild<QPushButton*>(QStringLiteral("btnMapNext"))->isEnabled());
  EXPECT_FALSE(wizard.runImport());
  EXPECT_TRUE(messages.allConsumed());
}

// The partner lists' hook opens the wizard of their kind; an unticked mapping row feeds
// nothing in either wizard.
TEST_P(ImportScreensTest, ThePartnerListsOpenTheirWizards) {
  struct Case {
    Kind kind;
    const char* className;
    const char* nameTitle;
    const char* table;
    const char* nameColumn;
    const char* teleColumn;
  };
  // The two wizards share a base class and differ in title, table and columns, so one body covers
  // both.
  for (const Case& c : {Case{Kind::Supplier, "TF_Ghsgl_Import", "供货商名称", "jxc_ghsxx", "ghs_name", "ghs_tele"},
                        Case{Kind::Customer, "TF_Khgl_Import", "客户名称", "jxc_khxx", "kh_name", "kh_tele"}}) {
    SCOPED_TRACE(c.className);
    // The class name doubles as the file name, which gives each pass its own workbook.
    const QString path = workbook(QLatin1String(c.className), {QString::fromUtf8(c.nameTitle), QStringLiteral("联系电话")},
                                  {{"向导单位", "555"}});
    // Made anew in each pass; its destructor puts the previous modal hook back.
    mdtest::ModalScript modal;
    modal.on(QLatin1String(c.className), [&](QDialog* d) {
      auto* w = static_cast<masterdata::PartnerImportWizard*>(d);
      EXPECT_TRUE(w->openWorkbook(path));
      // Row 1 is the phone column, counting from 0. It has to be unticked before stageRows, which
      // reads the cells through the mapping.
      w->setMappingSelected(1, false);
      EXPECT_TRUE(w->mapping()[1].fieldId.isEmpty());
      w->stageRows();
      ScriptedMessages messages;
      messages.expectInfo(QStringLiteral("成功导入1条"));
      EXPECT_TRUE(w->runImport());
      return int(QDialog::Accepted);
    });
    EXPECT_TRUE(masterdata::partnerImport()(nullptr, c.kind));
    // coalesce turns a database NULL into the word null, so a phone that was left unset can be
    // told from an imported 555 or an empty text.
    EXPECT_EQ(value(QStringLiteral("select coalesce(%1,'null') from %2 where %3='向导单位'")
                        .arg(QLatin1String(c.teleColumn), QLatin1String(c.table), QLatin1String(c.nameColumn))),
              QStringLiteral("null"));
  }
}

// The side imports from the catalogue's menu.
TEST_P(ImportScreensTest, TheCatalogueOpensTheSideImports) {
  testing_support::addGoods(QStringLiteral("S1"), QStringLiteral("边货"), 2);
  const QStringList priceTitles = {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单价")};
  // S1 exists and NO does not, which gives the one success and one failure in the summary below.
  const QString prices = workbook(QStringLiteral("prices"), priceTitles, {{"S1", "边货", "9"}, {"NO", "", "1"}});
  // The shelf name K1 stands under the price title here, and the shelf import must still take it.
  const QString shelves = workbook(QStringLiteral("shelves"), priceTitles, {{"S1", "边货", "K1"}});
  const QString units = workbook(QStringLiteral("units"),
                                 {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"),
                                  QStringLiteral("转换系数"), QStringLiteral("条码")},
                                 {{"S1", "边货", "箱", "6", ""}});
  // One script serves the three dialogs, each found by its own object name.
  mdtest::ModalScript modal;
  modal.on(QStringLiteral("TF_Spxxgl_ImportDj"), [&](QDialog* d) {
    auto* w = static_cast<masterdata::TF_Spxxgl_ImportDj*>(d);
    // Chosen by its text, so the test does not depend on the order of the list; this entry is the
    // price kept in g_jj.
    w->priceCombo()->setCurrentIndex(w->priceCombo()->findText(QStringLiteral("预设进价")));
    ScriptedMessages messages;
    messages.expectInfo(QStringLiteral("导入完毕\r\n\r\n共2条记录\r\n\r\n成功导入1条\r\n\r\n失败1条"));
    EXPECT_TRUE(w->importFile(prices));
    return int(QDialog::Accepted);
  });
  modal.on(QStringLiteral("TF_Spxxgl_ImportKw"), [&](QDialog* d) {
    ScriptedMessages messages;
    messages.expectInfo(QStringLiteral("成功导入1条"));
    EXPECT_TRUE(static_cast<masterdata::TF_Spxxgl_ImportKw*>(d)->importFile(shelves));
    // Hands back the result the dialog holds after the import, where the price handler returns a
    // fixed Accepted.
    return d->result();
  });
  modal.on(QStringLiteral("TF_Spxxgl_ImportFzdw"), [&](QDialog* d) {
    auto* w = static_cast<masterdata::TF_Spxxgl_ImportFzdw*>(d);
    // The next step stays closed until a workbook has been read.
    EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("btnNext"))->isEnabled());
    EXPECT_TRUE(w->readWorkbook(units));
    EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("btnNext"))->isEnabled());
    ScriptedMessages messages;
    messages.expectInfo(QStringLiteral("成功导入1条"));
    EXPECT_TRUE(w->importUnits());
    return d->result();
  });
  // The order counts: prices go first, because the unit import below works from the purchase price
  // this one stores.
  EXPECT_TRUE(masterdata::goodsImport()(nullptr, GoodsImportKind::Prices, QString()));
  EXPECT_TRUE(masterdata::goodsImport()(nullptr, GoodsImportKind::ShelfPlaces, QString()));
  EXPECT_TRUE(masterdata::goodsImport()(nullptr, GoodsImportKind::AuxUnits, QString()));
  EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select g_jj from jxc_goods where g_sn='S1'")), 9);
  EXPECT_EQ(value(QStringLiteral("select hj_name from jxc_goods where g_sn='S1'")), QStringLiteral("K1"));
  // The unit's price is derived: 9 for one piece times the factor 6 gives 54.
  EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select g_jj from jxc_goodsdw where g_sn='S1' and dw_name='箱'")), 54);
}

VERINTO_ENGINES(ImportScreensTest);

}  // namespace
