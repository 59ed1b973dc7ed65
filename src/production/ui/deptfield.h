#pragma once

namespace documents::ui {
class DraftScreen;
}

namespace production::ui {

// "删除" on the entry tab of the issue, return and production screens: asks "您确定要删除当前选
// 中的产品吗！" and removes every line of the current line's goods the operator entered.
void deleteEntryGoods(documents::ui::DraftScreen& screen);

}  // namespace production::ui
