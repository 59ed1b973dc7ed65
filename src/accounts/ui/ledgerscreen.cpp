/*
 * Shows a partner ledger in three views (documents, summary, detail) and starts payments,
 * previews, printing, export and recalculation from it. One LedgerScreen serves receivables and
 * payables; a LedgerScreenDescriptor supplies the wording, settings, prefixes and templates in
 * which they differ. The radio buttons hold the current view, and setView is the path for changing
 * it: it resets the check boxes, rebuilds the columns and then searches. A search turns the input
 * fields into a LedgerFilter and fills the grid from the query for that view. The flag switching_
 * keeps the signals raised by setView from starting further searches. The recalculation dialog
 * works on its own and reports through ran() whether the grid needs reloading.
 */
#include "accounts/ui/ledgerscreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "accounts/ui/moneyscreen.h"
#include "core/documentkinds.h"
#include "core/gridlayout.h"
#include "core/loginstate.h"
#include "core/numbering.h"
#include "core/printforms.h"
#include "core/rights.h"
#include "core/ui/combos.h"
#include "core/ui/gridmsg.h"
#include "core/ui/printdocument.h"
#include "documents/printchooser.h"
#include "documents/tradeprint.h"
#include "documents/ui/screenfill.h"
#include "documents/ui/prinsele.h"
#include "platform/clock.h"
#include "platform/grid/numberformat.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"

using platform::grid::ColumnKind;
using platform::grid::GridColumn;
using platform::grid::SummaryKind;

