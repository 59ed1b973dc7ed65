#pragma once
#include <QString>

// Where the program keeps its files.  The data root is the executable's folder;
// the environment variable VERINTO_HOME overrides it (installed copies and tests use it).
namespace platform::paths {

QString root();
// Tests point the root at a temporary folder; an empty text returns to the default.
void setRoot(const QString& folder);

QString dataDir();              // <root>/data
QString data(const QString& fileName);  // <root>/data/<fileName>
QString reportDir();            // <root>/report
QString layoutDir();            // <root>/Layout
QString skinDir();              // <root>/skinfiles
QString pictureDir();           // <root>/picture
QString templateDir();          // <root>/模板文件 (Excel import templates)
QString backupDir();            // <root>/数据备份
QString file(const QString& relative);  // <root>/<relative>

// Creates the folder (and its parents) when it is missing; true when it exists afterwards.
bool ensureDir(const QString& folder);

}  // namespace platform::paths
