/*
 * Lets the operator collect goods for a document: the left side lists goods by the limits held in
 * query_, the right side shows the rows of the staging area area_. Picking one goods usually opens
 * the line editor, while picking several stages them in one go with the default quantity. Nothing
 * reaches the document until confirm copies the staged rows over. The right grid is only a copy of
 * area_, so each change to the staging has to be followed by reloadStaging, and the goods lists
 * are read to their end by finishLists before the staging is changed.
 */
#include "documents/ui/goodspicker.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "core/rights.h"
#include "documents/draftlines.h"
#include "documents/ui/classtree.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/screenfill.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/searchkeys.h"
#include "platform/ui/keyfilter.h"

namespace documents::ui {

using platform::grid::DataGrid;

namespace {

// The searched fields: the listed texts and the hidden short code and barcode.
const QStringList kSearchedFields{QStringLiteral("g_sn"),       QStringLiteral("g_name"), QStringLiteral("gg_name"),
                                  QStringLiteral("color_name"), QStringLiteral("g_jm"),   QStringLiteral("g_sptm")};

// Maps a staged column to its grid column. The field names have to match those reloadStaging
// fills, since the grid finds its values by field. Only the price column takes the variant's
// caption; a value outside the switch yields an empty column.
platform::grid::GridColumn stagedColumn(StagedColumn c, const QString& priceCaption) {
  using namespace columns;
  switch (c) {
    case StagedColumn::Name: return counted(text("g_name", "商品名称", 120));
    case StagedColumn::Unit: return text("dw_name", "单位", 50);
    case StagedColumn::Spec: return text("gg_name", "规格型号");
    case StagedColumn::Colour: return text("color_name", "颜色", 60);
    case StagedColumn::Price: {
      platform::grid::GridColumn price = number("ts_dj", "进价", M);
      if (!priceCaption.isEmpty()) price.caption = priceCaption;
      return price;
    }
    case StagedColumn::Qty: return number("ts_sl", "数量", Q, true);
    case StagedColumn::TaxRate: {
      platform::grid::GridColumn rate = number("ts_tax", "税率", N, false, 60);
      rate.displayFormat = QStringLiteral("0.0000");
      return rate;
    }
    case StagedColumn::TaxPrice: return number("ts_taxdj", "含税单价", M);
    case StagedColumn::Discount: {
      platform::grid::GridColumn discount = number("ts_dzl", "打折率", N, false, 60);
      discount.displayFormat = QStringLiteral("0.0000");
      return discount;
    }
    case StagedColumn::NetPrice: return number("zhj", "折后价", M);
    case StagedColumn::Total: return number("ts_zje", "总金额", M, true);
  }
  return {};
}

// The staged cells edited in place, by field ("ts_" and the cell's code).
std::optional<LineCell> cellOfField(const QString& field) {
  if (!field.startsWith(QLatin1String("ts_"))) return std::nullopt;
  return lineCellOfCode(field.mid(3));
}

// A right-button menu of a list: its items and what each does.
void popupMenu(QWidget* list, const QList<std::pair<QString, std::function<void()>>>& items) {
  // With this policy Qt builds the context menu from the widget's own actions, so adding them to
  // the list is all that is needed. The list is also their parent and deletes them.
  list->setContextMenuPolicy(Qt::ActionsContextMenu);
  for (const auto& [caption, action] : items) {
    auto* a = new QAction(caption, list);
    QObject::connect(a, &QAction::triggered, list, action);
    list->addAction(a);
  }
}

// The receipt's staged columns, the default.
const QList<StagedColumn> kReceiptStaged{StagedColumn::Name,     StagedColumn::Unit,     StagedColumn::Spec,
                                         StagedColumn::Colour,   StagedColumn::Price,    StagedColumn::Qty,
                                         StagedColumn::TaxRate,  StagedColumn::TaxPrice, StagedColumn::Discount,
                                         StagedColumn::NetPrice, StagedColumn::Total};


}  // namespace

// The order matters: query_ gets the warehouse and partner first, build creates the widgets that
// the reloads read, and the staging is cleared before it is shown.
GoodsPickerDialog::GoodsPickerDialog(const GoodsPickerVariant& variant, const GoodsPickRequest& request, QWidget* parent)
    : QDialog(parent), variant_(variant), request_(request), area_(loginState().operatorName, variant.stagingTable) {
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
  // Decides between searching on Enter and filtering while typing. The same flag picks the label's
  // text here and the wiring of the search box further down, so the two stay in agreement.
  const bool enterSearches = !variant_.searchAsTyped && books::settingOn(QStringLiteral("cs_hcj"));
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
  // No button is the dialog's default: Enter in the search box searches, it never picks.
  btnSele->setAutoDefault(false);
  btnAdd->setAutoDefault(false);
  for (int i = 0; i < variant_.hintLines.size(); ++i) {
    auto* hintRow = new QHBoxLayout;
    hintRow->addWidget(new QLabel(variant_.hintLines[i], this));
    // With newGoodsHint the add button sits at the end of the last hint line; otherwise it joins
    // the search row below.
    if (variant_.newGoodsHint && i == variant_.hintLines.size() - 1) hintRow->addWidget(btnAdd);
    hintRow->addStretch();
    left->addLayout(hintRow);
  }
  searchRow->addWidget(label5);
  searchRow->addWidget(tkey);
  searchRow->addWidget(btnSele);
  if (!variant_.newGoodsHint) searchRow->addWidget(btnAdd);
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

  // Builds one goods list for GoodsPages, so the full list and the class list share columns,
  // sorting, menu and picking. The price column starts out as g_jj and then takes the field and
  // caption of the variant; applyColumnVisibility has to address it through priceField for that
  // reason.
  const auto makeList = [this](QWidget* parent, const char* objectName) {
    using namespace columns;
    auto* grid = new DataGrid(parent);
    grid->setObjectName(QLatin1String(objectName));
    platform::grid::GridColumn price = number("g_jj", "参考进价", M);
    price.field = priceField();
    if (!variant_.priceCaption.isEmpty()) price.caption = variant_.priceCaption;
    platform::grid::GridColumn code = text("g_sn", "商品编号");
    platform::grid::GridColumn name = text("g_name", "商品名称", 140);
    name.summary = SummaryKind::Count;
    grid->setColumns({code, name, text("dw_name", "单位", 50), text("gg_name", "规格型号"),
                      text("color_name", "颜色", 60), price, number("kc_sl", "库存数", Q)});
    grid->setFooterText(QStringLiteral("g_sn"), QStringLiteral("商品数："));
    grid->setMultiSelect(!variant_.singleSelection);
    grid->setExternalSort(variant_.statementSort);
    // A sort request is answered by sortBy with a new statement, so the order covers the whole
    // result and not only the rows already read.
    if (variant_.statementSort) connect(grid, &DataGrid::sortRequested, this, &GoodsPickerDialog::sortBy);
    if (variant_.popupMenus) popupMenu(grid->view(), {{QStringLiteral("加入选中商品(&Z)"), [this] { pickSelected(); }}});
    // Routes the view's key presses through eventFilter, where Enter picks the goods.
    grid->view()->installEventFilter(this);
    connect(grid->view(), &QTableView::doubleClicked, this, [this] {
      // With cs_tmzdsc on, a double click stages the current goods at once with the default
      // quantity; otherwise it takes the usual way through pickSelected.
      if (books::settingOn(QStringLiteral("cs_tmzdsc"))) autoPick();
      else pickSelected();
    });
    return grid;
  };
  goodsPages = new GoodsPages({}, makeList, this);
  goodsPages->setObjectName(QStringLiteral("goodsPages"));
  // These members are shortcuts to the widgets GoodsPages holds; reloadGoods treats tab index 1 as
  // the class tab.
  cxGridView = goodsPages->list;
  tree = goodsPages->tree;
  cxGridGoods2View = goodsPages->classList;
  left->addWidget(goodsPages);
  if (!variant_.listChoices.isEmpty()) {
    // A bill picker: the goods types instead of the limits and the default quantity.
    for (QWidget* w : {static_cast<QWidget*>(chkCk), static_cast<QWidget*>(chkGhs), static_cast<QWidget*>(tsl),
                       static_cast<QWidget*>(qtyLabel)})
      w->hide();
    auto* choices = new QButtonGroup(this);
    for (int i = 0; i < variant_.listChoices.size(); ++i) {
      auto* radio = new QRadioButton(variant_.listChoices[i], this);
      radio->setObjectName(QStringLiteral("rChoice%1").arg(i));
      radio->setChecked(i == 0);
      choices->addButton(radio, i);
      optionRow->addWidget(radio);
    }
    optionRow->addStretch();
    // The button's id is its index in listChoices and becomes query_.choice. idClicked fires only
    // on a click, so checking the first button above does not start a reload.
    connect(choices, &QButtonGroup::idClicked, this, [this](int id) {
      query_.choice = id;
      reloadGoods();
    });
  }
  // previewGrid stays null for a variant without previewRows, and reloadPreview tests for that.
  // The preview follows both the current row and the tab, since each tab has a list and a current
  // row of its own.
  if (variant_.previewRows) {
    auto* caption = new QLabel(variant_.previewCaption, this);
    previewGrid = new DataGrid(this);
    previewGrid->setObjectName(QStringLiteral("cxGridPlView"));
    previewGrid->setColumns(variant_.previewColumns);
    left->addWidget(caption);
    left->addWidget(previewGrid);
    caption->setVisible(variant_.previewShown);
    previewGrid->setVisible(variant_.previewShown);
    for (DataGrid* list : {cxGridView, cxGridGoods2View})
      connect(list, &DataGrid::currentRowChanged, this, &GoodsPickerDialog::reloadPreview);
    connect(goodsPages, &QTabWidget::currentChanged, this, &GoodsPickerDialog::reloadPreview);
  }
  root->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  cxGrid1View = new DataGrid(this);
  cxGrid1View->setObjectName(QStringLiteral("cxGrid1View"));
  QList<platform::grid::GridColumn> staged;
  for (StagedColumn c : variant_.stagedColumns.isEmpty() ? kReceiptStaged : variant_.stagedColumns)
    staged << stagedColumn(c, variant_.stagedPriceCaption);
  // Removes the row count from the footer when the variant does not want it. This has to happen
  // before setColumns, which is given the finished list.
  if (!variant_.stagedRowCount)
    for (platform::grid::GridColumn& c : staged)
      if (c.summary == platform::grid::SummaryKind::Count) c.summary = platform::grid::SummaryKind::None;
  cxGrid1View->setColumns(staged);
  applyColumnVisibility();
  right->addWidget(cxGrid1View);
  auto* buttons = new QHBoxLayout;
  // The connections below address these buttons by position, made[0] to made[3], so a change of
  // order here must be repeated there.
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
    finishLists();
    const std::optional<QString> goods = dialogHooks().addGoods(this, request_.target);
    // Without a goods code nothing has been added and the handler stops. Otherwise the new goods
    // goes straight to the line editor, and the goods list is read again so that it can show the
    // new entry.
    if (!goods || goods->isEmpty()) return;
    openEditor(editorRequest(LineEditMode::StageAdd, *goods, 0));
    reloadGoods();
    reloadStaging();
  });
  // Must run before the block for stageWithStock further down: that one hides the button, and a
  // later setVisible(true) would bring it back.
  btnAdd->setVisible(hasPermission(QStringLiteral("qtcz"), 1) && variant_.listChoices.isEmpty());
  connect(chkCk, &QCheckBox::clicked, this, &GoodsPickerDialog::reloadGoods);
  connect(chkGhs, &QCheckBox::clicked, this, &GoodsPickerDialog::reloadGoods);
  connect(goodsPages, &QTabWidget::currentChanged, this, &GoodsPickerDialog::reloadGoods);
  connect(tree, &ClassTreeView::classChosen, this, &GoodsPickerDialog::reloadGoods);
  // Filters both lists, so the search text still applies when the operator changes tabs.
  const auto filter = [this] {
    cxGridView->filterContains(kSearchedFields, tkey->text());
    cxGridGoods2View->filterContains(kSearchedFields, tkey->text());
  };
  if (!enterSearches) connect(tkey, &QLineEdit::textChanged, this, filter);
  // The filter is handed over only when Enter is to search. While typing filters the lists,
  // textChanged already applies it and an empty function is passed instead.
  platform::grid::installSearchKeys(tkey, [this] { return activeGrid(); }, [this] { pickSelected(); },
                                    enterSearches ? std::function<void()>(filter) : std::function<void()>());
  if (variant_.popupMenus)
    popupMenu(cxGrid1View->view(), {{QStringLiteral("修改(&X)"), [this] { editStaged(); }},
                                    {QStringLiteral("删除(&Y)"), [this] { deleteStaged(); }},
                                    {QStringLiteral("删除全部(&Z)"), [this] { deleteAllStaged(); }}});
  connect(cxGrid1View, &DataGrid::cellEdited, this, &GoodsPickerDialog::stagedCellEdited);
  connect(cxGrid1View->view(), &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    const QString field = cxGrid1View->columns().value(index.column()).field;
    // An editable cell is edited in place; any other opens the line editor.
    if (variant_.editableStaging && cellOfField(field)) cxGrid1View->view()->edit(index);
    else editStaged();
  });
  // A variant with a caption of its own starts with the limit off and free to change. This
  // overrides the state taken from cs_cgyh above, so it has to come after it.
  if (!variant_.warehouseOnlyCaption.isEmpty()) {
    chkCk->setText(variant_.warehouseOnlyCaption);
    chkCk->setChecked(false);
    chkCk->setEnabled(true);
  }
  if (!variant_.partnerOnlyCaption.isEmpty()) chkGhs->setText(variant_.partnerOnlyCaption);
  tree->load(goodsClassNodes());
  // Variants that stage with the listed stock do not use the default quantity, so its field and
  // label go, along with the limits and the add button.
  if (variant_.stageWithStock) {
    for (QWidget* w : {static_cast<QWidget*>(chkCk), static_cast<QWidget*>(chkGhs), static_cast<QWidget*>(tsl),
                       static_cast<QWidget*>(btnAdd)})
      w->hide();
    qtyLabel->hide();
  }
  if (!variant_.warehouseOnlyShown) chkCk->hide();
}

