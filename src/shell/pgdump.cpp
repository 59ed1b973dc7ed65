#include "shell/pgdump.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <QVersionNumber>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "db/database.h"
#include "db/pgserver.h"
#include "platform/files.h"
#include "shell/datafiles.h"

namespace shell {
namespace {

// Runs a program to its end.  Empty result: it ended with exit code 0.
QString runProgram(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                   QByteArray* output = nullptr) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(program, args);
  if (!p.waitForStarted()) return QStringLiteral("无法启动 ") + program;
  p.closeWriteChannel();
  if (!p.waitForFinished(-1)) {
    p.kill();
    p.waitForFinished();
    return program + QStringLiteral(" 未能完成");
  }
  const QByteArray out = p.readAllStandardOutput();
  if (output) *output = out;
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return err.isEmpty() ? program + QStringLiteral(" 出错，退出码 ") + QString::number(p.exitCode()) : err;
  }
  return {};
}

}  // namespace

namespace {

QStringList& foldersInstead() {
  static QStringList folders;
  return folders;
}

// The version a client program says it is ("pg_dump (PostgreSQL) 15.18 (Debian …)" gives
// "15.18"); "" when it does not run or says something else.
QString programVersion(const QString& program) {
  QProcess p;
  p.start(program, {QStringLiteral("--version")});
  if (!p.waitForStarted(10000)) return {};
  p.closeWriteChannel();
  if (!p.waitForFinished(10000)) {
    p.kill();
    p.waitForFinished();
    return {};
  }
  static const QRegularExpression said(QStringLiteral("\\(PostgreSQL\\)\\s+([0-9]+(?:\\.[0-9]+)*)"));
  const QRegularExpressionMatch m = said.match(QString::fromLocal8Bit(p.readAllStandardOutput()));
  return m.hasMatch() ? m.captured(1) : QString();
}

bool isProgram(const QString& path) {
  const QFileInfo f(path);
  return f.isFile() && f.isExecutable();
}

// The clients in the folders, in their order: those with both programs whose version is known.
std::vector<PgClient> clientsIn(const QStringList& folders) {
  std::vector<PgClient> clients;
  QStringList seen;
  for (const QString& folder : folders) {
    const QString dump = QDir(folder).filePath(QStringLiteral("pg_dump"));
    const QString restore = QDir(folder).filePath(QStringLiteral("pg_restore"));
    if (!isProgram(dump) || !isProgram(restore)) continue;
    const QString canonical = QFileInfo(dump).canonicalFilePath();
    if (seen.contains(canonical)) continue;
    seen << canonical;
    const QString version = programVersion(dump);
    if (version.isEmpty()) continue;
    clients.push_back(PgClient{.dump = dump,
                               .restore = restore,
                               .version = version,
                               .major = version.section(QLatin1Char('.'), 0, 0).toInt()});
  }
  return clients;
}

// The newest of the installed clients (the first of the newest): it reads the dumps of every
// older one.
PgClient newestClient() {
  PgClient newest;
  for (const PgClient& c : clientsIn(pgClientFolders()))
    if (newest.dump.isEmpty() || c.major > newest.major) newest = c;
  return newest;
}

// A server version number (170004) as its release is named ("17.4"; "9.6.24" before 10).
QString serverVersionText(int versionNum) {
  if (versionNum >= 100000) return QStringLiteral("%1.%2").arg(versionNum / 10000).arg(versionNum % 10000);
  return QStringLiteral("%1.%2.%3").arg(versionNum / 10000).arg(versionNum / 100 % 100).arg(versionNum % 100);
}

// The dump holds the set's tables, sequences, their data and privileges, and not the schema
// they live in: an archive that names the schema makes a restore with --clean drop it and
// create it anew, owned by the restoring login and without the privileges other logins had
// on it (the public schema's usage for everyone among them), and into a fresh database it
// fails on the public schema that is already there.  Quoted, the name is taken as it is.
QString setRelationsPattern(const QString& schema) {
  QString quotedName = schema;
  quotedName.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + quotedName + QStringLiteral("\".*");
}

}  // namespace

