#pragma once
#include <QList>
#include <QString>
#include <optional>

class QComboBox;
class QWidget;

// The shared dialogs document screens open beside their handler combo and their note: typed
// entry points in place of hand-over globals.  Each shows its dialog modally (through
// platform::showModal) and returns what the operator chose; nothing on cancel.
namespace masterdata {

struct StaffPickRequest {
  // The calling screen: "jh", "th" (purchase receipt, return), "xs", "xsth" (sales, sales
  // return), "kcdb", "bsby" (transfer, loss and overflow), "cgd", "spdd", "kcpd", "bmly",
  // "bmth", "sctk", "scrk", "plan", "wfjg", "cpjg", "wfsh".
  QString callerTag;
  // The customer of the sales document being entered ("xs", "xsth"): its own salesmen
  // come first when salesmen are bound to customers.
  QString customerSn;
};

// An item of a handler combo: the staff member's name, keyed by his code.
struct HandlerItem {
  QString name;
  QString sn;
};

struct StaffPick {
  QString sn;    // the picked member
  QString name;
  // Whether the caller refills its handler combo with `handlers` (the tag's staff); false
  // for the tags whose screens keep their combo.
  bool refill = false;
  QList<HandlerItem> handlers;
  // The item of `handlers` to select; -1 for none (a picked person without the tag's role,
  // or salesmen bound to customers).
  int selected = -1;
};

// The staff picker "选择经办人".
std::optional<StaffPick> pickStaff(QWidget* parent, const StaffPickRequest& request);

// Refills a handler combo from a pick (nothing when the pick keeps the combo).
void applyStaffPick(QComboBox* handlerCombo, const StaffPick& pick);

// The remark picker "单据备注信息设置": the chosen phrase or earlier note (possibly empty) for
// the callers whose note takes it ("jh", "th", "xs"); nothing for another tag or on cancel.
std::optional<QString> pickRemark(QWidget* parent, const QString& callerTag);

}  // namespace masterdata
