#include "purchasing/ui/cgd_modi.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QLineEdit>

#include "core/bookslinks.h"
#include "core/errors.h"
#include "core/loginstate.h"
#include "core/ui/combos.h"
#include "platform/messages.h"
#include "purchasing/orders.h"

TF_Cgd_Modi::TF_Cgd_Modi(const purchasing::StoredHeader& h, QWidget* parent)
    : HeaderChangeDialog(purchasing::orderKind(), h.number, h.dateTime, parent), stored_(h) {
  setObjectName(QStringLiteral("TF_Cgd_Modi"));
  setWindowTitle(QStringLiteral("修改开单日期"));
  const auto combo = [this](const char* name) {
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(name));
    return c;
  };
  comCk2 = combo("comCk2");
  for (const documents::KeyedItem& w : purchasing::headerWarehouses()) addKeyedItem(comCk2, w.text, w.key);
  comGhs = combo("comGhs");
  fillKeyedComboWhere(comGhs, QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_name"), {},
                      QStringLiteral("where ghs_forbid=0"), QStringLiteral("ghs_sn"), QStringLiteral("ghs_sn"));
  comUser = combo("comUser");
  fillEmployeeCombo(comUser, QStringLiteral("u_cg"));
  comJsfs = combo("comJsfs");
  fillSettlementCombo(comJsfs, QStringLiteral("cg"));
  comYhzh = combo("comYhzh");
  fillKeyedCombo(comYhzh, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), {}, QStringLiteral("yh_sn"),
                 QStringLiteral("yh_sn"));
  preselect(comCk2, h.warehouseSn, h.warehouseName);
  preselect(comGhs, h.supplierSn, h.supplierName);
  preselect(comUser, h.handlerSn, h.handlerName);
  comJsfs->setCurrentIndex(h.settlement);
  comYhzh->setCurrentIndex(comYhzh->findText(h.account));
  tnote = new QLineEdit(h.note, this);
  tnote->setObjectName(QStringLiteral("tnote"));
  tnote->setMaxLength(200);
  tyfje = new QLineEdit(QString::number(h.payable, 'f', 2), this);
  tyfje->setObjectName(QStringLiteral("tyfje"));
  tyfje->setReadOnly(true);
  tsfje = new QLineEdit(QString::number(h.paid, 'f', 2), this);
  tsfje->setObjectName(QStringLiteral("tsfje"));
  tsfje->setMaxLength(9);
  tsfje->setValidator(new QDoubleValidator(tsfje));
  form->addRow(QStringLiteral("进货仓库："), comCk2);
  form->addRow(QStringLiteral("供货商名称："), comGhs);
  form->addRow(QStringLiteral("经办人："), comUser);
  form->addRow(QStringLiteral("单据备注："), tnote);
  form->addRow(QStringLiteral("结算方式："), comJsfs);
  form->addRow(QStringLiteral("付款账户："), comYhzh);
  form->addRow(QStringLiteral("应付金额："), tyfje);
  form->addRow(QStringLiteral("实付金额："), tsfje);
  form->setRowVisible(comYhzh, books::settingOn(QStringLiteral("cs_xjyh")));
  form->setRowVisible(tyfje, loginState().canSeeCostPrice);
  form->setRowVisible(tsfje, loginState().canSeeCostPrice);
}

bool TF_Cgd_Modi::saveHeader() {
  purchasing::ReceiptEntry e{.supplierSn = comboKey(comGhs, comGhs->currentIndex()),
                             .warehouseSn = comboKey(comCk2, comCk2->currentIndex()),
                             .handlerSn = comboKey(comUser, comUser->currentIndex()),
                             .date = chosenDate(),
                             .payable = tyfje->text().toDouble(),
                             .paid = tsfje->text().toDouble(),
                             .settlement = comJsfs->currentIndex(),
                             .account = comYhzh->currentText(),
                             .note = tnote->text()};
  try {
    purchasing::changeOrderHeader(stored_.number, e);
    return true;
  } catch (const CoreError& refusal) {
    platform::info(QString::fromUtf8(refusal.what()));
    return false;
  }
}
