#pragma once
#include <QDate>
#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>

#include "db/database.h"
#include "platform/ui/grid/gridcolumn.h"
#include "platform/ui/modalhost.h"

class QComboBox;
class QDateEdit;
class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace platform::grid {
class DataGrid;
}

namespace docs {
struct DocumentKind;
}

// The advanced search ("高级查询") of the document queries and its partner picker: a partner
// (typed or picked), a date range, a warehouse, an operator and a goods class.  One dialog
// fed by the kind the query lists (the purchase query by its return kind "CT", the sales
// query by "XT"): the kind gives the partner, its picker's columns and list, the captions and
// the control names of its query's screens.
namespace documents::ui {

class ClassTreeView;

// What the advanced search hands back.
struct QuerySearchCriteria {
  QString partnerText = {};   // searched as the query's free text
  QDate from = {}, to = {};   // 开单日期
  QString warehouseSn = {};   // "" for every warehouse
  QString operatorName = {};  // "" for every operator
  QString classCode = {};     // goods whose class code starts with it; "" none
};

// The names a query gives its search dialog.
struct QuerySearchShape {
  const char* objectName = "";
  const char* partnerLabel = "";     // "供  货  商：", "客户名称："
  const char* partnerEdit = "";      // "tghs", "tkh"
  const char* classOk = "";          // the class panel's "确定"
  const char* classExit = "";        // and its "退出"
};

class PartnerSearchPicker;

// "查询(F5)" closes with the criteria, "退出(Esc)" without.  The warehouses are those the
// operator may see, after "所有仓库" (key "-1") unless he is bound to his warehouses.  The
// partner button opens the query's picker (QuerySearchWith).
class QuerySearchDialog : public QDialog {
  Q_OBJECT
 public:
  // `kind` is one of the kinds a query lists (CT, XT); a kind without a search throws.
  QuerySearchDialog(const docs::DocumentKind& kind, QWidget* parent);
  ~QuerySearchDialog() override;

  QuerySearchCriteria criteria() const;

  QLineEdit* partnerEdit = nullptr;
  QToolButton* btnGhs = nullptr;
  QDateEdit* tdate1 = nullptr;
  QDateEdit* tdate2 = nullptr;
  QComboBox* comCk = nullptr;
  QComboBox* comAdmin = nullptr;
  QLineEdit* tsplb = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;
  QFrame* RzPanel_GClass = nullptr;
  ClassTreeView* DBTreeView = nullptr;

  // The class panel's "确定": the current class becomes the filter.
  void takeCurrentClass();
  // The partner button: the query's picker, its choice into partnerEdit.
  virtual void pickPartner() = 0;

 protected:
  // Shows `picker` 80 pixels left of and 45 below the dialog; its choice goes into partnerEdit.
  void takePartner(PartnerSearchPicker& picker);
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString classCode_;
};

// The names and lists of a partner picker.
struct PartnerPickerShape {
  const char* objectName = "";
  const char* title = "";
  const char* searchLabel = "";  // "查找供货商(F2)："
  const char* gridName = "";
  const char* okButton = "";
  const char* modifyButton = "";
  const char* exitButton = "";
  QList<platform::grid::GridColumn> columns = {};
  QStringList searchFields = {};  // filtered by the typed text
  QString nameField = {};
  QString codeField = {};
  const char* kindPrefix = "";    // the kind whose partner dialog modifies the row
  std::function<void()> openList = {};  // opens the data module's list `listQuery`
  QString listQuery = {};
};

// The active partners the operator may see, filtered as typed in tkey; "确定(F5)" or a double
// click chooses, "修改(F9)" modifies the partner through the shared dialog and reads the list
// again, "退出(Esc)" leaves.
class PartnerSearchPicker : public QDialog {
  Q_OBJECT
 public:
  // The partners of `kind` (suppliers for CT, customers for XT) with its query's names.
  PartnerSearchPicker(const docs::DocumentKind& kind, QWidget* parent);

  // The partner's name confirmed; nullopt when none.
  const std::optional<QString>& chosenName() const { return chosen_; }

  QLineEdit* tkey = nullptr;
  platform::grid::DataGrid* grid = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* modifyButton = nullptr;
  QPushButton* exitButton = nullptr;

  void confirm();
  void modifyCurrent();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void reload();
  PartnerPickerShape shape_;
  std::optional<QString> chosen_;
};

// The search of a query whose partner picker is the query's own picker class.
template <class Picker>
class QuerySearchWith : public QuerySearchDialog {
 public:
  using QuerySearchDialog::QuerySearchDialog;
  void pickPartner() override {
    Picker picker(this);
    takePartner(picker);
  }
};

// Shows a query's search; the criteria when the operator searched, nullopt when he left.
template <class Search>
std::optional<QuerySearchCriteria> askQueryCriteria(QWidget* parent) {
  Search dialog(parent);
  if (platform::showModal(&dialog) != QDialog::Accepted) return std::nullopt;
  return dialog.criteria();
}

}  // namespace documents::ui
