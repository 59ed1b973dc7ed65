#pragma once

// Where a key goes on a document screen.  The screen previews keys: an open panel takes its
// own keys first, then the tab's keys apply.  Kept apart from the widgets so that the table
// can be read and tested as one.
namespace documents::ui {

enum class DocTab { Entry = 0, Pending = 1, Query = 2 };

enum class KeyRoute {
  None,
  PartnerPanel,   // the partner panel handles it (F8 add, F9 modify, F5 confirm, Esc hide, F2 search box)
  PickerConfirm,  // the pending/query partner picker: confirm
  PickerHide,     // … and hide
  AddOld,         // the goods picker ("老商品添加(F2)")
  SearchPending,
  SearchQuery,
  AddNew,         // "新商品添加(F9)"
  Save,
  Close,
};

struct KeyState {
  DocTab tab = DocTab::Entry;
  bool partnerPanelShown = false;
  bool pickerPanelShown = false;
  bool canAdd = false;         // the right to enter lines
  bool addNewVisible = false;  // "新商品添加(F9)" is there
};

KeyRoute routeKey(int key, const KeyState& state);

}  // namespace documents::ui
