#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "db/database.h"
#include "documents/dateranges.h"
#include "documents/stagingarea.h"

namespace docs {
struct DocumentKind;
}

// The in/out detail ledger ("进销存明细"): the goods-ledger rows of a period as movements
// (stock before, in, out, stock after), the opening-stock rows, and which cancel routine
// serves the document of a row (its preview is documents::documentView with the default
// options).  Statements only; the screen runs them.
namespace inventory {

// One kind of movement of the list: the ledger rows it takes, its label (单据类型), its side
// and the expressions of its unit price, quantity and amount.  Every listed row matches
// exactly one member; rows of the codes bf and bh, zero-quantity opening rows and transfers,
// splits and bundles of quantity 0 match none.  A cover's correction row
// (coverCorrectionRowSql) is listed apart from the members: on the inbound side, at no price
// and no quantity, with what it adds to the stock's value, labelled as its code's inbound
// member.
struct LedgerMember {
  const char* flag;       // the movement code gl_flag of its rows
  const char* condition;  // what else its rows meet (on the ledger row, alias x), or nullptr
  const char* label;      // "采购入库单"
  bool inbound;           // fills 入库 (rkdj, rksl, rkje), else 出库 (ckdj, cksl, ckje)
  const char* price;
  const char* qty;
  const char* amount;
};

// The 26 members, in the order of the list's movement table (销售退货单 takes two entries:
// returns, and sales of a negative quantity).
const std::vector<LedgerMember>& ledgerMembers();

struct LedgerSearch {
  documents::DateRange range;  // the movement view only
  QString keyword;             // as typed; trimmed and cleaned here
  bool exact = false;          // 精确查询: equal instead of contains
  QString classCode;           // gc_sn of the chosen class; "" all classes (its subclasses included)
  QString warehouse;           // ck_sn; "" or "-1" none chosen
  bool opening = false;        // 查看期初建账信息: the opening rows (qc), no date filter
  bool hideZero = false;       // 数量为0不显示 (opening view)
};

// The list: per row the ledger's columns, the goods' names, class and maker, the label
// `dnote` and the six movement columns rkdj, rksl, rkje, ckdj, cksl, ckje; ordered by
// warehouse name, goods, date and id (the opening view by goods, date and id).  With
// operators bound to warehouses and no warehouse chosen, an operator other than the
// administrator sees only the rows of his warehouses.
Statement ledgerStatement(const LedgerSearch& search);

// The warehouse choice of the ledger and the stock tools: "所有仓库" (key "-1") first unless
// `allOnlyWhenFree` and the operator is bound to warehouses, then the warehouses he may see
// (text ck_name, key ck_sn, by id).  `offersAll` says whether the leading item belongs.
struct WarehouseChoice {
  bool offersAll = true;
  Statement warehouses;  // columns: ck_name, ck_sn
};
WarehouseChoice warehouseChoice(bool allOnlyWhenFree);
// True when operators are bound to warehouses (cs_cgyh "1") and the operator is not the administrator.
bool warehouseBound();

// Every goods class in key order, the root "所有类别" (code "", no filter) first.
QList<documents::GoodsClassNode> ledgerClassNodes();

// The active suppliers the stock query filter offers (ghs_sn, ghs_name, ghs_jm), by id.
Statement activeSuppliers();

// The kind whose cancel the list runs for a document number; nullptr for the numbers it
// leaves alone (JG, WF, WS, LF, rows without a number).
const docs::DocumentKind* ledgerCancelKind(const QString& number);

}  // namespace inventory
