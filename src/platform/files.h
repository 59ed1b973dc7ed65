#pragma once
#include <QString>

// The rights of the files and folders the program makes: the books, their copies and the
// folders they lie in are readable by the computer's user alone (or the group a shop shares
// its data folder through), never by the computer's other accounts.
namespace platform::files {

// The rights of a new file in `folder`: reading and writing for the user, and for the group
// too where the folder is shared through its group (the group may write in it); none for others.
int newFileMode(const QString& folder);

// The rights a file has now (its permission bits), -1 when it cannot be read.
int modeOf(const QString& path);

// Makes the folder and the folders above it that are missing, each made for the user alone
// (0700); a folder that exists keeps its rights.  False when it is not there after.
bool ensurePrivateDir(const QString& folder);

// Makes `path` an empty file with the rights `mode`, whatever the umask: never over a file or a
// link that is there (O_EXCL, O_NOFOLLOW), so nothing planted under the name is followed or
// written to.  A file system that keeps no rights (a FAT stick, a share) makes it anyway.
// False with `error` set when it cannot be made.
bool createEmptyFile(const QString& path, int mode, QString* error = nullptr);

// Takes from `path` every right that `mode` does not give; a file system that refuses it is
// left as it is (the call still succeeds for the caller).
void limitMode(const QString& path, int mode);

// Takes the others' rights off a file or folder of the user's (not a link); what belongs to
// another account, or the group's rights, is left alone.
void closeToOthers(const QString& path);

}  // namespace platform::files
