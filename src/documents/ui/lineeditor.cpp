/*
 * Edits one goods line in a dialog. The constructor builds the widgets, then loads labels, history
 * and the stored or proposed values. Typing in a numeric field calls a rule of the model, and
 * show() writes the results back to the other fields, so the model and not the widgets holds the
 * numbers. Choosing a unit or taking over a history or quotation row changes the model in the same
 * way. On confirmation the line is checked, completed and passed to the writer that the request's
 * mode selects; unit and note are read from their widgets only then.
 */
#include "documents/ui/lineeditor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/bookslinks.h"
#include "core/formats.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/oplog.h"
#include "core/ui/combos.h"
#include "documents/draftlines.h"
#include "documents/ui/dialogparts.h"
#include "platform/messages.h"
#include "platform/numbers.h"

namespace documents::ui {

using platform::shownNumber;

namespace {

// A maxLength of 0 leaves QLineEdit's own limit in place. The object name is what findChild()
// finds the field by.
QLineEdit* numberField(const char* name, int maxLength, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  if (maxLength > 0) e->setMaxLength(maxLength);
  return e;
}

double typed(const QLineEdit* e) { return e->text().trimmed().toDouble(); }

QLabel* label(const char* name, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setObjectName(QLatin1String(name));
  return l;
}

// Runs in the constructor's initializer list, before any widget exists. request.target.kind must
// not be null: it is dereferenced here and again in open() and confirm().
LineEditorSettings lineEditorSettingsFor(const LineEditorVariant& variant, const LineEditRequest& request) {
  LineEditorSettings s = currentLineEditorSettings(*request.target.kind, variant.orderVariant, variant.salePrices);
  s.saleTaxPrice = variant.saleTaxPrice;
  return s;
}

}  // namespace

// build() must come before open(), which looks labels up by name and writes to the fields. Both
// have finished when a derived constructor's body starts, so whatever a subclass adds there comes
// after the visibility of the fields was settled.
LineEditorDialog::LineEditorDialog(const LineEditorVariant& variant, const LineEditRequest& request, QWidget* parent)
    : QDialog(parent),
      variant_(variant),
      request_(request),
      model_(lineEditorSettingsFor(variant, request)) {
  setWindowTitle(variant.caption);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  build();
  open(request);
}

// Creates and connects the widgets but loads no values. quotes_ stays null without orderVariant,
// and historyFooter_ stays null without orderVariant or salePrices; later code tests these
// pointers before using them.
void LineEditorDialog::build() {
  auto* root = new QVBoxLayout(this);
  auto* top = new QFormLayout;
  form_ = top;
  const std::pair<const char*, const char*> labels[] = {
      {"gsn", "商品编号："}, {"gname", "商品名称："}, {"ggname", "规格型号："}, {"gsccs", "生产厂商："},
      {"gkc", "当前库存："}, {"dwname", "单        位："}, {"colorname", "颜        色："},
      {"gbz", "备        注："}, {"gscjj", "上次进价："}};
  for (const auto& [name, caption] : labels) top->addRow(QString::fromUtf8(caption), label(name, this));
  comDw = new QComboBox(this);
  comDw->setObjectName(QStringLiteral("comDw"));
  top->addRow(QStringLiteral("单位："), comDw);
  tsl = numberField("tsl", 0, this);
  // The pattern lets in digits and dots only, so a minus sign cannot be typed. A validator does
  // not limit setText(), so show() is not bound by it.
  tsl->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), tsl));
  tgpjjj = numberField(variant_.salePrices ? "tgsj" : "tgpjjj", 0, this);
  ttax = numberField("ttax", 9, this);
  ttaxdj = numberField("ttaxdj", 0, this);
  // The limit also cuts text set by code. "1.0000", a discount shown with four decimals, is six
  // characters long and just fits the wider limit.
  tdzl = numberField("tdzl", variant_.orderVariant ? 4 : 6, this);
  tzje = numberField("tzje", 0, this);
  tnote = numberField("tnote", variant_.noteLength, this);
  top->addRow(QStringLiteral("数量："), tsl);
  top->addRow(variant_.salePrices ? QStringLiteral("参考售价：") : QStringLiteral("参考进价："), tgpjjj);
  top->addRow(QStringLiteral("税率："), ttax);
  top->addRow(QStringLiteral("含税单价："), ttaxdj);
  top->addRow(QStringLiteral("打折率："), tdzl);
  discountHint_ = new QLabel(QStringLiteral("1为不打折,0.8为打8折"), this);
  top->addRow(QString(), discountHint_);
  top->addRow(QStringLiteral("总计："), tzje);
  top->addRow(QStringLiteral("备注："), tnote);
  root->addLayout(top);

  page_ = new QTabWidget(this);
  QTabWidget* page = page_;
  history = new QTableWidget(0, 5, this);
  history->setObjectName(QStringLiteral("history"));
  history->setEditTriggers(QAbstractItemView::NoEditTriggers);
  history->setHorizontalHeaderLabels(
      {variant_.historyDate, QStringLiteral("单据号"), variant_.historyPrice, QStringLiteral("数量"), QStringLiteral("总金额")});
  // The order variant and the sale side sum the quantities under the history (the sale side
  // in red).
  historyPage_ = new QWidget(this);
  auto* historyLayout = new QVBoxLayout(historyPage_);
  historyLayout->setContentsMargins(0, 0, 0, 0);
  historyLayout->addWidget(history);
  if (variant_.orderVariant || variant_.salePrices) {
    historyFooter_ = new QLabel(historyPage_);
    historyFooter_->setObjectName(QStringLiteral("historyFooter"));
    historyFooter_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (variant_.salePrices) historyFooter_->setStyleSheet(QStringLiteral("color: red"));
    historyLayout->addWidget(historyFooter_);
  }
  page->addTab(historyPage_, variant_.historyTab);
  if (variant_.orderVariant) {
    quotes_ = new QTableWidget(0, 6, this);
    quotes_->setObjectName(QStringLiteral("quotations"));
    quotes_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    quotes_->setHorizontalHeaderLabels({QStringLiteral("报价日期"), QStringLiteral("报价"), QStringLiteral("预设进价"),
                                        QStringLiteral("预设售价"), QStringLiteral("报价人"), QStringLiteral("备注")});
    // A quotation taken over: its price, untaxed, in the base unit.
    connect(quotes_, &QTableWidget::cellDoubleClicked, this, [this](int row) {
      // If this moves the combo, unitChanged() runs at once and sets a proposed price, so the
      // quoted price has to be set after it.
      comDw->setCurrentIndex(0);
      model_.setTaxRate(0);
      // Reads the number that open() stored under Qt::UserRole, not the formatted text of the
      // cell.
      model_.setUnitPrice(quotes_->item(row, 1)->data(Qt::UserRole).toDouble());
      show();
    });
  }
  root->addWidget(page);

  auto* buttons = new QHBoxLayout;
  buttons_ = buttons;
  auto* ok = new QPushButton(QStringLiteral("确定(F5)"), this);
  ok->setObjectName(QStringLiteral("btnOK"));
  auto* cancel = new QPushButton(QStringLiteral("退出(Esc)"), this);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  // An auto-default button clicks itself on Return when it has the focus, which would come before
  // the step to the next field in keyPressEvent().
  ok->setAutoDefault(false);
  cancel->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  root->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &LineEditorDialog::confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Only the operator's typing reaches the rules here; what the model sets is shown back.
  const auto on = [this](QLineEdit* e, void (LineEditorModel::*rule)(double)) {
    // setText() does not emit textEdited, so the fields that show() rewrites cannot call their own
    // rules in turn.
    connect(e, &QLineEdit::textEdited, this, [this, e, rule] {
      (model_.*rule)(typed(e));
      // The field being typed in is left alone. After "1." the model holds 1, and writing that
      // back could take away the dot before the decimals are typed.
      show(e);
    });
  };
  on(tgpjjj, &LineEditorModel::setPrice);
  on(ttax, &LineEditorModel::setTaxRate);
  on(tdzl, &LineEditorModel::setDiscount);
  on(tsl, &LineEditorModel::setQty);
  on(ttaxdj, &LineEditorModel::typeTaxPrice);
  on(tzje, &LineEditorModel::typeTotal);
}

