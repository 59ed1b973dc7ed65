#pragma once
#include "documents/ui/draftscreen.h"
#include "sales/deliveries.h"
#include "sales/deliveryqueries.h"

// What the sales document screens (orders, deliveries, returns) share on the draft frame: the
// customer of the entry tab with its salesmen and panels, the outgoing warehouse and receiving
// account lists, the fresh document, and the entry values every sales save reads alike.
namespace sales::ui {

// A sales kind's lists and pending deletes, as the draft frame asks for them.
struct SalesDraftLists {
  Statement (*entryLines)(const QString& number, const QString& operatorName) = nullptr;
  Statement (*pending)(const sales::PendingFilter& filter) = nullptr;
  Statement (*pendingLines)(const QString& number) = nullptr;
  documents::PendingChange (*deletePending)(const QString& number) = nullptr;
  documents::LineDeletion (*deletePendingLine)(const QString& number, qlonglong lineId) = nullptr;
};

class SalesDraftScreen : public documents::ui::DraftScreen {
  Q_OBJECT
 public:
  using DraftScreen::DraftScreen;

  QString customerSn() const { return customerSn_; }
  docs::DocTarget entryTarget() const override;

 protected:
  // Which columns and fields show, by the operator's rights and the settings.
  virtual void applyDisplayRules() = 0;
  // The kind's lists and pending deletes.
  virtual const SalesDraftLists& lists() const = 0;

  // The entry's lines, the pending list (partner, key, "倒序") and its lines, and the pending
  // deletes, all from lists().
  Statement entryLineRows(const QString& number, const QString& operatorName) const override;
  Statement pendingRows() const override;
  Statement pendingLineRows(const QString& number) const override;
  documents::PendingChange deletePendingDocument(const QString& number) override;
  documents::LineDeletion deletePendingDocumentLine(const QString& number, qlonglong lineId) override;
  // A new document's customer side: the default customer (the login's current one too), the
  // salesmen, warehouses, receiving accounts (the first chosen) and the customer panels.
  void resetCustomerSide();
  // The default warehouse chosen, a fresh draft, the display rules and the empty entry grid.
  void startSalesDraft();
  // The entry's customer, warehouse, salesman, date, amounts, account and note; the rest is
  // the kind's.
  documents::TradeEntry customerEntry() const;
  // Refuses ("请添加仓库信息！") while there is no warehouse to enter goods into.
  bool hasWarehouse() const;

  void entryPartnerChosen(const QString& code) override;
  void partnerOrderChanged(int order) override;
  // A customer that was added becomes the document's customer.
  void onPartnerAdd() override;
  bool mayEditPartners() const override;

  QString customerSn_;
};

}  // namespace sales::ui
