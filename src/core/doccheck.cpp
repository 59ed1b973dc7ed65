#include "core/doccheck.h"

#include <QDate>
#include <QHash>
#include <optional>
#include <stdexcept>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/closedbooks.h"
#include "core/documentkinds.h"
#include "core/numbering.h"
#include "core/purchaseposting.h"
#include "core/salesposting.h"
#include "core/settledsources.h"
#include "core/stockcheck.h"
#include "db/database.h"
#include "platform/clock.h"

using namespace books;
using docs::DocumentKind;

namespace {

// Numbers that several operators' documents share.
//
// An entry screen shows a number before its header is saved and stores the lines under it
// as they are entered, each line with the operator who entered it (a_name); two operators
// whose screens opened at the same moment therefore save headers and lines under one
// number.  Before a number is checked, every document but one gives it up:
//  - a checked header keeps the number; without one, the header of the operator who checks
//    keeps it, and without that the first operator's (by name).  The kept header's operator
//    owns the number: only his lines are ever posted under it;
//  - every other operator's unchecked header moves to a fresh number of its own date, with
//    that operator's lines and nobody else's; his further unchecked headers of the number
//    are deleted (they are copies of one document);
//  - lines of another operator that have no header (a document still being entered) move
//    to a fresh number of the date the number was given for;
//  - lines without an operator stay with the kept header, as do all lines when the kept
//    header has no operator: nobody can be told about them.
// Every move is recorded in jxc_djh_moves.  What an operator saves later under the old
// number (the header of the document still being entered) follows his lines to the same
// new number, and his check of the old number tells him where his document went.

// Compares a column holding an operator's name with a bound name, as names are compared
// everywhere: regardless of letter case.
QString sameOperator(const QString& column) {
  return QStringLiteral("lower(coalesce(") + column + QStringLiteral(",''))=lower(?)");
}

// Where the operator's document went when it left `number` last; "" when it never did.
QString lastMoveOf(const QString& number, const QString& who) {
  return scalar(QStringLiteral("select gl_newdjh from jxc_djh_moves where gl_djh=? and ") +
                    sameOperator(QStringLiteral("a_name")) + QStringLiteral(" order by id desc limit 1"),
                {number, who});
}

// The number the operator's document under `number` moves to: the one his lines went to
// before while no header has taken it and nobody else's lines sit there, otherwise a
// fresh number of `date`.
QString moveTarget(const DocumentKind& k, const QString& number, const QString& who, const QString& date) {
  const QString earlier = lastMoveOf(number, who);
  const auto othersThere = [&] {
    for (const QString& table : k.lineTables())
      if (exists(QStringLiteral("select id from ") + table + QStringLiteral(" where gl_djh=? and not ") +
                     sameOperator(QStringLiteral("a_name")) + QStringLiteral(" limit 1"),
                 {earlier, who}))
        return true;
    return false;
  };
  if (!earlier.isEmpty() &&
      !exists(QStringLiteral("select id from ") + k.header() + QStringLiteral(" where gl_djh=? limit 1"), {earlier}) &&
      !othersThere())
    return earlier;
  // A document of a prefix the kind serves beside its own (a scrap document LF… under the
  // department return) keeps its prefix.
  const QString own = docnumber::prefixOf(number);
  return nextDocNumberForDate(k.numberTables(), own != k.prefixText() && docs::kindByPrefix(own) == &k ? own : k.prefixText(),
                       date);
}

// Moves the operator's lines under `number` (only those after line `afterLine` when it is
// not 0), and his header `headerId` when he has one (his other unchecked headers of the
// number are deleted), to a new number; records the move and answers the new number.  His
// material lines go with them (after a posted line: those of the moved products that the
// check has not marked posted).
QString moveOperator(const DocumentKind& k, const QString& number, const QString& who, qlonglong headerId,
                     const QString& date, qlonglong afterLine = 0) {
  const QString fresh = moveTarget(k, number, who, date);
  const QString h = k.header();
  if (headerId > 0) {
    books::write(QStringLiteral("update ") + h + QStringLiteral(" set gl_djh=? where id=?"), {fresh, headerId});
    books::write(QStringLiteral("delete from ") + h + QStringLiteral(" where ") + k.status() +
                     QStringLiteral("=0 and gl_djh=? and id<>? and ") + sameOperator(QStringLiteral("a_name")),
                 {number, headerId, who});
  }
  books::write(QStringLiteral("update ") + k.lines() + QStringLiteral(" set gl_djh=? where gl_djh=? and id>? and ") +
                   sameOperator(QStringLiteral("a_name")),
               {fresh, number, afterLine, who});
  if (*k.materialTable) {
    QString which = QStringLiteral(" where gl_djh=? and ") + sameOperator(QStringLiteral("a_name"));
    QVariantList params{fresh, number, who};
    if (afterLine > 0) {
      which += QStringLiteral(" and coalesce(id2,0)=0 and g_sn in (select g_sn from ") + k.lines() +
               QStringLiteral(" where gl_djh=?)");
      params << fresh;
    }
    books::write(QStringLiteral("update ") + k.materials() + QStringLiteral(" set gl_djh=?") + which, params);
  }
  books::write(QStringLiteral("insert into jxc_djh_moves (gl_djh,gl_newdjh,a_name,m_rq) values (?,?,?,?)"),
               {number, fresh, who, platform::clock::todayText()});
  return fresh;
}

// The last line the check of a checked number posted: its ledger has one row per line, so
// it is the line of that rank in entry order; 0 when nothing under the number was posted
// (or the kind writes no ledger rows).
qlonglong lastPostedLine(const DocumentKind& k, const QString& number) {
  if (QLatin1String(k.ledgerFlag).isEmpty()) return 0;
  const int posted = scalar(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=? and gl_flag=?"),
                            {number, QString::fromLatin1(k.ledgerFlag)})
                         .toInt();
  if (posted == 0) return 0;
  return scalar(QStringLiteral("select max(id) from (select id from ") + k.lines() +
                    QStringLiteral(" where gl_djh=? order by id limit ?) posted"),
                {number, posted})
      .toLongLong();
}

// The date a number was given for (its six digits after the prefix); `fallback` when the
// number does not carry one.
QString dateOfNumber(const DocumentKind& k, const QString& number, const QString& fallback) {
  const QDate d = docnumber::dayOf(number);
  return d.isValid() ? d.toString(platform::kDateFormat) : fallback;
}

// The headers of a number as a check finds them: how many, and the first of them (checked
// ones first, then by id) - the header that keeps the number when it is the only one - and
// whether lines of another operator than that header's lie under the number.
struct NumberHeaders {
  int count = 0;
  qlonglong id = 0;
  int status = 0;
  QString warehouse;
  QString operatorName;
  QString date;
  bool looseLines = false;
  // Read with the number, in the same statement: the settings row's change stamp and the books'
  // closing date, as stored under the writer lock.
  QString settingsStamp = {};
  QString closedOn = {};
};

// The operators' names of the lines under a number (gl_djh bound) entered by another
// operator than `owner` (a bound value or a column); material lines without a product line of
// their operator are his loose lines too.
QString looseLinesSql(const DocumentKind& k, const QString& owner) {
  const QString other = QStringLiteral(" where gl_djh=? and coalesce(a_name,'')<>'' and not lower(coalesce(a_name,''))=lower(") +
                        owner + QStringLiteral(")");
  QString loose = QStringLiteral("select a_name from ") + k.lines() + other;
  if (*k.materialTable) loose += QStringLiteral(" union all select a_name from ") + k.materials() + other;
  return loose;
}

// The day of the header `id` of the kind (its date's first ten characters).
QString headerDay(const DocumentKind& k, qlonglong id) {
  return scalar(QStringLiteral("select ") + k.date() + QStringLiteral(" from ") + k.header() + QStringLiteral(" where id=?"),
                {id})
      .left(10);
}

// The operator of the newest checked header of the number; "" when none is checked (or it
// names no operator).
QString checkedOperator(const DocumentKind& k, const QString& number) {
  return scalar(QStringLiteral("select a_name from ") + k.header() + QStringLiteral(" where ") + k.status() +
                    QStringLiteral("=1 and gl_djh=? order by id desc limit 1"),
                {number});
}

// The checked operator's own unchecked header is a copy of his checked document and is
// deleted, unless lines came under the number after it was posted (his screen had been given
// the number his document was moved to): those lines, the newest, are a new document of his,
// which moves.
void settleCheckedOperator(const DocumentKind& k, const QString& number, const QString& checkedBy,
                           QHash<QString, QString>& moved) {
  const QString h = k.header(), s = k.status();
  const qlonglong lastPosted = lastPostedLine(k, number);
  const qlonglong newer = lastPosted == 0 ? 0
                                          : scalar(QStringLiteral("select min(id) from ") + h + QStringLiteral(" where ") +
                                                       s + QStringLiteral("=0 and gl_djh=? and ") +
                                                       sameOperator(QStringLiteral("a_name")),
                                                   {number, checkedBy})
                                                .toLongLong();
  const bool newDocument =
      newer > 0 && exists(QStringLiteral("select id from ") + k.lines() + QStringLiteral(" where gl_djh=? and id>? and ") +
                              sameOperator(QStringLiteral("a_name")) + QStringLiteral(" limit 1"),
                          {number, lastPosted, checkedBy});
  if (newDocument) {
    moved.insert(checkedBy.toLower(), moveOperator(k, number, checkedBy, newer, headerDay(k, newer), lastPosted));
    return;
  }
  books::write(QStringLiteral("delete from ") + h + QStringLiteral(" where ") + s + QStringLiteral("=0 and gl_djh=? and ") +
                   sameOperator(QStringLiteral("a_name")),
               {number, checkedBy});
}

// The unchecked headers of a number several headers share, one per operator: every operator's
// but the keeper's leaves the number.  When a header of the number is checked nobody keeps
// it; otherwise the operator who checks does, and without him the first (by name).
void moveOtherOperatorsHeaders(const DocumentKind& k, const QString& number, QHash<QString, QString>& moved) {
  const QString h = k.header(), s = k.status();
  const bool taken =
      exists(QStringLiteral("select id from ") + h + QStringLiteral(" where ") + s + QStringLiteral("=1 and gl_djh=? limit 1"),
             {number});
  const Rows groups = select(QStringLiteral("select min(coalesce(a_name,'')) as a_name,min(id) as rid from ") + h +
                                 QStringLiteral(" where ") + s +
                                 QStringLiteral("=0 and gl_djh=? group by lower(coalesce(a_name,'')) order by 1"),
                             {number});
  int keeper = -1;
  if (!taken) {
    keeper = 0;
    for (int i = 0; i < groups.size(); ++i)
      if (groups.str(i, 0).compare(operatorName(), Qt::CaseInsensitive) == 0) keeper = i;
  }
  for (int i = 0; i < groups.size(); ++i) {
    if (i == keeper) continue;
    const QString who = groups.str(i, 0);
    const qlonglong rid = groups.integer(i, 1);
    moved.insert(who.toLower(), moveOperator(k, number, who, rid, headerDay(k, rid)));
  }
}

// The header left under a number: it owns the number.
struct NumberOwner {
  QString operatorName;
  QString date;
};

// The owner among the headers of the number (checked ones first, then by id); none when no
// header is left.
std::optional<NumberOwner> ownerLeft(const DocumentKind& k, const QString& number) {
  const Rows r = select(QStringLiteral("select coalesce(a_name,''),") + k.date() + QStringLiteral(" from ") + k.header() +
                            QStringLiteral(" where gl_djh=? order by ") + k.status() + QStringLiteral(" desc,id limit 1"),
                        {number});
  if (r.empty()) return std::nullopt;
  return NumberOwner{.operatorName = r.str(0, 0), .date = r.str(0, 1)};
}

// Other operators' loose lines under the number leave it for a fresh number of the day the
// number was given for, one per operator.  An owner without an operator keeps every line.
void moveLooseLines(const DocumentKind& k, const QString& number, const NumberOwner& owner,
                    QHash<QString, QString>& moved) {
  if (owner.operatorName.isEmpty()) return;
  QVariantList params{number, owner.operatorName};
  if (*k.materialTable) params << number << owner.operatorName;
  const Rows strays = select(QStringLiteral("select min(a_name) from (") + looseLinesSql(k, QStringLiteral("?")) +
                                 QStringLiteral(") loose group by lower(a_name) order by 1"),
                             params);
  const QString date = dateOfNumber(k, number, owner.date.left(10));
  for (int i = 0; i < strays.size(); ++i)
    moved.insert(strays.str(i, 0).toLower(), moveOperator(k, number, strays.str(i, 0), 0, date));
}

// Resolves the number's unchecked namesakes and other operators' loose lines (see above);
// answers the new number of every operator whose document was moved.  `known`: the headers
// the caller has just read in the same transaction.
QHash<QString, QString> resolveDuplicates(const QString& number, const DocumentKind& k,
                                          const NumberHeaders* known = nullptr) {
  QHash<QString, QString> moved;
  const int count =
      known ? known->count
            : scalar(QStringLiteral("select count(*) from ") + k.header() + QStringLiteral(" where gl_djh=?"), {number})
                  .toInt();
  if (count == 0) return moved;
  // A lone header is its own keeper (or, checked, keeps the number): nobody's header moves.
  const bool lone = count < 2;
  if (!lone) {
    const QString checkedBy = checkedOperator(k, number);
    if (!checkedBy.isEmpty()) settleCheckedOperator(k, number, checkedBy, moved);
    moveOtherOperatorsHeaders(k, number, moved);
  }
  // The header left under the number owns it; other operators' loose lines leave.  A lone
  // header was not moved: it is the one the caller read, who knows whether loose lines lie
  // under it.
  if (lone && known) {
    if (known->looseLines)
      moveLooseLines(k, number, {.operatorName = known->operatorName, .date = known->date}, moved);
  } else if (const std::optional<NumberOwner> owner = ownerLeft(k, number)) {
    moveLooseLines(k, number, *owner, moved);
  }
  return moved;
}

// Where the signed-in operator's document under `number` went, following later moves;
// "" when no check moved it.
QString movedAwayFrom(const QString& number) {
  QString at = number;
  for (int hop = 0; hop < 10; ++hop) {
    const QString next = lastMoveOf(at, operatorName());
    if (next.isEmpty() || next == number) break;
    at = next;
  }
  return at == number ? QString() : at;
}

void renumbered(docs::ActionResult& r, const QString& number, const QString& target) {
  r.status = docs::ActionResult::Status::Renumbered;
  r.movedTo = target;
  r.message = QStringLiteral("单据") + number + QStringLiteral("已被重新编号为") + target +
              QStringLiteral("，请按新单号审核！");
}

// Whether a shortage refuses the check: where the set lets stock go below zero (cs_kc) and
// the operator accepted the shortage question, nothing is read for it, under the writer lock.
bool shortageCanRefuse(const DocumentKind& k, bool shortageAccepted) {
  return k.checkTestsStock && (!negativeStockAllowed() || !shortageAccepted);
}

QString unsavedRefusal(const QString& number) {
  return QStringLiteral("单据") + number + QStringLiteral("还未保存，不能审核！");
}

// The refusals a check tests again where nothing can change under it: a document dated on or
// before the books' closing date (`date`: the header's); a document the one checked names was
// deleted by a settlement (it can only be deleted now); the kind's own refusal that
// prepareCheck answered (with `testsRefusal`); a shortage the operator did not accept.
void refuseCheck(const DocumentKind& k, const QString& number, const QString& date, const QString& closedOn,
                 const QString& warehouse, bool shortageAccepted, bool testsRefusal) {
  if (const QString why = books::closing::closedRefusalAt(date, closedOn, books::closing::Action::Check); !why.isEmpty())
    throw CoreError(why);
  const QString settled = books::sources::settledSourceRefusal(k, number);
  if (!settled.isEmpty()) throw CoreError(settled);
  if (testsRefusal && k.checkRefusal)
    if (const QString why = k.checkRefusal(number); !why.isEmpty()) throw CoreError(why);
  if (shortageCanRefuse(k, shortageAccepted)) {
    const QString shortage = checkDocumentShortage(number, warehouse, k.prefixText());
    if (!shortage.isEmpty()) throw CoreError(shortage);
  }
}

// Marks the document's rows `which` (bound by `whichParams`) checked: status, checker and
// check date and, where the kind settles at the amount paid, the discount (what was not paid
// of the payable).  `afterReadAhead`: the posting's first read was sent ahead and goes first.
void markChecked(const DocumentKind& k, const QString& which, const QVariantList& whichParams, bool afterReadAhead) {
  QString discount;
  if (!QLatin1String(k.head.discount).isEmpty() && !QLatin1String(k.head.settlement).isEmpty()) {
    const QString column = DocumentKind::col(k.head.discount);
    discount = QStringLiteral(",") + column + QStringLiteral("=case when ") + DocumentKind::col(k.head.settlement) +
               QStringLiteral("=0 then ") + DocumentKind::col(k.head.payable) + QStringLiteral("-") +
               DocumentKind::col(k.head.paid) + QStringLiteral(" else ") + column + QStringLiteral(" end");
  }
  const QString mark = QStringLiteral("update ") + k.header() + QStringLiteral(" set ") + k.status() +
                       QStringLiteral("=1,") + k.checker() + QStringLiteral("=?,") + k.checkDate() + QStringLiteral("=?") +
                       discount + QStringLiteral(" where ") + which;
  const QVariantList params = QVariantList{operatorName(), platform::clock::todayText()} + whichParams;
  if (afterReadAhead)
    books::writeAfterReadAhead(mark, params);
  else
    books::write(mark, params);
}

void deleteUncheckedNamesakes(const DocumentKind& k, const QString& number) {
  books::write(QStringLiteral("delete from ") + k.header() + QStringLiteral(" where ") + k.status() +
                   QStringLiteral("=0 and gl_djh=?"),
               {number});
}

// A kind whose rows carry the header: every saved row of the number is the one document,
// whoever entered it, so nobody's rows move or go.  A number with a checked row is checked
// (the order's later rows wait for nothing: they are left alone); rows not yet saved
// (status empty) are another screen's draft and take no part.
docs::ActionResult checkRows(const DocumentKind& k, const QString& number, bool shortageAccepted) {
  docs::ActionResult r;
  const QString h = k.header(), s = k.status();
  if (!exists(QStringLiteral("select id from ") + h + QStringLiteral(" where gl_djh=? limit 1"), {number})) {
    r.status = docs::ActionResult::Status::NoLines;
    return r;
  }
  if (exists(QStringLiteral("select id from ") + h + QStringLiteral(" where gl_djh=? and ") + s +
                 QStringLiteral("=1 limit 1"),
             {number})) {
    r.status = docs::ActionResult::Status::AlreadyChecked;
    return r;
  }
  if (!exists(QStringLiteral("select id from ") + h + QStringLiteral(" where gl_djh=? and ") + s +
                  QStringLiteral("=0 limit 1"),
              {number}))
    throw CoreError(unsavedRefusal(number));
  refuseCheck(k, number,
              scalar(QStringLiteral("select ") + k.date() + QStringLiteral(" from ") + h + QStringLiteral(" where gl_djh=? and ") +
                         s + QStringLiteral("=0 order by id limit 1"),
                     {number}),
              books::closing::closingDate(), QString(), shortageAccepted, false);
  markChecked(k, QStringLiteral("gl_djh=? and ") + s + QStringLiteral("=0"), {number}, false);
  k.post(number);
  r.status = docs::ActionResult::Status::Posted;
  return r;
}

// The number's first header (checked ones first, then by id), its columns named.  A kind
// without a warehouse (plans) reads an empty one.
QString firstHeaderSql(const DocumentKind& k) {
  const QString warehouse = *k.warehouseColumn ? DocumentKind::col(k.warehouseColumn) : QStringLiteral("''");
  return QStringLiteral("select id as header_id,") + k.status() + QStringLiteral(" as header_status,") + warehouse +
         QStringLiteral(" as warehouse,coalesce(a_name,'') as owner,") + k.date() + QStringLiteral(" as header_date from ") +
         k.header() + QStringLiteral(" where gl_djh=? order by ") + k.status() + QStringLiteral(" desc,id limit 1");
}

NumberHeaders headersFrom(const Rows& first, int count, bool looseLines) {
  return NumberHeaders{.count = count,
                       .id = first.integer(0, QStringLiteral("header_id")),
                       .status = int(first.integer(0, QStringLiteral("header_status"))),
                       .warehouse = first.str(0, QStringLiteral("warehouse")),
                       .operatorName = first.str(0, QStringLiteral("owner")),
                       .date = first.str(0, QStringLiteral("header_date")),
                       .looseLines = looseLines};
}

// The posting's first read goes with the next one when nothing is read in between (no test of
// the stock or of the kind's own refusal); the header is then marked checked after it (see
// DocumentKind::postingHeader).  Answers whether it was sent ahead.
bool readPostingHeaderAhead(const DocumentKind& k, const QString& number, bool shortageAccepted, bool testsRefusal) {
  const bool ahead = k.postingHeader != nullptr && !conn().runsInProcess() && !shortageCanRefuse(k, shortageAccepted) &&
                     !(testsRefusal && k.checkRefusal);
  if (ahead) {
    const ::Statement header = k.postingHeader(number);
    books::readAhead(header.sql, header.params);
  }
  return ahead;
}

// What the number holds, in one statement: whether it has a line, its headers, the first of
// them and whether another operator's lines lie under it.  nullopt when it has no line.
std::optional<NumberHeaders> readNumber(const DocumentKind& k, const QString& number) {
  QVariantList params{number, number, number};
  if (*k.materialTable) params << number;
  params << number;
  const Rows found = select(QStringLiteral("select (select id from ") + k.lines() +
                                QStringLiteral(" where gl_djh=? limit 1) as first_line,(select count(*) from ") +
                                k.header() + QStringLiteral(" where gl_djh=?) as header_count,f.*,exists(") +
                                looseLinesSql(k, QStringLiteral("f.owner")) +
                                QStringLiteral(") as loose_lines,(select cs_stamp from jxc_xtcs order by id limit 1) as "
                                               "settings_stamp,(select max(js_rq) from jxc_jsrq) as closed_on from (select 1 "
                                               "as one) x left join (") +
                                    firstHeaderSql(k) +
                                QStringLiteral(") f on 1=1"),
                            params);
  if (found.value(0, found.column(QStringLiteral("first_line"))).isNull()) return std::nullopt;
  NumberHeaders read = headersFrom(found, int(found.integer(0, QStringLiteral("header_count"))),
                                   found.value(0, found.column(QStringLiteral("loose_lines"))).toBool());
  read.settingsStamp = found.str(0, QStringLiteral("settings_stamp"));
  read.closedOn = found.str(0, QStringLiteral("closed_on"));
  return read;
}

// The header that keeps the number once its namesakes were resolved: a lone header stayed
// where it was; of several, namesakes may have moved or gone.
NumberHeaders headerLeft(const DocumentKind& k, const QString& number, const NumberHeaders& read) {
  if (read.count == 1) return read;
  if (read.count > 1) {
    const Rows first = select(firstHeaderSql(k), {number});
    if (!first.empty()) return headersFrom(first, read.count, read.looseLines);
  }
  throw CoreError(unsavedRefusal(number));
}

// A number without lines: the operator's document was moved off it, or there is nothing to
// check.
docs::ActionResult withoutLines(const QString& number) {
  docs::ActionResult r;
  const QString target = movedAwayFrom(number);
  if (target.isEmpty())
    r.status = docs::ActionResult::Status::NoLines;
  else
    renumbered(r, number, target);
  return r;
}

// The number kept by a checked header.  The operator's own document was moved off the number
// by an earlier check: the number is another's, or his own checked document's while the moved
// one still waits for its check (he had saved a second document under the number).
docs::ActionResult alreadyChecked(const DocumentKind& k, const QString& number, const NumberHeaders& checked) {
  docs::ActionResult r;
  QString target = movedAwayFrom(number);
  if (!target.isEmpty() && checked.operatorName.compare(operatorName(), Qt::CaseInsensitive) == 0 &&
      exists(QStringLiteral("select id from ") + k.header() + QStringLiteral(" where gl_djh=? and ") + k.status() +
                 QStringLiteral("=1 limit 1"),
             {target}))
    target.clear();
  if (target.isEmpty())
    r.status = docs::ActionResult::Status::AlreadyChecked;
  else
    renumbered(r, number, target);
  return r;
}

// One check in one transaction: read what the number holds, resolve its namesakes, refuse,
// then mark the header checked and post.  `reread` is set when the settings were read again.
docs::ActionResult checkOnce(const DocumentKind& k, const QString& number, bool shortageAccepted, bool testsRefusal,
                             bool& reread) {
  docs::ActionResult r;
  StatementScope scope;
  Transaction tx(conn());
  try {
    // The settings that guard the posting (negative stock, decimals) as stored, under the
    // writer lock: another desk may have changed them since this one read them.  Where the
    // number is read in one statement, its stamp comes with it (no round trip of its own).
    if (k.rowsCarryHeader) {
      reread = followStoredSettings() || reread;
      r = checkRows(k, number, shortageAccepted);
      if (r.status == docs::ActionResult::Status::Posted) tx.commit();
      return r;
    }
    const bool headerAhead = readPostingHeaderAhead(k, number, shortageAccepted, testsRefusal);
    const std::optional<NumberHeaders> headers = readNumber(k, number);
    if (!headers) return withoutLines(number);
    reread = followSettingsStamp(headers->settingsStamp) || reread;
    // An operator whose own document had to give the number up is told where it went;
    // nothing of his is posted under a number that is not his.
    const QString mine = resolveDuplicates(number, k, &*headers).value(operatorName().toLower());
    if (!mine.isEmpty()) {
      tx.commit();
      renumbered(r, number, mine);
      return r;
    }
    const NumberHeaders head = headerLeft(k, number, *headers);
    if (head.status == 1) {
      deleteUncheckedNamesakes(k, number);
      tx.commit();
      return alreadyChecked(k, number, head);
    }
    refuseCheck(k, number, head.date, headers->closedOn, head.warehouse, shortageAccepted, testsRefusal);
    markChecked(k, QStringLiteral("id=?"), {head.id}, headerAhead);
    // The number's other unchecked headers go (a lone header is the one just checked).
    if (headers->count > 1) deleteUncheckedNamesakes(k, number);
    k.post(number);
    tx.commit();
    r.status = docs::ActionResult::Status::Posted;
  } catch (const CoreError& e) {
    tx.rollback();
    r = docs::ActionResult::refused(e.message());
  }
  return r;
}

// A deadlock or serialisation failure rolls the check back whole; it is run again.  The
// settings read again by an attempt stay read: the result says so whichever attempt answers.
docs::ActionResult checkNow(const DocumentKind& k, const QString& number, bool shortageAccepted,
                            bool testsRefusal = false) {
  bool reread = false;
  docs::ActionResult r =
      retryTransient(conn(), [&] { return checkOnce(k, number, shortageAccepted, testsRefusal, reread); });
  r.settingsReread = reread;
  return r;
}

}  // namespace

