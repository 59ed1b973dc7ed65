/*
 * Runs the queue of barcode labels: goods are searched, queued with a number of labels, corrected,
 * removed and printed. Typing in the goods box filters goods_, a snapshot taken by FormActivate,
 * into shownGoods_; picking a row copies its code into the box, and btnAddClick hands code and
 * number to the labels module. After a change the queue is read again into queue_ and its grid.
 * The small dialog at the end edits the number of one queued row and stores it itself.
 */
#include "shell/ui/tmdy.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

#include "core/figurerights.h"
#include "core/formats.h"
#include "core/loginstate.h"
#include "core/printforms.h"
#include "core/ui/printdocument.h"
#include "platform/messages.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"
#include "platform/ui/report/reportpreview.h"

namespace {

// Printing and the template designer share this name, so btn_SetClick edits the same template that
// labelReport loads.
const QString kLabelTemplate = QStringLiteral("txm");

}  // namespace

TF_Tmdy::TF_Tmdy(QWidget* parent) : AdminDialog(parent) {
  setObjectName(QStringLiteral("TF_Tmdy"));
  setWindowTitle(QStringLiteral("条码打印"));
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  btn_Modi_ = adminui::button(QStringLiteral("修改"), QStringLiteral("btn_Modi"), this);
  btn_Dele_ = adminui::button(QStringLiteral("删除"), QStringLiteral("btn_Dele"), this);
  btn_Exit_ = adminui::button(QStringLiteral("退出"), QStringLiteral("btn_Exit"), this);
  btn_Prin_ = adminui::button(QStringLiteral("打印"), QStringLiteral("btn_Prin"), this);
  btn_Set_ = adminui::button(QStringLiteral("条码设置"), QStringLiteral("btn_Set"), this);
  for (QPushButton* b : {btn_Modi_, btn_Dele_, btn_Exit_, btn_Prin_, btn_Set_}) bar->addWidget(b);
  bar->addStretch();
  layout->addLayout(bar);

  auto* entry = new QHBoxLayout;
  entry->addWidget(new QLabel(QStringLiteral("输入要添加商品的相关信息进行查找(F2)："), this));
  tgsn_ = new QLineEdit(this);
  tgsn_->setObjectName(QStringLiteral("tgsn"));
  adminui::dropSymbolKeys(tgsn_);
  tgsn_->installEventFilter(this);
  entry->addWidget(tgsn_);
  btnSele_ = adminui::button(QStringLiteral("..."), QStringLiteral("btnSele"), this);
  btnSele_->setFixedWidth(30);
  entry->addWidget(btnSele_);
  entry->addWidget(new QLabel(QStringLiteral("打印数量(F3)："), this));
  tsl_ = new QSpinBox(this);
  tsl_->setObjectName(QStringLiteral("tsl"));
  tsl_->setRange(0, 999);
  tsl_->installEventFilter(this);
  entry->addWidget(tsl_);
  btnAdd_ = adminui::button(QStringLiteral("增加(F4)"), QStringLiteral("btnAdd"), this);
  entry->addWidget(btnAdd_);
  entry->addStretch();
  layout->addLayout(entry);

  using platform::grid::ColumnKind;
  using platform::grid::GridColumn;
  using platform::grid::SummaryKind;
  GridColumn qsn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100);
  qsn.summary = SummaryKind::Count;
  qsn.summaryFormat = QStringLiteral("商品合计：0");
  // The goods' preset sale price, in the set's money decimals, for those who may see it.
  const QString priceFormat = moneyDisplayFormat(loginState().moneyDecimals, QStringLiteral("￥"));
  GridColumn price(QStringLiteral("g_sj"), QStringLiteral("零售价"), 90, ColumnKind::Number);
  price.displayFormat = priceFormat;
  GridColumn qty(QStringLiteral("tm_sl"), QStringLiteral("数量"), 70, ColumnKind::Number);
  qty.displayFormat = QStringLiteral("0");
  qty.summary = SummaryKind::Sum;
  qty.summaryFormat = QStringLiteral("0");
  cxGrid1View_ = adminui::grid(QStringLiteral("cxGrid1View"),
                               {qsn, GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 200),
                                GridColumn(QStringLiteral("g_sptm"), QStringLiteral("商品条码"), 140), price, qty},
                               this);
  // The filter sits on the grid's inner view because eventFilter compares with view(), not with
  // the DataGrid around it.
  cxGrid1View_->view()->installEventFilter(this);
  layout->addWidget(cxGrid1View_, 1);

  GridColumn gsn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100);
  GridColumn gname(QStringLiteral("g_name"), QStringLiteral("商品名称"), 200);
  GridColumn gprice(QStringLiteral("g_sj"), QStringLiteral("零售价"), 90, ColumnKind::Number);
  gprice.displayFormat = priceFormat;
  cxGridGoodsView_ = adminui::grid(QStringLiteral("cxGridGoodsView"),
                                   {gsn, gname, GridColumn(QStringLiteral("g_sptm"), QStringLiteral("商品条码"), 140), gprice},
                                   this);
  cxGridGoodsView_->setVisible(false);
  layout->addWidget(cxGridGoodsView_, 1);
  // The right to see sale prices is asked once, while the screen is built. The rows filled later
  // carry the price either way; the column alone is hidden.
  for (platform::grid::DataGrid* grid : {cxGrid1View_, cxGridGoodsView_})
    grid->setColumnVisible(QStringLiteral("g_sj"), figures::mayShow(figures::Right::Sale));

  connect(btn_Modi_, &QPushButton::clicked, this, &TF_Tmdy::btn_ModiClick);
  connect(btn_Dele_, &QPushButton::clicked, this, &TF_Tmdy::btn_DeleClick);
  connect(btn_Exit_, &QPushButton::clicked, this, &QDialog::reject);
  connect(btn_Prin_, &QPushButton::clicked, this, &TF_Tmdy::btn_PrinClick);
  connect(btn_Set_, &QPushButton::clicked, this, &TF_Tmdy::btn_SetClick);
  connect(btnSele_, &QPushButton::clicked, this, &TF_Tmdy::btnSeleClick);
  connect(btnAdd_, &QPushButton::clicked, this, &TF_Tmdy::btnAddClick);
  connect(cxGridGoodsView_, &platform::grid::DataGrid::rowActivated, this, &TF_Tmdy::pickGoods);
  adminui::applyFormBounds(this);
  adminui::applyFontSize(this);
  FormActivate();
}

