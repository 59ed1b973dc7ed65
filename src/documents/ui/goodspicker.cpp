#include "documents/ui/goodspicker.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "core/rights.h"
#include "documents/draftlines.h"
#include "documents/ui/classtree.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/ui/keyfilter.h"

namespace documents::ui {

using platform::shownNumber;

namespace {

const char* const kListColumns[] = {"g_sn", "g_name", "dw_name", "gg_name", "color_name", "g_jj", "kc_sl"};
const char* const kListCaptions[] = {"商品编号", "商品名称", "单位", "规格型号", "颜色", "参考进价", "库存数"};
// The searched columns: the listed texts and the hidden short code and barcode.
const int kSearched[] = {0, 1, 3, 4, 7, 8};

enum StagedColumn { Name, Unit, Spec, Colour, Price, Qty, TaxRate, TaxPrice, Discount, NetPrice, Total, StagedColumns };
const char* const kStagedCaptions[] = {"商品名称", "单位", "规格型号", "颜色", "进价", "数量",
                                       "税率", "含税单价", "打折率", "折后价", "总金额"};

std::optional<LineCell> cellOfColumn(int column) {
  switch (column) {
    case Price: return LineCell::Price;
    case Qty: return LineCell::Qty;
    case TaxRate: return LineCell::TaxRate;
    case TaxPrice: return LineCell::TaxPrice;
    case Discount: return LineCell::Discount;
    default: return std::nullopt;
  }
}

}  // namespace

void GoodsListModel::setRows(books::Rows rows) {
  beginResetModel();
  rows_ = std::move(rows);
  visible_.resize(rows_.size());
  for (int i = 0; i < rows_.size(); ++i) visible_[i] = i;
  endResetModel();
}

void GoodsListModel::setFilter(const QString& text) {
  beginResetModel();
  visible_.clear();
  if (text.trimmed().isEmpty()) {
    // Everything matches: no need to look at the rows.
    visible_.resize(rows_.size());
    for (int i = 0; i < rows_.size(); ++i) visible_[i] = i;
    endResetModel();
    return;
  }
  QStringList fields;
  for (int i = 0; i < rows_.size(); ++i) {
    fields.clear();
    for (int c : kSearched) fields << rows_.str(i, c);
    if (matchesSearch(fields, text)) visible_.push_back(i);
  }
  endResetModel();
}

QVariant GoodsListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return rows_.value(visible_[index.row()], index.column());
}

QVariant GoodsListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return QAbstractTableModel::headerData(section, orientation, role);
  if (section == 5 && !priceCaption_.isEmpty()) return priceCaption_;
  return QString::fromUtf8(kListCaptions[section]);
}

QString GoodsListModel::goodsCode(int row) const { return rows_.str(visible_[row], 0); }
double GoodsListModel::stock(int row) const { return rows_.num(visible_[row], 6); }

QString GoodsListModel::columnName(int section) { return QString::fromLatin1(kListColumns[section]); }

GoodsPickerDialog::GoodsPickerDialog(const GoodsPickerVariant& variant, const GoodsPickRequest& request, QWidget* parent)
    : QDialog(parent), variant_(variant), request_(request), area_(loginState().operatorName) {
  setWindowTitle(variant.caption);
  QFont f = font();
  f.setPointSize(loginState().fontSize);
  setFont(f);
  query_.warehouse = request.target.warehouse;
  query_.supplier = request.target.partner;
  query_.bindWarehouses = books::setting(QStringLiteral("cs_cgyh")) == QLatin1String("1");
  build();
  // Every opening starts with an empty staging list.
  area_.clear();
  reloadGoods();
  reloadStaging();
  tkey->setFocus();
}

