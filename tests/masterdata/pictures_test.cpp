/*
 * Checks how picture files are stored, renamed and removed under a goods code. Each test writes
 * source images into one temporary folder, hands them to savePic, and then looks at the picture
 * folder, which belongs to a temporary data root. A .jpg is copied byte for byte, other readable
 * formats end up as JPEG, and a refused file must leave nothing behind.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "masterdata/pictures.h"
#include "platform/paths.h"
#include "support/testsupport.h"

namespace {

namespace pic = masterdata::pictures;

// A 1×1 GIF (Qt reads GIF but does not write it).
const QByteArray kGif = QByteArray::fromHex(
    "47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");

// A file that cannot be opened gives an empty array, so isJpeg is simply false for a picture that
// was not stored.
QByteArray head(const QString& path, int n) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}
bool isJpeg(const QString& path) { return head(path, 3) == QByteArray::fromHex("ffd8ff"); }

class PicturesTest : public ::testing::Test {
 protected:
  // Writes a source file and returns its path. The fill is half transparent (alpha 128), which
  // JPEG cannot hold, so converting the PNG also covers dropping the alpha channel.
  QString source(const QString& name, const char* format) {
    const QString path = QDir(sources_.path()).filePath(name);
    if (format == nullptr) {
      QFile f(path);
      f.open(QIODevice::WriteOnly);
      f.write(kGif);
    } else {
      QImage image(6, 4, QImage::Format_ARGB32);
      image.fill(QColor(200, 30, 30, 128));
      image.save(path, format);
    }
    return path;
  }
  // QDir sorts by name by default, so results can be compared with a fixed list; a missing folder
  // gives an empty one.
  static QStringList folderFiles() { return QDir(platform::paths::pictureDir()).entryList(QDir::Files); }
  testing_support::TempDataRoot root_;
  QTemporaryDir sources_;
};

TEST_F(PicturesTest, ConvertedFormatsAreStoredAsJpegNamedByTheCode) {
  struct Case {
    const char* file;
    const char* format;  // nullptr: the GIF bytes
  };
  // e.PNG repeats the first case with an upper-case extension.
  const Case cases[] = {{"a.png", "PNG"}, {"b.bmp", "BMP"}, {"c.gif", nullptr}, {"d.jpeg", "JPEG"}, {"e.PNG", "PNG"}};
  ASSERT_FALSE(QDir(platform::paths::pictureDir()).exists());
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const QString code = QStringLiteral("G") + QString::number(++n);
    ASSERT_TRUE(pic::savePic(source(QString::fromLatin1(c.file), c.format), pic::fileName(code)));
    EXPECT_TRUE(isJpeg(pic::picturePath(code)));
  }
  // The first store made the folder; nothing but the pictures is left in it.
  EXPECT_EQ(folderFiles(), (QStringList{"G1.jpg", "G2.jpg", "G3.jpg", "G4.jpg", "G5.jpg"}));
}

TEST_F(PicturesTest, JpgInAnyCaseIsCopiedUnchanged) {
  const QString jpg = source(QStringLiteral("photo.JPG"), "JPEG");
  ASSERT_TRUE(pic::savePic(jpg, pic::fileName(QStringLiteral("X1"))));
  QFile a(jpg), b(pic::picturePath(QStringLiteral("X1")));
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  // Equal bytes prove a plain copy, since encoding the image again would normally change them.
  EXPECT_EQ(a.readAll(), b.readAll());
}

TEST_F(PicturesTest, OtherFilesStoreNothing) {
  EXPECT_FALSE(pic::savePic(source(QStringLiteral("notes.tif"), "TIFF"), pic::fileName(QStringLiteral("X2"))));
  // A file named like a picture that is none.
  QFile bad(QDir(sources_.path()).filePath(QStringLiteral("bad.png")));
  bad.open(QIODevice::WriteOnly);
  bad.write("not a picture");
  // Closing flushes the buffered text, so savePic finds the bytes on disk.
  bad.close();
  EXPECT_FALSE(pic::savePic(bad.fileName(), pic::fileName(QStringLiteral("X3"))));
  EXPECT_TRUE(folderFiles().isEmpty());
}

TEST_F(PicturesTest, RenameAndRemoveFollowTheCode) {
  ASSERT_TRUE(pic::savePic(source(QStringLiteral("a.png"), "PNG"), pic::fileName(QStringLiteral("OLD"))));
  // Renaming takes bare codes, whereas savePic takes the file name made from a code.
  pic::renamePicture(QStringLiteral("OLD"), QStringLiteral("NEW"));
  EXPECT_EQ(folderFiles(), QStringList{"NEW.jpg"});
  pic::renamePicture(QStringLiteral("MISSING"), QStringLiteral("OTHER"));  // nothing to move
  EXPECT_EQ(folderFiles(), QStringList{"NEW.jpg"});
  EXPECT_TRUE(pic::removePicture(QStringLiteral("NEW")));
  EXPECT_TRUE(folderFiles().isEmpty());
}

}  // namespace
