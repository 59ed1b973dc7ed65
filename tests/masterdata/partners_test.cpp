/*
 * Checks the partner functions without any dialog: adding, modifying, deleting and copying
 * suppliers and customers, and what each does to the copies held in other tables. Most tests loop
 * over a table of both kinds and build their queries from its table and column names, so one body
 * covers suppliers and customers. Partners are created through addPartner, whereas rows standing
 * for later business are inserted with plain SQL, which leaves balances untouched. Both kinds
 * share one database within a test and can have equal codes, so queries on shared tables also need
 * the ledger type or a cleanup between passes. A last test matches stored salesman names against a
 * list and needs no database.
 */
#include <gtest/gtest.h>

#include "masterdata/partners.h"
#include "masterfixture.h"
#include "support/books.h"

namespace {

namespace pt = masterdata::partners;
using mdtest::MasterDataTest;
using pt::Kind;

// Describes one kind of partner by its table, columns and ledger values, so that a test can be
// written once for both.
struct KindCase {
  Kind kind;
  const char* table;
  const char* codeColumn;
  // Joined with a suffix to name a column: "ghs_" and "lwje" give ghs_lwje.
  const char* prefix;  // column prefix
  // The k_type value that separates suppliers from customers in the ledger and document tables,
  // where both store their code in k_ghskh.
  const char* ledgerType;
  // Expected start of the opening document's number.
  const char* docPrefix;
  const char* openingText;
};

// The order matters: the remark test takes the supplier from index 0 and the customer from index
// 1.
const KindCase kKinds[] = {
    {Kind::Supplier, "jxc_ghsxx", "ghs_sn", "ghs_", "ghs", "YF", "期初应付款"},
    {Kind::Customer, "jxc_khxx", "kh_sn", "kh_", "kh", "YS", "期初应收款"},
};

// Helpers that add partners and read single columns back for either kind.
class PartnersTest : public MasterDataTest {
 protected:
  // Sets nothing but name and opening. Passed to modifyPartner, such an entry leaves type and
  // warehouse unset, and the binding test relies on that.
  static pt::PartnerEntry entry(const QString& name, double opening = 0) {
    pt::PartnerEntry e;
    e.name = name;
    e.opening = opening;
    return e;
  }
  static QString add(Kind kind, const pt::PartnerEntry& e) {
    const masterdata::SaveResult r = pt::addPartner(kind, e);
    // EXPECT rather than ASSERT, because googletest's ASSERT macros work only in functions
    // returning void. After a failure the caller goes on with whatever code came back.
    EXPECT_TRUE(r.saved()) << r.refusal.toStdString();
    return r.code;
  }
  static QString column(const KindCase& k, const char* suffix) { return QLatin1String(k.prefix) + QLatin1String(suffix); }
  // Table and column names cannot be bound as parameters, so they are pasted in from the kind's
  // constants. The partner's code is bound.
  static QString field(const KindCase& k, const char* suffix, const QString& sn) {
    return value(QStringLiteral("select ") + column(k, suffix) + QStringLiteral(" from ") + QLatin1String(k.table) +
                     QStringLiteral(" where ") + QLatin1String(k.codeColumn) + QStringLiteral("=?"),
                 {sn});
  }
  // A ledger row posted after the opening one (a payment or receipt).
  static void postLater(const KindCase& k, const QString& sn) {
    // Goes into the ledger alone, with 100 paid and a running balance of 900. The partner's own
    // balance column does not follow, so the caller has to set it.
    dm().execSql(QStringLiteral("insert into jxc_ysyfk (gl_djh,k_rq,k_type,k_djlx,k_djtxt,k_yfje,k_sfje,k_ljje,k_ghskh) "
                                "values ('FK23050610001','2023-05-06',?,'FK','付款单',0,100,900,?)"),
                 {QLatin1String(k.ledgerType), sn});
  }
};

TEST_P(PartnersTest, OpeningBalanceIsAnApprovedDocumentCopiedIntoTheLedger) {
  for (const KindCase& k : kKinds) {
    SCOPED_TRACE(k.table);
    const QString none = add(k.kind, entry(QStringLiteral("无期初")));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_ysyfk_dj where k_ghskh=?"), {none}), 0);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_ysyfk where k_ghskh=?"), {none}), 0);
    // Without an opening row there is nothing to edit, so the answer is false even though nothing
    // else has been posted.
    EXPECT_FALSE(pt::openingEditable(k.kind, none));

    const QString sn = add(k.kind, entry(QStringLiteral("有期初"), 1000));
    const QString where = QStringLiteral(" where k_ghskh=? and k_type=?");
    // The values stand in the order of the two placeholders in `where`: code first, then ledger
    // type.
    const QVariantList key{sn, QLatin1String(k.ledgerType)};
    ASSERT_EQ(rows(QStringLiteral("select count(*) from jxc_ysyfk_dj") + where, key), 1);
    ASSERT_EQ(rows(QStringLiteral("select count(*) from jxc_ysyfk") + where, key), 1);
    // Joins ten columns into one string, so the document and its ledger copy can be compared in a
    // single step. The amounts are rounded to two decimals to keep number formatting out of the
    // comparison. A NULL in one of the columns would normally make the whole string NULL, and the
    // prefix check below would then fail.
    const QString doc = QStringLiteral("select gl_djh||'|'||k_djlx||'|'||k_djtxt||'|'||k_fkfs||'|'||k_flag||'|'||"
                                       "round(k_yfje,2)||'|'||round(k_ljje,2)||'|'||k_rq||'|'||a_name||'|'||u_sn from ");
    const QString stored = value(doc + QStringLiteral("jxc_ysyfk_dj") + where, key);
    EXPECT_EQ(stored, value(doc + QStringLiteral("jxc_ysyfk") + where, key));
    EXPECT_TRUE(stored.startsWith(QLatin1String(k.docPrefix))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QString::fromUtf8(k.openingText))) << stored.toStdString();
    // The document is stored as already approved, with an approver named, and needs no separate
    // approval step.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_ysyfk_dj where k_check=1 and k_checker<>''") + QStringLiteral(" and k_ghskh=? and k_type=?"), key), 1);
    EXPECT_DOUBLE_EQ(field(k, "lwje", sn).toDouble(), 1000);
    EXPECT_TRUE(pt::openingEditable(k.kind, sn));

    // Before anything else is posted the amount can be changed: rows and balance follow.
    ASSERT_TRUE(pt::modifyPartner(k.kind, sn, entry(QStringLiteral("有期初"), 1500)).saved());
    // Amount and running balance are both 1500 now, so their sum is 3000. If only one of them had
    // followed the change, the sum would be 2500.
    for (const char* t : {"jxc_ysyfk_dj", "jxc_ysyfk"})
      EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select k_yfje+k_ljje from ") + QLatin1String(t) + where, key), 3000) << t;
    EXPECT_DOUBLE_EQ(field(k, "lwje", sn).toDouble(), 1500);

    // After a later posting the opening stays and so does the ledger's balance.
    postLater(k, sn);
    // Set by hand to match the payment row, which was inserted past the code that keeps balances.
    dm().execSql(QStringLiteral("update ") + QLatin1String(k.table) + QStringLiteral(" set ") + column(k, "lwje") +
                     QStringLiteral("=900 where ") + QLatin1String(k.codeColumn) + QStringLiteral("=?"),
                 {sn});
    EXPECT_FALSE(pt::openingEditable(k.kind, sn));
    // The save succeeds although the opening is locked: 5000 is ignored without a refusal, and the
    // document keeps its 1500.
    ASSERT_TRUE(pt::modifyPartner(k.kind, sn, entry(QStringLiteral("有期初"), 5000)).saved());
    EXPECT_DOUBLE_EQ(field(k, "lwje", sn).toDouble(), 900);
    EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select k_yfje from jxc_ysyfk_dj") + where, key), 1500);
  }
}