// Combines the operator's price rights with the settings for tax, discount and colour. A column
// that is both a price and a tax or discount value needs both conditions: with tax on but prices
// hidden, ts_tax shows while ts_taxdj stays hidden. Sale variants check the sale price right and
// the "xs" settings, the others the cost price right and "cj".
void GoodsPickerDialog::applyColumnVisibility() {
  const LoginState& login = loginState();
  const bool prices = variant_.salePrices ? login.canSeeSalePrice : login.canSeeCostPrice;
  const QString side = variant_.salePrices ? QStringLiteral("xs") : QStringLiteral("cj");
  const bool tax = taxColumnsShown(side);
  const bool discount = isPriceFeatureOn(books::setting(QStringLiteral("cs_jhzk")), side);
  const bool colour = books::settingOn(QStringLiteral("cs_cs026"));
  // The lists show the purchase price (a cost) or the preset sale price.
  const bool listPrices = priceField() == QLatin1String("g_jj") ? login.canSeeCostPrice : login.canSeeSalePrice;
  for (DataGrid* list : {cxGridView, cxGridGoods2View}) {
    list->setColumnVisible(priceField(), listPrices && variant_.listChoices.isEmpty());
    list->setColumnVisible(QStringLiteral("color_name"), colour);
  }
  const std::pair<const char*, bool> staged[] = {
      {"ts_dj", prices},        {"ts_zje", prices},          {"ts_tax", tax},
      {"ts_taxdj", tax && prices}, {"ts_dzl", discount},     {"zhj", discount && prices},
      {"color_name", colour}};
  for (const auto& [field, visible] : staged) cxGrid1View->setColumnVisible(QLatin1String(field), visible);
  if (!variant_.editableStaging) return;
  // On the sales side the prices are edited in place only with cs_xgdj.
  QStringList editable{QStringLiteral("ts_sl"), QStringLiteral("ts_tax"), QStringLiteral("ts_dzl")};
  if (!variant_.salePrices || books::settingOn(QStringLiteral("cs_xgdj")))
    editable << QStringLiteral("ts_dj") << QStringLiteral("ts_taxdj");
  cxGrid1View->setEditableFields(editable);
}