void GoodsPickerDialog::build() {
  auto* root = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* searchRow = new QHBoxLayout;
  const bool enterSearches = books::settingOn(QStringLiteral("cs_hcj"));
  auto* label5 = new QLabel(enterSearches ? QStringLiteral("输入商品编号或名称,回车查询：")
                                          : QStringLiteral("输入商品编号或名称查询商品："), this);
  label5->setObjectName(QStringLiteral("Label5"));
  tkey = new QLineEdit(this);
  tkey->setObjectName(QStringLiteral("tkey"));
  tkey->setToolTip(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
  platform::installKeyCharFilter(tkey);
  auto* btnSele = new QPushButton(QStringLiteral("加入所选商品"), this);
  btnSele->setObjectName(QStringLiteral("btnSele"));
  auto* btnAdd = new QPushButton(QStringLiteral("添加新商品"), this);
  btnAdd->setObjectName(QStringLiteral("btnAdd"));
  searchRow->addWidget(label5);
  searchRow->addWidget(tkey);
  searchRow->addWidget(btnSele);
  searchRow->addWidget(btnAdd);
  left->addLayout(searchRow);
  auto* optionRow = new QHBoxLayout;
  chkCk = new QCheckBox(QStringLiteral("只显示所选仓库的商品信息"), this);
  chkCk->setObjectName(QStringLiteral("chkCk"));
  // With operators bound to warehouses the warehouse limit is always on.
  chkCk->setChecked(isTrue(books::setting(QStringLiteral("cs_cgyh"))));
  chkCk->setEnabled(!isTrue(books::setting(QStringLiteral("cs_cgyh"))));
  chkGhs = new QCheckBox(QStringLiteral("只显示当前供货商的商品信息"), this);
  chkGhs->setObjectName(QStringLiteral("chkGhs"));
  tsl = new QLineEdit(QStringLiteral("1"), this);
  tsl->setObjectName(QStringLiteral("tsl"));
  tsl->setValidator(new QDoubleValidator(tsl));
  if (variant_.emphasisedDefaultQty) tsl->setStyleSheet(QStringLiteral("color: rgb(255,0,0); font-weight: bold;"));
  optionRow->addWidget(chkCk);
  optionRow->addWidget(chkGhs);
  auto* qtyLabel = new QLabel(variant_.defaultQtyCaption.isEmpty() ? QStringLiteral("默认添加数量：")
                                                                   : variant_.defaultQtyCaption,
                              this);
  optionRow->addWidget(qtyLabel);
  optionRow->addWidget(tsl);
  left->addLayout(optionRow);

  goodsPages = new QTabWidget(this);
  const auto makeList = [this](const char* name, GoodsListModel** model) {
    auto* view = new QTableView(this);
    view->setObjectName(QLatin1String(name));
    *model = new GoodsListModel(view);
    view->setModel(*model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(variant_.singleSelection ? QAbstractItemView::SingleSelection
                                                    : QAbstractItemView::ExtendedSelection);
    if (!variant_.priceCaption.isEmpty()) (*model)->setPriceCaption(variant_.priceCaption);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->horizontalHeader()->setSectionsClickable(true);
    connect(view->horizontalHeader(), &QHeaderView::sectionClicked, this, &GoodsPickerDialog::sortBy);
    connect(view, &QTableView::doubleClicked, this, [this] {
      if (books::settingOn(QStringLiteral("cs_tmzdsc"))) autoPick();
      else pickSelected();
    });
    return view;
  };
  cxGridView = makeList("cxGridView", &list1);
  goodsPages->addTab(cxGridView, QStringLiteral("商品清单"));
  auto* classPage = new QSplitter(this);
  tree = new ClassTreeView(classPage);
  cxGridGoods2View = makeList("cxGridGoods2View", &list2);
  classPage->addWidget(tree);
  classPage->addWidget(cxGridGoods2View);
  goodsPages->addTab(classPage, QStringLiteral("商品列表"));
  left->addWidget(goodsPages);
  root->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  cxGrid1View = new QTableWidget(0, StagedColumns, this);
  cxGrid1View->setObjectName(QStringLiteral("cxGrid1View"));
  QStringList captions;
  for (const char* c : kStagedCaptions) captions << QString::fromUtf8(c);
  if (!variant_.stagedPriceCaption.isEmpty()) captions[Price] = variant_.stagedPriceCaption;
  cxGrid1View->setHorizontalHeaderLabels(captions);
  cxGrid1View->setColumnHidden(TaxRate, !variant_.stagedTaxColumns);
  cxGrid1View->setColumnHidden(TaxPrice, !variant_.stagedTaxColumns);
  cxGrid1View->setSelectionBehavior(QAbstractItemView::SelectRows);
  right->addWidget(cxGrid1View);
  auto* buttons = new QHBoxLayout;
  const std::pair<const char*, const char*> names[] = {
      {"btnModi", "修改(F9)"}, {"btnDel", "删除(Del)"}, {"btnOK", "确定(F5)"}, {"btnCancel", "取消(Esc)"}};
  QList<QPushButton*> made;
  for (const auto& [name, caption] : names) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    buttons->addWidget(b);
    made << b;
  }
  right->addLayout(buttons);
  root->addLayout(right, 1);

  connect(made[0], &QPushButton::clicked, this, &GoodsPickerDialog::editStaged);
  connect(made[1], &QPushButton::clicked, this, &GoodsPickerDialog::deleteStaged);
  connect(made[2], &QPushButton::clicked, this, [this] {
    if (confirm()) accept();
  });
  connect(made[3], &QPushButton::clicked, this, &GoodsPickerDialog::reject);
  connect(btnSele, &QPushButton::clicked, this, &GoodsPickerDialog::pickSelected);
  connect(btnAdd, &QPushButton::clicked, this, [this] {
    const std::optional<QString> goods = dialogHooks().addGoods(this, request_.target);
    if (!goods || goods->isEmpty()) return;
    openEditor(editorRequest(LineEditMode::StageAdd, *goods, 0));
    reloadGoods();
    reloadStaging();
  });
  btnAdd->setVisible(hasPermission(QStringLiteral("qtcz"), 1));
  connect(chkCk, &QCheckBox::clicked, this, &GoodsPickerDialog::reloadGoods);
  connect(chkGhs, &QCheckBox::clicked, this, &GoodsPickerDialog::reloadGoods);
  connect(goodsPages, &QTabWidget::currentChanged, this, &GoodsPickerDialog::reloadGoods);
  connect(tree, &ClassTreeView::classChosen, this, &GoodsPickerDialog::reloadGoods);
  const auto filter = [this] {
    list1->setFilter(tkey->text().toUpper());
    list2->setFilter(tkey->text().toUpper());
  };
  if (enterSearches) connect(tkey, &QLineEdit::returnPressed, this, filter);
  else connect(tkey, &QLineEdit::textChanged, this, filter);
  connect(tkey, &QLineEdit::returnPressed, this, [this] { activeList()->setFocus(); });
  connect(cxGrid1View, &QTableWidget::cellChanged, this, &GoodsPickerDialog::stagedCellChanged);
  connect(cxGrid1View, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
    if (!variant_.editableStaging || !cellOfColumn(column)) editStaged();
    (void)row;
  });
  if (!variant_.warehouseOnlyCaption.isEmpty()) {
    chkCk->setText(variant_.warehouseOnlyCaption);
    chkCk->setChecked(false);
    chkCk->setEnabled(true);
  }
  if (!variant_.partnerOnlyCaption.isEmpty()) chkGhs->setText(variant_.partnerOnlyCaption);
  tree->load(goodsClassNodes());
  if (variant_.stageWithStock) {
    for (QWidget* w : {static_cast<QWidget*>(chkCk), static_cast<QWidget*>(chkGhs), static_cast<QWidget*>(tsl),
                       static_cast<QWidget*>(btnAdd)})
      w->hide();
    qtyLabel->hide();
  }
  if (!variant_.warehouseOnlyShown) chkCk->hide();
}