// Runs in two parts. First each kind of business row blocks the delete and leaves the partner as
// it was, then cash rows, the built-in partner and a partner with nothing but its opening are
// tried for both kinds.
TEST_P(PartnersTest, DeleteIsRefusedWhileAnythingButTheOpeningRowsNamesThePartner) {
  struct Case {
    const char* what;
    Kind kind;
    // Each statement has one placeholder, which is bound to the partner's code.
    const char* sql;  // names the partner (bound: code, name)
  };
  const Case cases[] = {
      {"receipt", Kind::Supplier, "insert into jxc_jhd (gl_djh,ghs_sn) values ('CJ1',?)"},
      {"return", Kind::Supplier, "insert into jxc_thd (gl_djh,ghs_sn) values ('CT1',?)"},
      {"order", Kind::Supplier, "insert into jxc_cgd (gl_djh,ghs_sn) values ('CD1',?)"},
      {"payment", Kind::Supplier, "insert into jxc_ysyfk_dj (gl_djh,k_type,k_djlx,k_djtxt,k_ghskh) values ('FK1','ghs','FK','付款单',?)"},
      {"supplier ledger", Kind::Supplier, "insert into jxc_ysyfk (gl_djh,k_type,k_djlx,k_djtxt,k_ghskh) values ('CJ1','ghs','CJ','进货',?)"},
      {"sale", Kind::Customer, "insert into jxc_lsxsd (gl_djh,kh_sn) values ('XS1',?)"},
      {"sales order", Kind::Customer, "insert into jxc_xsd (gl_djh,kh_sn) values ('XD1',?)"},
      {"pos sale", Kind::Customer, "insert into jxc_posxsd (gl_djh,kh_sn) values ('PS1',?)"},
      {"receipt of money", Kind::Customer, "insert into jxc_ysyfk_dj (gl_djh,k_type,k_djlx,k_djtxt,k_ghskh) values ('SK1','kh','SK','收款单',?)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same name is added again in each pass, while the refused partners from earlier passes
    // still exist. addPartner accepts this: it does not refuse a repeated name.
    const QString sn = add(c.kind, entry(QStringLiteral("往来甲"), 300));
    dm().execSql(QString::fromUtf8(c.sql), {sn});
    // An empty text means the partner was deleted, anything else is the reason for refusing.
    const QString refusal = pt::deletePartner(c.kind, sn);
    EXPECT_TRUE(refusal.endsWith(QStringLiteral("已发生过业务，不能删除！"))) << refusal.toStdString();
    EXPECT_TRUE(pt::partnerBySn(c.kind, sn).has_value());
    // A refused delete must not have removed the opening row already. The text condition leaves
    // out the 进货 row that one of the cases puts into the same table.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_ysyfk where k_ghskh=? and k_type=? and k_djtxt like '期初%'"),
                   {sn, c.kind == Kind::Supplier ? QStringLiteral("ghs") : QStringLiteral("kh")}),
              1);
  }
  for (const KindCase& k : kKinds) {
    SCOPED_TRACE(k.table);
    // A cash row carrying the partner's code and name.
    const QString cash = add(k.kind, entry(QStringLiteral("现金往来")));
    // Cash rows keep the code in ghs_sn for customers as well, so the same insert serves both
    // kinds.
    dm().execSql(QStringLiteral("insert into jxc_xjyh (gl_djh,ghs_sn,ghs_name) values ('FK2',?,'现金往来')"), {cash});
    EXPECT_FALSE(pt::deletePartner(k.kind, cash).isEmpty());
    EXPECT_FALSE(pt::deleteRefusal(k.kind, pt::kBuiltInPartner).isEmpty());
    EXPECT_TRUE(pt::deleteRefusal(k.kind, pt::kBuiltInPartner).contains(QStringLiteral("系统内置")));
    // Only its opening rows: they go with it.
    const QString only = add(k.kind, entry(QStringLiteral("只有期初"), 250));
    // This partner has an opening document and its ledger copy, and neither counts as business
    // that blocks the delete.
    EXPECT_EQ(pt::deletePartner(k.kind, only), QString());
    EXPECT_FALSE(pt::partnerBySn(k.kind, only).has_value());
    EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_ysyfk where k_ghskh=? and k_type=?"), {only, QLatin1String(k.ledgerType)}), 0);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_ysyfk_dj where k_ghskh=? and k_type=?"), {only, QLatin1String(k.ledgerType)}), 0);
  }
}

