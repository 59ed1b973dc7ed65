/*
 * Edits the company's data and the system parameters in two tabs. The parameter controls are built
 * by walking the settings table, and controls_ and companions_ map a column name to its control
 * and labels; loading, saving and enabling go through these maps. FormActivate loads the values,
 * controlValues collects them again, and saveValue hands them with the company fields to the
 * settings module, which may refuse. A new kind of widget needs a branch in buildSettingsPage,
 * setControlValue and controlValues alike.
 */
#include "shell/ui/xtcs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "platform/messages.h"

using settings_screen::Kind;
using settings_screen::Setting;

TF_Xtcs::TF_Xtcs(QWidget* parent) : AdminDialog(parent) {
  setObjectName(QStringLiteral("TF_Xtcs"));
  setWindowTitle(QStringLiteral("系统设置"));
  auto* layout = new QVBoxLayout(this);
  cxPage_ = new QTabWidget(this);
  cxPage_->setObjectName(QStringLiteral("cxPage"));
  cxTab1_ = buildCompanyPage();
  cxTab2_ = buildSettingsPage();
  cxPage_->addTab(cxTab1_, QStringLiteral("公司信息"));
  // The parameters' three columns are taller than a small desktop: the page scrolls.
  QScrollArea* settingsArea = adminui::scrolling(cxTab2_);
  cxPage_->addTab(settingsArea, QStringLiteral("系统参数"));
  layout->addWidget(cxPage_);
  auto* buttons = new QHBoxLayout;
  btnDefault_ = adminui::button(QStringLiteral("恢复默认系统设置"), QStringLiteral("btnDefault"), this);
  buttons->addWidget(btnDefault_);
  buttons->addStretch();
  btnOK_ = adminui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this);
  btnCancel_ = adminui::button(QStringLiteral("取消(Esc)"), QStringLiteral("btnCancel"), this);
  buttons->addWidget(btnOK_);
  buttons->addWidget(btnCancel_);
  layout->addLayout(buttons);
  connect(btnOK_, &QPushButton::clicked, this, &TF_Xtcs::btnOKClick);
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnDefault_, &QPushButton::clicked, this, &TF_Xtcs::btnDefaultClick);
  // Connected after the pages are built, since control() finds nothing earlier. The two columns go
  // together: either handler uses both check boxes without a test, so the settings table must hold
  // the pair.
  if (auto* c = qobject_cast<QCheckBox*>(control(QStringLiteral("cs_cgyh"))))
    connect(c, &QCheckBox::toggled, this, &TF_Xtcs::chkCgyhClick);
  if (auto* c = qobject_cast<QCheckBox*>(control(QStringLiteral("cs_shtc"))))
    connect(c, &QCheckBox::toggled, this, &TF_Xtcs::chkShtcClick);
  adminui::applyFontSize(this);
  // As large as the parameters want in the font they are shown in, no larger than the
  // desktop; the scroll bar's width is kept.  The layouts still hold the sizes of the font
  // before: measured afresh, the page needs no sideways scroll.
  for (QLayout* l : cxTab2_->findChildren<QLayout*>()) l->invalidate();
  const QSize settingsHint = cxTab2_->sizeHint();
  settingsArea->setMinimumWidth(settingsHint.width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4);
  // Adds the height that the scroll area's own hint leaves out. If the parameters want 900 and the
  // area asks for 500, the screen grows by 400; if the area asks for more, by nothing.
  const QSize wanted = sizeHint() + QSize(0, std::max(0, settingsHint.height() - settingsArea->sizeHint().height()));
  setFixedSize(adminui::fittingDesktop(wanted));
  FormActivate();
}

QWidget* TF_Xtcs::buildCompanyPage() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("cxTab1"));
  auto* form = new QFormLayout(page);
  auto line = [&](const char* name, int length, const char* caption) {
    auto* e = new QLineEdit(page);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(length);
    form->addRow(QString::fromUtf8(caption), e);
    return e;
  };
  tname_ = line("tname", 64, "公司全名：");
  tjc_ = line("tjc", 32, "公司简名：");
  ttele_ = line("ttele", 32, "联系电话：");
  tlxr_ = line("tlxr", 32, "联系人：");
  taddress_ = line("taddress", 100, "联系地址：");
  tnote_ = new QPlainTextEdit(page);
  tnote_->setObjectName(QStringLiteral("tnote"));
  connect(tnote_, &QPlainTextEdit::textChanged, this, [this] {
    // The note accepts 200 characters.
    const QString text = tnote_->toPlainText();
    // setPlainText raises textChanged again, but the nested call sees 200 characters and stops. It
    // also puts the cursor at the start, hence the move to the end.
    if (text.size() > 200) {
      tnote_->setPlainText(text.left(200));
      tnote_->moveCursor(QTextCursor::End);
    }
  });
  form->addRow(QStringLiteral("备        注："), tnote_);
  return page;
}

