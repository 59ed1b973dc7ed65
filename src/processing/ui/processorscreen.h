#pragma once
#include <QList>
#include <QString>

#include "core/documentkinds.h"
#include "documents/ui/documentscreen.h"
#include "platform/ui/grid/gridcolumn.h"

class QLabel;
namespace platform::grid {
class DataGrid;
}

// What the outsourcing screens (orders and receipts) share on the stock documents' frame: the
// processor chosen on the supplier panel, the tabs named after the kind's document and the
// pending note.
namespace processing::ui {

// The screen of the kind: caption, the entry and pending tabs after the kind's name, the
// processor ("外发厂商：") on the supplier panel without the supplier type, the date's caption
// "开单日期：", the picker button's caption, the entry, pending and lower pending columns (the
// pending list also serves the document table view).
documents::ui::DocumentScreenDescriptor processorScreenDescriptor(
    const docs::DocumentKind& kind, const QString& className, const QString& caption, const QString& addOldCaption,
    const QList<platform::grid::GridColumn>& lineColumns, const QList<platform::grid::GridColumn>& pendingColumns,
    const QList<platform::grid::GridColumn>& lowerColumns);

// The label beside "单据的配料信息：" (named LabelDjh): the focused pending row's number and
// product, following every reload of the material list below it.
void followPendingProduct(QLabel* label, platform::grid::DataGrid* pending, platform::grid::DataGrid* materials);

}  // namespace processing::ui
