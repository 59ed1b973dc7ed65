#include "accounts/ui/accountsscreens.h"
#include "inventory/ui/inventoryscreens.h"
#include "masterdata/ui/masterdatascreens.h"
#include "processing/ui/processingscreens.h"
#include "production/ui/productionscreens.h"
#include "purchasing/ui/purchasescreens.h"
#include "reports/ui/reportsscreens.h"
#include "sales/ui/salesscreens.h"
#include "shell/ui/screens.h"

namespace {

// The program installs every subsystem's screens at start (app/main.cpp); the shell's tests
// drive the main window with the same screens.
const bool kScreensInstalled = [] {
  shell::installScreens(purchasing::purchaseScreens());
  shell::installScreens(masterdata::masterDataScreens());
  shell::installScreens(sales::salesScreens());
  shell::installScreens(inventory::inventoryScreens());
  shell::installScreens(accounts::accountsScreens());
  shell::installScreens(production::productionScreens());
  shell::installScreens(processing::processingScreens());
  shell::installScreens(reports::reportsScreens());
  return true;
}();

}  // namespace
