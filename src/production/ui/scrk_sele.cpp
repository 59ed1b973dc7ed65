/*
 * Lets the operator edit the unit cost, quantity and remark of one goods and writes them back to
 * where they came from. The constructor loads the values into fields_, and the goods labels, the
 * edits and the batch choice start from that copy. Choosing a batch changes fields_ and the cost
 * edit, not the database. confirm lays the typed values over fields_ and writes the result under
 * the target, source and id used for loading.
 */
#include "production/ui/scrk_sele.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "documents/ui/dialogparts.h"
#include "production/ui/lineform.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/ui/grid/datagrid.h"

using platform::grid::DataGrid;

TF_Scrk_Sele::TF_Scrk_Sele(production::ProductionTarget target, production::LineSource source, QString goods,
                           qlonglong id, QWidget* parent)
    : LineEditorDialog(parent), target_(std::move(target)), source_(source), goods_(std::move(goods)), id_(id) {
  setObjectName(QStringLiteral("TF_Scrk_Sele"));
  setWindowTitle(target_.isReturn ? QStringLiteral("生产退库商品设置") : QStringLiteral("生产入库商品设置"));
  // Must come before the widgets, which take their first values from fields_. When nothing is
  // found the line starts from defaults, with the goods code filled in below so that confirm and
  // the batch list still know the goods.
  fields_ = production::productionLineFields(target_, source_, goods_, id_).value_or(production::ProductionLineFields{});
  if (fields_.goods.isEmpty()) fields_.goods = goods_;
  const auto edit = [this](const char* name, const QString& text) {
    auto* e = new QLineEdit(text, this);
    e->setObjectName(QLatin1String(name));
    return e;
  };
  showGoods({.goods = fields_.goods, .name = fields_.name, .spec = fields_.spec, .unit = fields_.unit,
             .maker = fields_.maker, .colour = fields_.colour, .note = fields_.goodsNote, .stock = fields_.stock});
  tgpjjj = edit("tgpjjj", platform::shownNumber(fields_.price));
  tsl = edit("tsl", platform::shownNumber(fields_.qty));
  tnote = edit("tnote", fields_.remark);
  tnote->setMaxLength(64);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("商品编号："), gsn);
  form->addRow(QStringLiteral("商品名称："), gname);
  form->addRow(QStringLiteral("单        位："), dwname);
  form->addRow(QStringLiteral("颜        色："), colorname);
  form->addRow(QStringLiteral("规格型号："), ggname);
  form->addRow(QStringLiteral("生产厂商："), gsccs);
  form->addRow(QStringLiteral("当前库存："), gkc);
  form->addRow(QStringLiteral("备        注："), gbz);
  form->addRow(QStringLiteral("成本价："), tgpjjj);
  form->addRow(QStringLiteral("数量："), tsl);
  form->addRow(QStringLiteral("备注："), tnote);
  form->setRowVisible(colorname, books::settingOn(QStringLiteral("cs_cs026")));
  // Hiding the row does not empty the edit: confirm still reads it, so an operator without the
  // right to see costs writes back the loaded cost or that of the batch taken.
  form->setRowVisible(tgpjjj, loginState().canSeeCostPrice);

  // The receipt batches of a return under FIFO.
  addLotPart(
      fields_.lot, target_.isReturn && books::fifoCosting(),
      [this] { return production::productionLots(fields_.goods, target_.warehouse); }, [this](int row) { takeLot(row); });

  btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnCancel = new QPushButton(QStringLiteral("退出(Esc)"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  // Otherwise Return pressed in one of the edits could click a dialog button.
  for (QPushButton* b : {btnOK, btnCancel}) b->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(batchPart);
  layout->addLayout(buttons);
  connect(btnOK, &QPushButton::clicked, this, [this] { confirm(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  tsl->setFocus();
}

// The batch waits in fields_ until confirm writes it. Its price replaces a cost typed before and
// can still be changed afterwards; a row without a batch changes nothing.
void TF_Scrk_Sele::takeLot(int row) {
  const std::optional<documents::OpenLot> lot = lotOfRow(row);
  if (!lot) return;
  fields_.lot = *lot;
  tgpjjj->setText(platform::shownNumber(lot->price));
}

bool TF_Scrk_Sele::confirm() {
  double qty = 0, price = 0;
  platform::readNumber(tsl->text(), &qty);
  platform::readNumber(tgpjjj->text(), &price);
  if (const std::optional<QString> refusal = production::productionQtyRefusal(qty)) {
    platform::info(*refusal);
    return false;
  }
  // Starting from fields_ carries along what the edits do not hold, such as the batch taken.
  production::ProductionLineFields v = fields_;
  v.qty = qty;
  v.price = price;
  v.remark = tnote->text();
  const documents::PendingChange change =
      production::writeProductionLine(target_, source_, fields_.goods, id_, v, loginState().operatorName);
  // When this answers true, accept is skipped but confirm still answers true, so callers cannot
  // read true as proof that the line was written.
  if (documents::ui::closeOnRefusal(this, change)) return true;
  accept();
  return true;
}

