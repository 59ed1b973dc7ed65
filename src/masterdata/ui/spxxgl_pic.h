#pragma once
#include <QImage>
#include <functional>
#include <memory>

#include "core/ui/adminui.h"
#include "documents/ui/goodspicture.h"

class QLabel;
class QPushButton;

namespace masterdata {

// A camera the picture dialog takes photos with.  By default the machine's camera through
// Qt Multimedia; without a device (or a build without Qt Multimedia) "拍照" stays disabled.
// Tests install their own.
class CameraSource {
 public:
  virtual ~CameraSource() = default;
  // A device is present.
  virtual bool available() const = 0;
  virtual void start() = 0;
  // One frame; a null image when the capture failed.
  virtual QImage capture() = 0;
  // Called with each frame while the camera runs (the dialog's live view).
  virtual void onFrame(std::function<void(const QImage&)> preview) {}
};
using CameraFactory = std::function<std::unique_ptr<CameraSource>()>;
CameraFactory& cameraFactory();
// The machine's default camera, or none.
std::unique_ptr<CameraSource> systemCamera();

// Opens the camera dialog for `<name>.jpg`; the full path of the stored (or already present)
// picture, "" when there is none.
QString takePictureDialog(const QString& name, QWidget* parent);
// Opens the viewer for a goods' picture (documents/ui/goodspicture.h).
void showPictureDialog(const QString& code, QWidget* parent);

}  // namespace masterdata

// "采集照片": the camera view, the photo, "拍照", "保存", "退出".
class TF_Spxxgl_Pic : public adminui::AdminDialog {
  Q_OBJECT
 public:
  TF_Spxxgl_Pic(const QString& pictureName, QWidget* parent = nullptr);
  void takePhoto();
  void savePhoto();
  const QString& picturePath() const { return picturePath_; }

 private:
  QString pictureName_;
  QString picturePath_;
  QImage photo_;
  std::unique_ptr<masterdata::CameraSource> camera_;
  QLabel* view_ = nullptr;
  QPushButton* take_ = nullptr;
};
