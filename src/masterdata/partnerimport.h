#pragma once
#include <QString>
#include <vector>

#include "masterdata/mappedimport.h"
#include "masterdata/partners.h"

// Suppliers and customers created in bulk from a workbook whose title row is mapped to
// partner fields.  A partner with an opening amount gets its approved opening document
// ("YF"/"YS", remark "导入时应付款"/"导入时应收款"); new supplier types and areas are added on
// the way; a customer's level is found by name, else the default level "1000".  Each row is
// written whole or not at all.
namespace masterdata::partnerimport {

// The catalogue table of the kind: "jxc_ghsxx" or "jxc_khxx".
QString catalogueTable(partners::Kind kind);

// Stages one row per sheet record whose name cell is not empty (the cell as it stands).
std::vector<imports::StagedRow> stagePartners(partners::Kind kind, const QString& op, const imports::Sheet& sheet,
                                              const QList<imports::MappingRow>& map, bool selectAll);

// Imports the staged rows (statuses written to them) and answers the counts.
imports::ImportCounts importPartners(partners::Kind kind, const QString& op, const imports::Sheet& sheet,
                                     const QList<imports::MappingRow>& map, std::vector<imports::StagedRow>& rows);

}  // namespace masterdata::partnerimport
