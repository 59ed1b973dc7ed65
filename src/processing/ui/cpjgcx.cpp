/*
 * Queries checked processing orders on four tabs: products, materials, departments and piece
 * wages. Each tab is described by a table of view specs giving the columns, the query function
 * and, for some views, a detail panel fed from the focused row. pageQuery() turns the filters of
 * the tab shown into one ProcessingQuery that the view functions receive. activate() resets
 * everything on showing, and the products tab adds scrapping, reversing a scrap, cancelling a
 * check and viewing the document, which work on the focused row and mostly depend on the view in
 * front.
 */
#include "processing/ui/cpjgcx.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <functional>

#include "core/bookssql.h"
#include "core/loginstate.h"
#include "core/processingposting.h"
#include "core/rights.h"
#include "core/ui/asking.h"
#include "core/ui/combos.h"
#include "documents/ui/deptpanel.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/screenfill.h"
#include "documents/ui/viewdocument.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"
#include "processing/processingorders.h"
#include "processing/ui/cpjg_bf.h"

namespace processing::ui {

using platform::grid::DataGrid;
using platform::grid::GridColumn;
using namespace documents::ui::columns;

namespace {

const char* const kDocumentViewOnly = "只能在单据表中进行操作！";
const char* const kCancelDocumentViewOnly = "取消审核操作只能在“单据表”进行。";

// Hidden without the right to see cost prices, without cs_rgf, without cs_cs026.
const QStringList kCostCaptions{"生产成本", "生产总成本", "成本",   "配料成本", "总成本",     "成本合计",
                                "配料总成本", "材料成本", "材料总成本", "发生成本", "总费用"};
// Columns are matched by exact caption in applyVisibility(), so a renamed column must be renamed
// in these lists too, or it escapes the right or setting that hides it. The wage summary's 总费用 is
// caught by the cost list above, not by this one.
const QStringList kLabourCaptions{"人工费", "总人工费"};

// Shared by the document view and the scrap view, so a change here shows in both. Of the hidden
// columns, id, gg_name, dw_name and color_name are read by scrapCurrent(), and id also serves to
// find the row again after a refresh.
QList<GridColumn> documentColumns() {
  return {text("jg_scrq", "开单日期", 124), counted(text("gl_djh", "单据号", 124)), text("g_sn", "产品编号", 90),
          text("g_name", "产品名称", 160), text("de_name", "生产部门"), number("jg_sl", "生产数量", Q, true),
          number("jg_bfsl", "报废数量", Q, true), number("jg_cb", "生产成本", M), number("jg_zcb", "生产总成本", M, true),
          number("jg_rgf", "人工费", M), number("jg_zrgf", "总人工费", M, true), text("ck_name", "入库仓库"),
          text("jg_zzdh", "制造单号", 100), text("u_name", "经办人", 70), text("jg_checker", "审核人", 70),
          text("jg_chkrq", "审核日期"), text("jg_note", "备注", 160), hidden("id"), hidden("ck_sn"), hidden("de_sn"),
          hidden("gg_name"), hidden("dw_name"), hidden("color_name")};
}

QList<GridColumn> panelColumns() {
  return {counted(text("pl_gsn", "配料编号", 90)), text("g_name", "配料名称", 160), text("ck_name", "所在仓库"),
          number("pl_dj", "配料成本", M), number("pl_sl", "配料数量", Q), number("pl_zsl", "总数量", Q, true),
          number("pl_zcb", "总成本", M, true), number("kc_sl", "当前库存", Q), text("dw_name", "单位", 50),
          text("gg_name", "规格型号"), text("color_name", "颜色", 60)};
}

// The order of the entries matters: the buttons and the pop-up test the view by its index, with 0
// the summary, 1 the document view and 2 the scrap view. Inserting a view before these would make
// those tests point at the wrong grid.
std::vector<TF_Cpjgcx::ViewSpec> productViews() {
  // The query is ignored on purpose of the lookup: materials belong to one order and product, so
  // the focused row's number and code are enough and the filters play no part.
  const auto panel = [](const ProcessingQuery&, const DataGrid* g) {
    return productMaterials(g->currentStr(QStringLiteral("gl_djh")), g->currentStr(QStringLiteral("g_sn")));
  };
  const auto panelTitle = [](const DataGrid* g) -> QString {
    return QStringLiteral("生产产品配料信息：") + g->currentStr(QStringLiteral("g_name"));
  };
  return {
      {"rHzb", "汇总表", "cxGrid1View",
       {counted(text("g_sn", "产品编号", 90)), text("g_name", "产品名称", 160), number("kcsl", "库存数量", Q, true),
        number("jgsl", "生产数量", Q, true), number("jg_cb", "生产成本", M), number("zcb", "生产总成本", M, true),
        number("zrgf", "总人工费", M, true), text("dw_name", "单位", 50), text("gg_name", "规格型号"),
        text("color_name", "颜色", 60), text("g_sccs", "生产厂商", 120)},
       productSummary, "cpjghzb", true, "cxGrid11View",
       {text("jg_scrq", "日期", 124), counted(text("gl_djh", "单据号", 124)), text("g_sn", "产品编号", 90),
        text("de_name", "生产部门"), number("jg_sl", "生产数量", Q, true), number("jg_cb", "生产成本", M),
        number("jg_zcb", "生产总成本", M, true), number("jg_rgf", "人工费", M), number("jg_zrgf", "总人工费", M, true),
        text("ck_name", "入库仓库"), text("jg_checker", "审核人", 70), text("jg_chkrq", "审核日期"),
        text("u_name", "经办人", 70), text("jg_note", "备注", 160)},
       [](const ProcessingQuery& q, const DataGrid* g) {
         // Product code and unit cost go in together, so a row at cost 10 asks for different lines
         // than a row of the same product at cost 12. The query is passed on as well, which keeps
         // the detail within the same dates and filters.
         return productSummaryLines(q, g->currentStr(QStringLiteral("g_sn")), g->currentValue(QStringLiteral("jg_cb")).toDouble());
       },
       [](const DataGrid* g) -> QString { return QStringLiteral("产品明细：") + g->currentStr(QStringLiteral("g_name")); }},
      {"rDjb", "单据表", "cxGrid2View", documentColumns(), processedLines, "cpjgdjb", true, "cxGrid21View",
       panelColumns(), panel, panelTitle},
      {"rBfb", "报废表", "cxGrid3View", documentColumns(), scrappedLines, "cpjgdjb", true, "cxGrid31View",
       panelColumns(), panel, panelTitle},
  };
}

std::vector<TF_Cpjgcx::ViewSpec> materialViews() {
  return {
      {"rHzb2", "汇总表", "cxGrid4View",
       {counted(text("g_name", "配料名称", 160)), text("dw_name", "单位", 50), text("gg_name", "规格型号"),
        text("color_name", "颜色", 60), number("kc_sl", "当前库存", Q), text("pl_gsn", "配料编号", 90),
        number("pl_dj", "配料成本", M), number("zsl", "配料总数", Q, true), number("zcb", "成本合计", M, true),
        text("cp_name", "产品名称", 160), text("g_sn", "产品编号", 90), hidden("ck_sn")},
       materialSummary, "cpjgplhz", true, "cxGrid41View",
       {text("jg_scrq", "开单日期", 124), counted(text("gl_djh", "单据号", 124)), text("g_sn", "所属产品", 90),
        text("g_name", "所属产品名称", 160), text("de_name", "生产部门"), text("plnote", "说明"),
        number("pl_sl", "配料数", Q), number("pl_zsl", "配料总数", Q, true), number("pl_dj", "配料成本", M),
        number("pl_zcb", "配料总成本", M, true), text("ck_name", "出库仓库"), text("u_name", "经办人", 70),
        text("jg_czy", "操作员", 70), text("pl_note", "备注", 160)},
       [](const ProcessingQuery& q, const DataGrid* g) {
         // Four values of the focused row pick the detail: material, product, unit cost and the
         // hidden ck_sn. Dropping ck_sn from the columns above would leave the last of them blank.
         return materialSummaryLines(q, g->currentStr(QStringLiteral("pl_gsn")), g->currentStr(QStringLiteral("g_sn")),
                                     g->currentValue(QStringLiteral("pl_dj")).toDouble(),
                                     g->currentStr(QStringLiteral("ck_sn")));
       },
       [](const DataGrid* g) -> QString {
         return QStringLiteral("配料明细：") + g->currentStr(QStringLiteral("pl_gsn")) + QLatin1Char(' ') +
                g->currentStr(QStringLiteral("g_name"));
       }},
      {"rMxb2", "明细表", "cxGrid5View",
       {text("jg_scrq", "开单日期", 124), counted(text("gl_djh", "单据号", 124)), text("g_sn", "产品编号", 90),
        text("g_name", "产品名称", 160), text("pl_gsn", "配料编号", 90), text("pl_name", "配料名称", 160),
        text("de_name", "生产部门"), text("plnote", "说明"), number("pl_sl", "配料数量", Q),
        number("pl_dj", "配料成本", M), number("pl_zsl", "配料总数", Q, true), number("pl_zcb", "配料总成本", M, true),
        text("ck_name", "出库仓库"), text("u_name", "经办人", 70), text("jg_czy", "操作员", 70),
        text("pl_note", "备注", 160)},
       materialLines, "cpjgplmx"},
  };
}

std::vector<TF_Cpjgcx::ViewSpec> departmentViews() {
  // The returned function keeps just the pointer to the heading, not a copy of the text, so the
  // argument must outlive the views; string literals, as used below, do.
  const auto title = [](const char* head) {
    return [head](const DataGrid* g) -> QString {
      return QString::fromUtf8(head) + g->currentStr(QStringLiteral("de_name")) + QLatin1Char(' ') +
             g->currentStr(QStringLiteral("g_name"));
    };
  };
  return {
      {"rSctj", "生产统计", "cxGrid6View",
       {counted(text("de_name", "部门名称", 100)), text("g_sn", "商品编号", 90), text("g_name", "商品名称", 160),
        text("g_lx", "类型", 60), text("plflag", "备注", 70), text("gg_name", "规格型号"), text("dw_name", "单位", 50),
        number("zsl", "发生数", Q, true), number("zcb", "发生成本", M, true), number("bfsl", "报废数量", Q, true),
        number("ljsl", "累计数量", Q, true)},
       departmentProduction, "cpjgbmsc"},
      {"rCptj", "产品统计", "cxGrid7View",
       {counted(text("de_name", "部门名称", 100)), text("g_sn", "产品编号", 90), text("g_name", "产品名称", 160),
        text("gg_name", "规格型号"), text("dw_name", "单位", 50), text("color_name", "颜色", 60),
        number("zsl", "生产总量", Q, true), number("bfsl", "报废数量", Q, true), number("zcb", "生产成本", M, true),
        hidden("de_sn")},
       departmentProducts, "cpjgbmcp", true, "cxGrid71View",
       {counted(text("gl_djh", "单据号", 124)), text("jg_scrq", "生产日期", 124), text("g_sn", "产品编号", 90),
        number("jg_sl", "生产数量", Q, true), number("jg_bfsl", "报废数量", Q, true), number("jg_zcb", "成本", M, true),
        text("ck_name", "仓库名称"), text("u_name", "经办人", 70), text("jg_czy", "操作员", 70),
        text("jg_note", "备注", 160)},
       [](const ProcessingQuery& q, const DataGrid* g) {
         // Goes by the hidden de_sn and not by the department name in the first column, so the
         // detail does not depend on how a department is called or on names being unique.
         return departmentProductLines(q, g->currentStr(QStringLiteral("de_sn")), g->currentStr(QStringLiteral("g_sn")));
       },
       title("部门产品详细信息：")},
      {"rCltj", "材料统计", "cxGrid8View",
       {counted(text("de_name", "部门名称", 100)), text("g_sn", "材料编号", 90), text("g_name", "材料名称", 160),
        text("gg_name", "规格型号"), text("dw_name", "单位", 50), text("color_name", "颜色", 60),
        number("zsl", "材料数量", Q, true), number("zcb", "材料总成本", M, true), hidden("de_sn")},
       departmentMaterials, "cpjgbmcl", true, "cxGrid81View",
       {counted(text("gl_djh", "单据号", 124)), text("jg_scrq", "生产日期", 124), text("cp_sn", "产品编号", 90),
        text("cp_name", "产品名称", 160), text("cp_gg", "产品规格"), text("dw_name", "单位", 50),
        number("clsl", "材料数量", Q, true), number("clcb", "材料成本", M, true), text("ck_name", "仓库名称"),
        text("u_name", "经办人", 70), text("jg_czy", "操作员", 70), text("jg_note", "备注", 160)},
       [](const ProcessingQuery& q, const DataGrid* g) {
         return departmentMaterialLines(q, g->currentStr(QStringLiteral("de_sn")), g->currentStr(QStringLiteral("g_sn")));
       },
       title("部门材料详细信息：")},
  };
}

// Translates the position in comJjdj, so the cases must follow the order in which its items are
// added: 0 with a rate, 1 without, 2 all. Any other index, including the -1 of a combo with
// nothing chosen, falls back to WithRate.
WageScope scopeOf(int index) {
  return index == 1 ? WageScope::WithoutRate : index == 2 ? WageScope::All : WageScope::WithRate;
}

// The combo is read when a query runs, not when the views are built, so a changed scope takes
// effect at the next search. For this the combo has to exist before the call and live as long as
// the views.
std::vector<TF_Cpjgcx::ViewSpec> wageViews(const QComboBox* scope) {
  return {
      {"rMxb6", "明细表", "cxGrid9View",
       {counted(text("gl_djh", "单据号", 124)), text("jg_scrq", "加工日期", 124), text("g_sn", "产品编号", 90),
        text("g_name", "产品名称", 160), text("gg_name", "规格型号"), number("jg_rgf", "加工单价", M),
        number("jg_sl", "加工数量", Q, true), number("jg_zrgf", "加工费", M, true), text("de_name", "部门名称"),
        text("u_name", "业务员", 70), text("jg_czy", "操作员", 70)},
       [scope](const ProcessingQuery& q) { return wageLines(q, scopeOf(scope->currentIndex())); }, "cpjggzmxb", false},
      {"rHzb6", "汇总表", "cxGrid10View",
       {counted(text("g_sn", "产品编号", 90)), text("g_name", "产品名称", 160), text("gg_name", "规格型号"),
        number("zsl", "总数量", Q, true), number("zfy", "总费用", M, true), text("de_name", "部门名称"),
        hidden("dw_name"), hidden("g_rgf")},
       [scope](const ProcessingQuery& q) { return wageSummary(q, scopeOf(scope->currentIndex())); }, "cpjggzhzb", false},
  };
}

}  // namespace

TF_Cpjgcx::TF_Cpjgcx(QWidget* parent) : PagedQueryScreen(parent, 4) {
  setObjectName(QStringLiteral("TF_Cpjgcx"));
  setWindowTitle(QStringLiteral("生产加工查询"));
  // One panel serves both the department and the wage tab; the handler of its chosen signal
  // decides which edit receives the name.
  deptPanel = new documents::ui::DeptPanel(this);
  deptPanel->hide();

  // Products: the goods key and the handler.
  auto* f1 = new QWidget(this);
  auto* l1 = new QHBoxLayout(f1);
  l1->setContentsMargins(0, 0, 0, 0);
  tKey = documents::ui::queryKeyEdit(QStringLiteral("tKey"), f1);
  comUser = documents::ui::named<QComboBox>("comUser", f1);
  l1->addWidget(new QLabel(QStringLiteral("商品编号或名称："), f1));
  l1->addWidget(tKey);
  l1->addWidget(new QLabel(QStringLiteral("经办人："), f1));
  l1->addWidget(comUser);
  addPage(Products, QStringLiteral("生产产品查询"), f1, productViews());

  // Materials: the material and the product keys.
  auto* f2 = new QWidget(this);
  auto* l2 = new QHBoxLayout(f2);
  l2->setContentsMargins(0, 0, 0, 0);
  tKey2 = documents::ui::queryKeyEdit(QStringLiteral("tKey2"), f2);
  tKey21 = documents::ui::queryKeyEdit(QStringLiteral("tKey21"), f2);
  l2->addWidget(new QLabel(QStringLiteral("配料编号或名称："), f2));
  l2->addWidget(tKey2);
  l2->addWidget(new QLabel(QStringLiteral("产品编号或名称："), f2));
  l2->addWidget(tKey21);
  addPage(Materials, QStringLiteral("配料信息查询"), f2, materialViews());

  // Departments and wages: the department from the list.
  const auto deptBox = [this](const char* name, const char* button, QWidget* parent, QHBoxLayout* line) {
    auto* e = documents::ui::named<QLineEdit>(name, parent);
    e->setMaxLength(50);
    auto* b = documents::ui::named<QPushButton>(button, parent);
    b->setText(QStringLiteral("..."));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in a filter field
    // could press this one and open the department panel instead.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this] { deptPanel->open(false); });
    line->addWidget(e);
    line->addWidget(b);
    return e;
  };
  auto* f3 = new QWidget(this);
  auto* l3 = new QHBoxLayout(f3);
  l3->setContentsMargins(0, 0, 0, 0);
  l3->addWidget(new QLabel(QStringLiteral("生产部门："), f3));
  tBmmc3 = deptBox("tBmmc3", "btnBm3", f3, l3);
  addPage(Departments, QStringLiteral("部门加工统计"), f3, departmentViews());

  auto* f4 = new QWidget(this);
  auto* l4 = new QHBoxLayout(f4);
  l4->setContentsMargins(0, 0, 0, 0);
  l4->addWidget(new QLabel(QStringLiteral("部门："), f4));
  tBmmc6 = deptBox("tBmmc6", "btnBm6", f4, l4);
  tkey6 = documents::ui::queryKeyEdit(QStringLiteral("tkey6"), f4);
  comJjdj = documents::ui::named<QComboBox>("comJjdj", f4);
  // scopeOf() relies on this order. The items are also added before the page is, so the scope has
  // a current entry by the time the wage views can be queried.
  comJjdj->addItems({QStringLiteral("有计件单价"), QStringLiteral("无计件单价"), QStringLiteral("所有加工产品")});
  l4->addWidget(new QLabel(QStringLiteral("产品名称或编号："), f4));
  l4->addWidget(tkey6);
  l4->addWidget(new QLabel(QStringLiteral("统计范围："), f4));
  l4->addWidget(comJjdj);
  addPage(Wages, QStringLiteral("计件工资统计"), f4, wageViews(comJjdj));

  // Keeps the code for the query and shows the name to the operator. The name goes to the edit of
  // the tab in front, since both tabs open the same panel; deptSn_ is the value pageQuery()
  // filters by.
  connect(deptPanel, &documents::ui::DeptPanel::chosen, this, [this](const QString& code, const QString& name) {
    deptSn_ = code;
    (shownPage() == Wages ? tBmmc6 : tBmmc3)->setText(name);
    deptPanel->hide();
  });

  // The products page's own buttons and the document grids' pop-up.
  QHBoxLayout* bar = page(Products).bar;
  btnBf = documents::ui::named<QPushButton>("btnBf", this);
  btnBf->setText(QStringLiteral("产品报废"));
  btnView = documents::ui::named<QPushButton>("btnView", this);
  btnView->setText(QStringLiteral("查看单据"));
  btnUnChk = documents::ui::named<QPushButton>("btnUnChk", this);
  btnUnChk->setText(QStringLiteral("取消审核"));
  for (QPushButton* b : {btnBf, btnView, btnUnChk}) {
    b->setAutoDefault(false);
    bar->addWidget(b);
  }
  connect(btnBf, &QPushButton::clicked, this, &TF_Cpjgcx::scrapCurrent);
  connect(btnView, &QPushButton::clicked, this, &TF_Cpjgcx::viewCurrentDocument);
  connect(btnUnChk, &QPushButton::clicked, this, &TF_Cpjgcx::cancelCurrentCheck);
  popDocuments = new QMenu(this);
  popDocuments->setObjectName(QStringLiteral("popDocuments"));
  QAction* unChk = popDocuments->addAction(QStringLiteral("取消审核(&Y)"), this, &TF_Cpjgcx::cancelCurrentCheck);
  QAction* bf = popDocuments->addAction(QStringLiteral("产品报废(&Z)"), this, &TF_Cpjgcx::scrapCurrent);
  QAction* deleBf = popDocuments->addAction(QStringLiteral("删除报废(&Z)"), this, &TF_Cpjgcx::reverseCurrentScrap);
  // The entries of the view shown only: the scrap and its reversal share their key.
  const auto offer = [this, unChk, bf, deleBf] {
    const bool documents = currentView() == 1;
    unChk->setVisible(documents);
    bf->setVisible(documents);
    deleBf->setVisible(!documents);
  };
  offer();
  // Worked out again just before the menu opens, because the view may have changed since the last
  // time.
  connect(popDocuments, &QMenu::aboutToShow, this, offer);
  // Covers the document and scrap grids and leaves out the summary at index 0, whose rows stand
  // for a product and carry no order number to act on.
  for (int v = 1; v <= 2; ++v) {
    DataGrid* g = page(Products).grids[v];
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& at) {
      // The position arrives in the grid's own coordinates while popup() expects screen
      // coordinates; without the mapping the menu would open away from the pointer.
      popDocuments->popup(g->mapToGlobal(at));
    });
    connect(g, &DataGrid::rowActivated, this, &TF_Cpjgcx::viewCurrentDocument);
  }
  connect(RzPageControl1, &QTabWidget::currentChanged, this, [this] {
    // activate() also changes the current tab and may hide the wage tab, either of which can raise
    // this signal. Returning here spares a search on half-reset filters; activate() runs its own
    // at the end.
    if (resetting_) return;
    const Page p = shownPage();
    if (p == Materials) tKey2->clear();
    // The products tab keeps its dates and view when the operator comes back to it, while the
    // other tabs start again with fresh dates and their first view.
    if (p != Products) {
      resetDates(p);
      resetView(p, 0);
    }
    search();
  });
}

