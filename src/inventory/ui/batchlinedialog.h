#pragma once
#include <QDialog>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// What the loss and transfer line dialogs share: the goods' code ("gsn"), name ("gname") and
// stock ("gkc"), the quantity ("tsl"), the batch the line takes ("pcdjh") and the goods' open
// batches below ("cxGridXjxcView"), a click on one choosing it, and "确定(F5)" / "退出(Esc)".
// A client makes its editable boxes and buttons in its own tab order and places the rows.
class BatchLineDialog : public QDialog {
  Q_OBJECT
 public:
  // "确定(F5)": true when the line holds.
  virtual bool confirm() = 0;
  // A click on a batch row.
  virtual void chooseBatch(int row) = 0;

  QLabel *gsn = nullptr, *gname = nullptr, *gkc = nullptr, *pcdjh = nullptr;
  QLineEdit* tsl = nullptr;
  QTableWidget* cxGridXjxcView = nullptr;
  QPushButton *btnOK = nullptr, *btnCancel = nullptr;

 protected:
  // Makes the four labels.
  explicit BatchLineDialog(QWidget* parent);
  // Adds the batch table to `page`.
  void addBatchTable(QBoxLayout* page);
};
