#pragma once
#include <QDialog>

// Stands in for a screen that is not available yet: titled with the screen's caption and
// named after its class, so that the main window keeps and frees it like the real one.
class TF_Placeholder : public QDialog {
  Q_OBJECT
 public:
  TF_Placeholder(const QString& className, const QString& caption, QWidget* parent = nullptr);
  const QString& screenClass() const { return className_; }
  // The text the dialog shows.
  static QString notice(const QString& caption);

 private:
  QString className_;
};
