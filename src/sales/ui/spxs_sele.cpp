/*
 * Edits one sale line: it proposes prices, ties the line to a stock batch under FIFO costing,
 * checks it and writes its cost fields. SaleLineEditor holds what the derived editors share,
 * namely the context and the current batch with its price and remainder, set at opening and again
 * by a click on a batch row. TF_Spxs_Sele adds its own fields to the base dialog. Its checkLine
 * runs the sale checks and questions, and acceptLine fills the extra fields of the line; both ask
 * for a fresh proposal in the line's unit and take the cost through baseCost.
 */
#include "sales/ui/spxs_sele.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "documents/draftlines.h"
#include "documents/openlots.h"
#include "documents/ui/goodspicture.h"
#include "masterdata/pictures.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "sales/lineconfirm.h"
#include "sales/ui/price.h"

using documents::ui::LineEditMode;

namespace {

// A request without a draft passes an empty date, so deliveryLineDate then has only the document
// number to go by.
sales::ProposalContext spxsSeleContext(const documents::ui::LineEditRequest& r) {
  return {r.target.partner, r.target.warehouse,
          sales::deliveryLineDate(r.target.number, r.draft ? r.draft->date() : QString())};
}

}  // namespace

SaleLineEditor::SaleLineEditor(const documents::ui::LineEditorVariant& variant,
                               const documents::ui::LineEditRequest& request, QWidget* parent)
    : LineEditorDialog(variant, request, parent), context_(spxsSeleContext(request)) {
  fifo_ = books::fifoCosting();
  addBatchTab(documents::openLots(request.goodsCode, request.target.warehouse), fifo_);
  // Without FIFO costing no batch is chosen: lot_, lotCost_ and available_ keep their initial
  // values, and the cost comes from the cost price instead.
  if (!fifo_) return;
  // The flag goes along with lineId, to tell whether the id means a staged line or a saved one. A
  // new line has no stored batch to name, hence the nullopt below.
  const bool staging = request.mode == LineEditMode::StageModify;
  const bool stored = staging || request.mode == LineEditMode::Modify || request.mode == LineEditMode::PendingLine;
  const sales::EditorLot l =
      sales::openingSaleLot(request.goodsCode, request.target.warehouse,
                            stored ? sales::storedSaleLine(staging, request.lineId) : std::nullopt);
  lot_ = l.lot;
  lotCost_ = l.cost;
  available_ = l.available;
  showLot(lot_.number, available_);
}

bool SaleLineEditor::askVerdict(const sales::SaleLineVerdict& v) {
  for (const QString& q : v.questions)
    if (!platform::ask(q)) return false;
  if (v.shortage && request().draft) request().draft->acceptShortage(request().goodsCode);
  return true;
}

void SaleLineEditor::takeLot(int row) {
  if (row < 0 || row >= batchLots().size()) return;
  const documents::OpenLot& l = batchLots()[row];
  // Number, key, price and remainder must change together: baseCost reads lotCost_ while
  // acceptLine stores lot_, so a partial update would book one batch at another's price.
  lot_ = {l.number, l.key};
  lotCost_ = l.price;
  available_ = l.remaining;
  showLot(l.number, available_);
}

