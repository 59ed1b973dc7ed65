#include "production/ui/bmly_sele.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "core/ui/combos.h"
#include "documents/ui/goodspicture.h"
#include "documents/ui/gridcolumns.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/ui/grid/datagrid.h"
#include "production/ui/lineform.h"

using platform::grid::DataGrid;

TF_Bmly_Sele::TF_Bmly_Sele(production::IssueTarget target, production::IssueLineSource source, QString goods,
                           qlonglong id, QWidget* parent)
    : QDialog(parent), target_(std::move(target)), source_(source), id_(id) {
  setObjectName(QStringLiteral("TF_Bmly_Sele"));
  setWindowTitle(QStringLiteral("领用商品设置"));
  values_ = production::issueLineValues(target_, source_, goods, id_).value_or(production::IssueLineValues{});
  if (values_.goods.isEmpty()) values_.goods = goods;
  const bool cost = loginState().canSeeCostPrice;
  const auto label = [this](const char* name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QLatin1String(name));
    return l;
  };
  gsn = label("gsn", values_.goods);
  gname = label("gname", values_.name);
  ggname = label("ggname", values_.spec);
  dwname = label("dwname", values_.baseUnit);
  gsccs = label("gsccs", values_.maker);
  colorname = label("colorname", values_.colour);
  gbz = label("gbz", values_.goodsNote);
  gkc = label("gkc", platform::shownNumber(values_.stock));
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
    const int unit = comDw->findText(values_.unit);
    comDw->setCurrentIndex(unit >= 0 ? unit : (comDw->count() > 0 ? 0 : -1));
  }
  tsl->setText(platform::shownNumber(values_.qty));
  tdj->setText(platform::shownNumber(values_.price));
  tbz->setText(values_.remark);
  btnPic = new QPushButton(QStringLiteral("查看图片(F4)"), this);
  btnPic->setObjectName(QStringLiteral("btnPic"));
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
  form->setRowVisible(tdj, cost);

  // The batches the line may draw on, under FIFO costing.
  batchPart = new QWidget(this);
  batchPart->setObjectName(QStringLiteral("batchPart"));
  pcdjh = new QLineEdit(values_.lot.number, batchPart);
  pcdjh->setObjectName(QStringLiteral("pcdjh"));
  tsysl = new QLineEdit(platform::shownNumber(values_.lot.remaining), batchPart);
  tsysl->setObjectName(QStringLiteral("tsysl"));
  for (QLineEdit* e : {pcdjh, tsysl}) e->setReadOnly(true);
  cxGridLots = new DataGrid(batchPart);
  cxGridLots->setObjectName(QStringLiteral("cxGridLots"));
  {
    using namespace documents::ui::columns;
    platform::grid::GridColumn price = number("gl_dj", "单价", M);
    price.visible = cost;
    cxGridLots->setColumns({text("gl_kdrq", "日期", 90), text("gl_djh", "单据号", 124), price,
                            number("gl_sysl", "当前数量", Q), hidden("id2")});
  }
  auto* batchForm = new QFormLayout;
  batchForm->addRow(QStringLiteral("批次单号："), pcdjh);
  batchForm->addRow(QStringLiteral("可用数量："), tsysl);
  auto* batchLayout = new QVBoxLayout(batchPart);
  batchLayout->setContentsMargins(0, 0, 0, 0);
  batchLayout->addLayout(batchForm);
  batchLayout->addWidget(new QLabel(QStringLiteral("库存批次选择"), batchPart));
  batchLayout->addWidget(cxGridLots);
  const bool fifo = books::fifoCosting();
  batchPart->setVisible(fifo);
  if (fifo) {
    QList<QVariantList> rows;
    for (const documents::OpenLot& l : production::issueLots(values_.goods, target_.warehouse))
      rows << QVariantList{l.date, l.number, l.price, l.remaining, l.key};
    cxGridLots->setRows({QStringLiteral("gl_kdrq"), QStringLiteral("gl_djh"), QStringLiteral("gl_dj"),
                         QStringLiteral("gl_sysl"), QStringLiteral("id2")},
                        rows);
    for (auto signal : {&DataGrid::currentRowChanged, &DataGrid::rowActivated})
      connect(cxGridLots, signal, this, [this](int row) { setXjxc(row); });
  }
  production::ui::finishLineForm(this, parts, batchPart, [this] { confirm(); });
  connect(comDw, &QComboBox::currentIndexChanged, this, [this] { unitChanged(); });
  connect(btnPic, &QPushButton::clicked, this, [this] { showPicture(); });
  tsl->setFocus();
  tsl->selectAll();
}

void TF_Bmly_Sele::unitChanged() {
  values_.unit = comDw->currentText();
  tdj->setText(platform::shownNumber(production::issueUnitCost(target_, values_.goods, values_.unit)));
}

void TF_Bmly_Sele::setXjxc(int row) {
  if (row < 0 || row >= cxGridLots->rowCount()) return;
  {
    // A batch is priced in the base unit.
    const QSignalBlocker block(comDw);
    if (comDw->count() > 0) comDw->setCurrentIndex(0);
  }
  values_.unit = comDw->count() > 0 ? comDw->currentText() : values_.baseUnit;
  values_.lot = {.date = cxGridLots->str(row, QStringLiteral("gl_kdrq")),
                 .number = cxGridLots->str(row, QStringLiteral("gl_djh")),
                 .price = cxGridLots->num(row, QStringLiteral("gl_dj")),
                 .remaining = cxGridLots->num(row, QStringLiteral("gl_sysl")),
                 .key = cxGridLots->value(row, QStringLiteral("id2")).toLongLong()};
  tdj->setText(platform::shownNumber(values_.lot.price));
  pcdjh->setText(values_.lot.number);
  tsysl->setText(platform::shownNumber(values_.lot.remaining));
}

void TF_Bmly_Sele::showPicture() { documents::ui::showPictureDialog(values_.goods + QStringLiteral(".jpg"), this); }

bool TF_Bmly_Sele::confirm() {
  production::IssueLineValues v = values_;
  v.qty = 0;
  v.price = 0;
  platform::readNumber(tsl->text(), &v.qty);
  platform::readNumber(tdj->text(), &v.price);
  v.remark = tbz->text();
  if (comDw->count() > 0) v.unit = comDw->currentText();
  const docs::Prepared p = production::prepareIssueLineWrite(v);
  if (p.refused()) {
    platform::info(p.refusal);
    return false;
  }
  for (const QString& q : p.questions)
    if (!platform::ask(q)) return false;
  production::writeIssueLineValues(target_, source_, id_, v, loginState().operatorName);
  accept();
  return true;
}

void TF_Bmly_Sele::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F5:
      confirm();
      return;
    case Qt::Key_F4:
      showPicture();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      focusNextChild();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}
