/*
 * Creates folders and empty files with explicit permission bits, and narrows the bits of existing
 * ones, through POSIX calls on encoded paths. No state is kept between calls. Failure shows as -1
 * or false, while the two narrowing functions return silently.
 */
#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {
namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

}  // namespace

// Group access is given only where the folder's group can already write; a folder that can't be
// read by stat gets 0600.
int newFileMode(const QString& folder) {
  struct stat st {};
  if (::stat(native(folder).constData(), &st) == 0 && (st.st_mode & S_IWGRP)) return 0660;
  return 0600;
}

int modeOf(const QString& path) {
  struct stat st {};
  if (::stat(native(path).constData(), &st) != 0) return -1;
  return static_cast<int>(st.st_mode & 07777);
}

bool ensurePrivateDir(const QString& folder) {
  if (folder.isEmpty()) return false;
  // The folders to make, the outermost missing one last.
  QStringList missing;
  for (QString at = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()); !QFileInfo::exists(at);) {
    missing << at;
    const QString up = QFileInfo(at).absolutePath();
    // The root is its own parent, so without this the climb would never end.
    if (up == at) break;
    at = up;
  }
  for (auto it = missing.crbegin(); it != missing.crend(); ++it) {
    // Parents come first. EEXIST is accepted because another process may have made the folder
    // meanwhile; the last check rejects a non-folder there.
    if (::mkdir(native(*it).constData(), 0700) == 0)
      ::chmod(native(*it).constData(), 0700);  // the umask may have taken the user's own rights
    else if (errno != EEXIST)
      return false;
  }
  return QFileInfo(folder).isDir();
}

bool createEmptyFile(const QString& path, int mode, QString* error) {
  // O_EXCL makes an existing name, even a dangling link, an error.
  const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        static_cast<mode_t>(mode));
  if (fd < 0) {
    if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  ::fchmod(fd, static_cast<mode_t>(mode));  // past the umask; a FAT stick refuses, which is no failure
  ::close(fd);
  return true;
}

void limitMode(const QString& path, int mode) {
  struct stat st {};
  const QByteArray name = native(path);
  if (::stat(name.constData(), &st) != 0) return;
  // Bits are only removed: 0644 limited to 0660 becomes 0640.
  const mode_t wanted = st.st_mode & static_cast<mode_t>(mode) & 07777;
  if (wanted != (st.st_mode & 07777)) ::chmod(name.constData(), wanted);
}

void closeToOthers(const QString& path) {
  struct stat st {};
  const QByteArray name = native(path);
  // lstat sees a link itself, so its target is left alone.
  if (::lstat(name.constData(), &st) != 0 || st.st_uid != ::getuid()) return;
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return;
  if (st.st_mode & S_IRWXO) ::chmod(name.constData(), st.st_mode & 07770);
}

}  // namespace platform::files
