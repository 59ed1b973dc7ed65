#include "masterdata/ui/spxxgl_pic.h"

#ifdef VERINTO_HAVE_CAMERA
#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#endif

namespace masterdata {

#ifdef VERINTO_HAVE_CAMERA
namespace {

// The machine's default video input through Qt Multimedia.  Frames arrive on the UI thread;
// the latest one is kept, so that "拍照" takes what the preview shows.
class SystemCamera final : public CameraSource {
 public:
  SystemCamera() : device_(QMediaDevices::defaultVideoInput()) {}
  bool available() const override { return !device_.isNull(); }
  void start() override {
    camera_ = std::make_unique<QCamera>(device_);
    session_.setCamera(camera_.get());
    session_.setVideoSink(&sink_);
    QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &sink_, [this](const QVideoFrame& frame) {
      latest_ = frame.toImage();
      if (preview_ && !latest_.isNull()) preview_(latest_);
    });
    camera_->start();
  }
  QImage capture() override { return latest_; }
  void onFrame(std::function<void(const QImage&)> preview) override { preview_ = std::move(preview); }

 private:
  QCameraDevice device_;
  QMediaCaptureSession session_;
  QVideoSink sink_;
  std::unique_ptr<QCamera> camera_;
  QImage latest_;
  std::function<void(const QImage&)> preview_;
};

}  // namespace

std::unique_ptr<CameraSource> systemCamera() { return std::make_unique<SystemCamera>(); }
#else
// Built without Qt Multimedia: no camera, "拍照" stays disabled.
std::unique_ptr<CameraSource> systemCamera() { return nullptr; }
#endif

}  // namespace masterdata
