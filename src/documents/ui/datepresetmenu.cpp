#include "documents/ui/datepresetmenu.h"

#include <QDateEdit>

#include "platform/clock.h"

namespace docs::ui {

QString DateRange::fromText() const { return from.toString(platform::kDateFormat); }
QString DateRange::toText() const { return to.toString(platform::kDateFormat); }
QString DateRange::fromTime() const { return fromText(); }
QString DateRange::toTime() const { return toText() + platform::kEndOfDaySuffix; }

DateRange datePresetRange(DatePreset preset, const QDate& today) {
  const QDate monthStart(today.year(), today.month(), 1);
  const QDate previousMonthStart = monthStart.addMonths(-1);
  switch (preset) {
    case DatePreset::Today:
      return {today, today};
    case DatePreset::Yesterday:
      return {today.addDays(-1), today.addDays(-1)};
    case DatePreset::DayBeforeYesterday:
      return {today.addDays(-2), today.addDays(-2)};
    case DatePreset::LastSevenDays:
      return {today.addDays(-7), today};
    case DatePreset::LastMonth:
      return {previousMonthStart, today};
    case DatePreset::ThisMonth:
      return {monthStart, today};
    case DatePreset::PreviousMonth:
      return {previousMonthStart, monthStart.addDays(-1)};
    case DatePreset::AllTime:
      return {QDate(2000, 1, 1), QDate(9999, 12, 31)};
  }
  return {today, today};
}

DatePresetMenu::DatePresetMenu(QWidget* parent) : QMenu(parent) {
  setObjectName(QStringLiteral("PopupMenu_Date"));
  const struct {
    DatePreset preset;
    const char* caption;
  } items[] = {
      {DatePreset::Today, "今天(&T)"},          {DatePreset::Yesterday, "昨天(&U)"},
      {DatePreset::DayBeforeYesterday, "前天(&V)"}, {DatePreset::LastSevenDays, "最近七天(&W)"},
      {DatePreset::LastMonth, "最近一月(&X)"},  {DatePreset::ThisMonth, "本月(&Y)"},
      {DatePreset::PreviousMonth, "上月(&Z)"},  {DatePreset::AllTime, "所有时间(&A)"},
  };
  for (const auto& item : items) {
    QAction* a = addAction(QString::fromUtf8(item.caption));
    const DatePreset preset = item.preset;
    connect(a, &QAction::triggered, this, [this, preset] { choose(preset); });
    actions_ << a;
  }
}

void DatePresetMenu::attach(QDateEdit* from, QDateEdit* to) {
  from_ = from;
  to_ = to;
}

void DatePresetMenu::popupBelow(QWidget* button) { popup(button->mapToGlobal(QPoint(0, 26))); }

void DatePresetMenu::choose(DatePreset preset) {
  const DateRange range = datePresetRange(preset, platform::clock::today());
  // An edit's own range (Qt's default ends at 7999-12-31) must hold "所有时间".
  for (QDateEdit* edit : {from_, to_})
    if (edit) edit->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
  if (from_) from_->setDate(range.from);
  if (to_) to_->setDate(range.to);
  emit rangeChosen(range);
}

QAction* DatePresetMenu::action(DatePreset preset) const { return actions_.value(int(preset)); }

}  // namespace docs::ui
