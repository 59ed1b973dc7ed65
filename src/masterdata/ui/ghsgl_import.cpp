/*
 * Adapts the mapped-import wizard to partners: one class serves suppliers and customers, and the
 * kind given at construction selects the window name, texts, template file and catalogue table.
 * The base class drives the steps and calls stage and importStaged, which pass the kind and the
 * operator's name on to partnerimport.
 */
#include "masterdata/ui/ghsgl_import.h"

#include "masterdata/partnerimport.h"

namespace masterdata {

namespace {

bool supplierKind(partners::Kind kind) { return kind == partners::Kind::Supplier; }

}  // namespace

// The base class is built before kind_, so its arguments must use the parameter kind; kind_ has no
// value yet at that point.
PartnerImportWizard::PartnerImportWizard(partners::Kind kind, QWidget* parent)
    : MappedImportWizard(
          supplierKind(kind) ? QStringLiteral("TF_Ghsgl_Import") : QStringLiteral("TF_Khgl_Import"),
          supplierKind(kind) ? QStringLiteral("导入供货商信息") : QStringLiteral("导入客户数据"),
          Texts{.table = partnerimport::catalogueTable(kind),
                .templateFile = supplierKind(kind) ? QStringLiteral("供货商模板.xlsx") : QStringLiteral("客户模板.xlsx"),
                .rowsCaption = supplierKind(kind) ? QStringLiteral("选择要导入的 供货商资料（共")
                                                  : QStringLiteral("选择要导入的 客户资料（共"),
                .rowsNote = supplierKind(kind) ? QStringLiteral("说明：不能导入重复的供货商名称")
                                               : QStringLiteral("说明：不能导入重复的客户名称"),
                .rowsColumn = supplierKind(kind) ? QStringLiteral("供货商名称") : QStringLiteral("客户名称")},
          parent),
      kind_(kind) {
  // No panel of its own comes before the mapping, so the wizard starts there.
  showMapping();
}

std::vector<imports::StagedRow> PartnerImportWizard::stage(const imports::Sheet& sheet,
                                                           const QList<imports::MappingRow>& map, bool selectAll) {
  return partnerimport::stagePartners(kind_, operatorName(), sheet, map, selectAll);
}

imports::ImportCounts PartnerImportWizard::importStaged(const imports::Sheet& sheet, const QList<imports::MappingRow>& map,
                                                        std::vector<imports::StagedRow>& rows) {
  // rows is handed on by reference, so changes the import makes to it reach the list the base
  // class shows afterwards.
  return partnerimport::importPartners(kind_, operatorName(), sheet, map, rows);
}

}  // namespace masterdata
