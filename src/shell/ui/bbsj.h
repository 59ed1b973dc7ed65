#pragma once
#include <QList>

#include "shell/reportlist.h"
#include "core/ui/adminui.h"

class QComboBox;
class QPushButton;
namespace platform::grid {
class DataGrid;
}

// "报表设计": the catalogue of print templates by kind; opens the template editor on the
// chosen template and can put the catalogue back to its default entries.
class TF_Bbsj : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit TF_Bbsj(QWidget* parent = nullptr);

  void FormActivate();
  void setBbList();
  void btnDesignClick();
  void btnDefaultClick();

  const QList<reportlist::Entry>& shownRows() const { return rows_; }
  platform::grid::DataGrid* grid() const { return cxGridView_; }
  QComboBox* kindFilter() const { return comLx_; }

 private:
  QComboBox* comLx_ = nullptr;
  QPushButton* btnDesign_ = nullptr;
  QPushButton* btnDefault_ = nullptr;
  QPushButton* btnExit_ = nullptr;
  platform::grid::DataGrid* cxGridView_ = nullptr;
  QList<reportlist::Entry> rows_;
};
