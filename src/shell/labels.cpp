/*
 * Keeps a queue of goods waiting for barcode labels in jxc_tm and turns it into a print. Codes
 * come in through queueGoods, which checks them against jxc_goods; counts can then be changed or
 * the goods taken off. prepareLabels joins the queue with the goods, refills jxc_txm and hands the
 * same labels back as rows in memory, without the prices the operator may not see.
 */
#include "shell/labels.h"

#include <cmath>

#include "core/figurerights.h"
#include "core/oplog.h"
#include "db/datamodule.h"
#include "platform/messages.h"

namespace labels {

QList<QueueRow> queue() {
  QList<QueueRow> out;
  Query q(&dm().ADOConn);
  q.setSql(QStringLiteral("select a.*,b.g_name,b.g_sptm,b.g_sj from jxc_tm a,jxc_goods b where a.g_sn=b.g_sn order by a.id"));
  q.open();
  while (q.next())
    out << QueueRow{q.value(QStringLiteral("id")).toLongLong(), q.str(QStringLiteral("g_sn")), q.str(QStringLiteral("g_name")),
                    q.str(QStringLiteral("g_sptm")), q.num(QStringLiteral("g_sj")), q.num(QStringLiteral("tm_sl"))};
  return out;
}

QList<GoodsRow> pickableGoods() {
  QList<GoodsRow> out;
  Query q(&dm().ADOConn);
  q.setSql(QStringLiteral("select g_sn,g_name,g_jm,g_sptm,g_sj from jxc_goods where g_sn<>'00000000' and g_jy=0 "
                          "and g_sptm<>'' order by g_sn"));
  q.open();
  while (q.next())
    out << GoodsRow{q.str(QStringLiteral("g_sn")), q.str(QStringLiteral("g_name")), q.str(QStringLiteral("g_jm")),
                    q.str(QStringLiteral("g_sptm")), q.num(QStringLiteral("g_sj"))};
  return out;
}

bool goodsMatches(const GoodsRow& row, const QString& typed) {
  const QString t = typed.trimmed();
  if (t.isEmpty()) return true;
  return row.name.contains(t, Qt::CaseInsensitive) || row.initials.contains(t, Qt::CaseInsensitive) ||
         row.sn.contains(t, Qt::CaseInsensitive) || row.barcode.contains(t, Qt::CaseInsensitive);
}

QueueResult queueGoods(const QString& typedCode, int count) {
  if (typedCode.trimmed().isEmpty()) {
    platform::info(QStringLiteral("请输入商品编号！"));
    return QueueResult::NoEntry;
  }
  // The same cleaned code serves both lookups and the write, so the queue row holds exactly the
  // code that was tested.
  const QString code = sanitizeInput(typedCode.trimmed());
  if (dm().queryScalar(QStringLiteral("select g_sn from jxc_goods where g_sn=?"), {code}).isEmpty()) {
    platform::info(QStringLiteral("系统中没有所查询的商品，请核对后输入！"));
    return QueueResult::UnknownGoods;
  }
  if (!dm().queryScalar(QStringLiteral("select g_sn from jxc_tm where g_sn=?"), {code}).isEmpty()) {
    if (!platform::ask(QStringLiteral("商品编号已经存在，是否累加条码数量？"))) return QueueResult::Declined;
    // The database does the adding, so a count changed while the question stood open is added to
    // and not overwritten: 5 queued and 3 typed give 8.
    dm().execSql(QStringLiteral("update jxc_tm set tm_sl=tm_sl+? where g_sn=?"), {count, code});
    return QueueResult::Accumulated;
  }
  dm().execSql(QStringLiteral("insert into jxc_tm (g_sn,tm_sl) values (?,?)"), {code, count});
  return QueueResult::Queued;
}

// A count of 0 is stored and the row stays in the queue; prepareLabels passes over it.
QString setCount(qint64 queueId, int count) {
  if (count < 0) return QStringLiteral("数量不能小于0！");
  dm().execSql(QStringLiteral("update jxc_tm set tm_sl=? where id=?"), {count, queueId});
  return {};
}

void removeGoods(const QString& goodsSn) { dm().execSql(QStringLiteral("delete from jxc_tm where g_sn=?"), {goodsSn}); }

LabelPrint prepareLabels() {
  LabelPrint print;
  struct Pending {
    QStringList goods;
    QString barcode;
    int count;
  };
  std::vector<Pending> pending;
  {
    // The enclosing block ends this query before the transaction below begins, so jxc_txm is
    // rewritten from the collected list and not during the read.
    Query q(&dm().ADOConn);
    q.setSql(QStringLiteral("select a.tm_sl,b.* from jxc_tm a,jxc_goods b where a.g_sn=b.g_sn order by a.id"));
    q.open();
    print.columns << QStringLiteral("tm_code");
    // Field 0 is the count, whose place tm_code takes. The loop that fills each row also starts at
    // 1, which keeps values under their column names.
    for (int i = 1; i < q.fieldCount(); ++i) print.columns << q.fieldName(i);
    while (q.next()) {
      // Fractions are cut toward zero: 2.7 prints two labels, 0.9 none.
      const int count = int(std::trunc(q.num(QStringLiteral("tm_sl"))));
      // Tested before the barcode, so goods with nothing to print are not reported as skipped.
      if (count <= 0) continue;
      const QString barcode = q.str(QStringLiteral("g_sptm")).trimmed();
      if (barcode.isEmpty()) {
        print.skipped << q.str(QStringLiteral("g_sn"));
        continue;
      }
      QStringList goods;
      for (int i = 1; i < q.fieldCount(); ++i) goods << q.str(i);
      pending.push_back({goods, barcode, count});
    }
  }
  Transaction tx(dm().ADOConn);
  dm().execSql(QStringLiteral("delete from jxc_txm"));
  for (const Pending& p : pending)
    for (int i = 0; i < p.count; ++i) {
      dm().execSql(QStringLiteral("insert into jxc_txm (tm_code) values (?)"), {p.barcode});
      print.rows << (QStringList{p.barcode} + p.goods);
    }
  tx.commit();
  // A label is no place for a price the operator may not see.
  for (const QString& field : figures::hiddenGoodsFields()) {
    // -1 means the goods table has no such column. Cells are emptied and not removed, so the later
    // columns keep their positions.
    const int i = int(print.columns.indexOf(field));
    if (i < 0) continue;
    for (QStringList& row : print.rows)
      if (i < row.size()) row[i].clear();
  }
  return print;
}

QString skippedNotice(const QStringList& skipped) {
  return QStringLiteral("以下商品没有商品条码，不能打印标签：") + skipped.join(QStringLiteral("、"));
}

}  // namespace labels
