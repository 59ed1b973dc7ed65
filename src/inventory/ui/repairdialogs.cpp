/*
 * Builds the stock repair dialogs and runs the matching repair once the operator confirms. Every
 * constructor gets its frame from repairFrame, which fills in the two button pointers and returns
 * the form for the dialog's own input rows; the F5 key is bound separately through setConfirmKey.
 * A confirm() then goes through refusal, question and repair as far as its dialog has them,
 * passing the widgets' values as one argument. Where a repair returns a result, it is stored
 * before accept(), so outcome() has meaning only after the dialog closed Accepted.
 */
#include "inventory/ui/repairdialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "db/datamodule.h"
#include "platform/clock.h"
#include "platform/messages.h"

namespace inventory {

// Clears the combo first, so a second call replaces the list instead of adding to it. The first
// result column becomes the caption and the second the key, which the confirm() methods read back
// with comboKey.
void fillWarehouseChoice(QComboBox* combo, const WarehouseChoice& choice) {
  combo->clear();
  if (choice.offersAll) addKeyedItem(combo, QStringLiteral("所有仓库"), QStringLiteral("-1"));
  Query q(&dm().ADOConn);
  q.setSql(choice.warehouses.sql, choice.warehouses.params);
  q.open();
  while (q.next()) addKeyedItem(combo, q.str(0), q.str(1));
  // An empty list has no first item to select, so the index is then set to -1, Qt's value for no
  // selection.
  combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

}  // namespace inventory

namespace {

// The frame every repair dialog shares: title, object name, font size, an explanation box,
// the form of its inputs, and "确定(F5)" / "退出(Esc)" with F5 bound to `confirm`.
QFormLayout* repairFrame(adminui::AdminDialog* dialog, const char* name, const char* title, const char* noteTitle,
                         const QStringList& notes, QPushButton** ok, QPushButton** cancel,
                         const std::function<void()>& confirm) {
  dialog->setObjectName(QString::fromLatin1(name));
  dialog->setWindowTitle(QString::fromUtf8(title));
  adminui::applyFontSize(dialog);
  // The form goes in while still empty. Its place above the notes and the buttons is fixed here,
  // and the rows the constructors add later appear there.
  auto* box = new QVBoxLayout(dialog);
  auto* form = new QFormLayout;
  box->addLayout(form);
  // With no notes the whole group box is left out and noteTitle goes unused, as for TF_Kccx_Jj.
  if (!notes.isEmpty()) {
    auto* group = new QGroupBox(QString::fromUtf8(noteTitle), dialog);
    auto* text = new QVBoxLayout(group);
    for (int i = 0; i < notes.size(); ++i) {
      // The index counts from 0 and the printed number from 1: notes.at(0) is shown as "1、" and
      // its text.
      auto* line = new QLabel(QString::number(i + 1) + QStringLiteral("、") + notes.at(i), group);
      line->setWordWrap(true);
      text->addWidget(line);
    }
    box->addWidget(group);
  }
  // The two lookups below find the buttons by object name among the dialog's children, so they
  // have to come after this call. A name that does not match leaves the caller's pointer null.
  box->addLayout(adminui::confirmButtons(dialog, QStringLiteral("确定(F5)"), QStringLiteral("退出(Esc)"), confirm));
  *ok = dialog->findChild<QPushButton*>(QStringLiteral("btnOK"));
  *cancel = dialog->findChild<QPushButton*>(QStringLiteral("btnCancel"));
  return form;
}

// The start date is preset to the first day of the previous month. Stepping back from day 1 avoids
// short months: 2024-03-31 becomes 2024-03-01 and then 2024-02-01, and any day of January 2024
// gives 2023-12-01.
QDateEdit* repairStartDate(QWidget* parent) {
  auto* d = new QDateEdit(parent);
  d->setObjectName(QStringLiteral("tdate1"));
  d->setDisplayFormat(platform::kDateFormat);
  d->setCalendarPopup(true);
  const QDate today = platform::clock::today();
  d->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
  return d;
}

QComboBox* repairWarehouses(QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QStringLiteral("comCk"));
  // Operators bound to warehouses repair one of their warehouses at a time.
  inventory::fillWarehouseChoice(c, inventory::warehouseChoice(true));
  return c;
}

QLabel* repairLabel(const char* name, const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}

}  // namespace

