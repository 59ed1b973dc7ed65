/*
 * Changes the name, note and marks of an existing account set. The constructor fills the base form
 * from its copy of the set, and saveValue passes the entries on under the set's id; its code is
 * not editable here.
 */
#include "shell/ui/ztgl_modi.h"

#include <QLineEdit>
#include <QRadioButton>

#include "db/database.h"
#include "platform/messages.h"

TF_Ztgl_Modi::TF_Ztgl_Modi(const shell::accountsetadmin::SetRow& row, QWidget* parent)
    : ZtglEditBase(parent), row_(row) {
  setObjectName(QStringLiteral("TF_Ztgl_Modi"));
  setWindowTitle(QStringLiteral("修改帐套"));
  FormActivate();
}

void TF_Ztgl_Modi::FormActivate() {
  tname_->setText(row_.entry.name);
  tnote_->setText(row_.entry.note);
  chkDefault_->setChecked(row_.entry.isDefault);
  // The marks exclude each other, so default wins if a stored set carries both: isDefault and
  // forbidden both true give default checked and disabled unchecked.
  chkForbid_->setChecked(row_.entry.forbidden && !row_.entry.isDefault);
  chkForbid_->setEnabled(row_.entry.sn != QLatin1String(shell::accountsetadmin::kBuiltInSn));
}

void TF_Ztgl_Modi::saveValue() {
  shell::accountsetadmin::Outcome outcome;
  try {
    outcome = shell::accountsetadmin::modifySet(row_.id, tname_->text(), tnote_->text(), chkDefault_->isChecked(),
                                                chkForbid_->isChecked());
  } catch (const SqlError& e) {
    platform::info(e.message());
    return;
  }
  // A refusal, like a database error, leaves the dialog open with the entries as typed.
  if (!outcome.ok) {
    platform::info(outcome.message);
    return;
  }
  accept();
}
