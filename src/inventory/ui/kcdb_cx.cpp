/*
 * Lets the operator pick two warehouses and a handler, and hands them back as combo keys. The
 * caller shows the dialog, asks confirmed(), and then reads the three keys, which follow the
 * current selection and not a saved copy.
 */
#include "inventory/ui/kcdb_cx.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

#include "core/ui/adminui.h"
#include "core/ui/combos.h"
#include "documents/ui/screenfill.h"

TF_Kcdb_Cx::TF_Kcdb_Cx(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TF_Kcdb_Cx"));
  setWindowTitle(QStringLiteral("库存调拨高级查询"));
  adminui::applyFontSize(this);
  auto* form = new QFormLayout(this);
  const auto combo = [this](const char* name) {
    auto* c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(name));
    return c;
  };
  comCk = combo("comCk");
  comCk2 = combo("comCk2");
  comUser = combo("comUser");
  documents::ui::fillWarehouseFilter(comCk);
  documents::ui::fillWarehouseFilter(comCk2);
  fillEmployeeCombo(comUser, QStringLiteral("u_kc"), QStringLiteral("所有经办人"));
  // Starts on the first entry; an empty list gets -1, Qt's index for no selection.
  comUser->setCurrentIndex(comUser->count() > 0 ? 0 : -1);
  form->addRow(QStringLiteral("调出仓库："), comCk);
  form->addRow(QStringLiteral("调入仓库："), comCk2);
  form->addRow(QStringLiteral("经 办 人："), comUser);
  auto* buttons = new QHBoxLayout;
  btnOk = new QPushButton(QStringLiteral("确定(F5)"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
  btnExit->setObjectName(QStringLiteral("btnExit"));
  // Without auto-default, Enter in a combo does not press one of these buttons by itself.
  for (QPushButton* b : {btnOk, btnExit}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  form->addRow(buttons);
  // The flag is set nowhere else, so leaving by the exit button or Esc keeps confirmed() false.
  connect(btnOk, &QPushButton::clicked, this, [this] {
    confirmed_ = true;
    accept();
  });
  connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

QString TF_Kcdb_Cx::outWarehouse() const { return comboKey(comCk, comCk->currentIndex()); }
QString TF_Kcdb_Cx::inWarehouse() const { return comboKey(comCk2, comCk2->currentIndex()); }
QString TF_Kcdb_Cx::handler() const { return comboKey(comUser, comUser->currentIndex()); }

void TF_Kcdb_Cx::keyPressEvent(QKeyEvent* event) {
  // F5 goes through the button's click, so it sets confirmed_ exactly as the mouse does.
  if (event->key() == Qt::Key_F5) {
    btnOk->click();
    return;
  }
  QDialog::keyPressEvent(event);
}