DataGrid* GoodsPickerDialog::activeGrid() const { return goodsPages->activeList(); }

QTableView* GoodsPickerDialog::activeList() const { return activeGrid()->view(); }

QString GoodsPickerDialog::priceField() const {
  return variant_.listPriceField.isEmpty() ? QStringLiteral("g_jj") : variant_.listPriceField;
}

// Takes the limits from the widgets on each call, while the choice and the sort order stay in
// query_ from earlier clicks. Only the list of the current tab is filled; changing the tab calls
// this again for the other one. Outside the class tab the class is empty, so a class chosen
// earlier does not narrow the full list.
void GoodsPickerDialog::reloadGoods() {
  query_.warehouseOnly = chkCk->isChecked();
  query_.supplierOnly = chkGhs->isChecked();
  const bool classTab = goodsPages->currentIndex() == 1;
  query_.goodsClass = classTab ? tree->currentClass() : QString();
  if (classTab && query_.goodsClass.isEmpty()) {
    // No class chosen (an empty class tree): the class tab lists nothing.
    cxGridGoods2View->clear();
    return;
  }
  // A variant's own statement replaces the standard one. The document kind is dereferenced only
  // for the standard statement.
  const Statement s = variant_.goodsList ? variant_.goodsList(query_) : goodsListStatement(*request_.target.kind, query_);
  // The first rows show at once; the grid reads the rest while the operator looks (the search
  // in force applies to the new rows).
  streamGrid(classTab ? cxGridGoods2View : cxGridView, s);
  reloadPreview();
}

