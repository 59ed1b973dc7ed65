#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "db/database.h"
#include "documents/dateranges.h"
#include "documents/documentview.h"

// The ledger-line reports: screens that list (or sum) the goods-ledger rows of a few movement
// codes in a period, for every party or for one customer, supplier or department.  Each
// screen is a description (`LedgerReport`); one statement builder and one screen class serve
// them all, so a difference between two screens is a difference of data.
//
// Party keys: the party list unites the active customers (or suppliers) with every
// department, a department's key being "d" followed by its de_sn.  A customer or supplier
// key selects the rows of the partner codes whose ghs_sn is the key; a department key the
// rows of the department codes whose ghs_sn is the code after the "d".  So the built-in
// customer and the built-in department, both "100001", never show each other's rows.
namespace reports {

enum class PartySide { Customers, Suppliers };
enum class ClassMatch { None, Exact, WithSubclasses };
// When a column shows: always, with the sale-price right, the cost-price right, both, or
// with the colour setting (cs_cs026).
enum class Shown { Always, Sale, Cost, CostAndSale, Colour };
enum class ColumnType { Text, Quantity, Money, Number };

struct LedgerColumn {
  const char* field;
  const char* caption;
  int width = 80;
  ColumnType type = ColumnType::Text;
  bool summed = false;
  Shown shown = Shown::Always;
  bool visible = true;  // hidden columns are data for the row filter and the prints
};

// One way of showing the rows ("单据表", "汇总表"): its statement parts and its grid.
// Aliases: a the ledger, b the warehouse, d the goods, c the goods class, e the customer.
struct LedgerView {
  const char* caption;       // the radio button's caption; "" for a screen with one view
  const char* columns;       // the select list
  // Customer columns of partner rows (e.g. "e.kh_address"): '' on department rows.
  QStringList customerColumns = {};
  const char* groupBy = "";  // "" for line rows
  const char* orderBy = "";  // over the result's column names
  bool keyFilter = true;     // the goods key applies
  bool numberedOnly = true;  // rows with a document number only
  bool customerJoin = false; // joined (inner) with the customer master on ghs_sn
  std::vector<LedgerColumn> grid = {};
  const char* countLabelField = "";  // the column under which "记录数：" stands
  const char* countField = "";       // the column under which the count stands
  const char* templateName = "";     // the list print
  bool titleVariable = false;        // the print gets `title` (the caption)
  bool printsEmpty = false;          // the preview shows also without rows
  bool rowFilter = true;             // "数据过滤" and "查看单据" work on this view
};

// The codes of one side (partner or department) and the columns its key is matched against.
struct LedgerSide {
  QStringList codes;
  QStringList keyColumns;
};

struct RowFilterEntry {
  const char* caption;
  const char* code;  // "" keeps every row
};

struct LedgerReport {
  const char* className;
  const char* caption;
  PartySide partySide = PartySide::Customers;
  const char* partyLabel = "客户/部门：";
  bool partyInTopBar = true;  // else in the filter bar, after the dates
  LedgerSide partner;
  LedgerSide department = {};  // no codes: the party list holds no departments
  bool goodsJoin = true;  // joined with the goods and their class (inner)
  ClassMatch classMatch = ClassMatch::WithSubclasses;
  bool warehouseFilter = false;
  bool handlerFilter = false;
  const char* keyLabel = "商品名称或编码：";
  std::vector<LedgerView> views;
  std::vector<RowFilterEntry> rowFilter = {};
  QStringList viewedPrefixes = {};
  Shown printShown = Shown::CostAndSale;
  // The note over the filters: which documents the report counts, and which it does not.
  const char* hint = "";
};

// Every ledger-line report, in menu order.
const std::vector<LedgerReport>& ledgerReports();
// The report of a screen class; null when none has the name.
const LedgerReport* ledgerReport(const QString& className);

struct LedgerSearch {
  documents::DateRange range;
  QString party{};      // "" every party; a customer or supplier code; "d" + de_sn a department
  QString key{};        // typed; trimmed, cleaned and matched as a contains-match
  QString classCode{};  // gc_sn of the chosen class; "" every class
  QString warehouse{};  // ck_sn; "" every warehouse
  QString handler{};    // the handler's name as posted; "" every row, with or without handler
};

// True when the key names a department of this report's list.
bool isDepartmentKey(const LedgerReport& report, const QString& party);

// The rows of view `view` (an index into report.views) for the search; read-only.
Statement ledgerStatement(const LedgerReport& report, int view, const LedgerSearch& search);

// The ledger rows the report reads, without joins, conditions on masters or order: the
// floor a report is measured against.
Statement plainLedgerRead(const LedgerReport& report, const documents::DateRange& range);

// How a row's document is viewed: production and department documents on their first forms
// whatever the cost right, a purchase return on the template of the settings, a sale on the
// sales form (never the ticket), the template chooser before a sale or a receipt by setting.
extern const documents::DocumentViewOptions kLedgerViewOptions;
// The form of the document behind a row; empty for a number of a kind the report does not view.
documents::DocumentView ledgerDocumentView(const LedgerReport& report, const QString& number, bool canSeeCostPrice);

// The party list: sn, name, lxr, tele, address, jm; active customers or suppliers, then (for
// reports with a department side) every department keyed "d" + de_sn; ordered by sn.
Statement ledgerPartyList(const LedgerReport& report);

}  // namespace reports
