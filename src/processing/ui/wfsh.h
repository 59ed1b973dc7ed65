#pragma once
#include <QString>

#include "processing/outsourcingreceipts.h"
#include "processing/ui/processorscreen.h"

// TF_Wfsh ("外发收货"): outsourcing receipts on the stock documents' frame, the entry and the
// pending tab.  The entry tab holds the processor (tghs over the supplier panel, fixed once
// the receipt has lines), the receiving warehouse (by the operator's warehouse binding), the
// date, the handler (purchasing staff), the note and the paying account beside the payable and
// paid totals; lines are the open product rows of the processor's checked outsourcing orders,
// picked in TF_Wfsh_Add and changed in TF_Wfsh_Sele.  Saving writes the header fields into
// every row of the number and, when saving checks, runs the approval precheck and the check.
// The pending tab lists every pending receipt line with the materials of its order's product
// below; its menu checks, deletes and changes a line or a receipt.  Rights: scjg 9 the entry,
// 10 the check; cost prices the prices and the list print; the document date right re-dating.
namespace processing::ui {

class TF_Wfsh : public ProcessorScreen {
  Q_OBJECT
 public:
  explicit TF_Wfsh(QWidget* parent = nullptr);
  ~TF_Wfsh() override;

  ReceiptEntry entryValues() const;

 protected:
  void modifyPendingProduct() override;
  void deletePendingProductAsked() override;
  bool prepareEntryReport(platform::report::Report& report) override;

  void startNewDocument() override;
  void reloadLines() override;
  SaveOutcome saveDocument() override;
  bool isActionVisible(documents::ui::DocAction action) const override;
  // The cash-and-bank setting decides, as on the purchase receipt.
  bool offersPaymentAccount() const override { return DraftScreen::offersPaymentAccount(); }
  // The payable and paid totals: the sums of the lines shown, read-only.
  void updateBottomJe() override;
  // The paid total never keeps the focus: reached by Tab or clicked, it opens the paying
  // account beside the totals and hands the focus to it.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The paying account beside the totals, when the cash-and-bank setting offers one.
  void openPaymentAccount();
};

}  // namespace processing::ui
