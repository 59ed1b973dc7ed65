/*
 * Edits the planned quantity of one product and shows what its materials would need and cost at
 * that quantity. The constructor loads the goods and the starting quantity, and each edit
 * recalculates the material grid. Nothing is stored until confirm, which checks the quantity and
 * writes the line to the place the target names. The button and F5 both close the dialog only when
 * that write succeeds.
 */
#include "production/ui/plan_sele.h"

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
#include "documents/ui/gridcolumns.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/gridmodel.h"
#include "processing/bom.h"
#include "production/ui/lineform.h"

namespace production::ui {

using platform::grid::DataGrid;

TF_Plan_Sele::TF_Plan_Sele(PlanLineTarget target, QString product, QWidget* parent)
    : QDialog(parent), target_(std::move(target)), product_(std::move(product)) {
  setObjectName(QStringLiteral("TF_Plan_Sele"));
  setWindowTitle(QStringLiteral("计划产品设置"));
  QFont f = font();
  f.setPointSize(loginState().fontSize);
  setFont(f);
  const Statement g = processing::goodsRecord(product_);
  const books::Rows goods = books::select(g.sql, g.params);
  // An unknown product yields no row, in which case the fields stay empty and the stock shows as 0
  // while the dialog still opens.
  const auto field = [&](const char* name) { return goods.empty() ? QString() : goods.str(0, QLatin1String(name)); };
  lgsn = fieldLabel(this, "lgsn", product_);
  lkc = fieldLabel(this, "lkc", platform::shownNumber(goods.empty() ? 0 : goods.num(0, QStringLiteral("g_kc"))));
  auto* form = new QFormLayout;
  const std::pair<const char*, const char*> facts[] = {{"商品名称：", "g_name"}, {"单        位：", "dw_name"},
                                                       {"规格型号：", "gg_name"}, {"生产厂商：", "g_sccs"},
                                                       {"颜        色：", "color_name"}, {"备        注：", "g_bz"}};
  form->addRow(QStringLiteral("商品编号："), lgsn);
  // The colour row appears only when its setting is on; the other facts are unconditional.
  for (const auto& [caption, name] : facts)
    if (QLatin1String(name) != QLatin1String("color_name") || books::settingOn(QStringLiteral("cs_cs026")))
      form->addRow(QString::fromUtf8(caption), fieldLabel(this, name, field(name)));
  form->addRow(QStringLiteral("当前库存："), lkc);
  tsl = new QLineEdit(this);
  tsl->setObjectName(QStringLiteral("tsl"));
  tsl->setMaxLength(9);
  form->addRow(QStringLiteral("计划生产数量："), tsl);

  using namespace documents::ui::columns;
  cxGridPl = new DataGrid(this);
  cxGridPl->setObjectName(QStringLiteral("cxGridPl"));
  GridColumn price = number("g_jj", "成本", M, true), demandCost = number("zje", "需求成本", M, true);
  // The field names here must match those given to setRows in reloadRequirement. The hidden
  // "short" flag carries no text for the operator and exists for the row colour.
  cxGridPl->setColumns({counted(text("pl_gsn", "配料编号", 90)), text("g_name", "配料名称", 140), price,
                        number("pl_sl", "配料数量", Q), number("sl", "需求量", Q), demandCost,
                        number("kc_sl", "库存量", Q), text("ck_name", "仓库"), hidden("ck_sn"), hidden("short")});
  cxGridPl->setFooterText(QStringLiteral("pl_gsn"), QStringLiteral("数量："));
  // More needed than in stock, or no stock row at all: red.
  cxGridPl->model()->setRowTextColour([](const platform::grid::GridModel& m, int row) {
    return m.fieldValue(row, QStringLiteral("short")).toBool() ? QColor(Qt::red) : QColor();
  });

  auto* buttons = new QHBoxLayout;
  auto* btnOk = new QPushButton(QStringLiteral("确定(F5)"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  auto* btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
  btnExit->setObjectName(QStringLiteral("btnExit"));
  for (QPushButton* b : {btnOk, btnExit}) {
    // Qt makes buttons in a dialog auto-default, so Enter could press one of them. Switching this
    // off leaves Enter free for moving to the next field.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  connect(btnOk, &QPushButton::clicked, this, [this] {
    if (confirm()) accept();
  });
  connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

  auto* root = new QVBoxLayout(this);
  root->addLayout(form);
  root->addWidget(new QLabel(QStringLiteral("该产品包含的配料信息"), this));
  root->addWidget(cxGridPl, 1);
  root->addLayout(buttons);
  resize(760, 560);

  // An existing line supplies its own quantity; when there is none to start from, 1 is proposed.
  tsl->setText(platform::shownNumber(planLineStart(target_, loginState().operatorName).value_or(1.0)));
  // Setting the text from code does not emit textEdited, so the first calculation has to be
  // started by hand.
  reloadRequirement();
  // A quantity not above 0 is told as it is typed (a "0" may still become "0.5").
  connect(tsl, &QLineEdit::textEdited, this, [this](const QString& text) {
    const QString typed = text.trimmed();
    if (!typed.isEmpty() && typed != QLatin1String("0") && quantity() <= 0) platform::info(*planQtyRefusal(quantity()));
    reloadRequirement();
  });
  tsl->setFocus();
  tsl->selectAll();
}

// Text that is not a number reads as 0, so it meets the same refusal as a quantity of zero.
double TF_Plan_Sele::quantity() const { return tsl->text().trimmed().toDouble(); }

void TF_Plan_Sele::reloadRequirement() {
  const double q = quantity();
  // With no usable quantity the grid keeps the rows of the last valid one instead of going blank.
  if (q <= 0) return;
  QList<QVariantList> rows;
  for (const processing::PreviewRow& r : planRequirement(product_, q)) {
    // The unit cost is derived from the total: a demand of 4 costing 10 gives 2.5. A demand of 0
    // gives 0, which avoids the division. The values must stay in the order of the field names
    // passed to setRows below.
    rows.append({r.material, r.name, r.demand != 0 ? r.demandCost / r.demand : 0, r.perUnit, r.demand, r.demandCost, r.stock, r.warehouseName, r.warehouse,
                 requirementShort(r)});
  }
  cxGridPl->setRows({QStringLiteral("pl_gsn"), QStringLiteral("g_name"), QStringLiteral("g_jj"), QStringLiteral("pl_sl"),
                     QStringLiteral("sl"), QStringLiteral("zje"), QStringLiteral("kc_sl"), QStringLiteral("ck_name"),
                     QStringLiteral("ck_sn"), QStringLiteral("short")},
                    rows);
}

// The quantity is checked again here, because the message shown while typing does not block the
// operator. False leaves the dialog open with the input intact.
bool TF_Plan_Sele::confirm() {
  const double q = quantity();
  if (const std::optional<QString> refusal = planQtyRefusal(q)) {
    platform::info(*refusal);
    return false;
  }
  QString refusal;
  try {
    // The write can fail by returning a refusal or by throwing; both end up in the same text, and
    // only an empty one counts as success.
    refusal = writePlanLine(target_, product_, q, loginState().operatorName);
  } catch (const std::exception& e) {
    refusal = QString::fromUtf8(e.what());
  }
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return false;
  }
  return true;
}

void TF_Plan_Sele::keyPressEvent(QKeyEvent* event) {
  const auto ok = [this] {
    if (confirm()) accept();
  };
  // Keys that lineEditorKey does not take must go on to QDialog, which closes the dialog on Esc.
  if (!lineEditorKey(event, ok, [this] { focusNextChild(); })) QDialog::keyPressEvent(event);
}

}  // namespace production::ui
