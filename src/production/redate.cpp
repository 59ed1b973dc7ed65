/*
 * Changes the date, warehouse, department, handler and note of a pending production document and
 * renumbers it when the day changes. A static table looked up by the start of the number supplies
 * what differs between the kinds, and the SQL is assembled from it and from docs::kind. The guard
 * helpers run twice: prepareRedate turns their texts into a refusal or a question, and
 * redateProductionDocument runs them again inside its transaction and throws.
 */
#include "production/redate.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/closedbooks.h"
#include "core/documentkinds.h"
#include "core/errors.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "core/stockcheck.h"
#include "db/database.h"
#include "documents/draftlines.h"
#include "platform/clock.h"

namespace production {

namespace {

// What the change writes per prefix.
struct RedateTables {
  const char* prefix;
  const char* noteColumn;
  bool outgoing;           // goods leave the warehouse: the warehouse guard applies
  bool dateOnly;           // the date column takes the date without a time
};

// Matches the start of the number regardless of case, so "ly" and "LY" find the same row. The
// table is static, so the pointer stays valid after the call; callers test for nullptr before
// using it.
const RedateTables* tablesOf(const QString& number) {
  static const RedateTables tables[] = {
      {"LY", "ly_note", true, false},
      {"LT", "ly_note", false, false},
      {"SC", "sc_note", false, false},
      {"ST", "sc_note", true, false},
      {"JG", "jg_note", false, true},
  };
  for (const RedateTables& t : tables)
    if (number.startsWith(QLatin1String(t.prefix), Qt::CaseInsensitive)) return &t;
  return nullptr;
}

const docs::DocumentKind& redateKind(const RedateTables& t) { return docs::kind(t.prefix); }

// The stored header's status and date: nullopt when the number has no header.
struct StoredState {
  bool checked = false;
  QString dateTime;
};
// The max() query answers one row even when no header matches, so a missing header shows as a NULL
// status, not as an empty result.
std::optional<StoredState> storedState(const RedateTables& t, const QString& number) {
  const docs::DocumentKind& k = redateKind(t);
  const books::Rows r = books::select(QStringLiteral("select max(") + k.status() + QStringLiteral("),max(") + k.date() +
                                          QStringLiteral(") from ") + k.header() + QStringLiteral(" where gl_djh=?"),
                                      {number});
  if (r.empty() || r.value(0, 0).isNull()) return std::nullopt;
  return StoredState{r.integer(0, 0) == 1, r.str(0, 1)};
}

// The warehouse guard of an outgoing document: its first goods without a stock row there,
// then its shortage there.
QString missingGoods(const RedateTables& t, const QString& number, const QString& warehouse) {
  if (!t.outgoing) return {};
  // The subquery lists the goods that have a stock row in the warehouse, whatever the quantity;
  // the first line outside it, by id, is named. Quantities are left to redateShortage.
  const QString goods = books::scalar(QStringLiteral("select g_sn from ") + redateKind(t).lines() +
                                          QStringLiteral(" where gl_djh=? and g_sn not in (select g_sn from jxc_kcsp "
                                                         "where ck_sn=?) order by id limit 1"),
                                      {number, warehouse});
  if (goods.isEmpty()) return {};
  return QStringLiteral("当前仓库中不存在商品：“") + goods + QStringLiteral("”，不能更换仓库！");
}

QString redateShortage(const RedateTables& t, const QString& number, const QString& warehouse) {
  if (!t.outgoing) return {};
  return checkDocumentShortage(number, warehouse, QString::fromLatin1(t.prefix));
}

QString emptyChoice(const RedateChange& c) {
  if (c.warehouse.isEmpty()) return QStringLiteral("请选择仓库！");
  if (c.department.isEmpty()) return QStringLiteral("请选择部门！");
  if (c.handler.isEmpty()) return documents::kChooseHandler;
  return {};
}

}  // namespace

bool redatable(const QString& number) { return tablesOf(number) != nullptr; }

std::optional<documents::StoredHeader> redateHeader(const QString& number) {
  const RedateTables* t = tablesOf(number);
  if (!t) return std::nullopt;
  books::StatementScope scope;
  std::optional<documents::StoredHeader> h = documents::readStoredHeader(redateKind(*t), number);
  if (h)
    h->note = books::scalar(QStringLiteral("select ") + QString::fromLatin1(t->noteColumn) + QStringLiteral(" from ") +
                                redateKind(*t).header() + QStringLiteral(" where gl_djh=? order by id limit 1"),
                            {number});
  return h;
}

docs::Prepared prepareRedate(const QString& number, const RedateChange& c) {
  docs::Prepared p;
  p.refusal = books::closing::closedRefusal(c.date, books::closing::Action::Change);
  if (!p.refusal.isEmpty()) return p;
  const RedateTables* t = tablesOf(number);
  // An unknown prefix, like a number without a header further down, gets no refusal of its own
  // here; redateProductionDocument throws for both.
  if (!t) return p;
  books::StatementScope scope;
  const std::optional<StoredState> s = storedState(*t, number);
  if (s && s->checked) {
    p.refusal = documents::kAlreadyChecked;
    return p;
  }
  p.refusal = emptyChoice(c);
  if (p.refused()) return p;
  p.refusal = missingGoods(*t, number, c.warehouse);
  if (p.refused()) return p;
  const QString shortText = redateShortage(*t, number, c.warehouse);
  if (shortText.isEmpty()) return p;
  // The setting decides whether the same text asks or refuses. As a question it has to come back
  // unchanged in `accepted`, because the save looks for this exact string.
  if (books::negativeStockAllowed())
    p.questions << shortText;
  else
    p.refusal = shortText;
  return p;
}

QString redateProductionDocument(const QString& number, const RedateChange& c, const QStringList& accepted) {
  const RedateTables* t = tablesOf(number);
  if (!t) throw CoreError(QStringLiteral("单据") + number + QStringLiteral("不能更改！"));
  const docs::DocumentKind& k = redateKind(*t);
  books::StatementScope scope;
  Transaction tx(books::conn());
  books::closing::refuseClosed(c.date, books::closing::Action::Change);
  // The guards again, inside the transaction, without a dialog.
  const std::optional<StoredState> s = storedState(*t, number);
  if (!s) throw CoreError(QStringLiteral("单据") + number + QStringLiteral("已被删除，不能修改！"));
  if (s->checked) throw CoreError(documents::kAlreadyChecked);
  // Both texts are computed before the loop starts and their order decides which is thrown:
  // without a warehouse the user is told to choose one, not that goods are missing there.
  for (const QString& refusal : {emptyChoice(c), missingGoods(*t, number, c.warehouse)})
    if (!refusal.isEmpty()) throw CoreError(refusal);
  const QString shortText = redateShortage(*t, number, c.warehouse);
  // The shortage is computed afresh, so an acceptance of an earlier, different text does not
  // count.
  if (!shortText.isEmpty() && (!books::negativeStockAllowed() || !accepted.contains(shortText)))
    throw CoreError(shortText);

  // The first ten characters are the day: "2024-03-05 14:20" gives "2024-03-05", which compares
  // directly with c.date.
  const QString storedDay = s->dateTime.left(10);
  QString target = number;
  // The stored number itself counts as taken, so on a changed date an empty or unchanged c.number
  // goes to freeNumber, just like one found in the line or header table.
  if (c.date != storedDay) {
    target = c.number.isEmpty() ? number : c.number;
    const auto taken = [&](const QString& n) {
      return n == number || isDocNumberTaken(k.lines(), QStringLiteral("gl_djh"), n) ||
             isDocNumberTaken(k.header(), QStringLiteral("gl_djh"), n);
    };
    if (taken(target)) target = documents::DraftLines::freeNumber(k, c.date);
  }
  // A stored "2024-03-05 14:20" stays whole while the day is the same; moved to "2024-03-06" at
  // 09:15 it becomes "2024-03-06 09:15", or plain "2024-03-06" for JG.
  QString dateText = s->dateTime;
  if (t->dateOnly)
    dateText = c.date;
  else if (c.date != storedDay)
    dateText = c.date + QLatin1Char(' ') + platform::clock::now().toString(QStringLiteral("HH:mm"));
  // Read before the update overwrites ck_sn, because the FIFO step compares it with the new
  // warehouse. That step selects by target, as the lines are renumbered by then.
  const QString previousWarehouse = books::scalar(
      QStringLiteral("select ck_sn from ") + k.header() + QStringLiteral(" where gl_djh=? order by id limit 1"), {number});

  // The where clause still needs the old number, bound last. The note is cut after trimming and
  // sanitising, so at most 100 characters are stored.
  books::exec(QStringLiteral("update ") + k.header() + QStringLiteral(" set gl_djh=?,ck_sn=?,de_sn=?,u_sn=?,") +
                  QString::fromLatin1(t->noteColumn) + QStringLiteral("=?,") + k.date() +
                  QStringLiteral("=? where gl_djh=? and ") + k.status() + QStringLiteral("=0"),
              {target, c.warehouse, c.department, c.handler, sanitizeInput(c.note.trimmed()).left(100), dateText,
               number});
  // The line table and the material lines tied to it move together.
  for (const QString& lines : k.lineTables())
    books::exec(QStringLiteral("update ") + lines + QStringLiteral(" set gl_djh=? where gl_djh=?"), {target, number});
  // Batches belong to their warehouse: lines moved elsewhere take the new warehouse's at the check.
  if (t->outgoing && books::fifoCosting() && previousWarehouse != c.warehouse)
    books::exec(QStringLiteral("update ") + k.lines() +
                    QStringLiteral(" set gl_djh2='',idck=0 where gl_djh=?"),
                {target});
  tx.commit();
  return target;
}

}  // namespace production
