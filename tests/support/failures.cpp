/*
 * Checks that an action leaves the watched view untouched when the database fails part-way. A
 * counting run inside a rolled-back transaction learns how many statements there are; the action
 * is then run once per statement with that one set to fail. The table variant arms a failure on a
 * table instead. Both share a helper that arms, runs, disarms and compares with a view read once
 * at the start.
 */
#include "support/failures.h"

#include <gtest/gtest.h>

#include <QSet>

#include "core/bookssql.h"
#include "db/database.h"
#include "support/books.h"

namespace testing_support {

namespace {

enum class Outcome { Returned, SqlError, OtherError };

// SqlError is caught ahead of the catch-all, so the database's own error stays distinct from an
// exception of another type.
Outcome outcomeOf(const std::function<void()>& action) {
  try {
    action();
    return Outcome::Returned;
  } catch (const SqlError&) {
    return Outcome::SqlError;
  } catch (...) {
    return Outcome::OtherError;
  }
}

const char* expected(Raises r) {
  switch (r) {
    case Raises::SqlError: return "the database's error";
    case Raises::Anything: return "an exception";
    case Raises::Nothing: return "no exception";
  }
  return "";
}

bool raisedAsSaid(Outcome o, Raises r) {
  switch (r) {
    case Raises::SqlError: return o == Outcome::SqlError;
    case Raises::Anything: return o != Outcome::Returned;
    case Raises::Nothing: return o == Outcome::Returned;
  }
  return false;
}

// A failure that ends the caller's test (under ASSERT_NO_FATAL_FAILURE).
void fatal(const std::string& message) { FAIL() << message; }

// Runs the action once with a failure armed, and disarmed after it whatever it raises; then
// judges the outcome, and the watched view against `before`.  False when the view differs.
bool expectFailedAndUnchanged(const FailingAction& a, const View& before, const std::function<void()>& arm,
                              const std::function<void()>& disarm, const std::string& where) {
  arm();
  const Outcome o = outcomeOf(a.action);
  // Disarmed before the view is read, as the failure could otherwise hit the statements that read
  // it.
  disarm();
  EXPECT_TRUE(raisedAsSaid(o, a.raises)) << where << ": expected " << expected(a.raises);
  const View after = a.watched();
  if (after == before) return true;
  fatal(where + " changed:\n" + viewDifferences(before, after));
  return false;
}

// k counts from 1 because 0 is the value that disarms. The loop ends at the first changed view,
// since later runs would start from altered data.
void failEachStatement(const FailingAction& a, const View& before, int statements) {
  for (int k = 1; k <= statements; ++k) {
    if (!expectFailedAndUnchanged(
            a, before, [k] { books::testhooks::failAtStatement(k); }, [] { books::testhooks::failAtStatement(0); },
            "a failure at statement " + std::to_string(k)))
      return;
  }
}

}  // namespace

std::string viewDifferences(const View& before, const View& after) {
  QStringList parts = before.keys();
  for (const QString& p : after.keys())
    if (!before.contains(p)) parts << p;
  QString out;
  for (const QString& p : parts) {
    const QString a = before.value(p), b = after.value(p);
    if (a == b) continue;
    const QStringList linesA = a.split(QLatin1Char('\n')), linesB = b.split(QLatin1Char('\n'));
    // Lines are compared as sets: a, b before and b, c after print "- a" and "+ c", while the same
    // lines in another order print the part's heading alone.
    const QSet<QString> inA(linesA.begin(), linesA.end()), inB(linesB.begin(), linesB.end());
    out += p + QStringLiteral(":\n");
    for (const QString& line : linesA)
      if (!inB.contains(line)) out += QStringLiteral("  - ") + line + QLatin1Char('\n');
    for (const QString& line : linesB)
      if (!inA.contains(line)) out += QStringLiteral("  + ") + line + QLatin1Char('\n');
  }
  return out.toStdString();
}

QStringList Counted::changed() const {
  QStringList out;
  for (auto it = after.constBegin(); it != after.constEnd(); ++it)
    if (it.value() != before.value(it.key())) out << it.key();
  return out;
}

Counted expectFailureAtEveryStatement(const FailingAction& a, int moreThan) {
  Counted c;
  c.before = a.watched();
  {
    Transaction outer(books::conn());
    books::testhooks::failAtStatement(0);
    (a.counted ? a.counted : a.action)();
    // Read ahead of the view, so that statements the view runs are not added to the count.
    c.statements = books::testhooks::statementsRun();
    c.after = a.watched();
    outer.rollback();
  }
  // No statement is failed until the rollback is seen to restore the view and the count is above
  // the bound: with moreThan 5, a run of 5 statements is refused and one of 6 goes on.
  const View rolledBack = a.watched();
  if (rolledBack != c.before)
    fatal("the rollback of the counting run left:\n" + viewDifferences(c.before, rolledBack));
  else if (c.statements <= moreThan)
    fatal("the counting run ran " + std::to_string(c.statements) + " statements, expected more than " +
          std::to_string(moreThan));
  else
    failEachStatement(a, c.before, c.statements);
  return c;
}

void expectFailureAtStatements(const FailingAction& a, int statements) {
  failEachStatement(a, a.watched(), statements);
}

void expectFailureOnEachTable(const FailingAction& a, const QStringList& tables) {
  const View before = a.watched();
  for (const QString& table : tables) {
    if (!expectFailedAndUnchanged(
            a, before, [&table] { injectTableFailure(table); }, [&table] { removeTableFailure(table); },
            "a failure writing " + table.toStdString()))
      return;
  }
}

// The count is reset first, so statements run earlier are left out.
int statementsOf(const std::function<void()>& run) {
  books::testhooks::resetStatementCount();
  run();
  return books::testhooks::statementsRun();
}

}  // namespace testing_support
