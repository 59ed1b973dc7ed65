#include "inventory/ui/kcdb_add.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/loginstate.h"
#include "core/smallroutines.h"
#include "documents/stagingarea.h"
#include "documents/ui/classtree.h"
#include "inventory/ui/kcdb_sele.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/modalhost.h"
#include "purchasing/ui/gridcolumns.h"
#include "purchasing/ui/screenfill.h"

using platform::grid::DataGrid;

TF_Kcdb_Add::TF_Kcdb_Add(const TransferPickTarget& target, QWidget* parent) : QDialog(parent), target_(target) {
  using namespace purchasing::ui::columns;
  setObjectName(QStringLiteral("TF_Kcdb_Add"));
  setWindowTitle(QStringLiteral("增加商品(库存调拨)"));
  auto* page = new QVBoxLayout(this);
  auto* search = new QHBoxLayout;
  search->addWidget(new QLabel(QStringLiteral("输入商品编号或名称查询商品："), this));
  tkey = new QLineEdit(this);
  tkey->setObjectName(QStringLiteral("tkey"));
  tkey->setToolTip(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
  platform::installKeyCharFilter(tkey);
  search->addWidget(tkey, 1);
  search->addWidget(new QLabel(QStringLiteral("默认添加数量："), this));
  tsl = new QLineEdit(QStringLiteral("1"), this);
  tsl->setObjectName(QStringLiteral("tsl"));
  search->addWidget(tsl);
  btnSele = new QPushButton(QStringLiteral("加入所选商品"), this);
  btnSele->setObjectName(QStringLiteral("btnSele"));
  search->addWidget(btnSele);
  page->addLayout(search);

  const bool salePrices = inventory::transferPriceBasis() == inventory::TransferPrice::SalePrice;
  const bool purchasePrices = inventory::transferPriceBasis() == inventory::TransferPrice::PurchasePrice;
  const LoginState& s = loginState();
  goodsPages = new QTabWidget(this);
  QList<platform::grid::GridColumn> goods{counted(text("g_sn", "商品编号", 90)), text("g_name", "商品名称", 160),
                                           text("dw_name", "单位", 50), text("gg_name", "规格型号"),
                                           text("color_name", "颜色", 60), number("kc_cbj", "单价", M),
                                           number("g_jj", "单价", M), number("g_sj", "售价", M),
                                           number("kc_sl", "库存量", Q)};
  for (const char* f : {"g_sptm", "g_jm", "ck_sn"}) goods << hidden(f);
  const auto goodsGrid = [&](QWidget* parent, const char* name) {
    auto* g = new DataGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setColumns(goods);
    g->setColumnVisible(QStringLiteral("kc_cbj"), !salePrices && !purchasePrices && s.canSeeCostPrice);
    g->setColumnVisible(QStringLiteral("g_jj"), purchasePrices && s.canSeeCostPrice);
    g->setColumnVisible(QStringLiteral("g_sj"), salePrices && s.canSeeSalePrice);
    g->setMultiSelect(true);
    connect(g, &DataGrid::rowActivated, this, [this] { pickSelected(); });
    return g;
  };
  cxGridView = goodsGrid(goodsPages, "cxGridView");
  goodsPages->addTab(cxGridView, QStringLiteral("商品清单"));
  auto* classPage = new QSplitter(goodsPages);
  DBTreeView = new documents::ui::ClassTreeView(classPage);
  DBTreeView->setObjectName(QStringLiteral("DBTreeView"));
  cxGridGoods2View = goodsGrid(classPage, "cxGridGoods2View");
  classPage->addWidget(DBTreeView);
  classPage->addWidget(cxGridGoods2View);
  goodsPages->addTab(classPage, QStringLiteral("商品列表"));
  DBTreeView->load(documents::goodsClassNodes());
  connect(DBTreeView, &documents::ui::ClassTreeView::classChosen, this, [this](const QString& goodsClass) {
    purchasing::ui::fillGrid(cxGridGoods2View, inventory::transferGoodsList({target_.source.warehouse, goodsClass}));
  });
  page->addWidget(goodsPages, 2);
  page->addWidget(new QLabel(QStringLiteral("所选商品"), this));
  cxGrid1View = new DataGrid(this);
  cxGrid1View->setObjectName(QStringLiteral("cxGrid1View"));
  cxGrid1View->setColumns({counted(text("g_name", "商品名称", 160)), text("dw_name", "单位", 50),
                           text("gg_name", "规格型号"), text("color_name", "颜色", 60), number("ts_dj", "单价", M),
                           number("ts_dzl", "售价", M), number("ts_sl", "数量", Q, true),
                           number("ts_zje", "总金额", M, true), text("g_xlh", "序列号"), hidden("id"), hidden("g_sn")});
  cxGrid1View->setColumnVisible(QStringLiteral("ts_dj"), !salePrices && s.canSeeCostPrice);
  cxGrid1View->setColumnVisible(QStringLiteral("ts_dzl"), salePrices && s.canSeeSalePrice);
  page->addWidget(cxGrid1View, 1);
  auto* buttons = new QHBoxLayout;
  const auto add = [&](QPushButton*& b, const char* name, const char* caption) {
    b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    buttons->addWidget(b);
  };
  add(btnModi, "btnModi", "修改(F9)");
  add(btnDel, "btnDel", "删除(Del)");
  buttons->addStretch();
  add(btnOK, "btnOK", "确定(F5)");
  add(btnCancel, "btnCancel", "取消(Esc)");
  page->addLayout(buttons);

  connect(tkey, &QLineEdit::textChanged, this, [this](const QString& t) {
    activeList()->filterContains({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"),
                                  QStringLiteral("g_sptm"), QStringLiteral("gg_name")},
                                 t.trimmed().toUpper());
  });
  connect(btnSele, &QPushButton::clicked, this, [this] { pickSelected(); });
  connect(btnModi, &QPushButton::clicked, this, [this] { editStaged(); });
  connect(cxGrid1View, &DataGrid::rowActivated, this, [this] { editStaged(); });
  connect(btnDel, &QPushButton::clicked, this, [this] { deleteStaged(); });
  connect(btnOK, &QPushButton::clicked, this, [this] { confirm(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });

  clearOperatorTempRows();
  purchasing::ui::fillGrid(cxGridView, inventory::transferGoodsList({target.source.warehouse, {}}));
  reloadStaged();
  tkey->setFocus();
}

double TF_Kcdb_Add::defaultQty() const {
  double qty = 0;
  platform::readNumber(tsl->text(), &qty);
  return qty;
}

void TF_Kcdb_Add::reloadStaged() {
  purchasing::ui::fillGrid(cxGrid1View, inventory::stagedTransferRows(loginState().operatorName));
}

DataGrid* TF_Kcdb_Add::activeList() const {
  return goodsPages->currentIndex() == 1 ? cxGridGoods2View : cxGridView;
}

void TF_Kcdb_Add::pickSelected() {
  DataGrid* list = activeList();
  QList<int> rows = list->selectedRows();
  if (rows.isEmpty() && list->currentRow() >= 0) rows << list->currentRow();
  if (rows.isEmpty()) return;
  if (const std::optional<QString> refusal = documents::pickRefusal(static_cast<int>(rows.size()), defaultQty(), false)) {
    platform::info(*refusal);
    return;
  }
  if (rows.size() == 1) {
    TF_Kcdb_Sele editor({TransferEditRequest::Mode::StageAdd, list->str(rows.first(), QStringLiteral("g_sn")), 0,
                         target_.source},
                        this);
    platform::showModal(&editor);
  } else {
    QList<inventory::GoodsStock> goods;
    for (int r : rows) goods.append({list->str(r, QStringLiteral("g_sn")), list->num(r, QStringLiteral("kc_sl"))});
    inventory::stageTransferGoods(goods, defaultQty(), target_.source, loginState().operatorName,
                                  [](const QString& m) { platform::info(m); },
                                  [](const QString& q) { return platform::ask(q); });
  }
  reloadStaged();
  tkey->setFocus();
}

void TF_Kcdb_Add::editStaged() {
  if (cxGrid1View->rowCount() == 0) return;
  TF_Kcdb_Sele editor({TransferEditRequest::Mode::StageModify, cxGrid1View->currentStr(QStringLiteral("g_sn")),
                       cxGrid1View->currentValue(QStringLiteral("id")).toLongLong(), target_.source},
                      this);
  platform::showModal(&editor);
  reloadStaged();
}

void TF_Kcdb_Add::deleteStaged() {
  if (cxGrid1View->rowCount() == 0) return;
  if (!platform::ask(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
  documents::StagingArea(loginState().operatorName).remove(cxGrid1View->currentValue(QStringLiteral("id")).toLongLong());
  reloadStaged();
}

bool TF_Kcdb_Add::confirm() {
  if (target_.draft)
    inventory::copyStagedIntoDraft(*target_.draft);
  else if (!target_.pendingNumber.isEmpty())
    inventory::copyStagedIntoPending(target_.pendingNumber, loginState().operatorName);
  copied_ = true;
  QDialog::accept();
  return true;
}

void TF_Kcdb_Add::reject() {
  if (cxGrid1View->rowCount() > 0) {
    switch (platform::askYesNoCancel(QStringLiteral("所选商品还未保存，是否保存？"))) {
      case platform::Answer::Yes:
        confirm();
        return;
      case platform::Answer::No:
        clearOperatorTempRows();
        break;
      default:
        return;
    }
  }
  QDialog::reject();
}

void TF_Kcdb_Add::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F5:
      confirm();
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
