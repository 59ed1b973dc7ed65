/*
 * Enters or changes one product of a processing order together with its bill. The constructor
 * shows the product's data and loads the starting values for the target line; confirm() runs the
 * checks in order, quantity first, then the prepared questions, then the write. A false result at
 * any of these steps means that the expansion was not accepted and the operator can correct the
 * entry.
 */
#include "processing/ui/cpjg_sele.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/loginstate.h"
#include "core/rights.h"
#include "documents/ui/gridcolumns.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/modalhost.h"
#include "processing/bom.h"
#include "processing/ui/billpreview.h"

namespace processing::ui {


TF_Cpjg_Sele::TF_Cpjg_Sele(ProductLineTarget target, QString product, QWidget* parent)
    : BillDialog(std::move(product), parent), target_(std::move(target)) {
  // Uses product_ from the base class from here on, because the constructor's own parameter has
  // been moved from and no longer holds the code.
  const DialogParts parts(this, QStringLiteral("TF_Cpjg_Sele"), QStringLiteral("添加产品"), product_);
  const auto field = [&](const char* name) { return parts.field(name); };
  const auto label = [&](const char* name, const QString& text) { return parts.label(name, text); };
  const auto edit = [&](const char* name, int length) { return parts.edit(name, length); };
  const bool colour = books::settingOn(QStringLiteral("cs_cs026"));
  lgsn = label("lgsn", product_);
  lkc = label("lkc", platform::shownNumber(parts.number("g_kc")));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("商品编号："), lgsn);
  form->addRow(QStringLiteral("商品名称："), label("lgname", field("g_name")));
  form->addRow(QStringLiteral("单        位："), label("ldw", field("dw_name")));
  form->addRow(QStringLiteral("规格型号："), label("lgg", field("gg_name")));
  form->addRow(QStringLiteral("生产厂商："), label("lsccs", field("g_sccs")));
  // Without the colour setting the row is never created, so code outside must not count on finding
  // lcolor.
  if (colour) form->addRow(QStringLiteral("颜        色："), label("lcolor", field("color_name")));
  form->addRow(QStringLiteral("当前库存："), lkc);
  form->addRow(QStringLiteral("备        注："), label("lbz", field("g_bz")));
  tsl = edit("tsl", 9);
  trgf = edit("trgf", 9);
  tzzdh = edit("tzzdh", 32);
  tbz = edit("tbz", 64);
  form->addRow(QStringLiteral("生产数量："), tsl);
  // The caption is made by hand instead of from a string so that it can be hidden along with its
  // field.
  auto* labourCaption = new QLabel(QStringLiteral("加工单价："), this);
  form->addRow(labourCaption, trgf);
  // The labour rate is written in any case; it is shown with the labour setting.
  const bool labour = books::settingOn(QStringLiteral("cs_rgf"));
  labourCaption->setVisible(labour);
  trgf->setVisible(labour);
  form->addRow(QStringLiteral("制造单号："), tzzdh);
  form->addRow(QStringLiteral("备注："), tbz);
  // When there are no starting values to load, the fields take the defaults of ExpansionValues
  // instead of staying unset.
  const ExpansionValues start = expansionStart(target_, product_).value_or(ExpansionValues{});
  tsl->setText(platform::shownNumber(start.qty));
  trgf->setText(platform::shownNumber(start.labourRate));
  tzzdh->setText(start.orderNo);
  tbz->setText(start.remark);
  layOutBill(form, PriceColumn::PurchasePrice, QStringLiteral("btnOk"), QStringLiteral("btnExit"), 760, 560);
}

bool TF_Cpjg_Sele::confirm() {
  const double q = quantity();
  // The quantity is judged before the bill is expanded, so prepareExpansion() is not run for a
  // quantity already refused.
  if (const std::optional<QString> refusal = expansionQtyRefusal(q)) {
    platform::info(*refusal);
    return false;
  }
  const docs::Prepared p = prepareExpansion(product_, q);
  if (!answered(p)) return false;
  const ExpansionCost written =
      writeExpansion(target_, product_,
                     {.qty = q, .labourRate = trgf->text().trimmed().toDouble(), .orderNo = tzzdh->text(),
                      .remark = tbz->text()});
  if (!written.refusal.isEmpty()) {
    platform::info(written.refusal);
    return false;
  }
  return true;
}

}  // namespace processing::ui