TF_Cpjgcx::~TF_Cpjgcx() = default;

void TF_Cpjgcx::addPage(Page p, const QString& caption, QWidget* filters, const std::vector<ViewSpec>& views) {
  // Page values start at 0 and object names at 1, with two date edits to a page: value 0 gives
  // number 1 with tdate1 and tdate2, value 2 gives number 3 with tdate5 and tdate6.
  const QString n = QString::number(int(p) + 1);
  // The last argument is called when a search needs its filters, so the query reflects the edits
  // at that moment and not at construction. Exporting with an empty list is switched on for the
  // departments page alone.
  buildPage(p, std::make_unique<PageWidgets>(),
            {.number = n,
             .from = QStringLiteral("tdate%1").arg(2 * int(p) + 1),
             .to = QStringLiteral("tdate%1").arg(2 * int(p) + 2),
             .searchOnFilterLine = true,
             .listStretch = 2,
             .exportsEmpty = p == Departments},
            caption, filters, views, [this] { return pageQuery(); });
}

void TF_Cpjgcx::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  activate();
}

documents::DateRange TF_Cpjgcx::openingRange() const { return documents::monthToDate(platform::clock::today()); }

// Brings the screen to its opening state each time it is shown: filters, dates and views are reset
// first, then rights and settings are applied, and a single search closes the sequence. Settings
// changed while the screen was closed therefore take effect on the next showing.
void TF_Cpjgcx::activate() {
  resetting_ = true;
  for (QLineEdit* e : {tKey, tKey2, tKey21, tBmmc3, tBmmc6, tkey6}) e->clear();
  // Cleared together with the two name edits, so that no code from an earlier showing is left
  // behind.
  deptSn_.clear();
  comJjdj->setCurrentIndex(0);
  fillEmployeeCombo(comUser, {}, QStringLiteral("所有经办人"));
  // The entry for all handlers carries the key -1. It is inserted just when the filled list does
  // not already begin with it, so it cannot appear twice, and index 0 below then stands for all
  // handlers in either case.
  if (comboKey(comUser, 0) != QLatin1String("-1")) comUser->insertItem(0, QStringLiteral("所有经办人"), QStringLiteral("-1"));
  comUser->setCurrentIndex(0);
  deptPanel->hide();
  for (int p = 0; p < 4; ++p) {
    resetDates(p);
    // The products tab opens on its document view, index 1, where scrapping and cancelling are
    // possible; the other tabs open on their first view.
    resetView(p, p == Products ? 1 : 0);
  }
  RzPageControl1->setTabVisible(Wages, books::settingOn(QStringLiteral("cs_rgf")));
  RzPageControl1->setCurrentIndex(Products);
  // Lowered after the last change of tab and before the search. Lowering it sooner would let
  // setCurrentIndex() start a search of its own; leaving it raised would stop later tab changes
  // from searching.
  resetting_ = false;
  applyVisibility();
  search();
}

