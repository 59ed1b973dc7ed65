#pragma once
#include <QString>

#include "core/ui/adminui.h"

class QLabel;
class QWidget;

// The goods picture viewer every screen opens (the goods list, the sales line editors).
namespace documents::ui {

// Shows a picture file scaled into the label (a file that cannot be read clears it).
void showPictureIn(QLabel* label, const QString& path);
// Opens the viewer for a picture file of the picture folder (masterdata::pictures::fileName).
void showPictureDialog(const QString& fileName, QWidget* parent);

}  // namespace documents::ui

// "图片查看": the picture of a goods; Esc closes.  "图片不存在！" when the file is missing.
class TF_Spxxgl_Pic2 : public adminui::AdminDialog {
  Q_OBJECT
 public:
  TF_Spxxgl_Pic2(const QString& fileName, QWidget* parent = nullptr);
};