void GoodsPickerDialog::reloadPreview() {
  if (!previewGrid) return;
  DataGrid* list = activeGrid();
  // An empty list or one without a current row has no goods to look up, so the old preview is
  // removed instead of being left beside the wrong goods.
  if (list->rowCount() == 0 || list->currentRow() < 0) {
    previewGrid->clear();
    return;
  }
  fillGrid(previewGrid, variant_.previewRows(list->currentStr(QStringLiteral("g_sn"))));
}

// Reads the remaining rows of both streamed lists. Callers run it before they open an editor,
// change the staging or copy it, so that no list is still partly read at that point.
void GoodsPickerDialog::finishLists() {
  cxGridView->fetchAll();
  cxGridGoods2View->fetchAll();
}

void GoodsPickerDialog::sortBy(const QString& field, Qt::SortOrder order) {
  // The lists' statements name the price column by the purchase price's field.
  query_.sortColumn = field == priceField() ? QStringLiteral("g_jj") : field;
  // The order is kept in query_, so later reloads, for example after ticking a limit, keep the
  // operator's sorting.
  query_.descending = order == Qt::DescendingOrder;
  reloadGoods();
}

// Rebuilds the whole right grid from area_, so row positions and the current row must not be
// relied on afterwards. Code that needs the same line again has to find it by id, as
// stagedCellEdited does.
void GoodsPickerDialog::reloadStaging() {
  const QList<StagingArea::Row> rows = area_.rows();
  QList<QVariantList> cells;
  cells.reserve(rows.size());
  for (const StagingArea::Row& r : rows) {
    const LineValues& v = r.values;
    // The thirteen values have to stand in the order of the field names below. id and g_sn have no
    // visible column, but editing and deleting read them from the row. The price after discount is
    // calculated here: 50 at a discount of 0.9 gives 45.
    cells.append({r.id, r.goodsCode, r.goodsName, r.unit, r.spec, r.colour, v.price, v.qty, v.taxRate, v.taxPrice,
                  v.discount, v.price * v.discount, v.total});
  }
  static const QStringList fields{QStringLiteral("id"),       QStringLiteral("g_sn"),   QStringLiteral("g_name"),
                                  QStringLiteral("dw_name"),  QStringLiteral("gg_name"), QStringLiteral("color_name"),
                                  QStringLiteral("ts_dj"),    QStringLiteral("ts_sl"),  QStringLiteral("ts_tax"),
                                  QStringLiteral("ts_taxdj"), QStringLiteral("ts_dzl"), QStringLiteral("zhj"),
                                  QStringLiteral("ts_zje")};
  cxGrid1View->setRows(fields, cells);
}

