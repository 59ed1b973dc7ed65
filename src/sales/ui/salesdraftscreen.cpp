/*
 * Keeps the customer, the lists and the draft of a sales entry tab in step for the screens derived
 * from it. customerSn_ is the shared state: resetCustomerSide() and entryPartnerChosen() set it
 * together with the login's current customer, while entryTarget() and customerEntry() read it.
 * startSalesDraft() searches the warehouse combo, so that list must be filled first, as
 * resetCustomerSide() does. Lists and pending deletes go through the function pointers of lists().
 */
#include "sales/ui/salesdraftscreen.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/rights.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/partnerpanel.h"
#include "documents/ui/screenfill.h"
#include "documents/ui/tradeentryfields.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "sales/deliveryqueries.h"
#include "sales/ui/salesentry.h"

namespace sales::ui {

docs::DocTarget SalesDraftScreen::entryTarget() const {
  docs::DocTarget t = DocumentScreen::entryTarget();
  t.partner = customerSn_;
  return t;
}

void SalesDraftScreen::resetCustomerSide() {
  customerSn_ = defaultCustomerSn();
  // Set before the salesmen are filled, as in entryPartnerChosen(); fillSalesmanCombo() is not
  // handed the customer.
  loginState().currentCustomerSn = customerSn_;
  tghs->setText(defaultCustomerName());
  fillSalesmanCombo(comUser);
  documents::ui::fillCombo(comCk, sales::deliveryWarehouses());
  documents::ui::fillCombo(comYhzh, sales::receivingAccounts());
  if (comYhzh->count() > 0) comYhzh->setCurrentIndex(0);
  loadCustomerPanels({partnerPanel, partnerPicker}, partnerPanel->order());
}

void SalesDraftScreen::startSalesDraft() {
  const int ck = comCk->findText(defaultWarehouseName());
  // Falls back in steps: a default found at index 2 gives 2, one not found among three warehouses
  // gives 0, and an empty list gives -1, no selection.
  comCk->setCurrentIndex(ck >= 0 ? ck : (comCk->count() > 0 ? 0 : -1));
  // The new draft is fully built before the assignment destroys the old one. The number is shown
  // and the lines are reloaded only afterwards, so both follow the new draft.
  draft_ = std::make_unique<documents::DraftLines>(*descriptor().kind, loginState().operatorName,
                                                   acceptedDate().toString(platform::kDateFormat));
  jsn->setText(draft_->number());
  applyDisplayRules();
  reloadLines();
}

documents::TradeEntry SalesDraftScreen::customerEntry() const {
  return documents::ui::shownTradeEntry(*this, customerSn_);
}

bool SalesDraftScreen::hasWarehouse() const {
  if (comCk->count() > 0) return true;
  platform::info(QStringLiteral("请添加仓库信息！"));
  return false;
}

void SalesDraftScreen::entryPartnerChosen(const QString& code) {
  customerSn_ = code;
  loginState().currentCustomerSn = code;
  // Unless cs_xsyh is "1", the salesman list and the one chosen stay as they are when the customer
  // changes.
  if (loginState().setting(QStringLiteral("cs_xsyh")) == QLatin1String("1")) fillSalesmanCombo(comUser);
}

void SalesDraftScreen::partnerOrderChanged(int order) { loadCustomerPanels({partnerPanel, partnerPicker}, order); }

void SalesDraftScreen::onPartnerAdd() {
  const std::optional<documents::ui::PartnerChoice> added = documents::ui::dialogHooks().addPartner(this, entryTarget());
  if (!added) return;
  // The order is set on the panel and also passed to the reload, so the two agree. The name is
  // written here because entryPartnerChosen() takes only the code.
  partnerPanel->setOrder(1);
  partnerOrderChanged(1);
  partnerPanel->hide();
  tghs->setText(added->name);
  entryPartnerChosen(added->code);
}

bool SalesDraftScreen::mayEditPartners() const { return hasPermission(QStringLiteral("qtcz"), 3); }

// The pointers in SalesDraftLists default to null and are called unchecked here and below, so a
// derived screen must fill all five.
Statement SalesDraftScreen::entryLineRows(const QString& number, const QString& operatorName) const {
  return lists().entryLines(number, operatorName);
}

Statement SalesDraftScreen::pendingRows() const {
  // The filter is filled by position: partner, key, then the sort flag, which is true only for the
  // second entry of comSort.
  return lists().pending({tGhsName->text(), tchkKey->text(), comSort->currentIndex() == 1});
}

Statement SalesDraftScreen::pendingLineRows(const QString& number) const { return lists().pendingLines(number); }

documents::PendingChange SalesDraftScreen::deletePendingDocument(const QString& number) { return lists().deletePending(number); }

documents::LineDeletion SalesDraftScreen::deletePendingDocumentLine(const QString& number, qlonglong lineId) {
  return lists().deletePendingLine(number, lineId);
}

}  // namespace sales::ui
