#pragma once
#include <QDate>
#include <QList>
#include <QMenu>

#include "documents/dateranges.h"

class QDateEdit;

// The date menu of the query tabs: "今天(&T)" … "所有时间(&A)".  Each item writes its range
// (documents/dateranges.h) into the tab's two date edits and asks for the search.  One class
// for every query tab that offers it.
namespace documents::ui {

class DatePresetMenu : public QMenu {
  Q_OBJECT
 public:
  explicit DatePresetMenu(QWidget* parent = nullptr);

  // The edits the chosen range is written into (either may be null).
  void attach(QDateEdit* from, QDateEdit* to);
  // Opens the menu 26 pixels below the button's top-left corner.
  void popupBelow(QWidget* button);
  // Chooses an item as a click on it does.
  void choose(DatePreset preset);
  QAction* action(DatePreset preset) const;
  // Where "所有时间" starts on this menu when not the usual 2000-01-01 (the sales order import
  // lists from 2010-01-01).
  void setAllTimeFrom(const QDate& from) { allTimeFrom_ = from; }
  // "本月" runs to the month's last day instead of today (the plan query lists plans whose
  // dates lie later in the month).
  void setThisMonthToMonthEnd(bool on) { thisMonthToMonthEnd_ = on; }

 signals:
  // The range was set; the query tab searches.
  void rangeChosen(const documents::DateRange& range);

 private:
  QDateEdit* from_ = nullptr;
  QDateEdit* to_ = nullptr;
  QList<QAction*> actions_;
  QDate allTimeFrom_;
  bool thisMonthToMonthEnd_ = false;
};

}  // namespace documents::ui
