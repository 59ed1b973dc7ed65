/*
 * Shows one bill line for adding or changing and writes it in the way the target's mode asks.
 * setTarget stores the target and fill loads the goods, the warehouses and, when changing, the
 * stored line into the widgets. confirm checks the input, sends it to the processing function for
 * the mode and closes the dialog only if no refusal comes back. Since fill resets every input, one
 * dialog can serve many lines in turn.
 */
#include "processing/ui/cppl_sele.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "core/loginstate.h"
#include "documents/headerchange.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/ui/keyfilter.h"
#include "processing/bom.h"

namespace processing::ui {

namespace {

QLabel* valueLabel(const char* name, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setObjectName(QLatin1String(name));
  return l;
}

}  // namespace

TF_Cppl_Sele::TF_Cppl_Sele(const LineDialogTarget& target, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TF_Cppl_Sele"));
  auto* root = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  lgsn = valueLabel("lgsn", this);
  lgname = valueLabel("lgname", this);
  ldw = valueLabel("ldw", this);
  lgg = valueLabel("lgg", this);
  lsccs = valueLabel("lsccs", this);
  lcolor = valueLabel("lcolor", this);
  lbz = valueLabel("lbz", this);
  lkc = valueLabel("lkc", this);
  form->addRow(QStringLiteral("商品编号："), lgsn);
  form->addRow(QStringLiteral("商品名称："), lgname);
  form->addRow(QStringLiteral("单　　位："), ldw);
  form->addRow(QStringLiteral("规格型号："), lgg);
  form->addRow(QStringLiteral("生产厂商："), lsccs);
  // Lcolor is the caption and lcolor the value, two members differing only in case; fill shows or
  // hides them together.
  Lcolor = new QLabel(QStringLiteral("颜　　色："), this);
  form->addRow(Lcolor, lcolor);
  form->addRow(QStringLiteral("商品备注："), lbz);
  form->addRow(QStringLiteral("当前库存："), lkc);
  // Left without text here, like Lplsl and Ltips, because the wording depends on the target and is
  // set in fill.
  Lck = new QLabel(this);
  Lck->setObjectName(QStringLiteral("Lck"));
  comCk = new QComboBox(this);
  comCk->setObjectName(QStringLiteral("comCk"));
  form->addRow(Lck, comCk);
  Lplsl = new QLabel(this);
  Lplsl->setObjectName(QStringLiteral("Lplsl"));
  tsl = new NumberEdit(this);
  tsl->setObjectName(QStringLiteral("tsl"));
  form->addRow(Lplsl, tsl);
  tnote = new QLineEdit(this);
  tnote->setObjectName(QStringLiteral("tnote"));
  tnote->setMaxLength(100);
  form->addRow(QStringLiteral("备注："), tnote);
  twh = new QLineEdit(this);
  twh->setObjectName(QStringLiteral("twh"));
  twh->setMaxLength(255);
  form->addRow(QStringLiteral("位号："), twh);
  root->addLayout(form);
  Ltips = new QLabel(this);
  Ltips->setObjectName(QStringLiteral("Ltips"));
  Ltips->setWordWrap(true);
  Ltips->setStyleSheet(QStringLiteral("color: blue"));
  root->addWidget(Ltips);
  auto* buttons = new QHBoxLayout;
  auto* btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  // Keeps Enter from pressing a button, as keyPressEvent uses it to move between the fields.
  btnOK->setAutoDefault(false);
  auto* btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
  btnExit->setObjectName(QStringLiteral("btnExit"));
  btnExit->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnExit);
  root->addLayout(buttons);
  connect(btnOK, &QPushButton::clicked, this, &TF_Cppl_Sele::confirm);
  connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
  // Must stay last: it fills the widgets created above.
  setTarget(target);
}

// The target is stored first because fill reads it from the member. written_ is reset so that the
// result of an earlier use does not carry over.
void TF_Cppl_Sele::setTarget(const LineDialogTarget& target) {
  target_ = target;
  written_ = 0;
  fill();
}

