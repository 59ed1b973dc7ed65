#include "db/writerturns.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;

// Numbers drawn and not yet served are remembered in this many slots: far more writers than
// one machine runs on one file at once.
constexpr unsigned kSlots = 64;
// A number served for this long without its writer giving the turn is looked at: passed
// over when its process is gone.
constexpr auto kStall = std::chrono::milliseconds(20);
// A number whose slot was never written this long after it was served: its writer ended
// between drawing it and writing its slot.
constexpr auto kUnmarked = std::chrono::seconds(1);

int64_t nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// A slot: the number in the upper half, the writer's process in the lower (0 once its writer
// went on without the turn).
uint64_t mark(uint32_t number, uint32_t pid) { return (uint64_t(number) << 32) | pid; }

}  // namespace

struct WriterTurns::Block {
  std::atomic<uint32_t> serving;     // the number whose writer holds the turn; the wait word
  std::atomic<uint32_t> next;        // the next number to draw
  std::atomic<uint32_t> waiting;     // writers asleep on `serving`
  std::atomic<uint32_t> users;       // processes with the block open
  std::atomic<int64_t> servedSince;  // when `serving` last moved (the machine's steady clock, ns)
  std::atomic<uint64_t> marks[kSlots];
};

namespace {

using Block = WriterTurns::Block;
static_assert(std::atomic<uint32_t>::is_always_lock_free && std::atomic<uint64_t>::is_always_lock_free);
static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));

uint32_t* word(std::atomic<uint32_t>& a) { return reinterpret_cast<uint32_t*>(&a); }

// Sleeps while `serving` still holds `seen`, at most `wait`.  The block is shared between
// processes: no private futex.
void sleepOn(Block* b, uint32_t seen, Clock::duration wait) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
  if (ns <= 0) return;
  timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  b->waiting.fetch_add(1);
  syscall(SYS_futex, word(b->serving), FUTEX_WAIT, seen, &ts, nullptr, 0);
  b->waiting.fetch_sub(1);
}

