/*
 * Lets the operator pick a closing date, runs the settlement up to it and lists the recorded
 * results in a grid. The constructor builds the widgets and then calls FormActivate, which sets
 * the date, the red hint and the rows. The settlement itself and the stored rows are handled by
 * two other modules; this screen passes them the date or a row id and reads the list again
 * afterwards. Each stored row carries its id into the grid, and deletion depends on it.
 */
#include "shell/ui/nzjs.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "db/database.h"
#include "inventory/settlement.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "shell/settlement.h"

namespace rules = inventory::settlement;

TF_Nzjs::TF_Nzjs(QWidget* parent) : AdminDialog(parent) {
  setObjectName(QStringLiteral("TF_Nzjs"));
  setWindowTitle(QStringLiteral("数据结算"));
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("结算日期："), this));
  tdate_ = new QDateEdit(this);
  tdate_->setObjectName(QStringLiteral("tdate"));
  tdate_->setDisplayFormat(platform::kDateFormat);
  tdate_->setCalendarPopup(true);
  tdate_->setMinimumDate(QDate(1900, 1, 1));
  top->addWidget(tdate_);
  top->addWidget(new QLabel(QStringLiteral("提示："), this));
  hint_ = new QLabel(this);
  hint_->setObjectName(QStringLiteral("Label2"));
  hint_->setStyleSheet(QStringLiteral("color: red"));
  top->addWidget(hint_);
  // The copy is always made before a settlement: the box shows it and cannot be cleared.
  backupBox_ = new QCheckBox(QStringLiteral("结算时备份数据库"), this);
  backupBox_->setObjectName(QStringLiteral("CheckBox1"));
  backupBox_->setChecked(true);
  backupBox_->setEnabled(false);
  top->addWidget(backupBox_);
  top->addStretch();
  layout->addLayout(top);

  auto* buttons = new QHBoxLayout;
  btn_Ok_ = adminui::button(QStringLiteral("确定结算"), QStringLiteral("btn_Ok"), this);
  btn_Export_ = adminui::button(QStringLiteral("导出"), QStringLiteral("btn_Export"), this);
  btn_Dele_ = adminui::button(QStringLiteral("删除"), QStringLiteral("btn_Dele"), this);
  btn_Exit_ = adminui::button(QStringLiteral("退出"), QStringLiteral("btn_Exit"), this);
  // The layout follows the order of this list, from left to right.
  for (QPushButton* b : {btn_Ok_, btn_Export_, btn_Dele_, btn_Exit_}) buttons->addWidget(b);
  auto* notes = new QVBoxLayout;
  for (const char* note : {"数据结算前一定要备份数据库。结算日期(含)及之前的数据将被删除。",
                           "提示：结算时需要较长时间，请耐心等待。", "注：库存盘点项的数量为盘点数量，金额为库存数量。"})
    notes->addWidget(new QLabel(QString::fromUtf8(note), this));
  buttons->addLayout(notes);
  buttons->addStretch();
  layout->addLayout(buttons);

  using platform::grid::ColumnKind;
  using platform::grid::GridColumn;
  using platform::grid::SummaryKind;
  GridColumn day(QStringLiteral("nj_jsrq"), QStringLiteral("结算日期"), 100);
  // The first column's footer counts the rows, while the number, quantity and amount columns show
  // sums.
  day.summary = SummaryKind::Count;
  day.summaryFormat = QStringLiteral("记录数：0");
  GridColumn documents(QStringLiteral("nj_ds"), QStringLiteral("单据数"), 80, ColumnKind::Number);
  documents.summary = SummaryKind::Sum;
  documents.summaryFormat = QStringLiteral("0");
  GridColumn quantity(QStringLiteral("nj_sl"), QStringLiteral("数量"), 100, ColumnKind::Quantity);
  quantity.summary = SummaryKind::Sum;
  GridColumn amount(QStringLiteral("nj_je"), QStringLiteral("金额"), 120, ColumnKind::Money);
  amount.summary = SummaryKind::Sum;
  cxGrid1View_ = adminui::grid(QStringLiteral("cxGrid1View"),
                               {day, GridColumn(QStringLiteral("nj_year"), QStringLiteral("年份"), 100),
                                GridColumn(QStringLiteral("nj_xm"), QStringLiteral("结算项目"), 180), documents, quantity,
                                amount},
                               this);
  layout->addWidget(cxGrid1View_);

  // The hint names what will be deleted, so it is rewritten as soon as the date changes.
  connect(tdate_, &QDateEdit::dateChanged, this, &TF_Nzjs::refreshHint);
  connect(btn_Ok_, &QPushButton::clicked, this, &TF_Nzjs::btn_OkClick);
  connect(btn_Export_, &QPushButton::clicked, this, &TF_Nzjs::btn_ExportClick);
  connect(btn_Dele_, &QPushButton::clicked, this, &TF_Nzjs::btn_DeleClick);
  connect(btn_Exit_, &QPushButton::clicked, this, &QDialog::reject);
  adminui::applyFormBounds(this);
  adminui::applyFontSize(this);
  // Must come last, since it fills the date box, the hint and the grid created above.
  FormActivate();
}