TEST_P(PartnersTest, RenameRewritesOnlyTheCopiesCarryingThePartnersCode) {
  for (const KindCase& k : kKinds) {
    SCOPED_TRACE(k.table);
    // Two partners with one name. A rename that looked for copies by name instead of by code would
    // also change the rows of the twin.
    const QString sn = add(k.kind, entry(QStringLiteral("旧名")));
    const QString twin = add(k.kind, entry(QStringLiteral("旧名")));
    for (const QString& code : {sn, twin}) {
      dm().execSql(QStringLiteral("insert into jxc_goodslist (gl_djh,ghs_sn,ghs_name) values ('X',?,'旧名')"), {code});
      dm().execSql(QStringLiteral("insert into jxc_xjyh (gl_djh,ghs_sn,ghs_name) values ('X',?,'旧名')"), {code});
    }
    // The half-width % is stored as a full-width ％, and the copies must receive that stored form,
    // not the text passed in.
    ASSERT_TRUE(pt::modifyPartner(k.kind, sn, entry(QStringLiteral("新名%"))).saved());
    EXPECT_EQ(field(k, "name", sn), QStringLiteral("新名％"));
    for (const char* t : {"jxc_goodslist", "jxc_xjyh"}) {
      EXPECT_EQ(value(QStringLiteral("select ghs_name from ") + QLatin1String(t) + QStringLiteral(" where ghs_sn=?"), {sn}),
                QStringLiteral("新名％")) << t;
      EXPECT_EQ(value(QStringLiteral("select ghs_name from ") + QLatin1String(t) + QStringLiteral(" where ghs_sn=?"), {twin}),
                QStringLiteral("旧名")) << t;
    }
    // Emptied for the next pass: the customer may get the same code as the supplier before it, and
    // the lookups by ghs_sn would then find the old rows.
    dm().execSql(QStringLiteral("delete from jxc_goodslist"));
    dm().execSql(QStringLiteral("delete from jxc_xjyh"));
  }
}

