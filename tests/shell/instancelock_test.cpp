#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <csignal>
#include <optional>
#include <unistd.h>
#include <vector>

#include "shell/instancelock.h"

namespace {

// A process id that no running process has.
qint64 deadPid() {
  for (qint64 pid = 4000000; pid > 3000000; pid -= 7919)
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return pid;
  return 0;
}

// Starts the program as a second copy with `env` and expects it to end at once, silently,
// having made nothing under its data root `root`.
void expectSecondCopyEndsSilently(const QString& program, const QProcessEnvironment& env, const QString& root) {
  QProcess second;
  second.setProcessEnvironment(env);
  second.start(program, {});
  ASSERT_TRUE(second.waitForStarted());
  const bool ended = second.waitForFinished(20000);
  if (!ended) second.kill();
  ASSERT_TRUE(ended) << "the second copy kept running";
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
  // It made nothing: no data folder, no account set.
  EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/data")));
}

}  // namespace

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstLetsGo) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("tamrelo.lock"));
  InstanceLock first(path);
  ASSERT_TRUE(first.tryLock());
  EXPECT_TRUE(first.isLocked());
  EXPECT_TRUE(QFileInfo::exists(path));

  InstanceLock second(path);
  EXPECT_FALSE(second.tryLock());
  EXPECT_FALSE(second.isLocked());

  first.unlock();
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_TRUE(second.tryLock());
}

TEST(InstanceLock, LockLeftByACrashedCopyIsTakenOver) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("tamrelo.lock"));
  const qint64 pid = deadPid();
  ASSERT_NE(pid, 0);
  {
    // What a copy that died without cleaning up leaves behind: its id, name and host.
    QFile stale(path);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray::number(pid) + "\nverinto\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  }
  InstanceLock lock(path);
  EXPECT_TRUE(lock.tryLock());
  EXPECT_TRUE(lock.isLocked());
}

TEST(InstanceLock, DefaultLockBelongsToTheUser) {
  const QString path = InstanceLock::defaultPath();
  EXPECT_TRUE(path.endsWith(QStringLiteral(".lock")));
  EXPECT_TRUE(path.contains(QStringLiteral("tamrelo")));
}

TEST(InstanceLock, SecondCopyOfTheProgramEndsSilently) {
  const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/verinto");
  if (!QFileInfo(program).isExecutable()) GTEST_SKIP() << "the program is not built";
  QTemporaryDir runtime;
  QTemporaryDir home;
  // The running copy: this test holds the lock the program looks for.
  InstanceLock running(runtime.filePath(QStringLiteral("tamrelo.lock")));
  ASSERT_TRUE(running.tryLock());

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  env.insert(QStringLiteral("VERINTO_HOME"), home.path());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  expectSecondCopyEndsSilently(program, env, home.path());
}

namespace {

// Sets environment variables for one test and puts them back after it.
class EnvironmentAs {
 public:
  void set(const char* name, const QByteArray& value) {
    keep(name);
    qputenv(name, value);
  }
  void unset(const char* name) {
    keep(name);
    qunsetenv(name);
  }
  ~EnvironmentAs() {
    for (const auto& [name, value] : kept_) {
      if (value.isNull())
        qunsetenv(name);
      else
        qputenv(name, value);
    }
  }

 private:
  void keep(const char* name) { kept_.emplace_back(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray()); }
  std::vector<std::pair<const char*, QByteArray>> kept_;
};

}  // namespace

// Without a runtime folder of the user's own the lock lives under the home, with the
// computer's name in its name, never in the shared temporary folder: what another account
// left there under the lock's old names (a lock that looks held, a runtime folder) does not
// stop the program.  A runtime folder that others may enter is not used.
TEST(InstanceLock, LockLivesInAFolderOfTheUsersOwn) {
  QTemporaryDir temp, home, runtime;
  EnvironmentAs env;
  env.set("TMPDIR", QFile::encodeName(temp.path()));
  env.set("HOME", QFile::encodeName(home.path()));
  {
    QFile planted(QDir(temp.path()).filePath(QStringLiteral("tamrelo-%1.lock").arg(::getuid())));
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.write("1\nverinto\n" + QSysInfo::machineHostName().toUtf8() + "\n");  // pid 1 runs
    planted.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    ASSERT_TRUE(QDir(temp.path()).mkdir(QStringLiteral("runtime-") + qEnvironmentVariable("USER", QStringLiteral("x"))));
  }
  const QString inHome = QDir(home.path()).filePath(QStringLiteral(".verinto/tamrelo-") + QSysInfo::machineHostName() +
                                                    QStringLiteral(".lock"));
  struct Case {
    const char* name;
    std::optional<QFile::Permissions> runtime;  // none: no XDG_RUNTIME_DIR
    bool usesRuntime;
  };
  const Case cases[] = {
      {"no runtime folder", std::nullopt, false},
      {"a runtime folder others may enter", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther,
       false},
      {"the user's own runtime folder", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.runtime) {
      env.set("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
      QFile::setPermissions(runtime.path(), *c.runtime);
    } else {
      env.unset("XDG_RUNTIME_DIR");
    }
    const QString path = InstanceLock::defaultPath();
    EXPECT_EQ(path, c.usesRuntime ? QDir(runtime.path()).filePath(QStringLiteral("tamrelo.lock")) : inHome);
    InstanceLock lock;
    EXPECT_TRUE(lock.tryLock());
    EXPECT_TRUE(lock.isLocked());
    EXPECT_EQ(lock.unusableFolder(), QString());
    InstanceLock second;
    EXPECT_FALSE(second.tryLock());
  }
  EXPECT_EQ(int(QFileInfo(QDir(home.path()).filePath(QStringLiteral(".verinto"))).permissions()) & 0x77, 0);
  // A home where no folder can be made: the program starts and says where.
  env.unset("XDG_RUNTIME_DIR");
  ASSERT_TRUE(QDir(home.path() + QStringLiteral("/.verinto")).removeRecursively());
  {
    QFile blocking(home.path() + QStringLiteral("/.verinto"));  // a file where the folder would be
    ASSERT_TRUE(blocking.open(QIODevice::WriteOnly));
  }
  InstanceLock unusable;
  EXPECT_TRUE(unusable.tryLock());
  EXPECT_EQ(unusable.unusableFolder(), home.path() + QStringLiteral("/.verinto"));
  EXPECT_TRUE(InstanceLock::unusableFolderText(unusable.unusableFolder()).contains(home.path() + QStringLiteral("/.verinto")));
}

// With no runtime folder a second copy of the program still ends at once, silently.
TEST(InstanceLock, SecondCopyWithoutARuntimeFolderEndsSilently) {
  const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/verinto");
  if (!QFileInfo(program).isExecutable()) GTEST_SKIP() << "the program is not built";
  QTemporaryDir home, root;
  QString path;
  {
    EnvironmentAs env;
    env.set("HOME", QFile::encodeName(home.path()));
    env.unset("XDG_RUNTIME_DIR");
    path = InstanceLock::defaultPath();
  }
  InstanceLock running(path);
  ASSERT_TRUE(running.tryLock());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  env.insert(QStringLiteral("HOME"), home.path());
  env.insert(QStringLiteral("VERINTO_HOME"), root.path());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  expectSecondCopyEndsSilently(program, env, root.path());
}
