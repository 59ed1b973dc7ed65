#pragma once
#include <QList>
#include <QString>
#include <vector>

#include "documents/excellines.h"

// Updates of existing goods from a workbook read by position (the first row holds headings):
// one price column, the shelf place, auxiliary units.  Each workbook row gets a status ("0"
// good, "1" doubtful, "2" refused) and a message in the operator's staging rows; prices and
// shelf places are written as they are read, auxiliary units once the operator confirms.
// Each row is written whole or not at all, committed in chunks.
namespace masterdata::sideimport {

// ---- Prices and shelf places (columns: goods code, goods name, price or shelf place)

// The price columns the combo offers: preset sale and purchase prices always, the five
// level prices with cs_cs013, the retail price with cs_lsj, the labour cost with cs_rgf.
struct PriceTarget {
  QString caption;  // "预设售价"
  QString column;   // "g_sj"
};
QList<PriceTarget> priceTargets();

// One result row as the second page lists it.
struct ResultRow {
  QString status;  // "0", "1", "2"
  QString code;
  QString text;    // the name cell (prices), the shelf place, or the unit (auxiliary units)
  QString value;   // the price text (prices), the factor (auxiliary units)
  QString message;
  QString goodsName;
};

struct WalkResult {
  documents::ExcelStaging counts;  // rows read, failures
  std::vector<ResultRow> rows;
};

// Reads the workbook and writes each good row's price into `column` (one of priceTargets()).
// The operator's staging rows hold the results while the walk runs and are cleared after it.
// Throws platform::excel::WorkbookError when the file cannot be read.
WalkResult importPrices(const QString& op, const QString& path, const QString& column);
WalkResult importShelfPlaces(const QString& op, const QString& path);

// ---- Auxiliary units (columns: goods code, goods name, unit, factor, barcode)

// Reads the workbook into the operator's staging rows (replacing them) with each row's
// verdict; unit names not in jxc_dw are added there whatever the row's status.
WalkResult stageAuxUnits(const QString& op, const QString& path);
// The operator's staged rows joined with their goods.
std::vector<ResultRow> stagedAuxUnits(const QString& op);
// Imports the staged rows of status "0" (an existing unit of the goods with the same name is
// replaced; unit prices = goods price × factor), refreshes each goods' second unit and
// clears the staging rows.  The rows imported.
int applyAuxUnits(const QString& op);

}  // namespace masterdata::sideimport
