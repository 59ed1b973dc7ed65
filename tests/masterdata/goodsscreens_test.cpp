// The goods dialogs offscreen: the add dialog from the catalogue (opening stock, fresh code
// afterwards), the openers' opening quantity, the attribute lists' write-back, the unit
// dialog's prices, the class panel's tree commands.
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/loginstate.h"
#include "core/ui/numberedit.h"
#include "masterdata/goods.h"
#include "masterdata/pictures.h"
#include "masterdata/ui/attributelists.h"
#include "masterdata/ui/goodsclasstree.h"
#include "masterdata/ui/spxxgl_edit.h"
#include "masterdata/ui/spxxgl_pic.h"
#include "masterdata/ui/spxxgl_units.h"
#include "masterfixture.h"
#include "platform/ui/grid/datagrid.h"
#include "support/testsupport.h"

namespace {

namespace gd = masterdata::goods;
using masterdata::GoodsEditDialog;
using mdtest::MasterDataTest;
using mdtest::ModalScript;
using testing_support::ScriptedMessages;

// Helpers that reach widgets by object name. The names are therefore a contract between the
// dialogs and these tests: renaming a widget in a dialog breaks the lookup here, not the build.
class GoodsScreensTest : public MasterDataTest {
 protected:
  template <class T>
  static T* field(QWidget* d, const char* name) {
    // EXPECT_NE records the missing name but does not leave the function, so the caller still
    // receives the null pointer.
    T* w = d->findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // The text must already be an item of the combo: findText gives -1 for an unknown text, and
  // setting index -1 clears the choice instead of reporting anything.
  static void select(QWidget* d, const char* combo, const QString& text) {
    auto* c = field<QComboBox>(d, combo);
    c->setCurrentIndex(c->findText(text));
  }
  // Sets values directly instead of sending keystrokes. NumberEdit is tried first so that numbers
  // go through setValue; a widget that is neither kind is left unchanged without a failure.
  static void type(QWidget* d, const char* name, const QString& text) {
    auto* e = field<QWidget>(d, name);
    if (auto* n = qobject_cast<NumberEdit*>(e)) {
      n->setValue(text.toDouble());
    } else if (auto* l = qobject_cast<QLineEdit*>(e)) {
      l->setText(text);
    }
  }
};

TEST_P(GoodsScreensTest, CatalogueAddPostsOpeningStockAndStaysOpenWithAFreshCode) {
  TF_Spxxgl_Add d(gd::Opener::Catalogue);
  EXPECT_TRUE(field<QWidget>(&d, "g_kc")->isVisibleTo(&d));
  // Selecting a class in the tree is one step and confirming it another: confirmClass is what
  // carries the class name and a proposed code into the fields.
  d.classTree()->selectKey(2);
  d.confirmClass();
  EXPECT_EQ(field<QLineEdit>(&d, "gc_name")->text(), "默认类别");
  const QString code = field<QLineEdit>(&d, "g_sn")->text();
  EXPECT_EQ(code, gd::nextCodeOfClass(2));
  type(&d, "g_name", QStringLiteral("垫圈"));
  select(&d, "ComDw", QStringLiteral("盒"));
  type(&d, "g_jj", QStringLiteral("2.5"));
  type(&d, "g_kc", QStringLiteral("10"));
  // F5 is the dialog's save key. Using it here, where other tests call save() directly, covers the
  // shortcut as well.
  QTest::keyClick(&d, Qt::Key_F5);
  EXPECT_EQ(d.savedCode(), code);
  EXPECT_NE(d.result(), QDialog::Accepted);  // the catalogue keeps it open
  // The opening amount is 2.5 * 10 = 25, the same product the workbook import books.
  EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select gl_zje from jxc_goodslist where g_sn=? and gl_flag='qc'"), {code}), 25);
  EXPECT_EQ(testing_support::booksViolations(), QStringList());
  // The same class, a fresh code, the fields cleared; the unit stays.
  EXPECT_EQ(field<QLineEdit>(&d, "gc_name")->text(), "默认类别");
  // nextCodeOfClass is asked again after the save, so it now counts the goods just stored.
  // Comparing with the old code as well rules out that both sides simply stayed the same.
  EXPECT_EQ(field<QLineEdit>(&d, "g_sn")->text(), gd::nextCodeOfClass(2));
  EXPECT_NE(field<QLineEdit>(&d, "g_sn")->text(), code);
  EXPECT_TRUE(field<QLineEdit>(&d, "g_name")->text().isEmpty());
  EXPECT_EQ(field<QComboBox>(&d, "ComDw")->currentText(), "盒");
}

TEST_P(GoodsScreensTest, PastePrefillsTheCopiedGoods) {
  testing_support::addGoods(QStringLiteral("2001"), QStringLiteral("扳手"), 5);
  dm().execSql(QStringLiteral("update jxc_goods set gc_sn='1000',gc_cid=2,gg_name='10mm',g_sptm='690',g_sj=8,g_bz='注' "
                              "where g_sn='2001'"));
  TF_Spxxgl_Add d(gd::Opener::Catalogue);
  // pasteFrom takes the row id of the goods, not its code, hence the lookup.
  d.pasteFrom(value(QStringLiteral("select id from jxc_goods where g_sn='2001'")).toLongLong());
  EXPECT_EQ(field<QLineEdit>(&d, "gc_name")->text(), "默认类别");
  // The code is not copied but proposed anew: the highest code is 2001, so the copy gets 2002.
  EXPECT_EQ(field<QLineEdit>(&d, "g_sn")->text(), "2002");
  EXPECT_EQ(field<QLineEdit>(&d, "g_name")->text(), "扳手");
  EXPECT_EQ(field<QComboBox>(&d, "comGgxh")->currentText(), "10mm");
  EXPECT_EQ(field<QComboBox>(&d, "ComDw")->currentText(), "个");
  EXPECT_EQ(field<QLineEdit>(&d, "g_bz")->text(), "注");
  EXPECT_DOUBLE_EQ(field<NumberEdit>(&d, "g_jj")->value(), 5);
  EXPECT_DOUBLE_EQ(field<NumberEdit>(&d, "g_sj")->value(), 8);
  // The source has barcode 690, but the copy starts without one, while name, spec, unit, remark
  // and prices are taken over.
  EXPECT_TRUE(field<QLineEdit>(&d, "g_sptm")->text().isEmpty());
  // The class is also selected in the tree, so tree and class field agree after a paste.
  EXPECT_EQ(d.classTree()->currentRow()->code, "1000");
}

TEST_P(GoodsScreensTest, RefusalsAndQuestionsAreShownInOrder) {
  TF_Spxxgl_Add d(gd::Opener::Catalogue);
  {
    // Nothing is filled in, so name and unit are missing too; the class is the first thing asked
    // for. allConsumed proves that the message really appeared.
    ScriptedMessages m;
    m.expectInfo(QStringLiteral("类别名称必须填写！"));
    d.save();
    EXPECT_TRUE(m.allConsumed());
  }
  d.classTree()->selectKey(2);
  d.confirmClass();
  type(&d, "g_name", QStringLiteral("垫圈"));
  select(&d, "ComDw", QStringLiteral("盒"));
  type(&d, "g_kc", QStringLiteral("3"));
  {
    ScriptedMessages m;
    // The second argument is the scripted answer, here no. Declining must stop the save before
    // anything is written, which the empty savedCode and the row count confirm.
    m.expectQuestion(QStringLiteral("建立期初库存时，预设价格将作为商品成品价格。"), false);
    d.save();
    EXPECT_TRUE(m.allConsumed());
    EXPECT_TRUE(d.savedCode().isEmpty());
    EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goods where g_name='垫圈'")), 0);
  }
}

TEST_P(GoodsScreensTest, OpenersDecideTheOpeningQuantity) {
  for (const auto& [opener, shown] : {std::pair{gd::Opener::Purchase, false}, std::pair{gd::Opener::PurchasePending, true},
                                      std::pair{gd::Opener::SalesPending, true}}) {
    TF_Spxxgl_Add d(opener);
    // The dialog is not shown, so isVisible() would be false for all its widgets. isVisibleTo asks
    // whether the widget would appear if the dialog were shown, which is what the opener decides.
    EXPECT_EQ(field<QWidget>(&d, "g_kc")->isVisibleTo(&d), shown) << gd::screenKindText(opener).toStdString();
  }
  TF_Spxxgl_Modi m(QStringLiteral("00000000"));
  // In the modify dialog the field does not exist at all. findChild is called directly because the
  // field helper would report the expected null as a failure.
  EXPECT_EQ(m.findChild<QWidget*>(QStringLiteral("g_kc")), nullptr);
}

TEST_P(GoodsScreensTest, AttributeListsWriteBackIntoBothDialogs) {
  testing_support::addGoods(QStringLiteral("W1"), QStringLiteral("垫片"));
  TF_Spxxgl_Add add(gd::Opener::Catalogue);
  TF_Spxxgl_Modi modify(QStringLiteral("W1"));
  for (GoodsEditDialog* d : {static_cast<GoodsEditDialog*>(&add), static_cast<GoodsEditDialog*>(&modify)}) {
    SCOPED_TRACE(d->objectName().toStdString());
    // The end of the dialog's object name makes the unit name differ between the two passes;
    // otherwise the second pass would try to add a unit that the first had already stored.
    const QString unitName = QStringLiteral("打") + d->objectName().right(4);
    ModalScript modal;
    // The handlers are keyed by the dialog's object name and run while that dialog is open. The
    // inner one is registered before btn_Add is clicked, because the click opens the add dialog
    // and does not return until it closes. They capture by reference, so modal and unitName must
    // outlive both open calls below.
    modal.on(QStringLiteral("TF_Dwgl"), [&](QDialog* list) {
      modal.on(QStringLiteral("TF_Dwgl_Add"), [&](QDialog* a) {
        a->findChild<QLineEdit*>(QStringLiteral("tname"))->setText(unitName);
        QTest::keyClick(a, Qt::Key_F5);
        return a->result();
      });
      QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("btn_Add")), Qt::LeftButton);
      // Written back at once, before the list closes.
      auto* unit = d->findChild<QComboBox*>(QStringLiteral("ComDw"));
      EXPECT_EQ(unit->itemText(0), gd::kNewUnitItem);
      EXPECT_EQ(unit->currentText(), unitName);
      return list->result();
    });
    modal.on(QStringLiteral("TF_Color"), [&](QDialog* list) {
      // Unlike the unit, the colour is picked from an existing entry: locating it makes it the
      // current row, and btn_OK hands it back to the dialog's combo.
      static_cast<masterdata::AttributeList*>(list)->grid()->locate(QStringLiteral("color_name"), QStringLiteral("蓝色"));
      QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("btn_OK")), Qt::LeftButton);
      return list->result();
    });
    d->openUnitList();
    d->openColourList();
    EXPECT_EQ(d->findChild<QComboBox*>(QStringLiteral("comColor"))->currentText(), "蓝色");
  }
}

