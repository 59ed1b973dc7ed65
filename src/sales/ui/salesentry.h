#pragma once
#include <initializer_list>

class QComboBox;
namespace documents::ui {
class PartnerPanel;
struct DocumentScreenDescriptor;
}

// What the sales entry tabs (deliveries and orders) fill alike.
namespace sales::ui {

// The customer side of a sales screen's description: the customer edit and panels, the
// outgoing warehouse, the receivable and received amounts and the receiving account.
void describeCustomerSide(documents::ui::DocumentScreenDescriptor& descriptor);

// The salesman combo: the current customer's salesmen when cs_xsyh is "1" (no item chosen),
// else the employees who sell, the first chosen.
void fillSalesmanCombo(QComboBox* combo);
// The customer panels (entry panel, pending and query tabs' picker) from the operator's
// customer list, by code ascending (order 0) or descending (order 1).
void loadCustomerPanels(std::initializer_list<documents::ui::PartnerPanel*> panels, int order);

}  // namespace sales::ui