// Loads in a fixed order: labels and stock, history, quotations, then the line's values, and at
// the end what is visible. The values go into the model before the first show(), which reads them
// from there.
void LineEditorDialog::open(const LineEditRequest& r) {
  const LoginState& login = loginState();
  QFont f = font();
  f.setPointSize(login.fontSize);
  setFont(f);
  const docs::DocumentKind& kind = *r.target.kind;
  // unitChanged() is not connected yet, so filling the combo sets no price.
  fillUnitCombo(comDw, r.goodsCode);
  const std::optional<EditorGoods> goods = editorGoods(r.goodsCode);
  // If the goods are not found, the labels and baseUnit_ stay empty and the rest of open() still
  // runs.
  if (goods) {
    baseUnit_ = goods->unit;
    findChild<QLabel*>(QStringLiteral("gsn"))->setText(goods->code);
    findChild<QLabel*>(QStringLiteral("gname"))->setText(goods->name);
    findChild<QLabel*>(QStringLiteral("ggname"))->setText(goods->spec);
    findChild<QLabel*>(QStringLiteral("gsccs"))->setText(goods->maker);
    findChild<QLabel*>(QStringLiteral("dwname"))->setText(goods->unit);
    findChild<QLabel*>(QStringLiteral("colorname"))->setText(goods->colour);
    findChild<QLabel*>(QStringLiteral("gbz"))->setText(goods->remark);
    findChild<QLabel*>(QStringLiteral("gscjj"))
        ->setText(formatFloat(moneyDisplayFormat(login.moneyDecimals, login.currencySymbol), goods->lastPrice));
  }
  findChild<QLabel*>(QStringLiteral("gkc"))->setText(stockQty(r.target.warehouse, r.goodsCode));

  const QString employ = books::setting(variant_.historyAllSetting);
  const bool allSuppliers = employ == QLatin1String("0") || employ == QLatin1String("False");
  // orderVariant alone is enough to select NewestLine; historyNewestLine makes a difference only
  // for the other variants.
  const QList<HistoryRow> rows =
      lineHistory(variant_.historyKind ? *variant_.historyKind : kind, r.goodsCode, r.target.partner, allSuppliers,
                  variant_.orderVariant || variant_.historyNewestLine ? HistoryOrder::NewestLine
                                                                      : HistoryOrder::NumberThenLine,
                  variant_.historyRows, variant_.historyUnchecked);
  QList<QStringList> cells;
  for (const HistoryRow& h : rows)
    cells.append({h.date, h.number, shownNumber(h.price), shownNumber(h.qty), shownNumber(h.total)});
  fillTable(history, cells);
  if (historyFooter_) {
    double qty = 0;
    // Adds up the rows listed above, not all that was ever traded, and uses the numbers themselves
    // rather than the shown texts.
    for (const HistoryRow& h : rows) qty += h.qty;
    historyFooter_->setText(QStringLiteral("数量合计：") + shownNumber(qty));
  }

  if (quotes_) {
    const QList<QuotationRow> quoted = quotations(r.goodsCode, r.target.partner);
    QList<QStringList> cells;
    for (const QuotationRow& q : quoted)
      cells.append({q.date, shownNumber(q.quoted), shownNumber(q.presetPurchase), shownNumber(q.presetSale), q.quotedBy, q.note});
    fillTable(quotes_, cells);
    // Keeps the unformatted price for the double-click handler in build(). fillTable() has to run
    // first, because the item in column 1 must exist.
    for (int i = 0; i < quoted.size(); ++i) quotes_->item(i, 1)->setData(Qt::UserRole, quoted[i].quoted);
    // Shown, and the active page, only when the supplier quoted the goods.
    if (!quoted.isEmpty()) page_->setCurrentIndex(page_->addTab(quotes_, QStringLiteral("报价记录")));
    else quotes_->hide();
  }

  const bool staging = r.mode == LineEditMode::StageModify;
  // NewGoods and StageAdd have no line to read. They leave `line` empty and get starting values
  // below, and so does a stored line that is not found.
  const bool stored = staging || r.mode == LineEditMode::Modify || r.mode == LineEditMode::PendingLine;
  std::optional<StoredLine> line = stored ? storedLine(kind, staging, r.lineId) : std::nullopt;
  // Keeps the combo silent until open() returns. Selecting the stored unit must not lead to
  // unitChanged(), which would replace the stored price with a proposed one.
  const QSignalBlocker block(comDw);
  if (line) {
    // findText() gives -1 for a unit that is not in the list, and max() turns that into the first
    // entry. The unit label still shows the stored text.
    comDw->setCurrentIndex(std::max(0, comDw->findText(line->unit)));
    findChild<QLabel*>(QStringLiteral("dwname"))->setText(line->unit);
    tnote->setText(line->note);
    // A gift line keeps only its quantity: it is written at price 0, untaxed, discount 1.
    if (variant_.quantityOnly) model_.load(0, line->qty, 0, 1);
    else model_.load(line->price, line->qty, line->taxRate, line->discount);
  } else if (variant_.quantityOnly) {
    comDw->setCurrentIndex(0);
    // The arguments are price, quantity, tax rate and discount: a new gift line starts with
    // quantity 1 at price 0.
    model_.load(0, 1, 0, 1);
  } else {
    comDw->setCurrentIndex(0);
    // A new line starts with quantity 1 and discount 1 in the base unit. A cs_tax setting that is
    // not a number gives tax rate 0.
    model_.load(variant_.unitPrice ? variant_.unitPrice(r.goodsCode, baseUnit_, true)
                                   : proposedUnitPrice(r.goodsCode, baseUnit_, true),
                1,
                books::setting(QStringLiteral("cs_tax")).toDouble(), 1);
  }
  // Connected only after unit and price are loaded. With UniqueConnection, connecting again would
  // not make one unit change set the price twice.
  connect(comDw, &QComboBox::currentIndexChanged, this, &LineEditorDialog::unitChanged, Qt::UniqueConnection);
  show();

  // What the operator may see.
  const bool cost = variant_.salePrices ? login.canSeeSalePrice : login.canSeeCostPrice;
  const QString side = variant_.salePrices ? QStringLiteral("xs") : QStringLiteral("cj");
  // A hidden field takes its caption with it.
  const auto showRow = [this](QWidget* field, bool visible) { form_->setRowVisible(field, visible); };
  // Hiding a row changes only the view: show() still fills the field, and confirm() takes the
  // numbers from the model.
  showRow(tgpjjj, cost);
  showRow(tzje, cost && variant_.typedTotal);
  // On the sale side `cost` holds the right to see sale prices. That right must not reveal the
  // last purchase price, hence the second test.
  showRow(findChild<QLabel*>(QStringLiteral("gscjj")), cost && !variant_.salePrices);
  // Without the right a purchase history goes; a sales history loses only its price and total.
  // The quotations stay, without their three prices.
  page_->setTabVisible(page_->indexOf(historyPage_), cost || variant_.salePrices);
  // Columns 2 and 4 are price and total, as the headers in build() set them. takeHistoryRow() can
  // still read the price while its column is hidden.
  for (int column : {2, 4}) history->setColumnHidden(column, !cost);
  // quotes_ exists for the order variant even without quotations, but is a page only when there
  // are some; otherwise indexOf() gives -1.
  const bool quoted = quotes_ && page_->indexOf(quotes_) >= 0;
  if (quotes_)
    for (int column : {1, 2, 3}) quotes_->setColumnHidden(column, !cost);
  // On the purchase side without the cost right, only quotations keep the lower pages open. With
  // none of them the whole tab widget goes, not just its tabs.
  page_->setVisible(cost || variant_.salePrices || quoted);
  const bool tax = taxColumnsShown(side);
  showRow(ttax, tax);
  showRow(ttaxdj, tax);
  const bool discount = isPriceFeatureOn(books::setting(QStringLiteral("cs_jhzk")), side);
  showRow(tdzl, discount);
  showRow(discountHint_, discount);
  showRow(comDw, books::settingOn(QStringLiteral("cs_fzdw")));
  showRow(findChild<QLabel*>(QStringLiteral("colorname")), books::settingOn(QStringLiteral("cs_cs026")));
  // Must stay after the rights and settings above, since it hides rows that they may just have
  // shown.
  if (variant_.quantityOnly) {
    for (QWidget* w : {static_cast<QWidget*>(tgpjjj), static_cast<QWidget*>(ttax), static_cast<QWidget*>(ttaxdj),
                       static_cast<QWidget*>(tdzl), static_cast<QWidget*>(discountHint_), static_cast<QWidget*>(tzje),
                       static_cast<QWidget*>(comDw), static_cast<QWidget*>(findChild<QLabel*>(QStringLiteral("gscjj")))})
      showRow(w, false);
  }
  tsl->setFocus();
}

