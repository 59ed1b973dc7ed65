#include "masterdata/ui/spxxgl_units.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/loginstate.h"
#include "core/ui/numberedit.h"
#include "masterdata/attributes.h"
#include "masterdata/ui/attributelists.h"
#include "platform/messages.h"

using masterdata::goodsunits::Context;
using masterdata::goodsunits::Mode;

NumberEdit* masterdata::goodsMoneyEdit(const QString& name, QWidget* parent) {
  auto* e = new NumberEdit(parent);
  e->setObjectName(name);
  setMoneyEditFormat(e);
  e->setRange(-999999999, 999999999);
  e->setMaxLength(9);
  return e;
}

namespace {

NumberEdit* money(const QString& name, QWidget* parent) { return masterdata::goodsMoneyEdit(name, parent); }

bool shown(const char* setting) { return isTrue(loginState().setting(QLatin1String(setting))); }

// Ends a unit or barcode dialog after its routine: a refusal is shown, a save closes it.
void finish(QDialog* dialog, const masterdata::SaveResult& result) {
  if (!result.saved()) {
    platform::info(result.refusal);
    return;
  }
  dialog->accept();
}

}  // namespace

TF_Spxxgl_Dw::TF_Spxxgl_Dw(const Context& context, const masterdata::goodsunits::UnitRow& row,
                           const masterdata::goods::Prices& goodsPrices, QWidget* parent)
    : AdminDialog(parent), context_(context), goodsPrices_(goodsPrices) {
  setObjectName(QStringLiteral("TF_Spxxgl_Dw"));
  setWindowTitle(QStringLiteral("辅助单位设置"));
  auto* box = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  unit_ = new QComboBox(this);
  unit_->setObjectName(QStringLiteral("ComDw"));
  unit_->addItems(masterdata::attributes::comboItems(masterdata::attributes::Attribute::Units));
  unit_->setCurrentIndex(-1);
  // The unit list opened from here writes nothing back, and this combo is not refilled.
  connect(unit_, &QComboBox::activated, this, [this](int index) {
    if (unit_->itemText(index) != masterdata::goods::kNewUnitItem) return;
    unit_->setCurrentIndex(-1);
    masterdata::openAttributeList(masterdata::attributes::Attribute::Units, {}, this);
  });
  form->addRow(QStringLiteral("单        位："), unit_);
  factor_ = new NumberEdit(this);
  factor_->setObjectName(QStringLiteral("g_zhxs"));
  factor_->setDecimals(4);
  factor_->setRange(-99999, 99999);
  factor_->setMaxLength(9);
  form->addRow(QStringLiteral("转换系数："), factor_);
  barcode_ = adminui::lineEdit(QStringLiteral("g_sptm"), 64, this);
  form->addRow(QStringLiteral("商品条码："), barcode_);
  purchase_ = money(QStringLiteral("g_jj"), this);
  form->addRow(QStringLiteral("预设进价："), purchase_);
  sale_ = money(QStringLiteral("g_sj"), this);
  form->addRow(QStringLiteral("预设售价："), sale_);
  static const char* kCaptions[] = {"一级批发价：", "二级批发价：", "三级批发价：", "四级批发价：", "五级批发价："};
  const bool levels = shown("cs_cs013");
  for (int i = 0; i < 5; ++i) {
    levels_[i] = money(QStringLiteral("g_sj") + QString::number(i + 1), this);
    auto* l = new QLabel(QString::fromUtf8(kCaptions[i]), this);
    form->addRow(l, levels_[i]);
    l->setVisible(levels);
    levels_[i]->setVisible(levels);
  }
  auto* levelNote = new QLabel(QStringLiteral("不同级别的客户对应不同的批发价格。"), this);
  form->addRow(QString(), levelNote);
  levelNote->setVisible(levels);
  retail_ = money(QStringLiteral("g_lsj"), this);
  auto* retailLabel = new QLabel(QStringLiteral("零  售  价："), this);
  auto* retailNote = new QLabel(QStringLiteral("零售价不参与任何业务，可以打印。"), this);
  form->addRow(retailLabel, retail_);
  form->addRow(QString(), retailNote);
  for (QWidget* w : {static_cast<QWidget*>(retailLabel), static_cast<QWidget*>(retail_), static_cast<QWidget*>(retailNote)})
    w->setVisible(shown("cs_lsj"));
  box->addLayout(form);
  box->addLayout(adminui::confirmButtons(this, QStringLiteral("保存(F5)"), QStringLiteral("退出(Esc)"), [this] { save(); }));
  setConfirmKey([this] { save(); });
  adminui::applyFontSize(this);

  if (masterdata::goodsunits::isAdding(context.mode)) {
    factor_->setValue(1);
  } else {
    unit_->setCurrentIndex(unit_->findText(row.unit));
    factor_->setValue(row.factor);
    barcode_->setText(row.barcode);
    purchase_->showFigure(row.prices.purchase);
    sale_->showFigure(row.prices.sale);
    for (int i = 0; i < 5; ++i) levels_[i]->showFigure(row.prices.levels[i]);
    retail_->showFigure(row.prices.retail);
  }
  connect(factor_, &QDoubleSpinBox::valueChanged, this, &TF_Spxxgl_Dw::factorChanged);
}

