#pragma once
// A fresh account set made by the schema builder (all tables and seed rows) on each
// engine, with the administrator signed in and the clock standing at 2023-05-06 10:00.
#include <QDateTime>
#include <QVariantList>

#include "core/loginstate.h"
#include "db/datamodule.h"
#include "platform/clock.h"
#include "support/testsupport.h"

class CoreDbTest : public testing_support::AccountSetTest {
 protected:
  void SetUp() override {
    AccountSetTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    platform::clock::fix(QDateTime(QDate(2023, 5, 6), QTime(10, 0)));
    resetLoginState();
    LoginState& s = loginState();
    s.operatorName = QStringLiteral("admin");
    s.operatorSn = QStringLiteral("100001");
    s.roleSn = QStringLiteral("100001");
  }
  void TearDown() override {
    platform::clock::release();
    resetLoginState();
    AccountSetTest::TearDown();
  }

  static void exec(const QString& sql, const QVariantList& params = {}) { dm().execSql(sql, params); }
  static QString cell(const QString& sql, const QVariantList& params = {}) { return dm().queryScalar(sql, params); }
  static double number(const QString& sql, const QVariantList& params = {}) {
    return dm().queryScalar(sql, params).toDouble();
  }
  static int count(const QString& table) { return dm().queryScalar("select count(*) from " + table).toInt(); }
  static void setSetting(const QString& column, const QString& value) {
    loginState().systemSettings.insert(column, value);
  }
};
