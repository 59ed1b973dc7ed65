#include <QSet>

#include "core/comborows.h"
#include "coretest.h"

using namespace Qt::StringLiterals;

class ComboRowsTest : public CoreDbTest {
 protected:
  void SetUp() override {
    CoreDbTest::SetUp();
    if (IsSkipped()) return;
    exec(u"delete from jxc_user"_s);
    struct Staff {
      const char* sn;
      const char* name;
      int salesman;
      int disabled;
    };
    for (const Staff& s : {Staff{"100003", "王五", 1, 0}, Staff{"100001", "张三", 1, 0}, Staff{"100002", "李四", 1, 0},
                           Staff{"100004", "赵六", 0, 0}, Staff{"100005", "钱七", 1, 1}})
      exec(u"insert into jxc_user (u_sn,u_name,u_xs,u_jy) values (?,?,?,?)"_s,
           {QString::fromLatin1(s.sn), QString::fromUtf8(s.name), s.salesman, s.disabled});
    exec(u"insert into jxc_goods (g_sn,g_name,dw_name) values ('G1','可乐','瓶')"_s);
    for (const char* unit : {"箱", "打", "箱"})
      exec(u"insert into jxc_goodsdw (g_sn,dw_name,g_zhxs) values ('G1',?,12)"_s, {QString::fromUtf8(unit)});
  }
  static QStringList keys(const QList<combos::KeyedRow>& rows) {
    QStringList out;
    for (const combos::KeyedRow& r : rows) out << r.key;
    return out;
  }
};
VERINTO_ENGINES(ComboRowsTest);

// The salesman combo of a sale: the active salesmen, those the customer names first, each
// group by code; the items show u_name keyed by u_sn.
TEST_P(ComboRowsTest, SalesmenOfTheCustomerComeFirst) {
  struct Case {
    const char* label;
    const char* customer;
    QVariant salesmenList;  // kh_usn of customer 900001
    QStringList expected;
  } cases[] = {
      {"no list: by code", "900001", QVariant(), {"100001", "100002", "100003"}},
      {"one named", "900001", "100003", {"100003", "100001", "100002"}},
      {"two named", "900001", "100003,100002", {"100002", "100003", "100001"}},
      {"a non-salesman named changes nothing", "900001", "100004", {"100001", "100002", "100003"}},
      {"a disabled salesman stays out", "900001", "100005", {"100001", "100002", "100003"}},
      {"unknown customer: by code", "999999", "100003", {"100001", "100002", "100003"}},
  };
  for (const Case& c : cases) {
    exec(u"delete from jxc_khxx"_s);
    exec(u"insert into jxc_khxx (kh_sn,kh_name,kh_usn) values ('900001','客户甲',?)"_s, {c.salesmenList});
    const QList<combos::KeyedRow> rows =
        combos::customerSalesmen(QString::fromLatin1(c.customer), u"u_name"_s, u"u_sn"_s);
    EXPECT_EQ(keys(rows), c.expected) << c.label;
    if (!rows.isEmpty() && rows.first().key == u"100003"_s) {
      EXPECT_EQ(rows.first().text, u"王五"_s) << c.label;
    }
  }
}

// The unit combo of a line: the base unit, then with auxiliary units on each of them once, by name.
TEST_P(ComboRowsTest, UnitsFollowTheAuxiliaryUnitSetting) {
  struct Case {
    const char* fzdw;
    QStringList expected;
  } cases[] = {
      {"False", {u"瓶"_s}},
      {"True", {u"瓶"_s, u"打"_s, u"箱"_s}},
  };
  for (const Case& c : cases) {
    setSetting(u"cs_fzdw"_s, QString::fromLatin1(c.fzdw));
    // The auxiliary units come in the engine's order of names: compared as a set after the base unit.
    const QStringList got = combos::goodsUnitNames(u"G1"_s);
    ASSERT_EQ(got.size(), c.expected.size()) << c.fzdw;
    EXPECT_EQ(got.first(), u"瓶"_s) << c.fzdw;
    EXPECT_EQ(QSet<QString>(got.begin() + 1, got.end()), QSet<QString>(c.expected.begin() + 1, c.expected.end()))
        << c.fzdw;
  }
  EXPECT_TRUE(combos::goodsUnitNames(u"NONE"_s).isEmpty());
}
