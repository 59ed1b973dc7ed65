#include "sales/ui/salesdialogs.h"

#include "documents/ui/dialoghooks.h"
#include "platform/ui/modalhost.h"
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
}

}  // namespace sales
