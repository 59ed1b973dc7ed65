#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include "db/datamodule.h"
#include "support/testsupport.h"

// Test programs run headless: widgets are made on the offscreen platform.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  ::testing::InitGoogleTest(&argc, argv);
  const int rc = RUN_ALL_TESTS();
  dm().closeAll();
  testing_support::dropPostgresSchemas();
  return rc;
}
