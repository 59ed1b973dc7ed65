#pragma once
#include <QFrame>
#include <QList>
#include <QStringList>

#include "platform/ui/grid/gridcolumn.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace platform::grid {
class DataGrid;
}

// The partner panel of a document's entry tab (suppliers on purchase screens, customers on
// sales screens): a search box that filters the rows already loaded (an OR of contains-matches
// over the listed columns), the code-order combo, the grid, and add / modify / confirm / exit.
// The screen gives it the rows and reloads them when the order or the partners change.
namespace documents::ui {

struct PartnerPanelDescriptor {
  QString objectName = QStringLiteral("RzPanelGhs");
  // Names its controls: btn<part>Add, btn<part>Modi, btn<part>OK, btn<part>Exit, cxGrid<part>View.
  QString namePart = QStringLiteral("Ghs");
  QString searchCaption = QStringLiteral("查找供货商(F2)：");
  QList<platform::grid::GridColumn> columns;
  QStringList filterFields;  // the columns the search box matches
  QString codeField = QStringLiteral("ghs_sn");
  QString nameField = QStringLiteral("ghs_name");
  // The picker of the pending and query tabs has no search box and no add or modify, but a
  // check box that chooses every partner (chk<part>All).
  bool picker = false;
  QString allCaption;
};

// The supplier panel of the purchase screens.
PartnerPanelDescriptor supplierPanelDescriptor();
// The supplier picker of the purchase screens' pending and query tabs.
PartnerPanelDescriptor supplierPickerDescriptor();
// The customer panel and picker of the sales screens.
PartnerPanelDescriptor customerPanelDescriptor();
PartnerPanelDescriptor customerPickerDescriptor();

class PartnerPanel : public QFrame {
  Q_OBJECT
 public:
  explicit PartnerPanel(const PartnerPanelDescriptor& desc, QWidget* parent = nullptr);

  platform::grid::DataGrid* grid() const { return grid_; }
  QLineEdit* searchEdit() const { return key_; }
  QComboBox* orderCombo() const { return order_; }
  QCheckBox* allBox() const { return all_; }
  // 0 "编号顺序", 1 "编号倒序".
  int order() const;
  void setOrder(int index);

  // Shows the rows whose listed columns contain the text (trimmed, letter case ignored); an
  // empty text shows all rows.
  void filter(const QString& text);
  // Shows the panel with the filter of a text typed elsewhere (the document's partner edit).
  void showFiltered(const QString& text);
  // Shows every row for the keyboard (from a picker button): the first row current, the focus
  // in the search box, or in the list where the panel has no box.
  void openForKeys();
  // The add and modify buttons need the right to keep partners.
  void setEditButtonsVisible(bool visible);

  // The panel's keys while it is shown: F8 add, F9 modify, F5 confirm, Esc hide, F2 search
  // box.  True when the key was the panel's.
  bool handleKey(int key);
  void confirm();
  void requestAdd();
  void requestModify();

 signals:
  void confirmed(const QString& code, const QString& name);
  void addRequested();
  void modifyRequested(const QString& code);
  // The order combo changed: the screen reloads the rows in that order.
  void orderChanged(int order);
  // The picker's "all partners" box was checked.
  void allChosen();

 private:
  PartnerPanelDescriptor desc_;
  QLineEdit* key_ = nullptr;
  QComboBox* order_ = nullptr;
  platform::grid::DataGrid* grid_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* modify_ = nullptr;
  QCheckBox* all_ = nullptr;
};

}  // namespace documents::ui
