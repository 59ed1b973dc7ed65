#pragma once
#include <QString>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace documents::ui {

class DocumentScreen;

// The query tab of an order screen (purchase and sales orders): the partner search gives way
// to the warehouse, a key and "显示作废单据", and the document list's pop-up holds one item that
// voids or un-voids the current order, captioned by its void flag.
struct OrderQueryFilters {
  QComboBox* comCk3 = nullptr;
  QLineEdit* tKey3 = nullptr;
  QCheckBox* chkZf = nullptr;
  QAction* voidAction = nullptr;
};

// `keyCaption` replaces the partner caption ("单据号/备注/供货商："); `voidField` is the list's
// void column ("j_qk"); `mayVoid` tells whether the shown view offers the item; `toggle` runs it.
OrderQueryFilters buildOrderQueryFilters(DocumentScreen* screen, const QString& keyCaption, const QString& voidField,
                                         std::function<bool()> mayVoid, std::function<void()> toggle);

}  // namespace documents::ui