QTableView* GoodsPickerDialog::activeList() const {
  return goodsPages->currentIndex() == 0 ? cxGridView : cxGridGoods2View;
}

void GoodsPickerDialog::reloadGoods() {
  query_.warehouseOnly = chkCk->isChecked();
  query_.supplierOnly = chkGhs->isChecked();
  const bool classTab = goodsPages->currentIndex() == 1;
  query_.goodsClass = classTab ? tree->currentClass() : QString();
  const Statement s = variant_.goodsList ? variant_.goodsList(query_) : goodsListStatement(*request_.target.kind, query_);
  GoodsListModel* model = classTab ? list2 : list1;
  model->setRows(books::select(s.sql, s.params));
  model->setFilter(tkey->text().toUpper());
}

void GoodsPickerDialog::sortBy(int section) {
  const QString column = GoodsListModel::columnName(section);
  query_.descending = query_.sortColumn == column && !query_.descending;
  query_.sortColumn = column;
  reloadGoods();
}

void GoodsPickerDialog::reloadStaging() {
  filling_ = true;
  const QList<StagingArea::Row> rows = area_.rows();
  cxGrid1View->setRowCount(static_cast<int>(rows.size()));
  for (int i = 0; i < rows.size(); ++i) {
    const StagingArea::Row& r = rows[i];
    const LineValues& v = r.values;
    const QStringList cells{r.goodsName,           r.unit,
                            r.spec,                r.colour,
                            shownNumber(v.price),  shownNumber(v.qty),
                            shownNumber(v.taxRate), shownNumber(v.taxPrice),
                            shownNumber(v.discount), shownNumber(v.price * v.discount),
                            shownNumber(v.total)};
    for (int c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      if (!variant_.editableStaging || !cellOfColumn(c)) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      if (c == 0) item->setData(Qt::UserRole, r.id), item->setData(Qt::UserRole + 1, r.goodsCode);
      cxGrid1View->setItem(i, c, item);
    }
  }
  filling_ = false;
}