TEST_P(PartnersTest, HiddenBindingAndVanishedTypeAreKept) {
  for (const KindCase& k : kKinds) {
    SCOPED_TRACE(k.table);
    const QString sn = add(k.kind, entry(QStringLiteral("绑定")));
    // A new partner starts out bound to all warehouses, stored as code -1 with the matching name.
    EXPECT_EQ(value(QStringLiteral("select ck_sn||ck_name from ") + QLatin1String(k.table) + QStringLiteral(" where ") +
                        QLatin1String(k.codeColumn) + QStringLiteral("=?"),
                    {sn}),
              QStringLiteral("-1所有仓库"));
    pt::PartnerEntry bound = entry(QStringLiteral("绑定"));
    bound.warehouseSn = QStringLiteral("100001");
    bound.warehouseName = QStringLiteral("主仓库");
    // A supplier's type is given by its name, a customer's level by its code.
    bound.type = k.kind == Kind::Supplier ? QStringLiteral("A级供货商") : QStringLiteral("1003");
    ASSERT_TRUE(pt::modifyPartner(k.kind, sn, bound).saved());
    // The dialog offered neither (hidden combo, a type since renamed): both stay.
    ASSERT_TRUE(pt::modifyPartner(k.kind, sn, entry(QStringLiteral("绑定"))).saved());
    EXPECT_EQ(value(QStringLiteral("select ck_sn||ck_name from ") + QLatin1String(k.table) + QStringLiteral(" where ") +
                        QLatin1String(k.codeColumn) + QStringLiteral("=?"),
                    {sn}),
              QStringLiteral("100001主仓库"));
    // The second modify passed no type at all. An unset type means "keep", so the one saved before
    // must still be there.
    EXPECT_EQ(*pt::partnerBySn(k.kind, sn)->entry.type, *bound.type);
  }
  // The built-in customer keeps its level and binding.
  pt::PartnerEntry builtIn = entry(QStringLiteral("普通客户"));
  builtIn.type = QStringLiteral("1002");
  builtIn.warehouseSn = QStringLiteral("100001");
  builtIn.warehouseName = QStringLiteral("主仓库");
  ASSERT_TRUE(pt::modifyPartner(Kind::Customer, pt::kBuiltInPartner, builtIn).saved());
  // Reads level and warehouse code as one string: "1000" followed by "-1". The save above reports
  // success although it asked for 1002 and 100001, so both requests were passed over.
  EXPECT_EQ(value(QStringLiteral("select kt_sn||ck_sn from jxc_khxx where kh_sn='100001'")), QStringLiteral("1000-1"));
}

