/*
 * Holds the operator's side of working with orders: one function turns a document screen's query
 * tab into the order filters and menu, the others put questions and messages around calls to the
 * order rules. Those return false when the action was not attempted. They return true once the
 * rule was called, even if it answered with a message, so true does not mean success.
 */
#include "documents/ui/orderactions.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include "documents/ui/documentscreen.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"

namespace documents::ui {

// The first item of the tab's layout must be the box layout with the search fields, as it is used
// without a test. Both callbacks are copied into the connections, so what they capture must live
// as long as the screen.
OrderQueryFilters buildOrderQueryFilters(DocumentScreen* screen, const QString& keyCaption, const QString& voidField,
                                         std::function<bool()> mayVoid, std::function<void()> toggle) {
  OrderQueryFilters f;
  QWidget* tab = screen->cxTab3;
  auto* search = qobject_cast<QBoxLayout*>(tab->layout()->itemAt(0)->layout());
  f.tKey3 = screen->tGhsname3;
  f.tKey3->setObjectName(QStringLiteral("tKey3"));
  if (auto* pick = tab->findChild<QToolButton*>(QStringLiteral("btnGhsSele"))) pick->hide();
  // Falls back to the key field's place. If its caption label is found, the new filter goes before
  // the label and does not split the two.
  int at = search->indexOf(f.tKey3);
  for (QLabel* l : tab->findChildren<QLabel*>())
    if (l->text() == screen->descriptor().partnerSearchCaption) {
      l->setText(keyCaption);
      at = search->indexOf(l);
    }
  f.comCk3 = new QComboBox(tab);
  f.comCk3->setObjectName(QStringLiteral("comCk3"));
  search->insertWidget(at, f.comCk3);
  // Uses the same index again and so pushes the combo right: with `at` 3, the label lands at 3 and
  // the combo at 4.
  search->insertWidget(at, new QLabel(QStringLiteral("收货仓库："), tab));
  f.chkZf = new QCheckBox(QStringLiteral("显示作废单据"), tab);
  f.chkZf->setObjectName(QStringLiteral("chkZf"));
  search->addWidget(f.chkZf);
  QMenu* menu = screen->queryMenu;
  // Must come before addAction(), or the new action would be hidden too.
  for (QAction* a : menu->actions()) a->setVisible(false);
  f.voidAction = menu->addAction(QStringLiteral("单据作废(&Z)"));
  f.voidAction->setObjectName(QStringLiteral("N_Zf"));
  QObject::connect(f.voidAction, &QAction::triggered, screen, [toggle] { toggle(); });
  QAction* voidAction = f.voidAction;
  QObject::connect(menu, &QMenu::aboutToShow, screen, [screen, voidAction, voidField, mayVoid] {
    platform::grid::DataGrid* g = screen->queryGrid(QueryView::Documents);
    // The row count is tested first, so no value is read from an empty grid. All this runs at each
    // opening and follows the current row.
    const bool isVoid = g->rowCount() > 0 && g->currentValue(voidField).toInt() == 1;
    voidAction->setText(isVoid ? QStringLiteral("取消作废(&Z)") : QStringLiteral("单据作废(&Z)"));
    voidAction->setEnabled(g->rowCount() > 0 && mayVoid());
  });
  return f;
}

bool checkOrderAsked(const documents::OrderRules& rules, const QString& number, const QString& question) {
  if (number.isEmpty() || !platform::ask(question)) return false;
  const docs::ActionResult r = documents::checkOrder(rules, number);
  if (!r.message.isEmpty()) platform::info(r.message);
  return true;
}

bool checkOrdersAsked(const documents::OrderRules& rules, const QStringList& numbers) {
  if (numbers.isEmpty()) return false;
  if (!platform::ask(QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）")))
    return false;
  for (const QString& m : documents::checkOrders(rules, numbers)) platform::info(m);
  return true;
}

bool cancelOrderAsked(const documents::OrderRules& rules, bool documentList, const QString& number) {
  if (!documentList) {
    platform::info(QStringLiteral("取消审核操作只能在“单据表”进行。"));
    return false;
  }
  if (number.isEmpty()) return false;
  // Asked before the question, so nobody confirms a cancellation that is then refused.
  if (const QString refusal = documents::orderCancelRefusal(rules, number); !refusal.isEmpty()) {
    platform::info(refusal);
    return false;
  }
  if (!platform::ask(documents::kOrderCancelQuestion)) return false;
  const docs::ActionResult r = documents::cancelOrderCheck(rules, number);
  if (!r.cancelled()) platform::info(r.message);
  return true;
}

bool toggleOrderVoidAsked(const documents::OrderRules& rules, const QString& number) {
  if (number.isEmpty()) return false;
  // Both the question and the new state depend on this: a void order is asked about as void and
  // then set to not void.
  const bool isVoid = documents::isOrderVoid(rules, number);
  if (!platform::ask(documents::orderVoidQuestion(rules, isVoid))) return false;
  documents::setOrderVoid(rules, number, !isVoid);
  return true;
}

}  // namespace documents::ui
