/*
 * Stores goods pictures as JPEG files in one folder, with the file name built from the goods code.
 * A jpg source is copied byte for byte, while other accepted formats and camera frames are redrawn
 * on white by writeJpeg. Renaming and copying clear the target name first, because Qt's file calls
 * refuse to overwrite.
 */
#include "masterdata/pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

#include "platform/paths.h"

namespace masterdata::pictures {
namespace {

constexpr int kJpegQuality = 85;

QString folder() { return platform::paths::pictureDir(); }

// Writes the image as a JPEG through a temporary file beside the target, so that a failed
// write leaves no half file (and no scratch file) behind.
bool writeJpeg(const QImage& image, const QString& target) {
  // A picture that could not be read arrives here as a null image and is turned away before the
  // target is touched.
  if (image.isNull() || !platform::paths::ensureDir(folder())) return false;
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly)) return false;
  // JPEG has no alpha: transparent parts become white, as a bitmap copy would show them.
  QImage flat(image.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  {
    // ARGB32 keeps the colours unmultiplied, which the blend below relies on; a premultiplied
    // format would apply alpha twice.
    QImage src = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < src.height(); ++y) {
      const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
      auto* d = reinterpret_cast<QRgb*>(flat.scanLine(y));
      for (int x = 0; x < src.width(); ++x) {
        // Each channel is mixed with white by alpha: red 100 at alpha 128 gives (100*128 +
        // 255*127) / 255 = 177. Alpha 0 gives 255, alpha 255 the source value.
        const int a = qAlpha(s[x]);
        d[x] = qRgb((qRed(s[x]) * a + 255 * (255 - a)) / 255, (qGreen(s[x]) * a + 255 * (255 - a)) / 255,
                    (qBlue(s[x]) * a + 255 * (255 - a)) / 255);
      }
    }
  }
  if (!flat.save(&out, "JPG", kJpegQuality)) {
    out.cancelWriting();
    return false;
  }
  // Only the commit puts the new file in place of the old one; until then an earlier picture under
  // this name stays.
  return out.commit();
}

}  // namespace

QString fileName(const QString& code) { return code + QStringLiteral(".jpg"); }
QString picturePath(const QString& code) { return QDir(folder()).filePath(fileName(code)); }

bool savePic(const QString& source, const QString& destName) {
  const QString target = QDir(folder()).filePath(destName);
  const QString ext = QFileInfo(source).suffix().toLower();
  if (ext == QStringLiteral("jpg")) {
    if (!QFileInfo::exists(source) || !platform::paths::ensureDir(folder())) return false;
    // Must come before the remove below: when the source already is the stored picture, removing
    // the target would delete the source as well.
    if (QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath()) return true;
    QFile::remove(target);
    return QFile::copy(source, target);
  }
  static const QStringList converted = {QStringLiteral("jpeg"), QStringLiteral("bmp"), QStringLiteral("gif"),
                                        QStringLiteral("png")};
  if (!converted.contains(ext)) return false;
  QImageReader reader(source);
  // Applies the orientation noted in the source, so that the pixels themselves are written
  // upright.
  reader.setAutoTransform(true);
  return writeJpeg(reader.read(), target);
}

QString saveFrame(const QImage& frame, const QString& name) {
  const QString target = picturePath(name);
  return writeJpeg(frame, target) ? target : QString();
}

void renamePicture(const QString& fromCode, const QString& toCode) {
  // With equal codes the remove below would delete the very picture to be moved.
  if (fromCode == toCode || fromCode.isEmpty() || toCode.isEmpty()) return;
  const QString from = picturePath(fromCode);
  // Tested before the target is removed, so a missing source doesn't cost the picture already
  // stored under the new code.
  if (!QFileInfo::exists(from)) return;
  const QString to = picturePath(toCode);
  QFile::remove(to);
  QFile::rename(from, to);
}

bool removePicture(const QString& code) { return QFile::remove(picturePath(code)); }

}  // namespace masterdata::pictures
