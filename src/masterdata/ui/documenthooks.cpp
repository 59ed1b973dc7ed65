/*
 * Fills the shared DialogHooks object with lambdas through which the document screens open
 * master-data dialogs. Most hooks first turn the DocTarget they receive into what the dialog
 * needs: a caller tag, a partner kind or a goods opener. The staff and add-partner hooks then
 * convert the pick into the documents' own choice types, and an empty optional from them means
 * that no pick was made.
 */
#include "masterdata/ui/documenthooks.h"

#include <QHash>

#include "documents/ui/dialoghooks.h"
#include "masterdata/ui/ckgl.h"
#include "masterdata/ui/partnerscreens.h"
#include "masterdata/ui/pickers.h"
#include "masterdata/ui/spxxgl_edit.h"
#include "platform/ui/modalhost.h"

namespace masterdata {

namespace {

// The partner kind of the document: suppliers for purchase documents, customers for sales.
std::optional<partners::Kind> partnerKindOf(const docs::DocTarget& target) {
  // A target without a kind, or with a kind that has neither partner type, ends in nullopt, and
  // the partner hooks then open no dialog.
  if (!target.kind) return std::nullopt;
  if (target.kind->partner == docs::PartnerKind::Supplier) return partners::Kind::Supplier;
  if (target.kind->partner == docs::PartnerKind::Customer) return partners::Kind::Customer;
  return std::nullopt;
}

// A missing kind gives the same empty tag as a prefix the table does not list.
QString tagOf(const docs::DocTarget& target) {
  return target.kind ? callerTagOfKind(target.kind->prefixText()) : QString();
}

}  // namespace

QString callerTagOfKind(const QString& prefix) {
  // Built once, on the first call. BS and BY share one tag, and value() returns an empty string
  // for an unlisted prefix.
  static const QHash<QString, QString> tags = {
      {QStringLiteral("CJ"), QStringLiteral("jh")},   {QStringLiteral("CT"), QStringLiteral("th")},
      {QStringLiteral("CD"), QStringLiteral("cgd")},  {QStringLiteral("XS"), QStringLiteral("xs")},
      {QStringLiteral("XT"), QStringLiteral("xsth")}, {QStringLiteral("XD"), QStringLiteral("spdd")},
      {QStringLiteral("DB"), QStringLiteral("kcdb")}, {QStringLiteral("BS"), QStringLiteral("bsby")},
      {QStringLiteral("BY"), QStringLiteral("bsby")}, {QStringLiteral("PD"), QStringLiteral("kcpd")},
      {QStringLiteral("LY"), QStringLiteral("bmly")}, {QStringLiteral("LT"), QStringLiteral("bmth")},
      {QStringLiteral("PL"), QStringLiteral("plan")},
  };
  return tags.value(prefix);
}

void installDocumentDialogs() {
  // Must stay a reference: assignments to a copy would leave the shared entries unset. A second
  // call just replaces the entries.
  documents::ui::DialogHooks& hooks = documents::ui::dialogHooks();
  hooks.pickStaff = [](QWidget* parent, const docs::DocTarget& target) -> std::optional<documents::ui::StaffChoice> {
    // XS gives "xs" and XT gives "xsth", so the startsWith test below accepts both; XD gives
    // "spdd" and therefore passes no customer.
    const QString tag = tagOf(target);
    // The customer's own salesmen come first on a sale or a sales return.
    const QString customer = tag.startsWith(QLatin1String("xs")) ? target.partner : QString();
    const std::optional<StaffPick> pick = pickStaff(parent, {tag, customer});
    if (!pick) return std::nullopt;
    documents::ui::StaffChoice choice{.code = pick->sn, .name = pick->name, .refill = pick->refill,
                                      .handlers = {}, .selected = pick->selected};
    for (const HandlerItem& h : pick->handlers) choice.handlers.append({h.sn, h.name});
    return choice;
  };
  hooks.pickRemark = [](QWidget* parent, const docs::DocTarget& target) {
    return pickRemark(parent, tagOf(target));
  };
  hooks.addPartner = [](QWidget* parent, const docs::DocTarget& target) -> std::optional<documents::ui::PartnerChoice> {
    const std::optional<partners::Kind> kind = partnerKindOf(target);
    if (!kind) return std::nullopt;
    const std::optional<PartnerPick> pick = addPartnerDialog(*kind, parent);
    if (!pick) return std::nullopt;
    return documents::ui::PartnerChoice{pick->code, pick->name};
  };
  hooks.modifyPartner = [](QWidget* parent, const docs::DocTarget& target, const QString& code) {
    const std::optional<partners::Kind> kind = partnerKindOf(target);
    // The order of the tests counts: *kind is read after kind is known to be set, and an empty
    // code ends the call before a dialog opens.
    return kind && !code.isEmpty() && modifyPartnerDialog(*kind, code, parent);
  };
  // A goods added from a document screen or its picker: the opener follows the document's
  // kind and page.
  hooks.addGoods = [](QWidget* parent, const docs::DocTarget& target) {
    return addGoodsDialog(goods::openerOf(target), parent);
  };
  hooks.manageWarehouses = [](QWidget* parent) {
    TF_Ckgl warehouses(parent);
    platform::showModal(&warehouses);
  };
}

}  // namespace masterdata
