#pragma once
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

// Turns for the writers of one SQLite file on this machine.
//
// SQLite lets a writer that finds the file locked try again after a pause.  The writer that
// has just committed is awake and often takes the lock again before the waiting ones try, so
// with several operators one of them could lose turn after turn and wait many times longer
// than the others.  Here a writer draws a number before its write transaction and waits until
// that number is served; the commit serves the next number and wakes its writer at once.
//
// The turns only put the writers in order: SQLite's own lock still guards the file, and a
// writer that goes on without a turn is as safe as before.  So:
// - a turn whose writer has ended (its process is gone) or gave up waiting is passed over,
//   and so is one held for ten seconds (its process's id may have been taken by another);
// - a writer that waits longer than its timeout goes on without a turn and takes its chance
//   with SQLite's lock, which then answers busy as it always did;
// - a thread that already holds the turn through another connection does not queue behind
//   itself;
// - where the machine gives no shared memory there are no turns.
//
// The queue lives in a small shared-memory block named after the file's device and inode,
// so every path to one file shares one queue; the last user of the block removes it.
class WriterTurns {
 public:
  // The turns of the SQLite file at `path`, shared by every connection of this process to
  // that file; null when the file cannot be found or no shared memory is to be had.
  static std::shared_ptr<WriterTurns> forFile(const QString& path);
  ~WriterTurns();
  WriterTurns(const WriterTurns&) = delete;
  WriterTurns& operator=(const WriterTurns&) = delete;

  // Waits for a turn for at most `timeoutMs`: true once the calling thread holds it, false
  // when it goes on without one (timeout, or the thread already holds the turn).  A turn
  // held for `stuckMs` while this writer waited as long is taken for abandoned and passed
  // over: shorter than a writer's timeout, or no writer would wait that long.
  static constexpr int kStuckMs = 10000;
  bool take(int timeoutMs, int stuckMs = kStuckMs);
  // Gives the turn the calling thread holds to the next writer.
  void give();

  // Writers that hold or wait for a turn of this file, on this machine (for tests).
  int queued() const;

  struct Block;

 private:
  WriterTurns(std::string name, Block* block);
  std::string name_;
  Block* block_ = nullptr;
  // The thread that holds the turn through this process, and its number.
  std::atomic<std::thread::id> holder_{};
  std::atomic<uint32_t> ticket_ = 0;
};