// Takes one cell edited in place. The variant's rule may replace the typed text and add a message;
// without a rule the text goes on unchanged and no message appears. Fields that are not staged
// cells are ignored.
void GoodsPickerDialog::stagedCellEdited(const QVariant& rowKey, const QString& field, const QString& text) {
  const std::optional<LineCell> cell = cellOfField(field);
  if (!cell) return;
  const qlonglong id = rowKey.toLongLong();
  const CellVerdict verdict = variant_.stagedCellRule ? variant_.stagedCellRule(*cell, text) : CellVerdict{text};
  finishLists();
  area_.editCell(id, *cell, verdict.value);
  reloadStaging();
  // The reload has replaced the rows, so the edited one is located by its id and the cursor is put
  // back on the same field. If the row is gone, the cursor is left alone.
  const int row = cxGrid1View->locate(QStringLiteral("id"), id);
  const int column = [&] {
    for (int c = 0; c < cxGrid1View->columns().size(); ++c)
      if (cxGrid1View->columns().at(c).field == field) return c;
    return 0;
  }();
  if (row >= 0) cxGrid1View->view()->setCurrentIndex(cxGrid1View->view()->model()->index(row, column));
  // Shown last, so the operator already sees the value that was stored when reading why it differs
  // from the one typed.
  if (!verdict.message.isEmpty()) platform::info(verdict.message);
}