QWidget* TF_Xtcs::buildSettingsPage() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("cxTab2"));
  auto* columns = new QHBoxLayout(page);
  QVBoxLayout* column[3];
  for (auto& c : column) {
    c = new QVBoxLayout;
    columns->addLayout(c);
  }
  QHBoxLayout* lastRow = nullptr;
  for (const Setting& s : settings_screen::settingsTable()) {
    // A column number outside the page is pulled to the nearest one: -1 becomes 0 and 5 becomes 2.
    QVBoxLayout* host = column[std::clamp(s.pageColumn, 0, 2)];
    // With sameRow the setting joins the row before it, and its own pageColumn no longer matters.
    // The first setting has no row to join and gets a new one.
    QHBoxLayout* row = s.sameRow && lastRow ? lastRow : new QHBoxLayout;
    if (row != lastRow) host->addLayout(row);
    lastRow = row;
    QList<QWidget*> companions;
    auto label = [&](const QString& text, const QString& suffix) {
      auto* l = new QLabel(text, page);
      l->setObjectName(s.control + suffix);
      row->addWidget(l);
      companions << l;
    };
    QWidget* widget = nullptr;
    switch (s.kind) {
      case Kind::Check:
      case Kind::CheckNumber:
        widget = new QCheckBox(s.caption, page);
        break;
      case Kind::Combo: {
        if (!s.caption.isEmpty()) label(s.caption, QStringLiteral("_label"));
        auto* c = new QComboBox(page);
        c->addItems(s.items);
        widget = c;
        break;
      }
      case Kind::Integer: {
        if (!s.caption.isEmpty()) label(s.caption, QStringLiteral("_label"));
        auto* n = new QSpinBox(page);
        n->setRange(int(s.minimum), int(s.maximum));
        widget = n;
        break;
      }
      case Kind::Decimal: {
        if (!s.caption.isEmpty()) label(s.caption, QStringLiteral("_label"));
        auto* n = new QDoubleSpinBox(page);
        n->setDecimals(s.decimals);
        n->setRange(s.minimum, s.maximum);
        n->setSingleStep(0.01);
        widget = n;
        break;
      }
      case Kind::Text: {
        if (!s.caption.isEmpty()) label(s.caption, QStringLiteral("_label"));
        auto* e = new QLineEdit(page);
        e->setMaxLength(s.maxLength);
        e->setMaximumWidth(60);
        widget = e;
        break;
      }
    }
    // The object name comes from s.control, but the maps below are keyed by s.column; looking a
    // control up needs the column.
    widget->setObjectName(s.control);
    row->addWidget(widget);
    if (!s.suffix.isEmpty()) label(s.suffix, QStringLiteral("_suffix"));
    if (!s.hint.isEmpty()) label(s.hint, QStringLiteral("_hint"));
    row->addStretch();
    controls_.insert(s.column, widget);
    companions_.insert(s.column, companions);
    // A hidden setting keeps its place in controls_, so its value is still loaded and handed back
    // on saving.
    if (s.hidden) {
      widget->setVisible(false);
      for (QWidget* w : companions) w->setVisible(false);
    }
  }
  for (auto& c : column) c->addStretch();
  // A second pass, because a setting may depend on a check box that stands later in the table. A
  // check box with several dependents is connected several times; the slot works the states out
  // from scratch, so repeats change nothing.
  for (const Setting& s : settings_screen::settingsTable())
    if (auto* check = qobject_cast<QCheckBox*>(controls_.value(s.onlyWhen)))
      connect(check, &QCheckBox::toggled, this, &TF_Xtcs::enableDependentControls);
  return page;
}

// A setting whose onlyWhen names no check box is left alone. Disabling does not clear:
// controlValues still returns the value of a disabled control.
void TF_Xtcs::enableDependentControls() {
  for (const Setting& s : settings_screen::settingsTable()) {
    auto* check = qobject_cast<QCheckBox*>(controls_.value(s.onlyWhen));
    if (!check) continue;
    controls_.value(s.column)->setEnabled(check->isChecked());
    for (QWidget* w : companions_.value(s.column)) w->setEnabled(check->isChecked());
  }
}

// The widget's class decides how the value is converted. An unknown column gives a null widget,
// which matches no branch and is ignored.
void TF_Xtcs::setControlValue(const QString& column, const QVariant& value) {
  QWidget* w = control(column);
  if (auto* c = qobject_cast<QCheckBox*>(w)) {
    c->setChecked(value.toBool());
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    const int index = value.toInt();
    // An index outside the items leaves the combo without a selection and is remembered. With
    // three items a stored 7 shows blank, and controlValues returns 7 until an item is chosen.
    c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
    if (c->currentIndex() < 0) loadedCombos_.insert(column, index);
  } else if (auto* n = qobject_cast<QSpinBox*>(w)) {
    n->setValue(value.toInt());
  } else if (auto* n = qobject_cast<QDoubleSpinBox*>(w)) {
    n->setValue(value.toDouble());
  } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->setText(value.toString());
  }
}

