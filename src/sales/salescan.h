#pragma once
#include <QString>
#include <functional>

#include "documents/draftlines.h"
#include "sales/lineproposal.h"

// A scanned barcode on the delivery being entered: one unit of the goods that carries it,
// priced for the customer and costed for the warehouse, written through the draft (a number
// another operator took is given up with all the operator's lines first).
namespace sales {

struct SaleScanOptions {
  bool refuseRepeatedGoods = false;  // "同一条码不能重复添加商品(&Y)"
  bool openEditorAfterScan = false;  // "添加完商品后打开修改窗口(&Z)"
};

struct SaleScanResult {
  enum class Status { Empty, NotFound, AlreadyAdded, Refused, Declined, Added, Merged };
  Status status = Status::Empty;
  QString message;        // what the screen shows for NotFound, AlreadyAdded and Refused
  bool keepText = false;  // the code stays in the edit to be corrected
  QString goodsSn;
  qlonglong lineId = 0;   // Added / Merged
  bool openEditor = false;
};

inline const QString kScanNotFound = QStringLiteral("当前仓库中没有找到与该条码匹配的商品，请检查！");
inline const QString kScanRepeated = QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！");
inline const QString kScanNoBatch = QStringLiteral("该商品批次可用数量小于销售数量，不能销售！");

// A scan that ends without a line: `status` with its message, the code left in the edit to be
// corrected when `keepText`.
SaleScanResult scanStopped(SaleScanResult r, SaleScanResult::Status status, const QString& message,
                           bool keepText = true);
// With the option on, whether the goods already is a line of `lineTable` under the number.
bool scanRepeats(const SaleScanOptions& options, const QString& lineTable, const QString& goods, const QString& number);
// The scan added a line: the operator's newest line of `lineTable` under the number.
void scanAdded(SaleScanResult& r, const QString& lineTable, const QString& number, const QString& operatorName);

// With cs_possk: the operator's line of the goods with the barcode under the number, one unit
// more, its amounts recomputed from its own price, discount and tax; its id, 0 when there is
// none.  `lines` is the line table, `prefix` its column prefix ("ls", "th"), `extraSet` further
// assignments (",ls_cksl=ls_cksl+1").  Inside the caller's transaction.
qlonglong raiseScannedLine(const QString& lines, const QString& prefix, const QString& number, const QString& goods,
                           const QString& barcode, const QString& operatorName, const QString& extraSet = {});

// One scan.  The negative-stock question goes through `ask` before anything is written.
SaleScanResult scanSaleBarcode(documents::DraftLines& draft, const ProposalContext& context, const QString& scanned,
                               const SaleScanOptions& options, const std::function<bool(const QString&)>& ask);

}  // namespace sales
