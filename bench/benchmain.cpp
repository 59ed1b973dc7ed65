// The main of the benchmark program: every file's benchmarks, a GUI application around them.
#include "benchmain.h"

// Takes one of two paths: a first argument registered as a worker flag runs that function alone,
// otherwise start hooks, selected benchmarks and end hooks run in that order; both paths close the
// connections last.
int main(int argc, char** argv) {
  if (argc > 1) {
    const auto w = benchmain::hooks().workers.find(QByteArray(argv[1]));
    if (w != benchmain::hooks().workers.end()) {
      QCoreApplication app(argc, argv);
      const int status = w->second(argc, argv);
      dm().closeAll();
      return status;
    }
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  for (const auto& f : benchmain::hooks().atStart) f();
  benchmark::RunSpecifiedBenchmarks();
  for (const auto& f : benchmain::hooks().atEnd) f();
  dm().closeAll();
  return 0;
}
