/*
 * Runs the outsourcing query dialog. The views of its four pages are described as data, with
 * columns, a query for the main list and, where there is a lower list, a second query keyed by the
 * main list's current row; the paged query base builds the grids from that. A search turns the
 * shown page's filter widgets into one OutsourcingQuery, with the processor code kept in
 * supplierSn_ for all pages. activate() resets everything under resetting_, so that the signals
 * this causes start no searches, and then makes a single one. The document actions check page and
 * view first, because the columns they read differ from grid to grid.
 */
#include "processing/ui/wfcx.h"

#include "core/numbering.h"
#include "processing/outsourcingorders.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <functional>

#include "core/documentkinds.h"
#include "core/loginstate.h"
#include "core/outsourcingreturn.h"
#include "core/rights.h"
#include "core/ui/asking.h"
#include "core/ui/combos.h"
#include "core/ui/printdocument.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/partnerpanel.h"
#include "documents/ui/screenfill.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"

namespace processing::ui {

using platform::grid::DataGrid;
using platform::grid::GridColumn;
using namespace documents::ui::columns;

namespace {

const char* const kCancelDocumentsOnly = "取消审核操作只能在“单据表”进行。";
const char* const kReturnDocumentsOnly = "退回配料操作只能在“单据表”进行。";

// Hidden without the right to see cost prices.
const QStringList kMoneyCaptions{"加工单价", "应付金额", "实付金额", "配料单价", "配料成本", "总成本",  "成本合计",
                                 "待付金额", "待收成本", "单位成本", "材料总成本", "收货单价", "已付金额"};

// Reads a column of the grid's current row without testing that there is one, so the actions
// further down check rowCount() and currentRow() before they use it.
QString str(const DataGrid* g, const char* field) { return g->currentStr(QString::fromLatin1(field)); }

// The hidden columns carry keys. returnMaterials() reads id2 to identify the row to the core and
// to find it again after the reload, so it has to stay in the list although it is not shown.
QList<GridColumn> orderRowColumns() {
  return {text("wf_fdrq", "发单日期", 124), counted(text("gl_djh", "单据号", 124)), text("g_sn", "产品编号", 90),
          text("g_name", "商品名称", 160), text("gg_name", "规格型号"), text("dw_name", "单位", 50),
          text("color_name", "颜色", 60), number("wf_sl", "加工数量", Q, true), number("wf_shsl", "收货数量", Q, true),
          number("wf_thsl", "退回数量", Q, true), number("wf_dj", "加工单价", M), number("wf_yfje", "应付金额", M, true),
          number("wf_sfje", "实付金额", M, true), text("wfsh", "状态", 60), text("de_name", "外发部门"),
          text("wf_wcrq", "预计完工"), text("ghs_name", "加工厂商", 120), text("wf_zzdh", "制造单号", 100),
          text("wf_checker", "审核人", 70), text("wf_chkrq", "审核日期"), text("u_name", "经办人", 70),
          text("a_name", "操作员", 70), text("wf_bz", "产品备注", 120), text("wf_note", "备注", 160), hidden("id2"),
          hidden("ghs_sn"), hidden("de_sn")};
}

// Shared by the lower lists of the orders' and the receipts' document views, so a change here
// shows on both pages.
QList<GridColumn> rowMaterialColumns() {
  return {counted(text("pl_gsn", "配料编号", 90)), text("g_name", "配料名称", 160), text("gg_name", "规格型号"),
          text("dw_name", "单位", 50), text("color_name", "颜色", 60), number("pl_sl", "配料数量", Q),
          number("pl_cb", "配料成本", M), number("pl_zsl", "总数量", Q, true), number("pl_zcb", "总成本", M, true),
          text("ck_name", "出库仓库"), text("djlx", "类型", 70), text("gl_djh", "单据号", 124),
          text("pl_note", "备注", 160)};
}

// Used three times: as the lower list of the open summary, as the open details view itself and as
// the lower list of the product statistics. The queries behind all three have to deliver these
// fields.
QList<GridColumn> openRowColumns() {
  return {counted(text("gl_djh", "单据号", 124)), text("wf_fdrq", "发单日期", 124), text("g_sn", "产品编号", 90),
          text("g_name", "商品名称", 160), text("gg_name", "规格型号"), text("dw_name", "单位", 50),
          number("wf_sl", "加工数量", Q, true), number("wf_shsl", "收货数量", Q, true),
          number("wf_thsl", "退回数量", Q, true), number("dssl", "待收数量", Q, true), number("wf_dj", "加工单价", M),
          number("wf_cb", "单位成本", M), text("ghs_name", "加工厂商", 120), text("de_name", "外发部门"),
          text("u_name", "经办人", 70), text("wfsh", "状态", 60), text("wf_bz", "产品备注", 120)};
}

// For order "A1" and product "Cup" the title reads "配料信息：A1 Cup". The receipts have a title of
// their own because their order number is in gl_djh2.
QString productTitle(const DataGrid* g) {
  return QStringLiteral("配料信息：") + str(g, "gl_djh") + QLatin1Char(' ') + str(g, "g_name");
}

// The query argument is unused: order and product alone select the materials, so the page's dates
// and filters do not narrow the lower list.
Statement materialsOfRow(const OutsourcingQuery&, const DataGrid* g) {
  return rowMaterials(str(g, "gl_djh"), str(g, "g_sn"));
}

// The position in the list is the view's number: 0 documents, 1 summary, 2 details. The actions
// compare currentView() with these numbers and the pop-up menu is attached by them, so reordering
// the entries means changing those places too. The last view has no lower list and leaves those
// members at their defaults.
std::vector<TF_Wfcx::ViewSpec> orderViews() {
  return {
      {"rDjb", "单据表", "cxGrid1View", orderRowColumns(), outsourcedRows, "wfjgdjb", true, "cxGrid11View",
       rowMaterialColumns(), materialsOfRow, productTitle},
      {"rHzb", "汇总表", "cxGrid2View",
       {counted(text("g_sn", "材料编号", 90)), text("g_name", "材料名称", 160), text("gg_name", "规格型号"),
        text("dw_name", "单位", 50), text("color_name", "颜色", 60), number("zsl", "总数量", Q, true),
        number("zcb", "成本合计", M, true), number("g_kc", "当前库存", Q)},
       issuedMaterials, "wfjghzb", true, "cxGrid21View",
       {text("rq", "日期", 124), counted(text("gl_djh", "单据号", 124)), text("g_sn", "产品编号", 90),
        text("gname", "产品名称", 160), number("pl_zsl", "总数量", Q, true), number("pl_cb", "配料成本", M),
        number("pl_zcb", "总成本", M, true), text("ck_name", "出库仓库"), text("u_name", "经办人", 70),
        text("checker", "审核人", 70), text("chkrq", "审核日期"), text("djlx", "类型", 70)},
       [](const OutsourcingQuery& q, const DataGrid* g) { return issuedMaterialLines(q, str(g, "g_sn")); },
       [](const DataGrid* g) -> QString { return QStringLiteral("材料明细：") + str(g, "g_sn") + QLatin1Char(' ') + str(g, "g_name"); }},
      {"rMxb", "明细表", "cxGrid3View",
       {text("wf_fdrq", "发单日期", 124), counted(text("gl_djh", "单据号", 124)), text("g_sn", "产品编号", 90),
        text("gname", "产品名称", 160), text("pl_gsn", "配料编号", 90), text("g_name", "配料名称", 160),
        text("gg_name", "规格型号"), text("dw_name", "单位", 50), number("pl_sl", "配料数量", Q),
        number("pl_zsl", "总数量", Q, true), number("pl_cb", "配料成本", M), number("pl_zcb", "总成本", M, true),
        number("wf_sl", "加工数量", Q), number("wf_shsl", "收货数量", Q), number("wf_thsl", "退回数量", Q),
        text("ghs_name", "加工厂商", 120), text("de_name", "外发部门"), text("ck_name", "出库仓库"),
        text("u_name", "经办人", 70), text("wf_checker", "审核人", 70), text("wf_chkrq", "审核日期")},
       outsourcedMaterialLines, "wfjgmxb"},
  };
}

// Here too the position is the view's number: 0 receipts, 1 open summary, 2 open details. In view
// 0 gl_djh is the receipt's own number and gl_djh2 that of the outsourcing order. The materials
// hang on the order, so the lower list and its title use gl_djh2.
std::vector<TF_Wfcx::ViewSpec> receiptViews() {
  return {
      {"rDj", "单据", "cxGrid4View",
       {text("ws_shrq", "收货日期", 124), counted(text("gl_djh", "单据号", 124)), text("gl_djh2", "外发加工单号", 124),
        text("g_sn", "产品编号", 90), text("g_name", "商品名称", 160), text("gg_name", "规格型号"),
        text("dw_name", "单位", 50), number("ws_sl", "收货数量", Q, true), number("ws_bfsl", "报废数量", Q, true),
        number("ws_dj", "收货单价", M), number("ws_yfje", "应付金额", M, true), number("ws_sfje", "已付金额", M, true),
        text("ghs_name", "加工厂商", 120), text("de_name", "外发部门"), text("ck_name", "收货仓库"),
        text("u_name", "经办人", 70), text("ws_checker", "审核人", 70), text("ws_chkrq", "审核日期"),
        text("a_name", "操作员", 70), text("ws_bz", "产品备注", 120), text("ws_note", "备注", 160)},
       receivedLines, "wfshdjb", true, "cxGrid41View", rowMaterialColumns(),
       [](const OutsourcingQuery&, const DataGrid* g) { return rowMaterials(str(g, "gl_djh2"), str(g, "g_sn")); },
       [](const DataGrid* g) -> QString { return QStringLiteral("配料信息：") + str(g, "gl_djh2") + QLatin1Char(' ') + str(g, "g_name"); }},
      {"rDshz", "待收汇总", "cxGrid5View",
       {counted(text("g_sn", "产品编号", 90)), text("g_name", "商品名称", 160), text("gg_name", "规格型号"),
        text("dw_name", "单位", 50), text("color_name", "颜色", 60), number("wfsl", "加工数量", Q, true),
        number("shsl", "收货数量", Q, true), number("thsl", "退回数量", Q, true), number("dssl", "待收数量", Q, true),
        number("wfdj", "加工单价", M), number("dfje", "待付金额", M, true), number("wfcb", "单位成本", M),
        number("dfcb", "待收成本", M, true), text("ghs_name", "加工厂商", 120), text("de_name", "外发部门"),
        hidden("ghs_sn"), hidden("de_sn")},
       openSummary, "wfshdshhz", true, "cxGrid51View", openRowColumns(),
       [](const OutsourcingQuery& q, const DataGrid* g) {
         // A summary row stands for one processor, department and product together, so all three
         // keys are needed to get back to its open rows. The first two come from the hidden
         // columns of the summary.
         return openSummaryRows(q, str(g, "ghs_sn"), str(g, "de_sn"), str(g, "g_sn"));
       },
       [](const DataGrid* g) -> QString { return QStringLiteral("待收明细：") + str(g, "ghs_name") + QLatin1Char(' ') + str(g, "g_name"); }},
      {"rDsmx", "待收明细", "cxGrid6View", openRowColumns(), openRows, "wfshdshmx", false},
  };
}

// One builder serves both statistics pages; `by` picks the group's column, caption and key as well
// as the view and grid names. For departments the product view is "rBmcp" on cxGrid7View, grouped
// by de_name with key de_sn; for processors it is "rCscp" on cxGrid9View with ghs_name and ghs_sn.
// The lambdas capture by value because they are called long after this function has returned.
std::vector<TF_Wfcx::ViewSpec> statisticViews(OutsourcingGroup by) {
  const bool dept = by == OutsourcingGroup::Department;
  const char* groupField = dept ? "de_name" : "ghs_name";
  const char* groupCaption = dept ? "部门名称" : "加工厂商";
  const QString key = dept ? QStringLiteral("de_sn") : QStringLiteral("ghs_sn");
  // Takes the heading and returns the function that makes the title for a grid: "产品明细：" with group
  // "North" and product "Cup" gives "产品明细：North Cup". The heading is captured as a bare pointer,
  // so it must be a string literal or something else that outlives the views.
  const auto title = [groupField](const char* head) {
    return [head, groupField](const DataGrid* g) -> QString {
      return QString::fromUtf8(head) + str(g, groupField) + QLatin1Char(' ') + str(g, "g_name");
    };
  };
  return {
      {dept ? "rBmcp" : "rCscp", "产品统计", dept ? "cxGrid7View" : "cxGrid9View",
       {counted(text(groupField, groupCaption, 100)), text("g_sn", "产品编号", 90), text("g_name", "产品名称", 160),
        text("gg_name", "规格型号"), text("dw_name", "单位", 50), text("color_name", "颜色", 60),
        number("zsl", "加工数量", Q, true), number("shsl", "收货数量", Q, true), number("yfje", "应付金额", M, true),
        number("sfje", "实付金额", M, true), hidden(dept ? "de_sn" : "ghs_sn")},
       [by](const OutsourcingQuery& q) { return productStatistics(q, by); }, dept ? "wfjgbmcp" : "wfjgcscp", false,
       dept ? "cxGrid71View" : "cxGrid91View", openRowColumns(),
       [by, key](const OutsourcingQuery& q, const DataGrid* g) {
         // The group is looked up by its hidden key column, not by the displayed name, together
         // with the product code.
         return productStatisticRows(q, by, g->currentStr(key), str(g, "g_sn"));
       },
       title("产品明细：")},
      {dept ? "rBmcl" : "rCscl", "材料统计", dept ? "cxGrid8View" : "cxGrid10View",
       {counted(text(groupField, groupCaption, 100)), text("g_sn", "材料编号", 90), text("g_name", "材料名称", 160),
        text("gg_name", "规格型号"), text("dw_name", "单位", 50), text("color_name", "颜色", 60),
        number("zsl", "材料数量", Q, true), number("zcb", "材料总成本", M, true), hidden(dept ? "de_sn" : "ghs_sn")},
       [by](const OutsourcingQuery& q) { return materialStatistics(q, by); }, dept ? "wfjgbmcl" : "wfjgcscl", !dept,
       dept ? "cxGrid81View" : "cxGrid101View",
       {text("rq", "日期", 124), counted(text("gl_djh", "单据号", 124)), text("g_sn", "产品编号", 90),
        text("gname", "产品名称", 160), number("pl_zsl", "总数量", Q, true), number("pl_zcb", "总成本", M, true),
        text("ghs_name", "加工厂商", 120), text("de_name", "外发部门"), text("ck_name", "出库仓库"),
        text("u_name", "经办人", 70), text("djlx", "类型", 70)},
       [by, key](const OutsourcingQuery& q, const DataGrid* g) {
         // In the upper list g_sn is the material's code, and that is what is passed here; in the
         // lower list the same field name holds the product the material was issued for.
         return materialStatisticLines(q, by, g->currentStr(key), str(g, "g_sn"));
       },
       title("材料明细：")},
  };
}

}  // namespace

// Creates widgets and connections only; filter values, department lists, dates and the first
// search are left to activate(), which runs when the dialog is shown. The 4 handed to the base is
// the number of pages and has to agree with the Page enum and the loop in activate().
TF_Wfcx::TF_Wfcx(QWidget* parent) : PagedQueryScreen(parent, 4) {
  setObjectName(QStringLiteral("TF_Wfcx"));
  setWindowTitle(QStringLiteral("外发加工查询"));
  documents::ui::PartnerPanelDescriptor desc = documents::ui::supplierPanelDescriptor();
  desc.filterFields = {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm")};
  // One panel serves all four pages. It floats over the dialog at a fixed position outside any
  // layout, which is why it is raised whenever it is opened.
  ghsPanel = new documents::ui::PartnerPanel(desc, this);
  ghsPanel->setEditButtonsVisible(false);
  ghsPanel->resize(560, 300);
  ghsPanel->move(60, 90);
  ghsPanel->hide();
  connect(ghsPanel, &documents::ui::PartnerPanel::confirmed, this, &TF_Wfcx::chooseProcessor);

  // Orders and receipts: the goods, the number and the department.
  const auto docFilters = [this](QLineEdit*& key, QLineEdit*& number, QComboBox*& dept, const char* n) {
    auto* f = new QWidget(this);
    auto* l = new QHBoxLayout(f);
    l->setContentsMargins(0, 0, 0, 0);
    // The parameters are references to the member pointers, so the assignments fill the members
    // themselves: the call with "1" sets tKey1, tDjh1 and comBm1 and gives the widgets the same
    // object names.
    key = documents::ui::queryKeyEdit(QStringLiteral("tKey") + QLatin1String(n), f);
    number = documents::ui::queryKeyEdit(QStringLiteral("tDjh") + QLatin1String(n), f);
    dept = new QComboBox(f);
    dept->setObjectName(QStringLiteral("comBm") + QLatin1String(n));
    l->addWidget(new QLabel(QStringLiteral("商品信息："), f));
    l->addWidget(key);
    l->addWidget(new QLabel(QStringLiteral("加工单号："), f));
    l->addWidget(number);
    l->addWidget(new QLabel(QStringLiteral("外发部门："), f));
    l->addWidget(dept);
    return f;
  };
  // The pages are added in the order of the enum, because choosePage() and shownPage() use a Page
  // value as the tab index.
  addPage(Orders, QStringLiteral("外发加工情况"), docFilters(tKey1, tDjh1, comBm1, "1"), orderViews());
  // Kept in a variable so that the check box can join the filter row before the page is built
  // around it.
  QWidget* f2 = docFilters(tKey2, tDjh2, comBm2, "2");
  chkAllWf = new QCheckBox(QStringLiteral("显示全部外发信息"), f2);
  chkAllWf->setObjectName(QStringLiteral("chkAllWf"));
  f2->layout()->addWidget(chkAllWf);
  // Unchecking the box from code fires this as well. viewChosen() therefore causes a search when
  // it clears a ticked box, while activate() does not, because resetting_ is set.
  connect(chkAllWf, &QCheckBox::toggled, this, [this] {
    if (!resetting_) search();
  });
  addPage(Receipts, QStringLiteral("外发收货情况"), f2, receiptViews());
  // The statistics pages have no filters of their own; the empty widget fills the parameter, and
  // addPage() supplies the processor field.
  addPage(Departments, QStringLiteral("部门加工统计"), new QWidget(this), statisticViews(OutsourcingGroup::Department));
  addPage(Processors, QStringLiteral("外发厂商统计"), new QWidget(this), statisticViews(OutsourcingGroup::Processor));

  // Can be used only after addPage() has created the page's bar. Inserting at count() - 2 keeps
  // the bar's last two items at the end and the buttons in the order of the calls: with 5 items
  // the first goes to index 3, the next, with 6 items, to index 4.
  const auto button = [this](const char* name, const char* caption, Page p) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    // In a dialog an auto-default button may be pressed by Enter, which must not open a document
    // or cancel a check while the operator is typing in a filter.
    b->setAutoDefault(false);
    page(p).bar->insertWidget(page(p).bar->count() - 2, b);
    return b;
  };
  btnView1 = button("btnView1", "查看单据", Orders);
  btnUnChk1 = button("btnUnChk1", "取消审核", Orders);
  btnThpl = button("btnThpl", "退回配料", Orders);
  btnView2 = button("btnView2", "查看单据", Receipts);
  btnUnChk2 = button("btnUnChk2", "取消审核", Receipts);
  connect(btnView1, &QPushButton::clicked, this, &TF_Wfcx::viewCurrentDocument);
  connect(btnView2, &QPushButton::clicked, this, &TF_Wfcx::viewCurrentDocument);
  connect(btnUnChk1, &QPushButton::clicked, this, &TF_Wfcx::cancelCurrentCheck);
  connect(btnUnChk2, &QPushButton::clicked, this, &TF_Wfcx::cancelCurrentCheck);
  connect(btnThpl, &QPushButton::clicked, this, &TF_Wfcx::returnMaterials);

  popCopy = new QMenu(this);
  popCopy->setObjectName(QStringLiteral("popCopy"));
  popCopy->addAction(QStringLiteral("复制产品编号(&Y)"), this, &TF_Wfcx::copyProductCode);
  popCopy->addAction(QStringLiteral("复制外发加工单号(&Z)"), this, &TF_Wfcx::copyOrderNumber);
  // The summary views, index 1, are left out: their rows add up several documents and have no
  // order number to copy.
  for (DataGrid* g : {page(Orders).grids[0], page(Orders).grids[2], page(Receipts).grids[0], page(Receipts).grids[2]}) {
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu's entries act on the shown view's grid rather than on g; the two agree because only
    // a visible grid can be right-clicked.
    connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& at) { popCopy->popup(g->mapToGlobal(at)); });
  }
  // Activating a row in either list opens the document; the statistics pages are not connected. A
  // view without a lower list has a null entry in details, hence the test.
  for (Page p : {Orders, Receipts}) {
    for (DataGrid* g : page(p).grids) connect(g, &DataGrid::rowActivated, this, &TF_Wfcx::viewCurrentDocument);
    for (DataGrid* d : page(p).details)
      if (d) connect(d, &DataGrid::rowActivated, this, &TF_Wfcx::viewCurrentDocument);
  }
  // The panel is closed because its choice would otherwise go to the newly shown page. Receipts
  // returns to its first view through chooseView(0) and makes no search() call here; the other
  // pages keep their view and search at once.
  connect(RzPageControl1, &QTabWidget::currentChanged, this, [this] {
    if (resetting_) return;
    const Page p = shownPage();
    ghsPanel->hide();
    if (p == Receipts) {
      chooseView(0);
      return;
    }
    search();
  });
}