void TF_Cppl_Sele::fill() {
  const bool adding = target_.mode == LineDialogTarget::Mode::EditorAdd;
  setWindowTitle(adding ? QStringLiteral("添加配料") : QStringLiteral("修改配料"));
  const bool product = target_.productWording;
  Lck->setText(product ? QStringLiteral("产品所在仓库：") : QStringLiteral("配料所在仓库："));
  Lplsl->setText(product ? QStringLiteral("产品数量：") : QStringLiteral("配料数量："));
  Ltips->setText(product ? QStringLiteral("注：产品所在仓库选择后，生产产品时产品数量将在选择的仓库中增加")
                         : QStringLiteral("注：配料所在仓库选择后，生产产品时配料数量将从选择的仓库中减去"));

  // When changing, the material comes from the stored line, so callers need to give only lineId.
  // If that line no longer exists, the quantity shows 0, which confirm turns down.
  const std::optional<StoredLine> line = adding ? std::nullopt : storedLine(target_.lineId);
  const QString material = line ? line->material : target_.material;
  const Statement g = goodsRecord(material);
  const books::Rows r = books::select(g.sql, g.params);
  const auto field = [&](const char* name) { return r.empty() ? QString() : r.str(0, QString::fromLatin1(name)); };
  lgsn->setText(field("g_sn"));
  lgname->setText(field("g_name"));
  ldw->setText(field("dw_name"));
  lgg->setText(field("gg_name"));
  lsccs->setText(field("g_sccs"));
  lcolor->setText(field("color_name"));
  lbz->setText(field("g_bz"));
  lkc->setText(r.empty() ? QString() : platform::shownNumber(r.num(0, QStringLiteral("g_kc"))));
  const bool colours = books::settingOn(QStringLiteral("cs_cs026"));
  Lcolor->setVisible(colours);
  lcolor->setVisible(colours);

  // The warehouses the operator may choose; a stored one missing from them stays chosen, so
  // a change of quantity never moves the line to another warehouse.
  const Statement w = lineWarehouses();
  const books::Rows wr = books::select(w.sql, w.params);
  QList<documents::KeyedItem> items;
  // The query gives the name in column 0 and the key in column 1.
  for (int i = 0; i < wr.size(); ++i) items.push_back({wr.str(i, 1), wr.str(i, 0)});
  // Stays -1, no warehouse selected, when the proposed one is not among those the operator may
  // choose; confirm then asks for one.
  int chosen = -1;
  if (adding) {
    const QString proposed = proposedLineWarehouse();
    for (int i = 0; i < items.size(); ++i)
      if (items[i].key == proposed) chosen = i;
  } else if (line) {
    // The position counts in items, and the combo is filled from that list in the same order
    // below, so it fits both.
    chosen = documents::preselectStored(items, line->warehouse, line->warehouseName);
  }
  comCk->clear();
  for (const documents::KeyedItem& item : items) addKeyedItem(comCk, item.text, item.key);
  comCk->setCurrentIndex(chosen);

  setQtyEditFormat(tsl);
  tsl->setMaxLength(9);
  tsl->setMinimum(-999999999);
  // A new line starts at 1, a stored one at its own quantity.
  tsl->setValue(adding ? 1 : (line ? line->quantity : 0));
  tnote->setText(line ? line->note : QString());
  twh->setText(line ? line->position : QString());
  tsl->setFocus();
}

// Returns true only after the line is written and the dialog accepted. Every false leaves it open
// with the input intact.
bool TF_Cppl_Sele::confirm() {
  const double quantity = tsl->value();
  if (quantity <= 0) {
    platform::info(QStringLiteral("配料数量必须大于0，重新输入！"));
    tsl->setFocus();
    return false;
  }
  // No selection gives an empty key. That stops an addition below, while a change passes it on to
  // the processing function.
  const QString warehouse = comCk->currentIndex() >= 0 ? comboKey(comCk, comCk->currentIndex()) : QString();
  // A new line needs a warehouse the operator may use (a line without one would be listed
  // nowhere and still block its material).
  if (warehouse.isEmpty() && target_.mode == LineDialogTarget::Mode::EditorAdd) {
    platform::info(QStringLiteral("请选择仓库！"));
    comCk->setFocus();
    return false;
  }
  const LineChange change{.quantity = quantity, .warehouse = warehouse, .note = tnote->text(), .position = twh->text()};
  QString refusal;
  // An empty refusal means success. For an addition the check is a separate call that must come
  // before addLine; the modify functions report their refusal themselves.
  switch (target_.mode) {
    case LineDialogTarget::Mode::EditorAdd: {
      const BillLine l{.product = target_.product,
                       .material = target_.material,
                       .warehouse = warehouse,
                       .quantity = quantity,
                       .note = change.note,
                       .position = change.position};
      refusal = lineRefusal(l);
      if (refusal.isEmpty()) written_ = addLine(l);
      break;
    }
    case LineDialogTarget::Mode::EditorModify: refusal = modifyLine(target_.lineId, change); break;
    case LineDialogTarget::Mode::ListModify: refusal = modifyLineLogged(target_.lineId, change); break;
    // Only quantity and warehouse are handed over, so text typed into note or position is not
    // written in this mode.
    case LineDialogTarget::Mode::PickerModify: refusal = modifyPickedLine(target_.lineId, quantity, warehouse); break;
  }
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return false;
  }
  accept();
  return true;
}

// Puts the cursor in the quantity each time the dialog appears, also when a kept one is shown
// again.
void TF_Cppl_Sele::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  tsl->setFocus();
}

// Enter steps to the next field instead of confirming; only F5 or the button confirms. Esc falls
// through to QDialog, which rejects.
void TF_Cppl_Sele::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F5: confirm(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(event);
  }
}

}  // namespace processing::ui
