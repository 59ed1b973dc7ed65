#include "sales/ui/salesdialogs.h"

#include "documents/ui/dialoghooks.h"
#include "platform/ui/modalhost.h"
#include "sales/pendingheader.h"
#include "sales/ui/modidatexs.h"
#include "sales/ui/spxs_add.h"
#include "sales/ui/spxs_sele.h"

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
  // The header change of a pending sale or sales return.
  auto previousHeader = hooks.changeHeader;
  hooks.changeHeader = [previousHeader](QWidget* parent, const docs::DocTarget& target) {
    const QString prefix = target.kind ? target.kind->prefixText() : QString();
    if (prefix != QLatin1String("XS") && prefix != QLatin1String("XT"))
      return previousHeader ? previousHeader(parent, target) : false;
    const std::optional<sales::SalesHeader> header = sales::readPendingSalesHeader(target.number);
    if (!header) return false;
    TF_ModiDateXs dialog(*header, parent);
    platform::showModal(&dialog);
    return dialog.saved();
  };
}

}  // namespace sales