namespace accounts::ui {

namespace {

// previewPrefixes and previewTemplates are parallel lists: "XH" is at index 2 and so previews with
// "xshh". An empty template entry sends viewTemplate on to the user's chosen template.
// moneyPrefixes is the shorter list, so an "XH" document can be previewed but does not enable the
// receipt item in the context menu.
const LedgerScreenDescriptor kReceivablesScreen{
    .side = receivablesLedger(),
    .objectName = "TF_Yskgl",
    .caption = "应收款管理",
    .partner = customerSide(),
    .word = "应收",
    .doneWord = "已收",
    .partnerWord = "客户",
    .moneyButton = "销售收款",
    .moneyButtonName = "btnSk",
    .moneySetting = "cs_zerocost",
    .moneyItem = "单据收款(&Z)",
    .moneyOutsideView = "收款只能在“单据表”进行！",
    .moneyPrefixes = {"XS", "XT"},
    .moneyDialog = &documentReceiptDialog,
    .layoutName = "yskgl",
    .allPartners = "所有客户",
    .hideZero = "期末应收为零的客户不显示",
    .recalcName = "TF_Yskgl_Js",
    .recalcCaption = "重新计算应收款",
    .recalcQuestion = "重新计算可能会修改期末应收金额，\r\n\r\n并且不可恢复。现在是否重新计算？",
    .chooserSetting = "cs_cs010",
    .chooserKind = "spxs",
    .previewPrefixes = {"XS", "XT", "XH"},
    .previewTemplates = {"", "", "xshh"},
    .returnPrefix = "XT",
    .returnTemplate = &PrintTemplateNames::salesReturn,
    .documentsTemplate = "yskmxb",
    .summaryTemplate = "yskglhzb",
    .detailTemplate = "yskglmxb",
    .taxNeedsCostRight = false,
    .detailAmountFooter = false};
// Keep the two preview lists the same length and order here as well. Beyond wording, this side
// differs in two switches: the tax columns are asked for with the "cj" right, and the detail view
// gets a footer total computed by the screen.
const LedgerScreenDescriptor kPayablesScreen{
    .side = payablesLedger(),
    .objectName = "TF_Yfkgl",
    .caption = "应付款管理",
    .partner = supplierSide(),
    .word = "应付",
    .doneWord = "已付",
    .partnerWord = "供货商",
    .moneyButton = "采购付款",
    .moneyButtonName = "btnFk",
    .moneySetting = "cs_barunique",
    .moneyItem = "单据付款(&Z)",
    .moneyOutsideView = "付款只能在“单据表”进行！",
    .moneyPrefixes = {"CJ", "CT"},
    .moneyDialog = &documentPaymentDialog,
    .layoutName = "yfkgl",
    .allPartners = "所有供货商",
    .hideZero = "期末应付为零的供货商不显示",
    .recalcName = "TF_Yfkgl_Js",
    .recalcCaption = "重新计算应付款",
    .recalcQuestion = "重新计算可能会修改期末应付金额，\r\n\r\n并且不可恢复。现在是否重新计算？",
    .chooserSetting = "cs_cs011",
    .chooserKind = "cgjh",
    .previewPrefixes = {"CJ", "CT"},
    .previewTemplates = {"", ""},
    .returnPrefix = "CT",
    .returnTemplate = &PrintTemplateNames::purchaseReturn,
    .documentsTemplate = "yfkmxb",
    .summaryTemplate = "yfkglhzb",
    .detailTemplate = "yfkglmxb",
    .taxNeedsCostRight = true,
    .detailAmountFooter = true};

// The summed flag decides whether the footer totals the column; unit prices and running figures
// are passed with false.
GridColumn ledgerMoney(const QString& field, const QString& caption, bool summed) {
  GridColumn c(field, caption, 90, ColumnKind::Money);
  if (summed) c.summary = SummaryKind::Sum;
  return c;
}

// A closing balance: red while it is not 0.
GridColumn ledgerClosing(const QString& field, const QString& caption, bool summed) {
  GridColumn c = ledgerMoney(field, caption, summed);
  c.redUnlessZero = true;
  return c;
}

// Used for the first column of each view, so that the record count stands at the left end of the
// footer.
GridColumn ledgerCount(const QString& field, const QString& caption, int width) {
  GridColumn c(field, caption, width);
  c.summary = SummaryKind::Count;
  c.summaryFormat = QStringLiteral("记录数：0");
  return c;
}

}  // namespace

const LedgerScreenDescriptor& receivablesScreen() { return kReceivablesScreen; }
const LedgerScreenDescriptor& payablesScreen() { return kPayablesScreen; }

LedgerScreen::LedgerScreen(const LedgerScreenDescriptor& desc, QWidget* parent)
    : PartnerFrame(desc.partner, parent), desc_(desc) {
  setObjectName(desc.objectName);
  setWindowTitle(desc.caption);
  btnRecalc = toolButton(QStringLiteral("重新计算"), QStringLiteral("btnRecalc"));
  btnMoney = toolButton(desc.moneyButton, desc.moneyButtonName);
  btnView = toolButton(QStringLiteral("查看单据"), QStringLiteral("btnView"));
  btnExport = toolButton(QStringLiteral("导出"), QStringLiteral("btnExport"));
  btnPrint = toolButton(QStringLiteral("打印"), QStringLiteral("btnPrint"));
  btnExit = toolButton(QStringLiteral("退出"), QStringLiteral("btnExit"));

  extraRow()->addWidget(new QLabel(QStringLiteral("经办人："), this));
  comUser = new QComboBox(this);
  comUser->setObjectName(QStringLiteral("comUser"));
  extraRow()->addWidget(comUser);
  chkAll = new QCheckBox(desc.allPartners, this);
  chkAll->setObjectName(QStringLiteral("chkAll"));
  chkZero = new QCheckBox(desc.hideZero, this);
  chkZero->setObjectName(QStringLiteral("chkZero"));
  rDocuments = new QRadioButton(QStringLiteral("单据表"), this);
  rDocuments->setObjectName(QStringLiteral("rDjb"));
  rSummary = new QRadioButton(QStringLiteral("汇总表"), this);
  rSummary->setObjectName(QStringLiteral("rHzb"));
  // The summary lists the partners with movements in the period; those with an opening
  // balance only (a settlement's carried-forward rows, for one) come with the box ticked.
  {
    // Drops the first two characters, "所有", so "所有客户" becomes "客户". A new descriptor's allPartners
    // must begin with a two-character word like this for the hint to read properly.
    const QString who = desc.allPartners.mid(2);
    const QString hint = QStringLiteral("汇总表只列出所选期间内有发生额的") + who + QStringLiteral("；勾选“") +
                         desc.allPartners + QStringLiteral("”（经办人为所有经办人时）才同时列出期间内没有发生额、只有期初余额的") +
                         who + QStringLiteral("（例如数据结算结转的余额）。");
    rSummary->setToolTip(hint);
    chkAll->setToolTip(hint);
  }
  rDetail = new QRadioButton(QStringLiteral("明细表"), this);
  rDetail->setObjectName(QStringLiteral("rMxb"));
  for (QWidget* w : std::initializer_list<QWidget*>{chkAll, chkZero, rDocuments, rSummary, rDetail})
    extraRow()->addWidget(w);
  extraRow()->addStretch(1);

  popup = new QMenu(this);
  QAction* money = popup->addAction(desc.moneyItem);
  money->setObjectName(QStringLiteral("N1"));
  QAction* layout = popup->addAction(QStringLiteral("定义列表布局(&B)"));
  layout->setObjectName(QStringLiteral("N2"));
  connect(money, &QAction::triggered, this, [this] { moneyAgainstDocument(); });
  // One menu item does two jobs. While the flag in the login state is "1", it saves the grid's
  // layout under layoutName and clears the flag; otherwise it starts layout editing. The menu
  // handler below picks the caption by the same test, so the two must stay in step.
  connect(layout, &QAction::triggered, this, [this] {
    if (loginState().gridLayoutConfirmed == QLatin1String("1")) {
      saveGridLayout(desc_.layoutName, *cxGrid);
      loginState().gridLayoutConfirmed.clear();
    } else {
      beginGridLayoutEdit(*cxGrid);
    }
  });
  cxGrid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(cxGrid->view(), &QWidget::customContextMenuRequested, this, [this, money, layout](const QPoint& at) {
    // Both menu items concern the documents view: its rows are the ones money is booked against,
    // and its layout is the one that gets stored.
    if (view() != LedgerView::Documents) return;
    // Without a current row the number is empty, matches no prefix, and the money item is
    // disabled.
    const QString number = cxGrid->currentRow() < 0 ? QString() : cxGrid->currentStr(QStringLiteral("gl_djh"));
    bool ours = false;
    for (const QString& p : desc_.moneyPrefixes) ours = ours || number.startsWith(p);
    // The item follows the toolbar button, so the setting that hides the button in showEvent
    // disables this too. isHidden() tells whether the button itself was hidden, regardless of the
    // state of its window.
    money->setEnabled(!btnMoney->isHidden() && ours);
    layout->setText(loginState().gridLayoutConfirmed == QLatin1String("1") ? QStringLiteral("保存当前列表布局(&B)")
                                                                           : QStringLiteral("定义列表布局(&B)"));
    popup->popup(cxGrid->view()->viewport()->mapToGlobal(at));
  });

  connect(btnRecalc, &QPushButton::clicked, this, [this] { recalc(); });
  connect(btnMoney, &QPushButton::clicked, this, [this] { moneyAgainstDocument(); });
  connect(btnView, &QPushButton::clicked, this, [this] { viewDocument(); });
  connect(btnExport, &QPushButton::clicked, this, [this] { exportView(); });
  connect(btnPrint, &QPushButton::clicked, this, [this] { printView(); });
  connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
  connect(cxGrid, &platform::grid::DataGrid::rowActivated, this, [this] { viewDocument(); });
  for (QRadioButton* r : {rDocuments, rSummary, rDetail}) {
    // Switching views toggles two buttons, one off and one on; only the one going on acts, so the
    // view is set up once. view() already returns the new choice at that point.
    connect(r, &QRadioButton::toggled, this, [this](bool on) {
      if (on && !switching_) setView(view());
    });
  }
  for (QCheckBox* c : {chkAll, chkZero}) {
    connect(c, &QCheckBox::toggled, this, [this] {
      if (!switching_) search();
    });
  }
  // activated fires only on a choice by the user, so filling the combo or setting its index in
  // showEvent starts no search.
  connect(comUser, &QComboBox::activated, this, [this] { search(); });
  adminui::applyFontSize(this);
  adminui::applyFormBounds(this);
}

// The radio buttons are the only record of the view; with neither summary nor detail checked it is
// the documents view.
LedgerView LedgerScreen::view() const {
  if (rSummary->isChecked()) return LedgerView::Summary;
  if (rDetail->isChecked()) return LedgerView::Detail;
  return LedgerView::Documents;
}

// The order matters. The boxes are cleared and shown or hidden before the search, because filter()
// reads them, and the columns are in place before the rows arrive. Without switching_, checking
// the radio button would call setView again, and clearing a ticked box would search with the old
// columns.
void LedgerScreen::setView(LedgerView v) {
  switching_ = true;
  (v == LedgerView::Summary ? rSummary : v == LedgerView::Detail ? rDetail : rDocuments)->setChecked(true);
  chkAll->setChecked(false);
  chkZero->setChecked(false);
  // Listing all partners applies to the summary only; hiding zero balances applies to the
  // documents and the summary.
  chkAll->setVisible(v == LedgerView::Summary);
  chkZero->setVisible(v != LedgerView::Detail);
  switching_ = false;
  applyViewColumns();
  search();
}

void LedgerScreen::applyViewColumns() {
  const QString w = desc_.word;
  const QString pw = desc_.partnerWord;
  QList<GridColumn> cols;
  switch (view()) {
    case LedgerView::Documents:
      // The payment column's caption takes the last character of the word: "应收" gives "收款方式" and
      // "应付" gives "付款方式". The closing column has no footer sum here, while the summary view, with
      // its closing figure per partner, does total it.
      cols = {ledgerCount(QStringLiteral("k_ghskh"), pw + QStringLiteral("编号"), 80),
              GridColumn(QStringLiteral("partner_name"), pw + QStringLiteral("名称"), 150),
              GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120),
              GridColumn(QStringLiteral("k_rq"), QStringLiteral("开单日期"), 120),
              GridColumn(QStringLiteral("k_fkfs"), w.right(1) + QStringLiteral("款方式"), 90),
              GridColumn(QStringLiteral("k_djtxt"), QStringLiteral("单据类型"), 100),
              ledgerMoney(QStringLiteral("k_qcje"), QStringLiteral("期初") + w, true),
              ledgerMoney(QStringLiteral("k_yfje"), QStringLiteral("本期") + w, true),
              ledgerMoney(QStringLiteral("k_sfje"), QStringLiteral("本期") + desc_.doneWord, true),
              ledgerClosing(QStringLiteral("k_ljje"), QStringLiteral("期末") + w, false),
              GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 80),
              GridColumn(QStringLiteral("k_note"), QStringLiteral("备注"), 200)};
      break;
    case LedgerView::Summary:
      // The summary uses its own field names (qcje, yfje, sfje, wfje), without the k_ prefix the
      // documents query has, so the two column lists cannot be swapped.
      cols = {ledgerCount(QStringLiteral("k_ghskh"), pw + QStringLiteral("编号"), 80),
              GridColumn(QStringLiteral("partner_name"), pw + QStringLiteral("名称"), 180),
              ledgerMoney(QStringLiteral("qcje"), QStringLiteral("期初") + w, true),
              ledgerMoney(QStringLiteral("yfje"), QStringLiteral("本期") + w, true),
              ledgerMoney(QStringLiteral("sfje"), QStringLiteral("本期") + desc_.doneWord, true),
              ledgerClosing(QStringLiteral("wfje"), QStringLiteral("期末") + w, true)};
      break;
    case LedgerView::Detail: {
      // Built separately because a summary has to be set on it, which the column's constructor
      // call does not do.
      GridColumn qty(QStringLiteral("gl_sl"), QStringLiteral("数量"), 70, ColumnKind::Quantity);
      qty.summary = SummaryKind::Sum;
      cols = {ledgerCount(QStringLiteral("k_ghskh"), pw + QStringLiteral("编号"), 80),
              GridColumn(QStringLiteral("partner_name"), pw + QStringLiteral("名称"), 150),
              GridColumn(QStringLiteral("k_rq"), QStringLiteral("开单日期"), 120),
              GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120),
              GridColumn(QStringLiteral("djlx"), QStringLiteral("单据类型"), 90),
              GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
              GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 140),
              GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
              GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60),
              GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
              ledgerMoney(QStringLiteral("gl_dj"), QStringLiteral("单价"), false),
              GridColumn(QStringLiteral("gl_dzl"), QStringLiteral("打折率"), 60, ColumnKind::Number),
              qty,
              ledgerMoney(QStringLiteral("gl_je"), QStringLiteral("金额"), true),
              GridColumn(QStringLiteral("gl_tax"), QStringLiteral("税率"), 60, ColumnKind::Number),
              ledgerMoney(QStringLiteral("gl_taxdj"), QStringLiteral("含税单价"), false),
              ledgerMoney(QStringLiteral("gl_taxje"), QStringLiteral("税额"), true),
              // The footer sums the lines' quantity, amount and tax; the balance rows carry 0
              // there.  The receivable or payable column holds the balances too, so it has no
              // sum (the payable's total of its lines is set after each search).
              ledgerMoney(QStringLiteral("gl_zje"), w + QStringLiteral("金额"), false),
              GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 80),
              GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 80),
              GridColumn(QStringLiteral("gl_bz"), QStringLiteral("备注"), 150)};
      break;
    }
  }
  // Replaces the whole column set, so visibility and the stored layout have to be applied after
  // it, each time the view changes.
  cxGrid->setColumns(cols);
  if (view() == LedgerView::Detail) {
    // gl_je hides together with the tax columns, which leaves gl_zje as the amount shown for a
    // line. The discount column depends on a setting of its own.
    const bool tax = taxColumnsShown(desc_.taxNeedsCostRight ? QStringLiteral("cj") : QString());
    for (const char* f : {"gl_taxdj", "gl_je", "gl_taxje", "gl_tax"})
      cxGrid->setColumnVisible(QString::fromLatin1(f), tax);
    cxGrid->setColumnVisible(QStringLiteral("gl_dzl"), isTrue(loginState().setting(QStringLiteral("cs_jhzk"))));
  }
  // Only the documents view has a stored layout. Loading it for another view would apply it to
  // columns it was not saved from.
  if (view() == LedgerView::Documents) loadGridLayout(desc_.layoutName, *cxGrid);
}