TF_Spxs_Sele::TF_Spxs_Sele(const documents::ui::LineEditRequest& request, QWidget* parent)
    : SaleLineEditor({.caption = QStringLiteral("商品信息(商品销售)"),
                      .historyTab = QStringLiteral("客户消费该商品记录"),
                      .historyDate = QStringLiteral("销售日期"),
                      .historyPrice = QStringLiteral("销售单价"),
                      .orderVariant = false,
                      .salePrices = true,
                      .unitPrice = customerUnitPrices(request.target.partner),
                      .historyAllSetting = QStringLiteral("cs_activate"),
                      .historyRows = 20,
                      .saleTaxPrice = true,
                      .discountDecimals = 4},
                     request, parent) {
  setObjectName(QStringLiteral("TF_Spxs_Sele"));
  const LoginState& login = loginState();
  const bool mayChangePrice = books::settingOn(QStringLiteral("cs_xgdj"));

  // The price-level chooser beside the price, and the picture.
  auto* tgsj = findChild<QLineEdit*>(QStringLiteral("tgsj"));
  sales::ui::addPriceLevelButton(this, fieldsLayout(), [this](double picked) { editorModel().setPrice(picked); show(); });
  auto* btnPic = new QPushButton(QStringLiteral("查看图片(F4)"), this);
  btnPic->setObjectName(QStringLiteral("btnPic"));
  btnPic->setAutoDefault(false);
  buttonRow()->insertWidget(1, btnPic);
  connect(btnPic, &QPushButton::clicked, this,
          [this] { documents::ui::showPictureDialog(masterdata::pictures::fileName(this->request().goodsCode), this); });

  // The price after discount, and the goods' retail price.
  auto* lzhj = new QLabel(this);
  lzhj->setObjectName(QStringLiteral("lzhj"));
  fieldsLayout()->addRow(QStringLiteral("折后价："), lzhj);
  fieldsLayout()->setRowVisible(lzhj, books::settingOn(QStringLiteral("cs_jhzk")) && login.canSeeSalePrice);
  // Price times discount, taken from the model: 20 at 0.9 shows 18. Both fields trigger it, and
  // the direct call below fills the label before the first edit.
  const auto showNetPrice = [this, lzhj] {
    lzhj->setText(platform::shownNumber(editorModel().price() * editorModel().discount()));
  };
  for (const char* field : {"tgsj", "tdzl"})
    connect(findChild<QLineEdit*>(QLatin1String(field)), &QLineEdit::textChanged, this, showNetPrice);
  showNetPrice();
  auto* tlsj = new QLineEdit(this);
  tlsj->setObjectName(QStringLiteral("tlsj"));
  tlsj->setReadOnly(true);
  // A stored line shows the retail price it was written with, a new one the goods'; a new unit
  // brings its own.
  const bool staging = request.mode == LineEditMode::StageModify;
  if (staging || request.mode == LineEditMode::Modify || request.mode == LineEditMode::PendingLine) {
    // Two field names are given because a staged line keeps its retail price in ts_lsj and a saved
    // one in ls_lsj.
    retail_ = documents::storedLineNumber(*request.target.kind, staging, request.lineId, QStringLiteral("ls_lsj"),
                                          QStringLiteral("ts_lsj"));
  } else {
    const std::optional<documents::EditorGoods> goods = documents::editorGoods(request.goodsCode);
    retail_ = goods ? goods->retail : 0;
  }
  tlsj->setText(platform::shownNumber(retail_));
  // Connected only now, after the base has been built, so a stored line keeps its retail price
  // until the unit changes later. A unit without a proposal sets it to 0.
  connect(unitCombo(), &QComboBox::currentIndexChanged, this, [this, tlsj] {
    const std::optional<sales::LineProposal> p =
        sales::proposeSaleLine(context_, this->request().goodsCode, unitCombo()->currentText());
    retail_ = p ? p->retailPrice : 0;
    tlsj->setText(platform::shownNumber(retail_));
  });
  fieldsLayout()->addRow(QStringLiteral("零售价："), tlsj);
  fieldsLayout()->setRowVisible(tlsj, books::settingOn(QStringLiteral("cs_lsj")));

  // A sale of the history taken over: its price and quantity, in the base unit.
  connect(historyTable(), &QTableWidget::cellDoubleClicked, this, [this](int row) { takeHistoryRow(row, false); });

  // Prices are typed only with the right setting; the total is shown only then.
  tgsj->setEnabled(mayChangePrice);
  findChild<QLineEdit*>(QStringLiteral("ttaxdj"))->setEnabled(mayChangePrice);
  if (!mayChangePrice) fieldsLayout()->setRowVisible(findChild<QLineEdit*>(QStringLiteral("tzje")), false);

  // The whole-document discount holds for every line: shown and locked.
  documentDiscount_ = sales::deliveryDiscount(request.target);
  // A factor of 1 means no whole-document discount and leaves the field open. With 0.9 the
  // difference is -0.1, so 0.9 is put into the line and tdzl is locked.
  if (!books::isZero(documentDiscount_ - 1)) {
    editorModel().setDiscount(documentDiscount_);
    show();
    findChild<QLineEdit*>(QStringLiteral("tdzl"))->setEnabled(false);
  }
}

void TF_Spxs_Sele::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F4) {
    documents::ui::showPictureDialog(masterdata::pictures::fileName(request().goodsCode), this);
    return;
  }
  LineEditorDialog::keyPressEvent(event);
}

