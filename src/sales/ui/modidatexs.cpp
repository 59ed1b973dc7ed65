/*
 * Edits the header of one pending sale or return and hands it on to be saved. The constructor
 * copies the stored header, builds an input for each editable value and then hides rows by
 * settings, login rights and kind. shownValues() turns the widgets back into a TradeEntry, and
 * saveHeader() sends that through a check, an optional question and the write. Rows are hidden,
 * not left out, so shownValues() can read its widgets under any setting.
 */
#include "sales/ui/modidatexs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

#include "core/bookslinks.h"
#include "core/errors.h"
#include "core/loginstate.h"
#include "core/numbering.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "documents/ui/screenfill.h"
#include "platform/messages.h"
#include "sales/deliveryqueries.h"

// The base class is built before the members, so the prefix is tested once for its kind and again
// for isReturn_. A number starting with "XT" makes a return; any other number is handled as a
// sale.
TF_ModiDateXs::TF_ModiDateXs(const documents::StoredHeader& h, QWidget* parent)
    : HeaderChangeDialog(docs::kind(docnumber::hasPrefix(h.number, "XT") ? "XT" : "XS"), h.number, h.dateTime,
                         parent),
      stored_(h),
      isReturn_(docnumber::hasPrefix(h.number, "XT")) {
  setObjectName(QStringLiteral("TF_ModiDateXs"));
  setWindowTitle(QStringLiteral("修改开单日期"));
  const auto makeCombo = [this](const char* name) {
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(name));
    return c;
  };
  const auto makeEdit = [this](const char* name, const QString& text) {
    auto* e = new QLineEdit(text, this);
    e->setObjectName(QLatin1String(name));
    return e;
  };
  comKh = makeCombo("comKh");
  // Only customers with kh_forbid=0 are listed, so the stored customer may be absent from the list
  // when preselect() runs.
  fillKeyedComboWhere(comKh, QStringLiteral("jxc_khxx"), QStringLiteral("kh_name"), {}, QStringLiteral("where kh_forbid=0"),
                      QStringLiteral("kh_sn"), QStringLiteral("kh_sn"));
  comCk2 = makeCombo("comCk2");
  documents::ui::fillCombo(comCk2, sales::deliveryWarehouses());
  // std::tie assigns by position and all three are QComboBox pointers, so a swapped order would
  // still compile and put handler, settlement and account in each other's rows.
  std::tie(comUser, comJsfs, comYhzh) = tradeCombos(h);
  preselect(comKh, h.partnerSn, h.partnerName);
  preselect(comCk2, h.warehouseSn, h.warehouseName);
  tfpno = makeEdit("tfpno", h.invoiceNo);
  tfpno->setMaxLength(32);
  tfpje = amountEdit("tfpje", h.invoice);
  tyf = amountEdit("tyf", h.freight);
  tbzf = amountEdit("tbzf", h.packing);
  tnote = makeEdit("tnote", h.note);
  tnote->setMaxLength(200);
  tyfje = amountEdit("tyfje", h.payable);
  // The payable amount is for display only: shownValues() does not pass it to the save.
  tyfje->setReadOnly(true);
  tsfje = amountEdit("tsfje", h.paid);

  form->addRow(QStringLiteral("客户名称："), comKh);
  form->addRow(QStringLiteral("仓库名称："), comCk2);
  form->addRow(QStringLiteral("经办人："), comUser);
  form->addRow(QStringLiteral("发票号码："), tfpno);
  form->addRow(QStringLiteral("发票金额："), tfpje);
  form->addRow(QStringLiteral("运费："), tyf);
  form->addRow(QStringLiteral("包装费："), tbzf);
  form->addRow(QStringLiteral("备注："), tnote);
  form->addRow(isReturn_ ? QStringLiteral("应付金额：") : QStringLiteral("应收金额："), tyfje);
  form->addRow(isReturn_ ? QStringLiteral("实付金额：") : QStringLiteral("实收金额："), tsfje);
  form->addRow(QStringLiteral("结算方式："), comJsfs);
  form->addRow(QStringLiteral("结算账户："), comYhzh);
  // Freight and packing need both the setting and a sale; with cs_kddy on, a return still hides
  // the two rows.
  const bool fees = books::settingOn(QStringLiteral("cs_kddy")) && !isReturn_;
  form->setRowVisible(tyf, fees);
  form->setRowVisible(tbzf, fees);
  form->setRowVisible(tfpno, books::settingOn(QStringLiteral("cs_kp")));
  form->setRowVisible(tfpje, books::settingOn(QStringLiteral("cs_kp")));
  form->setRowVisible(comYhzh, books::settingOn(QStringLiteral("cs_xjyh")));
  form->setRowVisible(tyfje, loginState().canSeeCostPrice);
  form->setRowVisible(tsfje, loginState().canSeeCostPrice);
  form->setRowVisible(comJsfs, !isReturn_);
}

// Designated initializers must follow the declaration order of TradeEntry. A return has its
// settlement combo hidden, so the stored settlement is passed through; for a sale the combo's row
// index is itself the value, which ties it to the order of the entries. Who pays the freight has
// no field here and is derived from the stored text.
documents::TradeEntry TF_ModiDateXs::shownValues() const {
  return {.partnerSn = comboKey(comKh, comKh->currentIndex()),
          .warehouseSn = comboKey(comCk2, comCk2->currentIndex()),
          .handlerSn = comboKey(comUser, comUser->currentIndex()),
          .date = chosenDate(),
          .settled = tsfje->figure(),
          .settlement = isReturn_ ? stored_.settlement : comJsfs->currentIndex(),
          .account = comYhzh->currentText(),
          .note = tnote->text(),
          .invoiceNo = tfpno->text(),
          .invoice = tfpje->figure(),
          .freight = tyf->figure(),
          .packing = tbzf->figure(),
          .wePayFreight = stored_.freightPayer == QStringLiteral("我方付运费")};
}

// The fields are read once, so the check and the write work on the same values. True is returned
// only after changeSalesHeader() has come back; a refusal, a declined question or a reported error
// gives false.
bool TF_ModiDateXs::saveHeader() {
  const documents::TradeEntry c = shownValues();
  const sales::SalesHeaderCheck check = sales::prepareSalesHeaderChange(stored_.number, c);
  if (!check.refusal.isEmpty()) {
    platform::info(check.refusal);
    return false;
  }
  if (!check.question.isEmpty() && !platform::ask(check.question)) return false;
  try {
    const sales::SalesHeaderChanged changed = sales::changeSalesHeader(stored_.number, c);
    if (!changed.clearedBatches.isEmpty()) platform::info(changed.clearedBatches);
  } catch (const SqlError& e) {
    // A commit that may stand is not a failure to report here: the application-wide handler
    // says so in its one message.
    if (e.commitMayStand()) throw;
    // Reached only when commitMayStand() is false. The rethrow above leaves the function, because
    // a sibling catch of the same try does not take it.
    platform::info(e.message());
    return false;
  } catch (const std::exception& e) {
    // Rolled back: the document is as it was, and the operator is told why.
    platform::info(QString::fromUtf8(e.what()));
    return false;
  }
  return true;
}
