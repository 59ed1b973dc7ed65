#include "shell/pgdump.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

#include "db/database.h"
#include "db/pgserver.h"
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

QString pgDumpProgram() { return QStandardPaths::findExecutable(QStringLiteral("pg_dump")); }
QString pgRestoreProgram() { return QStandardPaths::findExecutable(QStringLiteral("pg_restore")); }

QString pgDumpMissingText() {
  return QStringLiteral("PostgreSQL 帐套需要用 pg_dump 备份，本机没有安装 pg_dump（PostgreSQL 客户端程序）");
}

QStringList pgDumpTables(const QString& dumpFile, QString* error) {
  QStringList tables;
  const QString program = pgRestoreProgram();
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
  // Lines of the table of contents: "215; 1259 16385 TABLE public jxc_xtcs postgres".
  for (const QString& line : QString::fromUtf8(listing).split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1Char(';'))) continue;
    const QStringList words = line.simplified().split(QLatin1Char(' '));
    const int at = int(words.indexOf(QStringLiteral("TABLE")));
    if (at < 0 || at + 2 >= words.size()) continue;
    if (words.value(at + 1) == QStringLiteral("DATA")) continue;
    tables << words.at(at + 2).toLower();
  }
  tables.removeDuplicates();
  tables.sort();
  if (tables.isEmpty() && error) *error = QStringLiteral("备份文件中没有数据表");
  return tables;
}

BackupResult writePostgresDump(const QString& locator, const QString& folder, const QString& fileName) {
  BackupResult result;
  result.status = BackupStatus::Failed;
  const QString program = pgDumpProgram();
  if (program.isEmpty()) {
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
  {
    static int counter = 0;
    Connection source(QStringLiteral("pgdump_source_") + QString::number(++counter));
    try {
      source.openPostgres(locator, Connection::SchemaMode::MustExist);
      expected = source.tables();
    } catch (const SqlError& e) {
      result.error = QStringLiteral("备份失败：") + e.message();
      return result;
    }
  }
  for (QString& t : expected) t = t.toLower();
  expected.sort();

  const QString target = withSlash(folder) + fileName;
  const QString partial = target + QStringLiteral(".part");
  QFile::remove(partial);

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
                   QStringLiteral("--schema=") + schema,
                   QStringLiteral("--host=") + (url.host().isEmpty() ? QStringLiteral("127.0.0.1") : url.host()),
                   QStringLiteral("--port=") + QString::number(url.port(5432))};
  if (!url.userName().isEmpty()) args << QStringLiteral("--username=") + url.userName();
  args << url.path().mid(1);

  QString problem = runProgram(program, args, env);
  if (problem.isEmpty()) {
    QString listError;
    const QStringList dumped = pgDumpTables(partial, &listError);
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