TEST_P(PartnersTest, RemarkIsCutForSuppliersOnly) {
  // 100 characters, longer than the 64 a supplier's remark keeps. The customer's remark comes back
  // in full.
  const QString remark = QString(100, QLatin1Char('r'));
  pt::PartnerEntry e = entry(QStringLiteral("备注"));
  e.note = remark;
  const KindCase& supplier = kKinds[0];
  const KindCase& customer = kKinds[1];
  EXPECT_EQ(field(supplier, "note", add(Kind::Supplier, e)), remark.left(64));
  EXPECT_EQ(field(customer, "note", add(Kind::Customer, e)), remark);
}

TEST_P(PartnersTest, SalesmanListsFollowTheCheckedStaff) {
  // Two more staff members besides the default one, whose code 100001 appears in the expected list
  // although it is not added here.
  testing_support::addStaff(QStringLiteral("100002"), QStringLiteral("张三"));
  testing_support::addStaff(QStringLiteral("100003"), QStringLiteral("李四"));
  // The names go in as a list. `names_` and `codes` are the two texts expected in the customer
  // row, in the same order.
  struct Case {
    QStringList names;
    const char* names_;
    const char* codes;
  };
  // Each item ends with a comma, the last one too. Without salesmen both texts are empty and have
  // no comma.
  const Case cases[] = {
      {{QStringLiteral("默认员工"), QStringLiteral("张三"), QStringLiteral("李四")}, "默认员工,张三,李四,", "100001,100002,100003,"},
      {{}, "", ""},
  };
  for (const Case& c : cases) {
    pt::PartnerEntry e = entry(QStringLiteral("业务"));
    e.salesmen = c.names;
    const QString sn = add(Kind::Customer, e);
    EXPECT_EQ(value(QStringLiteral("select kh_uname from jxc_khxx where kh_sn=?"), {sn}), QString::fromUtf8(c.names_));
    EXPECT_EQ(value(QStringLiteral("select kh_usn from jxc_khxx where kh_sn=?"), {sn}), QString::fromUtf8(c.codes));
  }
}

TEST_P(PartnersTest, LevelNameCopyStaysInStepAndListsJoinTheLevel) {
  pt::PartnerEntry e = entry(QStringLiteral("批发客户"));
  e.type = QStringLiteral("1001");
  const QString sn = add(Kind::Customer, e);
  EXPECT_EQ(value(QStringLiteral("select kt_name from jxc_khxx where kh_sn=?"), {sn}), QStringLiteral("一级"));
  e.type = QStringLiteral("1002");
  // The same entry with another level: the code changes, and the copied level name must change
  // with it from 一级 to 二级.
  ASSERT_TRUE(pt::modifyPartner(Kind::Customer, sn, e).saved());
  EXPECT_EQ(value(QStringLiteral("select kt_name from jxc_khxx where kh_sn=?"), {sn}), QStringLiteral("二级"));
  e.type = QStringLiteral("9999");
  // An unknown level code is refused, unlike an unset one.
  EXPECT_EQ(pt::addPartner(Kind::Customer, e).refusal, QStringLiteral("客户类型必须选择！"));

  const pt::Statement st = pt::listStatement(Kind::Customer);
  Query q(&dm().ADOConn);
  q.setSql(st.sql, st.params);
  q.open();
  QStringList levels;
  // Collects the level for every row carrying this code. Expecting a list of exactly one catches a
  // join that drops the customer as well as one that repeats it.
  while (q.next())
    if (q.str(QStringLiteral("kh_sn")) == sn) levels << q.str(QStringLiteral("ktname"));
  EXPECT_EQ(levels, QStringList{QStringLiteral("二级")});
}