// Price and quantity are read from the cells' text, so they have the precision that shownNumber()
// gave them. A row outside the table, such as -1 for no selection, changes nothing.
void LineEditorDialog::takeHistoryRow(int row, bool untaxed) {
  if (row < 0 || row >= history->rowCount()) return;
  {
    // Without the blocker, moving to the first unit would call unitChanged() and fetch a proposed
    // price.
    const QSignalBlocker block(comDw);
    comDw->setCurrentIndex(0);
  }
  if (untaxed) model_.setTaxRate(0);
  model_.setUnitPrice(history->item(row, 2)->text().toDouble());
  model_.setQty(history->item(row, 3)->text().toDouble());
  show();
}

// The table is filled in the order of lots_, so a row number serves as an index into batchLots().
// Call this once per dialog, as each call creates another table and two more fields.
void LineEditorDialog::addBatchTab(const QList<OpenLot>& lots, bool fifo) {
  lots_ = lots;
  batches_ = batchTable(QStringLiteral("cxGridXjxc"), this);
  QList<QStringList> rows;
  for (const OpenLot& l : lots_) rows.append({l.date, l.number, shownNumber(l.price), shownNumber(l.remaining)});
  fillTable(batches_, rows);
  // The batch price is a cost: shown only to who may see costs.
  batches_->setColumnHidden(2, !loginState().canSeeCostPrice);
  page_->addTab(batches_, QStringLiteral("库存批次选择"));
  connect(batches_, &QTableWidget::cellClicked, this, [this](int row) { lotClicked(row); });
  pcdjh = numberField("pcdjh", 0, this);
  pcdjh->setReadOnly(true);
  tsysl = numberField("tsysl", 0, this);
  tsysl->setReadOnly(true);
  tsysl->setText(QStringLiteral("0"));
  form_->addRow(QStringLiteral("批次单号："), pcdjh);
  form_->addRow(QStringLiteral("可用数量："), tsysl);
  if (fifo) {
    page_->setCurrentWidget(batches_);
    // open() may have hidden the tab widget because costs are not to be seen, but under FIFO the
    // batches must be reachable.
    page_->setVisible(true);
    return;
  }
  // removeTab() does not delete the page, so batches_ stays valid and currentBatchRow() can go on
  // using it.
  page_->removeTab(page_->indexOf(batches_));
  batches_->hide();
  form_->setRowVisible(pcdjh, false);
  form_->setRowVisible(tsysl, false);
}