TF_Wfcx::~TF_Wfcx() = default;

// Each page's filters follow the processor: its field opens the supplier panel as it is typed
// in, the button beside it with the field's text.
void TF_Wfcx::addPage(Page p, const QString& caption, QWidget* filters, const std::vector<ViewSpec>& views) {
  // The suffix of the object names is neither the page's index nor the index plus one: Orders 0
  // becomes "1", Receipts 1 "2", Departments 2 "4" and Processors 3 "5". The departments' dates
  // are thus named tdate41 and tdate42, and their processor field tGhs4.
  const QString n = QString::number(p == Orders ? 1 : p == Receipts ? 2 : p == Departments ? 4 : 5);
  // page() casts the base's stored widgets to PageWidgets without a check, so each page must be
  // created with this type.
  auto widgets = std::make_unique<PageWidgets>();
  // The raw pointer is taken before the unique_ptr is moved into buildPage(). The move changes the
  // owner but not the object's address, so the lambda can still store the field through it.
  const auto processor = [this, n, w = widgets.get()](QWidget* page, QHBoxLayout* line) {
    QLineEdit* supplier = w->supplier = documents::ui::queryKeyEdit(QStringLiteral("tGhs") + n, page);
    auto* pick = new QPushButton(QStringLiteral("..."), page);
    pick->setObjectName(QStringLiteral("btnGhs") + n);
    pick->setAutoDefault(false);
    pick->setFixedWidth(pick->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    connect(pick, &QPushButton::clicked, this, [this, supplier] {
      ghsPanel->showFiltered(supplier->text());
      ghsPanel->raise();
    });
    // textEdited reports typing only, unlike textChanged. The setText() in chooseProcessor() and
    // the clear() in activate() therefore do not open the panel again.
    connect(supplier, &QLineEdit::textEdited, this, [this](const QString& text) {
      ghsPanel->showFiltered(text);
      ghsPanel->raise();
    });
    line->addWidget(new QLabel(QStringLiteral("加工厂商："), page));
    line->addWidget(supplier);
    line->addWidget(pick);
  };
  // The query is passed as a function, so the filters are read at the time of each search and not
  // when the page is built.
  buildPage(p, std::move(widgets),
            {.number = n,
             .from = QStringLiteral("tdate") + n + QLatin1Char('1'),
             .to = QStringLiteral("tdate") + n + QLatin1Char('2'),
             .objectName = QStringLiteral("cxTab") + n,
             .exportsEmpty = p != Receipts,
             .leadingFields = processor},
            caption, filters, views, [this] { return pageQuery(); });
}

// Resetting on every show means that a reopened dialog starts afresh on the orders page instead of
// with the former filters.
void TF_Wfcx::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  activate();
}