TEST_P(PartnersTest, DuplicateNamesAreComparedInTheirStoredForm) {
  for (const KindCase& k : kKinds) {
    SCOPED_TRACE(k.table);
    const QString sn = add(k.kind, entry(QStringLiteral("甲'乙")));
    // The spaces around the name are ignored, while the quote in it counts: the same name without
    // the quote is free.
    EXPECT_TRUE(pt::nameTaken(k.kind, QStringLiteral(" 甲'乙 ")));
    // Passing the partner's own id leaves it out of the search, so saving it under an unchanged
    // name does not count as a duplicate.
    EXPECT_FALSE(pt::nameTaken(k.kind, QStringLiteral("甲'乙"), pt::partnerBySn(k.kind, sn)->id));
    EXPECT_FALSE(pt::nameTaken(k.kind, QStringLiteral("甲乙")));
    // Only spaces are left with nothing after trimming, so this is treated as a missing name.
    EXPECT_EQ(pt::addPartner(k.kind, entry(QStringLiteral("  "))).refusal,
              k.kind == Kind::Supplier ? QStringLiteral("供货商名称必须填写！") : QStringLiteral("客户名称必须填写！"));
  }
}

TEST_P(PartnersTest, ACustomerIsCopiedIntoTheSuppliersOnce) {
  pt::PartnerEntry e = entry(QStringLiteral("两用单位"), 700);
  e.contact = QStringLiteral("王五");
  e.zone = QStringLiteral("东区");
  e.type = QStringLiteral("1001");
  const QString customer = add(Kind::Customer, e);
  const masterdata::SaveResult r = pt::copyCustomerToSuppliers(customer);
  ASSERT_TRUE(r.saved());
  // The customer's level 1001 arrives as the supplier's type by its name, 一级, not by its code.
  EXPECT_EQ(value(QStringLiteral("select ghs_name||'|'||ghs_lxr||'|'||gt_name||'|'||z_name from jxc_ghsxx where ghs_sn=?"),
                  {r.code}),
            QStringLiteral("两用单位|王五|一级|东区"));
  // The opening of 700 belongs to the customer. The copy starts at a balance of 0 and without an
  // opening document.
  EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select ghs_lwje from jxc_ghsxx where ghs_sn=?"), {r.code}), 0);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_ysyfk_dj where k_type='ghs' and k_ghskh=?"), {r.code}), 0);
  // The first copy now exists as a supplier, so a second one is refused instead of adding a twin.
  EXPECT_EQ(pt::copyCustomerToSuppliers(customer).refusal, QStringLiteral("供货商已经存在！"));
  // The area the customer's save added is there once.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_zone where z_name='东区'")), 1);
}

TEST(SalesmanTree, StoredNamesAreMatchedInTheirOrder) {
  const QStringList tree = {"默认员工", "张三", "李四", "王五"};
  struct Case {
    const char* stored;
    QList<bool> checked;
  };
  // Expected results fit one pass through the tree that waits for the next stored name. For
  // "张三,王五," the pass skips 默认员工, checks 张三, skips 李四 and checks 王五. A stored name that never
  // turns up holds the pass there, so nothing after it is checked.
  const Case cases[] = {
      {"", {false, false, false, false}},
      {"张三,王五,", {false, true, false, true}},
      {"李四,张三,", {false, false, true, false}},  // 张三 comes before 李四 in the tree
      {"赵六,张三,", {false, false, false, false}},  // the first entry is never found
  };
  for (const Case& c : cases) EXPECT_EQ(pt::salesmenChecked(tree, QString::fromUtf8(c.stored)), c.checked) << c.stored;
}

VERINTO_ENGINES(PartnersTest);

}  // namespace
