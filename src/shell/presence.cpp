#include "shell/presence.h"

#include <QHostInfo>
#include <QUuid>

#include "core/bookssql.h"
#include "core/loginstate.h"
#include "db/database.h"
#include "platform/clock.h"

namespace shell::presence {
namespace {

// This program's key while its row stands ("" when signed out).
QString& ownKey() {
  static QString key;
  return key;
}

QString stamp(const QDateTime& at) { return at.toString(platform::kDateTimeFormat); }

// Inside a transaction: this program's row for the operator, written again.
void writeRow(const QString& operatorName, const QString& signInTime, const QDateTime& at) {
  books::exec(QStringLiteral("delete from jxc_online where on_key=?"), {ownKey()});
  books::exec(QStringLiteral("insert into jxc_online (a_name,on_machine,on_login,on_beat,on_key) values (?,?,?,?,?)"),
              {operatorName, machineName(), signInTime, stamp(at), ownKey()});
}

}  // namespace

QString machineName() {
  const QString name = QHostInfo::localHostName();
  return name.left(64);
}

void signIn(const QString& operatorName, const QDateTime& at) {
  const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
  Transaction tx(books::conn());
  if (!ownKey().isEmpty()) books::exec(QStringLiteral("delete from jxc_online where on_key=?"), {ownKey()});
  ownKey() = key;
  try {
    writeRow(operatorName, stamp(at), at);
    tx.commit();
  } catch (...) {
    ownKey().clear();
    throw;
  }
}

void heartbeat(const QDateTime& at) {
  if (ownKey().isEmpty()) return;
  Transaction tx(books::conn());
  const int n = books::exec(QStringLiteral("update jxc_online set on_beat=? where on_key=?"), {stamp(at), ownKey()});
  if (n == 0) {
    // The row went with a clearing or a restore of the set: this program is still here.
    writeRow(loginState().operatorName, stamp(at), at);
  }
  tx.commit();
}

void signOut() {
  if (ownKey().isEmpty()) return;
  const QString key = ownKey();
  ownKey().clear();
  Transaction tx(books::conn());
  books::exec(QStringLiteral("delete from jxc_online where on_key=?"), {key});
  tx.commit();
}

bool signedIn() { return !ownKey().isEmpty(); }

QStringList othersPresent(const QDateTime& at) {
  QStringList names;
  // Without a row of its own every fresh row is another's (an empty key would bind as NULL).
  QString sql = QStringLiteral("select a_name,on_machine from jxc_online where on_beat>?");
  QVariantList params{stamp(at.addSecs(-kStaleSeconds))};
  if (!ownKey().isEmpty()) {
    sql += QStringLiteral(" and coalesce(on_key,'')<>?");
    params << ownKey();
  }
  books::scan(sql + QStringLiteral(" order by id"), params,
              [&](const books::RowView& r) { names << r.text(0) + QStringLiteral("(") + r.text(1) + QStringLiteral(")"); });
  return names;
}

bool operatorPresentElsewhere(const QString& operatorName, const QDateTime& at) {
  QString sql = QStringLiteral("select id from jxc_online where on_beat>? and lower(coalesce(a_name,''))=lower(?)");
  QVariantList params{stamp(at.addSecs(-kStaleSeconds)), operatorName};
  if (!ownKey().isEmpty()) {
    sql += QStringLiteral(" and coalesce(on_key,'')<>?");
    params << ownKey();
  }
  return books::exists(sql + QStringLiteral(" limit 1"), params);
}

}  // namespace shell::presence
