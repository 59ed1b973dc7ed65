#pragma once
#include <initializer_list>

class QComboBox;
namespace documents::ui {
class PartnerPanel;
}

// What the sales document screens fill alike: the salesman combo and the customer panels.
namespace sales::ui {

// The handler combo: the salesmen bound to the current customer when cs_xsyh is "1", else
// every salesman (u_xs) with the first one selected.
void fillSalesmen(QComboBox* combo);
// The operator's customer list (order 1: newest first) into each panel (the entry tab's panel
// and the pending and query tabs' picker).
void loadCustomerPanels(std::initializer_list<documents::ui::PartnerPanel*> panels, int order);

}  // namespace sales::ui
