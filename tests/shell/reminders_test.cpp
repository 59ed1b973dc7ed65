// Today's reminders: which goods are short of their minimum stock, and which customers
// still owe money, on both engines.
#include <gtest/gtest.h>

#include "maintfixture.h"
#include "core/loginstate.h"
#include "db/datamodule.h"
#include "inventory/stockquery.h"
#include "shell/reminders.h"

using namespace admintest;
namespace rem = shell::reminders;

namespace {

class Reminders : public AdminEngineTest {
 protected:
  void SetUp() override {
    AdminEngineTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // code, name, short code, minimum, total stock, disabled; stock in 主仓库 / 配料仓库
    struct G {
      const char* sn;
      const char* name;
      const char* jm;
      int min;
      double kc;
      int jy;
      double inA;
      double inB;
    };
    for (const G& g : {G{"000101", "螺丝", "LS", 10, 4, 0, 3, 1},     // short everywhere
                       G{"000102", "垫片", "DP", 0, -2, 0, -2, 0},    // no minimum: listed while negative
                       G{"000103", "螺母", "LM", 5, 5, 0, 5, 0},      // exactly at the minimum
                       G{"000104", "弹簧", "TH", 5, 1, 1, 1, 0},      // disabled
                       G{"000105", "Bolt", "BOLT", 8, 2, 0, 0, 2}}) {  // short, only in 配料仓库
      dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_zdkc,g_kc,g_jy,dw_name) values (?,?,?,?,?,?,'个')",
                   {g.sn, QString::fromUtf8(g.name), g.jm, g.min, g.kc, g.jy});
      dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl) values (?,'100001',?)", {g.sn, g.inA});
      dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl) values (?,'100002',?)", {g.sn, g.inB});
    }
    // The balancing goods, however short, are never listed.
    dm().execSql("update jxc_goods set g_zdkc=5,g_kc=0,g_jy=0 where g_sn='00000000'");
    if (dm().queryScalar("select count(*) from jxc_goods where g_sn='00000000'") == "0")
      dm().execSql("insert into jxc_goods (g_sn,g_name,g_zdkc,g_kc,g_jy) values ('00000000','平衡商品',5,0,0)");
    dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl) values ('00000000','100001',0)");
  }
  // "code:stock" per listed row, in the statement's order.
  static QStringList run(const Statement& s, const QString& keyField, const QString& valueField) {
    Query q(&dm().ADOConn);
    q.setSql(s.sql, s.params);
    q.open();
    QStringList rows;
    while (q.next()) rows << q.str(keyField) + ":" + QString::number(q.num(valueField));
    return rows;
  }
  static QStringList lowStock(const QString& key, const QString& text = {}) {
    return run(inventory::stock::alarmStatement(key, text, true), "g_sn", "kc");
  }
};

}  // namespace