documents::DateRange TF_Wfcx::openingRange() const {
  return documents::presetRange(documents::DatePreset::LastMonth, platform::clock::today());
}

// The order of steps matters: resetting_ goes up before any widget is touched, the processor code
// is dropped along with the fields that show it, and the search comes last, when dates, views and
// rights are settled.
void TF_Wfcx::activate() {
  resetting_ = true;
  supplierSn_.clear();
  for (QLineEdit* e : {tKey1, tDjh1, tKey2, tDjh2}) e->clear();
  for (Page p : {Orders, Receipts, Departments, Processors}) page(p).supplier->clear();
  chkAllWf->setChecked(false);
  chkAllWf->hide();
  // The lists are filled again at each reset, so departments added in the meantime appear. Index 0
  // is the "所有部门" entry.
  for (QComboBox* c : {comBm1, comBm2}) {
    fillKeyedCombo(c, QStringLiteral("jxc_dept"), QStringLiteral("de_name"), QStringLiteral("所有部门"),
                   QStringLiteral("id"), QStringLiteral("de_sn"));
    c->setCurrentIndex(0);
  }
  documents::ui::fillGrid(ghsPanel->grid(), activeProcessors());
  ghsPanel->hide();
  for (int p = 0; p < 4; ++p) {
    resetDates(p);
    resetView(p, 0);
  }
  // If another page was shown, this emits currentChanged. Without the flag its handler would
  // search the orders, and the call below would do so a second time.
  RzPageControl1->setCurrentIndex(Orders);
  resetting_ = false;
  applyRights();
  search();
}

