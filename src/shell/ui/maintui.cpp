/*
 * Gives the screens their common helpers: small rows of widgets, the way back to the main window,
 * the folder and file choices, a key filter and a progress animation. A screen finds its main
 * window by climbing its parents, and the backup timer and the closing of kept screens are reached
 * through it; without one, those calls do nothing. The choice functions share one process-wide
 * hook that, while set, answers in place of the real dialogs.
 */
#include "shell/ui/maintui.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "core/loginstate.h"
#include "platform/formbounds.h"
#include "shell/mainrules.h"
#include "shell/ui/mainform.h"

namespace maintui {
namespace {

// Built on first use and returned by reference, so setting and asking work on the same object.
ChoiceHook& hook() {
  static ChoiceHook h;
  return h;
}

const QString& droppedSymbols() {
  static const QString symbols = QStringLiteral("!\"%&',=?[\\]^@");
  return symbols;
}

class SymbolDropper : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Returning true swallows the key press before the box sees it. Keys without text, such as the
    // arrows, pass through.
    if (event->type() == QEvent::KeyPress) {
      const QString text = static_cast<QKeyEvent*>(event)->text();
      if (text.size() == 1 && droppedSymbols().contains(text.at(0))) return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void applyFontSize(QWidget* screen) {
  QFont f = screen->font();
  const int size = loginState().fontSize;
  // A size of zero or less keeps the font the screen already has, as Qt accepts only positive
  // point sizes.
  if (size > 0) f.setPointSize(size);
  screen->setFont(f);
}

// The buttons belong to `parent`, but the row has no owner until the caller adds it to a layout.
// Both out pointers must be valid.
QHBoxLayout* okCancelRow(QWidget* parent, QPushButton** ok, QPushButton** cancel) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  *ok = button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), parent);
  *cancel = button(QStringLiteral("取消(Esc)"), QStringLiteral("btnCancel"), parent);
  row->addWidget(*ok);
  row->addWidget(*cancel);
  return row;
}

QHBoxLayout* radioPair(QWidget* parent, QRadioButton** first, const QString& firstText, const QString& firstName,
                       QRadioButton** second, const QString& secondText, const QString& secondName) {
  auto* row = new QHBoxLayout;
  *first = new QRadioButton(firstText, parent);
  (*first)->setObjectName(firstName);
  *second = new QRadioButton(secondText, parent);
  (*second)->setObjectName(secondName);
  // Without its own group, a radio button excludes every ungrouped sibling under the same parent,
  // so two pairs there would clear each other.
  auto* group = new QButtonGroup(parent);
  group->addButton(*first);
  group->addButton(*second);
  row->addWidget(*first);
  row->addWidget(*second);
  row->addStretch();
  return row;
}

// The search starts at the parent, so passing the main window itself does not find it.
TF_MainForm* mainForm(const QWidget* screen) {
  for (QObject* p = screen ? screen->parent() : nullptr; p; p = p->parent())
    if (auto* main = qobject_cast<TF_MainForm*>(p)) return main;
  return nullptr;
}

void armBackupTimer(const QWidget* screen) {
  TF_MainForm* main = mainForm(screen);
  if (!main || !main->timerBackUp()) return;
  const LoginState& s = loginState();
  const int interval = shell::backupIntervalMs(s.backupHours);
  if (s.autoBackupOn == QStringLiteral("1") && interval > 0) {
    main->timerBackUp()->setInterval(interval);
    // Starting a running timer begins its interval anew, so each call pushes the next backup back
    // by a full interval.
    main->timerBackUp()->start();
  } else {
    main->timerBackUp()->stop();
  }
}

void closeScreensAfterRestore(const QWidget* screen) {
  if (TF_MainForm* main = mainForm(screen)) main->closeScreensAfterRestore(screen);
}

ChoiceHook setChoiceHook(ChoiceHook h) {
  ChoiceHook previous = std::move(hook());
  hook() = std::move(h);
  return previous;
}

QString chooseFolder(QWidget* parent, const QString& title) {
  if (hook()) return hook()(ChoiceKind::Folder, title, QString());
  return QFileDialog::getExistingDirectory(parent, title);
}

QString chooseOpenFile(QWidget* parent, const QString& title, const QString& filter, const QString& folder) {
  // The hook gets the title and filter but not the folder.
  if (hook()) return hook()(ChoiceKind::OpenFile, title, filter);
  return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

void dropSymbolKeys(QLineEdit* box) { box->installEventFilter(new SymbolDropper(box)); }

ProgressTicker::ProgressTicker(QTimer* timer, QObject* parent) : QObject(parent), timer_(timer) {
  // The timer is the caller's; its interval is overwritten here.
  timer_->setInterval(100);
  connect(timer_, &QTimer::timeout, this, &ProgressTicker::tick);
}

void ProgressTicker::start(QProgressBar* bar) {
  bar_ = bar;
  if (bar_) bar_->setValue(0);
  timer_->start();
}

void ProgressTicker::fail() {
  timer_->stop();
  if (bar_) bar_->setValue(0);
}

void ProgressTicker::tick() {
  if (!bar_) {
    timer_->stop();
    return;
  }
  // From 0 the bar goes 20, 40, 60, 80, 100 and the fifth tick stops the timer, after about half a
  // second. The bar's range must include 0 to 100, since QProgressBar ignores values outside its
  // range.
  bar_->setValue(qMin(100, bar_->value() + 20));
  if (bar_->value() >= 100) timer_->stop();
}

}  // namespace maintui
