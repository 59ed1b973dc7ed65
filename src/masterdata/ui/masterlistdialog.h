#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "core/ui/adminui.h"
#include "masterdata/masterlist.h"
#include "platform/grid/filter.h"
#include "platform/report/reportdata.h"
#include "platform/ui/grid/gridcolumn.h"

class QAction;
class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class Query;
namespace platform::grid {
class DataGrid;
}

namespace masterdata {

// The shared layout of the master lists: a read-only grid, the key box with "查询(F2)", the
// buttons 增加, 修改 (also a double click), 删除, 查找, 全部, 打印, 导出 and 退出, and the same
// commands in a pop-up menu (with a 禁用 check item where the list has one).  The key box
// and the search dialog filter the rows already loaded; printing and exporting take the
// rows the filter shows.  A list fills in what is its own: columns, rows and the four
// commands that change them.
class MasterListDialog : public adminui::AdminDialog {
  Q_OBJECT
 public:
  struct Layout {
    QString objectName;     // "TF_User"
    QString caption;        // "员工信息"
    QString searchLabel;    // "请输入员工的相关信息进行查询："
    QString searchNote;     // shown after the key box ("" none)
    QString printTemplate;  // "user": report/user.vrt
    QList<platform::grid::GridColumn> columns;
    QStringList keyFields;  // the columns the key box looks in
    // The pop-up's captions, in the order 增加 修改 删除 [禁用] 查找 全部 打印.
    QStringList popupCaptions;
    QString disableField;   // the 禁用 check item's field ("" no such item)
    QString codeField;      // the rows' code ("u_sn")
    QString deleteQuestion; // asked before a delete ("您确定要删除当前员工吗！")
  };

  MasterListDialog(const Layout& layout, QWidget* parent);

  platform::grid::DataGrid* grid() const { return grid_; }
  QLineEdit* keyBox() const { return tkey_; }
  QMenu* popupMenu() const { return popup_; }

  // Re-reads the rows; the filter stays.
  void reload();
  // The key box's filter over the listed columns (F2, "查询(F2)").
  void applyKeyFilter();
  // Clears the key box and shows every row.
  void showAll();
  // Sets a search dialog's filter.
  void applyFilter(const platform::grid::GridFilter& filter);
  // Shows what a search dialog found (every row for an empty filter) with the key box
  // cleared; `newestFirst` lists it by id descending until the next key search.
  void showSearchResult(const platform::grid::GridFilter& filter, bool newestFirst = false);
  // The rows the filter shows, as a print dataset of what the grid shows of them.
  platform::report::ReportDataset shownRows() const;
  // Previews the shown rows through the list's template with the company variables;
  // false when nothing was shown (no rows, or no template).
  bool printList();
  // Exports the shown rows and columns (.xlsx or .csv); false when nothing was written.
  bool exportList();

  // The list's own commands.
  virtual void addRow() = 0;
  virtual void modifyRow() = 0;
  virtual void searchRows() = 0;
  virtual void setRowDisabled(bool) {}
  // Deletes the current row: the list's refusal is shown, else the question is asked and
  // the row deleted (its routine tests again inside its transaction).
  void deleteRow();

  // The code of the current row ("" without one).
  QString currentCode() const;

 protected:
  // Re-reads the rows after a dialog saved and makes the saved row current.
  void showSaved(const QString& code);
  // The refusal of deleting the row of that code ("" when it may go), and the delete itself
  // (returning a refusal found inside its transaction).
  virtual QString deleteRefusal(const QString& code) = 0;
  virtual QString deleteRecord(const QString& code) = 0;
  // Opens the list's statement; the grid reads it (the first rows at once).
  virtual std::unique_ptr<Query> openRows() = 0;
  bool onKey(int key) override;
  void contextMenu(const QPoint& at);

 private:
  Layout layout_;
  platform::grid::DataGrid* grid_ = nullptr;
  QLineEdit* tkey_ = nullptr;
  QMenu* popup_ = nullptr;
  QAction* disable_ = nullptr;
  bool searchSorted_ = false;  // the rows show a search's newest-first order
};

// Ends an add or modify dialog after its routine ran: a refusal is shown and the dialog
// stays open with its entries; a save records the code and accepts.  True when saved.
bool acceptSaved(QDialog* dialog, const SaveResult& result, QString* savedCode);

// Fills the warehouse-binding combo of an add or modify dialog (staff, suppliers,
// customers): the choices the operator may give, the stored binding selected (added when the
// combo does not offer it, so that it is kept), shown with its label only while binding is on.
void fillBindingCombo(QLabel* label, QComboBox* combo, const QString& storedSn, const QString& storedName);
// The binding the operator chose: empty while the combo is hidden or shows no choice.
std::pair<QString, QString> chosenBinding(const QComboBox* combo);

// The check trees of the dialogs (a warehouse's operators, a customer's salesmen): checks or
// unchecks the child of `root` of that name (false when there is none), and the checked
// children's names in tree order.
QTreeWidget* checkTree(QWidget* parent);  // "chkTree", no header
bool setChildChecked(QTreeWidgetItem* root, const QString& name, bool checked);
QStringList checkedChildren(const QTreeWidgetItem* root);

// The rows a grid shows (filter and sort as shown) as a print dataset, with what the grid
// shows of them (documents::ui::printedRows).
platform::report::ReportDataset gridRows(platform::grid::DataGrid* grid);

// A hidden column of a list grid (codes and keys the screen reads but does not show).
platform::grid::GridColumn hiddenColumn(const QString& field);

// The search dialog of a master list: labelled fields, each looked for in its own columns,
// the fields joined with AND or OR as the list wants; F5 or the confirm button applies.
class SearchDialog : public adminui::AdminDialog {
  Q_OBJECT
 public:
  struct Field {
    QString caption;      // "员工姓名："
    QString objectName;   // "tname"
    int maxLength = 32;
    QStringList columns;  // where its value is looked for
    // A field with choices is a drop-down list: an empty first item, then the choices.
    QStringList choices = {};
  };
  struct Spec {
    QString objectName;
    QString title;
    QList<Field> fields;
    platform::grid::GridFilter::Join join = platform::grid::GridFilter::Join::And;
    QString confirmText;
    QString cancelText;
  };
  SearchDialog(const Spec& spec, QWidget* parent);

  // The filter of what was typed; empty when every field is empty.
  platform::grid::GridFilter filter() const;
  // Types the values into the fields, in order (a drop-down list takes the item of that text).
  void setValues(const QStringList& values);

 private:
  QString value(int field) const;

  Spec spec_;
  QList<QWidget*> edits_;
};

}  // namespace masterdata