TEST_P(GoodsScreensTest, DeletingTheLastEntryLeavesOnlyTheFirstItem) {
  TF_Spxxgl_Add d(gd::Opener::Catalogue);
  // The third value is the fixed first item the combo should keep. The unit combo has such an item
  // and ends with one entry; the colour combo has none and ends with zero.
  for (const auto& [list, combo, first] : {std::tuple{"TF_Dwgl", "ComDw", gd::kNewUnitItem}, std::tuple{"TF_Color", "comColor", QString()}}) {
    SCOPED_TRACE(list);
    ModalScript modal;
    modal.on(QLatin1String(list), [&](QDialog* l) {
      auto* del = l->findChild<QPushButton*>(QStringLiteral("btn_Dele"));
      ScriptedMessages m;
      // The number of rounds is fixed by the row count at the start, and each click should remove
      // one row. A refused deletion would leave rows behind and fail the check after the loop.
      for (int i = static_cast<masterdata::AttributeList*>(l)->grid()->rowCount(); i > 0; --i) {
        // The answer has to be scripted before the click, since the question is asked while the
        // click is still being handled.
        m.expect(platform::BoxKind::YesNo, QString(), platform::Answer::Yes);
        QTest::mouseClick(del, Qt::LeftButton);
      }
      EXPECT_EQ(static_cast<masterdata::AttributeList*>(l)->grid()->rowCount(), 0);
      return int(QDialog::Rejected);
    });
    if (QLatin1String(list) == QLatin1String("TF_Dwgl"))
      d.openUnitList();
    else
      d.openColourList();
    auto* c = field<QComboBox>(&d, combo);
    EXPECT_EQ(c->count(), first.isEmpty() ? 0 : 1);
    if (!first.isEmpty()) { EXPECT_EQ(c->itemText(0), first); }
  }
}