void LedgerScreen::showEvent(QShowEvent* event) {
  PartnerFrame::showEvent(event);
  // Spontaneous show events come from the window system, for example when a minimized window is
  // restored. Returning here keeps the user's filters and view; a show made by the program resets
  // them.
  if (event->spontaneous()) return;
  resetFrame(true);
  // The handler combo and the money button are prepared first, because setView at the end runs the
  // first search and that reads the combo.
  fillEmployeeCombo(comUser, {}, QStringLiteral("所有经办人"));
  comUser->setCurrentIndex(comUser->count() > 0 ? 0 : -1);
  btnMoney->setVisible(isTrue(loginState().setting(desc_.moneySetting)));
  setView(LedgerView::Documents);
}

// Gathers the input fields into the form the three ledger queries share, so the views search by
// the same conditions.
LedgerFilter LedgerScreen::filter() const {
  LedgerFilter f;
  f.start = startText();
  f.end = endText();
  const QString staff = comUser->currentIndex() < 0 ? QString() : comboKey(comUser, comUser->currentIndex());
  // A missing or empty handler key becomes "-1". The displayed name travels along in staffName.
  f.staff = staff.isEmpty() ? QStringLiteral("-1") : staff;
  f.staffName = comUser->currentText();
  f.partner = partnerTyped() ? partnerSn() : QString();
  if (partnerTyped() && f.partner.isEmpty()) f.partner = QStringLiteral(" ");  // a name typed without a pick: no rows
  f.key = keyEdit->text();
  // A hidden box does not count even if it is ticked, so an option belonging to another view
  // cannot affect this one.
  f.hideZero = !chkZero->isHidden() && chkZero->isChecked();
  f.allPartners = !chkAll->isHidden() && chkAll->isChecked();
  return f;
}

