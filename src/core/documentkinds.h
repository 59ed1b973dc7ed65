#pragma once
#include <QString>
#include <QStringList>
#include <vector>

struct Statement;

// One description per document kind: its tables and columns, number prefix, partner,
// stock direction, rights, print forms, texts, and the routines that check it and cancel
// its check.  Everything that needs a fact of a kind (the check routine, the cancels, the
// print variables and lines, the menu map, the screens, the tests) reads it here, so a new
// kind is one entry in documentkinds.cpp plus the rules of its own.
//
// Column and table names come from this table only, never from input.

namespace books::cancel {
class Session;
}

namespace docs {

struct ActionResult;

enum class PartnerKind {
  None,             // no partner (stocktakes, losses, splits …)
  Supplier,         // ghs_sn, partner-ledger kind "ghs"
  Customer,         // kh_sn, partner-ledger kind "kh"
  SecondWarehouse,  // transfers: the receiving warehouse
  Department,       // de_sn
};

enum class StockEffect {
  None,  // orders and plans move no stock
  In,    // the check brings goods in
  Out,   // the check takes goods out
  Both,  // transfers, stocktakes, splits, processing …
};

// Role rights of a kind, the same for every kind: the rights column (`module`) and three
// positions of the catalogue: `entry` the kind's function ("库存盘点"), `check` its "…审核",
// `cancel` its "…取消审核"; 0 where the kind has none (kinds without a screen of their own).
// The menu opens the kind's screen for any of the three.  When another operator's check is
// cancelled, that checker's role is tested for `checkerCancel` (the sales exchange tests
// another position than its own).
struct KindRights {
  const char* module = "";
  int entry = 0;
  int check = 0;
  int cancel = 0;
  int checkerCancel = 0;
};

// The columns of a kind's line table that the entry screens edit, compute and sum; "" where
// the kind has no such column.
struct LineColumns {
  const char* price = "";      // unit price without tax ("jh_dj")
  const char* qty = "";        // quantity in the line's unit ("jh_sl")
  const char* baseQty = "";    // quantity in base units ("jh_zsl")
  const char* taxRate = "";    // percent ("jh_tax")
  const char* taxPrice = "";   // unit price with tax ("jh_taxdj")
  const char* discount = "";   // rate, 1 = none ("jh_dzl")
  const char* amount = "";     // without tax ("jh_je")
  const char* taxAmount = "";  // ("jh_taxje")
  const char* total = "";      // with tax ("jh_zje")
  const char* received = "";   // quantity received into or issued from stock ("jh_rksl")
  const char* closed = "";     // closed quantity ("jh_qxsl")
  const char* remark = "";     // ("jh_bz")
  // Cost per line unit and the line's total cost, where the line carries them ("ls_cbj").
  const char* cost = "";
  const char* totalCost = "";
  // Lines that name the stock batch they take back: the batch's document and its key.
  const char* lotNumber = "";  // "gl_djh2"
  const char* lotKey = "";     // "idck"
  // The scanned-barcode mark; "" where the line table has none.
  const char* scanMark = "g_tmbz";
};

// The amount and entry columns of a kind's header that its screen writes and lists.
struct HeaderColumns {
  const char* payable = "";       // "j_yfje"
  const char* paid = "";          // "j_sfje"
  const char* discount = "";      // "j_yhje": payable − paid, set at check
  const char* paidLater = "";     // "j_hkje": paid through payment documents
  const char* settlement = "";    // "j_jsfs": 0 settle at the amount paid, 1 the rest stays payable
  const char* account = "";       // "j_kmmc": cash or bank account
  const char* note = "";          // "j_note"
  const char* invoiceNo = "";     // "j_fpno"
  const char* invoice = "";       // "j_fpje"
  const char* freight = "";       // "j_yf"
  const char* packing = "";       // "j_bzf"
  const char* freightPayer = "";  // "j_yffs"
  const char* contract = "";      // "ht_sn"
  const char* returned = "";      // "j_th": 1 once returned in full
  // Quantity totals of the lines a pending document's header keeps (stocktakes): the sum of
  // the lines' quantity column, and the sum of the lines' column of the same name as the
  // second ("pd_sl" and "kc_sl").
  const char* qtyTotal = "";
  const char* bookQtyTotal = "";
};

// The settings an entry screen of the kind reads (column names of jxc_xtcs).
struct ScreenSettings {
  const char* checkOnSave = "";     // a saved document is checked at once (empty = on)
  const char* paidDefault = "";     // "0": the paid amount follows the payable; "1": starts at 0
  const char* priceProposal = "";   // which goods price a new line takes
  const char* mergeScans = "";      // a repeated scan adds 1 to its line
  const char* printOnSave = "";     // print the saved document at once
  const char* chooseTemplate = "";  // offer the template chooser before printing
  // Goods move through separate stock documents: a line's received (issued) quantity stays 0;
  // "" reads the purchase setting cs_sprk.
  const char* separateStock = "";
  const char* minDiscount = "";     // the lowest discount rate a line may take
  const char* ownTotalDecimals = "";  // totals have decimals of their own (cs_zjews)
};

// Captions and log lines of the kind's screen.
struct ScreenTexts {
  const char* entryTab = "";            // "采购进货"
  const char* pendingTab = "";          // "待审核采购单"
  const char* queryTab = "";            // "采购进货查询"
  const char* savedLog = "";            // "增加未审核进货单" + number + "，共N种商品"
  const char* deletedLog = "";          // "删除采购进货单：" + number
  const char* deletedByLinesLog = "";   // the last line of a pending document was deleted
  const char* alreadyReturned = "";     // refusal of a second whole return
};

// Print templates (base names in the folder report) and the chooser's kind.
struct PrintTemplates {
  const char* chooserKind = "";       // "cgjh": the template chooser's kind; "" without chooser
  const char* document = "";          // "cgjh"
  const char* documentNoPrices = "";  // "cgjh2": for operators who may not see the prices
  const char* pendingList = "";       // "cgjhdsh"
  const char* documentList = "";      // "cgjhdjb"
  const char* summaryList = "";       // "cgjhhzb"
  const char* detailList = "";        // "cgjhmxb"
  const char* departmentList = "";    // "bmlyhzbbm": the per-department view, where a kind has one
};

// A header field shown only while a setting is on (source number, freight, invoice …).
struct OptionalField {
  const char* column = "";
  const char* setting = "";
};

struct DocumentKind {
  const char* prefix = "";       // "CJ": the letters its numbers begin with
  const char* name = "";         // "采购进货单": the kind in messages and log lines
  const char* headerTable = "";  // "jxc_jhd"
  const char* lineTable = "";    // "jxc_jhsp"
  // A second line table tied to the first by number and product (the materials of a product
  // line, "jxc_scjgdpl"); "" where the kind has none.  Whatever moves, renumbers or deletes
  // lines moves, renumbers or deletes these with them.
  const char* materialTable = "";
  // The material lines' own received quantity, kept equal to their total quantity (pl_zsl)
  // until the check ("jg_rksl"); "" where the material table has none.
  const char* materialReceived = "";
  // No header table of its own (outsourcing orders and receipts): a document is the rows of
  // its line table that share a number, each carrying the header fields (date, status,
  // partner, note …), and `headerTable` names that same table.  Whatever acts on "the header"
  // acts on every row of the number: a check marks them all, a deletion deletes them all, and
  // an operator's rows not yet saved (status empty) are his draft, not a saved document.
  bool rowsCarryHeader = false;
  const char* dateColumn = "";   // "j_jhrq"
  const char* statusColumn = ""; // "j_status": 0 unchecked, 1 checked
  const char* checkerColumn = "";    // "j_checker"
  const char* checkDateColumn = "";  // "j_chkrq"
  const char* partnerColumn = "";    // "ghs_sn"; "" without partner
  PartnerKind partner = PartnerKind::None;
  const char* warehouseColumn = "ck_sn";
  const char* ledgerFlag = "";   // movement code of its goods-ledger rows ("cj")
  StockEffect stock = StockEffect::None;
  KindRights rights = {};
  // Its screen and menu function ("TF_Cgjh", "采购进货", "采购进货！"); several kinds may
  // share one screen (loss and overflow).
  const char* screenClass = "";
  const char* screenCaption = "";
  const char* menuFunction = "";
  // Printing: the kind of header variables, the line dataset's prefix and the shipped
  // templates (the first is the default; "…2" variants hide prices).
  const char* printKind = "";
  const char* printPrefix = "";
  const char* logCancel = "";     // "取消审核采购进货单": the log line of a cancel, before the number
  // The confirmation of a cancel with "%1" for the number; "" for the standard one.
  const char* cancelQuestion = "";
  // Another operator's check may be cancelled only by the administrator role or a checker
  // whose role holds the cancel right (purchase and sales documents).
  bool cancelTestsChecker = false;
  // The check tests stock before it posts (documents that take goods out).
  bool checkTestsStock = false;
  // Why a pending document may not be checked now ("" when it may; a stocktake whose goods
  // moved after it): prepareCheck answers it as the refusal, and a check that follows the
  // preparation (Answers::prepared) tests it again inside its transaction.  nullptr where the
  // kind has none.
  QString (*checkRefusal)(const QString& number) = nullptr;
  // The posting a check runs after the header is set checked; nullptr where the kind is
  // checked by its own screen's routine (not yet built for every kind).
  void (*post)(const QString& number) = nullptr;
  // The posting's first read (its header, with the refusal of its lines), when the posting
  // reads nothing of it that the check's mark on the header changes (the status, the checker,
  // the check date, the discount): on a server the check sends it ahead with its own first
  // read and marks the header after it, a round trip less while the writer lock is held.
  // nullptr where the kind's posting reads otherwise.
  ::Statement (*postingHeader)(const QString& number) = nullptr;
  // The cancel of its check, written against the cancel session; nullptr where the kind has
  // no cancel of its own here (orders, plans).
  void (*cancel)(books::cancel::Session& session) = nullptr;

