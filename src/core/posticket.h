#pragma once
#include <QString>

namespace platform::report {
class Report;
}

// The point-of-sale ticket.  Point-of-sale sales and returns keep their header in
// jxc_posxsd and their lines in jxc_posxssp; they print on the roll-paper template
// "posxsd" instead of the delivery or return form.

// True when the number has a point-of-sale header.
bool isPosDocument(const QString& docNumber);

// The ticket's title by the number's first two letters: "POS销售单" for XS, "POS退货单"
// for XT, "" otherwise.
QString posTicketTitle(const QString& docNumber);

// The statement of the ticket's lines (the document number bound once): g_sn, pos_dj,
// pos_dzl, pos_sl, pos_zje, zhdj (the price after discount), g_name, then every column of
// the header.
QString posTicketLinesSql();

// Loads the template "posxsd" into the report and fills it: sTitle, the member's hybh,
// hyname, hyye, hyjf and hymobile (empty for a sale without member or a deleted member),
// yf and sf (payable and paid in capitals) and the ticket's lines.  Every member variable
// is set on each call.  No company variable is set: the heading (shopName, shopAddress,
// shopTele in the shipped template) is the template's own.  False, with the template's
// message, when the template cannot be loaded.
bool setPosPrintVariables(platform::report::Report& report, const QString& docNumber);