// A draft's own number takes precedence over the number in the target; the duplicate check and the
// batch staging both use this result.
QString GoodsPickerDialog::targetNumber() const {
  return request_.draft ? request_.draft->number() : request_.target.number;
}

// For StageAdd the callers pass id 0, since no staged row exists yet; for StageModify they pass
// the id of the row to change.
LineEditRequest GoodsPickerDialog::editorRequest(LineEditMode mode, const QString& goods, qlonglong id) const {
  return LineEditRequest{request_.target, mode, goods, id, nullptr};
}

bool GoodsPickerDialog::openEditor(const LineEditRequest& request) {
  // The variant's editor, if it has one, replaces the general hook. The callers here do not use
  // the result and simply reload the staging afterwards.
  return variant_.editLine ? variant_.editLine(this, request) : dialogHooks().editLine(this, request);
}

// Stages the selected goods of the visible list. One goods goes to the line editor, two or more
// are staged as a batch without it: three selected rows and a default quantity of 2 become one
// stageBatch call with three codes and the quantity 2.
void GoodsPickerDialog::pickSelected() {
  finishLists();
  DataGrid* grid = activeGrid();
  if (grid->rowCount() == 0) return;
  QList<int> rows = grid->selectedRows();
  // Without a selection the current row counts as picked, so Enter and F8 work with the cursor
  // alone.
  if (rows.isEmpty() && grid->currentRow() >= 0) rows << grid->currentRow();
  if (rows.isEmpty()) return;
  QStringList goods;
  QList<std::pair<QString, double>> picked;  // each goods with its listed stock
  for (int row : rows) {
    goods << grid->str(row, QStringLiteral("g_sn"));
    picked.append({goods.last(), grid->num(row, QStringLiteral("kc_sl"))});
  }
  // These variants take the listed stock along and have no default quantity, so they leave before
  // the quantity is read and checked.
  if (variant_.stageWithStock) {
    if (goods.size() >= 2) {
      variant_.stageWithStock(picked);
      reloadStaging();
      return;
    }
    openEditor(editorRequest(LineEditMode::StageAdd, goods.first(), 0));
    reloadStaging();
    tkey->setFocus();
    return;
  }
  // Text that is empty or no number becomes 0 here; pickRefusal then decides on the quantity
  // together with the number of goods.
  const double qty = tsl->text().toDouble();
  if (const std::optional<QString> refusal = pickRefusal(static_cast<int>(goods.size()), qty, false)) {
    platform::info(*refusal);
    return;
  }
  const docs::DocumentKind& kind = *request_.target.kind;
  if (goods.size() >= 2) {
    if (variant_.stageWithDefault) variant_.stageWithDefault(picked, qty);
    else stageBatch(area_, kind, targetNumber(), goods, qty, [](const QString& q) { return platform::ask(q); });
    reloadStaging();
    return;
  }
  // One goods goes through the line editor, which stages it.
  if (area_.isDuplicate(kind, targetNumber(), goods.first()) && !platform::ask(kDuplicateQuestion)) return;
  openEditor(editorRequest(LineEditMode::StageAdd, goods.first(), 0));
  reloadStaging();
  // A bill picker's candidates leave out what is staged.
  if (!variant_.listChoices.isEmpty()) reloadGoods();
  tkey->setFocus();
}