// Each view has a query of its own, whose fields must match the columns set by applyViewColumns.
// Changing the view therefore goes through setView, not straight to this method.
void LedgerScreen::search() {
  const LedgerFilter f = filter();
  switch (view()) {
    case LedgerView::Documents:
      documents::ui::fillGrid(cxGrid, ledgerDocuments(desc_.side, f));
      break;
    case LedgerView::Summary:
      documents::ui::fillGrid(cxGrid, ledgerSummary(desc_.side, f));
      break;
    case LedgerView::Detail:
      documents::ui::fillGrid(cxGrid, ledgerDetail(desc_.side, f));
      // Must follow fillGrid, since the total is computed from the rows in the grid.
      if (desc_.detailAmountFooter) showDetailAmountFooter();
      break;
  }
  cxGrid->setFocus();
}

void LedgerScreen::showDetailAmountFooter() {
  // Brings in the remaining rows first, so that the loop over rowCount() totals the full result
  // and not just the part loaded so far.
  cxGrid->fetchAll();
  // Only rows with dsort 2 count, because the same column also carries balances. With a balance
  // row of 100 and two lines of 30 and 20, the footer shows 50, not 150.
  double lines = 0;
  for (int r = 0; r < cxGrid->rowCount(); ++r)
    if (cxGrid->num(r, QStringLiteral("dsort")) == 2) lines += cxGrid->num(r, QStringLiteral("gl_zje"));
  cxGrid->setFooterText(QStringLiteral("gl_zje"),
                        platform::grid::formatFloat(platform::grid::summaryPattern(
                                                        ColumnKind::Money, platform::grid::numberFormats()),
                                                    lines));
}

