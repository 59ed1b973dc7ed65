/*
 * Dialogs that collect the figures for opening stock, hand them to the op functions and show a
 * refusal without closing. The add and bulk dialogs share a base: their constructors put rows on a
 * form with addQuantity() and addReceiptDate() and then call finish(), which lays out the form and
 * wires the buttons and the confirm key. Their confirm() accepts the dialog once the write went
 * through. The delete dialog stands apart: it stays open after a run, lists the results and keeps
 * a running count for the caller.
 */
#include "inventory/ui/qcjz_dialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/errors.h"
#include "core/ui/numberedit.h"
#include "platform/clock.h"
#include "platform/messages.h"

namespace op = inventory::opening;

namespace {

// An empty colour string sets no style sheet, so the label keeps the dialog's look; the pointer
// itself must not be null, as it is dereferenced.
QLabel* qcjzLabel(const QString& text, const char* name, const char* colour, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  if (*colour) l->setStyleSheet(QStringLiteral("color:") + QString::fromLatin1(colour));
  return l;
}

// Runs a write; a refusal is shown and answers false.
bool qcjzRun(const std::function<void()>& write) {
  // Only CoreError counts as a refusal; another exception passes through to the caller. The
  // callers close the dialog or count results just on true, so a refused write leaves the dialog
  // open with its input intact.
  try {
    write();
    return true;
  } catch (const CoreError& e) {
    platform::info(e.message());
    return false;
  }
}

}  // namespace

OpeningStockDialog::OpeningStockDialog(const QString& name, const QString& caption, QWidget* parent)
    : AdminDialog(parent) {
  setObjectName(name);
  setWindowTitle(caption);
  adminui::applyFontSize(this);
}

// Creates tSl, which confirm() reads in the derived dialogs, so their constructors have to call
// this. The starting value is the caller's: the entry's own quantity for one goods, 1 for a bulk
// opening.
void OpeningStockDialog::addQuantity(QFormLayout* form, double qty) {
  tSl = new NumberEdit(this);
  tSl->setObjectName(QStringLiteral("tSl"));
  setQtyEditFormat(tSl);
  tSl->setValue(qty);
  form->addRow(QStringLiteral("期初数量："), tSl);
}

// The editor is created for both costings, because the bulk dialog reads its date without asking
// which one applies. Outside FIFO it gets no form row and must be hidden, or it would appear as a
// loose child on top of the dialog.
void OpeningStockDialog::addReceiptDate(QFormLayout* form, const QDate& date, bool fifo) {
  dateRk = new QDateEdit(date, this);
  dateRk->setObjectName(QStringLiteral("dateRk"));
  dateRk->setDisplayFormat(platform::kDateFormat);
  dateRk->setCalendarPopup(true);
  if (fifo)
    form->addRow(QStringLiteral("入库日期："), dateRk);
  else
    dateRk->hide();
}

