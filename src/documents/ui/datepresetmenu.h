#pragma once
#include <QDate>
#include <QMenu>
#include <QString>

class QDateEdit;

// The date menu of the query tabs: "今天(&T)" … "所有时间(&A)".  Each item sets the range and
// asks for the search.  One class for every query tab that offers it.
namespace docs::ui {

enum class DatePreset {
  Today,
  Yesterday,
  DayBeforeYesterday,
  LastSevenDays,
  LastMonth,      // from the first day of the previous month up to today
  ThisMonth,
  PreviousMonth,
  AllTime,        // 2000-01-01 to 9999-12-31
};

struct DateRange {
  QDate from;
  QDate to;
  QString fromText() const;  // "yyyy-MM-dd"
  QString toText() const;
  // The bounds when the range is compared with stored times: the end day runs up to
  // 23:59:59, so a document saved in the last minute of the day is in it.
  QString fromTime() const;  // "yyyy-MM-dd"
  QString toTime() const;    // "yyyy-MM-dd 23:59:59"
};

DateRange datePresetRange(DatePreset preset, const QDate& today);

class DatePresetMenu : public QMenu {
  Q_OBJECT
 public:
  explicit DatePresetMenu(QWidget* parent = nullptr);

  // The edits the chosen range is written into (either may be null).
  void attach(QDateEdit* from, QDateEdit* to);
  // Opens the menu 26 pixels below the button's top-left corner.
  void popupBelow(QWidget* button);
  // Chooses an item as a click on it does (tests, keys).
  void choose(DatePreset preset);
  QAction* action(DatePreset preset) const;

 signals:
  // The range was set; the query tab searches.
  void rangeChosen(const docs::ui::DateRange& range);

 private:
  QDateEdit* from_ = nullptr;
  QDateEdit* to_ = nullptr;
  QList<QAction*> actions_;
};

}  // namespace docs::ui