TEST_P(Reminders, LowStockByTotalAndByWarehouse) {
  struct Case {
    const char* key;
    const char* text;
    QStringList expected;
  };
  const std::vector<Case> cases = {
      {"-1", "", {"000102:-2", "000105:2", "000101:4"}},
      // Under a warehouse its own stock counts: nothing there is below the minimum too.
      {"100001", "", {"000102:-2", "000105:0", "000101:3"}},
      {"100002", "", {"000103:0", "000101:1", "000105:2"}},
      // The text is matched in the code, the name and the short code, letter case ignored.
      {"-1", "bolt", {"000105:2"}},
      {"-1", "ls", {"000101:4"}},
      {"-1", "螺", {"000101:4"}},
      {"-1", "0101", {"000101:4"}},
      // Typed quotes and wildcards are harmless.
      {"-1", "螺'%", {}},
      {"100003", "", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lowStock(c.key, QString::fromUtf8(c.text)), c.expected) << c.key << " / " << c.text;
}

TEST_P(Reminders, WarehouseListFollowsTheOperatorBinding) {
  const auto names = [] {
    QStringList list;
    for (const rem::Warehouse& w : rem::warehouses()) list << w.name + "=" + w.key;
    return list;
  };
  EXPECT_EQ(names(), QStringList({"所有仓库=-1", "主仓库=100001", "配料仓库=100002"}));
  dm().execSql("update jxc_ckxx set ck_asn='100001,100007,' where ck_sn='100002'");
  loginState().systemSettings["cs_cgyh"] = "1";
  // The administrator role still sees every warehouse.
  EXPECT_EQ(names().size(), 3);
  loginState().roleSn = "100002";
  loginState().operatorSn = "100007";
  EXPECT_EQ(names(), QStringList({"配料仓库=100002"}));
  loginState().operatorSn = "100009";
  EXPECT_TRUE(names().isEmpty());
}

namespace {

class Receivables : public AdminEngineTest {
 protected:
  void SetUp() override {
    AdminEngineTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    struct C {
      const char* sn;
      const char* name;
      int forbid;
      const char* ck;
    };
    for (const C& c : {C{"900001", "甲", 0, "-1"}, C{"900002", "乙", 0, "-1"}, C{"900003", "丙", 1, "-1"},
                       C{"900004", "丁", 0, "100001"}})
      dm().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_forbid,ck_sn) values (?,?,?,?)",
                   {c.sn, QString::fromUtf8(c.name), c.forbid, c.ck});
    // customer, date, balance, handler, kind, in the order they were written
    struct L {
      const char* who;
      const char* date;
      double balance;
      const char* user;
      const char* type;
    };
    for (const L& l : {L{"900001", "2024-03-01", 100, "100001", "kh"},
                       L{"900001", "2024-03-02", 50, "100001", "kh"},
                       L{"900001", "2024-03-02", 30, "100001", "kh"},   // latest row of the latest date
                       L{"900001", "2024-03-01", 999, "100001", "kh"},  // written later, dated earlier
                       L{"900002", "2024-03-01", 80, "100001", "kh"},
                       L{"900002", "2024-03-03", 0, "100001", "kh"},    // settled: not listed
                       L{"900003", "2024-03-01", 60, "100001", "kh"},   // disabled customer
                       L{"900004", "2024-03-04", 20, "", "kh"},         // no handler on the row
                       L{"900002", "2024-03-05", 70, "100001", "gh"}})  // a supplier row of the same code
      dm().execSql("insert into jxc_ysyfk (k_ghskh,k_rq,k_ljje,u_sn,k_type,gl_djh) values (?,?,?,?,?,'SK')",
                   {l.who, l.date, l.balance, l.user, l.type});
  }
  static QStringList receivables(const QString& customer = {}) {
    const Statement s = inventory::stock::receivableStatement(customer, true);
    Query q(&dm().ADOConn);
    q.setSql(s.sql, s.params);
    q.open();
    QStringList rows;
    while (q.next())
      rows << q.str("kh_name") + ":" + QString::number(q.num("k_ljje")) + ":" + q.str("u_name");
    return rows;
  }
};

}  // namespace

TEST_P(Receivables, OneRowPerCustomerWhoseLatestBalanceIsNotZero) {
  EXPECT_EQ(receivables(), QStringList({"甲:30:默认员工", "丁:20:"}));
  EXPECT_EQ(receivables("900004"), QStringList({"丁:20:"}));
  EXPECT_TRUE(receivables("900002").isEmpty());
}

TEST_P(Receivables, BoundOperatorsSeeTheirWarehousesCustomersOnce) {
  // The operator stands in both warehouses; 甲 belongs to all of them, 丁 to 主仓库 only.
  dm().execSql("update jxc_ckxx set ck_asn='100007,'");
  loginState().systemSettings["cs_shtc"] = "True";
  loginState().roleSn = "100002";
  loginState().operatorSn = "100007";
  EXPECT_EQ(receivables(), QStringList({"甲:30:默认员工", "丁:20:"}));
  dm().execSql("update jxc_ckxx set ck_asn='' where ck_sn='100001'");
  EXPECT_EQ(receivables(), QStringList({"甲:30:默认员工"}));
}

TEST(ReminderTexts, CountText) {
  EXPECT_EQ(inventory::stock::countText(0), "0 条");
  EXPECT_EQ(inventory::stock::countText(12), "12 条");
}

VERINTO_ENGINES(Reminders);
VERINTO_ENGINES(Receivables);
