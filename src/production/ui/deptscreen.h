#pragma once
#include "documents/ui/stockscreen.h"
#include "production/deptissues.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace documents::ui {
class DeptPanel;
}

// What the department issue and return screens share on the stock documents' frame: the
// department after the warehouse (tBmmc, read-only, at most 16 characters, chosen on the
// department panel laid over the screen; its code in selectedDeptSn), the total cost at the
// end of the header row, the new document's start (handler among the purchasing staff, the
// operator's warehouse, the department last chosen, the cost columns by the cost right) and
// the entry's values for the save and the print.
namespace production::ui {

class DeptDocumentScreen : public documents::ui::StockDocumentScreen {
  Q_OBJECT
 public:
  DeptDocumentScreen(documents::ui::DocumentScreenDescriptor desc, const documents::ui::StockDocumentRules& rules,
                     const QString& deptCaption, QWidget* parent = nullptr);

  QLineEdit* tBmmc = nullptr;
  QPushButton* btnBm = nullptr;
  documents::ui::DeptPanel* deptPanel = nullptr;
  QString selectedDeptSn;
  QLabel* lzje = nullptr;  // "总成本："

  // The warehouse is fixed once the document has lines; the total follows them.
  void reloadLines() override;
  production::IssueEntry entryValues() const;

 protected:
  void startNewDocument() override;
};

}  // namespace production::ui
