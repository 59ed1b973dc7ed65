/*
 * Lets a source document be returned in full once, tracked by two columns of its header row: the
 * returned mark and the number of the return that took it. receiveWholeReturn copies the lines
 * into the draft but leaves the mark alone; markWholeReturn tests again and sets it at save, and
 * clearWholeReturnMark undoes it. The rules supply the table and column names for the SQL.
 */
#include "documents/wholereturn.h"

#include "core/bookssql.h"
#include "core/errors.h"
#include "db/database.h"

namespace documents {

namespace {

QString markColumn(const WholeReturnRules &r) { return docs::DocumentKind::col(r.source->head.returned); }

}  // namespace

QString wholeReturnRefusal(const WholeReturnRules &r, const QString &source) {
  const docs::DocumentKind &k = *r.source;
  // A null mark reads as 0, so it counts as not returned; an unchecked document gives no row and
  // is refused like a missing one.
  const books::Rows rows = books::select(QStringLiteral("select coalesce(%1,0) from %2 where "
                                                        "gl_djh=? and %3=1 order by id limit 1")
                                             .arg(markColumn(r), k.header(), k.status()),
                                         {source});
  if (rows.empty()) return QStringLiteral("单据") + source + QStringLiteral("不存在或未审核！");
  if (rows.integer(0, 0) == 1) return docs::DocumentKind::text(k.texts.alreadyReturned);
  return {};
}

void markWholeReturn(const WholeReturnRules &r, const QString &source, const QString &number) {
  // Two returns of one source in full: the second one is refused whichever
  // route it took.
  if (const QString refusal = wholeReturnRefusal(r, source); !refusal.isEmpty()) throw CoreError(refusal);
  books::exec(QStringLiteral("update %1 set %2=1,%3=? where gl_djh=?")
                  .arg(r.source->header(), markColumn(r), QString::fromLatin1(r.linkColumn)),
              {number, source});
}

// Finds the source through the link column, so the return's number is enough; a number no source
// carries changes nothing.
void clearWholeReturnMark(const WholeReturnRules &r, const QString &number) {
  books::exec(QStringLiteral("update %1 set %2=0,%3='' where %3=?")
                  .arg(r.source->header(), markColumn(r), QString::fromLatin1(r.linkColumn)),
              {number});
}

WholeReturnSource receiveWholeReturn(DraftLines &draft, const WholeReturnRules &r, const QString &source) {
  const docs::DocumentKind &k = *r.source;
  const QString p = k.partnerLedgerKind();
  WholeReturnSource w;
  w.source = source;
  // The outer joins keep the header row when its partner, warehouse or handler has no master row;
  // that name is then empty.
  const books::Rows h = books::select(
      QStringLiteral("select "
                     "a.%1,coalesce(b.%2_name,''),a.ck_sn,coalesce(c.ck_name,''"
                     "),a.u_sn,coalesce(d.u_name,''),"
                     "coalesce(a.%3,''),a.%4,a.%5 from %6 a left join jxc_%2xx "
                     "b on a.%1=b.%1 "
                     "left join jxc_ckxx c on a.ck_sn=c.ck_sn left join "
                     "jxc_user d on a.u_sn=d.u_sn "
                     "where a.gl_djh=? and a.%7=1 order by a.id limit 1")
          .arg(k.partnerCol(), p, docs::DocumentKind::col(k.head.note), docs::DocumentKind::col(k.head.payable),
               docs::DocumentKind::col(k.head.paid), k.header(), k.status()),
      {source});
  w.found = !h.empty();
  if (!w.found) return w;
  w.refusal = wholeReturnRefusal(r, source);
  if (!w.refusal.isEmpty()) return w;
  w.partnerSn = h.str(0, 0);
  w.partnerName = h.str(0, 1);
  w.warehouseSn = h.str(0, 2);
  w.warehouseName = h.str(0, 3);
  w.handlerSn = h.str(0, 4);
  w.handlerName = h.str(0, 5);
  w.note = h.str(0, 6);
  w.payable = h.num(0, 7);
  w.paid = h.num(0, 8);
  // Comes after the refusal test, so a refused source adds no lines to the draft.
  draft.store([&](const QString &number) {
    books::exec(QString::fromLatin1(r.lineCopy), {number, draft.operatorName(), source});
  });
  return w;
}

}  // namespace documents