// Stages the current goods without opening the line editor. It looks at the current row only, even
// when several rows are selected, and calls the same staging routines as a batch, with a list of
// one.
void GoodsPickerDialog::autoPick() {
  finishLists();
  DataGrid* grid = activeGrid();
  const int row = grid->currentRow();
  if (row < 0) return;
  const QString goods = grid->str(row, QStringLiteral("g_sn"));
  const double stock = grid->num(row, QStringLiteral("kc_sl"));
  if (variant_.stageWithStock) {
    variant_.stageWithStock({{goods, stock}});
    reloadStaging();
    return;
  }
  const double qty = tsl->text().toDouble();
  if (const std::optional<QString> refusal = pickRefusal(1, qty, true)) {
    platform::info(*refusal);
    return;
  }
  if (variant_.stageWithDefault) variant_.stageWithDefault({{goods, stock}}, qty);
  else stageBatch(area_, *request_.target.kind, targetNumber(), {goods}, qty, [](const QString& q) { return platform::ask(q); });
  reloadStaging();
}

void GoodsPickerDialog::editStaged() {
  const int row = cxGrid1View->currentRow();
  if (row < 0) return;
  finishLists();
  // The goods code and the id come from fields of the row that have no visible column; the id
  // tells the editor which staged row to change, as the same goods may be staged more than once.
  openEditor(editorRequest(LineEditMode::StageModify, cxGrid1View->str(row, QStringLiteral("g_sn")),
                           cxGrid1View->value(row, QStringLiteral("id")).toLongLong()));
  reloadStaging();
  tkey->setFocus();
}

void GoodsPickerDialog::deleteStaged() {
  const int row = cxGrid1View->currentRow();
  if (row < 0) return;
  if (!platform::ask(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
  finishLists();
  const qlonglong id = cxGrid1View->value(row, QStringLiteral("id")).toLongLong();
  // A variant with its own removal replaces the plain one; it gets the same row id.
  if (variant_.removeStaged) variant_.removeStaged(id);
  else area_.remove(id);
  reloadStaging();
  // A bill picker's list omits staged goods, so it is read again to offer the removed one once
  // more.
  if (!variant_.listChoices.isEmpty()) reloadGoods();
}

void GoodsPickerDialog::deleteAllStaged() {
  if (cxGrid1View->rowCount() == 0) return;
  if (!platform::ask(QStringLiteral("您确定要删除当前全部商品吗！"))) return;
  finishLists();
  area_.clear();
  reloadStaging();
}

// Copies the staged rows to their destination: the variant's copyStaged comes first, then a
// pending document by its number, then the draft. An empty staging copies nothing and still
// returns true, so F5 closes the dialog in that case too. copied_ records for reject that the copy
// step was run.
bool GoodsPickerDialog::confirm() {
  finishLists();
  if (area_.rowCount() > 0 && variant_.copyStaged) {
    variant_.copyStaged(request_);
    copied_ = true;
  } else if (area_.rowCount() > 0) {
    if (request_.target.page == docs::DocTarget::Page::Pending) {
      // A document checked or deleted meanwhile takes nothing; the screen reads its list again.
      const PendingCopy copy = area_.copyIntoPending(*request_.target.kind, request_.target.number);
      if (copy.refused()) platform::info(copy.refusal);
    } else {
      // For any page other than Pending the request has to carry a draft, because it is
      // dereferenced here.
      area_.copyInto(*request_.draft);
    }
    copied_ = true;
  }
  reloadStaging();
  return true;
}

// Overrides the dialog's own reject, so Esc and the cancel button both pass through the question.
// Yes copies the staged rows, No discards them, and any other answer leaves the dialog open with
// its rows. With nothing staged no question is asked.
void GoodsPickerDialog::reject() {
  if (area_.rowCount() > 0) {
    switch (platform::askYesNoCancel(variant_.closeQuestion)) {
      case platform::Answer::Yes:
        confirm();
        break;
      case platform::Answer::No:
        finishLists();
        area_.clear();
        break;
      default:
        return;
    }
  }
  // After a copy the dialog ends as accepted although it was cancelled, so the caller learns that
  // the document may have changed.
  if (copied_) QDialog::accept();
  else QDialog::reject();
}

bool GoodsPickerDialog::eventFilter(QObject* watched, QEvent* event) {
  // Covers the views of both goods lists and the Enter keys of the main block and the number pad.
  // Returning true stops the key here, so the view does not handle it as well.
  if (event->type() == QEvent::KeyPress && (watched == cxGridView->view() || watched == cxGridGoods2View->view())) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      pickSelected();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Receives the keys the focused widget has not used itself. In the search box, Delete therefore
// still removes a character and does not reach deleteStaged. Esc falls to the default branch,
// where QDialog calls reject.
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
