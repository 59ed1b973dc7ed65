/*
 * Lets the operator pick another date and remark for a document and shows the number belonging to
 * that date. Each change of date is compared with the starting date, may bring up a question, and
 * then sets the number label. The results stay in the widgets, where the accessors read them after
 * the dialog has closed. saved() becomes true only through the save button, which F5 clicks as
 * well.
 */
#include "documents/ui/modidate.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "documents/headerchange.h"
#include "documents/modidate.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/ui/keyfilter.h"

TF_ModiDate::TF_ModiDate(const QString& number, const QDate& date, const QString& note, QWidget* parent)
    : QDialog(parent), startNumber_(number), startDate_(date) {
  setObjectName(QStringLiteral("TF_ModiDate"));
  setWindowTitle(QStringLiteral("修改开单日期"));
  auto* form = new QFormLayout(this);
  gldjh = new QLabel(number, this);
  gldjh->setObjectName(QStringLiteral("gldjh"));
  form->addRow(QStringLiteral("单号："), gldjh);
  dateCg = new QDateEdit(date, this);
  dateCg->setObjectName(QStringLiteral("dateCg"));
  dateCg->setDisplayFormat(platform::kDateFormat);
  dateCg->setCalendarPopup(true);
  form->addRow(QStringLiteral("开单日期："), dateCg);
  tnote = new QLineEdit(note, this);
  tnote->setObjectName(QStringLiteral("tnote"));
  tnote->setMaxLength(200);
  platform::installKeyCharFilter(tnote);
  form->addRow(QStringLiteral("单据备注："), tnote);
  auto* buttons = new QHBoxLayout;
  btnSave = new QPushButton(QStringLiteral("保存(F5)"), this);
  btnSave->setObjectName(QStringLiteral("btnSave"));
  btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
  btnExit->setObjectName(QStringLiteral("btnExit"));
  for (QPushButton* b : {btnSave, btnExit}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  form->addRow(buttons);
  connect(btnSave, &QPushButton::clicked, this, [this] {
    // Set before accept(), which ends exec(), so the caller finds it true as soon as the dialog
    // returns.
    saved_ = true;
    accept();
  });
  connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
  connect(dateCg, &QDateEdit::dateChanged, this, [this](const QDate& d) {
    if (!settingDate_) dateChanged(d);
  });
}

QString TF_ModiDate::number() const { return gldjh->text(); }
QDate TF_ModiDate::date() const { return dateCg->date(); }
QString TF_ModiDate::note() const { return tnote->text(); }

// Works from startNumber_ and startDate_, not from the number on show, so trying several dates
// does not build one change upon another. Returning to the starting date brings back the original
// number.
void TF_ModiDate::dateChanged(const QDate& date) {
  const QString day = date.toString(platform::kDateFormat);
  const QString start = startDate_.toString(platform::kDateFormat);
  if (day == start) {
    gldjh->setText(startNumber_);
    return;
  }
  const QString question = documents::futureDateQuestion(day, platform::clock::todayText());
  if (!question.isEmpty() && !platform::ask(question)) {
    // setDate() emits dateChanged before it returns. The flag keeps that signal from entering this
    // function again, so the number is put back by hand below.
    settingDate_ = true;
    dateCg->setDate(startDate_);
    settingDate_ = false;
    gldjh->setText(startNumber_);
    return;
  }
  try {
    gldjh->setText(documents::redatedNumber(startNumber_, start, day));
  } catch (const std::exception& e) {
    platform::info(QString::fromUtf8(e.what()));
  }
}

void TF_ModiDate::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F5) {
    // click() does nothing while the button is disabled, so the key follows the button's state.
    btnSave->click();
    return;
  }
  QDialog::keyPressEvent(event);
}
