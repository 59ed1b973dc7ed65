#pragma once
#include <QList>
#include <QString>

#include "core/documentkinds.h"
#include "documents/ui/documentscreen.h"
#include "documents/ui/stockscreen.h"
#include "platform/ui/grid/gridcolumn.h"

class QAction;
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

// The material lines below the pending list: those of the current row's order (the row's
// `orderField`) and product.
struct PendingMaterials {
  Statement (*rows)(const QString& order, const QString& goods) = nullptr;
  const char* orderField = "gl_djh";
};

// The outsourcing screens' frame: the screen's rights; the processor (tghs) chosen on the
// supplier panel, no barcode panel; the pending list searched by goods, its number and product
// over the material list, and its own product entries "修改商品(&W)" and "删除商品(&X)" (the
// view moves to V).
class ProcessorScreen : public documents::ui::StockDocumentScreen {
  Q_OBJECT
 public:
  ProcessorScreen(documents::ui::DocumentScreenDescriptor desc, const documents::ui::StockDocumentRules& rules,
                  const documents::ui::ScreenRights& rights, PendingMaterials materials, QWidget* parent = nullptr);

  QString currentSupplierSn;
  QAction* actModiProduct = nullptr;  // "修改商品(&W)"
  QAction* actDeleProduct = nullptr;  // "删除商品(&X)"

 protected:
  // "修改商品(&W)" and "删除商品(&X)" of the pending list.
  virtual void modifyPendingProduct() = 0;
  virtual void deletePendingProductAsked() = 0;
  Statement pendingLineRows(const QString& number) const override;
  void entryPartnerChosen(const QString& code) override { currentSupplierSn = code; }
  void partnerOrderChanged(int order) override;
  bool offersBarcodePanel() const override { return false; }
  bool isActionVisible(documents::ui::DocAction action) const override;
  // A fresh entry starts on the default processor, the supplier panel closed.
  void startWithDefaultProcessor();

 private:
  PendingMaterials materials_;
};

}  // namespace processing::ui