// ---- TF_Kccx_Jj

TF_Kccx_Jj::TF_Kccx_Jj(const Input& input, QWidget* parent) : AdminDialog(parent), input_(input) {
  QFormLayout* form = repairFrame(this, "TF_Kccx_Jj", "修改当前库存均价", "", {}, &btnOK, &btnCancel, [this] { confirm(); });
  setConfirmKey([this] { confirm(); });
  gsn = repairLabel("gsn", input.goodsCode, this);
  gname = repairLabel("gname", input.goodsName, this);
  gkc = repairLabel("gkc", input.warehouseText, this);
  // Starts from a copy of the label's own font, so the family stays and just weight and size
  // change.
  QFont bold = gkc->font();
  bold.setBold(true);
  bold.setPointSize(12);
  gkc->setFont(bold);
  txjj = new NumberEdit(this);
  txjj->setObjectName(QStringLiteral("txjj"));
  // The format has to be set before gbz is filled, since gbz borrows txjj->textFromValue to show
  // the current cost in the same form as the edit.
  setMoneyEditFormat(txjj);
  txjj->showFigure(input.currentCost);
  gbz = repairLabel("gbz", txjj->textFromValue(input.currentCost), this);
  // Holds the warehouse key on a hidden label; confirm() takes the key from input_ and not from
  // here.
  RSN = repairLabel("RSN", input.warehouseKey, this);
  RSN->hide();
  form->addRow(QStringLiteral("商品编号："), gsn);
  form->addRow(QStringLiteral("商品名称："), gname);
  form->addRow(QStringLiteral("仓库名称："), gkc);
  form->addRow(QStringLiteral("当前均价："), gbz);
  form->addRow(QStringLiteral("新均价："), txjj);
  auto* warning = new QLabel(QStringLiteral("(注意：因为成本均价是由程序累计计算得到，在计算销售毛利的时候会用到。\n"
                                            "所以，成本均价不建议经常手动修改。)"),
                             this);
  warning->setWordWrap(true);
  form->addRow(warning);
}

// Goods and warehouse come from input_, so just the cost depends on what was typed. No question is
// asked, and a refusal keeps the dialog open for another figure.
void TF_Kccx_Jj::confirm() {
  const inventory::AverageCostEdit edit{.goods = input_.goodsCode, .warehouse = input_.warehouseKey, .cost = txjj->figure()};
  const QString refusal = inventory::averageCostRefusal(edit);
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  inventory::setGoodsAverageCost(edit);
  accept();
}

// ---- TF_Jxctj_Tb

TF_Jxctj_Tb::TF_Jxctj_Tb(QWidget* parent) : AdminDialog(parent) {
  QFormLayout* form = repairFrame(
      this, "TF_Jxctj_Tb", "出库成本价同步", "出库成本价同步说明",
      {QStringLiteral("一般情况下不需要进行出库成本价同步。"),
       QStringLiteral("先录入销售单、后录入日期更早的采购进货单时，销售单的成本价会与实际成本不同，需要同步。"),
       QStringLiteral("正常的操作顺序是先进货、后销售；本功能用于出库成本价与库存结存单价不一致的情况。"),
       QStringLiteral("同步会修改数据并且不可恢复，请先备份数据。")},
      &btnOK, &btnCancel, [this] { confirm(); });
  setConfirmKey([this] { confirm(); });
  tdate1 = repairStartDate(this);
  comCk = repairWarehouses(this);
  chkJg = new QCheckBox(QStringLiteral("修改原始单据的价格（销售单修改成本价）"), this);
  chkJg->setObjectName(QStringLiteral("chkJg"));
  form->addRow(QStringLiteral("开始同步日期："), tdate1);
  form->addRow(QStringLiteral("当前仓库："), comCk);
  form->addRow(chkJg);
}

