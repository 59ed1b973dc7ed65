// The writers of one SQLite file take its lock in the order they asked for it: each draws a
// turn before its transaction and the commit hands the lock to the next.  A turn whose
// writer is gone, gave up waiting or held it far too long is passed over; a thread never
// queues behind itself.
#include "db/writerturns.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "db/database.h"

namespace {

// Waits (polling) until `done` holds; false after ten seconds.
template <class F>
bool eventually(F done) {
  for (int i = 0; i < 10000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

class WriterTurnsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.path() + QStringLiteral("/books.sqlite");
    first_.openSqliteFile(path_, /*createIfMissing=*/true);
    first_.exec(QStringLiteral("create table t (id integer primary key, who text)"));
    turns_ = WriterTurns::forFile(path_);
    ASSERT_TRUE(turns_) << "no shared memory for the turns";
  }
  QString rows() {
    return first_.scalar(QStringLiteral("select group_concat(who,',') from (select who from t order by id)"));
  }

  QTemporaryDir dir_;
  QString path_;
  Connection first_{QStringLiteral("turns_first")};
  std::shared_ptr<WriterTurns> turns_;
};

TEST_F(WriterTurnsTest, WritersTakeTheLockInTheOrderTheyAskedForIt) {
  std::vector<std::thread> writers;
  {
    Transaction holding(first_);
    EXPECT_EQ(turns_->queued(), 1);
    // Three operators ask for the lock one after the other while the first one holds it.
    for (const char* who : {"乙", "丙", "丁"}) {
      const int before = turns_->queued();
      writers.emplace_back([this, who] {
        Connection c(QStringLiteral("turns_") + QString::fromUtf8(who));
        c.openSqliteFile(path_);
        Transaction tx(c);
        c.exec(QStringLiteral("insert into t (who) values (?)"), {QString::fromUtf8(who)});
        tx.commit();
      });
      ASSERT_TRUE(eventually([&] { return turns_->queued() == before + 1; }));
    }
    first_.exec(QStringLiteral("insert into t (who) values ('甲')"));
    holding.commit();
  }
  for (std::thread& w : writers) w.join();
  EXPECT_EQ(rows(), QStringLiteral("甲,乙,丙,丁"));
  EXPECT_EQ(turns_->queued(), 0);
}

TEST_F(WriterTurnsTest, ATurnWhoseProcessEndedIsPassedOver) {
  // A process draws the turn and ends without giving it back.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(turns_->take(1000) ? 0 : 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(turns_->queued(), 1);
  // The next writer does not wait for it (it would wait out its minute, then go on without).
  EXPECT_TRUE(turns_->take(60000));
  EXPECT_EQ(turns_->queued(), 1);
  turns_->give();
  EXPECT_EQ(turns_->queued(), 0);
}

TEST_F(WriterTurnsTest, AWriterThatGaveUpWaitingDoesNotHoldUpTheOnesBehindIt) {
  ASSERT_TRUE(turns_->take(1000));
  bool gaveUp = false, behind = false;
  std::thread impatient([&] { gaveUp = !turns_->take(30); });
  impatient.join();
  EXPECT_TRUE(gaveUp);
  std::thread patient([&] {
    behind = turns_->take(60000);
    if (behind) turns_->give();
  });
  ASSERT_TRUE(eventually([&] { return turns_->queued() == 3; }));  // holder, the gone one, the patient one
  turns_->give();
  patient.join();
  EXPECT_TRUE(behind);
  EXPECT_EQ(turns_->queued(), 0);
}

TEST_F(WriterTurnsTest, ATurnHeldFarTooLongIsPassedOver) {
  ASSERT_TRUE(turns_->take(1000));
  bool took = false;
  // Here "far too long" is 50 ms instead of half a minute.
  std::thread next([&] {
    took = turns_->take(60000, 50);
    if (took) turns_->give();
  });
  next.join();
  EXPECT_TRUE(took);
  turns_->give();  // nothing to give: its turn was passed over
  EXPECT_EQ(turns_->queued(), 0);
}

TEST_F(WriterTurnsTest, AThreadHoldingTheTurnDoesNotQueueBehindItself) {
  Connection second(QStringLiteral("turns_second"));
  second.openSqliteFile(path_);
  Transaction tx(first_);
  EXPECT_FALSE(turns_->take(60000));  // at once: no minute's wait
  EXPECT_EQ(turns_->queued(), 1);
  tx.rollback();
  EXPECT_EQ(turns_->queued(), 0);
}

TEST_F(WriterTurnsTest, EveryEndOfATransactionGivesTheTurnBack) {
  {
    Transaction committed(first_);
    first_.exec(QStringLiteral("insert into t (who) values ('甲')"));
    committed.commit();
  }
  EXPECT_EQ(turns_->queued(), 0);
  {
    Transaction rolledBack(first_);
    Transaction inner(first_);  // a savepoint draws no turn of its own
    EXPECT_EQ(turns_->queued(), 1);
    first_.exec(QStringLiteral("insert into t (who) values ('乙')"));
    inner.commit();
  }
  EXPECT_EQ(turns_->queued(), 0);
  {
    Transaction failing(first_);
    EXPECT_THROW(first_.exec(QStringLiteral("insert into missing_table values (1)")), SqlError);
  }
  EXPECT_EQ(turns_->queued(), 0);
  {
    Transaction open(first_);
    first_.close();  // closing with a transaction open gives the turn back too
    EXPECT_EQ(turns_->queued(), 0);
  }
  first_.openSqliteFile(path_);
  EXPECT_EQ(rows(), QStringLiteral("甲"));  // only the committed row
}

}  // namespace