QStringList pgClientFoldersUnder(const QString& versionsRoot, const QString& searchPath) {
  QStringList folders;
  QStringList versions = QDir(versionsRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) {
    return QVersionNumber::fromString(b) < QVersionNumber::fromString(a);
  });
  for (const QString& v : versions) folders << QDir(versionsRoot).filePath(v + QStringLiteral("/bin"));
  for (const QString& dir : searchPath.split(QDir::listSeparator(), Qt::SkipEmptyParts))
    if (!folders.contains(dir)) folders << dir;
  return folders;
}

QStringList pgClientFolders() {
  if (!foldersInstead().isEmpty()) return foldersInstead();
  return pgClientFoldersUnder(QStringLiteral("/usr/lib/postgresql"), qEnvironmentVariable("PATH"));
}

void setPgClientFolders(const QStringList& folders) { foldersInstead() = folders; }

PgClientChoice pgClientFor(int serverVersionNum, const QStringList& folders) {
  PgClientChoice choice;
  const int serverMajor = serverVersionNum / 10000;
  PgClient newest;
  for (const PgClient& c : clientsIn(folders)) {
    if (c.major >= serverMajor) {
      choice.client = c;
      return choice;
    }
    if (newest.dump.isEmpty() || c.major > newest.major) newest = c;
  }
  choice.error = newest.dump.isEmpty() ? pgDumpMissingText() : pgClientTooOldText(serverVersionNum, newest.version);
  return choice;
}

QString pgClientTooOldText(int serverVersionNum, const QString& clientVersion) {
  return QStringLiteral("数据库服务器是 PostgreSQL ") + serverVersionText(serverVersionNum) +
         QStringLiteral("，本机的 PostgreSQL 客户端程序（pg_dump）是 ") + clientVersion +
         QStringLiteral("，比服务器旧，不能备份。\r\n请在本机安装 PostgreSQL ") +
         QString::number(serverVersionNum / 10000) + QStringLiteral(" 或更新版本的客户端程序。");
}
QString pgRestoreProgram() { return newestClient().restore; }

QString pgDumpMissingText() {
  return QStringLiteral("PostgreSQL 帐套需要用 pg_dump 备份，本机没有安装 pg_dump（PostgreSQL 客户端程序）");
}

QStringList pgDumpTables(const QString& dumpFile, QString* error, const QString& restoreProgram) {
  QStringList tables;
  const QString program = restoreProgram.isEmpty() ? pgRestoreProgram() : restoreProgram;
  if (program.isEmpty()) {
    if (error) *error = QStringLiteral("本机没有安装 pg_restore，无法校验备份文件");
    return tables;
  }
  QByteArray listing;
  const QString problem =
      runProgram(program, {QStringLiteral("--list"), dumpFile}, QProcessEnvironment::systemEnvironment(), &listing);
  if (!problem.isEmpty()) {
    if (error) *error = problem;
    return tables;
  }
  // Lines of the table of contents: "215; 1259 16385 TABLE public jxc_xtcs postgres", the kind
  // of entry after the entry's number and two object ids.  A table's rights are an entry of
  // their own ("3355; 0 0 ACL public TABLE jxc_xtcs clerk"), and so is its data.
  for (const QString& line : QString::fromUtf8(listing).split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1Char(';'))) continue;
    const QStringList words = line.simplified().split(QLatin1Char(' '));
    if (words.size() < 6 || words.at(3) != QStringLiteral("TABLE") || words.at(4) == QStringLiteral("DATA")) continue;
    tables << words.at(5).toLower();
  }
  tables.removeDuplicates();
  tables.sort();
  if (tables.isEmpty() && error) *error = QStringLiteral("备份文件中没有数据表");
  return tables;
}

