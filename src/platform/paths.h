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
QString pictureDir();           // <root>/picture
QString templateDir();          // <root>/模板文件 (Excel import templates)
QString backupDir();            // <root>/数据备份
QString file(const QString& relative);  // <root>/<relative>

// The folder of the program itself, whatever the data root: the files that ship with the
// program (help pages, print templates) lie there.
QString programDir();
// A file that ships with the program: the data root's copy when there is one, else the
// copy beside the program; "" when neither exists.
QString shippedFile(const QString& relative);
// Copies the files of a folder beside the program (`relative`, such as "report") into the
// same folder of the data root where they are missing; the data root's own files are never
// replaced.  Returns how many were copied.
int installShippedFolder(const QString& relative);
// What the program installs at every start: the print templates (report) and the Excel
// import templates (模板文件).  Returns how many files were copied.
int installShippedFiles();

// An Excel import template of 模板文件 ("采购进货单模板.xlsx"), as the import dialogs' link opens
// it: the data root's copy, else the one shipped beside the program; the data root's path when
// neither exists.  Nothing is written.
QString importTemplate(const QString& fileName);

// Creates the folder (and its parents) when it is missing; true when it exists afterwards.
bool ensureDir(const QString& folder);

}  // namespace platform::paths
