#pragma once
#include <QString>

#include "processing/ui/billpreview.h"

class NumberEdit;
class QLabel;
class QPushButton;

namespace processing::ui {

// The line of a checked processing order the scrap dialog works on, as the document view
// of the processing query shows it.
struct ScrapLineView {
  QString order;
  qlonglong lineId = 0;
  QString product, name, spec, unit, colour, department;
  double quantity = 0;  // jg_sl, the processed quantity
  QString note;         // the order's note
};

// TF_Cpjg_Bf ("产品报废"): the line's product, department, processed quantity and the order's
// note, "报废数量：" (starting at 1) and "确定(F5)" / "退出(Esc)".  "确定" prepares the scrap
// (core/processingposting.h), shows its refusal or asks its questions, runs it in one
// transaction and closes accepted; the colour shows with cs_cs026 only.
class TF_Cpjg_Bf : public ProductDialog {
  Q_OBJECT
 public:
  TF_Cpjg_Bf(const ScrapLineView& line, QWidget* parent = nullptr);

  // "确定(F5)": true when the scrap was written.
  bool confirm() override;

  NumberEdit* tsl = nullptr;
  QLabel* labColor = nullptr;
  QLabel* labColorValue = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnExit = nullptr;

 private:
  ScrapLineView line_;
};

}  // namespace processing::ui
