/*
 * Routes the document screens' dialog requests for deliveries, returns and orders to the sales
 * dialogs. Each installer copies the hook it finds in the shared registry and puts a lambda in its
 * place that answers its own kind and passes other requests to the copy, or returns false when
 * there was none. The hooks thus form a chain in which the one installed last is asked first.
 * installLineDialogs() is the entry point and runs the other two installers after setting its own
 * hooks.
 */
#include "sales/ui/salesdialogs.h"

#include "documents/ui/dialoghooks.h"
#include "platform/ui/modalhost.h"
#include "sales/giftlines.h"
#include "sales/orders.h"
#include "sales/pendingheader.h"
#include "sales/ui/modidatexs.h"
#include "sales/ui/spdd_add.h"
#include "sales/ui/spdd_import.h"
#include "sales/ui/spdd_modi.h"
#include "sales/ui/spdd_sele.h"
#include "sales/ui/spxs_add.h"
#include "sales/ui/spxs_import.h"
#include "sales/ui/spxs_sele.h"
#include "sales/ui/spxs_sele2.h"
#include "sales/ui/xsth_add.h"
#include "sales/ui/xsth_sele.h"

namespace sales {

namespace {

// The sales order's picker, line editor and header change, ahead of the dialogs installed
// before them.
void installOrderDialogs() {
  // This must stay a reference: assigning to a copy would leave the registry as it was.
  documents::ui::DialogHooks& hooks = documents::ui::dialogHooks();
  const auto isOrder = [](const docs::DocumentKind* kind) { return docs::isKind(kind, "XD"); };
  // The old hook is copied before it is replaced. Reading hooks.editLine inside the lambda instead
  // would make the new hook call itself.
  auto previousEdit = hooks.editLine;
  hooks.editLine = [previousEdit, isOrder](QWidget* parent, const documents::ui::LineEditRequest& request) {
    if (isOrder(request.target.kind)) {
      TF_Spdd_Sele dialog(request, parent);
      return platform::showModal(&dialog) == QDialog::Accepted;
    }
    return previousEdit ? previousEdit(parent, request) : false;
  };
  auto previousPick = hooks.pickGoods;
  hooks.pickGoods = [previousPick, isOrder](QWidget* parent, const documents::ui::GoodsPickRequest& request) {
    if (isOrder(request.target.kind)) {
      // An order being entered is reached only through its draft, which keeps its number.
      if (request.target.page == docs::DocTarget::Page::Entry && !request.draft) return false;
      TF_Spdd_Add dialog(request, parent);
      platform::showModal(&dialog);
      // The dialog's result code is ignored: copied() decides the answer, however the operator
      // closed the picker.
      return dialog.copied();
    }
    return previousPick ? previousPick(parent, request) : false;
  };
  auto previousHeader = hooks.changeHeader;
  hooks.changeHeader = [previousHeader, isOrder](QWidget* parent, const docs::DocTarget& target) {
    if (isOrder(target.kind)) {
      // The header is read when the change is asked for, and an order that cannot be read ends
      // here with false and no dialog.
      const std::optional<SalesOrderHeader> header = readPendingSalesOrder(target.number);
      if (!header) return false;
      TF_Spdd_Modi dialog(*header, parent);
      platform::showModal(&dialog);
      return dialog.listChanged();
    }
    return previousHeader ? previousHeader(parent, target) : false;
  };
}

}  // namespace

void installLineDialogs() {
  documents::ui::DialogHooks& hooks = documents::ui::dialogHooks();
  auto previous = hooks.editLine;
  hooks.editLine = [previous](QWidget* parent, const documents::ui::LineEditRequest& request) {
    if (docs::isKind(request.target.kind, "XS")) {
      // A gift line ("(赠品)") has its own editor.
      using documents::ui::LineEditMode;
      if (request.mode != LineEditMode::NewGoods && request.mode != LineEditMode::StageAdd &&
          sales::isGiftLine(request.mode == LineEditMode::StageModify, request.lineId)) {
        TF_Spxs_Sele2 gift(request, parent);
        return platform::showModal(&gift) == QDialog::Accepted;
      }
      TF_Spxs_Sele dialog(request, parent);
      return platform::showModal(&dialog) == QDialog::Accepted;
    }
    return previous ? previous(parent, request) : false;
  };
  auto previousPick = hooks.pickGoods;
  hooks.pickGoods = [previousPick](QWidget* parent, const documents::ui::GoodsPickRequest& request) {
    // Only the Entry page demands a draft; on another page the picker opens with or without one.
    if (docs::isKind(request.target.kind, "XS")) {
      // A delivery being entered is reached only through its draft, which keeps its number.
      if (request.target.page == docs::DocTarget::Page::Entry && !request.draft) return false;
      TF_Spxs_Add dialog(request, parent);
      platform::showModal(&dialog);
      return dialog.copied();
    }
    return previousPick ? previousPick(parent, request) : false;
  };
  // The header change of a pending sale or sales return.
  auto previousHeader = hooks.changeHeader;
  // One dialog serves both kinds. It works out sale or return from the number's prefix, not from
  // target.kind, so the two must agree. The kind is dereferenced only after it has matched XS or
  // XT.
  hooks.changeHeader = [previousHeader](QWidget* parent, const docs::DocTarget& target) {
    if (!docs::isKind(target.kind, "XS") && !docs::isKind(target.kind, "XT"))
      return previousHeader ? previousHeader(parent, target) : false;
    const std::optional<documents::StoredHeader> header = documents::readStoredHeader(*target.kind, target.number);
    if (!header) return false;
    TF_ModiDateXs dialog(*header, parent);
    platform::showModal(&dialog);
    return dialog.listChanged();
  };
  // Sales lines from a workbook: into the delivery or the order being entered.
  auto previousImport = hooks.importExcelLines;
  // Orders and deliveries share this hook, so the kind is worked out first and decides the dialog
  // further down. Unlike the goods picker, the import demands a draft whatever the page, and
  // without one it returns false.
  hooks.importExcelLines = [previousImport](QWidget* parent, const documents::ui::GoodsPickRequest& request) {
    const bool order = docs::isKind(request.target.kind, "XD");
    if (!docs::isKind(request.target.kind, "XS") && !order)
      return previousImport ? previousImport(parent, request) : false;
    if (!request.draft) return false;
    if (order) {
      TF_Spdd_Import dialog(request, parent);
      platform::showModal(&dialog);
      return dialog.imported();
    }
    TF_Spxs_Import dialog(request, parent);
    platform::showModal(&dialog);
    return dialog.imported();
  };
  // These wrap the hooks set above, so a line edit is offered to the order hook, then the return
  // hook, then the delivery hook, then whatever was there before. Each answers a different kind,
  // so this order does not change which dialog opens.
  installReturnLineDialogs();
  installOrderDialogs();
}

// Wraps only the line editor and the goods picker. A return's header change is answered by the
// hook in installLineDialogs(), and its workbook import falls through to the hook installed
// earlier.
void installReturnLineDialogs() {
  documents::ui::DialogHooks& hooks = documents::ui::dialogHooks();
  // Captured by value in both hooks, because they stay in the registry after this function has
  // returned.
  const auto isReturn = [](const docs::DocTarget& t) { return docs::isKind(t.kind, "XT"); };
  auto previous = hooks.editLine;
  hooks.editLine = [previous, isReturn](QWidget* parent, const documents::ui::LineEditRequest& request) {
    if (isReturn(request.target)) {
      TF_Xsth_Sele dialog(request, parent);
      return platform::showModal(&dialog) == QDialog::Accepted;
    }
    return previous ? previous(parent, request) : false;
  };
  auto previousPick = hooks.pickGoods;
  hooks.pickGoods = [previousPick, isReturn](QWidget* parent, const documents::ui::GoodsPickRequest& request) {
    if (isReturn(request.target)) {
      // A return being entered is reached only through its draft, which keeps its number.
      if (request.target.page == docs::DocTarget::Page::Entry && !request.draft) return false;
      TF_Xsth_Add dialog(request, parent);
      platform::showModal(&dialog);
      return dialog.copied();
    }
    return previousPick ? previousPick(parent, request) : false;
  };
}

}  // namespace sales