void LedgerScreen::moneyAgainstDocument() {
  // The context menu opens only in the documents view, but the toolbar button can be clicked in
  // any of them, so the view is checked here and the user is told where to go.
  if (view() != LedgerView::Documents) {
    platform::info(desc_.moneyOutsideView);
    return;
  }
  if (cxGrid->rowCount() == 0 || cxGrid->currentRow() < 0) return;
  const QString number = cxGrid->currentStr(QStringLiteral("gl_djh"));
  // The decision uses the period amount and the settled amount as they stand in the current row,
  // together with the document number.
  const QString refusal =
      documentMoneyRefusal(desc_.side, number, cxGrid->num(cxGrid->currentRow(), QStringLiteral("k_yfje")),
                           cxGrid->num(cxGrid->currentRow(), QStringLiteral("k_sfje")));
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  // moneyDialog() returns a callable, which is then run with the parent and the number. It yields
  // true when the ledger has to be read again.
  if (desc_.moneyDialog()(this, number)) search();
}

// Runs from the button and from activating a row. In the other views, or for a document without a
// template, it quietly does nothing.
void LedgerScreen::viewDocument() {
  if (view() != LedgerView::Documents || cxGrid->rowCount() == 0 || cxGrid->currentRow() < 0) return;
  const QString number = cxGrid->currentStr(QStringLiteral("gl_djh"));
  const QString templ = viewTemplate(number);
  if (!templ.isEmpty()) printDocument(templ, number, PrintMode::Preview, this);
}