TEST_P(GoodsScreensTest, CommissionKindsSetCaptionUnitAndField) {
  TF_Spxxgl_Add d(gd::Opener::Catalogue);
  struct Case {
    int kind;
    const char* caption;
    const char* unit;  // "" hidden
  };
  // Kind 0 comes last for a reason: by then the unit label is visible and the field enabled, so
  // the dialog has to hide and disable them again. At the start, an untouched dialog might have
  // passed this case.
  const Case cases[] = {{1, "每件提成：", "元"}, {2, "提成比例：", "%"}, {3, "提成比例：", "%"}, {0, "提成金额：", ""}};
  for (const Case& c : cases) {
    field<QComboBox>(&d, "comTcbl")->setCurrentIndex(c.kind);
    EXPECT_EQ(field<QLabel>(&d, "labTc")->text(), QString::fromUtf8(c.caption));
    // An empty unit text in the table stands for a hidden label, so its text is compared only for
    // the kinds that show one.
    EXPECT_EQ(field<QLabel>(&d, "labTcdw")->isVisibleTo(&d), *c.unit != 0);
    if (*c.unit) { EXPECT_EQ(field<QLabel>(&d, "labTcdw")->text(), QString::fromUtf8(c.unit)); }
    EXPECT_EQ(field<QWidget>(&d, "tTcbl")->isEnabled(), c.kind != 0);
  }
}

