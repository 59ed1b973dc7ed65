/*
 * Steers a list from a search box through an event filter that the box owns as its child. The list
 * is asked for anew at each handled key, so a change of tab needs no new filter. A handled key
 * returns true and never reaches the box.
 */
#include "platform/ui/grid/searchkeys.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <algorithm>

#include "platform/ui/grid/datagrid.h"

namespace platform::grid {

namespace {

class SearchKeys : public QObject {
 public:
  SearchKeys(QLineEdit* box, std::function<DataGrid*()> list, std::function<void()> pick, std::function<void()> search)
      : QObject(box), list_(std::move(list)), pick_(std::move(pick)), search_(std::move(search)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        return enter();
      case Qt::Key_Up:
        return move(-1);
      case Qt::Key_Down:
        return move(1);
      default:
        return QObject::eventFilter(watched, event);
    }
  }

 private:
  bool enter() {
    DataGrid* list = list_();
    if (!list) return false;  // no list in use: the box's own Enter
    // The search runs before the rows are counted, so the choice below rests on its result; with
    // no rows the key is still consumed and the focus stays.
    if (search_) search_();
    const int rows = list->rowCount();
    if (rows == 1) {
      list->setCurrentRow(0);
      pick_();
    } else if (rows > 1) {
      if (list->currentRow() < 0) list->setCurrentRow(0);
      list->view()->setFocus();
    }
    return true;
  }
  bool move(int step) {
    DataGrid* list = list_();
    if (!list || list->rowCount() == 0) return false;
    // Without a current row, Down starts at -1 and lands on row 0, while Up in a list of 5 starts
    // at 5 and lands on row 4. The clamp below holds the row at either end.
    const int from = list->currentRow() < 0 ? (step > 0 ? -1 : list->rowCount()) : list->currentRow();
    list->setCurrentRow(std::clamp(from + step, 0, list->rowCount() - 1));
    return true;
  }

  std::function<DataGrid*()> list_;
  std::function<void()> pick_;
  std::function<void()> search_;
};

}  // namespace

void installSearchKeys(QLineEdit* box, std::function<DataGrid*()> list, std::function<void()> pick,
                       std::function<void()> search) {
  box->installEventFilter(new SearchKeys(box, std::move(list), std::move(pick), std::move(search)));
}

}  // namespace platform::grid
