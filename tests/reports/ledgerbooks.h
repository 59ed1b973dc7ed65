#pragma once
// The books of the ledger-line report tests: every movement code the reports read, posted
// straight into the goods ledger of May 2023 (plus one row of April and one without number),
// on two warehouses, goods in a class and in its sub-class, the balancing goods, the built-in
// customer, supplier and department (all "100001"), two customers of one name, and the
// handlers "张三" and "张三丰" beside a sale without handler.
#include <QString>
#include <QStringList>
#include <vector>

#include "db/datamodule.h"
#include "documents/dateranges.h"
#include "support/books.h"

namespace ledgerbooks {

using namespace testing_support;

struct LedgerRow {
  const char* flag;
  const char* number;
  const char* date;
  const char* goods;
  const char* party;
  const char* partyName;
  const char* warehouse;
  double qty;
  double price;  // unit amount
  double cost;   // unit cost
  const char* handler;  // nullptr: no handler (NULL)
  double amount = 0;    // the balancing goods: the amount of a row without quantity
};

// Goods: 扳手 (G1, class 2000), 螺丝 (G2, sub-class 200001 of 2000), the balancing goods.
inline const char* const G1 = "100101";
inline const char* const G2 = "100102";
inline const char* const BAL = "00000000";

inline const std::vector<LedgerRow>& ledgerRows() {
  static const std::vector<LedgerRow> rows = {
      /* 0 */ {"xs", "XS23050200001", "2023-05-02 10:00", G1, "100001", "普通客户", "100001", 10, 5, 3, "张三丰"},
      /* 1 */ {"xs", "XS23050300001", "2023-05-03 10:00", G2, "200001", "华东商行", "100002", 4, 10, 6, "张三"},
      /* 2 */ {"xs", "XS23050400001", "2023-05-04 10:00", G2, "200002", "华东商行", "100001", 2, 10, 6, nullptr},
      /* 3 */ {"xs", "XS23050200001", "2023-05-02 10:00", BAL, "100001", "普通客户", "100001", 0, 0, 0, "张三丰", -2},
      /* 4 */ {"xt", "XT23050500001", "2023-05-05 10:00", G1, "100001", "普通客户", "100001", -2, 5, 3, "张三丰"},
      /* 5 */ {"ly", "LY23050600001", "2023-05-06 10:00", G2, "100001", "默认部门", "100001", 3, 6, 6, "张三"},
      /* 6 */ {"lt", "LT23050700001", "2023-05-07 10:00", G2, "100001", "默认部门", "100001", -1, 6, 6, "张三"},
      /* 7 */ {"ly", "LY23053100001", "2023-05-31 23:59", G1, "100002", "生产部", "100002", 1, 3, 3, nullptr},
      /* 8 */ {"cj", "CJ23050800001", "2023-05-08 10:00", G1, "100001", "普通供货商", "100001", 20, 3, 3, "张三"},
      /* 9 */ {"ct", "CT23050900001", "2023-05-09 10:00", G1, "100001", "普通供货商", "100001", -5, 3, 3, "张三"},
      /* 10 */ {"sc", "SC23051000001", "2023-05-10 10:00", G2, "100001", "默认部门", "100002", 8, 6, 6, "张三"},
      /* 11 */ {"st", "ST23051100001", "2023-05-11 10:00", G2, "100001", "默认部门", "100002", -2, 6, 6, "张三"},
      /* 12 */ {"cj", "CJ23051200001", "2023-05-12 10:00", BAL, "300001", "甲供应", "100001", 0, 0, 0, "张三", -1},
      // Outside every May search: a sale of April and a row without document number.
      /* 13 */ {"xs", "XS23043000001", "2023-04-30 10:00", G1, "100001", "普通客户", "100001", 1, 5, 3, "张三"},
      /* 14 */ {"xs", "", "2023-05-15 10:00", G1, "100001", "普通客户", "100001", 7, 5, 3, "张三"},
  };
  return rows;
}

inline double amountOf(const LedgerRow& r) { return r.qty == 0 ? r.amount : r.qty * r.price; }
inline double costOf(const LedgerRow& r) { return r.qty * r.cost; }

inline QString goodsName(const QString& code) {
  if (code == QLatin1String(G1)) return QStringLiteral("扳手");
  if (code == QLatin1String(G2)) return QStringLiteral("螺丝");
  return QStringLiteral("优惠商品");
}

// A row's identity in a list: number / goods.
inline QString tag(const QString& number, const QString& goods) { return number + QLatin1Char('/') + goods; }
inline QString tag(int row) { return tag(QString::fromLatin1(ledgerRows()[row].number), QString::fromLatin1(ledgerRows()[row].goods)); }

inline void addLedgerBooks() {
  dm().execSql(QStringLiteral("insert into jxc_goodsclass (gc_sn,gc_name,gc_jm,gc_key,gc_pid,gc_cid) values "
                              "('2000','五金','WJ',10,1,10),('200001','紧固件','JGJ',11,10,11)"));
  addGoods(QString::fromLatin1(G1), QStringLiteral("扳手"));
  addGoods(QString::fromLatin1(G2), QStringLiteral("螺丝"));
  dm().execSql(QStringLiteral("update jxc_goods set gc_sn='2000',g_sccs='宁波' where g_sn=?"), {QString::fromLatin1(G1)});
  dm().execSql(QStringLiteral("update jxc_goods set gc_sn='200001',gg_name='M3' where g_sn=?"), {QString::fromLatin1(G2)});
  addCustomer(QStringLiteral("200001"), QStringLiteral("华东商行"));
  addCustomer(QStringLiteral("200002"), QStringLiteral("华东商行"));
  dm().execSql(QStringLiteral("update jxc_khxx set kh_address='上海路1号',z_name='华东' where kh_sn='200001'"));
  addSupplier(QStringLiteral("300001"), QStringLiteral("甲供应"));
  addStaff(QStringLiteral("200001"), QStringLiteral("张三"));
  addStaff(QStringLiteral("200002"), QStringLiteral("张三丰"));
  for (const LedgerRow& r : ledgerRows()) {
    const QString goods = QString::fromLatin1(r.goods);
    const double amount = amountOf(r), cost = costOf(r);
    const QString spec = goods == QLatin1String(G2) ? QStringLiteral("M3") : QString();
    const QString store = QString::fromLatin1(r.warehouse) == QLatin1String("100001") ? QStringLiteral("主仓库")
                                                                                      : QStringLiteral("配料仓库");
    QVariantList values;
    values << QString::fromLatin1(r.flag) << QString::fromUtf8(r.number) << QString::fromLatin1(r.date) << goods
           << goodsName(goods) << goods << spec << r.price << r.cost << r.qty << amount << cost << amount - cost
           << QString::fromLatin1(r.party) << QString::fromUtf8(r.partyName) << QString::fromLatin1(r.warehouse)
           << store
           << (r.handler ? QVariant(QString::fromUtf8(r.handler)) : QVariant(QMetaType(QMetaType::QString)))
           << QString(QStringLiteral("单注") + QString::fromLatin1(r.flag)) << QStringLiteral("行注");
    dm().execSql(
        QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gg_name,color_name,"
                       "gl_dj,gl_cbj,gl_sl,gl_zje,gl_zcb,gl_lr,ghs_sn,ghs_name,ck_sn,ck_name,u_name,gl_note,gl_bz) "
                       "values (?,?,?,?,?,?,'个',?,'',?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        values);
  }
}

inline documents::DateRange may() { return {QDate(2023, 5, 1), QDate(2023, 5, 31)}; }

}  // namespace ledgerbooks
