#pragma once
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "core/doctarget.h"
#include "documents/ui/deptpanel.h"

class QWidget;
namespace documents {
class DraftLines;
}

// The shared dialogs a document screen opens (staff and remark pickers, partner add and
// modify, goods add, line editor, goods picker, Excel lines, header change, the warehouse
// list), as one registry
// of typed entries.  The issues that build those dialogs fill their entry; until then an
// entry shows the "not built yet" screen and returns nothing.  Typed parameters and results
// take the place of hand-over texts.
namespace documents::ui {

// An item of a handler combo: a staff member's name keyed by his code.
struct HandlerItem {
  QString code;
  QString name;
};

struct StaffChoice {
  QString code;  // u_sn
  QString name;  // u_name
  // Whether the caller refills its handler combo with `handlers` (the staff of the
  // document's role), and the item to select then (-1: none, e.g. a picked person without
  // the role); screens whose combo is kept as it is get refill false.
  bool refill = false;
  QList<HandlerItem> handlers = {};
  int selected = -1;
};

struct PartnerChoice {
  QString code;
  QString name;
};

enum class LineEditMode {
  Modify,       // an existing line of the document being entered
  NewGoods,     // a new line of the document being entered (a goods just added)
  PendingLine,  // a line of a saved pending document (its totals follow)
  StageAdd,     // a new staging row of the goods picker
  StageModify,  // an existing staging row of the goods picker
};

struct LineEditRequest {
  docs::DocTarget target;
  LineEditMode mode = LineEditMode::Modify;
  QString goodsCode;
  qint64 lineId = 0;  // the line's (or staging row's) id when modifying
  // The document being entered, for a new line: it keeps the number (a number another
  // operator took is given up with all the operator's lines) and the date.
  documents::DraftLines* draft = nullptr;
};

// The goods picker's and the Excel lines' target: a document being entered (its draft keeps the number: a number
// another operator took is given up with all the operator's lines) or a pending document.
struct GoodsPickRequest {
  GoodsPickRequest(docs::DocTarget t, documents::DraftLines* d = nullptr) : target(std::move(t)), draft(d) {}
  docs::DocTarget target;
  documents::DraftLines* draft = nullptr;
};

struct DialogHooks {
  // Picks the document's handler; the caller refills its handler combo and selects it.
  std::function<std::optional<StaffChoice>(QWidget*, const docs::DocTarget&)> pickStaff;
  // Picks a remark phrase for the document's note.
  std::function<std::optional<QString>(QWidget*, const docs::DocTarget&)> pickRemark;
  // Adds a partner of the document's kind; the new partner.
  std::function<std::optional<PartnerChoice>(QWidget*, const docs::DocTarget&)> addPartner;
  // Modifies a partner; true when it was changed.
  std::function<bool(QWidget*, const docs::DocTarget&, const QString& partnerCode)> modifyPartner;
  // Adds a goods; its code.
  std::function<std::optional<QString>(QWidget*, const docs::DocTarget&)> addGoods;
  // Edits one line; true when the document's lines changed.
  std::function<bool(QWidget*, const LineEditRequest&)> editLine;
  // Picks several goods into the document; true when lines were added.
  std::function<bool(QWidget*, const GoodsPickRequest&)> pickGoods;
  // Reads lines from an Excel workbook into the document; true when lines were added.
  std::function<bool(QWidget*, const GoodsPickRequest&)> importExcelLines;
  // Changes the header and date of a pending document; true when its list is to be read again
  // (it was changed, or another operator checked or deleted it meanwhile).
  std::function<bool(QWidget*, const docs::DocTarget&)> changeHeader;
  // Opens the warehouse list, where the first warehouse is added (a screen that needs one).
  std::function<void(QWidget*)> manageWarehouses;
  // Opens the department list (the department panel's "添加(F8)").
  std::function<DeptPickResult(QWidget*)> pickDepartment;
};

// The registry of the running program.
DialogHooks& dialogHooks();
// Every entry back to the "not built yet" screen.
void resetDialogHooks();

// "修改" / "更改日期" on a listed pending document: refused with the guard's text, before any
// dialog opens, when another operator checked or deleted the document since the list was
// read; else the registry's header change.  True when the list is to be read again.
bool changePendingHeader(QWidget* parent, const docs::DocTarget& target);

}  // namespace documents::ui
