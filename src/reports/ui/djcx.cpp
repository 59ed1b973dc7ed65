/*
 * Shows a dialog with two stacked grids: documents found by date range and typed key above, and
 * the goods lines of the current document below. A search refills the upper grid and then the
 * lower one, and moving to another row refills the lower one alone. Both grids are filled by
 * streaming, so rows may still be unread when the next statement is due; the code reads them out
 * first. The document number in column djh links the list, the lines and the document view.
 */
#include "reports/ui/djcx.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "documents/dateranges.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/screenfill.h"
#include "documents/ui/viewdocument.h"
#include "platform/clock.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/keyfilter.h"
#include "reports/documentquery.h"

using platform::grid::DataGrid;
using platform::grid::GridColumn;
namespace cols = documents::ui::columns;

namespace {

QList<GridColumn> listColumns() {
  GridColumn number = cols::text("djh", "单据号", 120);
  GridColumn date = cols::text("rq", "开单日期", 120);
  // The count sits under the date because the footer cell of djh is taken by the label text set in
  // build(), so the two read together as label and number.
  date.summary = platform::grid::SummaryKind::Count;
  return {number,
          date,
          cols::text("zflx", "单据类型", 90),
          cols::text("ghskh", "供货商/客户", 140),
          cols::text("ck_name", "仓库名称", 90),
          cols::number("yfje", "应付金额", cols::M),
          cols::number("sfje", "实付金额", cols::M),
          cols::text("u_name", "经办人", 70),
          cols::text("djh2", "原始单号", 120),
          cols::text("dnote", "备注", 160),
          cols::hidden("a_name"),
          cols::hidden("dsort")};
}

QList<GridColumn> lineColumns() {
  return {cols::counted(cols::text("g_sn", "商品编号", 100)), cols::text("g_name", "商品名称", 160),
          cols::text("dw_name", "单位", 50),                  cols::text("gg_name", "规格型号", 100),
          cols::text("color_name", "颜色", 60),               cols::number("sl", "数量", cols::Q, true)};
}

// The document query's own form options: the processing forms and the ticket, the cost
// right picking the form without purchase prices.
const documents::DocumentViewOptions kQueryViewOptions{.processingForms = true, .posTicket = true};

}  // namespace

// Only builds the widgets; the dates get their values and the first search runs in activate().
TF_Djcx::TF_Djcx(QWidget* parent) : ReportScreen(parent) { build(); }

void TF_Djcx::build() {
  QHBoxLayout* bar = nullptr;
  QVBoxLayout* box = setUpScreen("TF_Djcx", "单据查询", &bar);
  btnChakan2 = barButton(bar, "查看单据", "btnChakan2");
  btn_Exit = barButton(bar, "退出", "btn_Exit");
  bar->addStretch();
  connect(btnChakan2, &QPushButton::clicked, this, &TF_Djcx::viewCurrent);
  connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);

  note = new QLabel(QStringLiteral("单据查询可以查询系统中的所有有关库存操作的单据，包括：\n"
                                   "采购进货单、采购退货单、销售单、销售退货单、库存调拨单、库存报损单、库存报溢单等。"),
                    this);
  note->setObjectName(QStringLiteral("note"));
  note->setStyleSheet(QStringLiteral("color: blue;"));
  box->addWidget(note);

  box->addWidget(new QLabel(QStringLiteral("输入单据号、原始单号或备注信息进行查询："), this));
  auto* filters = new QHBoxLayout;
  tname = new QLineEdit(this);
  tname->setObjectName(QStringLiteral("tname"));
  platform::installKeyCharFilter(tname);
  filters->addWidget(tname);
  buildDates(filters);
  btnSearch = adminui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch"), this);
  connect(btnSearch, &QPushButton::clicked, this, &TF_Djcx::search);
  filters->addWidget(btnSearch);
  filters->addStretch();
  box->addLayout(filters);

  cxGrid1View = new DataGrid(this);
  cxGrid1View->setObjectName(QStringLiteral("cxGrid1View"));
  cxGrid1View->setColumns(listColumns());
  cxGrid1View->setFooterVisible(true);
  cxGrid1View->setFooterText(QStringLiteral("djh"), QStringLiteral("单据合计："));
  box->addWidget(cxGrid1View, 1);
  // The lower grid follows the current row through this signal, while activating a row does the
  // same as the view button.
  connect(cxGrid1View, &DataGrid::currentRowChanged, this, &TF_Djcx::showLines);
  connect(cxGrid1View, &DataGrid::rowActivated, this, &TF_Djcx::viewCurrent);

  xxnr = new QLabel(this);
  xxnr->setObjectName(QStringLiteral("xxnr"));
  box->addWidget(xxnr);
  cxGrid2View = new DataGrid(this);
  cxGrid2View->setObjectName(QStringLiteral("cxGrid2View"));
  cxGrid2View->setColumns(lineColumns());
  cxGrid2View->setFooterVisible(true);
  box->addWidget(cxGrid2View);
}

void TF_Djcx::activate() {
  // While guard_ is set, search() returns at once, so a search set off by changing one filter
  // cannot run with the others still old. It must be cleared before the explicit search below,
  // which would otherwise do nothing.
  guard_ = true;
  const documents::DateRange month = documents::monthToDate(platform::clock::today());
  tdate1->setDate(month.from);
  tdate2->setDate(month.to);
  tname->clear();
  guard_ = false;
  search();
}

void TF_Djcx::search() {
  if (guard_) return;
  documents::ui::streamGrid(cxGrid1View, reports::documentQuery({tdate1->date(), tdate2->date()}, tname->text()));
  // Called directly so that the lower grid and its caption also match the new result when it is
  // empty, without relying on a row change signal.
  showLines();
  cxGrid1View->setFocus();
}

void TF_Djcx::showLines() {
  if (cxGrid1View->rowCount() == 0) {
    cxGrid2View->clear();
    xxnr->clear();
    return;
  }
  const QString number = cxGrid1View->currentStr(QStringLiteral("djh"));
  xxnr->setText(QStringLiteral("单据") + number + QStringLiteral("的详细内容："));
  const Statement st = reports::documentLines(number);
  // An empty statement means there are no lines to read for this number: the caption keeps the
  // number, but the previous document's lines must go.
  if (st.sql.isEmpty()) {
    cxGrid2View->clear();
    return;
  }
  // The list's rows are read in full before the lines use the same connection.
  cxGrid1View->fetchAll();
  documents::ui::streamGrid(cxGrid2View, st);
}

void TF_Djcx::viewCurrent() {
  // Without rows there is no current number to open.
  if (cxGrid1View->rowCount() == 0) return;
  cxGrid1View->fetchAll();
  cxGrid2View->fetchAll();
  documents::ui::viewDocument(cxGrid1View->currentStr(QStringLiteral("djh")), kQueryViewOptions, this);
}

// The lower grid gets a fixed height worked out from the new dialog height, and the upper one,
// added with stretch 1, takes up what remains. For example, a panel height of 236 gives a grid of
// 200.
void TF_Djcx::resizeEvent(QResizeEvent* event) {
  ReportScreen::resizeEvent(event);
  cxGrid2View->setFixedHeight(lowerPanelHeight(event->size().height()) - 36);
}
