// The stock screens, case by case (both engines): the transfer picker's double click with
// "选择商品时，双击商品可以自动选择" and its search on Enter with "选择商品时，按回车键开始查询";
// the Excel import templates shipped in 模板文件 from the first start.
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "inventory/ui/kcdb_add.h"
#include "platform/excel/workbook.h"
#include "platform/paths.h"
#include "platform/ui/grid/datagrid.h"
#include "shell/screenhelpers.h"
#include "transferfixture.h"

using testing_support::count;
using testing_support::num;
using testing_support::ScriptedMessages;

namespace {

class StockPartFixes : public TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    costMethod(0);
    receive("G1", 20, 8);
    receive("G2", 20, 4);
  }
  static int stagedRows() { return count("select count(*) from jxc_tempspxf2"); }
};
VERINTO_ENGINES(StockPartFixes);

// A double click on a goods row: with cs_tmzdsc on the goods is staged at once with the default
// quantity (a quantity not above 0 is refused); with it off the line editor opens.
TEST_P(StockPartFixes, TheTransferPickersDoubleClickAddsDirectlyBySetting) {
  struct Case {
    const char* name;
    int tmzdsc;
    const char* quantity;
    const char* refusal;  // "" none
    bool editorOpens;
    int staged;
  };
  const Case cases[] = {
      {"direct add", 1, "3", "", false, 1},
      {"direct add without a quantity", 1, "0", "默认添加数量必须大于0！", false, 0},
      {"through the editor", 0, "3", "", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::setSetting("cs_tmzdsc", c.tmzdsc);
    TF_Kcdb_Add picker({source(), &draft(), {}});
    ASSERT_GE(picker.cxGridView->locate("g_sn", "G2"), 0);
    picker.tsl->setText(QString::fromLatin1(c.quantity));
    ModalScript modal;
    if (c.editorOpens)
      modal.then([](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("TF_Kcdb_Sele"));
        return int(QDialog::Rejected);
      });
    ScriptedMessages msgs;
    if (*c.refusal) msgs.expectInfo(QString::fromUtf8(c.refusal));
    emit picker.cxGridView->rowActivated(picker.cxGridView->currentRow());
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_EQ(stagedRows(), c.staged);
    EXPECT_EQ(picker.cxGrid1View->rowCount(), c.staged);
    if (c.staged > 0) {
      EXPECT_NEAR(num("select ts_sl from jxc_tempspxf2 where g_sn='G2'"), 3, 1e-8);
      EXPECT_NEAR(num("select ts_zje from jxc_tempspxf2 where g_sn='G2'"), 12, 1e-8);
    }
    books::exec("delete from jxc_tempspxf2");
  }
}

// With cs_hcj on the typed text filters the goods list on Enter only, and the label says so;
// with it off every change filters.
TEST_P(StockPartFixes, TheTransferPickerSearchesOnEnterBySetting) {
  for (const int hcj : {1, 0}) {
    SCOPED_TRACE(hcj);
    testing_support::setSetting("cs_hcj", hcj);
    TF_Kcdb_Add picker({source(), &draft(), {}});
    ASSERT_EQ(picker.cxGridView->rowCount(), 2);
    bool enterLabel = false;
    for (const QLabel* l : picker.findChildren<QLabel*>())
      enterLabel = enterLabel || l->text() == QStringLiteral("输入商品编号或名称,回车查询：");
    EXPECT_EQ(enterLabel, hcj == 1);
    // Typing filters at once unless the search waits for Enter (Enter in the search box then
    // searches and takes the only match, as in every picker).
    picker.tkey->setText(QStringLiteral("螺母"));
    EXPECT_EQ(picker.cxGridView->rowCount(), hcj == 1 ? 2 : 1);
  }
}

// Every import template the import dialogs' links name ships as a file with its headings: a
// data root of its own gets it at the first start (installShippedFolder), and the link opens
// it there; before that it opens the copy beside the program.  No link writes a file.
TEST_P(StockPartFixes, TheImportTemplatesShipWithTheirHeadings) {
  struct Case {
    const char* file;
    QStringList headings;
  };
  const Case cases[] = {
      {"采购进货单模板.xlsx", {"商品编号", "商品名称", "单价", "数量", "备注"}},
      {"商品销售单模板.xlsx", {"商品编号", "商品名称", "单价", "折扣", "数量", "备注"}},
      {"库存调拨单模板.xlsx", {"商品编号", "商品名称", "单位", "规格型号", "备注", "数量"}},
      {"部门领用单模板.xlsx", {"商品编号", "商品名称", "领用数量", "备注"}},
      {"生产计划单模板.xlsx", {"产品编号", "产品名称", "计划生产数量"}},
      {"库存盘点模板.xlsx", {"盘点数量", "商品编号"}},
      {"商品单价模板.xlsx", {"商品编号", "商品名称", "单价"}},
      {"商品库位信息模板.xlsx", {"商品编号", "商品名称", "库位名称"}},
      {"商品辅助单位模板.xlsx", {"商品编号", "商品名称", "单位", "转换系数", "条码"}},
      {"商品信息模板.xlsx", {"商品编码", "商品名称", "商品类型", "单位", "规格型号", "商品条码", "预设进价", "预设售价",
                             "一级价格", "二级价格", "三级价格", "四级价格", "五级价格", "零售价", "最低库存", "期初库存",
                             "生产厂商", "商品类别", "备注", "颜色", "所在库位"}},
      {"供货商模板.xlsx", {"供货商名称", "联系人", "联系电话", "期初应付", "供货商类型", "所属地区", "联系地址", "备注"}},
      {"客户模板.xlsx", {"客户名称", "联系人", "联系电话", "期初应收", "客户类型", "所属地区", "联系地址", "备注"}},
      {"配料信息模板.xlsx", {"配料编号", "配料名称", "数量", "仓库名称", "备注", "位号"}},
      {"产品配料信息模板.xlsx", {"产品编号", "产品名称", "配料编号", "配料名称", "数量", "仓库名称", "备注", "位号"}},
  };
  const auto headingsOf = [](const QString& path) {
    QStringList out;
    const std::shared_ptr<platform::excel::Workbook> book = platform::excel::Workbook::open(path);
    if (!book) return out;
    const std::shared_ptr<const platform::excel::SheetData> sheet = book->sheet(0);
    for (int c = 0; c < sheet->columnCount(); ++c) out << platform::excel::cellText(sheet->cell(0, c));
    return out;
  };
  const QString own = platform::paths::templateDir();
  for (const Case& c : cases) {
    const QString name = QString::fromUtf8(c.file);
    SCOPED_TRACE(c.file);
    const QString beside = platform::paths::importTemplate(name);
    EXPECT_EQ(QFileInfo(beside).absolutePath(), platform::paths::programDir() + QStringLiteral("/模板文件"));
    EXPECT_EQ(headingsOf(beside), c.headings);
    EXPECT_FALSE(QFileInfo::exists(own + QLatin1Char('/') + name));
  }
  EXPECT_EQ(platform::paths::installShippedFolder(QStringLiteral("模板文件")), int(std::size(cases)));
  for (const Case& c : cases) {
    const QString name = QString::fromUtf8(c.file);
    SCOPED_TRACE(c.file);
    EXPECT_EQ(platform::paths::importTemplate(name), own + QLatin1Char('/') + name);
    EXPECT_EQ(headingsOf(own + QLatin1Char('/') + name), c.headings);
  }
}

}  // namespace