void TF_Wfcx::applyRights() {
  const bool cost = loginState().canSeeCostPrice;
  // Columns are matched by their caption, not by their field. A money column that is added or
  // renamed needs its exact caption in kMoneyCaptions to follow the cost price right; for other
  // captions the function gives no decision.
  showColumns([cost](const QString& caption) -> std::optional<bool> {
    if (kMoneyCaptions.contains(caption)) return cost;
    return std::nullopt;
  });
  setPrintEnabled(cost);
  // Cancelling an order's check and returning its materials depend on the same permission, 8,
  // while cancelling a receipt's check has its own, 11.
  btnUnChk1->setEnabled(hasPermission(QStringLiteral("scjg"), 8));
  btnThpl->setEnabled(hasPermission(QStringLiteral("scjg"), 8));
  btnUnChk2->setEnabled(hasPermission(QStringLiteral("scjg"), 11));
}

TF_Wfcx::Page TF_Wfcx::shownPage() const { return Page(PagedQueryScreen::shownPage()); }

// Switching goes through the tab widget, so its handler does the searching. Choosing the page
// already shown emits no signal and starts no search.
void TF_Wfcx::choosePage(Page p) { RzPageControl1->setCurrentIndex(p); }

// "显示全部外发信息" is offered on the receipts' summaries only.
void TF_Wfcx::viewChosen(int view) {
  if (shownPage() != Receipts) return;
  chkAllWf->setVisible(view != 0);
  // pageQuery() reads the box whether it is visible or not, so a tick left behind the hidden box
  // would still set allOpen for the receipts.
  if (view == 0) chkAllWf->setChecked(false);
}

