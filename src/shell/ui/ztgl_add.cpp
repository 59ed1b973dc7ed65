#include "shell/ui/ztgl_add.h"

#include <QLineEdit>
#include <QRadioButton>

#include "db/database.h"
#include "platform/messages.h"
#include "shell/accountsetadmin.h"

TF_Ztgl_Add::TF_Ztgl_Add(QWidget* parent) : ZtglEditBase(parent) {
  setObjectName(QStringLiteral("TF_Ztgl_Add"));
  setWindowTitle(QStringLiteral("建立新帐套"));
}

void TF_Ztgl_Add::saveValue() {
  shell::accountsetadmin::Outcome outcome;
  try {
    outcome = shell::accountsetadmin::addSet(tname_->text(), tnote_->text(), chkDefault_->isChecked(),
                                             chkForbid_->isChecked(), &addedSn_);
  } catch (const SqlError& e) {
    // Nothing of the new set remains: the list and the data folder are as before.
    platform::info(QStringLiteral("帐套建立失败：") + e.message());
    return;
  }
  if (!outcome.ok) {
    platform::info(outcome.message);
    return;
  }
  accept();
}
