/*
 * Gives a test an account set that is already signed in, with static shortcuts to read and plant
 * rows. SetUp() lets the base class prepare the set and then fills the shared login state; the
 * helpers all work through the dm() connection. TearDown() resets the clock and the login state
 * before the base class finishes, so that neither leaks into the next test.
 */
#pragma once
#include <QDateTime>

#include "core/loginstate.h"
#include "db/datamodule.h"
#include "platform/clock.h"
#include "support/testsupport.h"

// An account set made by the schema builder, signed in as the built-in administrator.
class AdminDbTest : public testing_support::AccountSetTest {
 protected:
  void SetUp() override {
    AccountSetTest::SetUp();
    // A skip in the base SetUp() only returns from that function, so without this check the
    // sign-in would run on an unprepared set.
    if (IsSkipped()) return;
    signInAs(QStringLiteral("admin"), QStringLiteral("100001"), QStringLiteral("100001"));
  }
  void TearDown() override {
    platform::clock::release();
    resetLoginState();
    AccountSetTest::TearDown();
  }

  static void signInAs(const QString& name, const QString& sn, const QString& roleSn) {
    // Signing in a second time within a test must keep nothing of the first operator.
    resetLoginState();
    LoginState& s = loginState();
    s.operatorName = name;
    s.operatorSn = sn;
    s.roleSn = roleSn;
    s.accountSetDbFile = QStringLiteral("jxc.mdb");
    s.accountSetName = QStringLiteral("默认账套");
    loadSystemSettings();
  }

  static QString scalar(const QString& sql, const QVariantList& params = {}) { return dm().queryScalar(sql, params); }
  static int count(const QString& table, const QString& where = {}, const QVariantList& params = {}) {
    // The table and condition become part of the SQL text; values belong in params.
    return scalar(QStringLiteral("select count(*) from ") + table + (where.isEmpty() ? QString() : QStringLiteral(" where ") + where),
                  params)
        .toInt();
  }
  static void exec(const QString& sql, const QVariantList& params = {}) { dm().execSql(sql, params); }

  // A role with the given group texts ("" for none); returns its code.
  static QString addRole(const QString& sn, const QString& name, const QString& qtcz = QString(64, QLatin1Char('1'))) {
    // Only qtcz is filled, by default with 64 ones; the other eight groups stay empty.
    exec(QStringLiteral("insert into jxc_role (r_sn,r_name,cggl,xsgl,kcgl,wlzk,tjgl,scjg,qtcz,rcgl,scjh) "
                        "values (?,?,'','','','','','',?,'','')"),
         {sn, name, qtcz});
    return sn;
  }
  static void addGoods(const QString& sn, const QString& name, const QString& barcode, double price = 0, int disabled = 0) {
    exec(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,g_sj,g_jy) values (?,?,?,?,?,?)"),
         {sn, name, QString(QStringLiteral("JM") + sn), barcode, price, disabled});
  }
};