void TF_Spxxgl_Dw::factorChanged(double factor) {
  if (!masterdata::goodsunits::isAdding(context_.mode)) return;
  const masterdata::goods::Prices p = goodsPrices_.times(factor);
  purchase_->showFigure(p.purchase);
  sale_->showFigure(p.sale);
  for (int i = 0; i < 5; ++i) levels_[i]->showFigure(p.levels[i]);
  retail_->showFigure(p.retail);
}

void TF_Spxxgl_Dw::save() {
  for (NumberEdit* n : findChildren<NumberEdit*>()) n->interpretText();
  masterdata::goodsunits::UnitRow r;
  r.unit = unit_->currentText();
  r.factor = factor_->value();
  r.barcode = barcode_->text();
  r.prices.purchase = purchase_->figure();
  r.prices.sale = sale_->figure();
  for (int i = 0; i < 5; ++i) r.prices.levels[i] = levels_[i]->figure();
  r.prices.retail = retail_->figure();
  finish(this, masterdata::goodsunits::saveUnit(context_, r));
}

TF_Spxxgl_Tm::TF_Spxxgl_Tm(const Context& context, const masterdata::goodsunits::BarcodeRow& row, QWidget* parent)
    : AdminDialog(parent), context_(context) {
  setObjectName(QStringLiteral("TF_Spxxgl_Tm"));
  setWindowTitle(QStringLiteral("一品多码设置"));
  auto* box = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  barcode_ = adminui::lineEdit(QStringLiteral("g_sptm"), 60, this);
  form->addRow(QStringLiteral("商品条码："), barcode_);
  note_ = adminui::lineEdit(QStringLiteral("g_tmbz"), 16, this);
  form->addRow(QStringLiteral("条码备注："), note_);
  form->addRow(QString(), new QLabel(QStringLiteral("条码备注在商品销售或POS销售时会出现在商品名称后面"), this));
  box->addLayout(form);
  box->addLayout(adminui::confirmButtons(this, QStringLiteral("保存(F5)"), QStringLiteral("退出(Esc)"), [this] { save(); }));
  setConfirmKey([this] { save(); });
  adminui::applyFontSize(this);
  if (!masterdata::goodsunits::isAdding(context.mode)) {
    barcode_->setText(row.barcode);
    note_->setText(row.note);
  }
  barcode_->setFocus();
}

void TF_Spxxgl_Tm::save() { finish(this, masterdata::goodsunits::saveBarcode(context_, {context_.rowId, barcode_->text(), note_->text()})); }
