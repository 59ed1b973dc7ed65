/*
 * Connects the goods catalogue's import entry to the four import screens: the kind picks the
 * screen, which is run modally and reports whether it imported something.
 */
#include "masterdata/ui/goodsimports.h"

#include "masterdata/ui/spxxgl_import.h"
#include "masterdata/ui/spxxgl_importside.h"
#include "platform/ui/modalhost.h"

namespace masterdata {

namespace {

// Each import is created for one use and freed; true when something was imported.
template <typename Screen>
bool showImport(QWidget* parent) {
  Screen screen(parent);
  platform::showModal(&screen);
  // Read after the modal run has ended and before the screen is destroyed on return.
  return screen.imported();
}

}  // namespace

GoodsImport& goodsImport() {
  // Created on the first call and returned by reference, so an assignment to the result replaces
  // the entry for later callers.
  static GoodsImport entry = [](QWidget* parent, GoodsImportKind kind, const QString&) {
    switch (kind) {
      case GoodsImportKind::Goods:
        return showImport<TF_Spxxgl_Import>(parent);
      case GoodsImportKind::Prices:
        return showImport<TF_Spxxgl_ImportDj>(parent);
      case GoodsImportKind::ShelfPlaces:
        return showImport<TF_Spxxgl_ImportKw>(parent);
      case GoodsImportKind::AuxUnits:
        return showImport<TF_Spxxgl_ImportFzdw>(parent);
    }
    return false;
  };
  return entry;
}

}  // namespace masterdata
