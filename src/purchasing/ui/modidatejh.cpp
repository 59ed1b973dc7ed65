/*
 * Edits the header of a pending purchase document and saves it as a receipt or a return.
 * PurchaseHeaderDialog fills the fields from the stored header and collects them again in
 * shownValues(); TF_ModiDateJh adds the invoice fields and the save. Values the dialog does not
 * show are taken from stored_ when saving, so that they are not lost. Combos are filled before the
 * stored values are selected in them.
 */
#include "purchasing/ui/modidatejh.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "core/bookslinks.h"
#include "core/errors.h"
#include "core/loginstate.h"
#include "core/numbering.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "platform/messages.h"

namespace {

QComboBox* combo(const char* name, QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QLatin1String(name));
  return c;
}

QLineEdit* edit(const char* name, const QString& text, int maxLength, QWidget* parent) {
  auto* e = new QLineEdit(text, parent);
  e->setObjectName(QLatin1String(name));
  // Zero or a negative length keeps Qt's own default limit.
  if (maxLength > 0) e->setMaxLength(maxLength);
  return e;
}

}  // namespace

namespace purchasing::ui {

PurchaseHeaderDialog::PurchaseHeaderDialog(const docs::DocumentKind& kind, const documents::StoredHeader& h,
                                           QWidget* parent)
    : TradeHeaderDialog(kind, h.number, h.dateTime, parent), stored_(h) {
  comCk2 = combo("comCk2", this);
  for (const documents::KeyedItem& w : purchasing::headerWarehouses()) addKeyedItem(comCk2, w.text, w.key);
  comGhs = combo("comGhs", this);
  // Forbidden suppliers are left out of the choice, so the document's own supplier may be missing
  // until preselect puts it back below.
  fillKeyedComboWhere(comGhs, QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_name"), {},
                      QStringLiteral("where ghs_forbid=0"), QStringLiteral("ghs_sn"), QStringLiteral("ghs_sn"));
  std::tie(comUser, comJsfs, comYhzh) = tradeCombos(h);
  // Must follow the filling of both combos, since it works on their entries.
  preselect(comCk2, h.warehouseSn, h.warehouseName);
  preselect(comGhs, h.partnerSn, h.partnerName);
  makeTradeEdits(h.note, h.payable, h.paid);

  form->addRow(QStringLiteral("进货仓库："), comCk2);
  form->addRow(QStringLiteral("供货商名称："), comGhs);
  addTradeRows(QStringLiteral("付款账户："), QStringLiteral("应付金额："), QStringLiteral("实付金额："));
}

// Leaves invoice, freight and packing unset; saveHeader adds them for the kind being saved.
documents::TradeEntry PurchaseHeaderDialog::shownValues() const {
  return {.partnerSn = comboKey(comGhs, comGhs->currentIndex()),
          .warehouseSn = comboKey(comCk2, comCk2->currentIndex()),
          .handlerSn = comboKey(comUser, comUser->currentIndex()),
          .date = chosenDate(),
          .due = tyfje->figure(),
          .settled = tsfje->figure(),
          .settlement = comJsfs->currentIndex(),
          .account = comYhzh->currentText(),
          .note = tnote->text()};
}

}  // namespace purchasing::ui

// A number starting with "CT" opens as a return, and one with another prefix as a receipt.
TF_ModiDateJh::TF_ModiDateJh(const documents::StoredHeader& h, QWidget* parent)
    : PurchaseHeaderDialog(docs::kind(docnumber::hasPrefix(h.number, "CT") ? "CT" : "CJ"), h, parent) {
  setObjectName(QStringLiteral("TF_ModiDateJh"));
  tfpno = edit("tfpno", h.invoiceNo, 32, this);
  tfpje = amountEdit("tfpje", h.invoice);
  form->addRow(QStringLiteral("发票号码："), tfpno);
  form->addRow(QStringLiteral("发票金额："), tfpje);
  // A return hides the settlement, which is why saveHeader puts the stored one back.
  form->setRowVisible(comJsfs, !isReturn());
  const bool invoices = books::settingOn(QStringLiteral("cs_kp"));
  // Hiding the rows does not empty the edits: with the setting off, the stored invoice number and
  // amount are still saved unchanged.
  form->setRowVisible(tfpno, invoices);
  form->setRowVisible(tfpje, invoices);
}

bool TF_ModiDateJh::isReturn() const { return docnumber::hasPrefix(stored_.number, "CT"); }

bool TF_ModiDateJh::saveHeader() {
  const documents::TradeEntry shown = shownValues();
  try {
    if (isReturn()) {
      documents::TradeEntry h = shown;
      h.invoiceNo = tfpno->text();
      h.invoice = tfpje->figure();
      h.settlement = stored_.settlement;
      const purchasing::ReturnHeaderCheck check = purchasing::prepareReturnHeaderChange(stored_.number, h);
      if (!check.refusal.isEmpty()) {
        platform::info(check.refusal);
        return false;
      }
      // Declining the question closes the dialog without saving, whereas a refusal above leaves it
      // open for correction.
      if (!check.question.isEmpty() && !platform::ask(check.question)) {
        reject();
        return false;
      }
      purchasing::changeReturnHeader(stored_.number, h);
      return true;
    }
    documents::TradeEntry e = shown;
    e.invoiceNo = tfpno->text();
    e.invoice = tfpje->figure();
    // These three have no field in this dialog; without the copy, changeReceiptHeader would
    // receive the entry's defaults instead of the stored values.
    e.freight = stored_.freight;
    e.packing = stored_.packing;
    e.wePayFreight = stored_.freightPayer == QStringLiteral("我方付运费");
    purchasing::changeReceiptHeader(stored_.number, e);
    return true;
  } catch (const CoreError& refusal) {
    // A CoreError from either branch is shown as a message and reported as not saved; other
    // exceptions pass through.
    platform::info(QString::fromUtf8(refusal.what()));
    return false;
  }
}