// The code has to be stored before search(), since pageQuery() takes the processor from
// supplierSn_; the field only displays the name.
void TF_Wfcx::chooseProcessor(const QString& code, const QString& name) {
  supplierSn_ = code;
  page(shownPage()).supplier->setText(name);
  ghsPanel->hide();
  search();
}

// Reads the shown page only. The statistics pages set just the range and the processor, and key,
// number, department and allOpen keep their defaults.
OutsourcingQuery TF_Wfcx::pageQuery() const {
  const Page p = shownPage();
  OutsourcingQuery q{.range = {page(p).date1->date(), page(p).date2->date()}};
  // Page 2 filters by the processor only while its field holds one.
  if (p != Receipts || !page(p).supplier->text().isEmpty()) q.processor = supplierSn_;
  if (p == Orders) {
    q.key = tKey1->text();
    q.number = tDjh1->text();
    q.department = comboKey(comBm1, comBm1->currentIndex());
  } else if (p == Receipts) {
    q.key = tKey2->text();
    q.number = tDjh2->text();
    q.department = comboKey(comBm2, comBm2->currentIndex());
    q.allOpen = chkAllWf->isChecked();
  }
  return q;
}

void TF_Wfcx::cancelCurrentCheck() {
  const Page p = shownPage();
  // Only view 0 lists the page's own documents, whose number is needed here; the open views of the
  // receipts page, for instance, hold order numbers in gl_djh.
  if ((p != Orders && p != Receipts) || currentView() != 0) {
    platform::info(QString::fromUtf8(kCancelDocumentsOnly));
    return;
  }
  DataGrid* g = viewGrid();
  if (g->rowCount() == 0 || g->currentRow() < 0) return;
  // The page decides the kind: the orders' list holds WF documents, the receipts' list WS
  // documents.
  const docs::DocumentKind* kind = docs::kindByPrefix(p == Orders ? QStringLiteral("WF") : QStringLiteral("WS"));
  if (!kind) return;
  const docs::ActionResult r = docs::cancelAsking(*kind, str(g, "gl_djh"));
  // The list is reloaded only if the check was really cancelled; with any other result it stays as
  // it was, together with its current row.
  if (r.status == docs::ActionResult::Status::Cancelled) search();
}

