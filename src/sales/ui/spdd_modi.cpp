/*
 * Lets the operator change the header of a pending sales order. The constructor fills the combos,
 * preselects the stored values and lays out the rows; saveHeader gathers the controls into one
 * entry and passes it on with the stored order number. The copy of the header in stored_ supplies
 * that number and the receivable, neither of which is read from a control.
 */
#include "sales/ui/spdd_modi.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

#include "core/bookslinks.h"
#include "core/errors.h"
#include "core/loginstate.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "documents/ui/screenfill.h"
#include "platform/messages.h"
#include "sales/deliveryqueries.h"

namespace {

QComboBox* spddModiCombo(const char* name, QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QLatin1String(name));
  return c;
}

}  // namespace

TF_Spdd_Modi::TF_Spdd_Modi(const sales::SalesOrderHeader& h, QWidget* parent)
    : TradeHeaderDialog(sales::salesOrderKind(), h.number, h.dateTime, parent), stored_(h) {
  setObjectName(QStringLiteral("TF_Spdd_Modi"));
  setWindowTitle(QStringLiteral("修改开单日期"));
  comKh = spddModiCombo("comKh", this);
  // Only customers with kh_forbid=0 are listed, so the stored customer may be absent from the
  // list.
  fillKeyedComboWhere(comKh, QStringLiteral("jxc_khxx"), QStringLiteral("kh_name"), {}, QStringLiteral("where kh_forbid=0"),
                      QStringLiteral("kh_sn"), QStringLiteral("kh_sn"));
  comCk2 = spddModiCombo("comCk2", this);
  documents::ui::fillCombo(comCk2, sales::deliveryWarehouses());
  comUser = spddModiCombo("comUser", this);
  fillEmployeeCombo(comUser, QStringLiteral("u_xs"));
  comJsfs = spddModiCombo("comJsfs", this);
  fillSettlementCombo(comJsfs, QStringLiteral("xs"));
  comYhzh = spddModiCombo("comYhzh", this);
  documents::ui::fillCombo(comYhzh, sales::receivingAccounts());
  // The lists must be filled before this. The stored name is passed along with the key, so that a
  // value no longer in its list can still be shown.
  preselect(comKh, h.customerSn, h.customerName);
  preselect(comCk2, h.warehouseSn, h.warehouseName);
  preselect(comUser, h.handlerSn, h.handlerName);
  comJsfs->setCurrentIndex(h.settlement);
  comYhzh->setCurrentIndex(comYhzh->findText(h.account));
  makeTradeEdits(h.note, h.receivable, h.received);

  // Only the customer and warehouse rows are added here. The handler, settlement and account
  // combos and the amount edits are left to addTradeRows, so they have to be created before it is
  // called.
  form->addRow(QStringLiteral("客户名称："), comKh);
  form->addRow(QStringLiteral("出货仓库："), comCk2);
  addTradeRows(QStringLiteral("收款账户："), QStringLiteral("应收金额："), QStringLiteral("实收金额："));
}

bool TF_Spdd_Modi::saveHeader() {
  // The receivable comes from the stored header and not from the edit, so this dialog passes it on
  // unchanged; the received amount is read from its edit. The settlement is reduced to 1 for index
  // 1 and 0 for everything else.
  const documents::TradeEntry e{.partnerSn = comboKey(comKh, comKh->currentIndex()),
                                .warehouseSn = comboKey(comCk2, comCk2->currentIndex()),
                                .handlerSn = comboKey(comUser, comUser->currentIndex()),
                                .date = chosenDate(),
                                .due = stored_.receivable,
                                .settled = tsfje->figure(),
                                .settlement = comJsfs->currentIndex() == 1 ? 1 : 0,
                                .account = comYhzh->currentText(),
                                .note = tnote->text()};
  // A refusal is thrown as a CoreError. It is shown to the operator and turned into false, and
  // savedNumber_ keeps its former value. Other exceptions are not caught here.
  try {
    savedNumber_ = sales::changeSalesOrderHeader(stored_.number, e);
    return true;
  } catch (const CoreError& refusal) {
    platform::info(QString::fromUtf8(refusal.what()));
    return false;
  }
}
