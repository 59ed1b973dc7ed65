// A price right holds on paper too: every list and stored-document print below is rendered
// under each set of rights, and no rendered page holds a figure the screen hides from that
// operator (while the operator with the rights sees every one of them on the same pages).
#include <QFileInfo>
#include <QRadioButton>

#include "core/doccheck.h"
#include "core/loginstate.h"
#include "db/datamodule.h"
#include "documents/docfixture.h"
#include "documents/ui/printsink.h"
#include "masterdata/ui/spxxgl.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "purchasing/ui/cgjh.h"
#include "purchasing/ui/cgth.h"
#include "shell/screenhelpers.h"
#include "support/testsupport.h"
#include "printrecorder.h"

using documents::ui::DocAction;
using documents::ui::DocTab;
using documents::ui::QueryView;

namespace {

// Figures written into the books below, each distinct from every other text of the prints.
const QString kCostPrice = QStringLiteral("31.47");   // 预设进价 of 螺丝
const QString kSalePrice = QStringLiteral("52.19");   // 预设售价 of 螺丝
const QString kStock = QStringLiteral("743");         // 当前库存 of 螺丝, and the list's stock total
const QString kUnitPrice = QStringLiteral("17.29");   // the receipt's and the return's price
const QString kAmount = QStringLiteral("51.87");      // the receipt's amount: 3 × 17.29

struct Rights {
  const char* name;
  bool cost;
  bool sale;
  bool bound;  // operators bound to warehouses, a role other than the administrator's
};

const Rights kRights[] = {{"both rights", true, true, false},
                          {"no cost right", false, true, false},
                          {"no sale right", true, false, false},
                          {"binding on", true, true, true}};

// What a print may show under a set of rights: the figures it prints and when each is hidden.
struct Figure {
  QString text;
  bool (*hidden)(const Rights&);
};
bool withoutCost(const Rights& r) { return !r.cost; }
bool withoutSale(const Rights& r) { return !r.sale; }
bool bound(const Rights& r) { return r.bound; }

class PriceRightsPrintTest : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    testing_support::installShippedReports();
    testing_support::DocHeader h;
    receipt_ = testing_support::storePurchaseReceipt(h, {{QStringLiteral("G1"), 3, 17.29}});
    EXPECT_TRUE(checkPurchaseReceipt(receipt_).posted());
    const QString ret = testing_support::storePurchaseReturn(h, {{QStringLiteral("G1"), 1, 17.29}});
    EXPECT_TRUE(checkPurchaseReturn(ret).posted());
    dm().execSql(QStringLiteral("update jxc_goods set g_jj=31.47,g_sj=52.19,g_kc=743 where g_sn='G1'"));
    dm().execSql(QStringLiteral("update jxc_goods set g_jj=0,g_sj=0,g_kc=0 where g_sn<>'G1'"));
    dm().execSql(QStringLiteral("update jxc_goods set gc_sn='1000' where g_sn in ('G1','G2')"));  // 默认类别
    documents::ui::printSink() = [this](const platform::report::Report& r, documents::ui::PrintWay, QWidget*) {
      printed_.push_back({QFileInfo(r.templateFile()).baseName(), pageTexts(r)});
      return true;
    };
  }
  void TearDown() override {
    documents::ui::resetPrintSink();
    DocumentsTest::TearDown();
  }

  // Signs the operator in again under the rights: the role's price rights (qtcz 16 and 18),
  // and for the binding a role of its own with the operator listed in every warehouse.
  static void signIn(const Rights& r) {
    QString qtcz(20, QLatin1Char('1'));
    qtcz[15] = r.cost ? QLatin1Char('1') : QLatin1Char('0');
    qtcz[17] = r.sale ? QLatin1Char('1') : QLatin1Char('0');
    dm().execSql(QStringLiteral("update jxc_role set qtcz=? where r_sn='100001'"), {qtcz});
    dm().execSql(QStringLiteral("delete from jxc_role where r_sn='100002'"));
    if (r.bound) {
      dm().execSql(QStringLiteral("insert into jxc_role (r_sn,r_name,cggl,xsgl,kcgl,tjgl,qtcz,scjg,scjh,wlzk,rcgl) "
                                  "select '100002','库管',cggl,xsgl,kcgl,tjgl,qtcz,scjg,scjh,wlzk,rcgl from jxc_role "
                                  "where r_sn='100001'"));
      dm().execSql(QStringLiteral("update jxc_ckxx set ck_asn='100001,'"));
    }
    loginState().roleSn = r.bound ? QStringLiteral("100002") : QStringLiteral("100001");
    testing_support::setSetting(QStringLiteral("cs_cgyh"), r.bound ? 1 : 0);  // loads the settings again
    ASSERT_EQ(loginState().canSeeCostPrice, r.cost);
    ASSERT_EQ(loginState().canSeeSalePrice, r.sale);
  }

  static QStringList pageTexts(const platform::report::Report& r) {
    QStringList texts;
    for (const platform::report::RenderedPage& page : r.render().pages) texts << page.texts();
    return texts;
  }

  // The receipt and return screens' three query list prints, and the stored receipt viewed
  // from the query with the template chooser on, its first choice clicked.
  template <class Screen>
  void printQueries(Screen& s, bool viewReceipt) {
    showFromMenu(s, [&] {
      s.showTab(DocTab::Query);
      printEachQueryView(s);
      if (!viewReceipt) return;
      s.setQueryView(QueryView::Documents);
      s.trigger(DocAction::SearchQuery);
      ModalScript chooser;
      chooser.then([](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("TF_PrinSele"));
        d->findChild<QRadioButton*>(QStringLiteral("rPrin1"))->click();
        return QDialog::Accepted;
      });
      s.trigger(DocAction::ViewQueried);
    });
  }

  struct Page {
    QString templ;
    QStringList texts;
  };
  std::vector<Page> printed_;
  QString receipt_;
};
VERINTO_ENGINES(PriceRightsPrintTest);