// Brings the screen to its opening state. The goods are read here and not while typing, so goods
// created later are missing from the list until this runs again.
void TF_Tmdy::FormActivate() {
  tgsn_->clear();
  tsl_->setValue(1);
  refreshQueue();
  goods_ = labels::pickableGoods();
}

// Fills queue_ and the grid from one reading and in the same order. btn_ModiClick and
// btn_DeleClick rely on this: grid row 2 is taken to be queue_[2].
void TF_Tmdy::refreshQueue() {
  queue_ = labels::queue();
  QList<QVariantList> rows;
  for (const labels::QueueRow& q : queue_) rows << QVariantList{q.goodsSn, q.goodsName, q.barcode, q.retailPrice, q.count};
  adminui::fillGrid(cxGrid1View_,
                    {QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("g_sptm"), QStringLiteral("g_sj"),
                     QStringLiteral("tm_sl")},
                    rows);
}

// Rebuilds shownGoods_ side by side with the grid rows, because pickGoods gets just a row number.
// If goods 0, 3 and 7 of goods_ match, row 1 is goods_[3], found as shownGoods_[1].
void TF_Tmdy::showGoods(const QString& typed) {
  shownGoods_.clear();
  QList<QVariantList> rows;
  for (const labels::GoodsRow& g : goods_) {
    if (!labels::goodsMatches(g, typed)) continue;
    shownGoods_ << g;
    rows << QVariantList{g.sn, g.name, g.barcode, g.retailPrice};
  }
  cxGridGoodsView_->setRows({QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("g_sptm"), QStringLiteral("g_sj")},
                            rows);
  // The total is written by hand across two footer cells: with three matches the caption stands
  // under the code and 3 under the name.
  cxGridGoodsView_->setFooterText(QStringLiteral("g_sn"), QStringLiteral("商品合计:"));
  cxGridGoodsView_->setFooterText(QStringLiteral("g_name"), QString::number(shownGoods_.size()));
  cxGridGoodsView_->setVisible(true);
}

void TF_Tmdy::hideGoods() { cxGridGoodsView_->setVisible(false); }

void TF_Tmdy::tgsnKeyUp() { showGoods(tgsn_->text()); }

// Opens the list with an empty filter. With text in the box it does nothing; the list for a text
// comes from the key releases.
void TF_Tmdy::btnSeleClick() {
  if (tgsn_->text().isEmpty()) showGoods(QString());
}

void TF_Tmdy::pickGoods(int row) {
  if (row < 0 || row >= shownGoods_.size()) return;
  tgsn_->setText(shownGoods_[row].sn);
  // Entering the number box hides the list through eventFilter. The explicit hideGoods covers the
  // case where the box already has the focus and no FocusIn comes.
  tsl_->setFocus();
  hideGoods();
}

// The button and F4 both come here. After a success the number stays as it is, so the next goods
// starts with the same one; after another result the typed code stays too.
void TF_Tmdy::btnAddClick() {
  hideGoods();
  const labels::QueueResult result = labels::queueGoods(tgsn_->text(), tsl_->value());
  if (result != labels::QueueResult::Queued && result != labels::QueueResult::Accumulated) return;
  refreshQueue();
  tgsn_->clear();
  tgsn_->setFocus();
}