// Gives 0 without a table or a current row too, so a caller must make sure batchLots() is not
// empty before using it as an index.
int LineEditorDialog::currentBatchRow() const { return batches_ ? std::max(0, batches_->currentRow()) : 0; }

// Does nothing before addBatchTab() has created the two fields.
void LineEditorDialog::showLot(const QString& number, double available) {
  if (pcdjh) pcdjh->setText(number);
  if (tsysl) tsysl->setText(shownNumber(available));
}

// Hides QWidget::show() inside this class: a plain show() here refreshes the fields and does not
// open the window.
void LineEditorDialog::show(QLineEdit* except) {
  const std::pair<QLineEdit*, double> fields[] = {{tgpjjj, model_.price()}, {tsl, model_.qty()},
                                                  {ttax, model_.taxRate()}, {ttaxdj, model_.taxPrice()},
                                                  {tdzl, model_.discount()}, {tzje, model_.total()}};
  for (const auto& [field, value] : fields)
    if (field != except) field->setText(shownNumber(value));
  // Replaces the discount text just written. With discountDecimals 4, a discount of 0.8 ends up as
  // "0.8000".
  if (tdzl != except && variant_.discountDecimals >= 0)
    tdzl->setText(QString::number(model_.discount(), 'f', variant_.discountDecimals));
}

