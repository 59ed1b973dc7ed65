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

QLabel* qcjzLabel(const QString& text, const char* name, const char* colour, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  if (*colour) l->setStyleSheet(QStringLiteral("color:") + QString::fromLatin1(colour));
  return l;
}

QDateEdit* qcjzDate(QDate date, QWidget* parent) {
  auto* d = new QDateEdit(date, parent);
  d->setObjectName(QStringLiteral("dateRk"));
  d->setDisplayFormat(platform::kDateFormat);
  d->setCalendarPopup(true);
  return d;
}

// Runs a write; a refusal is shown and answers false.
bool qcjzRun(const std::function<void()>& write) {
  try {
    write();
    return true;
  } catch (const CoreError& e) {
    platform::info(e.message());
    return false;
  }
}

const char* const kCostNote = "说明：成本价格在计算毛利时会用到，建议您正确填写！";

// The form, the notes and the 确定(F5) / 取消(Esc) row under it; 取消 rejects.
QPushButton* qcjzFormEnd(QDialog* dialog, QFormLayout* form, const QStringList& notes, QPushButton** cancel) {
  auto* box = new QVBoxLayout(dialog);
  box->addLayout(form);
  for (const QString& note : notes) box->addWidget(new QLabel(note, dialog));
  auto* bar = new QHBoxLayout;
  auto* ok = adminui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOk"), dialog);
  *cancel = adminui::button(QStringLiteral("取消(Esc)"), QStringLiteral("btnCancel"), dialog);
  bar->addStretch();
  bar->addWidget(ok);
  bar->addWidget(*cancel);
  box->addLayout(bar);
  QObject::connect(*cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return ok;
}

}  // namespace

TF_Qcjz_Add::TF_Qcjz_Add(const Input& input, QWidget* parent) : AdminDialog(parent), input_(input) {
  setObjectName(input.fifo ? QStringLiteral("TF_QcjzXc_Add") : QStringLiteral("TF_Qcjz_Add"));
  setWindowTitle(QStringLiteral("库存商品期初建帐"));
  adminui::applyFontSize(this);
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
    ggg->hide();
    gsccs->hide();
  }
  form->addRow(QStringLiteral("存入仓库："), gck);
  tSl = new NumberEdit(this);
  tSl->setObjectName(QStringLiteral("tSl"));
  setQtyEditFormat(tSl);
  tSl->setValue(e.qty);
  tCbj = new NumberEdit(this);
  tCbj->setObjectName(QStringLiteral("tCbj"));
  setMoneyEditFormat(tCbj);
  tCbj->setValue(e.cost);
  form->addRow(QStringLiteral("期初数量："), tSl);
  form->addRow(QStringLiteral("成本价(元)："), tCbj);
  dateRk = qcjzDate(e.receiptDate.isEmpty() ? platform::clock::today() : QDate::fromString(e.receiptDate, platform::kDateFormat),
                    this);
  if (input.fifo)
    form->addRow(QStringLiteral("入库日期："), dateRk);
  else
    dateRk->hide();
  btnOk = qcjzFormEnd(this, form, {QString::fromUtf8(kCostNote)}, &btnCancel);
  connect(btnOk, &QPushButton::clicked, this, &TF_Qcjz_Add::confirm);
  setConfirmKey([this] { confirm(); });
}

void TF_Qcjz_Add::confirm() {
  op::OpeningEntry e = input_.entry;
  e.qty = tSl->value();
  e.cost = tCbj->value();
  if (input_.fifo) e.receiptDate = dateRk->date().toString(platform::kDateFormat);
  const bool written = qcjzRun([&] {
    if (input_.fifo && input_.modify) op::modifyBatch(e);
    else if (input_.fifo) op::addBatch(e);
    else if (input_.modify) op::modifyOpening(e);
    else op::addOpening(e);
  });
  if (written) accept();
}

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
  connect(btnExit, &QPushButton::clicked, this, [this] { deletedAny() ? accept() : reject(); });
  setConfirmKey([this] { confirm(); });
}

void TF_Qcjz_Dele::confirm() {
  if (!platform::askDestructive(QString::fromUtf8(op::kDeleteQuestion))) return;
  memoResult->clear();
  op::DeleteResult r;
  if (!qcjzRun([&] { r = op::deleteOpenings(warehouse_, goods_); })) return;
  deleted_ += r.deleted;
  for (const QString& line : r.lines) memoResult->appendPlainText(line);
  platform::info(r.summary());
}

TF_Qcjz_Pl::TF_Qcjz_Pl(const Input& input, QWidget* parent) : AdminDialog(parent), input_(input) {
  setObjectName(input.fifo ? QStringLiteral("TF_QcjzXc_Pl") : QStringLiteral("TF_Qcjz_Pl"));
  setWindowTitle(QStringLiteral("批量建账"));
  adminui::applyFontSize(this);
  class_ = op::classOfGoods(input.goods);
  auto* form = new QFormLayout;
  lblClass = qcjzLabel(class_.name, "lblClass", "blue", this);
  lblCk = qcjzLabel(input.warehouseName, "lblCk", "", this);
  comFw = new QComboBox(this);
  comFw->setObjectName(QStringLiteral("comFw"));
  comFw->addItems({QStringLiteral("当前类别"), QStringLiteral("全部商品")});
  tSl = new NumberEdit(this);
  tSl->setObjectName(QStringLiteral("tSl"));
  setQtyEditFormat(tSl);
  tSl->setValue(1);
  form->addRow(QStringLiteral("当前类别："), lblClass);
  form->addRow(QStringLiteral("存入仓库："), lblCk);
  form->addRow(QStringLiteral("建账范围："), comFw);
  form->addRow(QStringLiteral("期初数量："), tSl);
  form->addRow(QString(), new QLabel(QStringLiteral("成本价=预设进价"), this));
  dateRk = qcjzDate(platform::clock::today(), this);
  if (input.fifo)
    form->addRow(QStringLiteral("入库日期："), dateRk);
  else
    dateRk->hide();
  btnOk = qcjzFormEnd(this, form, {QString::fromUtf8(kCostNote), QStringLiteral("批量建账时间较长，请耐心等待！")},
                      &btnCancel);
  connect(btnOk, &QPushButton::clicked, this, &TF_Qcjz_Pl::confirm);
  setConfirmKey([this] { confirm(); });
}

void TF_Qcjz_Pl::confirm() {
  const op::BulkOpening bulk{.warehouse = input_.warehouse,
                             .warehouseName = input_.warehouseName,
                             .classSn = comFw->currentIndex() == 0 ? class_.sn : QString(),
                             .qty = tSl->value(),
                             .receiptDate = dateRk->date().toString(platform::kDateFormat)};
  if (qcjzRun([&] { opened_ = op::bulkOpen(bulk); })) accept();
}