docs::ActionResult checkPurchaseReceipt(const QString& number) { return checkNow(docs::kind("CJ"), number, false); }
docs::ActionResult checkPurchaseReturn(const QString& number, bool shortageAccepted) {
  return checkNow(docs::kind("CT"), number, shortageAccepted);
}
docs::ActionResult checkSale(const QString& number, bool shortageAccepted) {
  return checkNow(docs::kind("XS"), number, shortageAccepted);
}
docs::ActionResult checkSalesReturn(const QString& number) { return checkNow(docs::kind("XT"), number, false); }
docs::ActionResult checkTransfer(const QString& number, bool shortageAccepted) {
  return checkNow(docs::kind("DB"), number, shortageAccepted);
}

QString documentShortage(const QString& kind, const QString& number) {
  const DocumentKind* k = docs::kindByPrefix(kind);
  if (!k || !k->checkTestsStock) return {};
  StatementScope scope;
  // Rows that carry the header name no warehouse of the document: each line names its own.
  if (k->rowsCarryHeader) return checkDocumentShortage(number, QString(), k->prefixText());
  const QString warehouse = scalar(QStringLiteral("select ") + DocumentKind::col(k->warehouseColumn) +
                                       QStringLiteral(" from ") + k->header() +
                                       QStringLiteral(" where gl_djh=? order by id limit 1"),
                                   {number});
  return checkDocumentShortage(number, warehouse, k->prefixText());
}

