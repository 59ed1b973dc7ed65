#pragma once
#include <QString>

#include "processing/outsourcingorders.h"
#include "processing/ui/processorscreen.h"

class QComboBox;

// TF_Wfjg ("外发加工"): outsourcing orders on the stock documents' frame, the entry and the
// pending tab.  The entry tab holds the processor (tghs over the supplier panel), the sending
// department (comDept, whose last item "添加新部门..." opens the department list), the date,
// the handler (purchasing staff) and the note; products come from the bill picker
// (TF_Wfjg_Add) and are changed in the product dialog (TF_Wfjg_Sele), each with its material
// lines.  Saving writes the header fields into every product row of the number.  The pending
// tab lists the product rows of every pending order; the material grid below follows the
// current row (number and product) and its buttons change a material's quantity
// (TF_Wfjg_Modi), add one outside the bill (TF_Wfjg_Add2) or delete one, each recomputing the
// product's cost.  Rights: scjg 6 the entry, 7 the check; cost prices the costs and the list
// print; the document date right the re-dating (TF_ModiDate).
namespace processing::ui {

class TF_Wfjg : public ProcessorScreen {
  Q_OBJECT
 public:
  explicit TF_Wfjg(QWidget* parent = nullptr);
  ~TF_Wfjg() override;

  QComboBox* comDept = nullptr;

  OutsourcingEntry entryValues() const;
  // The department combo refilled (names in id order, then "添加新部门..."), `code` chosen.
  void fillDepartments(const QString& code);

 protected:
  void modifyPendingProduct() override;
  void deletePendingProductAsked() override;
  bool prepareEntryReport(platform::report::Report& report) override;
  void pickGoods(bool pending) override;

  void startNewDocument() override;
  SaveOutcome saveDocument() override;
  void onAction(documents::ui::DocAction action) override;

 private:
  void departmentActivated(int index);
  void deleteMaterial();
  // Tells a refused pending change and shows the list again.
  void afterPendingChange(const PendingChange& c, const QVariant& lineKey);
};

}  // namespace processing::ui