TEST_P(GoodsScreensTest, SettingsAndRightsHideFields) {
  struct Case {
    const char* setting;
    const char* widget;
  };
  const Case cases[] = {{"cs_cs026", "comColor"}, {"cs_cs012", "comHjxx"}, {"cs_cs013", "g_sj3"}, {"cs_lsj", "g_lsj"},
                        {"cs_rgf", "g_rgf"}};
  for (const Case& c : cases) {
    for (int on : {0, 1}) {
      testing_support::setSetting(QLatin1String(c.setting), on);
      // A new dialog is built after each change of the setting, because the test covers what a
      // dialog shows when it opens, not an update of one already open.
      TF_Spxxgl_Add d(gd::Opener::Catalogue);
      EXPECT_EQ(field<QWidget>(&d, c.widget)->isVisibleTo(&d), on == 1) << c.setting;
    }
  }
  // Only the right to see cost prices is withdrawn. That hides the purchase price and chkGdcbj,
  // while the sale price must remain visible.
  loginState().canSeeCostPrice = false;
  loginState().canSeeSalePrice = true;
  TF_Spxxgl_Modi m(QStringLiteral("00000000"));
  EXPECT_FALSE(field<QWidget>(&m, "g_jj")->isVisibleTo(&m));
  EXPECT_TRUE(field<QWidget>(&m, "g_sj")->isVisibleTo(&m));
  EXPECT_FALSE(field<QWidget>(&m, "chkGdcbj")->isVisibleTo(&m));
}

