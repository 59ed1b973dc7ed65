/*
 * Checks the log viewer's rules without its screen: the date range behind each period in the menu,
 * the search over the log table, and the right to clear it. The period tests are pure date
 * arithmetic with the day passed in, so they need no database. The others write log rows with
 * chosen times and read them back through the same search call, on each engine.
 */
#include <gtest/gtest.h>

#include "adminfixture.h"
#include "shell/logviewer.h"

namespace {

using logviewer::Period;

// Expects ISO text such as 2024-03-15; other text would give an invalid QDate.
QDate d(const char* text) { return QDate::fromString(QString::fromLatin1(text), Qt::ISODate); }

TEST(LogViewerPeriods, EveryMenuItemSetsItsRange) {
  struct Case {
    const char* today;
    Period period;
    const char* from;
    const char* to;
  };
  // Both ends of a range belong to it. LastMonth runs from the first day of the previous month up
  // to today, while PreviousMonth stops at that month's last day: for 2024-03-31 they end on 03-31
  // and 02-29.
  const Case cases[] = {
      {"2024-03-15", Period::Today, "2024-03-15", "2024-03-15"},
      {"2024-03-15", Period::Yesterday, "2024-03-14", "2024-03-14"},
      {"2024-03-01", Period::Yesterday, "2024-02-29", "2024-02-29"},
      {"2024-03-15", Period::DayBefore, "2024-03-13", "2024-03-13"},
      {"2024-03-15", Period::LastSevenDays, "2024-03-08", "2024-03-15"},  // eight calendar days
      {"2024-03-31", Period::LastMonth, "2024-02-01", "2024-03-31"},
      {"2024-01-10", Period::LastMonth, "2023-12-01", "2024-01-10"},      // January looks back into December
      {"2024-03-15", Period::ThisMonth, "2024-03-01", "2024-03-15"},
      {"2024-03-31", Period::PreviousMonth, "2024-02-01", "2024-02-29"},  // leap year
      {"2023-03-01", Period::PreviousMonth, "2023-02-01", "2023-02-28"},
      {"2024-01-31", Period::PreviousMonth, "2023-12-01", "2023-12-31"},
      {"2024-12-31", Period::PreviousMonth, "2024-11-01", "2024-11-30"},
      {"2024-03-15", Period::AllTime, "2000-01-01", "9999-12-31"},
  };
  for (const Case& c : cases) {
    const auto [from, to] = logviewer::periodRange(c.period, d(c.today));
    EXPECT_EQ(from, d(c.from)) << c.today << " " << int(c.period);
    EXPECT_EQ(to, d(c.to)) << c.today << " " << int(c.period);
  }
  // The viewer opens on the current month up to today, the same range as ThisMonth.
  EXPECT_EQ(logviewer::openingPeriod(d("2024-01-20")), std::make_pair(d("2024-01-01"), d("2024-01-20")));
}

TEST(LogViewerPeriods, MenuItemsInOrderWithTheirSeparators) {
  QStringList captions;
  QStringList separatedAfter;
  for (const logviewer::PeriodItem& item : logviewer::periodItems()) {
    captions << item.caption;
    if (item.separatorAfter) separatedAfter << item.caption;
  }
  EXPECT_EQ(captions, (QStringList{"今天(&T)", "昨天(&U)", "前天(&V)", "最近七天(&W)", "最近一月(&X)", "本月(&Y)", "上月(&Z)",
                                   "所有时间(&A)"}));
  // Two separators, so the menu falls into three groups: single days, recent stretches, and months
  // with all time.
  EXPECT_EQ(separatedAfter, (QStringList{"前天(&V)", "最近一月(&X)"}));
}

class LogViewerTest : public AdminDbTest {
 protected:
  static void log(const char* time, const char* name, const char* note) {
    exec(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values (?,?,?)"),
         {QString::fromUtf8(time), QString::fromUtf8(name), QString::fromUtf8(note)});
  }
  static QStringList notes(const char* from, const char* to, const QString& text = {}) {
    QStringList out;
    for (const logviewer::LogLine& l : logviewer::search(d(from), d(to), text)) out << l.note;
    return out;
  }
};

// The end day counts in full: 23:59:30 on the 12th is found, midnight of the 13th is not. A
// comparison with the bare end date would lose nearly all of the last day.
TEST_P(LogViewerTest, SearchCoversTheWholeEndDayNewestFirst) {
  log("2024-03-09 23:59:59", "admin", "前一天");
  log("2024-03-10 00:00:00", "admin", "开始");
  log("2024-03-12 23:59:30", "admin", "最后一分钟");
  log("2024-03-13 00:00:00", "admin", "后一天");
  EXPECT_EQ(notes("2024-03-10", "2024-03-12"), (QStringList{"最后一分钟", "开始"}));
}

TEST_P(LogViewerTest, SearchTextMatchesNoteOrOperatorWithoutRegardToCase) {
  log("2024-03-10 08:00:00", "Alice", "登录系统");
  log("2024-03-10 09:00:00", "张三", "新增商品 ABC");
  log("2024-03-10 10:00:00", "李四", "删除单据");
  // The blanks around the typed text are dropped, and "abc" finds "ABC".
  EXPECT_EQ(notes("2024-03-10", "2024-03-10", QStringLiteral(" abc ")), QStringList{"新增商品 ABC"});
  EXPECT_EQ(notes("2024-03-10", "2024-03-10", QStringLiteral("alice")), QStringList{"登录系统"});
  EXPECT_EQ(notes("2024-03-10", "2024-03-10", QStringLiteral("张三")), QStringList{"新增商品 ABC"});
  EXPECT_EQ(notes("2024-03-10", "2024-03-10").size(), 3);
  // Wildcards typed by the operator are plain characters.
  EXPECT_EQ(notes("2024-03-10", "2024-03-10", QStringLiteral("%")).size(), 0);
}

TEST_P(LogViewerTest, ClearingNeedsTheRightAndEmptiesTheWholeLog) {
  log("2020-01-01 08:00:00", "admin", "旧");
  log("2024-03-10 08:00:00", "admin", "新");
  EXPECT_TRUE(logviewer::mayClear());
  addRole(QStringLiteral("100002"), QStringLiteral("查看"), QStringLiteral("1111111111011"));
  signInAs(QStringLiteral("张三"), QStringLiteral("100002"), QStringLiteral("100002"));
  EXPECT_FALSE(logviewer::mayClear());
  EXPECT_EQ(logviewer::clearRefusal(), QStringLiteral("您没有权限进行清除日志！"));
  // clearLog does not ask for the right itself: it empties the table although mayClear() has just
  // said no. A caller has to ask first and show clearRefusal(). Rows go whatever their date, 2020
  // as well as 2024.
  logviewer::clearLog();
  EXPECT_EQ(count(QStringLiteral("jxc_log")), 0);
}

VERINTO_ENGINES(LogViewerTest);

}  // namespace
