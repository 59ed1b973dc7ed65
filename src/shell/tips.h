#pragma once
#include <QDate>
#include <QString>

// Tips of the day (jxc_mryt).  Every tip shown is marked: it alone carries mr_state "1"
// and the date of its showing, which decides the tip of the next opening.
namespace tips {

struct Tip {
  qint64 id = 0;  // 0: no tip (the table is empty)
  QString text;
};

// The tip an opening shows: the first tip (lowest id) among those not shown last, unless
// it was already shown on another day, in which case the one after it (or the first tip
// of all when there is none).
Tip openingTip(const QDate& today);
// The tip after / before `currentId`, wrapping around at the ends.
Tip nextTip(qint64 currentId);
Tip previousTip(qint64 currentId);

// Marks the tip as the one shown last, today, and stores the "启动时显示" box.
void markShown(const Tip& tip, bool showAtStart, const QDate& today);

// The "启动时显示" flag (jxc_txdisp.t_mryt is "1").
bool showAtStart();
void storeShowAtStart(bool on);

}  // namespace tips
