#pragma once
#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <vector>

#include "db/datamodule.h"

// Every benchmark file joins one program (bench/CMakeLists.txt), whose main (benchmain.cpp)
// runs the benchmarks --benchmark_filter selects under a GUI application (offscreen unless a
// platform is set), then closes the account set's connections.  A file that needs more of the
// main asks for it here.
namespace benchmain {

struct Hooks {
  std::vector<std::function<void()>> atStart;  // before any benchmark runs
  std::vector<std::function<void()>> atEnd;    // after the last, before the connections close
  // The program started again as a helper process: `program <flag> <args...>` runs the
  // function (under a core application, without benchmarks) and exits with what it returns.
  std::map<QByteArray, std::function<int(int, char**)>> workers;
};

inline Hooks& hooks() {
  static Hooks h;
  return h;
}

inline bool atStart(std::function<void()> f) {
  hooks().atStart.push_back(std::move(f));
  return true;
}
inline bool atEnd(std::function<void()> f) {
  hooks().atEnd.push_back(std::move(f));
  return true;
}
inline bool worker(const QByteArray& flag, std::function<int(int, char**)> f) {
  hooks().workers[flag] = std::move(f);
  return true;
}

}  // namespace benchmain

// What a file once ended with when it was a program of its own; the one main serves both.
#define VERINTO_BENCHMARK_MAIN() namespace {}
#define VERINTO_WIDGET_BENCHMARK_MAIN() namespace {}
