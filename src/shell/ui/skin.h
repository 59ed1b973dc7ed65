#pragma once
#include <QObject>
#include <QString>

// The look of every window: the Fusion style with the skin's style sheet over it.  The
// main window makes one TF_Skin at its first show and applies "iMaginary"; it is kept for
// the run and never shown.
class TF_Skin : public QObject {
  Q_OBJECT
 public:
  explicit TF_Skin(QObject* parent = nullptr);

  // The skin file of a name: <program folder>/skinfiles/<name>.skinres, a Qt style sheet.
  static QString skinFile(const QString& skinName);

  // Applies the skin of that name.  Without its file (or with an unreadable one) the
  // program keeps the plain Fusion style: a missing skin never stops the start.
  // Returns true when the skin's style sheet was applied.
  bool ChangeSkin(const QString& skinName);

  // The name of the skin applied last ("" when none could be loaded).
  const QString& currentSkin() const { return current_; }

 private:
  QString current_;
};
