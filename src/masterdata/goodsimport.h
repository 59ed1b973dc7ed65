#pragma once
#include <QString>
#include <vector>

#include "documents/stagingarea.h"
#include "masterdata/mappedimport.h"
#include "masterdata/staff.h"

// Goods created in bulk from a workbook whose title row is mapped to goods fields: each
// imported goods gets its opening stock in the chosen warehouse (stock row, "qc" ledger row,
// batch), and the units, specs and colours it names are added to their lists.  Each row is
// written whole or not at all; failed rows use no codes.
namespace masterdata::goodsimport {

inline const QString kTable = QStringLiteral("jxc_goods");

struct Options {
  // The chosen class: its code and numbering id; an empty code (the root "所有类别") takes
  // each row's class from its 商品类别 cell.
  QString classSn;
  qint64 classCid = 0;
  bool autoNumber = true;      // "自动编号"
  bool uniqueNames = false;    // "商品名称不允许重复"
  bool uniqueBarcodes = false; // "条码不能重复"
  QString warehouseSn;
  QString warehouseName;
  bool classFromRow() const { return classSn.isEmpty(); }
};

// The class tree of the class step: the root "所有类别" (class taken per row) above the classes.
QList<documents::GoodsClassNode> classTree();

// The warehouses the opening stock may go to: the operator's own when operators are bound
// to warehouses (cs_cgyh "1", not the administrator), otherwise every warehouse, by id.
QList<staff::WarehouseChoice> openingWarehouses();

// Stages one row per sheet record with a name ("[" code "]" name): with automatic codes the
// code shown runs from the class's next code one per record, else it is the record's code
// cell ("------" when empty).  The staged rows in order.
std::vector<imports::StagedRow> stageGoods(const QString& op, const imports::Sheet& sheet,
                                           const QList<imports::MappingRow>& map, const Options& options,
                                           bool selectAll);

// Imports the staged rows (statuses written to them) and answers the counts.
imports::ImportCounts importGoods(const QString& op, const imports::Sheet& sheet, const QList<imports::MappingRow>& map,
                                  const Options& options, std::vector<imports::StagedRow>& rows);

}  // namespace masterdata::goodsimport
