#pragma once
// Atomicity tests: an action run with a database failure at each of its statements in turn,
// or on each table it writes, must leave what the test watches exactly as it was.
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

namespace testing_support {

// What a test watches, as named parts of text (a table's rows, a draft's number, a count):
// equal views mean that nothing the test watches changed.
using View = QMap<QString, QString>;

// The parts that differ, each with its lines only before (-) and only after (+); "" when none.
std::string viewDifferences(const View& before, const View& after);

// How an injected failure comes out of the action.
enum class Raises {
  SqlError,  // the database's own error, unchanged
  Anything,  // some exception
  Nothing,   // the action drops the error and goes on (sign-in work)
};

struct FailingAction {
  std::function<void()> action;      // the action under test
  std::function<View()> watched;     // what must read as before after each failure
  Raises raises = Raises::SqlError;  // how each failure must come out of the action
  // What is run to count the statements (default: the action).  An action that changes the
  // object it works on (a draft that takes a new number) is counted on a copy of that object.
  std::function<void()> counted{};
};

// What the counting run found.
struct Counted {
  int statements = 0;
  View before;  // the watched view before the run
  View after;   // the watched view at the end of the run, before its rollback
  // The parts the run changed (the tables it wrote, when the parts are tables).
  QStringList changed() const;
};

// Counts the statements of the action's counting run inside a transaction that is rolled
// back (the watched view must then read as before; more than `moreThan` statements must
// run), then fails each of those statements in turn as expectFailureAtStatements() does.
// Call it under ASSERT_NO_FATAL_FAILURE: a difference stops it at the first statement.
Counted expectFailureAtEveryStatement(const FailingAction& a, int moreThan);

// For each k from 1 to `statements` the k-th statement the action runs fails: the action
// raises as said, and the watched view reads as it did before the first run.
void expectFailureAtStatements(const FailingAction& a, int statements);

// Every write to each of the tables fails in turn (see injectTableFailure); as above.
void expectFailureOnEachTable(const FailingAction& a, const QStringList& tables);

// The statements `run` runs, for real (nothing is rolled back).
int statementsOf(const std::function<void()>& run);

}  // namespace testing_support
