/*
 * Runs the staff and remark pickers modally and turns the operator's choice into plain values for
 * the calling screen. pickStaff looks up the caller's tag and, when that tag refills its combo,
 * attaches a freshly read handler list to the pick; applyStaffPick later writes that list into the
 * caller's combo. pickRemark stands apart and shares no state with the other two.
 */
#include "masterdata/ui/pickers.h"

#include <QComboBox>
#include <memory>

#include "core/loginstate.h"
#include "core/ui/combos.h"
#include "masterdata/handlers.h"
#include "masterdata/remarks.h"
#include "masterdata/ui/djbz.h"
#include "masterdata/ui/user.h"
#include "platform/ui/modalhost.h"

namespace masterdata {
namespace {

// The items the tag's handler combo offers, by the shared combo fillers.
QList<HandlerItem> handlerItems(handlers::Refill refill, const QString& customerSn) {
  // A temporary combo lets the shared fillers do the reading; its items are then copied out as
  // name and key pairs.
  QComboBox combo;
  if (refill == handlers::Refill::Sales && handlers::salesmenFollowCustomer()) {
    // The filler reads the customer from the session; it is put back afterwards.
    QString& current = loginState().currentCustomerSn;
    // A copy is needed here, because current is a reference into the session and the next line
    // overwrites it.
    const QString kept = current;
    current = customerSn;
    fillCustomerSalesmanCombo(&combo, QStringLiteral("u_name"), QStringLiteral("u_sn"));
    current = kept;
  } else {
    fillEmployeeCombo(&combo, handlers::roleColumn(refill));
  }
  QList<HandlerItem> items;
  for (int i = 0; i < combo.count(); ++i) items << HandlerItem{combo.itemText(i), comboKey(&combo, i)};
  return items;
}

}  // namespace

std::optional<StaffPick> pickStaff(QWidget* parent, const StaffPickRequest& request) {
  std::unique_ptr<TF_User2> picker(new TF_User2(parent));
  if (platform::showModal(picker.get()) != QDialog::Accepted || picker->pickedSn().isEmpty()) return std::nullopt;
  StaffPick pick;
  pick.sn = picker->pickedSn();
  pick.name = picker->pickedName();
  const handlers::Refill refill = handlers::refillFor(request.callerTag);
  if (refill == handlers::Refill::None) return pick;
  pick.refill = true;
  pick.handlers = handlerItems(refill, request.customerSn);
  const bool selects = !(refill == handlers::Refill::Sales && handlers::salesmenFollowCustomer());
  // Matching is by name; a picked person who is not among the tag's staff leaves selected at -1.
  if (selects)
    for (int i = 0; i < pick.handlers.size(); ++i)
      if (pick.handlers[i].name == pick.name) pick.selected = i;
  return pick;
}

void applyStaffPick(QComboBox* handlerCombo, const StaffPick& pick) {
  if (!handlerCombo || !pick.refill) return;
  handlerCombo->clear();
  for (const HandlerItem& h : pick.handlers) addKeyedItem(handlerCombo, h.name, h.sn);
  // Qt makes the first item added to an empty combo current, so this call is also what clears the
  // selection when selected is -1.
  handlerCombo->setCurrentIndex(pick.selected);
}

std::optional<QString> pickRemark(QWidget* parent, const QString& callerTag) {
  // Tested before the dialog is built, so a tag without a remark shows nothing at all.
  if (!remarks::tagTakesRemark(callerTag)) return std::nullopt;
  std::unique_ptr<TF_Djbz> picker(new TF_Djbz(parent));
  if (platform::showModal(picker.get()) != QDialog::Accepted) return std::nullopt;
  return picker->chosenText();
}

}  // namespace masterdata