// Called last by the derived constructors, when the form has its rows. It installs the dialog's
// layout, puts the notes below the form in the order given and creates the two buttons.
void OpeningStockDialog::finish(QFormLayout* form, const QStringList& moreNotes) {
  auto* box = new QVBoxLayout(this);
  box->addLayout(form);
  box->addWidget(new QLabel(QStringLiteral("说明：成本价格在计算毛利时会用到，建议您正确填写！"), this));
  for (const QString& note : moreNotes) box->addWidget(new QLabel(note, this));
  auto* bar = new QHBoxLayout;
  btnOk = adminui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOk"), this);
  btnCancel = adminui::button(QStringLiteral("取消(Esc)"), QStringLiteral("btnCancel"), this);
  bar->addStretch();
  bar->addWidget(btnOk);
  bar->addWidget(btnCancel);
  box->addLayout(bar);
  // The button and the confirm key both go through confirm(), so the derived dialog's version runs
  // whichever way the operator confirms.
  connect(btnOk, &QPushButton::clicked, this, [this] { confirm(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  setConfirmKey([this] { confirm(); });
}

// Serves adding and modifying alike; input.modify does not change the form, just the write chosen
// in confirm(). The goods, unit and warehouse are labels, so the operator can edit the quantity,
// the cost and, under FIFO, the receipt date.
TF_Qcjz_Add::TF_Qcjz_Add(const Input& input, QWidget* parent)
    : OpeningStockDialog(input.fifo ? QStringLiteral("TF_QcjzXc_Add") : QStringLiteral("TF_Qcjz_Add"),
                         QStringLiteral("库存商品期初建帐"), parent),
      input_(input) {
  auto* form = new QFormLayout;
  const op::OpeningEntry& e = input.entry;
  gsn = qcjzLabel(e.goods, "gsn", "blue", this);
  gname = qcjzLabel(input.name, "gname", "red", this);
  gdw = qcjzLabel(input.unit, "gdw", "", this);
  gck = qcjzLabel(e.warehouseName, "gck", "", this);
  form->addRow(QStringLiteral("商品编号："), gsn);
  form->addRow(QStringLiteral("商品名称："), gname);
  form->addRow(QStringLiteral("单位："), gdw);
  ggg = qcjzLabel(input.spec, "ggg", "", this);
  gsccs = qcjzLabel(input.maker, "gsccs", "", this);
  if (input.fifo) {
    form->addRow(QStringLiteral("产品规格："), ggg);
    form->addRow(QStringLiteral("生产厂商："), gsccs);
  } else {
    // These two labels have no form row here, yet they are children of the dialog and would show
    // in its corner if not hidden.
    ggg->hide();
    gsccs->hide();
  }
  form->addRow(QStringLiteral("存入仓库："), gck);
  addQuantity(form, e.qty);
  tCbj = new NumberEdit(this);
  tCbj->setObjectName(QStringLiteral("tCbj"));
  setMoneyEditFormat(tCbj);
  tCbj->showFigure(e.cost);
  form->addRow(QStringLiteral("成本价(元)："), tCbj);
  // An entry without a date starts at today. A batch being modified brings its date as text, which
  // must be in platform::kDateFormat, the format confirm() writes it back in.
  addReceiptDate(form,
                 e.receiptDate.isEmpty() ? platform::clock::today() : QDate::fromString(e.receiptDate, platform::kDateFormat),
                 input.fifo);
  finish(form);
}

void TF_Qcjz_Add::confirm() {
  // Starts from a copy of the entry received, so goods, warehouse and batch id pass through
  // unchanged and just the edited figures are replaced.
  op::OpeningEntry e = input_.entry;
  e.qty = tSl->value();
  e.cost = tCbj->figure();
  // Outside FIFO the date editor is hidden, so its value is not taken over and the entry keeps the
  // date it came with.
  if (input_.fifo) e.receiptDate = dateRk->date().toString(platform::kDateFormat);
  const bool written = qcjzRun([&] {
    // Two flags select one of four writes. FIFO with modify is tested first, so the second branch
    // means a new batch; with fifo false and modify true the third runs, op::modifyOpening().
    if (input_.fifo && input_.modify) op::modifyBatch(e);
    else if (input_.fifo) op::addBatch(e);
    else if (input_.modify) op::modifyOpening(e);
    else op::addOpening(e);
  });
  if (written) accept();
}

// Takes the goods codes as they were selected and shows their number. Nothing is deleted until the
// operator confirms, and the results appear in the read-only box at the bottom.
TF_Qcjz_Dele::TF_Qcjz_Dele(const QString& warehouse, const QStringList& goods, QWidget* parent)
    : AdminDialog(parent), warehouse_(warehouse), goods_(goods) {
  setObjectName(QStringLiteral("TF_Qcjz_Dele"));
  setWindowTitle(QStringLiteral("批量删除期初建账商品"));
  adminui::applyFontSize(this);
  auto* box = new QVBoxLayout(this);
  box->addWidget(new QLabel(QStringLiteral("确认信息"), this));
  auto* count = new QHBoxLayout;
  count->addWidget(new QLabel(QStringLiteral("选择商品个数："), this));
  lblCount = qcjzLabel(QString::number(goods.size()), "lblCount", "red", this);
  count->addWidget(lblCount);
  count->addStretch();
  box->addLayout(count);
  box->addWidget(new QLabel(QStringLiteral("已经发生业务的商品不会删除，"), this));
  box->addWidget(new QLabel(QStringLiteral("请确认无误后点击“确认删除”按钮。"), this));
  auto* bar = new QHBoxLayout;
  btnOk = adminui::button(QStringLiteral("确认删除(F5)"), QStringLiteral("btnOk"), this);
  btnExit = adminui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this);
  bar->addWidget(btnOk);
  bar->addWidget(btnExit);
  box->addLayout(bar);
  box->addWidget(new QLabel(QStringLiteral("删除结果提示"), this));
  memoResult = new QPlainTextEdit(this);
  memoResult->setObjectName(QStringLiteral("memoResult"));
  memoResult->setReadOnly(true);
  box->addWidget(memoResult, 1);
  connect(btnOk, &QPushButton::clicked, this, &TF_Qcjz_Dele::confirm);
  // Leaving reports Accepted once something was deleted, even if a later run removed nothing.
  connect(btnExit, &QPushButton::clicked, this, [this] { deletedAny() ? accept() : reject(); });
  setConfirmKey([this] { confirm(); });
}

// Asks first, then deletes for the whole list and shows a line per result and a summary. The
// dialog does not close, so the operator can read the lines, and confirming again repeats the run
// for the same goods.
void TF_Qcjz_Dele::confirm() {
  if (!platform::askDestructive(QString::fromUtf8(op::kDeleteQuestion))) return;
  memoResult->clear();
  op::DeleteResult r;
  // On a refusal the count stays as it was; the box has already been cleared, so no lines of an
  // earlier run remain.
  if (!qcjzRun([&] { r = op::deleteOpenings(warehouse_, goods_); })) return;
  // Added up over the runs: 2 deleted in the first and 0 in the second leaves 2, and the caller
  // still learns that its lists are out of date.
  deleted_ += r.deleted;
  for (const QString& line : r.lines) memoResult->appendPlainText(line);
  platform::info(r.summary());
}

TF_Qcjz_Pl::TF_Qcjz_Pl(const Input& input, QWidget* parent)
    : OpeningStockDialog(input.fifo ? QStringLiteral("TF_QcjzXc_Pl") : QStringLiteral("TF_Qcjz_Pl"),
                         QStringLiteral("批量建账"), parent),
      input_(input) {
  // Looked up before the form is built, because the class name goes on a label and confirm() later
  // uses the class code.
  class_ = op::classOfGoods(input.goods);
  auto* form = new QFormLayout;
  lblClass = qcjzLabel(class_.name, "lblClass", "blue", this);
  lblCk = qcjzLabel(input.warehouseName, "lblCk", "", this);
  comFw = new QComboBox(this);
  comFw->setObjectName(QStringLiteral("comFw"));
  // The order matters: confirm() takes index 0 as the current class and the other entry as all
  // goods.
  comFw->addItems({QStringLiteral("当前类别"), QStringLiteral("全部商品")});
  form->addRow(QStringLiteral("当前类别："), lblClass);
  form->addRow(QStringLiteral("存入仓库："), lblCk);
  form->addRow(QStringLiteral("建账范围："), comFw);
  addQuantity(form, 1);
  form->addRow(QString(), new QLabel(QStringLiteral("成本价=预设进价"), this));
  addReceiptDate(form, platform::clock::today(), input.fifo);
  finish(form, {QStringLiteral("批量建账时间较长，请耐心等待！")});
}

void TF_Qcjz_Pl::confirm() {
  // The range becomes a class code: index 0 passes class_.sn, index 1 an empty string for all
  // goods. The receipt date is filled in for both costings; outside FIFO it is the hidden editor's
  // value, set to today when the dialog was built.
  const op::BulkOpening bulk{.warehouse = input_.warehouse,
                             .warehouseName = input_.warehouseName,
                             .classSn = comFw->currentIndex() == 0 ? class_.sn : QString(),
                             .qty = tSl->value(),
                             .receiptDate = dateRk->date().toString(platform::kDateFormat)};
  // opened_ is assigned inside the guarded write, so a refusal leaves it unchanged and the dialog
  // open. The screen reads the number through opened() after the modal run.
  if (qcjzRun([&] { opened_ = op::bulkOpen(bulk); })) accept();
}