QHash<QString, QVariant> TF_Xtcs::controlValues() const {
  QHash<QString, QVariant> out;
  for (auto it = controls_.constBegin(); it != controls_.constEnd(); ++it) {
    QWidget* w = it.value();
    if (auto* c = qobject_cast<QCheckBox*>(w))
      out.insert(it.key(), c->isChecked());
    else if (auto* c = qobject_cast<QComboBox*>(w))
      // A stored value outside the items is written back as it was loaded.
      out.insert(it.key(), c->currentIndex() >= 0 ? QVariant(c->currentIndex()) : loadedCombos_.value(it.key(), 0));
    else if (auto* n = qobject_cast<QSpinBox*>(w))
      out.insert(it.key(), n->value());
    else if (auto* n = qobject_cast<QDoubleSpinBox*>(w))
      out.insert(it.key(), n->value());
    else if (auto* e = qobject_cast<QLineEdit*>(w))
      out.insert(it.key(), e->text());
  }
  return out;
}

// loading_ keeps chkCgyhClick and chkShtcClick from changing the partner box while the values
// arrive one by one, so the stored state is shown as it is.
void TF_Xtcs::FormActivate() {
  loading_ = true;
  // The transfer price is not chosen under FIFO layers.
  const bool fifo = books::fifoCosting();
  control(QStringLiteral("cs_dbdj"))->setVisible(!fifo);
  for (QWidget* w : companions_.value(QStringLiteral("cs_dbdj"))) w->setVisible(!fifo);
  cxPage_->setCurrentWidget(cxTab1_);

  const settings_screen::Loaded l = settings_screen::load();
  tname_->setText(l.company.name);
  tjc_->setText(l.company.shortName);
  ttele_->setText(l.company.phone);
  tlxr_->setText(l.company.contact);
  taddress_->setText(l.company.address);
  tnote_->setPlainText(l.company.note);
  employDate_ = l.employDate;
  // setControlValue adds to this map but removes nothing, so entries of an earlier load are
  // dropped first.
  loadedCombos_.clear();
  for (const Setting& s : settings_screen::settingsTable())
    setControlValue(s.column, settings_screen::controlValue(s, l.row.value(s.column)));
  control(QStringLiteral("cs_cs032"))->setEnabled(l.costMethodSelectable);
  // Needed although the toggles are connected: a check box whose loaded value equals its current
  // state sends no signal.
  enableDependentControls();
  loading_ = false;
}

void TF_Xtcs::saveValue() {
  settings_screen::CompanyFields c;
  c.name = tname_->text();
  c.shortName = tjc_->text();
  c.phone = ttele_->text();
  c.contact = tlxr_->text();
  c.address = taddress_->text();
  c.note = tnote_->toPlainText();
  QHash<QString, QVariant> back;
  // employDate_ goes back just as FormActivate loaded it; the screen has no control for it.
  const QString refusal = settings_screen::save(c, controlValues(), employDate_, &back);
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  // Values that save hands back are put into their controls before closing. loading_ is off here,
  // so a change to cs_cgyh or cs_shtc can still adjust its partner.
  for (auto it = back.constBegin(); it != back.constEnd(); ++it) setControlValue(it.key(), it.value());
  accept();
}

// The save reloads the settings snapshot, so a change takes effect when the screen closes.
void TF_Xtcs::btnOKClick() { saveValue(); }

// FormActivate reads both tabs afresh, so unsaved edits are lost, the company's included. It also
// turns to the first tab, so the parameters are selected after it, and by index, because that tab
// holds the scroll area and not cxTab2_.
void TF_Xtcs::btnDefaultClick() {
  if (!platform::askDestructive(QStringLiteral("您的操作要恢复系统默认设置，确认吗？"))) return;
  settings_screen::restoreDefaults();
  FormActivate();
  cxPage_->setCurrentIndex(1);
  platform::info(QStringLiteral("默认系统设置已恢复！"));
}

// Together with chkShtcClick this keeps one rule for the user's clicks: cs_shtc ticked means
// cs_cgyh ticked. Clearing cs_shtc here calls the other handler, which finds it unticked and does
// nothing, so the two do not chase each other.
void TF_Xtcs::chkCgyhClick() {
  if (loading_) return;
  auto* cgyh = qobject_cast<QCheckBox*>(control(QStringLiteral("cs_cgyh")));
  auto* shtc = qobject_cast<QCheckBox*>(control(QStringLiteral("cs_shtc")));
  if (!cgyh->isChecked()) shtc->setChecked(false);
}

void TF_Xtcs::chkShtcClick() {
  if (loading_) return;
  auto* cgyh = qobject_cast<QCheckBox*>(control(QStringLiteral("cs_cgyh")));
  auto* shtc = qobject_cast<QCheckBox*>(control(QStringLiteral("cs_shtc")));
  if (shtc->isChecked()) cgyh->setChecked(true);
}

bool TF_Xtcs::onKey(int key) {
  if (key == Qt::Key_F5) {
    btnOKClick();
    return true;
  }
  return false;
}
