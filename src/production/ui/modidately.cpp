/*
 * Edits the header of one stored production document and hooks that dialog into the shared
 * header-change entry point. The constructor fills the lists and selects the stored values. On
 * saving, the edited values go through a prepare step that can refuse or raise questions, and then
 * into the write. The stored number addresses the document throughout, while the number shown in
 * the dialog travels inside the change as the wanted one. Numbers that production does not re-date
 * go on to whichever hook was installed earlier.
 */
#include "production/ui/modidately.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

#include "core/documentkinds.h"
#include "core/errors.h"
#include "core/numbering.h"
#include "core/ui/combos.h"
#include "documents/listfilters.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/screenfill.h"
#include "platform/messages.h"
#include "platform/ui/modalhost.h"
#include "production/deptissues.h"
#include "production/redate.h"
#include "production/ui/productionscreens.h"

// The number must belong to a known document kind, because the result of kindOfNumber is
// dereferenced before the base class is built.
TF_ModiDateLy::TF_ModiDateLy(const documents::StoredHeader& h, QWidget* parent)
    : HeaderChangeDialog(*docs::kindOfNumber(h.number), h.number, h.dateTime, parent), stored_(h) {
  setObjectName(QStringLiteral("TF_ModiDateLy"));
  setWindowTitle(QStringLiteral("修改开单日期"));
  const auto makeCombo = [this](const char* name) {
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(name));
    return c;
  };
  comCk = makeCombo("comCk");
  documents::ui::fillCombo(comCk, documents::visibleWarehouses());
  comBm = makeCombo("comBm");
  documents::ui::fillCombo(comBm, production::departments());
  comUser = makeCombo("comUser");
  if (docnumber::hasPrefix(h.number, "JG"))
    fillKeyedComboWhere(comUser, QStringLiteral("jxc_user"), QStringLiteral("u_name"), {},
                        QStringLiteral("where u_jy=0 and (u_xs<>0 or u_cg<>0)"), QStringLiteral("id"),
                        QStringLiteral("u_sn"));
  else
    fillEmployeeCombo(comUser, QStringLiteral("u_xs"));
  // Selection has to follow the filling of all three lists. The stored name goes along with the
  // key so that a value absent from its list can still be shown.
  preselect(comCk, h.warehouseSn, h.warehouseName);
  preselect(comBm, h.partnerSn, h.partnerName);
  preselect(comUser, h.handlerSn, h.handlerName);
  tnote = new QLineEdit(h.note, this);
  tnote->setObjectName(QStringLiteral("tnote"));
  tnote->setMaxLength(100);
  form->addRow(QStringLiteral("仓库名称："), comCk);
  form->addRow(QStringLiteral("部门名称："), comBm);
  form->addRow(QStringLiteral("经办人："), comUser);
  form->addRow(QStringLiteral("备         注："), tnote);
}

// False means nothing was changed: the rules refused, the operator declined a question, or the
// write threw.
bool TF_ModiDateLy::saveHeader() {
  const production::RedateChange change{.number = shownNumber(),
                                        .date = chosenDate(),
                                        .warehouse = comboKey(comCk, comCk->currentIndex()),
                                        .department = comboKey(comBm, comBm->currentIndex()),
                                        .handler = comboKey(comUser, comUser->currentIndex()),
                                        .note = tnote->text()};
  const docs::Prepared p = production::prepareRedate(stored_.number, change);
  if (p.refused()) {
    platform::info(p.refusal);
    return false;
  }
  // The first "no" ends the save. The same questions are then handed to the write, which thereby
  // knows what the operator was asked.
  for (const QString& q : p.questions)
    if (!platform::ask(q)) return false;
  try {
    savedNumber_ = production::redateProductionDocument(stored_.number, change, p.questions);
  } catch (const std::exception& e) {
    // Rolled back: the document is as it was, and the operator is told why.
    platform::info(QString::fromUtf8(e.what()));
    return false;
  }
  return true;
}

namespace production {

// The earlier hook is copied into the new one before being replaced, so the handlers form a chain.
// A later installer that does not do the same would cut this one off.
void installProductionDialogs() {
  documents::ui::DialogHooks& hooks = documents::ui::dialogHooks();
  auto previous = hooks.changeHeader;
  hooks.changeHeader = [previous](QWidget* parent, const docs::DocTarget& target) {
    if (!production::redatable(target.number)) return previous ? previous(parent, target) : false;
    // Without a header there is nothing to edit, so no dialog opens and the caller hears that
    // nothing changed.
    const std::optional<documents::StoredHeader> header = production::redateHeader(target.number);
    if (!header) return false;
    TF_ModiDateLy dialog(*header, parent);
    platform::showModal(&dialog);
    return dialog.listChanged();
  };
}

}  // namespace production
