#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSize;
namespace platform::grid {
class DataGrid;
struct GridColumn;
}  // namespace platform::grid

// Shared pieces of the administration and master-list screens.
namespace adminui {

// The configured font size of the screens (fontSize of the login state).
void applyFontSize(QWidget* screen);
// The standard child-screen place, when the main window has computed it.
void applyFormBounds(QWidget* screen);

// The smallest desktop every screen fits on, less the taskbar and the window frame.
inline constexpr int kDesktopFitWidth = 1366 - 16;
inline constexpr int kDesktopFitHeight = 768 - 80;
// `wanted`, no larger than that desktop.
QSize fittingDesktop(QSize wanted);
// Puts a page into a scroll area of its own, for a layout taller than that desktop: the area
// takes the page's object name (it is the tab now), the page becomes "<name>Page".
QScrollArea* scrolling(QWidget* page);

// A push button that never becomes the dialog's default (Enter is handled by the screens).
QPushButton* button(const QString& text, const QString& name, QWidget* parent);

// A line edit named `name` taking at most `maxLength` characters.
QLineEdit* lineEdit(const QString& name, int maxLength, QWidget* parent);

// The confirm and cancel buttons of a dialog, right-aligned ("btnOK", "btnCancel"):
// confirming runs `confirm`, cancelling rejects the dialog.
QHBoxLayout* confirmButtons(QDialog* dialog, const QString& confirmText, const QString& cancelText,
                            const std::function<void()>& confirm);

// A data grid named `name` with its columns.
platform::grid::DataGrid* grid(const QString& name, const QList<platform::grid::GridColumn>& columns, QWidget* parent);
// Sets a grid's rows, keeping the current row where it can.
void fillGrid(platform::grid::DataGrid* grid, const QStringList& fields, const QList<QVariantList>& rows);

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
  // What F5 does (saves or confirms), before onKey sees the key; none when empty.
  void setConfirmKey(std::function<void()> action) { confirmKey_ = std::move(action); }
  bool enterMovesFocus_ = true;

 private:
  std::function<void()> confirmKey_;
};

}  // namespace adminui
