#pragma once
#include <QDialog>
#include <functional>

#include "platform/grid/layout.h"

class QLabel;
class QPushButton;

// The hint shown before the operator rearranges a grid's columns ("列表信息界面布局调整操作
// 提示").  Confirming it (确定, F5) sets gridLayoutConfirmed to "1", so the screen's next
// layout command stores the layout; leaving it (退出, Esc) leaves the flag empty.
class TF_GridMsg : public QDialog {
  Q_OBJECT
 public:
  explicit TF_GridMsg(QWidget* parent = nullptr);

  QLabel* lblTitle = nullptr;
  QLabel* lblLine1 = nullptr;
  QLabel* lblLine2 = nullptr;
  QLabel* lblLine3 = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

  // Takes the configured font size and clears gridLayoutConfirmed.
  void FormActivate();
  void btnOKClick();
  void btnCancelClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// Shows the hint (made on first use and kept for the run) modally, then switches off the
// view's automatic column width so that columns keep the widths the operator drags.
void beginGridLayoutEdit(platform::grid::LayoutView& view);

// The layout command of a screen ("定义列表布局(&B)" / "保存当前列表布局(&B)"): starts an edit
// while none is under way, otherwise stores the layout under the grid's name.
void gridLayoutCommand(const QString& gridName, platform::grid::LayoutView& view);

// The caption the screens' layout menu item shows now.
QString gridLayoutCommandCaption();

// The hint dialog once made (nullptr before its first use).
TF_GridMsg* gridMsgDialog();

// Where the dialog takes its font size from (the operator's configured screen font size);
// 10 points until the business core installs its source.
void setGridMsgFontSizeSource(std::function<int()> source);
