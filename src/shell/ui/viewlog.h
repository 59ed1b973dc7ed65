#pragma once
#include <QList>

#include "shell/logviewer.h"
#include "core/ui/adminui.h"

class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
namespace platform::grid {
class DataGrid;
}

// "查看日志": the operation log of a period, searched by text, and its clearing.
class TF_ViewLog : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit TF_ViewLog(QWidget* parent = nullptr);

  void FormActivate();
  void btnSearch1Click();
  void btn_DeleClick();
  // A period of the menu: sets both dates and searches.
  void choosePeriod(logviewer::Period period);

  const QList<logviewer::LogLine>& shownLines() const { return lines_; }
  platform::grid::DataGrid* grid() const { return cxGrid1View_; }
  QMenu* periodMenu() const { return menu_; }

 protected:
  bool onKey(int key) override;

 private:
  QPushButton* btn_Dele_ = nullptr;
  QPushButton* btn_Exit_ = nullptr;
  QDateEdit* tdate11_ = nullptr;
  QDateEdit* tdate12_ = nullptr;
  QToolButton* btnMenu1_ = nullptr;
  QMenu* menu_ = nullptr;
  QPushButton* btnSearch1_ = nullptr;
  QLineEdit* tname_ = nullptr;
  platform::grid::DataGrid* cxGrid1View_ = nullptr;
  QList<logviewer::LogLine> lines_;
};