// Picks the template by the number's prefix; an empty result means there is no preview. Returns
// are settled first: "XT" is found at index 1, but its template comes from the login state or, if
// none is set there, from the document kind, so its entry in previewTemplates is not read. Other
// kinds use their list entry, and an empty entry leads to the user's chosen template.
QString LedgerScreen::viewTemplate(const QString& number) {
  const int kind = desc_.previewPrefixes.indexOf(docnumber::prefixOf(number));
  if (number.isEmpty() || kind < 0) return {};
  if (docnumber::prefixOf(number) == desc_.returnPrefix) {
    const QString chosen = loginState().printTemplateNames.*desc_.returnTemplate;
    if (!chosen.isEmpty()) return printTemplateBaseName(chosen);
    return QString::fromLatin1(docs::kindByPrefix(desc_.returnPrefix)->templates.document);
  }
  const QString templ = desc_.previewTemplates.value(kind);
  if (!templ.isEmpty()) return templ;
  // The sale's or receipt's own template, chosen first when the setting asks for it.
  if (isTrue(loginState().setting(desc_.chooserSetting))) {
    // The chooser's result is not checked. However it is closed, the preview goes on with whatever
    // chosenTemplate returns afterwards.
    TF_PrinSele chooser(desc_.chooserKind, this);
    platform::showModal(&chooser);
  }
  return documents::chosenTemplate(desc_.chooserKind);
}