void wakeAll(Block* b) {
  if (b->waiting.load() > 0) syscall(SYS_futex, word(b->serving), FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

bool processGone(uint32_t pid) { return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

// Serves the number after `number` if `number` is still the one served.
bool passOver(Block* b, uint32_t number) {
  uint32_t expected = number;
  if (!b->serving.compare_exchange_strong(expected, number + 1)) return false;
  b->servedSince.store(nowNs());
  wakeAll(b);
  return true;
}

// The number served is passed over when its writer will not take the turn or give it back:
// it went on without it (at once), its process is gone (once it stalled), it never marked its
// slot, or it has held the turn for `stuck` (a process that reuses a gone one's id, a writer
// that stopped taking part: SQLite's lock still keeps the file safe).  It stalled for as long
// as it has been served and this writer, which started waiting at `waiting`, has waited: a
// number served long ago that its writer takes just now is no stalled one.
bool passOverTheGone(Block* b, uint32_t served, int64_t waiting, std::chrono::nanoseconds stuck) {
  const int64_t now = nowNs();
  const std::chrono::nanoseconds stalled(now - std::max(b->servedSince.load(), waiting));
  const uint64_t slot = b->marks[served % kSlots].load();
  const bool marked = uint32_t(slot >> 32) == served;
  const uint32_t pid = uint32_t(slot);
  bool gone = stalled >= stuck;
  if (marked && pid == 0)
    gone = true;
  else if (marked)
    gone = gone || (stalled >= kStall && processGone(pid));
  else
    gone = gone || stalled >= kUnmarked;
  return gone && passOver(b, served);
}

std::mutex& registryMutex() {
  static std::mutex m;
  return m;
}
std::map<std::string, std::weak_ptr<WriterTurns>>& registry() {
  static std::map<std::string, std::weak_ptr<WriterTurns>> r;
  return r;
}

}  // namespace

WriterTurns::WriterTurns(std::string name, Block* block) : name_(std::move(name)), block_(block) {}

WriterTurns::~WriterTurns() {
  if (block_->users.fetch_sub(1) == 1) shm_unlink(name_.c_str());
  munmap(block_, sizeof(Block));
}

std::shared_ptr<WriterTurns> WriterTurns::forFile(const QString& path) {
  struct stat st {};
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  char name[64];
  std::snprintf(name, sizeof name, "/verinto-turns-%llx-%llx", static_cast<unsigned long long>(st.st_dev),
                static_cast<unsigned long long>(st.st_ino));
  std::lock_guard<std::mutex> lock(registryMutex());
  auto& known = registry();
  if (known.size() > 64)  // the files closed since
    std::erase_if(known, [](const auto& entry) { return entry.second.expired(); });
  if (std::shared_ptr<WriterTurns> open = known[name].lock()) return open;
  // The operators who may write the file share its turns, whatever this one's umask; no one
  // else may touch them.
  const mode_t mode = st.st_mode & 0666;
  const int fd = shm_open(name, O_RDWR | O_CREAT, mode);
  if (fd < 0) return nullptr;
  fchmod(fd, mode);
  struct stat shm {};
  void* memory = MAP_FAILED;
  if (fstat(fd, &shm) == 0 && (shm.st_size >= static_cast<off_t>(sizeof(Block)) || ftruncate(fd, sizeof(Block)) == 0))
    memory = mmap(nullptr, sizeof(Block), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  if (memory == MAP_FAILED) return nullptr;
  auto* block = static_cast<Block*>(memory);  // a new block is all zeros: number 0 is served
  block->users.fetch_add(1);
  std::shared_ptr<WriterTurns> turns(new WriterTurns(name, block));
  known[name] = turns;
  return turns;
}

bool WriterTurns::take(int timeoutMs, int stuckMs) {
  const std::thread::id self = std::this_thread::get_id();
  if (holder_ == self) return false;
  Block* b = block_;
  const uint32_t mine = b->next.fetch_add(1);
  b->marks[mine % kSlots].store(mark(mine, static_cast<uint32_t>(getpid())));
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  const std::chrono::nanoseconds stuck = std::chrono::milliseconds(stuckMs);
  const int64_t waiting = nowNs();
  for (;;) {
    const uint32_t served = b->serving.load();
    if (served == mine) {
      b->servedSince.store(nowNs());
      ticket_ = mine;
      holder_ = self;
      return true;
    }
    // Passed over meanwhile (taken for gone): go on without a turn.
    if (static_cast<int32_t>(mine - served) < 0) return false;
    if (passOverTheGone(b, served, waiting, stuck)) continue;
    const Clock::time_point now = Clock::now();
    if (now >= deadline) {
      b->marks[mine % kSlots].store(mark(mine, 0));
      passOverTheGone(b, mine, waiting, stuck);  // in case it came up just now
      return false;
    }
    sleepOn(b, served, std::min<Clock::duration>(deadline - now, kStall));
  }
}

void WriterTurns::give() {
  if (holder_ != std::this_thread::get_id()) return;
  holder_.store(std::thread::id());
  Block* b = block_;
  uint32_t expected = ticket_;
  uint32_t next = expected + 1;
  if (!b->serving.compare_exchange_strong(expected, next)) return;  // passed over while it held it
  b->servedSince.store(nowNs());
  // Numbers whose writers went on without them are passed over here, not by their waiters.
  for (;;) {
    const uint64_t slot = b->marks[next % kSlots].load();
    if (uint32_t(slot >> 32) != next || uint32_t(slot) != 0) break;
    expected = next;
    if (!b->serving.compare_exchange_strong(expected, next + 1)) break;
    ++next;
  }
  wakeAll(b);
}

int WriterTurns::queued() const { return static_cast<int>(block_->next.load() - block_->serving.load()); }