  // ---- What its document screen needs (defaults where a kind's screen is not built yet) ----
  LineColumns line = {};
  HeaderColumns head = {};
  // +1, or -1 where the header stores amounts negated (purchase returns).
  int amountSign = 1;
  // A pending document's header totals count the balancing goods in the payable too (the
  // purchase and sales returns rewrite both amounts from every line).
  bool pendingPayableWithBalancing = false;
  ScreenSettings settings = {};
  ScreenTexts texts = {};
  PrintTemplates templates = {};
  std::vector<OptionalField> optionalFields = {};

  QString prefixText() const { return QString::fromLatin1(prefix); }
  QString nameText() const { return QString::fromUtf8(name); }
  QString header() const { return QString::fromLatin1(headerTable); }
  QString lines() const { return QString::fromLatin1(lineTable); }
  QString materials() const { return QString::fromLatin1(materialTable); }
  // The line table, then the material table where the kind has one.
  QStringList lineTables() const;
  // The tables that hold the kind's numbers: the header table and the line tables.
  QStringList numberTables() const;
  QString date() const { return QString::fromLatin1(dateColumn); }
  QString status() const { return QString::fromLatin1(statusColumn); }
  QString checker() const { return QString::fromLatin1(checkerColumn); }
  QString checkDate() const { return QString::fromLatin1(checkDateColumn); }
  QString partnerCol() const { return QString::fromLatin1(partnerColumn); }
  // "ghs" or "kh" for the partner ledger; "" otherwise.
  QString partnerLedgerKind() const;
  bool checkable() const { return post != nullptr; }
  // A column name of the description as text ("" stays "").
  static QString col(const char* name) { return QString::fromLatin1(name); }
  static QString text(const char* utf8) { return QString::fromUtf8(utf8); }
};

// Every kind, in menu order.
const std::vector<DocumentKind>& documentKinds();

// The kind whose numbers begin with `prefix` ("CJ"); nullptr for none.  Scrap documents
// (LF) are cancelled as department returns.
const DocumentKind* kindByPrefix(const QString& prefix);
// The kind of a document number (its first two letters).
const DocumentKind* kindOfNumber(const QString& number);
// The kind printed with a print kind ("cgjh"); nullptr for none.
const DocumentKind* kindByPrintKind(const QString& printKind);
// The kind that opens a screen ("TF_Cgjh"): the first one in the table.
const DocumentKind* kindByScreen(const QString& screenClass);
// Every kind one screen enters, in table order (loss and overflow share "TF_Bsby").
std::vector<const DocumentKind*> kindsOfScreen(const QString& screenClass);
// The kind; throws std::logic_error for a prefix no kind has (a programming error).
const DocumentKind& kind(const char* prefix);
// Whether `kind` is the kind of `prefix` ("XS"); false for none.
bool isKind(const DocumentKind* kind, const char* prefix);

}  // namespace docs