TEST_P(GoodsScreensTest, TheBuiltInShelfPlaceIsNeverDeleted) {
  TF_HJxx list;
  // The ASSERT makes sure that the built-in place is the row under the cursor. Without it the
  // delete button could act on another entry and the test would say nothing about this one.
  ASSERT_GE(list.grid()->locate(QStringLiteral("hj_sn"), QStringLiteral("100001")), 0);
  ScriptedMessages m;
  // Only an information box is expected, no yes/no question: the refusal comes before any
  // confirmation.
  m.expectInfo(QStringLiteral("默认库位不能删除！"));
  QTest::mouseClick(list.findChild<QPushButton*>(QStringLiteral("btn_Dele")), Qt::LeftButton);
  EXPECT_TRUE(m.allConsumed());
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_hjxx where hj_sn='100001'")), 1);
}

TEST_P(GoodsScreensTest, AUnitOfTwelveMultipliesTheAddDialogsPrices) {
  TF_Spxxgl_Add d(gd::Opener::Catalogue);
  type(&d, "g_sj", QStringLiteral("3"));
  type(&d, "g_jj", QStringLiteral("2"));
  select(&d, "ComDw", QStringLiteral("盒"));
  ModalScript modal;
  modal.on(QStringLiteral("TF_Spxxgl_Dw"), [&](QDialog* u) {
    // The unit is chosen first and the factor typed second. The prices of the add dialog are then
    // multiplied by it: 3 * 12 = 36 for g_sj and 2 * 12 = 24 for g_jj.
    select(u, "ComDw", QStringLiteral("套"));
    type(u, "g_zhxs", QStringLiteral("12"));
    EXPECT_DOUBLE_EQ(field<NumberEdit>(u, "g_sj")->value(), 36);
    EXPECT_DOUBLE_EQ(field<NumberEdit>(u, "g_jj")->value(), 24);
    QTest::keyClick(u, Qt::Key_F5);
    return u->result();
  });
  d.addUnit();
  auto* grid = d.findChild<platform::grid::DataGrid*>(QStringLiteral("cxGridDw"));
  // The grid must have its row before the price is read from row 0.
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_DOUBLE_EQ(grid->num(0, QStringLiteral("g_sj")), 36);
  // The base unit is refused as an auxiliary unit.
  modal.on(QStringLiteral("TF_Spxxgl_Dw"), [&](QDialog* u) {
    // 盒 is the main unit chosen in the add dialog above. F5 in the unit dialog must be refused,
    // and the handler then ends the dialog as rejected, so the grid keeps its single row.
    select(u, "ComDw", QStringLiteral("盒"));
    ScriptedMessages m;
    m.expectInfo(QStringLiteral("辅助单位不能与主单位重复！"));
    QTest::keyClick(u, Qt::Key_F5);
    EXPECT_TRUE(m.allConsumed());
    return int(QDialog::Rejected);
  });
  d.addUnit();
  EXPECT_EQ(grid->rowCount(), 1);
}

