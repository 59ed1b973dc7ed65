/*
 * Declares the partner import wizard and two thin subclasses that fix its kind, so that callers
 * open a supplier or a customer import without passing one. The work is done in the shared class,
 * and the subclasses add no behaviour.
 */
#pragma once
#include "masterdata/partners.h"
#include "masterdata/ui/mappedimportwizard.h"

// The partner imports opened by the 导入 buttons of the supplier and customer lists.
namespace masterdata {

class PartnerImportWizard : public MappedImportWizard {
  Q_OBJECT
 public:
  PartnerImportWizard(partners::Kind kind, QWidget* parent = nullptr);

 protected:
  std::vector<imports::StagedRow> stage(const imports::Sheet& sheet, const QList<imports::MappingRow>& map,
                                        bool selectAll) override;
  imports::ImportCounts importStaged(const imports::Sheet& sheet, const QList<imports::MappingRow>& map,
                                     std::vector<imports::StagedRow>& rows) override;

 private:
  // Set at construction and read by both overrides, so staging and importing work on the same kind
  // of partner.
  partners::Kind kind_;
};

// "导入供货商信息"
class TF_Ghsgl_Import : public PartnerImportWizard {
  Q_OBJECT
 public:
  explicit TF_Ghsgl_Import(QWidget* parent = nullptr) : PartnerImportWizard(partners::Kind::Supplier, parent) {}
};

// "导入客户数据"
class TF_Khgl_Import : public PartnerImportWizard {
  Q_OBJECT
 public:
  explicit TF_Khgl_Import(QWidget* parent = nullptr) : PartnerImportWizard(partners::Kind::Customer, parent) {}
};

}  // namespace masterdata
