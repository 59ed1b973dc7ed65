#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <csignal>

#include "shell/instancelock.h"

namespace {

// A process id that no running process has.
qint64 deadPid() {
  for (qint64 pid = 4000000; pid > 3000000; pid -= 7919)
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return pid;
  return 0;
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

  QProcess second;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  env.insert(QStringLiteral("VERINTO_HOME"), home.path());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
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
  EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("data"))));
}
