#pragma once
#include <QApplication>
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include "db/datamodule.h"

// The main of a benchmark program over the books: a Qt core application around the
// benchmarks, the account set's connections closed at the end.
#define VERINTO_BENCHMARK_MAIN()                 \
  int main(int argc, char** argv) {              \
    QCoreApplication app(argc, argv);            \
    benchmark::Initialize(&argc, argv);          \
    benchmark::RunSpecifiedBenchmarks();         \
    dm().closeAll();                             \
    return 0;                                    \
  }

// The same for benchmarks that build widgets: a GUI application, offscreen unless a platform
// is set.
#define VERINTO_WIDGET_BENCHMARK_MAIN()                                                         \
  int main(int argc, char** argv) {                                                             \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen"); \
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");                                              \
    QApplication app(argc, argv);                                                               \
    benchmark::Initialize(&argc, argv);                                                         \
    benchmark::RunSpecifiedBenchmarks();                                                        \
    dm().closeAll();                                                                            \
    return 0;                                                                                   \
  }