void TF_Nzjs::FormActivate() {
  btn_Ok_->setEnabled(true);
  // Twelve months back always lands in the previous year, and its last day is taken: on 2024-02-29
  // the step gives 2023-02-28 and the box shows 31 December 2023.
  tdate_->setDate(QDate(platform::clock::today().addMonths(-12).year(), 12, 31));
  // dateChanged is not emitted when the box already holds this date, so the hint is also written
  // directly.
  refreshHint();
  loadGrid();
}

void TF_Nzjs::refreshHint() {
  hint_->setText(QStringLiteral("将删除： ") + tdate_->date().toString(platform::kDateFormat) +
                 QStringLiteral(" 及该日期之前的全部数据！"));
}

// Reads the whole list again and replaces what the grid shows, so it is called after each change
// to the recorded rows.
void TF_Nzjs::loadGrid() {
  QList<QVariantList> rows;
  for (const rules::RecordedRow& r : rules::recordedRows())
    rows << QVariantList{r.id, r.runDay, r.date, r.item, r.documents, r.quantity, r.amount};
  // The names must stand in the same order as the values in each row above. The id has no visible
  // column and is passed only so that btn_DeleClick can look it up.
  cxGrid1View_->setRows({QStringLiteral("id"), QStringLiteral("nj_jsrq"), QStringLiteral("nj_year"), QStringLiteral("nj_xm"),
                         QStringLiteral("nj_ds"), QStringLiteral("nj_sl"), QStringLiteral("nj_je")},
                        rows);
}

void TF_Nzjs::btn_OkClick() {
  // F5 calls this method directly through onKey, where a disabled button would not stop it. The
  // check keeps a second run from starting while one is under way.
  if (!btn_Ok_->isEnabled()) return;
  btn_Ok_->setEnabled(false);
  // The date goes over as text in the same format the box and the hint use, together with the
  // current time.
  const shell::settlement::RunResult r =
      shell::settlement::runSettlement(tdate_->date().toString(platform::kDateFormat), platform::clock::now());
  // Whatever happened, the set is whole (settled or as it was): the button is usable again.
  btn_Ok_->setEnabled(true);
  // Other outcomes leave the grid as it is, and no message is given here.
  if (r.outcome == shell::settlement::Outcome::Settled) loadGrid();
}

void TF_Nzjs::btn_ExportClick() { cxGrid1View_->exportWithDialog(); }

void TF_Nzjs::btn_DeleClick() {
  const int row = cxGrid1View_->currentRow();
  // Covers both an empty grid and a grid without a current row, before the question is asked.
  if (cxGrid1View_->rowCount() == 0 || row < 0) return;
  if (!platform::ask(QStringLiteral("您确定要删除当前选中的数据吗？"))) return;
  // The row is deleted by its stored id, not by its place in the grid.
  rules::deleteRecordedRow(cxGrid1View_->value(row, QStringLiteral("id")).toLongLong());
  loadGrid();
}

// Returns true only for F5, which marks the key as handled; other keys are left to the base
// class's handling.
bool TF_Nzjs::onKey(int key) {
  if (key == Qt::Key_F5) {
    btn_OkClick();
    return true;
  }
  return false;
}
