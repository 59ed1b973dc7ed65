/*
 * Edits one product of an outsourcing order, whether staged in the picker, in the entry or in a
 * pending order. The mode is translated into target_, which, with the order number and row id,
 * tells the loading, checking and writing functions which row is meant. The constructor fills the
 * fields from outsourcingStart and lays out the bill; confirm() gathers them with values(), has
 * them checked, and only then writes.
 */
#include "processing/ui/wfjg_sele.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/loginstate.h"
#include "core/rights.h"
#include "documents/ui/dialogparts.h"
#include "documents/ui/gridcolumns.h"
#include "platform/clock.h"
#include "platform/numbers.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/modalhost.h"
#include "processing/bom.h"
#include "processing/ui/billpreview.h"

namespace processing::ui {

using documents::ui::LineEditMode;

namespace {


// Modify and NewGoods both leave the switch and become EntryLine, so a mode without a case of its
// own is treated as a row of the order being entered.
ExpansionMode expansionModeOf(LineEditMode mode) {
  switch (mode) {
    case LineEditMode::StageAdd: return ExpansionMode::StageAdd;
    case LineEditMode::StageModify: return ExpansionMode::StageModify;
    case LineEditMode::PendingLine: return ExpansionMode::PendingLine;
    case LineEditMode::Modify:
    case LineEditMode::NewGoods: break;
  }
  return ExpansionMode::EntryLine;
}

}  // namespace

// The product is moved into BillDialog, so the body must use the inherited product_, not the
// parameter.
TF_Wfjg_Sele::TF_Wfjg_Sele(LineEditMode mode, QString orderNumber, qlonglong rowId, QString product, QWidget* parent)
    : BillDialog(std::move(product), parent),
      target_{.mode = expansionModeOf(mode), .number = std::move(orderNumber), .id = rowId} {
  const DialogParts parts(this, QStringLiteral("TF_Wfjg_Sele"), QStringLiteral("添加产品"), product_);
  const auto field = [&](const char* name) { return parts.field(name); };
  const auto label = [&](const char* name, const QString& text) { return parts.label(name, text); };
  const auto edit = [&](const char* name, int length) { return parts.edit(name, length); };
  const bool cost = loginState().canSeeCostPrice;
  lgsn = label("lgsn", product_);
  lkc = label("lkc", platform::shownNumber(parts.number("g_kc")));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("商品编号："), lgsn);
  form->addRow(QStringLiteral("商品名称："), label("lgname", field("g_name")));
  form->addRow(QStringLiteral("单        位："), label("ldw", field("dw_name")));
  // The colour row exists only when the setting is on.
  if (books::settingOn(QStringLiteral("cs_cs026")))
    form->addRow(QStringLiteral("颜        色："), label("lcolor", field("color_name")));
  form->addRow(QStringLiteral("备        注："), label("lbz", field("g_bz")));
  form->addRow(QStringLiteral("规格型号："), label("lgg", field("gg_name")));
  form->addRow(QStringLiteral("生产厂商："), label("lsccs", field("g_sccs")));
  form->addRow(QStringLiteral("当前库存："), lkc);
  tdj = edit("tdj", 12);
  tsl = edit("tsl", 12);
  twcrq = new QDateEdit(this);
  twcrq->setObjectName(QStringLiteral("twcrq"));
  twcrq->setDisplayFormat(platform::kDateFormat);
  twcrq->setCalendarPopup(true);
  tzzdh = edit("tzzdh", 32);
  tbz = edit("tbz", 64);
  auto* priceCaption = new QLabel(QStringLiteral("加工单价："), this);
  form->addRow(priceCaption, tdj);
  // Without the cost price right the price is hidden, not left out: tdj is still filled with the
  // starting price below, and values() reads it back, so confirming keeps that price instead of
  // setting it to 0.
  priceCaption->setVisible(cost);
  tdj->setVisible(cost);
  form->addRow(QStringLiteral("生产数量："), tsl);
  form->addRow(QStringLiteral("完工日期："), twcrq);
  form->addRow(QStringLiteral("制造单号："), tzzdh);
  form->addRow(QStringLiteral("备注："), tbz);
  // When there is nothing to start from, default values stand in and the fields are still filled.
  const OutsourcingValues start = outsourcingStart(target_, product_).value_or(OutsourcingValues{});
  tsl->setText(platform::shownNumber(start.qty));
  tdj->setText(platform::shownNumber(start.price));
  // Only the first ten characters are parsed, which drops a time part after the date. A missing or
  // unreadable date becomes today plus 30 days: on 1 March the field starts at 31 March.
  const QDate done = QDate::fromString(start.completionDate.left(10), platform::kDateFormat);
  twcrq->setDate(done.isValid() ? done : platform::clock::today().addDays(30));
  tzzdh->setText(start.orderNo);
  tbz->setText(start.remark);
  layOutBill(form, PriceColumn::AverageCost, QStringLiteral("btnOK"), QStringLiteral("btnCancel"), 760, 600);
}

// Text that is not a number becomes 0, which is left to prepareOutsourcingLine to judge. The date
// edit holds a valid date at all times, so completionDate is never empty.
OutsourcingValues TF_Wfjg_Sele::values() const {
  return {.qty = tsl->text().trimmed().toDouble(), .price = tdj->text().trimmed().toDouble(),
          .completionDate = twcrq->date().toString(platform::kDateFormat), .orderNo = tzzdh->text(), .remark = tbz->text()};
}


// Works in two steps: the values are checked and any question put to the operator, then the same v
// is written. A refusal or a declined question ends before the write, so nothing has changed and
// the dialog stays open.
bool TF_Wfjg_Sele::confirm() {
  const OutsourcingValues v = values();
  const docs::Prepared p = prepareOutsourcingLine(target_, product_, v);
  if (!answered(p)) return false;
  // Checked or deleted by another operator since the list was read: the editor closes on why,
  // and the screen reads its list again.
  if (!writeOutsourcingLine(target_, product_, v)) {
    documents::ui::closeOnRefusal(this, documents::PendingChange::refusedWith(checkedOrderRefusal()));
    return false;
  }
  return true;
}

}  // namespace processing::ui
