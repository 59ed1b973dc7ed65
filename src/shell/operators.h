#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Operators: the people who sign in to an account set (table jxc_admin).  Names are stored
// trimmed and passed through sanitizeName, and refused when they hold control characters,
// clean down to nothing or exceed the column's 32 characters.  Passwords are trimmed of
// surrounding blanks but never sanitised (the login compares exactly what was typed) and
// stored as salted hashes, an empty password as the empty text.
namespace operators {

// The built-in system administrator's operator code.
inline const QString kBuiltInOperator = QStringLiteral("100001");

struct OperatorRow {
  qint64 id = 0;
  QString sn;        // a_sn
  QString name;      // a_name
  QString roleSn;    // r_sn
  QString roleName;  // r_name of the role
  double zreoje = 0; // a_zreoje, largest amount the operator may round off
  bool pos = false;  // a_pos
  bool disabled = false;  // a_jy
};

// The operators list: enabled operators first, each group in the order of entry;
// operators whose role row is missing are not listed.
QList<OperatorRow> listOperators();
std::optional<OperatorRow> operatorById(qint64 id);

// Whether a row matches the search key (trimmed, passed through sanitizeInput): its name
// or its code contains the key, without regard to case.  An empty key matches every row.
bool matchesSearch(const OperatorRow& row, const QString& key);

// What the add and modify dialogs hand over.
struct OperatorEntry {
  QString name;
  QString roleSn;
  QString password;
  QString passwordAgain;
  double zreoje = 0;
  bool pos = false;
  bool disabled = false;
};

// The refusal of a negative rounding amount: an amount the operator may round off is
// never below nothing.
QString zreojeRefusal();

// Adds an operator.  Returns the refusal shown to the operator, or "" when stored.
QString addOperator(const OperatorEntry& entry);

// Modifies the operator of row `id`.  An empty password entry keeps the stored password.
// The built-in administrator keeps his role and is never disabled.  A changed name
// follows into the warehouses' operator lists and, for the signed-in operator, into the
// session.  Returns the refusal, or "" when stored; an operator deleted meanwhile by another
// workstation is reported, never stored.
QString modifyOperator(qint64 id, const OperatorEntry& entry);

// The refusal of deleting an operator, tested in order: business entered under his name,
// the built-in administrator, the signed-in operator himself.  "" when he may be deleted.
QString deleteRefusal(const OperatorRow& row);
void deleteOperator(const OperatorRow& row);

// The copy buffer of the operators screen.
struct CopyBuffer {
  bool set = false;
  QString name;      // "复制 " + the copied operator's name
  QString roleSn;
  QString password;  // stored form
  double zreoje = 0;
};
CopyBuffer copyOperator(const OperatorRow& row);
// Appends a copy under the next operator code, named the buffered name followed by that
// code.  Returns the refusal, or "" when stored (the new code in `newCode`).
QString pasteOperator(const CopyBuffer& buffer, QString* newCode = nullptr);

// Replaces the entry `oldName` of a warehouse's operator list ("admin,张三,") by
// `newName`; other entries, even those containing the old name, stay as they are.
QString renameInOperatorList(const QString& list, const QString& oldName, const QString& newName);

// Changes the signed-in operator's own password.  Returns true when it was changed;
// `message` receives the text to show (the refusal or "密码修改成功！").
bool changeOwnPassword(const QString& current, const QString& newPassword, const QString& newPasswordAgain,
                       QString* message);

// The stored form of a password entry.
QString storedPassword(const QString& entry);

}  // namespace operators
