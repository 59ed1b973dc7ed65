/*
 * Gives every test two extra goods classes, one below the default class and one beside it, and
 * keeps their keys for later use. Goods are then inserted with plain SQL, so a test can set stock,
 * sale price, factor or the disabled flag directly. The classes have to exist first, because the
 * insert looks up the class id by its code.
 */
#pragma once
#include <QString>

#include "masterdata/goodsclasses.h"
#include "masterfixture.h"

namespace mdtest {

// The catalogue's goods: the default class "1000" with a sub-class "1000100" (螺丝) and a
// top-level class "1001" (五金), and goods placed in them by the tests.
class CatalogueTest : public MasterDataTest {
 protected:
  void SetUp() override {
    MasterDataTest::SetUp();
    // A skip inside the base SetUp only leaves that function, so it is tested again before the
    // database is used.
    if (IsSkipped()) return;
    namespace gc = masterdata::goodsclasses;
    const gc::CreateResult sub = gc::createClass(gc::kRootKey + 1);
    ASSERT_TRUE(sub.created());
    gc::renameClass(sub.row.key, QStringLiteral("螺丝"));
    const gc::CreateResult top = gc::createClass(gc::kRootKey);
    ASSERT_TRUE(top.created());
    gc::renameClass(top.row.key, QStringLiteral("五金"));
    subClassKey = sub.row.key;
    topClassKey = top.row.key;
  }
  struct Goods {
    const char* code;
    const char* name;
    const char* classCode = "1000";
    double stock = 0;
    double sale = 0;
    bool disabled = false;
    double factor = 1;
    const char* spec = "";
  };
  static void goods(const Goods& g) {
    const QString classCode = QString::fromLatin1(g.classCode);
    // The class code is bound twice, once as a column and once for the id subquery.
    dm().execSql(
        QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,gc_sn,gc_cid,g_kc,g_sj,g_sj1,g_jj,g_jy,g_zhxs,dw_name,gg_name,"
                       "color_name,g_sptm) values (?,?,?,?,(select gc_cid from jxc_goodsclass where gc_sn=?),?,?,0,0,?,?,"
                       "'个',?,'','')"),
        {QString::fromUtf8(g.code), QString::fromUtf8(g.name), QString::fromUtf8(g.code), classCode, classCode, g.stock, g.sale,
         g.disabled ? 1 : 0, g.factor, QString::fromUtf8(g.spec)});
  }
  static qint64 idOf(const QString& code) { return value(QStringLiteral("select id from jxc_goods where g_sn=?"), {code}).toLongLong(); }
  qint64 subClassKey = 0;
  qint64 topClassKey = 0;
};

}  // namespace mdtest
