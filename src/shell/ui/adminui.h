#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// Shared pieces of the administration screens.
namespace adminui {

// The configured font size of the screens (fontSize of the login state).
void applyFontSize(QWidget* screen);
// The standard child-screen place, when the main window has computed it.
void applyFormBounds(QWidget* screen);

// A push button that never becomes the dialog's default (Enter is handled by the screens).
QPushButton* button(const QString& text, const QString& name, QWidget* parent);

// A read-only grid with whole-row selection and the given column captions.
QTableWidget* grid(const QString& name, const QStringList& captions, QWidget* parent);
// Sets a grid's rows from texts (one list per row).
void fillGrid(QTableWidget* grid, const QList<QStringList>& rows);
// The selected row of a grid, or -1 (an empty grid).
int currentRow(const QTableWidget* grid);

// Drops the keystrokes of the characters ! " % & ' , = ? [ \ ] ^ @ typed into the box.
void dropSymbolKeys(QLineEdit* box);
// The characters such boxes refuse.
const QString& droppedSymbols();

// Base of the administration dialogs: Enter moves to the next control; the keys of a
// screen are handled by onKey before the dialog's own handling (Esc closes).
class AdminDialog : public QDialog {
  Q_OBJECT
 public:
  explicit AdminDialog(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // True when the key was handled.
  virtual bool onKey(int key);
  bool enterMovesFocus_ = true;
};

}  // namespace adminui
