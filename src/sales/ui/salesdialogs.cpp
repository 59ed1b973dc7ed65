#include "sales/ui/salesdialogs.h"

#include "documents/ui/dialoghooks.h"
#include "platform/ui/modalhost.h"
#include "sales/ui/spdd_import.h"
#include "sales/ui/spxs_add.h"
#include "sales/ui/spxs_import.h"
#include "sales/ui/spxs_sele.h"
#include "sales/ui/xsth_add.h"
#include "sales/ui/xsth_sele.h"

namespace sales {

void installLineDialogs() {
  documents::ui::DialogHooks& hooks = documents::ui::dialogHooks();
  auto previous = hooks.editLine;
  hooks.editLine = [previous](QWidget* parent, const documents::ui::LineEditRequest& request) {
    if (request.target.kind && request.target.kind->prefixText() == QLatin1String("XS")) {
      TF_Spxs_Sele dialog(request, parent);
      return platform::showModal(&dialog) == QDialog::Accepted;
    }
    return previous ? previous(parent, request) : false;
  };
  auto previousPick = hooks.pickGoods;
  hooks.pickGoods = [previousPick](QWidget* parent, const documents::ui::GoodsPickRequest& request) {
    if (request.target.kind && request.target.kind->prefixText() == QLatin1String("XS")) {
      // A delivery being entered is reached only through its draft, which keeps its number.
      if (request.target.page == docs::DocTarget::Page::Entry && !request.draft) return false;
      TF_Spxs_Add dialog(request, parent);
      platform::showModal(&dialog);
      return dialog.copied();
    }
    return previousPick ? previousPick(parent, request) : false;
  };
  // Sales lines from a workbook: into the delivery or the order being entered.
  auto previousImport = hooks.importExcelLines;
  hooks.importExcelLines = [previousImport](QWidget* parent, const documents::ui::GoodsPickRequest& request) {
    const QString prefix = request.target.kind ? request.target.kind->prefixText() : QString();
    if (prefix != QLatin1String("XS") && prefix != QLatin1String("XD"))
      return previousImport ? previousImport(parent, request) : false;
    if (!request.draft) return false;
    if (prefix == QLatin1String("XD")) {
      TF_Spdd_Import dialog(request, parent);
      platform::showModal(&dialog);
      return dialog.imported();
    }
    TF_Spxs_Import dialog(request, parent);
    platform::showModal(&dialog);
    return dialog.imported();
  };
  installReturnLineDialogs();
}

void installReturnLineDialogs() {
  documents::ui::DialogHooks& hooks = documents::ui::dialogHooks();
  const auto isReturn = [](const docs::DocTarget& t) { return t.kind && t.kind->prefixText() == QLatin1String("XT"); };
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
