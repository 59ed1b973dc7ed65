#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "db/datamodule.h"
#include "support/testsupport.h"

// Test programs run headless: widgets are made on the offscreen platform.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Temporary folders (each test's data root, the account-set template) in memory where the
  // system has a folder there, unless the caller chose one (TMPDIR): a SQLite commit syncs its
  // files, and on a disk one screen test waited over a second for its 277 syncs, for a
  // durability that no test looks at (the tests that do, on PostgreSQL, run on the durable
  // server).
  const QFileInfo memory(QStringLiteral("/dev/shm"));
  if (qEnvironmentVariableIsEmpty("TMPDIR") && memory.isDir() && memory.isWritable())
    qputenv("TMPDIR", QFile::encodeName(memory.absoluteFilePath()));
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  ::testing::InitGoogleTest(&argc, argv);
  const int rc = RUN_ALL_TESTS();
  dm().closeAll();
  testing_support::dropPostgresSchemas();
  return rc;
}
