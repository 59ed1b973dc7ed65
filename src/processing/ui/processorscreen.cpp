/*
 * Builds the part that the outsourcing order and receipt screens have in common on top of the
 * stock document frame. A descriptor made from the document kind settles captions, panels and
 * columns before construction, and the constructor then adjusts the widgets the frame has made.
 * The query for the material list is handed in by the derived screen as a function pointer with a
 * column name. The pending list's current row feeds both that query and the label above the
 * materials, and the two product entries end in methods the derived screen implements.
 */
#include "processing/ui/processorscreen.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "core/bookslinks.h"
#include "core/lookups.h"
#include "documents/ui/screenfill.h"
#include "processing/outsourcingorders.h"

#include "documents/ui/partnerpanel.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/gridmodel.h"

namespace processing::ui {

using platform::grid::GridColumn;

// Starts from the kind's general descriptor and overwrites what differs here, so a field not
// assigned below keeps the value from kindScreenDescriptor().
documents::ui::DocumentScreenDescriptor processorScreenDescriptor(const docs::DocumentKind& kind, const QString& className,
                                                                  const QString& caption, const QString& addOldCaption,
                                                                  const QList<GridColumn>& lineColumns,
                                                                  const QList<GridColumn>& pendingColumns,
                                                                  const QList<GridColumn>& lowerColumns) {
  const QString name = QString::fromUtf8(kind.name);
  documents::ui::DocumentScreenDescriptor s = documents::ui::kindScreenDescriptor(kind, className);
  s.caption = caption;
  s.entryCaption = name;
  s.pendingCaption = QStringLiteral("待审核") + name;
  s.partnerCaption = QStringLiteral("外发厂商：");
  s.partnerPanel = documents::ui::supplierPanelDescriptor();
  // 编号, 供货商名称, 联系人, 联系电话, 联系地址: no supplier type.
  s.partnerPanel.columns.removeIf([](const GridColumn& c) { return c.field == QLatin1String("ghs_type"); });
  s.partnerPicker = documents::ui::supplierPickerDescriptor();
  s.warehouseCaption = QStringLiteral("收货仓库：");
  s.dateCaption = QStringLiteral("开单日期：");
  s.addOldCaption = addOldCaption;
  s.lineColumns = lineColumns;
  s.pendingColumns = pendingColumns;
  s.pendingLineColumns = lowerColumns;
  s.pendingLinesCaption = QStringLiteral("单据的配料信息：");
  s.pendingNote = QStringLiteral("“待审核”的") + name +
                  QStringLiteral("只有变成“已审核”状态后，\n才能使库存量、账务等信息发生变化。“已审核”状态\n"
                                 "的单据不允许再修改，“待审核”的允许修改。");
  // Assigning a whole list replaces the views the general descriptor may have brought, leaving the
  // document table as the one query view. It reuses pendingColumns, so a column added for the
  // pending list appears here too.
  s.queryViews = {{QStringLiteral("rDjb"), QStringLiteral("单据表"), QStringLiteral("cxGridDjbView"), pendingColumns,
                   QString(), {}}};
  return s;
}

void followPendingProduct(QLabel* label, platform::grid::DataGrid* pending, platform::grid::DataGrid* materials) {
  label->setObjectName(QStringLiteral("LabelDjh"));
  label->show();
  // The trigger is the material list's reset, not a row change in the pending list, so the label
  // changes together with the lines it describes. The label is the context object and ends the
  // connection when destroyed; the pending grid is a plain captured pointer and must live as long.
  // A row with gl_djh "A1" and g_name "Cup" gives "A1 Cup"; no current row gives an empty text.
  QObject::connect(materials->model(), &QAbstractItemModel::modelReset, label, [label, pending] {
    label->setText(pending->currentRow() < 0 ? QString()
                                             : pending->currentStr(QStringLiteral("gl_djh")) + QLatin1Char(' ') +
                                                   pending->currentStr(QStringLiteral("g_name")));
  });
}

ProcessorScreen::ProcessorScreen(documents::ui::DocumentScreenDescriptor desc,
                                 const documents::ui::StockDocumentRules& rules, const documents::ui::ScreenRights& rights,
                                 PendingMaterials materials, QWidget* parent)
    : StockDocumentScreen(std::move(desc), rules, parent), materials_(materials) {
  setActionRights(rights);
  // Products are chosen by the picker, never scanned; only the pending list has a pop-up menu.
  dropBarcodeToggle();
  dropLineMenus();
  // The processor is the partner.
  tghs->show();
  btnSeleGhs->show();
  // The pending list is searched by goods, not by processor.
  if (auto* pickPartner = cxTab2->findChild<QToolButton*>(QStringLiteral("btnSearchGhs"))) pickPartner->hide();
  followPendingProduct(ghsname, cxGrid2View, cxGrid3View);
  // After the stock frame's check and delete, the products' own entries.
  actModiProduct = pendingMenu->addAction(QStringLiteral("修改商品(&W)"), this, [this] { modifyPendingProduct(); });
  // The lambdas put off the pure virtual calls until an entry is triggered, when the derived
  // screen is fully constructed. Called directly from this constructor, the methods would not
  // reach the override.
  actDeleProduct = pendingMenu->addAction(QStringLiteral("删除商品(&X)"), this, [this] { deletePendingProductAsked(); });
}

// The number passed in is ignored: a pending row stands for an order and a product, so both keys
// are read from the current row. The derived screen must supply `rows`, which has no default
// query.
Statement ProcessorScreen::pendingLineRows(const QString&) const {
  return materials_.rows(cxGrid2View->currentStr(QString::fromLatin1(materials_.orderField)),
                         cxGrid2View->currentStr(QStringLiteral("g_sn")));
}

// The code and the shown name are set together, so that the field does not name one processor
// while currentSupplierSn holds another.
void ProcessorScreen::startWithDefaultProcessor() {
  partnerPanel->hide();
  partnerOrderChanged(0);
  currentSupplierSn = defaultSupplierSn();
  tghs->setText(defaultSupplierName());
}

// The order argument is unused: whatever order is picked, the same list of active processors is
// loaded again.
void ProcessorScreen::partnerOrderChanged(int) { documents::ui::fillGrid(partnerPanel->grid(), activeProcessors()); }

bool ProcessorScreen::isActionVisible(documents::ui::DocAction action) const {
  // The processor is chosen on the supplier panel.
  if (action == documents::ui::DocAction::ChoosePartner) return true;
  return StockDocumentScreen::isActionVisible(action);
}

}  // namespace processing::ui
