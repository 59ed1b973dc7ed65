#pragma once
#include <QString>
#include <functional>

class QWidget;

// The imports the goods catalogue opens from its menu: the goods themselves with their opening
// stock, and the three side imports (prices, shelf places, auxiliary units).  The not-built
// screen until the imports fill this entry.
namespace masterdata {

enum class GoodsImportKind { Goods, Prices, ShelfPlaces, AuxUnits };

// The class the catalogue has selected (its `lb_sn`, empty for none) goes with the call; true
// when something was imported, so that the catalogue reloads its list.
using GoodsImport = std::function<bool(QWidget* parent, GoodsImportKind kind, const QString& classSn)>;
GoodsImport& goodsImport();

}  // namespace masterdata
