#pragma once
#include "documents/ui/excellines.h"

// The two bill-of-materials imports "产品配料导入": lines for one product's bill
// (模板文件/配料信息模板.xlsx) and lines for the bills of many products
// (模板文件/产品配料信息模板.xlsx), read, checked, reviewed and imported as every Excel line
// import is, into the operator's jxc_plxxtmp rows and from there into the bills.
namespace processing::ui {

class TF_Cppl_Import : public documents::ui::ExcelLinesDialog {
  Q_OBJECT
 public:
  explicit TF_Cppl_Import(const QString& product, QWidget* parent = nullptr);
};

class TF_Cppl_Import2 : public documents::ui::ExcelLinesDialog {
  Q_OBJECT
 public:
  explicit TF_Cppl_Import2(QWidget* parent = nullptr);
};

}  // namespace processing::ui
