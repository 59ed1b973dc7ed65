// Backups of sets on either engine: SQLite by an online copy, PostgreSQL by its dump
// program; both verified before they count.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/stat.h>

#include "db/database.h"
#include "db/datamodule.h"
#include "maintfixture.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "shell/accountsetadmin.h"
#include "shell/backup.h"
#include "shell/clearing.h"
#include "shell/datafiles.h"
#include "shell/pgdump.h"
#include "shell/settlement.h"
#include "support/books.h"

using namespace admintest;

namespace {

class EngineBackup : public AdminEngineTest {};

// The client programs are looked for in these folders only, for one test.
class ClientFolders {
 public:
  explicit ClientFolders(const QStringList& folders) { shell::setPgClientFolders(folders); }
  ~ClientFolders() { shell::setPgClientFolders({}); }
};

// A client of this version in `folder`: its dump and restore programs say the version and
// do nothing else.
void fakeClient(const QString& folder, const QString& version) {
  QDir().mkpath(folder);
  for (const QString& name : {QStringLiteral("pg_dump"), QStringLiteral("pg_restore")}) {
    QFile f(folder + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("#!/bin/sh\necho '%1 (PostgreSQL) %2 (Debian %2-1)'\n").arg(name, version).toUtf8());
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
  }
}


// A command line as the README gives it, run through the shell in `folder` with the chosen
// client's programs first on the path: its exit code (-1 when it did not end) and what it
// wrote to its error output.
struct Ran {
  int exit = -1;
  QString errors;
};
Ran runLine(const QString& line, const QString& clientFolder, const QString& folder) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("PATH", clientFolder + ":" + env.value("PATH"));
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(folder);
  p.start("/bin/sh", {"-c", line});
  if (!p.waitForFinished(300000)) {
    p.kill();
    p.waitForFinished();
    return {};
  }
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardError())};
}

// The README's commands for a PostgreSQL set, word for word.
const QString kReadmeRestore = QStringLiteral(
    "pg_restore --clean --if-exists --no-owner --single-transaction -h <server> -U clerk -d shop "
    "'<set name>24_03_05_14_07_09.DAT'");
const QString kReadmeNewSchema = QStringLiteral("psql -h <server> -U clerk -d shop2 -c 'create schema \"<schema>\"'");
const QString kReadmeSchemaGrant =
    QStringLiteral("psql -h <server> -U clerk -d shop2 -c 'grant usage on schema \"<schema>\" to <login>'");
const QString kReadmeOldList =
    QStringLiteral("pg_restore --list '<file>' | grep -v -e ' SCHEMA - ' -e ' - SCHEMA ' > set.list");
const QString kReadmeOldRestore = QStringLiteral(
    "pg_restore --clean --if-exists --no-owner --single-transaction --use-list=set.list -h <server> -U clerk -d shop "
    "'<file>'");

}  // namespace

