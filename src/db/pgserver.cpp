/*
 * Turns PostgreSQL connection settings into a one-line locator and back, checks them before use,
 * keeps passwords for them, and words connection failures for the operator. The locator carries
 * host, port, user, database and schema but no password. Passwords live apart from it, either in a
 * process-wide map that lasts as long as the program or in the PostgreSQL client's password file.
 * Parsing does not validate, so a parsed location still has to go through the refusal check. A
 * driver's error message is first sorted into a failure kind, and that kind then selects the text
 * shown.
 */
#include "db/pgserver.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <QUrlQuery>

#include "db/database.h"

namespace pgserver {
namespace {

// Host names and addresses: letters, digits, dots and hyphens; an IPv6 address of hex
// digits and colons.
bool validHost(const QString& host) {
  // One alphanumeric at each end and up to 251 characters between them give at most 253; an IPv4
  // address passes this pattern too.
  static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]{0,251}[A-Za-z0-9])?$"));
  static const QRegularExpression v6(QStringLiteral("^[0-9A-Fa-f:.]{2,45}$"));
  // The colon is required because the second pattern alone would also accept a fragment such as
  // ".12".
  return name.match(host).hasMatch() || (host.contains(QLatin1Char(':')) && v6.match(host).hasMatch());
}

// PostgreSQL keeps at most 63 bytes of a name; a plain identifier needs no quoting anywhere.
bool plainName(const QString& text, bool allowHyphen) {
  // One leading character plus up to 62 more keeps to the 63-byte limit, since only ASCII is
  // accepted.
  static const QRegularExpression withHyphen(QStringLiteral("^[A-Za-z_][A-Za-z0-9_-]{0,62}$"));
  static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
  return (allowHyphen ? withHyphen : identifier).match(text).hasMatch();
}

// The schema is left out, so locations that differ only in schema share one password. Host case is
// ignored, while database and user must match exactly.
QString sessionKey(const Location& l) {
  return l.host.toLower() + QLatin1Char('\n') + QString::number(l.port) + QLatin1Char('\n') + l.database +
         QLatin1Char('\n') + l.user;
}

QHash<QString, QString>& sessionPasswords() {
  static QHash<QString, QString> passwords;
  return passwords;
}

// A field of the password file: ':' and '\' are escaped with '\'.
QString passFileField(const QString& text) {
  QString t = text;
  // Backslashes go first: a\b:c becomes a\\b\:c. In the other order the backslash added before the
  // colon would itself be doubled, and the colon would end the field.
  t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  t.replace(QLatin1Char(':'), QStringLiteral("\\:"));
  return t;
}

bool containsAny(const QString& text, std::initializer_list<const char*> parts) {
  for (const char* p : parts)
    if (text.contains(QString::fromUtf8(p), Qt::CaseInsensitive)) return true;
  return false;
}

}  // namespace

Location parseLocator(const QString& locator) {
  const QUrl url(locator.trimmed());
  Location l;
  l.host = url.host();
  l.port = url.port(kDefaultPort);
  // The path begins with the slash that separates it from the host; mid(1) drops it.
  l.database = url.path().mid(1);
  l.user = url.userName();
  l.schema = QUrlQuery(url).queryItemValue(QStringLiteral("schema"), QUrl::FullyDecoded);
  return l;
}

QString locatorOf(const Location& l) {
  QUrl url;
  url.setScheme(QStringLiteral("postgresql"));
  url.setHost(l.host.trimmed());
  url.setPort(l.port);
  if (!l.user.isEmpty()) url.setUserName(l.user);
  url.setPath(QLatin1Char('/') + l.database);
  // An empty schema is left out entirely, and parseLocator reads its absence back as empty.
  if (!l.schema.isEmpty()) {
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("schema"), l.schema);
    url.setQuery(query);
  }
  return url.toString();
}

// Returns the text for the first problem found, or an empty string when the location is
// acceptable. Emptiness is tested before the pattern so that a blank field gets its own message. A
// schema must be a plain identifier without hyphens, and the pg_ prefix is refused because
// PostgreSQL reserves it for system schemas.
QString locationRefusal(const Location& l) {
  if (l.host.trimmed().isEmpty()) return QStringLiteral("服务器地址必须填写！");
  if (!validHost(l.host.trimmed())) return QStringLiteral("服务器地址不正确：只能是计算机名、域名或 IP 地址！");
  if (l.port < 1 || l.port > 65535) return QStringLiteral("端口必须是 1 到 65535 之间的数字！");
  if (l.database.isEmpty()) return QStringLiteral("数据库名称必须填写！");
  if (!plainName(l.database, true))
    return QStringLiteral("数据库名称只能由字母、数字、下划线和减号组成，以字母或下划线开头，最多 63 个字符！");
  if (l.user.isEmpty()) return QStringLiteral("数据库用户名必须填写！");
  if (!plainName(l.user, true))
    return QStringLiteral("数据库用户名只能由字母、数字、下划线和减号组成，以字母或下划线开头，最多 63 个字符！");
  if (!l.schema.isEmpty() &&
      (!plainName(l.schema, false) || l.schema.startsWith(QStringLiteral("pg_"), Qt::CaseInsensitive)))
    return QStringLiteral("模式名称只能由字母、数字和下划线组成，以字母或下划线开头（不能以 pg_ 开头），最多 63 个字符！");
  return {};
}