void GoodsPickerDialog::stagedCellChanged(int row, int column) {
  if (filling_) return;
  const std::optional<LineCell> cell = cellOfColumn(column);
  if (!cell) return;
  const qlonglong id = cxGrid1View->item(row, 0)->data(Qt::UserRole).toLongLong();
  area_.editCell(id, *cell, cxGrid1View->item(row, column)->text());
  reloadStaging();
  for (int r = 0; r < cxGrid1View->rowCount(); ++r)
    if (cxGrid1View->item(r, 0)->data(Qt::UserRole).toLongLong() == id) cxGrid1View->setCurrentCell(r, column);
}

QString GoodsPickerDialog::targetNumber() const {
  return request_.draft ? request_.draft->number() : request_.target.number;
}

LineEditRequest GoodsPickerDialog::editorRequest(LineEditMode mode, const QString& goods, qlonglong id) const {
  return LineEditRequest{request_.target, mode, goods, id, nullptr};
}

bool GoodsPickerDialog::openEditor(const LineEditRequest& request) {
  return variant_.editLine ? variant_.editLine(this, request) : dialogHooks().editLine(this, request);
}

void GoodsPickerDialog::pickSelected() {
  QTableView* view = activeList();
  auto* model = static_cast<GoodsListModel*>(view->model());
  if (model->rowCount() == 0) return;
  QStringList goods;
  for (const QModelIndex& index : view->selectionModel()->selectedRows()) goods << model->goodsCode(index.row());
  if (goods.isEmpty() && view->currentIndex().isValid()) goods << model->goodsCode(view->currentIndex().row());
  if (goods.isEmpty()) return;
  if (variant_.stageWithStock) {
    if (goods.size() >= 2) {
      QList<std::pair<QString, double>> picked;
      for (const QModelIndex& index : view->selectionModel()->selectedRows())
        picked.append({model->goodsCode(index.row()), model->stock(index.row())});
      variant_.stageWithStock(picked);
      reloadStaging();
      return;
    }
    openEditor(editorRequest(LineEditMode::StageAdd, goods.first(), 0));
    reloadStaging();
    tkey->setFocus();
    return;
  }
  const double qty = tsl->text().toDouble();
  if (const std::optional<QString> refusal = pickRefusal(static_cast<int>(goods.size()), qty, false)) {
    platform::info(*refusal);
    return;
  }
  const docs::DocumentKind& kind = *request_.target.kind;
  if (goods.size() >= 2) {
    if (variant_.stageWithDefault) {
      QList<std::pair<QString, double>> picked;
      for (const QModelIndex& index : view->selectionModel()->selectedRows())
        picked.append({model->goodsCode(index.row()), model->stock(index.row())});
      variant_.stageWithDefault(picked, qty);
    } else {
      stageBatch(area_, kind, targetNumber(), goods, qty, [](const QString& q) { return platform::ask(q); });
    }
    reloadStaging();
    return;
  }
  // One goods goes through the line editor, which stages it.
  if (area_.isDuplicate(kind, targetNumber(), goods.first()) && !platform::ask(kDuplicateQuestion)) return;
  openEditor(editorRequest(LineEditMode::StageAdd, goods.first(), 0));
  reloadStaging();
  tkey->setFocus();
}

