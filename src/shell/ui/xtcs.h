#pragma once
#include <QHash>
#include <QVariant>

#include "shell/settingsscreen.h"
#include "core/ui/adminui.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// "系统设置": the company's own data and every system parameter.  The controls of the
// page "系统参数" are made from the table of settings.
class TF_Xtcs : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit TF_Xtcs(QWidget* parent = nullptr);

  void FormActivate();
  // Checks and stores both pages and closes the screen (stays open after a refusal).
  void saveValue();
  void btnOKClick();
  void btnDefaultClick();
  void chkCgyhClick();
  void chkShtcClick();

  // The control of a settings column.
  QWidget* control(const QString& column) const { return controls_.value(column); }
  // The values of every settings control, by column.
  QHash<QString, QVariant> controlValues() const;
  void setControlValue(const QString& column, const QVariant& value);

 protected:
  bool onKey(int key) override;

 private:
  QWidget* buildCompanyPage();
  QWidget* buildSettingsPage();
  // A value that is stored only while its check box is ticked can be typed only then.
  void enableDependentControls();

  QTabWidget* cxPage_ = nullptr;
  QWidget* cxTab1_ = nullptr;
  QWidget* cxTab2_ = nullptr;
  QLineEdit* tname_ = nullptr;
  QLineEdit* tjc_ = nullptr;
  QLineEdit* ttele_ = nullptr;
  QLineEdit* tlxr_ = nullptr;
  QLineEdit* taddress_ = nullptr;
  QPlainTextEdit* tnote_ = nullptr;
  QPushButton* btnOK_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
  QPushButton* btnDefault_ = nullptr;
  QHash<QString, QWidget*> controls_;       // by column
  QHash<QString, QList<QWidget*>> companions_;  // the labels standing with a control
  QHash<QString, QVariant> loadedCombos_;    // stored values of combos outside their items
  QString employDate_;
  bool loading_ = false;
};
