#include "processing/ui/cpjg_sele.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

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
#include "processing/ui/cppl_sele.h"

namespace processing::ui {

using platform::grid::DataGrid;

TF_Cpjg_Sele::TF_Cpjg_Sele(ProductLineTarget target, QString product, QWidget* parent)
    : QDialog(parent), target_(std::move(target)), product_(std::move(product)) {
  setObjectName(QStringLiteral("TF_Cpjg_Sele"));
  setWindowTitle(QStringLiteral("添加产品"));
  QFont f = font();
  f.setPointSize(loginState().fontSize);
  setFont(f);
  const Statement g = goodsRecord(product_);
  const books::Rows goods = books::select(g.sql, g.params);
  const auto field = [&](const char* name) { return goods.empty() ? QString() : goods.str(0, QLatin1String(name)); };
  const auto label = [this](const char* name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QLatin1String(name));
    return l;
  };
  const auto edit = [this](const char* name, int length) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(length);
    return e;
  };
  const bool colour = books::settingOn(QStringLiteral("cs_cs026"));
  lgsn = label("lgsn", product_);
  lkc = label("lkc", platform::shownNumber(goods.empty() ? 0 : goods.num(0, QStringLiteral("g_kc"))));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("商品编号："), lgsn);
  form->addRow(QStringLiteral("商品名称："), label("lgname", field("g_name")));
  form->addRow(QStringLiteral("单        位："), label("ldw", field("dw_name")));
  form->addRow(QStringLiteral("规格型号："), label("lgg", field("gg_name")));
  form->addRow(QStringLiteral("生产厂商："), label("lsccs", field("g_sccs")));
  if (colour) form->addRow(QStringLiteral("颜        色："), label("lcolor", field("color_name")));
  form->addRow(QStringLiteral("当前库存："), lkc);
  form->addRow(QStringLiteral("备        注："), label("lbz", field("g_bz")));
  tsl = edit("tsl", 9);
  trgf = edit("trgf", 9);
  tzzdh = edit("tzzdh", 32);
  tbz = edit("tbz", 64);
  form->addRow(QStringLiteral("生产数量："), tsl);
  auto* labourCaption = new QLabel(QStringLiteral("加工单价："), this);
  form->addRow(labourCaption, trgf);
  // The labour rate is written in any case; it is shown with the labour setting.
  const bool labour = books::settingOn(QStringLiteral("cs_rgf"));
  labourCaption->setVisible(labour);
  trgf->setVisible(labour);
  form->addRow(QStringLiteral("制造单号："), tzzdh);
  form->addRow(QStringLiteral("备注："), tbz);

  using namespace documents::ui::columns;
  cxGridPl = new DataGrid(this);
  cxGridPl->setObjectName(QStringLiteral("cxGridPl"));
  const bool cost = loginState().canSeeCostPrice;
  GridColumn price = number("g_jj", "成本", M), demandCost = number("zje", "需求成本", M, true);
  price.visible = cost;
  demandCost.visible = cost;
  cxGridPl->setColumns({counted(text("pl_gsn", "配料编号", 90)), text("g_name", "配料名称", 140), price,
                        number("pl_sl", "配料数量", Q, true), number("sl", "需求量", Q, true), demandCost,
                        number("kc_sl", "库存量", Q, true), text("ck_name", "仓库"), hidden("ck_sn")});
  cxGridPl->setFooterText(QStringLiteral("pl_gsn"), QStringLiteral("数量："));
  // A material whose demand is above its stock is drawn red.
  cxGridPl->model()->setRowTextColour([](const platform::grid::GridModel& m, int row) {
    return m.fieldValue(row, QStringLiteral("sl")).toDouble() > m.fieldValue(row, QStringLiteral("kc_sl")).toDouble()
               ? QColor(Qt::red)
               : QColor();
  });
  auto* billCaption = new QLabel(QStringLiteral("该产品包含的配料信息(双击修改配料数量)"), this);
  const bool billShown = hasPermission(QStringLiteral("qtcz"), 16);
  billCaption->setVisible(billShown);
  cxGridPl->setVisible(billShown);
  connect(cxGridPl, &DataGrid::rowActivated, this, &TF_Cpjg_Sele::editBillRow);

  auto* buttons = new QHBoxLayout;
  auto* btnOk = new QPushButton(QStringLiteral("确定(F5)"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  auto* btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
  btnExit->setObjectName(QStringLiteral("btnExit"));
  auto* btnExport = new QPushButton(QStringLiteral("导出配料"), this);
  btnExport->setObjectName(QStringLiteral("btnExport"));
  for (QPushButton* b : {btnOk, btnExit, btnExport}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  connect(btnOk, &QPushButton::clicked, this, [this] {
    if (confirm()) accept();
  });
  connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnExport, &QPushButton::clicked, this, [this] {
    if (cxGridPl->rowCount() > 0) cxGridPl->exportWithDialog();
  });

  auto* root = new QVBoxLayout(this);
  root->addLayout(form);
  root->addWidget(billCaption);
  root->addWidget(cxGridPl, 1);
  root->addLayout(buttons);
  resize(760, 560);

  const ExpansionValues start = expansionStart(target_, product_).value_or(ExpansionValues{});
  tsl->setText(platform::shownNumber(start.qty));
  trgf->setText(platform::shownNumber(start.labourRate));
  tzzdh->setText(start.orderNo);
  tbz->setText(start.remark);
  reloadBill();
  connect(tsl, &QLineEdit::textEdited, this, [this](const QString& text) {
    bool ok = false;
    const double q = text.trimmed().toDouble(&ok);
    // A quantity not above 0 is told at once (a "0" may still become "0.5").
    if (ok && q <= 0 && text.trimmed() != QLatin1String("0")) platform::info(*expansionQtyRefusal(q));
    reloadBill();
  });
  tsl->setFocus();
  tsl->selectAll();
}

double TF_Cpjg_Sele::quantity() const { return tsl->text().trimmed().toDouble(); }

void TF_Cpjg_Sele::reloadBill() {
  const double q = quantity();
  if (q <= 0) return;
  QList<QVariantList> rows;
  for (const PreviewRow& r : previewBill(product_, q, PriceColumn::PurchasePrice)) {
    const double price = r.demand != 0 ? r.demandCost / r.demand : 0;
    rows.append({r.material, r.name, price, r.perUnit, r.demand, r.demandCost, r.stock, r.warehouseName, r.warehouse});
  }
  cxGridPl->setRows({QStringLiteral("pl_gsn"), QStringLiteral("g_name"), QStringLiteral("g_jj"), QStringLiteral("pl_sl"),
                     QStringLiteral("sl"), QStringLiteral("zje"), QStringLiteral("kc_sl"), QStringLiteral("ck_name"),
                     QStringLiteral("ck_sn")},
                    rows);
}

void TF_Cpjg_Sele::editBillRow() {
  if (cxGridPl->currentRow() < 0) return;
  const std::optional<qlonglong> line = billLineOf(product_, cxGridPl->currentStr(QStringLiteral("pl_gsn")));
  if (!line) return;
  TF_Cppl_Sele dialog({.mode = LineDialogTarget::Mode::PickerModify, .product = product_,
                       .material = cxGridPl->currentStr(QStringLiteral("pl_gsn")), .lineId = *line},
                      this);
  platform::showModal(&dialog);
  reloadBill();
}

bool TF_Cpjg_Sele::confirm() {
  const double q = quantity();
  if (const std::optional<QString> refusal = expansionQtyRefusal(q)) {
    platform::info(*refusal);
    return false;
  }
  const docs::Prepared p = prepareExpansion(product_, q);
  if (p.refused()) {
    platform::info(p.refusal);
    return false;
  }
  for (const QString& question : p.questions)
    if (!platform::ask(question)) return false;
  writeExpansion(target_, product_,
                 {.qty = q, .labourRate = trgf->text().trimmed().toDouble(), .orderNo = tzzdh->text(),
                  .remark = tbz->text()});
  return true;
}

void TF_Cpjg_Sele::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F5:
      if (confirm()) accept();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      focusNextChild();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

}  // namespace processing::ui
