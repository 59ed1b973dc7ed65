/*
 * Offers the date presets as menu items and turns the chosen one into a date range. Clicks and
 * direct calls both go through choose(), which adjusts the range to the menu's options, writes it
 * into the attached edits and then announces it.
 */
#include "documents/ui/datepresetmenu.h"

#include <QDateEdit>

#include "platform/clock.h"

namespace documents::ui {

namespace {

// actions_ is filled in this order, and action() relies on equal positions in both.
constexpr DatePreset kMenuOrder[] = {DatePreset::Today,         DatePreset::Yesterday, DatePreset::DayBeforeYesterday,
                                     DatePreset::LastSevenDays, DatePreset::LastMonth, DatePreset::ThisMonth,
                                     DatePreset::PreviousMonth, DatePreset::AllTime};

}  // namespace

DatePresetMenu::DatePresetMenu(QWidget* parent) : QMenu(parent) {
  setObjectName(QStringLiteral("PopupMenu_Date"));
  for (DatePreset preset : kMenuOrder) {
    QAction* a = addAction(presetCaption(preset));
    connect(a, &QAction::triggered, this, [this, preset] { choose(preset); });
    actions_ << a;
  }
}

void DatePresetMenu::attach(QDateEdit* from, QDateEdit* to) {
  // The edits are not owned; they must outlive any use of the menu.
  from_ = from;
  to_ = to;
}

void DatePresetMenu::popupBelow(QWidget* button) { popup(button->mapToGlobal(QPoint(0, 26))); }

void DatePresetMenu::choose(DatePreset preset) {
  DateRange range = presetRange(preset, platform::clock::today());
  if (preset == DatePreset::AllTime && allTimeFrom_.isValid()) range.from = allTimeFrom_;
  // From 1 February 2024, one month on is 1 March, and a day back gives 29 February.
  if (preset == DatePreset::ThisMonth && thisMonthToMonthEnd_) range.to = range.from.addMonths(1).addDays(-1);
  // An edit's own range (Qt's default ends at 7999-12-31) must hold "所有时间".
  for (QDateEdit* edit : {from_, to_})
    if (edit) edit->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
  if (from_) from_->setDate(range.from);
  if (to_) to_->setDate(range.to);
  // Sent after both edits are set, and also when none is attached.
  emit rangeChosen(range);
}

QAction* DatePresetMenu::action(DatePreset preset) const {
  for (int i = 0; i < actions_.size(); ++i)
    if (kMenuOrder[i] == preset) return actions_.at(i);
  return nullptr;
}

}  // namespace documents::ui
