#pragma once
#include <functional>

class QLineEdit;

namespace platform::grid {

class DataGrid;

// The keys of a picker's search box over its list, alike in every picker (partners, goods,
// transfer and loss goods, money documents):
// - Enter in the box runs the search first when the picker searches on Enter (`search`), then
//   takes the only row left (`pick` with that row current) or, with several, moves the focus
//   into the list on its current row (the first when none);
// - Up and Down in the box move the list's current row, the focus staying in the box;
// - Enter on a row of the list picks it: the grid's activation, which the picker connects.
// `list` names the list in use (a picker with tabs has one per tab); none (a partner list not
// shown) leaves the keys to the box.  The filter belongs to the box.
void installSearchKeys(QLineEdit* box, std::function<DataGrid*()> list, std::function<void()> pick,
                       std::function<void()> search = {});

}  // namespace platform::grid