TEST_P(GoodsScreensTest, ClassPanelCreatesAndDeletesClasses) {
  TF_Spxxgl_Add d(gd::Opener::Catalogue);
  masterdata::GoodsClassTree* tree = d.classTree();
  tree->selectKey(masterdata::goodsclasses::kRootKey);
  // Called for its effect on the actions: afterwards actDelete can be found and its state reflects
  // the selected root, which may not be deleted.
  tree->commandMenu();
  EXPECT_FALSE(tree->findChild<QAction*>(QStringLiteral("actDelete"))->isEnabled());
  // The new class takes the code after the existing 1000, so 1001, and becomes the current row;
  // the steps below all act on that current row.
  tree->createClass();
  EXPECT_EQ(tree->currentRow()->code, "1001");
  EXPECT_EQ(tree->currentItem()->text(0), "新类别");
  // The in-place edit stores the name when it ends.
  tree->startRename();
  tree->currentItem()->setText(0, QStringLiteral("五金"));
  // Lets pending events run before the name is read back, so that whatever the end of the edit has
  // queued is done. The check then covers both the tree item and the stored class.
  QCoreApplication::processEvents();
  EXPECT_EQ(tree->currentItem()->text(0), "五金");
  EXPECT_EQ(masterdata::goodsclasses::classByCode(QStringLiteral("1001"))->name, "五金");
  ScriptedMessages m;
  m.expectQuestion(QStringLiteral("您确定要删除当前类别吗?"), true);
  tree->deleteCurrent();
  EXPECT_TRUE(m.allConsumed());
  EXPECT_FALSE(masterdata::goodsclasses::classByCode(QStringLiteral("1001")));
  // The root chooses nothing.
  tree->selectKey(masterdata::goodsclasses::kRootKey);
  // Confirming the root must leave the class field empty, since goods need a real class.
  d.confirmClass();
  EXPECT_TRUE(d.findChild<QLineEdit*>(QStringLiteral("gc_name"))->text().isEmpty());
}

TEST_P(GoodsScreensTest, ModifyDialogLocksTheCodeAndSavesWithALogLine) {
  testing_support::addGoods(QStringLiteral("K1"), QStringLiteral("卡子"));
  dm().execSql(QStringLiteral("update jxc_goods set gc_sn='1000',gc_cid=2 where g_sn='K1'"));
  dm().execSql(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl) values ('K1','100001',0)"));
  // This shelf place is in no list the dialog can offer. Saving must still keep it, although a
  // combo without a matching item could easily write back an empty text.
  dm().execSql(QStringLiteral("update jxc_goods set hj_name='旧库位' where g_sn='K1'"));  // no longer listed
  TF_Spxxgl_Modi d(QStringLiteral("K1"));
  EXPECT_FALSE(field<QLineEdit>(&d, "g_sn")->isEnabled());
  EXPECT_EQ(field<QLineEdit>(&d, "gc_name")->text(), "默认类别");
  type(&d, "g_name", QStringLiteral("卡扣"));
  // The modify dialog closes as accepted after F5, whereas the add dialog opened from the
  // catalogue stays open.
  QTest::keyClick(&d, Qt::Key_F5);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // Joining the three columns checks them in one read: the name is the new one, unit and shelf
  // place are untouched. A null in any of them would make the whole text null and fail the
  // comparison.
  EXPECT_EQ(value(QStringLiteral("select g_name||'|'||dw_name||'|'||hj_name from jxc_goods where g_sn='K1'")), "卡扣|个|旧库位");
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_log where log_note like '修改商品%'")), 1);
}

TEST_P(GoodsScreensTest, CameraWithoutADeviceOnlyCloses) {
  QImage existing(8, 8, QImage::Format_RGB32);
  existing.fill(Qt::blue);
  // P1 gets a picture before the dialog opens, so that savePhoto without a new frame has something
  // to lose.
  ASSERT_FALSE(masterdata::pictures::saveFrame(existing, QStringLiteral("P1")).isEmpty());
  TF_Spxxgl_Pic pic(QStringLiteral("P1"));
  EXPECT_FALSE(pic.findChild<QPushButton*>(QStringLiteral("btnTake"))->isEnabled());
  pic.savePhoto();
  // The picture already there is handed back.
  EXPECT_EQ(pic.picturePath(), masterdata::pictures::picturePath(QStringLiteral("P1")));
  ScriptedMessages m;
  // Scripted before the viewer is constructed because the message already appears in its
  // constructor.
  m.expectInfo(QStringLiteral("图片不存在！"));
  TF_Spxxgl_Pic2 viewer(masterdata::pictures::fileName(QStringLiteral("NONE")));
  EXPECT_TRUE(m.allConsumed());
}

