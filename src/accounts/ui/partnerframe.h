#pragma once
#include <QString>

#include "core/ui/adminui.h"
#include "documents/ui/partnerpanel.h"

class QDateEdit;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace documents::ui {
class DatePresetMenu;
}
namespace platform::grid {
class DataGrid;
}

// The frame the receivable and payable screens share: the tool bar the screen fills, the
// search line ("查询日期：" two dates with the date-preset menu, the partner's name with its
// picker button, "单据号/备注：" and "查询(F2)"), the partner picker over the grid, and the
// read-only grid.  Typing in the name edit shows the picker filtered to the text; taking a
// partner (确定(F5), a double click) fills the name, remembers the code and searches.
namespace accounts::ui {

struct PartnerSide {
  bool customers = true;
  QString nameLabel;     // "客户名称："
  QString nameEditName;  // "tKhName1" / "tkey"
  QString keyEditName;   // "tkey" / "tkey2"
};
PartnerSide customerSide();
PartnerSide supplierSide();

class PartnerFrame : public adminui::AdminDialog {
  Q_OBJECT
 public:
  PartnerFrame(const PartnerSide& side, QWidget* parent);

  QDateEdit* dateEdit1 = nullptr;
  QDateEdit* dateEdit2 = nullptr;
  QPushButton* btnDate = nullptr;
  QLineEdit* partnerEdit = nullptr;
  QPushButton* btnPartner = nullptr;
  QLineEdit* keyEdit = nullptr;
  QPushButton* btnSearch = nullptr;
  documents::ui::PartnerPanel* picker = nullptr;
  documents::ui::DatePresetMenu* presetMenu = nullptr;
  platform::grid::DataGrid* cxGrid = nullptr;

  // The partner taken from the picker ("" none).
  const QString& partnerSn() const { return partnerSn_; }
  // The partner's code applies only while the name edit is not empty.
  bool partnerTyped() const;
  QString startText() const;
  QString endText() const;
  // Takes the partner as the picker does.
  void takePartner(const QString& code, const QString& name);

  virtual void search() = 0;

 protected:
  // A tool-bar button named `name`.
  QPushButton* toolButton(const QString& caption, const QString& name);
  // The row of controls above the grid the screen may add to (after the search line).
  QHBoxLayout* extraRow() const { return extra_; }
  // The activation: partner cleared, picker hidden, the month so far, both edits (or only
  // the name edit) cleared, the partner list read again.
  void resetFrame(bool clearKey = true);
  bool onKey(int key) override;

 private:
  void loadPartners();

  PartnerSide side_;
  QString partnerSn_;
  QHBoxLayout* tools_ = nullptr;
  QHBoxLayout* extra_ = nullptr;
  QVBoxLayout* main_ = nullptr;
};

}  // namespace accounts::ui
