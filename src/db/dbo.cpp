#include "db/dbo.h"

#include <QSet>

#include "db/bookindexes.h"
#include "db/datamodule.h"
#include "db/schema.h"
#include "db/seeds.h"

namespace DBO {
namespace {

ProgressObserver& progressObserver() {
  static ProgressObserver observer;
  return observer;
}

const schema::TableDef& describedTable(const QString& name) {
  const schema::TableDef* t = schema::findTable(name);
  if (!t) throw SqlError(QStringLiteral("数据表不存在：") + name);
  return *t;
}

// Creates a table inside the caller's transaction.
void createTableInside(const schema::TableDef& table) {
  TF_DataModule& data = dm();
  const QString name = QString::fromLatin1(table.name);
  data.dropTableIfExists(name);
  data.execSql(schema::createStatement(table, data.ADOConn.engine()));
  ensureBookIndexes(data.ADOConn, name);
  const SeedRoutine seed = seedRoutines().value(name);
  if (seed) seed(data);
}

bool hasColumn(const QString& table, const QString& column) {
  return dm().ADOConn.probe(QStringLiteral("select ") + column + QStringLiteral(" from ") + table +
                            QStringLiteral(" where 1>2"));
}

// Adds a described column to a table that lacks it; a missing table is created whole.
void addColumnIfMissing(const QString& table, const QString& column) {
  const schema::TableDef& t = describedTable(table);
  if (!hasColumn(table, QStringLiteral("id"))) {
    createTableInside(t);
    return;
  }
  if (hasColumn(table, column)) return;
  const schema::ColumnDef* c = t.column(column);
  if (!c) throw SqlError(QStringLiteral("字段不存在：") + table + QLatin1Char('.') + column);
  dm().execSql(schema::addColumnStatement(t, *c, dm().ADOConn.engine()));
}

}  // namespace

void setProgressObserver(ProgressObserver observer) { progressObserver() = std::move(observer); }

void createTable(const QString& table) {
  const schema::TableDef& t = describedTable(table);
  Transaction tx(dm().ADOConn);
  createTableInside(t);
  tx.commit();
}

void createReportListTable() { createTable(QStringLiteral("jxc_bbgl")); }
void createSettingsTable() { createTable(QStringLiteral("jxc_xtcs")); }
void createEmailTable() { createTable(QStringLiteral("jxc_email")); }

void createAllTables() {
  const auto& tables = schema::schemaTables();
  const int total = static_cast<int>(tables.size());
  Transaction tx(dm().ADOConn);
  int done = 0;
  for (const schema::TableDef* t : tables) {
    createTableInside(*t);
    ++done;
    if (progressObserver()) progressObserver()(done, total, QString::fromLatin1(t->name));
  }
  tx.commit();
}

const QStringList& keptTables() {
  static const QStringList kept = {
      QStringLiteral("jxc_skin"),     QStringLiteral("jxc_goodsclass"), QStringLiteral("jxc_goods"),
      QStringLiteral("jxc_color"),    QStringLiteral("jxc_dw"),         QStringLiteral("jxc_ggxh"),
      QStringLiteral("jxc_ckxx"),     QStringLiteral("jxc_kcsp"),       QStringLiteral("jxc_ghsxx"),
      QStringLiteral("jxc_ghstype"),  QStringLiteral("jxc_zone"),       QStringLiteral("jxc_khxx"),
      QStringLiteral("jxc_khtype"),   QStringLiteral("jxc_user"),       QStringLiteral("jxc_admin"),
      QStringLiteral("jxc_company"),  QStringLiteral("jxc_hyfl"),       QStringLiteral("jxc_hyxx"),
      QStringLiteral("jxc_hyjbxx"),   QStringLiteral("jxc_posprint"),   QStringLiteral("jxc_gnb"),
      QStringLiteral("jxc_posfont"),  QStringLiteral("jxc_role"),       QStringLiteral("jxc_mryt"),
      QStringLiteral("jxc_xtcs"),     QStringLiteral("jxc_plxx"),
      // the operators signed in stay signed in
      QStringLiteral("jxc_online"),
  };
  return kept;
}

const QStringList& clearedTables() {
  static const QStringList cleared = [] {
    const QSet<QString> kept(keptTables().begin(), keptTables().end());
    QStringList list;
    for (const QString& name : schema::tableNames())
      if (!kept.contains(name)) list << name;
    return list;
  }();
  return cleared;
}

void clearBusinessData() {
  Transaction tx(dm().ADOConn);
  dm().execSql(QStringLiteral("update jxc_goods set g_kc=0,ghs_sn='100001'"));
  // The partner ledgers are emptied below, so the balances copied from them go too.
  dm().execSql(QStringLiteral("update jxc_khxx set kh_lwje=0"));
  dm().execSql(QStringLiteral("update jxc_ghsxx set ghs_lwje=0"));
  for (const QString& name : clearedTables()) createTableInside(describedTable(name));
  tx.commit();
}

void clearBusinessDataAndStock() {
  Transaction tx(dm().ADOConn);
  clearBusinessData();
  createTableInside(describedTable(QStringLiteral("jxc_kcsp")));
  tx.commit();
}

void upgradeSchema() {
  TF_DataModule& data = dm();
  Transaction tx(data.ADOConn);
  // The stamp read here decides every step; the steps do not change it.
  const QString stamp = data.queryScalar(QStringLiteral("select cs_employdate from jxc_xtcs"));
  const QString level = QString::fromLatin1(kSchemaLevel);
  if (stamp.compare(level) >= 0) return;  // already current: nothing to do (tx rolls back nothing)

  if (stamp.compare(QStringLiteral("2023-04-30")) < 0) {
    addColumnIfMissing(QStringLiteral("jxc_company"), QStringLiteral("c_note"));
  }
  if (stamp.compare(QStringLiteral("2023-05-05")) < 0) {
    const QString position = QStringLiteral("pl_wh");
    const bool materialsFromOldRelease = !hasColumn(QStringLiteral("jxc_plxx"), position);
    for (const char* table : {"jxc_plxx", "jxc_scjgdpl", "jxc_wfjgdpl"})
      addColumnIfMissing(QString::fromLatin1(table), position);
    // Staging tables hold nothing worth keeping.  A set whose bill of materials lacked the
    // position column has both made anew from today's description, whatever columns they
    // show; any other set only re-creates one that lacks the column.
    for (const char* table : {"jxc_plxxtmp", "jxc_scjgdpltmp"}) {
      const QString name = QString::fromLatin1(table);
      if (materialsFromOldRelease || !hasColumn(name, position)) createTableInside(describedTable(name));
    }
  }
  if (stamp.compare(QStringLiteral("2023-05-07")) < 0) {
    // The record of renumbered documents (made whole when missing).
    addColumnIfMissing(QStringLiteral("jxc_djh_moves"), QStringLiteral("gl_newdjh"));
  }
  if (stamp.compare(QStringLiteral("2023-05-08")) < 0) {
    // The indexes of the receipt query (created only where missing).
    for (const char* table : {"jxc_jhd", "jxc_goodslist"}) ensureBookIndexes(data.ADOConn, QString::fromLatin1(table));
  }
  // Codes become unique where the set allows it.  A set that already holds two rows of one
  // code keeps its plain index: refusing to sign in would help nobody, and the saves never
  // hand out a taken code.
  auto uniqueWhereNoTwins = [&data](const char* table, const char* code) {
    // Counted, not selected: a repeated empty code would read as no repeat.
    const QString twins = data.queryScalar(QStringLiteral("select count(*) from (select ") + QLatin1String(code) +
                                           QStringLiteral(" from ") + QLatin1String(table) + QStringLiteral(" group by ") +
                                           QLatin1String(code) + QStringLiteral(" having count(*)>1) t"));
    if (twins.toInt() == 0) ensureBookIndexes(data.ADOConn, QString::fromLatin1(table));
  };
  if (stamp.compare(QStringLiteral("2023-05-09")) < 0) {
    // Partner codes: the partner lookup indexes, and unique codes.
    for (const char* table : {"jxc_goodslist", "jxc_xjyh", "jxc_ysyfk_dj", "jxc_jhd", "jxc_lsxsd"})
      ensureBookIndexes(data.ADOConn, QString::fromLatin1(table));
    uniqueWhereNoTwins("jxc_ghsxx", "ghs_sn");
    uniqueWhereNoTwins("jxc_khxx", "kh_sn");
  }
  if (stamp.compare(QStringLiteral("2023-05-10")) < 0) {
    // Unique goods codes, the class lookups of the next class code, and the purchase
    // orders' lines by number and the receipt lines that name them.
    uniqueWhereNoTwins("jxc_goods", "g_sn");
    for (const char* table : {"jxc_goodsclass", "jxc_cgd", "jxc_cgsp", "jxc_jhsp"})
      ensureBookIndexes(data.ADOConn, QString::fromLatin1(table));
  }
  if (stamp.compare(QStringLiteral("2023-05-11")) < 0) {
    // The stock transfers' headers and lines by number.
    for (const char* table : {"jxc_kcdbd", "jxc_dbsp"}) ensureBookIndexes(data.ADOConn, QString::fromLatin1(table));
    // The detail ledger's order of listing.
    ensureBookIndexes(data.ADOConn, QStringLiteral("jxc_goodslist"));
  }
  if (stamp.compare(QStringLiteral("2023-05-12")) < 0) {
    // A scanned barcode finds its goods, unit or extra barcode by index.  Of the goods'
    // indexes only the barcode's: the unique code waits where two goods share one.
    for (const QString& sql : bookIndexStatements(QStringLiteral("jxc_goods")))
      if (sql.contains(QLatin1String(" ix_goods_sptm "))) data.execSql(sql);
    for (const char* table : {"jxc_goodsdw", "jxc_goodstm"}) ensureBookIndexes(data.ADOConn, QString::fromLatin1(table));
  }
  if (stamp.compare(QStringLiteral("2023-05-13")) < 0) {
    // The sales orders' headers and lines by number, the delivery lines that name an order line,
    // and the consumption rows by goods and warehouse, which a sales return looks up newest first.
    for (const char* table : {"jxc_xsd", "jxc_xssp", "jxc_lsxssp", "jxc_cklist"})
      ensureBookIndexes(data.ADOConn, QString::fromLatin1(table));
  }
  if (stamp.compare(QStringLiteral("2023-05-14")) < 0) {
    // Who is signed in to the set (made whole when missing).
    addColumnIfMissing(QStringLiteral("jxc_online"), QStringLiteral("on_key"));
  }
  if (stamp.compare(QStringLiteral("2023-05-15")) < 0) {
    // The department issues' and returns', production receipts' and returns' and processing
    // orders' headers and lines by number.
    for (const char* table : {"jxc_bmlyd", "jxc_bmlysp", "jxc_scrkd", "jxc_scrksp", "jxc_scjgd", "jxc_scjgdlb",
                              "jxc_scjgdpl"})
      ensureBookIndexes(data.ADOConn, QString::fromLatin1(table));
  }
  if (stamp.compare(QStringLiteral("2023-05-16")) < 0) {
    // The running-balance ledgers keep room on the pages written from now on, as a new set's do.
    for (const QString& sql : schema::ledgerPageRoomStatements(data.ADOConn.engine())) data.execSql(sql);
  }
  if (stamp.compare(QStringLiteral("2023-05-17")) < 0) {
    // The outsourcing orders, their material lines and receipts by date and by order.
    for (const char* table : {"jxc_wfjgd", "jxc_wfjgdpl", "jxc_wfshd"})
      ensureBookIndexes(data.ADOConn, QString::fromLatin1(table));
  }
  if (stamp.compare(QStringLiteral("2023-05-18")) < 0) {
    // The cash, partner and invoice ledgers in the order a recompute reads them (account or
    // partner, date, row); the indexes without the row go.
    for (const char* table : {"jxc_xjyh", "jxc_ysyfk", "jxc_fpdjb"})
      ensureBookIndexes(data.ADOConn, QString::fromLatin1(table));
    for (const char* index : {"ix_xjyh_account", "ix_ysyfk_partner", "ix_fpdjb_partner"})
      data.execSql(QStringLiteral("drop index if exists ") + QLatin1String(index));
  }
  if (stamp.compare(QStringLiteral("2023-05-19")) < 0) {
    // The other documents' headers and lines by number.
    for (const char* table : {"jxc_bsd", "jxc_bssp", "jxc_byd", "jxc_bysp", "jxc_kcpd", "jxc_kcpdsp", "jxc_cfd",
                              "jxc_cfsp", "jxc_kbd", "jxc_kbsp", "jxc_khjh", "jxc_khjhsp", "jxc_xshhd", "jxc_xshhsp",
                              "jxc_plan", "jxc_planlb", "jxc_planpl", "jxc_wfjgd", "jxc_wfshd", "jxc_wftzd",
                              "jxc_wftzdpl"})
      ensureBookIndexes(data.ADOConn, QString::fromLatin1(table));
  }
  if (stamp.compare(QStringLiteral("2023-05-20")) < 0) {
    // The consumption rows by goods and warehouse: only the pieces of sales and department
    // issues, which the returns look up, in place of every piece.
    ensureBookIndexes(data.ADOConn, QStringLiteral("jxc_cklist"));
    data.execSql(QStringLiteral("drop index if exists ix_cklist_goods"));
  }
  if (stamp.compare(QStringLiteral("2023-05-21")) < 0) {
    // The counter's sale, staged sale and return lines by number.
    for (const char* table : {"jxc_posxssp", "jxc_lsxssptemp", "jxc_posthsp"})
      ensureBookIndexes(data.ADOConn, QString::fromLatin1(table));
  }
  if (stamp.compare(QStringLiteral("2023-05-22")) < 0) {
    // The goods master's mark that an opening row was counted in its month's stock summary
    // moves out of the row's remark, which the ledgers show as 备注, into its own table.
    addColumnIfMissing(QStringLiteral("jxc_qcjs"), QStringLiteral("gl_id"));
    const QVariantList marked{QStringLiteral("计入月结")};
    const QString where = QStringLiteral(" where gl_flag='qc' and gl_djh='' and gl_bz=?");
    data.execSql(QStringLiteral("insert into jxc_qcjs (gl_id) select id from jxc_goodslist") + where +
                     QStringLiteral(" and id not in (select gl_id from jxc_qcjs)"),
                 marked);
    data.execSql(QStringLiteral("update jxc_goodslist set gl_bz=''") + where, marked);
  }
  if (stamp.compare(QStringLiteral("2023-05-23")) < 0) {
    // The open layers with what they hold, and the layers below zero; the open layers' index
    // without it goes.
    ensureBookIndexes(data.ADOConn, QStringLiteral("jxc_rklist"));
    data.execSql(QStringLiteral("drop index if exists ix_rklist_open"));
  }
  if (stamp.compare(QStringLiteral("2023-05-24")) < 0) {
    // The floors of the numbers a settlement removed (made whole when missing).
    addColumnIfMissing(QStringLiteral("jxc_djh_floor"), QStringLiteral("gl_djh"));
  }
  if (stamp.compare(QStringLiteral("2023-05-25")) < 0) {
    // A batch keeps what its standing pieces took on its own row, so that what it is worth is
    // read from the row alone rather than summed over its pieces on every take.
    addColumnIfMissing(QStringLiteral("jxc_rklist"), QStringLiteral("gl_ckzcb"));
    data.execSql(QStringLiteral("update jxc_rklist set gl_ckzcb=(select nullif(round(sum(k.gl_zcb),8),0) from jxc_cklist k where "
                                "k.rkid=jxc_rklist.id2 and k.rkid<>0 and coalesce(k.gl_djh2,'')="
                                "coalesce(jxc_rklist.gl_djh,''))"));
  }
  if (stamp.compare(QStringLiteral("2023-05-26")) < 0) {
    // The settlement dates, kept where the summary's screen and clean-up do not reach; a set
    // settled before takes the dates its summary still records.
    addColumnIfMissing(QStringLiteral("jxc_jsrq"), QStringLiteral("js_czrq"));
    data.execSql(QStringLiteral("insert into jxc_jsrq (js_rq,js_czrq) select nj_year,max(nj_jsrq) from jxc_nj where "
                                "coalesce(nj_year,'')<>'' and nj_year not in (select js_rq from jxc_jsrq) group by nj_year"));
  }
  if (stamp.compare(QStringLiteral("2023-05-27")) < 0) {
    // The lookups of a check and a cancel by number: the pieces by their batch's number, the
    // partner and money documents by the number they name, the invoice rows by number, and
    // the purchase rows of a goods newest last; a partner's goods lines by kind and date, in
    // place of its lines by partner alone.
    for (const char* table : {"jxc_cklist", "jxc_ysyfk", "jxc_ysyfk_dj", "jxc_fpdjb", "jxc_goodslist"})
      ensureBookIndexes(data.ADOConn, QString::fromLatin1(table));
    data.execSql(QStringLiteral("drop index if exists ix_goodslist_partner"));
  }
  if (stamp.compare(QStringLiteral("2023-05-28")) < 0) {
    // The settings row's change stamp, which every desk reads before it posts.
    addColumnIfMissing(QStringLiteral("jxc_xtcs"), QStringLiteral("cs_stamp"));
  }
  if (stamp.compare(QStringLiteral("2023-05-29")) < 0) {
    // The shortfall the operator confirmed on a sale line while entering it.
    addColumnIfMissing(QStringLiteral("jxc_lsxssp"), QStringLiteral("ls_qrqk"));
  }
  if (stamp.compare(QStringLiteral("2023-05-30")) < 0) {
    // The batches by the number and line that name them, as a piece given back finds its batch.
    ensureBookIndexes(data.ADOConn, QStringLiteral("jxc_rklist"));
  }
  if (stamp.compare(QStringLiteral("2023-05-31")) < 0) {
    // The sales return lines by the sale they name, as a return's check bounds what it takes back.
    ensureBookIndexes(data.ADOConn, QStringLiteral("jxc_xsthsp"));
  }
  if (stamp.compare(QStringLiteral("2023-06-01")) < 0) {
    // The consumption rows by goods and warehouse: the department issues' pieces alone.
    ensureBookIndexes(data.ADOConn, QStringLiteral("jxc_cklist"));
    data.execSql(QStringLiteral("drop index if exists ix_cklist_returnable"));
  }
  if (stamp.compare(QStringLiteral("2023-06-02")) < 0) {
    // The layers of a goods: the open ones and the others each by their own index, in place
    // of one index over every layer.
    ensureBookIndexes(data.ADOConn, QStringLiteral("jxc_rklist"));
    data.execSql(QStringLiteral("drop index if exists ix_rklist_goods"));
  }
  // The level is written last: a failure above leaves the old stamp, to be tried again.
  data.execSql(QStringLiteral("update jxc_xtcs set cs_employdate=?"), {level});
  tx.commit();
}

}  // namespace DBO
