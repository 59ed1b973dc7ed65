/*
 * Connects the shared document screens to the purchase dialogs. installDocumentDialogs stores four
 * callbacks in the shared hooks; each one picks a dialog by document kind or number prefix, runs
 * it modally and reports whether something changed. The callbacks capture nothing, so they work
 * purely on the request or target passed in.
 */
#include "purchasing/ui/purchasedialogs.h"

#include "platform/ui/modalhost.h"
#include "purchasing/ui/cgd_add.h"
#include "purchasing/ui/cgd_import.h"
#include "purchasing/ui/cgd_modi.h"
#include "purchasing/ui/cgd_sele.h"
#include "purchasing/ui/cgjh_add.h"
#include "purchasing/ui/cgjh_import.h"
#include "purchasing/ui/modidatejh.h"
#include "purchasing/ui/cgjh_sele.h"
#include "purchasing/ui/cgth_add.h"
#include "purchasing/ui/cgth_sele.h"
#include "core/numbering.h"

namespace purchasing {

// Assigns the hooks outright, so a repeated call puts the same callbacks in place again, and one
// installed before by other code is replaced.
void installDocumentDialogs() {
  documents::ui::DialogHooks& hooks = documents::ui::dialogHooks();
  hooks.editLine = [](QWidget* parent, const documents::ui::LineEditRequest& request) {
    if (!request.target.kind) return false;
    if (docs::isKind(request.target.kind, "CD")) {
      TF_Cgd_Sele dialog(request, parent);
      return platform::showModal(&dialog) == QDialog::Accepted;
    }
    if (docs::isKind(request.target.kind, "CT")) {
      TF_Cgth_Sele dialog(request, parent);
      return platform::showModal(&dialog) == QDialog::Accepted;
    }
    // Reached by a kind other than "CD" and "CT", so the receipt editor is the fallback.
    TF_Cgjh_Sele dialog(request, parent);
    return platform::showModal(&dialog) == QDialog::Accepted;
  };
  hooks.pickGoods = [](QWidget* parent, const documents::ui::GoodsPickRequest& request) {
    // A document being entered is reached only through its draft, which keeps its number.
    const bool entry = request.target.page == docs::DocTarget::Page::Entry;
    // An entry request without a draft is refused, while one for a stored document may come
    // without it.
    if (!request.target.kind || (entry && !request.draft)) return false;
    if (docs::isKind(request.target.kind, "CD")) {
      TF_Cgd_Add dialog(request, parent);
      platform::showModal(&dialog);
      // The answer is what was copied, not how the dialog was closed: goods copied before the
      // operator leaves still count.
      return dialog.copied();
    }
    if (docs::isKind(request.target.kind, "CT")) {
      TF_Cgth_Add dialog(request, parent);
      platform::showModal(&dialog);
      return dialog.copied();
    }
    TF_Cgjh_Add dialog(request, parent);
    platform::showModal(&dialog);
    return dialog.copied();
  };
  hooks.importExcelLines = [](QWidget* parent, const documents::ui::GoodsPickRequest& request) {
    // Stricter than the goods picker: a draft is required whatever the page is.
    if (!request.target.kind || !request.draft) return false;
    if (docs::isKind(request.target.kind, "CD")) {
      TF_Cgd_Import dialog(request, parent);
      platform::showModal(&dialog);
      return dialog.imported();
    }
    TF_Cgjh_Import dialog(request, parent);
    platform::showModal(&dialog);
    return dialog.imported();
  };
  hooks.changeHeader = [](QWidget* parent, const docs::DocTarget& target) {
    const std::optional<documents::StoredHeader> header = documents::readStoredHeader(*target.kind, target.number);
    // The stored header could not be read, so no dialog opens and the list counts as unchanged.
    if (!header) return false;
    if (docnumber::hasPrefix(target.number, "CD")) {
      TF_Cgd_Modi dialog(*header, parent);
      platform::showModal(&dialog);
      return dialog.listChanged();
    }
    // Serves "CJ" and "CT" numbers alike; the dialog itself tells them apart by prefix.
    TF_ModiDateJh dialog(*header, parent);
    platform::showModal(&dialog);
    return dialog.listChanged();
  };
}

}  // namespace purchasing