void TF_Cpjgcx::applyVisibility() {
  const LoginState& s = loginState();
  const bool cost = s.canSeeCostPrice;
  const bool labour = books::settingOn(QStringLiteral("cs_rgf"));
  const bool colour = books::settingOn(QStringLiteral("cs_cs026"));
  // The caption decides, with the cost list tried first, then labour, then colour; a caption found
  // in none of them gets true. Because the rule goes by caption, new views are covered without a
  // change here as long as they use the listed wording.
  showColumns([&](const QString& caption) -> std::optional<bool> {
    if (kCostCaptions.contains(caption)) return cost;
    if (kLabourCaptions.contains(caption)) return labour;
    if (caption == QStringLiteral("颜色")) return colour;
    return true;
  });
  // Printing and the view button depend on the cost right as a whole, where the grids merely lose
  // their cost columns.
  setPrintEnabled(cost);
  btnView->setEnabled(cost);
  // One right governs both buttons: whoever may cancel a check may also press the scrap button.
  const bool cancel = hasPermission("scjg", 4);
  btnUnChk->setEnabled(cancel);
  btnBf->setEnabled(cancel);
}

TF_Cpjgcx::Page TF_Cpjgcx::shownPage() const { return Page(PagedQueryScreen::shownPage()); }

// The page value doubles as the tab index, here as in activate(), so the pages have to be added in
// the order of the enum's values.
void TF_Cpjgcx::choosePage(Page p) { RzPageControl1->setCurrentIndex(p); }