// The first entry counts as the base unit, and so does index -1 of an empty combo. The new price
// replaces one the operator typed; no quantity is set here.
void LineEditorDialog::unitChanged() {
  const bool base = comDw->currentIndex() <= 0;
  const QString unit = comDw->currentText();
  model_.setUnitPrice(variant_.unitPrice ? variant_.unitPrice(request_.goodsCode, unit, base)
                                         : proposedUnitPrice(request_.goodsCode, unit, base));
  show();
}

// The line passes three tests: checkLine() on the values as typed, the model's own refusal, and
// acceptLine() on the final values. Failing one returns before anything is written and leaves the
// dialog open.
void LineEditorDialog::confirm() {
  const QString unit = comDw->currentText();
  // With cs_fzdw off the unit row is hidden, and the factor is 1 whatever unit the combo holds.
  const double factor =
      books::settingOn(QStringLiteral("cs_fzdw")) ? unitFactor(request_.goodsCode, unit) : 1.0;
  EditedLine line{model_.values(factor), unit, unitBarcode(request_.goodsCode, unit),
                  sanitizeInput(tnote->text().trimmed())};
  // Checked as typed; a total without a price becomes a price only once every check passed.
  if (!checkLine(line, line.values.baseQty)) return;
  if (const std::optional<QString> refusal = model_.refusal()) {
    platform::info(*refusal);
    return;
  }
  // Only the values are replaced; unit, barcode and note stay as read above. The show() that
  // follows lets the operator see the final numbers if acceptLine() keeps the dialog open.
  line.values = model_.confirm(factor);
  show();
  // The line is passed by reference, so what an override changes in it is what gets written. The
  // quantity is passed as a copy and does not follow such a change.
  if (!acceptLine(line, line.values.baseQty)) return;
  const docs::DocumentKind& kind = *request_.target.kind;
  const QString op = loginState().operatorName;
  switch (request_.mode) {
    case LineEditMode::NewGoods:
      // A new line needs the document being entered; without one nothing is written.
      if (!request_.draft) return reject();
      storeNewLine(*request_.draft, request_.goodsCode, line);
      break;
    case LineEditMode::Modify:
      rewriteLine(kind, request_.lineId, line, LinePage::Entry);
      break;
    case LineEditMode::PendingLine:
      // The one write whose result is tested here: when closeOnRefusal() returns true, accept() is
      // skipped.
      if (ui::closeOnRefusal(this, rewriteLine(kind, request_.lineId, line, LinePage::Pending, request_.target.number))) return;
      break;
    case LineEditMode::StageAdd:
      // A newly staged line is passed with the goods code and the operator's name, while changing
      // one needs only its line id.
      stageLine(request_.goodsCode, op, line);
      break;
    case LineEditMode::StageModify:
      restageLine(request_.lineId, line);
      break;
  }
  accept();
}

// Return moves on like Tab, so it never confirms a half-filled line; F5 does that. Other keys go
// to QDialog, where Escape rejects the dialog.
void LineEditorDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F5) {
    confirm();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    focusNextChild();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace documents::ui
