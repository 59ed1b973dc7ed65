/*
 * Builds one lookup from a table name to the function that writes that table's starting rows. The
 * functions are only referenced here: none of them runs while the map is built. A caller finds a
 * routine by the exact table name, case included, and passes it the data module to write through.
 * The hash keeps no order, so any order in which tables must be filled has to come from the
 * caller.
 */
#include "db/seeds.h"

#include "db/seed_rows.h"

const QHash<QString, SeedRoutine>& seedRoutines() {
  using namespace seeds;
  // Built on the first call; threads that arrive together wait for that one initialisation. A
  // table name listed twice would leave just one routine in the map.
  static const QHash<QString, SeedRoutine> routines = {
      {QStringLiteral("jxc_skin"), seedSkin},
      {QStringLiteral("jxc_goodsclass"), seedGoodsClass},
      {QStringLiteral("jxc_goods"), seedGoods},
      {QStringLiteral("jxc_color"), seedColor},
      {QStringLiteral("jxc_dw"), seedUnit},
      {QStringLiteral("jxc_ggxh"), seedSpec},
      {QStringLiteral("jxc_ckxx"), seedWarehouse},
      {QStringLiteral("jxc_ghsxx"), seedSupplier},
      {QStringLiteral("jxc_import"), seedImportCaptions},
      {QStringLiteral("jxc_ghstype"), seedSupplierType},
      {QStringLiteral("jxc_zone"), seedZone},
      {QStringLiteral("jxc_khxx"), seedCustomer},
      {QStringLiteral("jxc_khtype"), seedCustomerType},
      {QStringLiteral("jxc_user"), seedStaff},
      {QStringLiteral("jxc_admin"), seedOperator},
      {QStringLiteral("jxc_company"), seedCompany},
      {QStringLiteral("jxc_xjyh"), seedCashJournal},
      {QStringLiteral("jxc_fkfs"), seedPaymentMethod},
      {QStringLiteral("jxc_bbgl"), seedReportList},
      {QStringLiteral("jxc_hyfl"), seedMemberClass},
      {QStringLiteral("jxc_hyxx"), seedMember},
      {QStringLiteral("jxc_jfsz"), seedPoints},
      {QStringLiteral("jxc_posprint"), seedPosPrint},
      {QStringLiteral("jxc_gnb"), seedPosKeys},
      {QStringLiteral("jxc_posfont"), seedPosFont},
      {QStringLiteral("jxc_yhzh"), seedCashAccount},
      {QStringLiteral("jxc_fylx"), seedExpenseType},
      {QStringLiteral("jxc_gdzclb"), seedFixedAssetClass},
      {QStringLiteral("jxc_gdzccs"), seedFixedAssetParams},
      {QStringLiteral("jxc_fd"), seedStore},
      {QStringLiteral("jxc_tmdy"), seedLabelLayout},
      {QStringLiteral("jxc_email"), seedEmail},
      {QStringLiteral("jxc_role"), seedRole},
      {QStringLiteral("jxc_mryt"), seedTips},
      {QStringLiteral("jxc_xtcs"), seedSettings},
      {QStringLiteral("jxc_txdisp"), seedTipDisplay},
      {QStringLiteral("jxc_hyyh"), seedMemberOffer},
      {QStringLiteral("jxc_hyzdy"), seedMemberFieldNames},
      {QStringLiteral("jxc_ghsjsfs"), seedSettlementWay},
      {QStringLiteral("jxc_dept"), seedDepartment},
      {QStringLiteral("jxc_kdgs"), seedCourier},
      {QStringLiteral("jxc_hjxx"), seedShelf},
      {QStringLiteral("jxc_poscs"), seedPosParams},
  };
  // The static outlives the call, so the reference stays good. Looking up a missing table with
  // value() gives an empty std::function, and calling that throws std::bad_function_call.
  return routines;
}