void TF_Wfcx::returnMaterials() {
  if (shownPage() != Orders || currentView() != 0) {
    platform::info(QString::fromUtf8(kReturnDocumentsOnly));
    return;
  }
  DataGrid* g = viewGrid();
  if (g->rowCount() == 0 || g->currentRow() < 0) return;
  // All keys are copied out of the row first, because the search after a successful return reloads
  // the grid. The id2 value is kept twice: as a number for the core and as the original variant
  // for locate().
  const QString order = str(g, "gl_djh");
  const QString product = str(g, "g_sn");
  const qlonglong link = g->currentValue(QStringLiteral("id2")).toLongLong();
  const QVariant id2 = g->currentValue(QStringLiteral("id2"));
  // The first lambda prepares the return and the second carries it out with the operator's
  // answers. Both capture locals by reference, so they must not be kept beyond this call.
  const docs::ActionResult r =
      docs::askThenRun([&] { return prepareMaterialReturn(order, product, link); },
                       [&](const docs::Answers& a) { return returnUnreceivedMaterials(order, product, link, a); });
  if (r.status == docs::ActionResult::Status::Posted) {
    search();
    // The reload loses the operator's place, so the same row is looked up again by id2 to show its
    // new quantities.
    g->locate(QStringLiteral("id2"), id2);
  }
}