BackupResult writePostgresDump(const QString& locator, const QString& folder, const QString& fileName) {
  BackupResult result;
  result.status = BackupStatus::Failed;
  const QStringList clientFolders = pgClientFolders();
  if (clientsIn(clientFolders).empty()) {
    result.error = pgDumpMissingText();
    return result;
  }
  if (!QFileInfo(folder).isDir()) {
    result.error = QStringLiteral("备份失败，文件夹不存在！");
    return result;
  }
  const QUrl url(locator);
  if (!url.isValid() || url.path().size() < 2) {
    result.error = QStringLiteral("数据库地址不正确：") + url.toDisplayString(QUrl::RemovePassword);
    return result;
  }
  QString schema = QUrlQuery(url).queryItemValue(QStringLiteral("schema"));
  if (schema.isEmpty()) schema = QStringLiteral("public");

  // The tables the set holds now: the dump must hold the same.
  QStringList expected;
  int serverVersion = 0;
  {
    static int counter = 0;
    Connection source(QStringLiteral("pgdump_source_") + QString::number(++counter));
    try {
      source.openPostgres(locator, Connection::SchemaMode::MustExist);
      expected = source.tables();
      serverVersion = source.scalar(QStringLiteral("select current_setting('server_version_num')")).toInt();
    } catch (const SqlError& e) {
      result.error = QStringLiteral("备份失败：") + e.message();
      return result;
    }
  }
  // The dump program refuses a server newer than itself: the client must be at least the
  // server's major version.
  const PgClientChoice client = pgClientFor(serverVersion, clientFolders);
  if (!client.ok()) {
    result.error = client.error;
    return result;
  }
  const QString program = client.client.dump;
  for (QString& t : expected) t = t.toLower();
  expected.sort();

  const QString target = withSlash(folder) + fileName;
  // The dump is written into a folder of the program's own in the backup folder (the user's
  // alone) and moved into place once checked: nobody reads it while it is written, and nothing
  // another account put in a shared backup folder is followed or written through.
  QByteArray work = QFile::encodeName(withSlash(folder) + QStringLiteral(".verinto-dump-XXXXXX"));
  if (!::mkdtemp(work.data())) {
    result.error = QStringLiteral("备份文件无法写入：") + target;
    return result;
  }
  struct DropWorkFolder {
    QString path;
    ~DropWorkFolder() { QDir(path).removeRecursively(); }
  } workFolder{QFile::decodeName(work)};
  const QString partial = workFolder.path + QLatin1Char('/') + fileName;

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The password goes to the dump program through its environment, never on its command line;
  // without one typed in this run the dump program reads the client's password file itself.
  const QString typed = pgserver::sessionPassword(pgserver::parseLocator(locator));
  if (!url.password().isEmpty())
    env.insert(QStringLiteral("PGPASSWORD"), url.password());
  else if (!typed.isEmpty())
    env.insert(QStringLiteral("PGPASSWORD"), typed);
  env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
  QStringList args{QStringLiteral("--format=custom"),
                   QStringLiteral("--no-password"),
                   QStringLiteral("--file=") + partial,
                   QStringLiteral("--table=") + setRelationsPattern(schema),
                   QStringLiteral("--host=") + (url.host().isEmpty() ? QStringLiteral("127.0.0.1") : url.host()),
                   QStringLiteral("--port=") + QString::number(url.port(5432))};
  if (!url.userName().isEmpty()) args << QStringLiteral("--username=") + url.userName();
  args << url.path().mid(1);

  QString problem = runProgram(program, args, env);
  if (problem.isEmpty()) {
    QString listError;
    const QStringList dumped = pgDumpTables(partial, &listError, client.client.restore);
    if (!listError.isEmpty())
      problem = QStringLiteral("备份文件校验失败：") + listError;
    else if (dumped != expected)
      problem = QStringLiteral("备份文件的数据表与帐套不一致");
  }
  if (!problem.isEmpty()) {
    QFile::remove(partial);
    result.error = problem;
    return result;
  }
  // The dump program made it with the umask's rights.
  platform::files::limitMode(partial, platform::files::newFileMode(folder));
  if (QFileInfo::exists(target) && !QFile::remove(target)) {
    QFile::remove(partial);
    result.error = QStringLiteral("备份文件无法替换：") + target;
    return result;
  }
  if (!QFile::rename(partial, target)) {
    QFile::remove(partial);
    result.error = QStringLiteral("备份文件无法写入：") + target;
    return result;
  }
  result.status = BackupStatus::Done;
  result.file = target;
  return result;
}

}  // namespace shell