// A camera that hands out one red frame.
class FakeCamera : public masterdata::CameraSource {
 public:
  // Being available is what enables btnTake in the test below; without a device the button stays
  // disabled.
  bool available() const override { return true; }
  void start() override {}
  QImage capture() override {
    QImage frame(16, 12, QImage::Format_RGB32);
    frame.fill(Qt::red);
    return frame;
  }
};

// While the code can still change, the photo is kept under the interim name jxc. Saving the goods
// moves it to the final code, so afterwards the picture exists under savedCode() and no longer
// under jxc.
TEST_P(GoodsScreensTest, APhotoTakenBeforeTheCodeIsFinalIsStoredUnderTheCode) {
  // cameraFactory() hands out a reference to shared state, so the replacement would also reach
  // later tests. The old factory is kept and put back right after takePhoto; no ASSERT may stand
  // in between, because its early return would skip the restore.
  const masterdata::CameraFactory previous = masterdata::cameraFactory();
  masterdata::cameraFactory() = [] { return std::make_unique<FakeCamera>(); };
  TF_Spxxgl_Add d(gd::Opener::Purchase);
  ModalScript modal;
  // The script takes a frame and then saves it, in that order, since btnSave is meant to store the
  // frame just taken.
  modal.on(QStringLiteral("TF_Spxxgl_Pic"), [](QDialog* p) {
    EXPECT_TRUE(p->findChild<QPushButton*>(QStringLiteral("btnTake"))->isEnabled());
    QTest::mouseClick(p->findChild<QPushButton*>(QStringLiteral("btnTake")), Qt::LeftButton);
    QTest::mouseClick(p->findChild<QPushButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
    return p->result();
  });
  d.takePhoto();
  masterdata::cameraFactory() = previous;
  EXPECT_TRUE(QFile::exists(masterdata::pictures::picturePath(QStringLiteral("jxc"))));
  d.classTree()->selectKey(2);
  d.confirmClass();
  type(&d, "g_name", QStringLiteral("带图商品"));
  select(&d, "ComDw", QStringLiteral("盒"));
  d.save();
  ASSERT_FALSE(d.savedCode().isEmpty());
  EXPECT_EQ(d.result(), QDialog::Accepted);  // a document screen's dialog closes
  EXPECT_TRUE(QFile::exists(masterdata::pictures::picturePath(d.savedCode())));
  EXPECT_FALSE(QFile::exists(masterdata::pictures::picturePath(QStringLiteral("jxc"))));
}

TEST_P(GoodsScreensTest, AUnitDeletedInTheModifyDialogStaysDeletedAfterEsc) {
  testing_support::addGoods(QStringLiteral("D1"), QStringLiteral("垫子"));
  dm().execSql(QStringLiteral("update jxc_goods set gc_sn='1000',gc_cid=2 where g_sn='D1'"));
  // An auxiliary unit is written straight to the table so that the dialog loads it into its grid
  // on opening.
  dm().execSql(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs) values ('D1','箱','',6)"));
  TF_Spxxgl_Modi d(QStringLiteral("D1"));
  auto* grid = d.findChild<platform::grid::DataGrid*>(QStringLiteral("cxGridDw"));
  ASSERT_EQ(grid->rowCount(), 1);
  // deleteUnit works on the current row of the grid, so one has to be chosen first.
  grid->setCurrentRow(0);
  ScriptedMessages m;
  m.expectQuestion(QStringLiteral("您确定要删除该辅助单位吗！"), true);
  d.deleteUnit();
  // Escape closes the dialog without saving. The row must be gone nevertheless, as the deletion is
  // written at once and not held back until the save.
  QTest::keyClick(&d, Qt::Key_Escape);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goodsdw where g_sn='D1'")), 0);
  // With its last auxiliary unit gone, the goods fall back to the main unit 个 in dw_name2.
  EXPECT_EQ(value(QStringLiteral("select dw_name2 from jxc_goods where g_sn='D1'")), "个");
}

VERINTO_ENGINES(GoodsScreensTest);

}  // namespace
