/*
 * Keeps no state: the answer depends on the arguments alone, and the first matching test wins, so
 * the order of the tests is the precedence.
 */
#include "documents/ui/keyrouting.h"

#include <Qt>

namespace documents::ui {

KeyRoute routeKey(int key, const KeyState& s) {
  const bool panelKey = key == Qt::Key_F8 || key == Qt::Key_F9 || key == Qt::Key_F5 || key == Qt::Key_Escape ||
                        key == Qt::Key_F2;
  if (s.partnerPanelShown && panelKey) return KeyRoute::PartnerPanel;
  // The picker claims only F5 and Escape. F2 with the picker open still reaches the switch and
  // gives SearchPending on the Pending tab.
  if (s.pickerPanelShown && key == Qt::Key_F5) return KeyRoute::PickerConfirm;
  if (s.pickerPanelShown && key == Qt::Key_Escape) return KeyRoute::PickerHide;
  switch (key) {
    case Qt::Key_F2:
      if (s.tab == DocTab::Pending) return KeyRoute::SearchPending;
      if (s.tab == DocTab::Query) return KeyRoute::SearchQuery;
      return s.canAdd ? KeyRoute::AddOld : KeyRoute::None;
    case Qt::Key_F9:
      return s.canAdd && s.addNewVisible ? KeyRoute::AddNew : KeyRoute::None;
    case Qt::Key_F5:
      return KeyRoute::Save;
    case Qt::Key_Escape:
      return KeyRoute::Close;
    default:
      return KeyRoute::None;
  }
}

}  // namespace documents::ui
