/*
 * Shows one processed line and scraps a quantity of it. The labels are filled from the
 * ScrapLineView copied at construction; confirm() then hands the order number, line id and typed
 * quantity to the posting functions, which prepare, ask and write in that order.
 */
#include "processing/ui/cpjg_bf.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/bookssql.h"
#include "core/processingposting.h"
#include "core/ui/asking.h"
#include "core/ui/numberedit.h"
#include "documents/ui/screenfill.h"

namespace processing::ui {

TF_Cpjg_Bf::TF_Cpjg_Bf(const ScrapLineView& line, QWidget* parent) : ProductDialog(parent), line_(line) {
  enterMovesFocus_ = false;
  setObjectName(QStringLiteral("TF_Cpjg_Bf"));
  setWindowTitle(QStringLiteral("产品报废"));
  auto* box = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  box->addLayout(form);
  const auto value = [this](const char* name, const QString& text) {
    auto* l = documents::ui::named<QLabel>(name, this);
    l->setText(text);
    return l;
  };
  form->addRow(QStringLiteral("产品编号："), value("labSn", line.product));
  form->addRow(QStringLiteral("产品名称："), value("labName", line.name));
  form->addRow(QStringLiteral("规格型号："), value("labGg", line.spec));
  form->addRow(QStringLiteral("单位："), value("labDw", line.unit));
  labColor = new QLabel(QStringLiteral("颜色："), this);
  labColorValue = value("labColorValue", line.colour);
  form->addRow(labColor, labColorValue);
  // Caption and value are separate labels in the form row, so both must be hidden or one would
  // stay behind alone.
  const bool colour = books::settingOn(QStringLiteral("cs_cs026"));
  labColor->setVisible(colour);
  labColorValue->setVisible(colour);
  form->addRow(QStringLiteral("生产部门："), value("labBm", line.department));
  // Fifteen significant digits keep the binary tail of a double out of sight and drop trailing
  // zeros: 12.50 shows as 12.5.
  form->addRow(QStringLiteral("生产数量："), value("labSl", QString::number(line.quantity, 'g', 15)));
  form->addRow(QStringLiteral("备注："), value("labNote", line.note));
  tsl = documents::ui::named<NumberEdit>("tsl", this);
  setQtyEditFormat(tsl);
  tsl->setMaxLength(9);
  tsl->setValue(1);
  form->addRow(QStringLiteral("报废数量："), tsl);
  box->addWidget(new QLabel(QStringLiteral("注：产品报废将使该产品的配料同步报废。"), this));
  const ConfirmRow buttons = confirmRow(QStringLiteral("btnOK"), QStringLiteral("btnExit"));
  box->addLayout(buttons.row);
  btnOK = buttons.ok;
  btnExit = buttons.exit;
}

bool TF_Cpjg_Bf::confirm() {
  // Takes over text still being typed, which value() may not reflect yet when the dialog is
  // confirmed without leaving the field.
  tsl->interpretText();
  const double q = tsl->value();
  const docs::ActionResult r =
      docs::askThenRun([&] { return prepareScrap(line_.order, line_.lineId, q); },
                       [&](const docs::Answers& a) { return scrapProcessedLine(line_.order, line_.lineId, q, a); });
  // Any status but Posted gives false, so a refused or declined scrap is not taken for a written
  // one and the query does not refresh for it.
  return r.status == docs::ActionResult::Status::Posted;
}

}  // namespace processing::ui
