#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "masterdata/masterlist.h"

// The four attribute lists whose names goods records keep as text: units (jxc_dw), colours
// (jxc_color), specs (jxc_ggxh) and shelf places (jxc_hjxx).  One design, told apart by an
// `Attribute` description; nothing refers to an entry by its code, so a delete leaves the
// goods' texts as they are.
namespace masterdata::attributes {

enum class Attribute { Units, Colours, Specs, ShelfPlaces };

struct Info {
  QString table, codeColumn, nameColumn;
  bool newestFirst = true;      // list and combo order: id descending, shelf places ascending
  QString firstComboItem;       // "增加新单位..." for units
  int nameLength = 32;          // what the add dialog takes
  QString emptyNameText;        // "单位名称必须填写！"
  QString deleteQuestion;
};
const Info& info(Attribute attribute);

// The built-in shelf place: never deleted.
inline const QString kBuiltInShelf = QStringLiteral("100001");

struct Entry {
  QString code;
  QString name;
};
// The entries in the list's order.
QList<Entry> entries(Attribute attribute);
// The list screen's rows: id, code and name (shelf places also hj_wz, hj_flag), in the
// list's order.
QString listSql(Attribute attribute);
// The items of the goods dialogs' combo: the first item (units) then the names in order.
QStringList comboItems(Attribute attribute);

// Adds an entry under the next code with the trimmed, cleaned name (no duplicate check).
SaveResult addEntry(Attribute attribute, const QString& name);
// The refusal of deleting the entry (the built-in shelf place), "" when it may go.
QString deleteRefusal(Attribute attribute, const QString& code);
QString deleteEntry(Attribute attribute, const QString& code);

}  // namespace masterdata::attributes
