/*
 * Builds the goods picker dialog and keeps its lists in step with the operator's staged rows. A
 * derived picker supplies the statements for the lists and the pick and confirm steps; the code
 * here fills the grids from them, filters the goods and edits or drops staged rows. The staged
 * rows are kept outside the dialog under the operator's name, so the lower grid only mirrors them
 * and is read again after each edit or deletion made here. The constructor loads no data, because
 * the pure virtual statements cannot be reached until the derived object exists; start() does that
 * afterwards.
 */
#include "documents/ui/stockpicker.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "core/smallroutines.h"
#include "documents/stagingarea.h"
#include "documents/ui/classtree.h"
#include "documents/ui/screenfill.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/searchkeys.h"
#include "platform/ui/keyfilter.h"

using platform::grid::DataGrid;

namespace documents::ui {

// The setting is read once, while the layout is built, so a picker that is already open keeps its
// search mode. The column lists are left empty for the caller to fill.
StockPickerLayout settingSearchLayout(const QString& objectName, const QString& caption) {
  StockPickerLayout l;
  l.objectName = objectName;
  l.caption = caption;
  l.enterSearches = books::settingOn(QStringLiteral("cs_hcj"));
  if (l.enterSearches) l.searchCaption = QStringLiteral("输入商品编号或名称,回车查询：");
  return l;
}

StockGoodsPicker::StockGoodsPicker(const StockPickerLayout& layout, QWidget* parent)
    : QDialog(parent), searchColumns_(layout.searchColumns), closeQuestion_(layout.closeQuestion) {
  setObjectName(layout.objectName);
  setWindowTitle(layout.caption);
  auto* page = new QVBoxLayout(this);
  auto* search = new QHBoxLayout;
  search->addWidget(new QLabel(layout.searchCaption, this));
  tkey = new QLineEdit(this);
  tkey->setObjectName(QStringLiteral("tkey"));
  tkey->setToolTip(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
  platform::installKeyCharFilter(tkey);
  search->addWidget(tkey, 1);
  if (layout.defaultQuantity) {
    search->addWidget(new QLabel(QStringLiteral("默认添加数量："), this));
    tsl = new QLineEdit(QStringLiteral("1"), this);
    tsl->setObjectName(QStringLiteral("tsl"));
    search->addWidget(tsl);
  }
  btnSele = new QPushButton(QStringLiteral("加入所选商品"), this);
  btnSele->setObjectName(QStringLiteral("btnSele"));
  // Without this QDialog would treat the button as an auto-default one, and Enter in the search
  // box could click it besides searching.
  btnSele->setAutoDefault(false);
  search->addWidget(btnSele);
  page->addLayout(search);

  goodsPages = new GoodsPages({}, [&](QWidget* parent, const char* name) {
    auto* g = new DataGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setColumns(layout.goodsColumns);
    g->setMultiSelect(layout.defaultQuantity);
    return g;
  }, this);
  cxGridView = goodsPages->list;
  DBTreeView = goodsPages->tree;
  cxGridGoods2View = goodsPages->classList;
  page->addWidget(goodsPages, 2);
  page->addWidget(new QLabel(QStringLiteral("所选商品"), this));
  cxGrid1View = new DataGrid(this);
  cxGrid1View->setObjectName(QStringLiteral("cxGrid1View"));
  cxGrid1View->setColumns(layout.stagedColumns);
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

  connect(DBTreeView, &documents::ui::ClassTreeView::classChosen, this, [this](const QString& goodsClass) {
    documents::ui::fillGrid(cxGridGoods2View, goodsRows(goodsClass));
    filterGoods();
  });
  connect(goodsPages, &QTabWidget::currentChanged, this, [this] { filterGoods(); });
  // Copied into a local because the handler outlives `layout`, which is only a reference for the
  // time of the constructor.
  const bool enterOnly = layout.enterSearches;
  connect(tkey, &QLineEdit::textChanged, this, [this, enterOnly] {
    if (!enterOnly) filterGoods();
  });
  // The list is handed over as a callback, so the keys follow whichever page is shown at that
  // moment.
  platform::grid::installSearchKeys(tkey, [this] { return activeList(); }, [this] { pickSelected(); },
                                    [this] { filterGoods(); });
  connect(btnSele, &QPushButton::clicked, this, [this] { pickSelected(); });
  connect(btnModi, &QPushButton::clicked, this, [this] { editStaged(); });
  connect(cxGrid1View, &DataGrid::rowActivated, this, [this] { editStaged(); });
  connect(btnDel, &QPushButton::clicked, this, [this] { deleteStaged(); });
  connect(btnOK, &QPushButton::clicked, this, [this] { confirm(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Staged rows are dropped before anything is read, so reloadStaged() cannot show leftovers.
void StockGoodsPicker::start() {
  clearStaged();
  documents::ui::fillGrid(cxGridView, goodsRows({}));
  DBTreeView->load(documents::goodsClassNodes());
  // An empty class code would fetch every goods, so the class list is filled only when the tree
  // has a current class.
  if (!DBTreeView->currentClass().isEmpty())
    documents::ui::fillGrid(cxGridGoods2View, goodsRows(DBTreeView->currentClass()));
  reloadStaged();
  tkey->setFocus();
}

void StockGoodsPicker::editStaged() {
  if (!openStagedEditor || cxGrid1View->rowCount() == 0) return;
  openStagedEditor(cxGrid1View->currentStr(QStringLiteral("g_sn")), cxGrid1View->currentValue(QStringLiteral("id")).toLongLong());
  reloadStaged();
}

// An override has to drop all that its stagedRows() lists, since both start() and a "No" in
// reject() rely on it.
void StockGoodsPicker::clearStaged() { clearOperatorTempRows(); }

void StockGoodsPicker::removeStaged(qlonglong id) { documents::StagingArea(loginState().operatorName).remove(id); }

// Only the shown list is filtered, which is why a page change filters again. Typing " ab12 "
// searches for "AB12".
void StockGoodsPicker::filterGoods() {
  activeList()->filterContains(searchColumns_, tkey->text().trimmed().toUpper());
}

void StockGoodsPicker::reloadStaged() { documents::ui::fillGrid(cxGrid1View, stagedRows()); }

DataGrid* StockGoodsPicker::activeList() const { return goodsPages->activeList(); }

void StockGoodsPicker::deleteStaged() {
  if (cxGrid1View->rowCount() == 0) return;
  if (!platform::ask(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
  removeStaged(cxGrid1View->currentValue(QStringLiteral("id")).toLongLong());
  reloadStaged();
}

// The cancel button, Esc and closing the window all end here. After Yes the dialog closes only if
// confirm() closes it; its result is not looked at, so a refused confirmation leaves the picker
// open with its rows.
void StockGoodsPicker::reject() {
  if (cxGrid1View->rowCount() > 0) {
    switch (platform::askYesNoCancel(closeQuestion_)) {
      case platform::Answer::Yes:
        confirm();
        return;
      case platform::Answer::No:
        clearStaged();
        break;
      default:
        return;
    }
  }
  QDialog::reject();
}

// Keys the focused widget has already used do not arrive here. Esc goes on to QDialog, which calls
// reject().
void StockGoodsPicker::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F5:
      confirm();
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
