#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

class TF_DataModule;

// Private helpers of the seed routines: each seed row becomes one
// "insert into <table> (<columns>) values (<literals>)" statement with an explicit
// column list, in the order the row is written here.  A QString value is written as a
// quoted text literal, any other value as a number with '.'.
namespace seeds {

// One row given as column/value pairs, in column order.
using Row = std::vector<std::pair<QString, QVariant>>;

// The literal of one value: text quoted, numbers with '.', no exponent.
QString literal(const QVariant& value);

void insertRow(TF_DataModule& dm, const QString& table, const Row& row);

// Several rows over the same columns, one statement per row in the order given.
void insertRows(TF_DataModule& dm, const QString& table, const QStringList& columns,
                const std::vector<QVariantList>& rows);

// The brand word and maker texts of the program's identity; fills the identity first
// when the program has not done so yet, so that a seed never writes a blank brand.
QString brandWord(TF_DataModule& dm);

// The seed routines of the tables, one per seeded table.
void seedSettings(TF_DataModule& dm);       // jxc_xtcs
void seedReportList(TF_DataModule& dm);     // jxc_bbgl
void seedImportCaptions(TF_DataModule& dm); // jxc_import

void seedSkin(TF_DataModule& dm);
void seedGoodsClass(TF_DataModule& dm);
void seedGoods(TF_DataModule& dm);
void seedColor(TF_DataModule& dm);
void seedUnit(TF_DataModule& dm);
void seedSpec(TF_DataModule& dm);
void seedShelf(TF_DataModule& dm);
void seedWarehouse(TF_DataModule& dm);
void seedSupplier(TF_DataModule& dm);
void seedSupplierType(TF_DataModule& dm);
void seedSettlementWay(TF_DataModule& dm);
void seedZone(TF_DataModule& dm);
void seedCustomer(TF_DataModule& dm);
void seedCustomerType(TF_DataModule& dm);
void seedStaff(TF_DataModule& dm);
void seedDepartment(TF_DataModule& dm);

void seedOperator(TF_DataModule& dm);
void seedRole(TF_DataModule& dm);
void seedCompany(TF_DataModule& dm);
void seedCashAccount(TF_DataModule& dm);
void seedCashJournal(TF_DataModule& dm);
void seedExpenseType(TF_DataModule& dm);
void seedPaymentMethod(TF_DataModule& dm);
void seedTipDisplay(TF_DataModule& dm);
void seedEmail(TF_DataModule& dm);
void seedTips(TF_DataModule& dm);
void seedLabelLayout(TF_DataModule& dm);
void seedStore(TF_DataModule& dm);
void seedFixedAssetClass(TF_DataModule& dm);
void seedFixedAssetParams(TF_DataModule& dm);
void seedCourier(TF_DataModule& dm);

void seedMemberClass(TF_DataModule& dm);
void seedMemberOffer(TF_DataModule& dm);
void seedMemberFieldNames(TF_DataModule& dm);
void seedMember(TF_DataModule& dm);
void seedPoints(TF_DataModule& dm);
void seedPosKeys(TF_DataModule& dm);
void seedPosFont(TF_DataModule& dm);
void seedPosParams(TF_DataModule& dm);
void seedPosPrint(TF_DataModule& dm);

}  // namespace seeds
