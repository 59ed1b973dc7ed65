#pragma once
#include <QString>

#include "documents/ui/reportscreen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::grid {
class DataGrid;
}

// "单据查询": the checked stock documents of every kind in a period as one list, the lines of
// the selected one beneath it, and its preview on its kind's own form.  Opened from the top
// bar, kept for the run and reset at each showing; it changes nothing.
class TF_Djcx : public documents::ui::ReportScreen {
  Q_OBJECT
 public:
  explicit TF_Djcx(QWidget* parent = nullptr);

  // The current month, an empty search text, then the search (each time the screen is shown).
  void activate() override;
  void search() override;
  // The lines of the current document under the list ("单据…的详细内容：").
  void showLines();
  // 查看单据 (and a double click on the list): nothing for an empty list or a number
  // without a form (points-for-gift documents).
  void viewCurrent();

  QLabel* note = nullptr;
  QLineEdit* tname = nullptr;
  QPushButton* btnSearch = nullptr;
  QPushButton* btnChakan2 = nullptr;
  QPushButton* btn_Exit = nullptr;
  platform::grid::DataGrid* cxGrid1View = nullptr;  // the documents
  QLabel* xxnr = nullptr;
  platform::grid::DataGrid* cxGrid2View = nullptr;  // the lines

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void build();
};