// The prefix selects the print form: WF gives wfjgd, WS wfshd and WT wftzd. An empty number or
// another prefix opens nothing.
void TF_Wfcx::viewNumber(const QString& number) {
  if (number.isEmpty()) return;
  const QString prefix = docnumber::prefixOf(number);
  QString form;
  if (prefix == QLatin1String("WF")) form = QStringLiteral("wfjgd");
  else if (prefix == QLatin1String("WS")) form = QStringLiteral("wfshd");
  else if (prefix == QLatin1String("WT")) form = QStringLiteral("wftzd");
  else return;
  // Without the right to see cost prices the form's variant with "2" is used, so WF then opens
  // wfjgd2; each of the three forms needs such a variant.
  if (!loginState().canSeeCostPrice) form += QLatin1Char('2');
  printDocument(form, number, PrintMode::Preview, this);
}

// Works from the shown page and view, not from the grid that was activated. Activating a material
// line under an order thus opens the order of the main row. In view 1 the main rows are sums
// without a document number, so the lower list's row is used instead.
void TF_Wfcx::viewCurrentDocument() {
  const Page p = shownPage();
  const int v = currentView();
  DataGrid* g = viewGrid();
  if (p == Orders && v == 1) g = detailGrid();          // 汇总表: the document of the detail line
  else if (p == Receipts && v == 1) g = detailGrid();   // 待收汇总: the order of the detail row
  else if (p != Orders && p != Receipts) return;
  if (!g || g->rowCount() == 0 || g->currentRow() < 0) return;
  viewNumber(str(g, "gl_djh"));
}

