/*
 * Takes a goods photo with a camera and stores it under a given name. The factory supplies the
 * camera, its frames feed the live label, takePhoto() keeps one frame in photo_, and savePhoto()
 * stores it and closes the dialog. picturePath_ starts as the path of a picture already present
 * and changes only when a save returns a path, so leaving without saving still reports the
 * existing picture.
 */
#include "masterdata/ui/spxxgl_pic.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "documents/ui/goodspicture.h"
#include "masterdata/pictures.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/ui/modalhost.h"

namespace masterdata {

// Returns a reference so that another factory can be assigned. It applies to dialogs opened
// afterwards, since each constructor calls the factory once.
CameraFactory& cameraFactory() {
  static CameraFactory factory = systemCamera;
  return factory;
}

QString takePictureDialog(const QString& name, QWidget* parent) {
  std::unique_ptr<TF_Spxxgl_Pic> dialog(new TF_Spxxgl_Pic(name, parent));
  platform::showModal(dialog.get());
  return dialog->picturePath();
}

void showPictureDialog(const QString& code, QWidget* parent) {
  documents::ui::showPictureDialog(pictures::fileName(code), parent);
}

}  // namespace masterdata

TF_Spxxgl_Pic::TF_Spxxgl_Pic(const QString& pictureName, QWidget* parent) : AdminDialog(parent), pictureName_(pictureName) {
  setObjectName(QStringLiteral("TF_Spxxgl_Pic"));
  setWindowTitle(QStringLiteral("采集照片"));
  auto* box = new QVBoxLayout(this);
  auto* views = new QHBoxLayout;
  auto* live = new QLabel(QStringLiteral("摄像头"), this);
  live->setObjectName(QStringLiteral("cxWebCam"));
  live->setFixedSize(240, 180);
  live->setFrameShape(QFrame::Box);
  view_ = new QLabel(this);
  view_->setObjectName(QStringLiteral("Image1"));
  view_->setFixedSize(240, 180);
  view_->setFrameShape(QFrame::Box);
  views->addWidget(live);
  views->addWidget(view_);
  box->addLayout(views);
  auto* buttons = new QHBoxLayout;
  take_ = adminui::button(QStringLiteral("拍照"), QStringLiteral("btnTake"), this);
  QPushButton* save = adminui::button(QStringLiteral("保存"), QStringLiteral("btnSave"), this);
  QPushButton* exit = adminui::button(QStringLiteral("退出"), QStringLiteral("btnExit"), this);
  connect(take_, &QPushButton::clicked, this, &TF_Spxxgl_Pic::takePhoto);
  connect(save, &QPushButton::clicked, this, &TF_Spxxgl_Pic::savePhoto);
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(take_);
  buttons->addWidget(save);
  buttons->addWidget(exit);
  box->addLayout(buttons);
  adminui::applyFontSize(this);

  const QString existing = masterdata::pictures::picturePath(pictureName);
  if (QFileInfo::exists(existing)) {
    picturePath_ = existing;
    documents::ui::showPictureIn(view_, existing);
  }
  take_->setEnabled(false);
  camera_ = masterdata::cameraFactory()();
  if (camera_ && camera_->available()) {
    // The callback is set before start() so that it is in place for the first frame. camera_ is a
    // member and is destroyed before QWidget deletes its children, so it goes before the label it
    // draws on.
    camera_->onFrame([live](const QImage& frame) {
      live->setPixmap(QPixmap::fromImage(frame.scaled(live->size(), Qt::KeepAspectRatio, Qt::FastTransformation)));
    });
    camera_->start();
    take_->setEnabled(true);
  }
}

void TF_Spxxgl_Pic::takePhoto() {
  // No camera and a failed capture both end in a null image, so one test covers them. A photo
  // taken earlier stays in photo_.
  const QImage frame = camera_ ? camera_->capture() : QImage();
  if (frame.isNull()) {
    platform::info(QStringLiteral("不能拍照，请检查摄像头！"));
    return;
  }
  photo_ = frame;
  view_->setPixmap(QPixmap::fromImage(frame.scaled(view_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TF_Spxxgl_Pic::savePhoto() {
  // Without a new photo, saving just closes the dialog and keeps the existing path.
  if (!photo_.isNull()) {
    const QString stored = masterdata::pictures::saveFrame(photo_, pictureName_);
    if (!stored.isEmpty()) picturePath_ = stored;
  }
  accept();
}
