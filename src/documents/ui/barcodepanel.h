#pragma once
#include <QFrame>
#include <QPoint>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

// The floating barcode panel of a document's entry tab ("RzPanel_Tm"): "条码：" and an edit
// whose Enter hands the code to the screen, a close button, and a menu with the hide command
// and two options kept for the run: refuse a goods already on the document, and open the line
// editor after each scan.  The panel is dragged by either of its pictures.
namespace documents::ui {

class BarcodePanel : public QFrame {
  Q_OBJECT
 public:
  explicit BarcodePanel(QWidget* parent = nullptr);

  QLineEdit* edit() const { return edit_; }
  bool refusesRepeats() const;     // "同一条码不能重复添加商品(&Y)"
  bool opensEditorAfterAdd() const;  // "添加完商品后打开修改窗口(&Z)"

  // Shows the panel and puts the cursor in the edit.
  void showForEntry();
  // The show/hide command of the line grid's pop-up; its caption follows the panel
  // (call refreshToggle() when the pop-up opens).
  QAction* toggleAction() const { return toggle_; }
  // The toggle's accelerator letter, where the line menu of a screen has another item on 'Z'.
  void setToggleAccelerator(QChar key);
  void refreshToggle();

  // Where the panel sits on its tab: 16 pixels from the left; on a form at most 650 pixels
  // high 388 from the top, otherwise 150 above the bottom of the tab.
  static QPoint placement(int formHeight, int tabHeight);
  void place(int formHeight);

  QMenu* menu() const { return menu_; }
  // Opens the panel's menu 40 pixels left of and 13 below the menu button.
  void openMenu();

 signals:
  // Enter with a non-empty code (trimmed).
  void codeEntered(const QString& code);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* edit_ = nullptr;
  QToolButton* menuButton_ = nullptr;
  QMenu* menu_ = nullptr;
  QAction* noRepeat_ = nullptr;
  QAction* openEditor_ = nullptr;
  QAction* toggle_ = nullptr;
  QChar toggleKey_ = QLatin1Char('Z');
  QPoint dragOffset_;
  bool dragging_ = false;
};

}  // namespace documents::ui