void TF_Wfcx::copyProductCode() {
  const DataGrid* g = viewGrid();
  if (g->rowCount() == 0 || g->currentRow() < 0) return;
  // In this view a row is a material line: g_sn is the product it belongs to and pl_gsn the
  // material itself, which is what gets copied.
  const bool materials = shownPage() == Orders && currentView() == 2;
  QApplication::clipboard()->setText(str(g, materials ? "pl_gsn" : "g_sn"));
}

void TF_Wfcx::copyOrderNumber() {
  const DataGrid* g = viewGrid();
  if (g->rowCount() == 0 || g->currentRow() < 0) return;
  // Only the receipts' first view keeps the order's number in gl_djh2. In the other lists with
  // this menu gl_djh is already the order's number.
  const bool receipts = shownPage() == Receipts && currentView() == 0;
  QApplication::clipboard()->setText(str(g, receipts ? "gl_djh2" : "gl_djh"));
}

// An open panel gets the keys first: Escape closes just the panel, whereas QDialog would close the
// whole dialog. Keys the panel does not take go on, so F2 still searches while it is open.
void TF_Wfcx::keyPressEvent(QKeyEvent* event) {
  if (ghsPanel->isVisible()) {
    if (event->key() == Qt::Key_Escape) {
      ghsPanel->hide();
      return;
    }
    if (ghsPanel->handleKey(event->key())) return;
  }
  if (event->key() == Qt::Key_F2) {
    search();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace processing::ui