void resolveDuplicateDocNumbers(const QString& number, const QString& prefix) {
  const DocumentKind* k = docs::kindByPrefix(prefix);
  if (!k || !k->checkable()) return;
  resolveNamesakes(*k, number);
}

QString resolveNamesakes(const DocumentKind& kind, const QString& number) {
  if (!*kind.headerTable || !*kind.lineTable || kind.rowsCarryHeader ||
      QLatin1String(kind.headerTable) == QLatin1String(kind.lineTable))
    return {};
  StatementScope scope;
  return resolveDuplicates(number, kind).value(operatorName().toLower());
}

docs::ActionResult renumberedResult(const QString& number, const QString& target) {
  docs::ActionResult r;
  renumbered(r, number, target);
  return r;
}

namespace docs {

Prepared prepareCheck(const DocumentKind& kind, const QString& number) {
  Prepared p;
  p.settingsReread = followStoredSettings();
  p.refusal = books::closing::closedDocumentRefusal(kind, number, books::closing::Action::Check);
  if (p.refused()) return p;
  // A number another desk checked since the list was read asks nothing: the check itself says
  // it was checked (its shortage is the stock it took, not one to accept).
  if (*kind.headerTable && *kind.statusColumn &&
      exists(QStringLiteral("select 1 from ") + kind.header() + QStringLiteral(" where gl_djh=? and ") + kind.status() +
                 QStringLiteral("=1"),
             {number}))
    return p;
  if (kind.checkRefusal) {
    p.refusal = kind.checkRefusal(number);
    if (p.refused()) return p;
  }
  const QString shortage = documentShortage(kind.prefixText(), number);
  if (shortage.isEmpty()) return p;
  if (negativeStockAllowed())
    p.questions << shortage;
  else
    p.refusal = shortage;
  return p;
}

ActionResult runCheck(const DocumentKind& kind, const QString& number, const Answers& answers) {
  if (!kind.checkable()) throw std::logic_error("no check routine for this document kind");
  bool accepted = false;
  if (kind.checkTestsStock && !answers.accepted.isEmpty())
    accepted = answers.accepted.contains(documentShortage(kind.prefixText(), number));
  return checkNow(kind, number, accepted, answers.prepared);
}

}  // namespace docs
