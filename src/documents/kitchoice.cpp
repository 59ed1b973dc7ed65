/*
 * Reads the recipe goods and their ingredients from the account set's connection and checks the
 * operator's choice; both queries are handed over already open, owned by the caller.
 */
#include "documents/kitchoice.h"

#include "db/datamodule.h"

namespace documents {

namespace {

std::unique_ptr<Query> openOnAccountSet(const QString& sql, const QVariantList& params = {}) {
  auto q = std::make_unique<Query>(&dm().ADOConn);
  q->setSql(sql, params);
  q->open();
  return q;
}

}  // namespace

std::unique_ptr<Query> openKitGoods() {
  // The join gives one row per ingredient; distinct folds them into one per goods.
  return openOnAccountSet(QStringLiteral(
      "select distinct a.g_sn,b.g_name,b.gg_name,b.dw_name,b.color_name,b.g_sj,b.g_jj,b.g_pjjj,b.g_jm "
      "from jxc_plxx a,jxc_goods b where a.g_sn=b.g_sn and b.g_jy=0 order by a.g_sn"));
}

std::unique_ptr<Query> openKitMaterials(const QString& productCode) {
  return openOnAccountSet(QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.g_kc from jxc_plxx a,jxc_goods b "
                                         "where a.pl_gsn=b.g_sn and a.g_sn=? order by a.id"),
                          {productCode});
}

QString kitChoiceRefusal(const KitChoice& choice) {
  if (choice.productCode.trimmed().isEmpty()) return QStringLiteral("请选择套料商品！");
  // Written as a negated comparison so that NaN is refused too.
  if (!(choice.sets > 0)) return QStringLiteral("套料数量必须大于0！");
  return {};
}

}  // namespace documents
