#pragma once
#include <QDateTime>
#include <QString>
#include <vector>

// Lines an operator entered and never saved, left by a desk of his that ended without signing
// out (a crash, a power cut, a killed program).  Each line is stored at once under a provisional
// number; a desk started again opens its entry on the next free number and would not find
// them, while they hold their number, count in other desks' totals and keep their goods from
// being deleted.  At sign-in he is offered them: kept for his entries to continue, or dropped.
namespace shell::leftlines {

struct LeftDocument {
  QString kindName;  // "商品销售单"
  QString prefix;    // "XS"
  QString number;    // the provisional number they stand under
  int lines = 0;
};

// The operator's lines that no header holds, by kind and number; empty while another desk of
// his is signed in (presence younger than its stale time at `at`), which may still hold them.
std::vector<LeftDocument> leftDocuments(const QString& operatorName, const QDateTime& at);

// The question the main window asks: "是" keeps them, "否" drops them.
QString offerQuestion(const std::vector<LeftDocument>& left);

// Moves each kind's left lines to the number its entry opens on at `day` ("yyyy-MM-dd"), where
// his next entry of the kind takes them up; one transaction.
void keep(const QString& operatorName, const std::vector<LeftDocument>& left, const QString& day);
// Deletes them; one transaction.
void drop(const QString& operatorName, const std::vector<LeftDocument>& left);

}  // namespace shell::leftlines