// A refusal here closes the dialog with reject(), unlike in TF_Kccx_Jj, because no input in the
// dialog goes into that check. It comes before the question, so the operator is not asked about a
// sync that cannot run.
void TF_Jxctj_Tb::confirm() {
  if (const QString refusal = inventory::outboundSyncRefusal(); !refusal.isEmpty()) {
    platform::info(refusal);
    reject();
    return;
  }
  if (!platform::ask(QString::fromUtf8(inventory::kOutboundSyncQuestion))) {
    reject();
    return;
  }
  // The date is passed as text in the format the edit displays, and the warehouse as its key, not
  // its caption.
  result_ = inventory::syncOutboundCost({.startDate = tdate1->date().toString(platform::kDateFormat),
                                         .warehouse = comboKey(comCk, comCk->currentIndex()),
                                         .documents = chkJg->isChecked()});
  platform::info(QStringLiteral("单价同步完成！"));
  accept();
}

// ---- TF_Kccx_Js

TF_Kccx_Js::TF_Kccx_Js(QWidget* parent) : AdminDialog(parent) {
  QFormLayout* form = repairFrame(
      this, "TF_Kccx_Js", "重新计算结存数据", "重新计算进销存统计说明",
      {QStringLiteral("一般情况下不需要重新计算。"),
       QStringLiteral("当期初、期末结存、入库、出库及销售数据对不上时，可以重新计算。"),
       QStringLiteral("重新计算从开始计算日期起重新累计每一笔进销存记录的结存数量、金额及成本均价。"),
       QStringLiteral("重新计算同时将库存查询中的数量写入商品资料。"),
       QStringLiteral("重新计算会修改数据并且不可恢复，请先备份数据。")},
      &btnOK, &btnCancel, [this] { confirm(); });
  setConfirmKey([this] { confirm(); });
  tdate1 = repairStartDate(this);
  comCk = repairWarehouses(this);
  form->addRow(QStringLiteral("开始计算日期："), tdate1);
  form->addRow(QStringLiteral("当前仓库："), comCk);
}

// There is no refusal step here: answering no rejects, otherwise the recompute runs and its result
// is kept for outcome().
void TF_Kccx_Js::confirm() {
  if (!platform::ask(QString::fromUtf8(inventory::kRecomputeQuestion))) {
    reject();
    return;
  }
  result_ = inventory::recomputeLedger({.startDate = tdate1->date().toString(platform::kDateFormat),
                                        .warehouse = comboKey(comCk, comCk->currentIndex())});
  platform::info(QStringLiteral("重新计算完成！"));
  accept();
}

// ---- TF_Kccx_Tb

TF_Kccx_Tb::TF_Kccx_Tb(const QList<inventory::StockCheckRow>& rows, QWidget* parent)
    : AdminDialog(parent), rows_(rows), ways_(inventory::stockSyncWays()) {
  QFormLayout* form = repairFrame(
      this, "TF_Kccx_Tb", "库存同步", "库存数据同步说明",
      {QStringLiteral("结存数量正确时，可以用结存数量替换当前库存数量。"),
       QStringLiteral("当前库存数量正确时，可以用当前库存数量替换结存数量。"),
       QStringLiteral("同步会修改数据并且不可恢复，请先备份数据。")},
      &btnOK, &btnCancel, [this] { confirm(); });
  // F5 confirms as the button says (the dialog used to bind only Esc).
  setConfirmKey([this] { confirm(); });
  comKctb = new QComboBox(this);
  comKctb->setObjectName(QStringLiteral("comKctb"));
  // Items are added in the order of ways_, so a combo index is also the index into ways_;
  // confirm() relies on that.
  for (const inventory::StockSyncChoice& w : ways_) comKctb->addItem(w.caption);
  comKctb->setCurrentIndex(0);
  form->addRow(QStringLiteral("选择数据同步方式："), comKctb);
}

void TF_Kccx_Tb::confirm() {
  if (const QString closed = inventory::stockSyncRefusal(); !closed.isEmpty()) {
    platform::info(closed);
    reject();
    return;
  }
  if (!platform::ask(QString::fromUtf8(inventory::kStockSyncQuestion))) {
    reject();
    return;
  }
  const int i = comKctb->currentIndex();
  // An empty ways_ leaves the combo at index -1; the check keeps at() within its range, and the
  // dialog stays open with nothing synced.
  if (i < 0 || i >= ways_.size()) return;
  // rows_ is the dialog's own copy from construction, so the sync works on the rows the opener
  // passed in.
  result_ = inventory::syncStock(ways_.at(i).way, rows_);
  platform::info(QStringLiteral("同步完成！"));
  accept();
}