double TF_Spxs_Sele::baseCost(const sales::LineProposal& p) const {
  // A batch is named by its key: an opening batch has no document number.
  if (!fifo_) return p.baseCost;
  // Key 0 stands for no batch, and the line then costs 0 instead of falling back to the proposal's
  // cost price.
  return lot_.key != 0 ? lotCost_ : 0;
}

bool TF_Spxs_Sele::checkLine(const documents::EditedLine& line, double need) {
  const QString goods = request().goodsCode;
  // Asked anew for the line's unit, since that may have changed after opening. No proposal ends
  // the check without a message.
  const std::optional<sales::LineProposal> p = sales::proposeSaleLine(context_, goods, line.unit);
  if (!p) return false;
  // need is the quantity in base units, so need / qty gives the unit's factor: 3 boxes needing 36
  // pieces give 12. A quantity of 0 cannot be divided by and takes the proposal's factor.
  const double qty = line.values.qty;
  // The chain sees the fields as typed: a price of 0 under a typed total is still 0 here.
  const sales::SaleLineVerdict v =
      sales::checkSaleLine({.price = editorModel().price(),
                            .discount = editorModel().discount(),
                            .qty = qty,
                            .factor = qty != 0 ? need / qty : p->factor,
                            .available = stockQty(request().target.warehouse, goods).toDouble(),
                            .fifo = fifo_,
                            .negativeStock = books::negativeStockAllowed(),
                            .purchasePrice = p->purchasePrice,
                            .cost = baseCost(*p),
                            .moneyDecimals = books::moneyDecimals()});
  if (!v.refusal.isEmpty()) {
    platform::info(v.refusal);
    return false;
  }
  return askVerdict(v);
}

bool TF_Spxs_Sele::acceptLine(documents::EditedLine& line, double need) {
  const std::optional<sales::LineProposal> p = sales::proposeSaleLine(context_, request().goodsCode, line.unit);
  if (!p) return false;
  const double qty = line.values.qty;
  const double factor = qty != 0 ? need / qty : p->factor;
  // Cost per sold unit, then for the line: a base cost of 2.5 with factor 12 gives 30, and 3 boxes
  // give 90. The total is built from the cost already rounded, so that it agrees with the stored
  // unit cost.
  const double cost = round8(baseCost(*p) * factor);
  const double totalCost = books::roundLineTotal(cost * qty);
  // The same values go out twice, under the field names of the document line and of the staged
  // line, so a change here concerns both lists. The names differ beyond the prefix: the batch
  // number is gl_djh3 here and gl_djh2 there, the factor g_zhxs here and ts_zhdj there. Assigning
  // replaces earlier extras, so the appends must come after.
  line.lineExtras = {{QStringLiteral("ls_cbj"), cost},           {QStringLiteral("ls_cbj2"), round8(baseCost(*p))},
                     {QStringLiteral("ls_zcb"), totalCost},      {QStringLiteral("ls_lsj"), round8(retail_)},
                     {QStringLiteral("g_zhxs"), round8(factor)}, {QStringLiteral("gl_djh3"), lot_.number},
                     {QStringLiteral("idck"), lot_.key}};
  line.stagingExtras = {{QStringLiteral("ts_cbj"), cost},
                        {QStringLiteral("ts_cbj2"), round8(baseCost(*p))},
                        {QStringLiteral("ts_zcb"), totalCost},
                        {QStringLiteral("ts_lsj"), round8(retail_)},
                        {QStringLiteral("ts_zhdj"), round8(factor)},
                        {QStringLiteral("gl_djh2"), lot_.number},
                        {QStringLiteral("idck"), lot_.key}};
  // These fields are handed over only when a line is created; a change to an existing line does
  // not send them.
  if (request().mode == LineEditMode::NewGoods) {
    // A new line of the delivery: not a gift, not scanned, its price after discount the price.
    line.lineExtras.emplace_back(QStringLiteral("t_zp"), QString());
    line.lineExtras.emplace_back(QStringLiteral("g_tmbz"), QString());
    line.lineExtras.emplace_back(QStringLiteral("ls_zhje"), round8(line.values.price));
  }
  if (request().mode == LineEditMode::StageAdd) line.stagingExtras.emplace_back(QStringLiteral("t_zp"), QString());
  return true;
}