QString displayText(const QString& locator) {
  const Location l = parseLocator(locator);
  QString text = l.host + QLatin1Char(':') + QString::number(l.port) + QLatin1Char('/') + l.database;
  if (!l.schema.isEmpty()) text += QStringLiteral("（模式 ") + l.schema + QStringLiteral("）");
  return text;
}

QString sessionPassword(const Location& location) { return sessionPasswords().value(sessionKey(location)); }

// An empty password removes the entry, so a later lookup returns an empty string just as for a
// location never stored.
void setSessionPassword(const Location& location, const QString& password) {
  if (password.isEmpty())
    sessionPasswords().remove(sessionKey(location));
  else
    sessionPasswords().insert(sessionKey(location), password);
}

void forgetSessionPasswords() { sessionPasswords().clear(); }

QString passwordFilePath() {
  const QString fromEnvironment = qEnvironmentVariable("PGPASSFILE");
  if (!fromEnvironment.isEmpty()) return fromEnvironment;
  return QDir::homePath() + QStringLiteral("/.pgpass");
}

void rememberPassword(const Location& location, const QString& password) {
  if (password.contains(QLatin1Char('\n')) || password.contains(QLatin1Char('\r')))
    throw SqlError(QStringLiteral("密码不能包含换行符！"));
  const QString path = passwordFilePath();
  // The closing colon is part of the prefix, so replacing the entry of user ann leaves that of
  // anna in place.
  const QString prefix = passFileField(location.host.trimmed()) + QLatin1Char(':') + QString::number(location.port) +
                         QLatin1Char(':') + passFileField(location.database) + QLatin1Char(':') +
                         passFileField(location.user) + QLatin1Char(':');
  QStringList lines;
  {
    // This scope closes the old file before the new one is moved over it. Lines for other
    // locations are carried over unchanged and blank ones dropped.
    QFile existing(path);
    if (existing.exists()) {
      if (!existing.open(QIODevice::ReadOnly)) throw SqlError(QStringLiteral("无法读取密码文件：") + path);
      for (const QString& line : QString::fromUtf8(existing.readAll()).split(QLatin1Char('\n')))
        if (!line.isEmpty() && !line.startsWith(prefix)) lines << line;
    }
  }
  lines << prefix + passFileField(password);
  QSaveFile file(path);
  // Owner only before a byte is written: the client ignores a password file others can read.
  if (!file.open(QIODevice::WriteOnly) ||
      !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
    throw SqlError(QStringLiteral("无法写入密码文件：") + path);
  file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
  // QSaveFile writes to a temporary file and replaces the real one only here; an earlier write
  // error also makes commit fail, leaving the old passwords intact.
  if (!file.commit()) throw SqlError(QStringLiteral("无法写入密码文件：") + path);
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Both fragments are needed for a missing database: a pg_hba.conf refusal also quotes the database
// name, but lacks "does not exist" and so counts as an authentication failure.
Failure classifyFailure(const QString& m) {
  // The server's words (English, or Chinese when its messages are translated) come first:
  // a refused login also mentions the connection it was refused on.
  if ((containsAny(m, {"database \""}) && containsAny(m, {"does not exist"})) ||
      (containsAny(m, {"数据库 \""}) && containsAny(m, {"不存在"})))
    return Failure::DatabaseMissing;
  if (containsAny(m, {"password authentication failed", "no password supplied", "authentication failed",
                      "pg_hba.conf", "role \"", "口令", "认证失败", "密码"}))
    return Failure::Authentication;
  if (containsAny(m, {"could not connect", "connection refused", "could not translate host name",
                      "timeout expired", "no route to host", "network is unreachable", "is the server running",
                      "connection timed out", "server closed the connection", "连接被拒绝", "超时"}))
    return Failure::Unreachable;
  return Failure::Other;
}

QString failureText(Failure failure, const Location& l, const QString& driverMessage) {
  QString text;
  switch (failure) {
    case Failure::Unreachable:
      text = QStringLiteral("无法连接到数据库服务器 %1:%2！请检查服务器地址、端口和网络，以及服务器是否已启动。")
                 .arg(l.host)
                 .arg(l.port);
      break;
    case Failure::Authentication:
      text = QStringLiteral("数据库服务器拒绝了用户 %1 的登录！请检查用户名和密码，以及服务器是否允许本机连接。")
                 .arg(l.user);
      break;
    case Failure::DatabaseMissing:
      text = QStringLiteral("数据库服务器上没有数据库 %1！请先由服务器管理员建立该数据库。").arg(l.database);
      break;
    case Failure::Other:
      text = QStringLiteral("无法连接数据库 %1！").arg(displayText(locatorOf(l)));
      break;
  }
  // The driver's own words follow after a blank line, so the detail is kept even when the kind is
  // Other.
  const QString detail = driverMessage.trimmed();
  if (!detail.isEmpty()) text += QStringLiteral("\r\n\r\n") + detail;
  return text;
}

}  // namespace pgserver
