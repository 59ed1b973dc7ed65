#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "documents/orderrules.h"
#include "documents/ui/documentscreen.h"

class QAction;
class QWidget;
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

// What the order screens ask before they run the order rules and show after.  Each answers
// true when the list it came from should be searched again.
// "单据审核": `question`, then the check; a vanished order is told.
bool checkOrderAsked(const documents::OrderRules& rules, const QString& number, const QString& question);
// "审核全部" over the listed numbers, each its own check; every report is told.
bool checkOrdersAsked(const documents::OrderRules& rules, const QStringList& numbers);
// "取消审核": only on the document list; the refusal of the rules, else the question, then the
// cancel.
bool cancelOrderAsked(const documents::OrderRules& rules, bool documentList, const QString& number);
// The void item: the question for the order's current flag, then the flag flipped.
bool toggleOrderVoidAsked(const documents::OrderRules& rules, const QString& number);

}  // namespace documents::ui
