#pragma once
#include <QString>

#include "documents/draftlines.h"

// Lines written straight into the receipt being entered: a scanned barcode adds one unit of
// its goods, a material kit adds every material of a product's bill of materials.  Both store
// through the draft (documents::DraftLines::store), so a number another operator holds is left
// with all of this operator's lines before anything is written.
namespace purchasing {

// The barcode panel's two options (its menu's check items).
struct BarcodeOptions {
  bool refuseRepeatedGoods = false;  // "同一条码不能重复添加商品(&Y)"
  bool openEditorAfterScan = false;  // "添加完商品后打开修改窗口(&Z)": the screen opens the line editor
};

struct ScanResult {
  enum class Status { Empty, NotFound, AlreadyAdded, Added, Merged };
  Status status = Status::Empty;
  QString message;        // NotFound / AlreadyAdded: the text to show
  QString goodsSn;
  qlonglong lineId = 0;   // Added / Merged: the line written
  bool keepText = false;  // NotFound: the code stays in the edit to be corrected
  bool openEditor = false;
};

// One scan: finds the goods by its own barcode or (auxiliary units on) by a unit's or an
// extra barcode; takes the unit, factor and price (cs_cgdj: 1 latest, 2 preset, else average
// purchase price; a unit barcode takes the unit's); merges into this operator's line of the
// same goods and barcode when repeated scans merge (cs_possk), else adds a line of 1.
ScanResult scanBarcode(documents::DraftLines& draft, const QString& scanned, const BarcodeOptions& options);

struct KitResult {
  QString refusal;   // no product chosen, or a number of sets that is not above 0
  int linesAdded = 0;
  QString note;      // the remark the entry takes: product name + "：【数量：n】  配料入库。"
};

// "材料套料入库": adds, per material of the product's bill of materials, its quantity × sets
// at the material's preset purchase price, fully received; totals rounded to the amount
// decimals.  A product without materials adds nothing and still gives the remark.
KitResult receiveKit(documents::DraftLines& draft, const QString& productSn, const QString& productName, double sets);

}  // namespace purchasing
