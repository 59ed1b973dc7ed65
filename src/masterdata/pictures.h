#pragma once
#include <QImage>
#include <QString>

// Goods pictures: one JPEG file per goods, <g_sn>.jpg in the picture folder of the data root
// (platform::paths::pictureDir), created when the first picture is stored.
namespace masterdata::pictures {

// The file name of a goods' picture ("<code>.jpg") and its full path.
QString fileName(const QString& code);
QString picturePath(const QString& code);
// The temporary camera picture of the add dialog, taken before the code is final.
inline const QString kCameraScratch = QStringLiteral("jxc");

// Stores the picture of `source` as `destName` in the picture folder: a ".jpg" file (the
// extension in any letter case) is copied unchanged; ".jpeg", ".bmp", ".gif" and ".png" are
// converted to JPEG.  No scratch file is left behind.  False (nothing stored) for any other
// extension or a file that cannot be read.
bool savePic(const QString& source, const QString& destName);
// Writes a captured frame as the JPEG `<name>.jpg`; its full path, "" on failure.
QString saveFrame(const QImage& frame, const QString& name);
// Moves a stored picture to another name: `<from>.jpg` becomes `<to>.jpg` (a missing file
// changes nothing; a picture already under the new name is replaced).
void renamePicture(const QString& fromCode, const QString& toCode);
// Deletes `<code>.jpg`; true when a file was deleted.
bool removePicture(const QString& code);

}  // namespace masterdata::pictures
