#pragma once
#include <QDialog>
#include <QString>

class QCheckBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
namespace platform::grid {
class DataGrid;
}
namespace documents::ui {
class PartnerPanel;
}

// The conversion of a checked plan's material lines into unchecked purchase receipts, as the
// plan query's button "本单据的配料转入采购进货单" starts it.
namespace production::ui {

// Asks whether the plan's material lines go to purchase receipts; on Yes stages every material
// line of the plan as the operator's (all chosen) and shows TF_Plancx_Cgjh modally, freed when
// it closes.
void openPlanMaterialsToPurchase(QWidget* parent, const QString& planNumber);

// TF_Plancx_Cgjh ("生产计划配料转采购单"): the operator's staged material lines, the supplier
// (the default supplier at first, chosen on the supplier panel, which the supplier edit filters
// as it is typed), "选" turning a line's choice over, "全选", "删除" of the chosen lines, "导出"
// and "转采购单", which writes one receipt per warehouse of the chosen lines.  It closes when no
// staged line is left after a conversion.  Keys: with the panel shown Esc hides it and F5
// confirms; otherwise F2 reloads and Esc closes.
class TF_Plancx_Cgjh : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Plancx_Cgjh(QWidget* parent = nullptr);

  QLineEdit* tkey = nullptr;
  QPushButton* btnGhs = nullptr;
  QCheckBox* chkAll = nullptr;
  QPushButton* btnExit = nullptr;
  QPushButton* btnExport = nullptr;
  QPushButton* btnDel = nullptr;
  QPushButton* btn_Import = nullptr;
  platform::grid::DataGrid* cxGridView = nullptr;
  documents::ui::PartnerPanel* supplierPanel = nullptr;

  const QString& supplierSn() const { return supplier_; }
  void reload();
  void toggleCurrent();
  void deleteChosen();
  void convert();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void loadSuppliers();
  QString supplier_;
};

}  // namespace production::ui
