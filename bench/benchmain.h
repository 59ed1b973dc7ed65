#pragma once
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
