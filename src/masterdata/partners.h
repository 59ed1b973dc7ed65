#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "masterdata/masterlist.h"

// Suppliers (jxc_ghsxx) and customers (jxc_khxx): the two partner kinds share one set of
// rules, told apart by a `PartnerKind` description.  A partner's opening balance is an
// approved partner document ("YF" payable, "YS" receivable) copied into the partner ledger;
// names are stored trimmed and through sanitizeName, and the duplicate-name question
// compares that stored form.  Every save, delete and copy runs in one transaction.
namespace masterdata::partners {

enum class Kind { Supplier, Customer };

// The built-in partner of either kind: never deleted, its binding (and a customer's level)
// fixed.
inline const QString kBuiltInPartner = QStringLiteral("100001");
// A customer's default level: the preset sale price.
inline const QString kRetailLevel = QStringLiteral("1000");

struct PartnerEntry {
  QString name;
  QString contact{};  // lxr
  QString tele{};
  QString address{};
  QString note{};
  double opening = 0;  // opening payable / receivable; on modify used only while editable
  bool isDefault = false;
  bool disabled = false;
  // Supplier type name (gt_name) or customer level key (kt_sn).  Unset: none was chosen
  // (the stored one no longer in the list); a new partner gets none (a customer the retail
  // level), a modified one keeps what is stored.
  std::optional<QString> type{};
  QString zone{};
  // The binding; an empty code means the combo was hidden or showed no choice: a new
  // partner is bound to every warehouse, a modified one keeps the stored binding.
  QString warehouseSn{};
  QString warehouseName{};
  // Customers: the checked salesmen's names in tree order.
  QStringList salesmen{};
};

struct PartnerRow {
  qint64 id = 0;
  QString sn;
  double balance = 0;  // ghs_lwje / kh_lwje
  QString levelName;   // customers: the joined level name
  QString shortCode;
  QString salesmanCodes;  // kh_usn
  PartnerEntry entry;
};

std::optional<PartnerRow> partnerBySn(Kind kind, const QString& sn);

// The list statement: every partner by id (customers joined with their level, whose name
// comes as `ktname`; a customer without a level row is not listed), shrunk to the operator's
// warehouses while binding applies.  `activeOnly` leaves out disabled partners.
struct Statement {
  QString sql;
  QVariantList params;
};
Statement listStatement(Kind kind, bool activeOnly = false);

// Whether another partner of the kind (not row `ownId`) is stored under the name the typed
// one is stored as; the dialogs ask before saving a twin.
bool nameTaken(Kind kind, const QString& typedName, qint64 ownId = 0);
// The question asked then.
QString duplicateQuestion(Kind kind, bool modifying);

// Adds a partner under the next code, with its opening document and ledger row when the
// opening amount is not 0 and the area added to jxc_zone when new; returns the refusal or
// the new code.
SaveResult addPartner(Kind kind, const PartnerEntry& entry);
// Modifies the partner `sn`.  A changed name follows into the goods-ledger and cash copies
// that carry the partner's code; the opening amount and balance are rewritten only while
// nothing but the opening row has been posted for the partner.
SaveResult modifyPartner(Kind kind, const QString& sn, const PartnerEntry& entry);

// Inside the caller's transaction: the partner's opening rows replaced by an approved opening
// document of `amount` with the remark `note`, and its ledger copy.
// The opening document is dated today: the closing-date message while today is on or before
// the books' closing date, "" otherwise.  addPartner refuses an opening amount with it, and
// writing an opening document raises it.
QString openingClosedRefusal();
void replaceOpeningDocument(Kind kind, const QString& sn, double amount, const QString& note);

// True while the latest ledger row of the partner is its opening row: the modify dialog
// lets the opening amount be changed only then.
bool openingEditable(Kind kind, const QString& sn);

// The refusal of deleting a partner: the built-in one; one that any document header,
// partner-ledger row or partner document other than its own opening rows, or cash row
// names.  "" when it may be deleted.
QString deleteRefusal(Kind kind, const QString& sn);
// Deletes the partner with its opening rows when deleteRefusal still allows it.
QString deletePartner(Kind kind, const QString& sn);

void setDisabled(Kind kind, const QString& sn, bool disabled);
// Stores a short code typed by hand (upper case, cleaned).
void setShortCode(Kind kind, const QString& sn, const QString& shortCode);

// Copies the customer into the suppliers as stored (no opening amount, no area added);
// refused when a supplier of that name exists.  Returns the refusal or the new code.
SaveResult copyCustomerToSuppliers(const QString& customerSn);

// The customer levels (kt_sn, kt_name by id) and the supplier types (gt_name by id).
struct Level {
  QString sn;
  QString name;
};
QList<Level> customerLevels();

// Every staff member by id, as the customer dialogs' salesman tree lists them.
QStringList salesmanNames();
// Which of the tree's names a stored salesman list ("张三,李四,") checks: the entries are
// matched in their stored order, each against the names after the previous match.
QList<bool> salesmenChecked(const QStringList& treeNames, const QString& storedList);
QStringList supplierTypes();
// The area names (z_name by id).
QStringList areaNames();

}  // namespace masterdata::partners