void GoodsPickerDialog::autoPick() {
  QTableView* view = activeList();
  if (!view->currentIndex().isValid()) return;
  if (variant_.stageWithStock) {
    auto* model = static_cast<GoodsListModel*>(view->model());
    const int row = view->currentIndex().row();
    variant_.stageWithStock({{model->goodsCode(row), model->stock(row)}});
    reloadStaging();
    return;
  }
  const double qty = tsl->text().toDouble();
  if (const std::optional<QString> refusal = pickRefusal(1, qty, true)) {
    platform::info(*refusal);
    return;
  }
  auto* listed = static_cast<GoodsListModel*>(view->model());
  const QString goods = listed->goodsCode(view->currentIndex().row());
  if (variant_.stageWithDefault) {
    variant_.stageWithDefault({{goods, listed->stock(view->currentIndex().row())}}, qty);
    reloadStaging();
    return;
  }
  stageBatch(area_, *request_.target.kind, targetNumber(), {goods}, qty, [](const QString& q) { return platform::ask(q); });
  reloadStaging();
}

void GoodsPickerDialog::editStaged() {
  const int row = cxGrid1View->currentRow();
  if (row < 0) return;
  const QTableWidgetItem* item = cxGrid1View->item(row, 0);
  openEditor(editorRequest(LineEditMode::StageModify, item->data(Qt::UserRole + 1).toString(),
                                             item->data(Qt::UserRole).toLongLong()));
  reloadStaging();
  tkey->setFocus();
}

void GoodsPickerDialog::deleteStaged() {
  const int row = cxGrid1View->currentRow();
  if (row < 0) return;
  if (!platform::ask(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
  area_.remove(cxGrid1View->item(row, 0)->data(Qt::UserRole).toLongLong());
  reloadStaging();
}

bool GoodsPickerDialog::confirm() {
  if (area_.rowCount() > 0 && variant_.copyStaged) {
    variant_.copyStaged(request_);
    copied_ = true;
  } else if (area_.rowCount() > 0) {
    if (request_.target.page == docs::DocTarget::Page::Pending)
      area_.copyIntoPending(*request_.target.kind, request_.target.number);
    else
      area_.copyInto(*request_.draft);
    copied_ = true;
  }
  reloadStaging();
  return true;
}

void GoodsPickerDialog::reject() {
  if (area_.rowCount() > 0) {
    switch (platform::askYesNoCancel(variant_.closeQuestion)) {
      case platform::Answer::Yes:
        confirm();
        break;
      case platform::Answer::No:
        area_.clear();
        break;
      default:
        return;
    }
  }
  if (copied_) QDialog::accept();
  else QDialog::reject();
}

void GoodsPickerDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F5:
      if (confirm()) accept();
      return;
    case Qt::Key_F8:
      pickSelected();
      return;
    case Qt::Key_F9:
      editStaged();
      return;
    case Qt::Key_Delete:
      deleteStaged();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

}  // namespace documents::ui
