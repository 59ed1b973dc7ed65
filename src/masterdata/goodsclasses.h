#pragma once
#include <QList>
#include <QStringList>
#include <QString>
#include <optional>

// The goods class tree (jxc_goodsclass): a key/parent-key tree under the display root "所有类别"
// (key 1), each class with its hierarchical code gc_sn (a top-level class four digits, each
// level below three more) and its class id gc_cid, the key it was created with.  The tree
// widgets only show the rows and call these routines; each change is one transaction.
namespace masterdata::goodsclasses {

inline constexpr qint64 kRootKey = 1;
// The seeded default class: never deleted.
inline const QString kDefaultClassCode = QStringLiteral("1000");
// A class whose code is this long gets no sub-class (five levels below the root).
inline constexpr int kDeepestCodeLength = 16;
// The name a created class starts with.
inline const QString kNewClassName = QStringLiteral("新类别");

struct ClassRow {
  qint64 id = 0;
  qint64 key = 0;     // gc_key
  qint64 parent = 0;  // gc_pid; 0 for the root
  qint64 classId = 0; // gc_cid
  QString code;       // gc_sn; "" for the root
  QString name;
  QString shortCode;  // gc_jm
  bool isRoot() const { return parent == 0; }
};

// Every row by key, the root first.
QList<ClassRow> allClasses();
std::optional<ClassRow> classByKey(qint64 key);
std::optional<ClassRow> classByCode(const QString& code);

// The key a new class gets when the largest stored key is `largest`: one above it, never a
// multiple of 10 above 10 (a class id is right-padded to three digits in goods codes, so
// 2, 20 and 200 would share a prefix).
qint64 nextClassKey(qint64 largest);

struct CreateResult {
  QString refusal;
  ClassRow row;
  bool created() const { return refusal.isEmpty(); }
};
// Adds the class "新类别" under the class of key `parentKey` (the root for a top-level class)
// with its code, short code and class id.  Refused when the parent is at the deepest level,
// and when its serial range is used up (900 sub-classes, 9000 top-level classes).
CreateResult createClass(qint64 parentKey);

// Renames a class (not the root); the short code follows.  Empty and repeated names are
// stored as they are; a control character or more than 64 characters is refused.
QString renameClass(qint64 key, const QString& name);

// The refusal of deleting a class: the root and the default class; a class whose branch
// holds goods.  "" when it may go.
QString deleteRefusal(qint64 key);
// Deletes the class and every class below it when deleteRefusal still allows it.
QString deleteClass(qint64 key);

// The find box: the first class below the root whose short code or name begins with the
// text (letter case of the short code ignored).
std::optional<ClassRow> findClass(const QString& text);

// Where a moved class goes relative to the target class.
enum class MoveMode { Under, NextSibling, PreviousSibling };
// The captions of the modes, in the order of MoveMode.
QStringList moveModeCaptions();
inline const QString kMovedText = QStringLiteral("类别移动成功！");

struct MoveResult {
  QString refusal;
  QString newCode;  // the moved class's code after the move
  bool moved() const { return refusal.isEmpty(); }
};
// Moves the class of key `movedKey`, with its branch, under the class of key `targetKey` or
// right after or before it among its siblings.  Sibling moves shift the keys between the old
// and the new place by one so the moved class sorts where it was put; the class and its branch
// get new codes and the goods follow them.  Refused for the root, a target equal to the class
// or inside its branch, a sibling of the root, and a branch that would end up too deep.  One
// transaction: a failure leaves the tree and the goods as they were.
MoveResult moveClass(qint64 movedKey, qint64 targetKey, MoveMode mode);

}  // namespace masterdata::goodsclasses
