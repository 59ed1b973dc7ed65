#pragma once
#include <QString>
#include <vector>

#include "core/bookssql.h"
#include "documents/excellines.h"

// Bills of materials from an Excel workbook without widgets: the rows of the first sheet read
// by position, the checks of each row into the operator's staging rows (jxc_plxxtmp: status
// in pl_dzl, 0 importable or 2 not, its text in pl_msg), the review of the staged rows, and
// the import of the rows that passed.
//
// Nothing reaches jxc_plxx before the import; the import tests each row again inside its
// transaction (another operator may have added the material since the sheet was read), so a
// bill never holds a material twice, and a product is never its own material.
namespace processing {

// TF_Cppl_Import adds lines to one product's bill (the product comes from the screen);
// TF_Cppl_Import2 adds lines to the bills of the products the sheet names.
enum class BomImportKind { OneProduct, ManyProducts };

// The cells of one sheet row, trimmed ("" for an empty cell).  `product` is "" in the
// one-product layout (material code, name, quantity, warehouse, note, position); the
// many-products layout starts with the product code and name.
struct BomSheetRow {
  QString product = {}, material = {}, quantity = {}, warehouse = {}, note = {}, position = {};
};

// The rows of the first sheet below its heading row.  Throws platform::excel::WorkbookError
// for a file that is no workbook.
std::vector<BomSheetRow> readBomSheet(const QString& path, BomImportKind kind);

// The checks in order; each failing one sets status 2 and its message, so the last failing
// one speaks:
//   0 (many products) "产品不是成品或半成品", 1 "配料编号不正确", 1′ "配料信息已存在",
//   the product as its own material "成品或半成品不能作为自己的配料",
//   2 "配料信息不能重复" (an earlier row of the sheet, whatever its status, names the same
//   material for the same product), 3 "配料仓库不存在", 4 "数量不能为空",
//   5 "数量不能为零或负数" (a quantity that is no number is staged as 0).
// Replaces the operator's staging rows in one transaction; `product` is the one product's
// code (ignored for many products).  A title-only sheet reads 0 rows.
documents::ExcelStaging stageBomRows(BomImportKind kind, const QString& product, const std::vector<BomSheetRow>& rows);

// The operator's staged rows as the review lists them, in read order: pl_dzl, then for one
// product g_sn and the material's name, for many products g_sn, the product's name, pl_gsn
// and the material's name, then pl_sl, ck_name, pl_msg.
books::Rows stagedBomReview(BomImportKind kind);

// "导入(F5)": in one transaction copies the staged rows that passed and whose material the
// product's bill still lacks into jxc_plxx in read order (one product: the flag by its type;
// many products: flag "1"), counts the others as failed, and empties the operator's staging
// rows.  Answers the counts the summary names.
documents::ExcelStaging importStagedBom(BomImportKind kind, const QString& product, const documents::ExcelStaging& read);

}  // namespace processing