// Fills in just the filters that the tab in front offers; the remaining fields keep the defaults
// of ProcessingQuery. It depends on shownPage(), so the tab must be current before a search is
// started for it.
ProcessingQuery TF_Cpjgcx::pageQuery() const {
  const Page p = shownPage();
  ProcessingQuery q{.range = {page(p).date1->date(), page(p).date2->date()}};
  switch (p) {
    case Products:
      q.key = tKey->text();
      q.handler = comboKey(comUser, comUser->currentIndex());
      break;
    case Materials:
      q.key = tKey2->text();
      q.productKey = tKey21->text();
      break;
    case Departments:
      // Emptying the name box lifts the department filter even though deptSn_ still holds the code
      // chosen last. With a name in the box it is the code that filters, not the text.
      q.department = tBmmc3->text().isEmpty() ? QString() : deptSn_;
      break;
    case Wages:
      q.department = tBmmc6->text().isEmpty() ? QString() : deptSn_;
      q.key = tkey6->text();
      break;
  }
  return q;
}

// True for the document view and the scrap view, the two whose rows carry an order number.
bool TF_Cpjgcx::documentView() const { return shownPage() == Products && currentView() > 0; }

// Opens the scrap dialog for the focused line of the document view; anywhere else it explains
// where the action works. The dialog does the posting itself, so all that is left here is to
// refresh after an accepted result.
void TF_Cpjgcx::scrapCurrent() {
  if (shownPage() != Products || currentView() != 1) {
    platform::info(QString::fromUtf8(kDocumentViewOnly));
    return;
  }
  DataGrid* g = viewGrid();
  if (g->rowCount() == 0 || g->currentRow() < 0) return;
  TF_Cpjg_Bf dialog(ScrapLineView{.order = g->currentStr(QStringLiteral("gl_djh")),
                                  .lineId = g->currentValue(QStringLiteral("id")).toLongLong(),
                                  .product = g->currentStr(QStringLiteral("g_sn")),
                                  .name = g->currentStr(QStringLiteral("g_name")),
                                  .spec = g->currentStr(QStringLiteral("gg_name")),
                                  .unit = g->currentStr(QStringLiteral("dw_name")),
                                  .colour = g->currentStr(QStringLiteral("color_name")),
                                  .department = g->currentStr(QStringLiteral("de_name")),
                                  .quantity = g->num(g->currentRow(), QStringLiteral("jg_sl")),
                                  .note = g->currentStr(QStringLiteral("jg_note"))},
                    this);
  if (platform::showModal(&dialog) != QDialog::Accepted) return;
  // The id is read before search() refills the grid, after which the current row may be another
  // line. Locating it again puts the operator back on the line just scrapped, provided it is still
  // listed.
  const QVariant id = g->currentValue(QStringLiteral("id"));
  search();
  g->locate(QStringLiteral("id"), id);
}

