#include "sales/ui/salesdialogs.h"

#include "documents/ui/dialoghooks.h"
#include "platform/ui/modalhost.h"
#include "sales/ui/spxs_add.h"
#include "sales/giftlines.h"
#include "sales/ui/spxs_sele.h"
#include "sales/ui/spxs_sele2.h"

namespace sales {

void installLineDialogs() {
  documents::ui::DialogHooks& hooks = documents::ui::dialogHooks();
  auto previous = hooks.editLine;
  hooks.editLine = [previous](QWidget* parent, const documents::ui::LineEditRequest& request) {
    if (request.target.kind && request.target.kind->prefixText() == QLatin1String("XS")) {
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
    if (request.target.kind && request.target.kind->prefixText() == QLatin1String("XS")) {
      // A delivery being entered is reached only through its draft, which keeps its number.
      if (request.target.page == docs::DocTarget::Page::Entry && !request.draft) return false;
      TF_Spxs_Add dialog(request, parent);
      platform::showModal(&dialog);
      return dialog.copied();
    }
    return previousPick ? previousPick(parent, request) : false;
  };
}

}  // namespace sales