void LedgerScreen::recalc() {
  // Takes both the text typed for the partner and the picked number, along with the start date of
  // the current period; the end date plays no part.
  LedgerRecalcDialog dialog(desc_, partnerEdit->text().trimmed(), partnerSn(), startText(),
                            this);
  platform::showModal(&dialog);
  // The reload happens only if the recalculation was carried out, and the detail view keeps its
  // rows until the next search.
  if (dialog.ran() && view() != LedgerView::Detail) search();
}

void LedgerScreen::printView() {
  if (cxGrid->rowCount() == 0) return;
  QHash<QString, QString> vars = documents::companyPrintVariables();
  vars.insert(QStringLiteral("date1"), startText());
  vars.insert(QStringLiteral("date2"), endText());
  // Starts from the documents template and replaces it for the other two views. Only the detail
  // template receives "kh", the partner's name, or the wording for all partners when none is
  // typed.
  QString templ = desc_.documentsTemplate;
  if (view() == LedgerView::Summary) templ = desc_.summaryTemplate;
  if (view() == LedgerView::Detail) {
    templ = desc_.detailTemplate;
    vars.insert(QStringLiteral("kh"), partnerTyped() ? partnerEdit->text().trimmed() : desc_.allPartners);
  }
  documents::ui::printGridList(templ, cxGrid, vars, this);
}

void LedgerScreen::exportView() {
  // With no rows there is nothing to export, so the file dialog does not open.
  if (cxGrid->rowCount() == 0) return;
  cxGrid->exportWithDialog(desc_.caption);
}

TF_Yskgl::TF_Yskgl(QWidget* parent) : LedgerScreen(receivablesScreen(), parent) {}
TF_Yfkgl::TF_Yfkgl(QWidget* parent) : LedgerScreen(payablesScreen(), parent) {}

// ---- the recomputation

LedgerRecalcDialog::LedgerRecalcDialog(const LedgerScreenDescriptor& desc, const QString& partnerName,
                                       const QString& partnerSn, const QString& startDate, QWidget* parent)
    : AdminDialog(parent), desc_(desc), partnerName_(partnerName), partnerSn_(partnerSn), start_(startDate) {
  setObjectName(desc.recalcName);
  setWindowTitle(desc.recalcCaption);
  auto* layout = new QVBoxLayout(this);
  // An empty name is shown as all partners, so the user sees how far the recalculation will reach
  // before confirming.
  auto* name = new QLabel(desc.partner.nameLabel + (partnerName.isEmpty() ? desc.allPartners : partnerName), this);
  name->setObjectName(QStringLiteral("lblName"));
  layout->addWidget(name);
  auto* date = new QLabel(QStringLiteral("开始计算日期：") + startDate, this);
  date->setObjectName(QStringLiteral("lblDate"));
  layout->addWidget(date);
  auto* box = new QGroupBox(desc.recalcCaption + QStringLiteral("说明"), this);
  auto* boxLayout = new QVBoxLayout(box);
  auto* note =
      new QLabel(QStringLiteral("说明：重新计算一般不需要进行，只在期末") + desc.word + QStringLiteral("金额与期初") +
                     desc.word + QStringLiteral("、本期") + desc.word + QStringLiteral("和本期") + desc.doneWord +
                     QStringLiteral("金额不相符时使用；从开始计算日期起重新计算每一笔的累计余额。"),
                 box);
  note->setWordWrap(true);
  boxLayout->addWidget(note);
  layout->addWidget(box);
  layout->addLayout(
      adminui::confirmButtons(this, QStringLiteral("确定(F5)"), QStringLiteral("退出(Esc)"), [this] { confirm(); }));
  setConfirmKey([this] { confirm(); });
}

// Declining the question closes the whole dialog and leaves ran_ false, so the screen does not
// reload.
void LedgerRecalcDialog::confirm() {
  if (!platform::ask(desc_.recalcQuestion)) {
    reject();
    return;
  }
  recalcLedgerForName(desc_.side, partnerName_, partnerSn_, start_);
  // Set once the recalculation has returned and before the dialog closes, because the screen asks
  // ran() right afterwards.
  ran_ = true;
  platform::info(QStringLiteral("重新计算完成！"));
  accept();
}

}  // namespace accounts::ui
