/*
 * Edits one goods line of a department issue in a modal form. The constructor loads values_ for
 * the given source and fills the fields from it; a later change of unit or batch updates values_
 * and replaces the cost in tdj. Confirming merges values_ with what was typed, has the result
 * checked, and writes it back under the same source and id.
 */
#include "production/ui/bmly_sele.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "core/ui/combos.h"
#include "documents/ui/dialogparts.h"
#include "documents/ui/goodspicture.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/ui/grid/datagrid.h"
#include "production/ui/lineform.h"

using platform::grid::DataGrid;

TF_Bmly_Sele::TF_Bmly_Sele(production::IssueTarget target, production::IssueLineSource source, QString goods,
                           qlonglong id, QWidget* parent)
    : LineEditorDialog(parent), target_(std::move(target)), source_(source), id_(id) {
  setObjectName(QStringLiteral("TF_Bmly_Sele"));
  setWindowTitle(QStringLiteral("领用商品设置"));
  // When no values are found the line starts from a default record, and the next step puts the
  // goods code from the caller back, so the unit list and the batches still have a goods to go by.
  values_ = production::issueLineValues(target_, source_, goods, id_).value_or(production::IssueLineValues{});
  if (values_.goods.isEmpty()) values_.goods = goods;
  const bool cost = loginState().canSeeCostPrice;
  showGoods({.goods = values_.goods, .name = values_.name, .spec = values_.spec, .unit = values_.baseUnit,
             .maker = values_.maker, .colour = values_.colour, .note = values_.goodsNote, .stock = values_.stock});
  const production::ui::LineForm parts = production::ui::makeLineForm(this, 32, QStringLiteral("退出(Esc)"));
  tsl = parts.tsl;
  tdj = parts.tdj;
  tbz = parts.tbz;
  btnOK = parts.btnOK;
  btnCancel = parts.btnCancel;
  comDw = new QComboBox(this);
  comDw->setObjectName(QStringLiteral("comDw"));
  fillUnitCombo(comDw, values_.goods);
  {
    // A unit that is not offered gives -1 from findText. The first entry is then chosen, index 0,
    // or no entry when the list is empty.
    const int unit = comDw->findText(values_.unit);
    comDw->setCurrentIndex(unit >= 0 ? unit : (comDw->count() > 0 ? 0 : -1));
  }
  tsl->setText(platform::shownNumber(values_.qty));
  tdj->setText(platform::shownNumber(values_.price));
  tbz->setText(values_.remark);
  btnPic = new QPushButton(QStringLiteral("查看图片(F4)"), this);
  btnPic->setObjectName(QStringLiteral("btnPic"));
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field could
  // then press one of them.
  for (QPushButton* b : {btnPic, btnOK, btnCancel}) b->setAutoDefault(false);

  QFormLayout* form = parts.form;
  form->addRow(QStringLiteral("商品编号："), gsn);
  form->addRow(QStringLiteral("商品名称："), gname);
  form->addRow(QStringLiteral("规格型号："), ggname);
  form->addRow(QStringLiteral("基本单位："), dwname);
  form->addRow(QStringLiteral("生产厂商："), gsccs);
  form->addRow(QStringLiteral("颜        色："), colorname);
  form->addRow(QStringLiteral("商品备注："), gbz);
  form->addRow(QStringLiteral("当前库存："), gkc);
  form->addRow(QStringLiteral("单位："), comDw);
  form->addRow(QStringLiteral("数量："), tsl);
  form->addRow(QStringLiteral("成本价："), tdj);
  form->addRow(QStringLiteral("备注："), tbz);
  form->addRow(QString(), btnPic);
  form->setRowVisible(colorname, books::settingOn(QStringLiteral("cs_cs026")));
  form->setRowVisible(comDw, books::settingOn(QStringLiteral("cs_fzdw")));
  // Hiding the row affects the display only: tdj is still filled, and confirm still reads the
  // price from it for an operator who may not see costs.
  form->setRowVisible(tdj, cost);

  // The batches the line may draw on, under FIFO costing.
  addLotPart(
      values_.lot, books::fifoCosting(), [this] { return production::issueLots(values_.goods, target_.warehouse); },
      [this](int row) { setXjxc(row); });
  production::ui::finishLineForm(this, parts, batchPart, [this] { confirm(); });
  // Connected only after the combo was filled and its unit selected. Earlier, that first selection
  // would run unitChanged and replace the price loaded with the line.
  connect(comDw, &QComboBox::currentIndexChanged, this, [this] { unitChanged(); });
  connect(btnPic, &QPushButton::clicked, this, [this] { showPicture(); });
  tsl->setFocus();
  tsl->selectAll();
}

// A change of unit discards whatever cost was typed and proposes the goods' cost for the new unit.
void TF_Bmly_Sele::unitChanged() {
  values_.unit = comDw->currentText();
  tdj->setText(platform::shownNumber(production::issueUnitCost(target_, values_.goods, values_.unit)));
}

void TF_Bmly_Sele::setXjxc(int row) {
  // A row that yields no batch leaves the unit, batch and price as they were.
  const std::optional<documents::OpenLot> lot = lotOfRow(row);
  if (!lot) return;
  {
    // A batch is priced in the base unit.
    const QSignalBlocker block(comDw);
    // Index 0 is taken as the base unit. Signals are blocked, so unitChanged does not run and
    // values_.unit has to be set by hand below.
    if (comDw->count() > 0) comDw->setCurrentIndex(0);
  }
  values_.unit = comDw->count() > 0 ? comDw->currentText() : values_.baseUnit;
  values_.lot = *lot;
  tdj->setText(platform::shownNumber(lot->price));
}

void TF_Bmly_Sele::showPicture() { documents::ui::showPictureDialog(values_.goods + QStringLiteral(".jpg"), this); }

// Works on a copy, so a refusal or a No leaves values_ as it was and the dialog open for another
// try.
bool TF_Bmly_Sele::confirm() {
  production::IssueLineValues v = values_;
  // Cleared first so that the quantity and price loaded earlier cannot stand in for a field that
  // yields no number.
  v.qty = 0;
  v.price = 0;
  platform::readNumber(tsl->text(), &v.qty);
  platform::readNumber(tdj->text(), &v.price);
  v.remark = tbz->text();
  // With an empty unit list the unit loaded with the line is kept.
  if (comDw->count() > 0) v.unit = comDw->currentText();
  const docs::Prepared p = production::prepareIssueLineWrite(v);
  if (p.refused()) {
    platform::info(p.refusal);
    return false;
  }
  for (const QString& q : p.questions)
    if (!platform::ask(q)) return false;
  const documents::PendingChange change = production::writeIssueLineValues(source_, id_, v, loginState().operatorName);
  // When the helper has dealt with a refused write, accept is skipped here, but confirm still
  // reports true.
  if (documents::ui::closeOnRefusal(this, change)) return true;
  accept();
  return true;
}

void TF_Bmly_Sele::keyPressEvent(QKeyEvent* event) {
  // F4 ends here; other keys go on to the base dialog.
  if (event->key() == Qt::Key_F4) {
    showPicture();
    return;
  }
  LineEditorDialog::keyPressEvent(event);
}