void TF_Tmdy::btn_ModiClick() {
  const int r = cxGrid1View_->currentRow();
  if (r < 0 || r >= queue_.size()) return;
  // The dialog has a parent and a unique_ptr as owner. Deleting it on return also takes it off the
  // parent's child list, so it is not deleted twice.
  std::unique_ptr<TF_Tmdy_Modi> dialog(new TF_Tmdy_Modi(queue_[r], this));
  platform::showModal(dialog.get());
  // Runs after a cancel too, since the dialog's result is not looked at.
  refreshQueue();
}

// Removes by the goods' code, whereas the number dialog addresses its row by id. Without a valid
// current row no question is asked.
void TF_Tmdy::btn_DeleClick() {
  const int r = cxGrid1View_->currentRow();
  if (r < 0 || r >= queue_.size()) return;
  if (!platform::askDestructive(QStringLiteral("您确定要删除选中的商品条码吗？"))) return;
  labels::removeGoods(queue_[r].goodsSn);
  refreshQueue();
  tgsn_->clear();
  tgsn_->setFocus();
}

// Returns an unloaded report when the template cannot be loaded, so a caller has to test isLoaded
// first, as btn_PrinClick does.
platform::report::Report TF_Tmdy::labelReport(const labels::LabelPrint& print) {
  platform::report::Report report;
  if (!report.load(kLabelTemplate)) return report;
  platform::report::ReportDataset lines;
  lines.columns = print.columns;
  lines.rows = print.rows;
  report.setLines(lines);
  return report;
}

// The test looks at queue_ as last read, while prepareLabels is given nothing from this screen.
// The notice about skipped goods comes before the preview.
void TF_Tmdy::btn_PrinClick() {
  if (queue_.isEmpty()) return;
  const labels::LabelPrint print = labels::prepareLabels();
  if (!print.skipped.isEmpty()) platform::info(labels::skippedNotice(print.skipped));
  const platform::report::Report report = labelReport(print);
  if (report.isLoaded()) platform::previewReport(report, this);
}

void TF_Tmdy::btn_SetClick() {
  designPrintTemplate(kLabelTemplate, this);
}

// Returns true for a key it acted on. F3 puts the number back to 1 before focusing it, so F3
// followed by F4 hands over 1.
bool TF_Tmdy::onKey(int key) {
  switch (key) {
    case Qt::Key_F2:
      tgsn_->clear();
      tgsn_->setFocus();
      return true;
    case Qt::Key_F3:
      tsl_->setValue(1);
      tsl_->setFocus();
      return true;
    case Qt::Key_F4:
      btnAddClick();
      return true;
    default:
      return false;
  }
}

// Watches without swallowing: the event goes on to the base class in both cases. The key itself is
// not examined, so releasing an arrow key in the goods box filters again as well.
bool TF_Tmdy::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tgsn_ && event->type() == QEvent::KeyRelease) tgsnKeyUp();
  if ((watched == tsl_ || watched == cxGrid1View_->view()) && event->type() == QEvent::FocusIn) hideGoods();
  return AdminDialog::eventFilter(watched, event);
}

// The number dialog.

TF_Tmdy_Modi::TF_Tmdy_Modi(const labels::QueueRow& row, QWidget* parent) : AdminDialog(parent), row_(row) {
  setObjectName(QStringLiteral("TF_Tmdy_Modi"));
  setWindowTitle(QStringLiteral("条码数量"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("请输入所选商品要打印条码的数量"), this));
  auto* form = new QFormLayout;
  auto* gsn = new QLabel(row.goodsSn, this);
  gsn->setObjectName(QStringLiteral("lGsn"));
  form->addRow(QStringLiteral("商品编号："), gsn);
  tsl_ = new QSpinBox(this);
  tsl_->setObjectName(QStringLiteral("tsl"));
  // Unlike the add box, this one takes negative numbers; setCount judges them and can answer with
  // a refusal.
  tsl_->setRange(-9999, 9999);
  // The box clamps to its range: a stored 12000 would appear as 9999.
  tsl_->setValue(int(row.count));
  form->addRow(QStringLiteral("条码数量："), tsl_);
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnSave_ = adminui::button(QStringLiteral("保存(F5)"), QStringLiteral("btnSave"), this);
  btnExit_ = adminui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this);
  buttons->addWidget(btnSave_);
  buttons->addWidget(btnExit_);
  layout->addLayout(buttons);
  connect(btnSave_, &QPushButton::clicked, this, &TF_Tmdy_Modi::btnSaveClick);
  connect(btnExit_, &QPushButton::clicked, this, &QDialog::reject);
  adminui::applyFontSize(this);
}

// An empty text from setCount means success. After a refusal the dialog stays open with the number
// still in the box, ready to be corrected.
void TF_Tmdy_Modi::btnSaveClick() {
  const QString refusal = labels::setCount(row_.id, tsl_->value());
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  accept();
}

bool TF_Tmdy_Modi::onKey(int key) {
  if (key == Qt::Key_F5) {
    btnSaveClick();
    return true;
  }
  return false;
}
