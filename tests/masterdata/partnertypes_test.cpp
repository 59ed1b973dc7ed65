/*
 * Checks the lists of supplier types, areas and customer levels against the database of the
 * fixture. Partners are saved through addPartner, the lists are changed through the partnertypes
 * calls, and the tables are then read with plain SQL to see what the change did to the partner
 * rows. The tests show two ways of keeping a name: areas and supplier types are copied as text
 * that a rename leaves alone, while a level rename is carried into the customers holding its code.
 */
#include <gtest/gtest.h>

#include "masterdata/partners.h"
#include "masterdata/partnertypes.h"
#include "masterfixture.h"

namespace {

namespace pt = masterdata::partners;
namespace ty = masterdata::partnertypes;
using mdtest::MasterDataTest;
using ty::SmallList;

class PartnerTypesTest : public MasterDataTest {
 protected:
  // Saves a partner and returns the code it was given. A refusal is recorded with EXPECT, because
  // ASSERT needs a void function, so the caller goes on with whatever code came back.
  static QString addPartner(pt::Kind kind, const QString& name, const QString& zone, std::optional<QString> type = {}) {
    pt::PartnerEntry e;
    e.name = name;
    e.zone = zone;
    e.type = std::move(type);
    const masterdata::SaveResult r = pt::addPartner(kind, e);
    EXPECT_TRUE(r.saved()) << r.refusal.toStdString();
    return r.code;
  }
};

TEST_P(PartnerTypesTest, TypesAndAreasKeepOneDefaultAndRefuseEmptyNames) {
  struct Case {
    SmallList list;
    const char* table;
    const char* defaultColumn;
    const char* emptyText;
  };
  // Both lists start with codes 100001 to 100003, so the first item added gets 100004; the refused
  // blank name before it must not use up a code.
  for (const Case& c : {Case{SmallList::SupplierTypes, "jxc_ghstype", "gt_default", "供货商类型名称必须填写！"},
                        Case{SmallList::Areas, "jxc_zone", "z_default", "地区名称必须填写！"}}) {
    SCOPED_TRACE(c.table);
    EXPECT_EQ(ty::addItem(c.list, QStringLiteral("  "), false).refusal, QString::fromUtf8(c.emptyText));
    const masterdata::SaveResult a = ty::addItem(c.list, QStringLiteral("华南"), true);
    ASSERT_TRUE(a.saved());
    EXPECT_EQ(a.code, QStringLiteral("100004"));
    // The second default has to take the flag from the first: two items are added as default, yet
    // one row may carry it.
    const masterdata::SaveResult b = ty::addItem(c.list, QStringLiteral("华北"), true);
    ASSERT_TRUE(b.saved());
    EXPECT_EQ(rows(QStringLiteral("select count(*) from ") + QLatin1String(c.table) + QStringLiteral(" where ") +
                   QLatin1String(c.defaultColumn) + QStringLiteral("=1")),
              1);
  }
  EXPECT_EQ(value(QStringLiteral("select z_jm from jxc_zone where z_name='华北'")), QStringLiteral("HB"));
}

TEST_P(PartnerTypesTest, RenamingAnAreaOrTypeLeavesThePartnersText) {
  addPartner(pt::Kind::Supplier, QStringLiteral("甲"), QStringLiteral("其他区域"), QStringLiteral("A级供货商"));
  addPartner(pt::Kind::Customer, QStringLiteral("乙"), QStringLiteral("其他区域"));
  // Code 100003 is the area 其他区域 that both partners hold as text. After the rename no area has
  // that name, which is why saving 丙 below creates it anew as 100004.
  ASSERT_TRUE(ty::modifyItem(SmallList::Areas, QStringLiteral("100003"), QStringLiteral("远郊"), false).saved());
  ASSERT_TRUE(ty::modifyItem(SmallList::SupplierTypes, QStringLiteral("100001"), QStringLiteral("甲类"), false).saved());
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_ghsxx where z_name='其他区域' and gt_name='A级供货商'")), 1);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_khxx where z_name='其他区域'")), 1);
  // Saving such a partner again brings the old area back under the next code.
  addPartner(pt::Kind::Customer, QStringLiteral("丙"), QStringLiteral("其他区域"));
  EXPECT_EQ(value(QStringLiteral("select z_sn from jxc_zone where z_name='其他区域'")), QStringLiteral("100004"));
}

TEST_P(PartnerTypesTest, DeleteIsRefusedWhileAPartnerCarriesTheName) {
  addPartner(pt::Kind::Supplier, QStringLiteral("甲"), {}, QStringLiteral("B级供货商"));
  addPartner(pt::Kind::Customer, QStringLiteral("乙"), QStringLiteral("地市区域"));
  // The type is held by a supplier and the area by a customer, so an area has to be looked up
  // among customers too.
  EXPECT_EQ(ty::deleteItem(SmallList::SupplierTypes, QStringLiteral("100002")), QStringLiteral("该类型供货商在使用，不能删除！"));
  EXPECT_EQ(ty::deleteItem(SmallList::Areas, QStringLiteral("100002")), QStringLiteral("该地区供货商在使用，不能删除！"));
  // An empty string means the delete went through. One unused item goes from each list of three,
  // leaving two.
  EXPECT_EQ(ty::deleteItem(SmallList::SupplierTypes, QStringLiteral("100003")), QString());
  EXPECT_EQ(ty::deleteItem(SmallList::Areas, QStringLiteral("100001")), QString());
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_ghstype")), 2);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_zone")), 2);
}

TEST_P(PartnerTypesTest, LevelRenameRewritesTheCustomersCopiesAndTheSearchFindsThem) {
  // For a customer the type is given as the level's code, 1001, not as a name as with suppliers.
  // The code stays with the customer, so the rename can find the rows whose name copy it must
  // rewrite.
  const QString sn = addPartner(pt::Kind::Customer, QStringLiteral("批发商"), {}, QStringLiteral("1001"));
  EXPECT_EQ(ty::renameLevel(QStringLiteral("1001"), QStringLiteral(" ")), QStringLiteral("级别名称必须填写！"));
  ASSERT_EQ(ty::renameLevel(QStringLiteral("1001"), QStringLiteral("金牌")), QString());
  EXPECT_EQ(value(QStringLiteral("select kt_name||kt_sn from jxc_khxx where kh_sn=?"), {sn}), QStringLiteral("金牌1001"));
  EXPECT_EQ(value(QStringLiteral("select kt_name from jxc_khtype where kt_sn='1001'")), QStringLiteral("金牌"));
}

VERINTO_ENGINES(PartnerTypesTest);

}  // namespace
