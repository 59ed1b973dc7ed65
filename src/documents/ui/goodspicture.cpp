/*
 * Decodes an image file and draws it fitted into a label. The viewer dialog's constructor resolves
 * the file name against the picture folder and draws through the same function as callers with a
 * label of their own.
 */
#include "documents/ui/goodspicture.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/ui/modalhost.h"

namespace documents::ui {

void showPictureIn(QLabel* label, const QString& path) {
  label->clear();
  if (path.isEmpty()) return;
  QImageReader reader(path);
  // Must be set before read(), so that a photo with a stored orientation comes out upright.
  reader.setAutoTransform(true);
  const QImage image = reader.read();
  if (image.isNull()) return;
  // The label's current size is the limit, so the label needs its size beforehand: in the viewer's
  // 480 by 360 label an 800 by 800 picture becomes 360 by 360.
  label->setPixmap(QPixmap::fromImage(image.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void showPictureDialog(const QString& fileName, QWidget* parent) {
  std::unique_ptr<TF_Spxxgl_Pic2> dialog(new TF_Spxxgl_Pic2(fileName, parent));
  platform::showModal(dialog.get());
}

}  // namespace documents::ui

TF_Spxxgl_Pic2::TF_Spxxgl_Pic2(const QString& fileName, QWidget* parent) : AdminDialog(parent) {
  setObjectName(QStringLiteral("TF_Spxxgl_Pic2"));
  setWindowTitle(QStringLiteral("图片查看"));
  auto* box = new QVBoxLayout(this);
  auto* view = new QLabel(this);
  view->setObjectName(QStringLiteral("Image1"));
  view->setFixedSize(480, 360);
  box->addWidget(view);
  QPushButton* exit = adminui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this);
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  box->addWidget(exit, 0, Qt::AlignRight);
  adminui::applyFontSize(this);
  const QString path = QDir(platform::paths::pictureDir()).filePath(fileName);
  // A missing file is reported during construction, and the viewer still opens with an empty
  // label.
  if (QFileInfo::exists(path))
    documents::ui::showPictureIn(view, path);
  else
    platform::info(QStringLiteral("图片不存在！"));
}
