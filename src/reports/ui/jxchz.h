#pragma once
#include <QString>

#include "documents/ui/reportscreen.h"
#include "reports/stocksummary.h"

class QCheckBox;

// "进销存汇总": per goods the stock at the start of a period, what came in and went out, the
// stock at the end and, in the cost mode, the difference of the four, from the goods ledger.
// Opened from the statistics menu, kept for the run and reset at each showing; prints and
// exports the list and changes nothing.
class TF_Jxchz : public documents::ui::LedgerListScreen {
  Q_OBJECT
 public:
  explicit TF_Jxchz(QWidget* parent = nullptr);

  // Resets the filters, the rights and the mode to their defaults and searches (each time
  // the screen is shown).
  void activate() override;
  void search() override;

  reports::SummarySearch currentSearch() const;

  QCheckBox* chkBq = nullptr;

 private:
  void build();
  void applyRightsAndSettings();
};
