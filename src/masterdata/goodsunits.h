#pragma once
#include <QList>
#include <QString>

#include "masterdata/goods.h"

// Auxiliary units (jxc_goodsdw) and extra barcodes (jxc_goodstm) of a goods, and their
// staging rows (jxc_goodsdwtmp, jxc_goodstmp, g_sn "-1", under the operator's login name)
// while the goods is being added.  The four modes of their dialogs; the duplicate rules.  A
// staged unit is compared with the operator's own staged units only (another operator's are
// another goods'); a staged barcode with every operator's, since a barcode names one goods.
namespace masterdata::goodsunits {

enum class Mode {
  StagedAdd,     // "spxxgl_add": a new staging row
  StagedModify,  // "spxxgl_modi": the current staging row
  RealAdd,       // "spxxgl_add2": a new row of the goods being modified
  RealModify,    // "spxxgl_modi2": the current row of the goods
};
inline bool isStaged(Mode m) { return m == Mode::StagedAdd || m == Mode::StagedModify; }
inline bool isAdding(Mode m) { return m == Mode::StagedAdd || m == Mode::RealAdd; }

// Where a unit or barcode dialog works: the row (modify modes), the goods being modified
// (real modes) and what the goods dialog shows as the base unit and the main barcode.
struct Context {
  Mode mode = Mode::StagedAdd;
  qint64 rowId = 0;
  QString goodsCode;
  QString baseUnit;
  QString mainBarcode;
};

struct UnitRow {
  qint64 id = 0;
  QString unit;
  double factor = 1;
  QString barcode;
  goods::Prices prices;
};
struct BarcodeRow {
  qint64 id = 0;
  QString barcode;
  QString note;
};

// The operator's staging rows, or the goods' own rows, by id.
QList<UnitRow> units(bool staged, const QString& goodsCode = {});
QList<BarcodeRow> barcodes(bool staged, const QString& goodsCode = {});
// Empties the operator's staging rows (the add dialog opens and saves with none).
void clearStaging();

// Saves the unit in the context's mode; the refusal or "" (SaveResult.code empty).
SaveResult saveUnit(const Context& context, const UnitRow& row);
SaveResult saveBarcode(const Context& context, const BarcodeRow& row);

// Deletes a row; a real unit's goods then gets its second unit again.
void deleteUnit(bool staged, qint64 id, const QString& goodsCode = {});
void deleteBarcode(bool staged, qint64 id);

}  // namespace masterdata::goodsunits
