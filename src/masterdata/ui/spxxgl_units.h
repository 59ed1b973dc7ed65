#pragma once
#include "core/ui/adminui.h"
#include "masterdata/goodsunits.h"

class QComboBox;
class QLineEdit;
class NumberEdit;

namespace masterdata {
// A price field of the goods dialogs: the money format, at most 9 characters.
NumberEdit* goodsMoneyEdit(const QString& name, QWidget* parent);
}  // namespace masterdata

// "辅助单位设置" and "一品多码设置": one auxiliary unit or extra barcode of the goods being added
// (staging rows) or modified (its own rows), in the four modes of goodsunits::Mode.
class TF_Spxxgl_Dw : public adminui::AdminDialog {
  Q_OBJECT
 public:
  // `row` is the grid's current row in the modify modes; `goodsPrices` the goods dialog's
  // prices, which a new unit's prices follow times the factor.
  TF_Spxxgl_Dw(const masterdata::goodsunits::Context& context, const masterdata::goodsunits::UnitRow& row,
               const masterdata::goods::Prices& goodsPrices, QWidget* parent = nullptr);
  void save();
  // A change of the factor: the prices follow in the add modes.
  void factorChanged(double factor);

 private:
  masterdata::goodsunits::Context context_;
  masterdata::goods::Prices goodsPrices_;
  QComboBox* unit_ = nullptr;
  NumberEdit* factor_ = nullptr;
  QLineEdit* barcode_ = nullptr;
  NumberEdit* purchase_ = nullptr;
  NumberEdit* sale_ = nullptr;
  NumberEdit* levels_[5] = {};
  NumberEdit* retail_ = nullptr;
};

class TF_Spxxgl_Tm : public adminui::AdminDialog {
  Q_OBJECT
 public:
  TF_Spxxgl_Tm(const masterdata::goodsunits::Context& context, const masterdata::goodsunits::BarcodeRow& row,
               QWidget* parent = nullptr);
  void save();

 private:
  masterdata::goodsunits::Context context_;
  QLineEdit* barcode_ = nullptr;
  QLineEdit* note_ = nullptr;
};