TEST_P(EngineBackup, AVerifiedBackupOfTheSet) {
  if (isPostgres())
    if (const QString why = noFittingPgClient(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
  const QString folder = platform::paths::root() + "/备份";
  QDir().mkpath(folder);
  const QString source = isPostgres() ? target_ : platform::paths::data(dbFile());
  const shell::BackupResult r = shell::writeVerifiedBackup(source, folder, "测试帐套24_03_05_14_07_09.DAT");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(filesIn(folder), QStringList({"测试帐套24_03_05_14_07_09.DAT"}));
  if (isPostgres()) {
    const QStringList tables = shell::pgDumpTables(r.file);
    EXPECT_EQ(tables.size(), 209);
    EXPECT_TRUE(tables.contains("jxc_xtcs"));
  } else {
    EXPECT_EQ(scalarIn(r.file, "select a_name from jxc_admin"), "admin");
  }
}

// Under the usual umask a backup (a copy of the file, a dump) is readable by its user alone
// (and a group the folder is shared through), the folder it goes into keeps its rights, and a
// link planted under the name of the copy being written leaves what it points at untouched.
TEST_P(EngineBackup, ABackupIsItsUsersAloneAndFollowsNoPlantedLink) {
  if (isPostgres())
    if (const QString why = noFittingPgClient(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
  const mode_t umaskBefore = ::umask(022);
  const QString folder = platform::paths::root() + "/shared";
  ASSERT_TRUE(QDir().mkpath(folder));
  ::chmod(QFile::encodeName(folder).constData(), 0775);
  const QString victim = platform::paths::root() + "/victim.txt";
  {
    QFile f(victim);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("victim");
  }
  const QString name = "测试帐套24_03_05_14_07_09.DAT";
  ASSERT_TRUE(QFile::link(victim, folder + "/" + name + ".part"));
  const QString source = isPostgres() ? target_ : platform::paths::data(dbFile());
  const shell::BackupResult r = shell::writeVerifiedBackup(source, folder, name);
  ::umask(umaskBefore);
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(platform::files::modeOf(r.file) & 07, 0);
  if (!isPostgres()) {
    EXPECT_LE(platform::files::modeOf(r.file), platform::files::modeOf(source));
  }
  EXPECT_EQ(platform::files::modeOf(folder), 0775);
  QFile f(victim);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("victim"));
}

TEST(PostgresBackup, WithoutTheDumpProgramASetSaysSo) {
  testing_support::TempDataRoot root;
  const QString folder = root.path() + "/备份";
  QDir().mkpath(folder);
  ClientFolders none({"/nonexistent"});
  const shell::BackupResult r =
      shell::writeVerifiedBackup("postgresql://u@127.0.0.1:1/db?schema=s", folder, "测试帐套24_03_05_14_07_09.DAT");
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error, shell::pgDumpMissingText());
  EXPECT_TRUE(filesIn(folder).isEmpty());
}

// Each major version's folder (as Debian keeps them), newest first, then the search path's.
TEST(PgClientFolders, NewestVersionFirstThenTheSearchPath) {
  QTemporaryDir root;
  for (const char* v : {"9.6", "12", "17", "15"}) QDir().mkpath(root.path() + "/" + v + "/bin");
  EXPECT_EQ(shell::pgClientFoldersUnder(root.path(), "/opt/a:/usr/bin:" + root.path() + "/12/bin"),
            QStringList({root.path() + "/17/bin", root.path() + "/15/bin", root.path() + "/12/bin",
                         root.path() + "/9.6/bin", "/opt/a", "/usr/bin"}));
}

// The dump program refuses a server newer than itself: the first client at least as new as
// the server's major version backs it up; when none is, the newest one's version, the
// server's and the version to install are said.
TEST(PgClientFor, TheFirstClientAtLeastAsNewAsTheServer) {
  QTemporaryDir root;
  const QString v18 = root.path() + "/18/bin", v17 = root.path() + "/17/bin", v15 = root.path() + "/15/bin",
                v12 = root.path() + "/12/bin", empty = root.path() + "/none";
  fakeClient(v18, "18.1");
  fakeClient(v17, "17.6");
  fakeClient(v15, "15.18");
  fakeClient(v12, "12.22");
  QDir().mkpath(empty);
  struct Case {
    const char* name;
    int server;
    QStringList folders;
    QString dump;   // the client chosen, "" for none
    QString error;  // what is said instead
  };
  const Case cases[] = {
      {"the newest fits", 170004, {v18, v15}, v18 + "/pg_dump", {}},
      {"the same major version fits", 170004, {empty, v17, v15}, v17 + "/pg_dump", {}},
      {"an older server", 120022, {v15, v12}, v15 + "/pg_dump", {}},
      {"a newer one later in the search path", 170004, {v15, v12, v18}, v18 + "/pg_dump", {}},
      {"every client is older", 170004, {v15, v12}, {},
       QStringLiteral("数据库服务器是 PostgreSQL 17.4，本机的 PostgreSQL 客户端程序（pg_dump）是 15.18，"
                      "比服务器旧，不能备份。\r\n请在本机安装 PostgreSQL 17 或更新版本的客户端程序。")},
      {"older by the major version only", 180000, {v17}, {},
       QStringLiteral("数据库服务器是 PostgreSQL 18.0，本机的 PostgreSQL 客户端程序（pg_dump）是 17.6，"
                      "比服务器旧，不能备份。\r\n请在本机安装 PostgreSQL 18 或更新版本的客户端程序。")},
      {"no client", 150004, {empty}, {}, shell::pgDumpMissingText()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const shell::PgClientChoice choice = shell::pgClientFor(c.server, c.folders);
    EXPECT_EQ(choice.client.dump, c.dump);
    EXPECT_EQ(choice.error, c.error);
    if (!c.dump.isEmpty()) { EXPECT_EQ(choice.client.restore, QFileInfo(c.dump).path() + "/pg_restore"); }
  }
}

// A set on a server newer than every installed client is not backed up, and the operator is
// told which client programs to install; nothing is left in the folder.
TEST_P(EngineBackup, AClientOlderThanTheServerSaysWhichVersionToInstall) {
  if (!isPostgres()) GTEST_SKIP() << "a SQLite set is copied without client programs";
  QTemporaryDir clients;
  fakeClient(clients.path() + "/11/bin", "11.22");
  ClientFolders only({clients.path() + "/11/bin"});
  const QString folder = platform::paths::root() + "/备份";
  QDir().mkpath(folder);
  const int server = dm().queryScalar("select current_setting('server_version_num')").toInt();
  const shell::BackupResult r = shell::writeVerifiedBackup(target_, folder, "测试帐套24_03_05_14_07_09.DAT");
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error, shell::pgClientTooOldText(server, "11.22"));
  EXPECT_TRUE(r.error.contains(QStringLiteral("请在本机安装 PostgreSQL %1 或更新版本的客户端程序").arg(server / 10000)))
      << r.error.toStdString();
  EXPECT_TRUE(filesIn(folder).isEmpty());
}

// The README's restore of a PostgreSQL set, run as it stands there by the login that owns the
// set, leaves the set as it was at the backup for every login: the schema, its owner and
// everyone's rights on it and on the tables; a second login that does not own the schema and
// read the set reads it again.  Into a new database it ends well (exit code 0) and brings the
// set back, and the second login reads it there too once given the schema as the README
// says (a login without rights still reads nothing).  For a set in the public schema and for
// one in a schema of its own; a backup made
// as earlier versions made it (with the schema) restores the same through the README's list.
TEST_P(EngineBackup, TheReadmesRestoreLeavesTheSetAsItWasForEveryLogin) {
  if (!isPostgres()) GTEST_SKIP() << "a SQLite set is restored on the backup screen";
  if (const QString why = noFittingPgClient(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
  const int serverVersion = dm().queryScalar("select current_setting('server_version_num')").toInt();
  const QString clientFolder = QFileInfo(shell::pgClientFor(serverVersion).client.restore).path();
  const QUrl base(target_);
  const QString db = base.path().mid(1);
  const QString tag = QStringLiteral("%1_%2").arg(QCoreApplication::applicationPid()).arg(
      QDateTime::currentMSecsSinceEpoch() % 100000000);
  const QString clerk = "vclerk_" + tag, reader = "vreader_" + tag, stranger = "vnone_" + tag;
  const QString ownSchema = "vset_" + tag;
  const QString folder = platform::paths::root() + "/备份";
  QDir().mkpath(folder);

  Connection admin(QStringLiteral("restore_admin"));
  admin.openPostgres(target_);
  QStringList freshDatabases;
  struct Cleanup {
    Connection& admin;
    const QString &db, &clerk, &reader, &stranger;
    const QStringList& fresh;
    ~Cleanup() {
      // The roles are the server's, not the database's: each step is tried whatever the one
      // before it did, so that none is left behind.
      QStringList steps;
      for (const QString& f : fresh) steps << "DROP DATABASE IF EXISTS \"" + f + "\" WITH (FORCE)";
      steps << "ALTER DATABASE \"" + db + "\" OWNER TO postgres" << "REASSIGN OWNED BY " + clerk + " TO postgres"
            << "DROP OWNED BY " + clerk + ", " + reader + ", " + stranger
            << "DROP ROLE IF EXISTS " + clerk + ", " + reader + ", " + stranger;
      for (const QString& step : steps) {
        try {
          admin.exec(step);
        } catch (const SqlError& e) {
          ADD_FAILURE() << e.message().toStdString();
        }
      }
    }
  } cleanup{admin, db, clerk, reader, stranger, freshDatabases};
  // The set belongs to the shop's login, as when that login made it; a second login may read
  // and write its rows, a third has no rights.
  for (const QString& role : {clerk, reader, stranger}) admin.exec("CREATE ROLE " + role + " LOGIN");
  admin.exec("ALTER DATABASE \"" + db + "\" OWNER TO " + clerk);
  admin.exec("DO $$ declare t record; begin for t in select tablename from pg_tables where schemaname='public' loop "
             "execute format('alter table public.%I owner to " + clerk + "', t.tablename); end loop; end $$");
  admin.exec("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO " + reader);
  admin.exec("GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO " + reader);

  const auto locator = [&](const QString& user, const QString& database, const QString& schema) {
    QUrl url(base);
    url.setUserName(user);
    url.setPath("/" + database);
    url.setQuery(schema == "public" ? QString() : "schema=" + schema);
    return url.toString();
  };
  // Whose the schema and the set's tables are, and every login's rights on them.
  const auto rights = [&](const QString& schema) -> QString {
    QString view = admin.scalar("select nspowner::regrole::text||' '||coalesce(nspacl::text,'') from pg_namespace "
                                "where nspname=?",
                                {schema});
    for (const QString& login : {clerk, reader, stranger})
      view += "\n" + admin.scalar("select has_schema_privilege(?::name,?::text,'USAGE')::text||' '||"
                                  "has_schema_privilege(?::name,?::text,'CREATE')::text",
                                  {login, schema, login, schema});
    return view + "\n" + admin.scalar("select string_agg(c.relname||' '||c.relkind::text||' '||c.relowner::regrole::text||' '||"
                                      "coalesce(c.relacl::text,''),E'\\n' order by c.relname) from pg_class c join "
                                      "pg_namespace n on n.oid=c.relnamespace where n.nspname=? and c.relkind in ('r','S')",
                                      {schema});
  };
  // What the login reads of the set through the program's own connection, or why it cannot.
  int probes = 0;
  const auto reads = [&](const QString& login, const QString& database, const QString& schema) -> QString {
    Connection c(QStringLiteral("restore_probe_%1").arg(++probes));
    try {
      c.openPostgres(locator(login, database, schema), Connection::SchemaMode::MustExist);
      return c.scalar("select count(*) from information_schema.tables where table_schema=current_schema()") + " " +
             c.scalar("select a_name from jxc_admin order by id limit 1");
    } catch (const SqlError& e) {
      return e.message();
    }
  };
  const auto line = [&](QString text, const QString& database, const QString& file) {
    text.replace("<server>", base.host() + " -p " + QString::number(base.port(5432)));
    text.replace("-U clerk", "-U " + clerk);
    text.replace("-d shop2", "-d " + database).replace("-d shop ", "-d " + database + " ");
    text.replace("<set name>24_03_05_14_07_09.DAT", file).replace("<file>", file);
    return text;
  };
  const QString theSet = reads(reader, db, "public");
  ASSERT_EQ(theSet, "209 admin");

  struct Case {
    const char* name;
    QString schema;
  };
  for (const Case& c : {Case{"the public schema", "public"}, Case{"a schema of its own", ownSchema}}) {
    SCOPED_TRACE(c.name);
    if (c.schema != "public") {
      admin.exec("CREATE SCHEMA \"" + c.schema + "\" AUTHORIZATION " + clerk);
      admin.exec("DO $$ declare t record; begin for t in select tablename from pg_tables where schemaname='public' loop "
                 "execute format('alter table public.%I set schema \"" + c.schema + "\"', t.tablename); end loop; end $$");
      admin.exec("GRANT USAGE ON SCHEMA \"" + c.schema + "\" TO " + reader);
    }
    const QString before = rights(c.schema);
    ASSERT_EQ(reads(reader, db, c.schema), theSet);
    EXPECT_NE(reads(stranger, db, c.schema), theSet);
    const shell::BackupResult backup =
        shell::writeVerifiedBackup(locator(clerk, db, c.schema), folder, "测试帐套24_03_05_14_07_09.DAT");
    ASSERT_TRUE(backup.ok()) << backup.error.toStdString();
    admin.exec("update \"" + c.schema + "\".jxc_admin set a_name='改过'");

    const Ran restored = runLine(line(kReadmeRestore, db, backup.file), clientFolder, folder);
    EXPECT_EQ(restored.exit, 0) << restored.errors.toStdString();
    EXPECT_EQ(rights(c.schema), before);
    EXPECT_EQ(reads(reader, db, c.schema), theSet) << "the second login reads the set as it was at the backup";
    EXPECT_NE(reads(stranger, db, c.schema), theSet);

    // Into a new database of the shop's login.
    const QString fresh = "vrestored_" + tag + "_" + QString::number(freshDatabases.size());
    admin.exec("CREATE DATABASE \"" + fresh + "\" OWNER " + clerk);
    freshDatabases << fresh;
    if (c.schema != "public") {
      const Ran made = runLine(line(kReadmeNewSchema, fresh, {}).replace("<schema>", c.schema), clientFolder, folder);
      ASSERT_EQ(made.exit, 0) << made.errors.toStdString();
    }
    const Ran intoFresh = runLine(line(kReadmeRestore, fresh, backup.file), clientFolder, folder);
    EXPECT_EQ(intoFresh.exit, 0) << intoFresh.errors.toStdString();
    EXPECT_EQ(reads(clerk, fresh, c.schema), theSet);
    // The schema's own right for the second login, as the README gives it for a schema of the
    // set's own; `public` needs none.
    if (c.schema != "public") {
      const QString grant =
          line(kReadmeSchemaGrant, fresh, {}).replace("<schema>", c.schema).replace("<login>", reader);
      const Ran granted = runLine(grant, clientFolder, folder);
      ASSERT_EQ(granted.exit, 0) << granted.errors.toStdString();
    }
    EXPECT_EQ(reads(reader, fresh, c.schema), theSet) << "the second login reads the set in the new database";
    EXPECT_NE(reads(stranger, fresh, c.schema), theSet);
  }

  // A backup as earlier versions made it holds the schema; restored through the README's list
  // it leaves the schema alone too.
  const QString old = folder + "/测试帐套24_03_04_10_00_00.DAT";
  const Ran dumped =
      runLine("pg_dump --format=custom --schema=" + ownSchema + " -h " + base.host() + " -p " +
                  QString::number(base.port(5432)) + " -U " + clerk + " --file='" + old + "' " + db,
              clientFolder, folder);
  ASSERT_EQ(dumped.exit, 0) << dumped.errors.toStdString();
  const QString before = rights(ownSchema);
  admin.exec("update \"" + ownSchema + "\".jxc_admin set a_name='改过'");
  for (const QString& text : {kReadmeOldList, kReadmeOldRestore}) {
    const Ran ran = runLine(line(text, db, old), clientFolder, folder);
    EXPECT_EQ(ran.exit, 0) << text.toStdString() << "\n" << ran.errors.toStdString();
  }
  EXPECT_EQ(rights(ownSchema), before);
  EXPECT_EQ(reads(reader, db, ownSchema), theSet);
}

// Where the computer's client programs are older than the server, backing up, clearing and
// settling a set each stop before they change anything and say which client to install: the
// backup on leaving, clearing with the copy the operator asked for and with the safety copy
// it makes otherwise, and the data settlement.  The books, the backup settings and the
// folders stay as they were.
TEST_P(EngineBackup, AClientOlderThanTheServerBacksUpClearsAndSettlesNothing) {
  if (!isPostgres()) GTEST_SKIP() << "a SQLite set is copied without client programs";
  QTemporaryDir clients;
  fakeClient(clients.path() + "/11/bin", "11.22");
  ClientFolders only({clients.path() + "/11/bin"});
  // Business the clearing and the settlement would change: stock, a checked sale of 2023 with
  // its ledger row, a customer's balance.
  dm().execSql("insert into jxc_goods (g_sn,g_name,g_kc) values ('000101','螺丝',7)");
  dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_zcb) values ('000101','100001',7,7,35)");
  dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_kc,gl_kczje,gl_pjjj) values "
               "('xs','XS1','2023-06-01 10:00','000101','100001',2,7,35,5)");
  dm().execSql("insert into jxc_lsxsd (gl_djh,ls_xsrq,ls_status,ls_yfje,kh_sn) values ('XS1','2023-06-01 10:00',1,18,"
               "'900001')");
  dm().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_lwje,kh_forbid) values ('900001','甲客户',18,0)");
  dm().execSql("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (0,12,15,'数据备份/',1)");
  const int server = dm().queryScalar("select current_setting('server_version_num')").toInt();
  const QString tooOld = shell::pgClientTooOldText(server, "11.22");
  const QString backupFolder = shell::withSlash(platform::paths::backupDir());
  QDir().mkpath(backupFolder);
  const auto unchanged = []() -> QString {
    return testing_support::booksSnapshot() + dm().queryScalar("select count(*) from jxc_backup") + "|" +
           dm().queryScalar("select back_path from jxc_backup") + "|" + QString::number(filesIn(platform::paths::root()).size()) +
           "|" + QString::number(filesIn(platform::paths::backupDir()).size());
  };
  namespace clr = shell::clearing;
  namespace stl = shell::settlement;
  using testing_support::ScriptedMessages;
  // The message a run told in its last box.
  const auto lastBox = [](const ScriptedMessages& b) { return b.shown().empty() ? QString() : b.shown().back().text; };
  struct Case {
    const char* name;
    std::function<void(ScriptedMessages&)> answers;  // the questions before the copy, answered
    std::function<QString(const ScriptedMessages&)> run;  // runs it; what the operator is told
    QString told;
  };
  const std::vector<Case> cases = {
      {"the backup on leaving", [](ScriptedMessages&) {},
       [&](const ScriptedMessages&) {
         return shell::exitBackupFailure(
             shell::backupDatabase({"测试帐套", dbFile(), QStringLiteral("0"), QStringLiteral("1")}, at_));
       },
       shell::accountsetadmin::backupFailedText(tooOld) + "\r\n\r\n备份路径：" + QDir::toNativeSeparators(backupFolder)},
      {"clearing with the copy asked for",
       [&](ScriptedMessages& b) { b.expectQuestion(clr::backupQuestion(), true).expectInfo(tooOld); },
       [&](const ScriptedMessages& b) {
         EXPECT_EQ(clr::runClearing(clr::Mode::KeepMasters, at_).outcome, clr::Outcome::BackupFailed);
         return lastBox(b);
       },
       clr::backupFailedText(tooOld)},
      {"clearing with its safety copy",
       [&](ScriptedMessages& b) {
         b.expectQuestion(clr::backupQuestion(), false).expectQuestion(clr::clearQuestion(), true).expectInfo(tooOld);
       },
       [&](const ScriptedMessages& b) {
         EXPECT_EQ(clr::runClearing(clr::Mode::DeleteEverything, at_).outcome, clr::Outcome::BackupFailed);
         return lastBox(b);
       },
       clr::backupFailedText(tooOld)},
      {"the data settlement",
       [&](ScriptedMessages& b) { b.expectQuestion(stl::settleQuestion("2023-12-31"), true).expectInfo(tooOld); },
       [&](const ScriptedMessages& b) {
         EXPECT_EQ(stl::runSettlement("2023-12-31", at_).outcome, stl::Outcome::BackupFailed);
         return lastBox(b);
       },
       stl::backupFailedText(tooOld)},
  };
  const QString before = unchanged();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedMessages boxes;
    c.answers(boxes);
    EXPECT_EQ(c.run(boxes), c.told);
    EXPECT_TRUE(boxes.allConsumed());
    EXPECT_EQ(unchanged(), before);
  }
}

TEST(PgDumpTables, AFileThatIsNoDumpHasNoTables) {
  if (shell::pgRestoreProgram().isEmpty()) GTEST_SKIP() << "pg_restore is not installed";
  testing_support::TempDataRoot root;
  const QString file = root.path() + "/x.DAT";
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a dump");
  f.close();
  QString error;
  EXPECT_TRUE(shell::pgDumpTables(file, &error).isEmpty());
  EXPECT_FALSE(error.isEmpty());
}

VERINTO_ENGINES(EngineBackup);