void TF_Cpjgcx::reverseCurrentScrap() {
  // Leaves without a message outside the scrap view, unlike scrapCurrent(), since the menu offers
  // the reversal by view.
  if (shownPage() != Products || currentView() != 2) return;
  DataGrid* g = viewGrid();
  if (g->rowCount() == 0 || g->currentRow() < 0) return;
  // Order and line are copied out of the grid first, so that preparing and running work on the
  // same line whatever happens to the focus while questions are asked.
  const QString order = g->currentStr(QStringLiteral("gl_djh"));
  const qlonglong line = g->currentValue(QStringLiteral("id")).toLongLong();
  const docs::ActionResult r = docs::askThenRun([&] { return prepareScrapReversal(order, line); },
                                                [&](const docs::Answers& a) { return reverseScrap(order, line, a); });
  // The list is read again on status Cancelled, where the scrap dialog looks for Posted. With any
  // other status the grid and its focused row stay as they are.
  if (r.status == docs::ActionResult::Status::Cancelled) search();
}

// Passes on the order number alone, so the cancelling concerns the whole order and not just the
// focused product line. An order with three products shows as three rows here, and starting from
// any of them leads to the same order.
void TF_Cpjgcx::cancelCurrentCheck() {
  if (shownPage() != Products || currentView() != 1) {
    platform::info(QString::fromUtf8(kCancelDocumentViewOnly));
    return;
  }
  DataGrid* g = viewGrid();
  if (g->rowCount() == 0 || g->currentRow() < 0) return;
  const docs::ActionResult r = docs::cancelAsking(processingKind(), g->currentStr(QStringLiteral("gl_djh")));
  if (r.status == docs::ActionResult::Status::Cancelled) search();
}

void TF_Cpjgcx::viewCurrentDocument() {
  // Guards against a call from the summary or another tab; the button stays visible there, and
  // those rows have no single document to open.
  if (!documentView()) return;
  DataGrid* g = viewGrid();
  if (g->rowCount() == 0 || g->currentRow() < 0) return;
  documents::ui::viewDocument(g->currentStr(QStringLiteral("gl_djh")), {.processingForms = true}, this);
}

void TF_Cpjgcx::keyPressEvent(QKeyEvent* event) {
  // An open department panel gets the key first, so a key it handles does not also search or close
  // the screen behind it.
  if (deptPanel->isVisible() && deptPanel->handleKey(event->key())) return;
  if (event->key() == Qt::Key_F2) {
    // F2 searches on the products and materials tabs. On the other two it is consumed without
    // effect, as the return below applies to them as well.
    if (shownPage() == Products || shownPage() == Materials) search();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace processing::ui
