#include "processing/ui/wfjg_sele.h"

#include <QDateEdit>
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
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/modalhost.h"
#include "processing/bom.h"
#include "processing/ui/cppl_sele.h"

namespace processing::ui {

using documents::ui::LineEditMode;
using platform::grid::DataGrid;

namespace {

const QString kSeleDay = QStringLiteral("yyyy-MM-dd");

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

TF_Wfjg_Sele::TF_Wfjg_Sele(LineEditMode mode, QString orderNumber, qlonglong rowId, QString product, QWidget* parent)
    : QDialog(parent),
      target_{.mode = expansionModeOf(mode), .number = std::move(orderNumber), .id = rowId},
      product_(std::move(product)) {
  setObjectName(QStringLiteral("TF_Wfjg_Sele"));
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
  const bool cost = loginState().canSeeCostPrice;
  lgsn = label("lgsn", product_);
  lkc = label("lkc", platform::shownNumber(goods.empty() ? 0 : goods.num(0, QStringLiteral("g_kc"))));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("商品编号："), lgsn);
  form->addRow(QStringLiteral("商品名称："), label("lgname", field("g_name")));
  form->addRow(QStringLiteral("单        位："), label("ldw", field("dw_name")));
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
  twcrq->setDisplayFormat(kSeleDay);
  twcrq->setCalendarPopup(true);
  tzzdh = edit("tzzdh", 32);
  tbz = edit("tbz", 64);
  auto* priceCaption = new QLabel(QStringLiteral("加工单价："), this);
  form->addRow(priceCaption, tdj);
  priceCaption->setVisible(cost);
  tdj->setVisible(cost);
  form->addRow(QStringLiteral("生产数量："), tsl);
  form->addRow(QStringLiteral("完工日期："), twcrq);
  form->addRow(QStringLiteral("制造单号："), tzzdh);
  form->addRow(QStringLiteral("备注："), tbz);

  using namespace documents::ui::columns;
  cxGridPl = new DataGrid(this);
  cxGridPl->setObjectName(QStringLiteral("cxGridPl"));
  GridColumn price = number("g_jj", "成本", M), demandCost = number("zje", "需求成本", M, true);
  price.visible = cost;
  demandCost.visible = cost;
  cxGridPl->setColumns({counted(text("pl_gsn", "配料编号", 90)), text("g_name", "配料名称", 140), price,
                        number("pl_sl", "配料数量", Q, true), number("sl", "需求量", Q, true), demandCost,
                        number("kc_sl", "库存量", Q, true), text("ck_name", "仓库"), hidden("ck_sn")});
  cxGridPl->setFooterText(QStringLiteral("pl_gsn"), QStringLiteral("数量："));
  cxGridPl->model()->setRowTextColour([](const platform::grid::GridModel& m, int row) {
    return m.fieldValue(row, QStringLiteral("sl")).toDouble() > m.fieldValue(row, QStringLiteral("kc_sl")).toDouble()
               ? QColor(Qt::red)
               : QColor();
  });
  auto* billCaption = new QLabel(QStringLiteral("该产品包含的配料信息(双击修改配料数量)"), this);
  const bool billShown = hasPermission(QStringLiteral("qtcz"), 16);
  billCaption->setVisible(billShown);
  cxGridPl->setVisible(billShown);
  connect(cxGridPl, &DataGrid::rowActivated, this, &TF_Wfjg_Sele::editBillRow);

  auto* buttons = new QHBoxLayout;
  auto* btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  auto* btnCancel = new QPushButton(QStringLiteral("退出(Esc)"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  auto* btnExport = new QPushButton(QStringLiteral("导出配料"), this);
  btnExport->setObjectName(QStringLiteral("btnExport"));
  for (QPushButton* b : {btnOK, btnCancel, btnExport}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  connect(btnOK, &QPushButton::clicked, this, [this] {
    if (confirm()) accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnExport, &QPushButton::clicked, this, [this] {
    if (cxGridPl->rowCount() > 0) cxGridPl->exportWithDialog(QStringLiteral("配料信息.xlsx"));
  });

  auto* root = new QVBoxLayout(this);
  root->addLayout(form);
  root->addWidget(billCaption);
  root->addWidget(cxGridPl, 1);
  root->addLayout(buttons);
  resize(760, 600);

  const OutsourcingValues start = outsourcingStart(target_, product_).value_or(OutsourcingValues{});
  tsl->setText(platform::shownNumber(start.qty));
  tdj->setText(platform::shownNumber(start.price));
  const QDate done = QDate::fromString(start.completionDate.left(10), kSeleDay);
  twcrq->setDate(done.isValid() ? done : platform::clock::today().addDays(30));
  tzzdh->setText(start.orderNo);
  tbz->setText(start.remark);
  reloadBill();
  connect(tsl, &QLineEdit::textEdited, this, [this](const QString& text) {
    bool ok = false;
    const double q = text.trimmed().toDouble(&ok);
    if (ok && q <= 0 && text.trimmed() != QLatin1String("0")) platform::info(*expansionQtyRefusal(q));
    reloadBill();
  });
  tsl->setFocus();
  tsl->selectAll();
}

OutsourcingValues TF_Wfjg_Sele::values() const {
  return {.qty = tsl->text().trimmed().toDouble(), .price = tdj->text().trimmed().toDouble(),
          .completionDate = twcrq->date().toString(kSeleDay), .orderNo = tzzdh->text(), .remark = tbz->text()};
}

void TF_Wfjg_Sele::reloadBill() {
  const double q = values().qty;
  if (q <= 0) return;
  QList<QVariantList> rows;
  for (const PreviewRow& r : previewBill(product_, q, PriceColumn::AverageCost)) {
    const double price = r.demand != 0 ? r.demandCost / r.demand : 0;
    rows.append({r.material, r.name, price, r.perUnit, r.demand, r.demandCost, r.stock, r.warehouseName, r.warehouse});
  }
  cxGridPl->setRows({QStringLiteral("pl_gsn"), QStringLiteral("g_name"), QStringLiteral("g_jj"), QStringLiteral("pl_sl"),
                     QStringLiteral("sl"), QStringLiteral("zje"), QStringLiteral("kc_sl"), QStringLiteral("ck_name"),
                     QStringLiteral("ck_sn")},
                    rows);
}

void TF_Wfjg_Sele::editBillRow() {
  if (cxGridPl->currentRow() < 0) return;
  const std::optional<qlonglong> line = billLineOf(product_, cxGridPl->currentStr(QStringLiteral("pl_gsn")));
  if (!line) return;
  TF_Cppl_Sele dialog({.mode = LineDialogTarget::Mode::PickerModify, .product = product_,
                       .material = cxGridPl->currentStr(QStringLiteral("pl_gsn")), .lineId = *line},
                      this);
  platform::showModal(&dialog);
  reloadBill();
}

bool TF_Wfjg_Sele::confirm() {
  const OutsourcingValues v = values();
  const docs::Prepared p = prepareOutsourcingLine(target_, product_, v);
  if (p.refused()) {
    platform::info(p.refusal);
    return false;
  }
  for (const QString& question : p.questions)
    if (!platform::ask(question)) return false;
  if (!writeOutsourcingLine(target_, product_, v)) {
    platform::info(checkedOrderRefusal());
    return false;
  }
  return true;
}

void TF_Wfjg_Sele::keyPressEvent(QKeyEvent* event) {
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