TEST_P(PriceRightsPrintTest, NoPrintShowsAFigureItsScreenHides) {
  const std::vector<Figure> goodsFigures{{kCostPrice, withoutCost}, {kSalePrice, withoutSale}, {kStock, bound}};
  const std::vector<Figure> purchaseFigures{{kUnitPrice, withoutCost}, {kAmount, withoutCost}};
  // Template printed → the figures it holds.
  const std::map<QString, std::vector<Figure>> prints{
      {"spxxgl", goodsFigures},
      {"cgjhdjb", {{kAmount, withoutCost}}},
      {"cgjhhzb", {{kAmount, withoutCost}}},
      {"cgjhmxb", purchaseFigures},
      {"cgjh", purchaseFigures},
      {"cgthdjb", {{kUnitPrice, withoutCost}}},
      {"cgthhzb", {{kUnitPrice, withoutCost}}},
      {"cgthmxb", {{kUnitPrice, withoutCost}}}};
  testing_support::setSetting(QStringLiteral("cs_cs011"), 1);
  for (const Rights& r : kRights) {
    SCOPED_TRACE(r.name);
    signIn(r);
    if (HasFatalFailure()) return;
    printed_.clear();
    {
      TF_Spxxgl goods;
      goods.grid()->fetchAll();
      goods.grid()->setCurrentRow(0);
      ASSERT_EQ(goods.grid()->rowCount(), 2);
      platform::report::Report list;
      ASSERT_TRUE(goods.prepareListPrint(list));
      printed_.push_back({QStringLiteral("spxxgl"), pageTexts(list)});
    }
    TF_Cgjh receipts;
    printQueries(receipts, true);
    TF_Cgth returns;
    printQueries(returns, false);

    QStringList templates;
    for (const Page& p : printed_) templates << p.templ;
    // Without the cost right the receipt keeps the template without purchase prices.
    EXPECT_EQ(templates.join(' ').toStdString(),
              QStringList({"spxxgl", "cgjhdjb", "cgjhhzb", "cgjhmxb", r.cost ? "cgjh" : "cgjh2", "cgthdjb", "cgthhzb",
                           "cgthmxb"})
                  .join(' ')
                  .toStdString());
    for (const Page& p : printed_) {
      SCOPED_TRACE(p.templ.toStdString());
      const QString page = p.texts.join(QLatin1Char('|'));
      const QString key = p.templ == QLatin1String("cgjh2") ? QStringLiteral("cgjh") : p.templ;
      for (const Figure& f : prints.at(key))
        EXPECT_EQ(page.contains(f.text), !f.hidden(r)) << f.text.toStdString() << " on " << page.toStdString();
    }
    // The goods list printed without a right leaves the column out, caption and total too.
    const QString goodsPage = printed_.front().texts.join(QLatin1Char('|'));
    EXPECT_EQ(goodsPage.contains(QStringLiteral("预设进价")), r.cost);
    EXPECT_EQ(goodsPage.contains(QStringLiteral("预设售价")), r.sale);
    EXPECT_EQ(goodsPage.contains(QStringLiteral("当前库存")), !r.bound);
    EXPECT_TRUE(goodsPage.contains(QStringLiteral("商品名称")));
  }
}

}  // namespace
