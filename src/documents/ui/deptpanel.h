#pragma once
#include <QFrame>
#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;
namespace platform::grid {
class DataGrid;
}

// The department panel the issue, production, processing, outsourcing and plan screens lay
// over their pages: a search on name or code, the departments, "确定(F5)", "退出(Esc)" and
// "添加(F8)" (the department list).  The host forwards its keys while the panel shows
// (handleKey) and takes the choice from `chosen`.
namespace documents::ui {

// What the department list answers its caller: the department that was current at "确定"
// and whether the list of departments changed; each caller refreshes its own list or combo
// from that.
struct DeptPickResult {
  bool confirmed = false;    // closed with "确定"
  QString code = {};         // the department current at "确定", else the one last saved
  QString name = {};
  bool listChanged = false;  // a department was added, renamed or deleted meanwhile
};

class DeptPanel : public QFrame {
  Q_OBJECT
 public:
  // `openList` opens the department list for "添加(F8)"; by default the registry's entry.
  explicit DeptPanel(QWidget* parent = nullptr, std::function<DeptPickResult(QWidget*)> openList = {});

  QLineEdit* tbmkey = nullptr;
  platform::grid::DataGrid* cxGridDept = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnExit = nullptr;
  QPushButton* btnAdd = nullptr;

  // Shows the panel over its parent with the filter cleared and the list read again;
  // "添加(F8)" only when adding is allowed (the entry page of the host).
  void open(bool allowAdd);
  // F2 focuses the search, F5 confirms, F8 adds (while shown), Esc hides; true when used.
  bool handleKey(int key);
  void confirm();
  void addDepartment();
  // The departments read again (after a change elsewhere), filter kept.
  void reload();

 signals:
  // "确定(F5)" or a double-click on a row.
  void chosen(const QString& code, const QString& name);
  // The department list opened by "添加(F8)" closed; the panel's own list is already read
  // again when it changed.
  void listClosed(const documents::ui::DeptPickResult& result);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void applyFilter();
  void placeOverParent();
  std::function<DeptPickResult(QWidget*)> openList_;
};

}  // namespace documents::ui
