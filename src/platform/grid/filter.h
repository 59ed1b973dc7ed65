#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

// A row filter built by code, as the list screens set it on their grids: conditions on
// fields, joined with AND or OR, with nested groups.  It filters the rows a grid already
// holds (the query is not run again) and can be shown as a text ("(kh_name LIKE '%张%') OR
// (kh_jm LIKE '%Z%')") for prints that want the same rows.
namespace platform::grid {

class GridFilter {
 public:
  enum class Op {
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Like,        // "%" any run of characters, "_" one character
    NotLike,
    Contains,    // Like with "%" on both sides of the value
    BeginsWith,  // Like with "%" after the value
    ContainsText,  // the value occurs in the text as typed: its "%" and "_" are themselves
    IsEmpty,     // NULL or empty text
    IsNotEmpty,
  };
  enum class Join { And, Or };

  GridFilter() = default;
  explicit GridFilter(Join join) : join_(join) {}

  void clear();
  bool isEmpty() const { return items_.isEmpty(); }
  Join join() const { return join_; }
  // Case-insensitive comparison of texts (numbers compare as numbers either way).
  GridFilter& setCaseInsensitive(bool on) {
    caseInsensitive_ = on;
    return *this;
  }
  bool caseInsensitive() const { return caseInsensitive_; }

  // Adds a condition on a field.
  GridFilter& add(const QString& field, Op op, const QVariant& value = {});
  // Adds a nested group (its own join; the case option of this filter applies).
  GridFilter& add(const GridFilter& group);

  // The fields the conditions name (for checking them against a grid's fields).
  QStringList fields() const;

  // True when the row passes.  `valueOf` returns a field's value in the row.
  using ValueOf = std::function<QVariant(const QString& field)>;
  bool matches(const ValueOf& valueOf) const;

  // The filter as a condition text; "" for an empty filter.
  QString text() const;

  // Wildcard match of LIKE ("%" and "_"), case-sensitive unless told.
  static bool like(const QString& text, const QString& pattern, bool caseInsensitive);

 private:
  struct Item {
    QString field;
    Op op = Op::Equal;
    QVariant value;
    std::shared_ptr<GridFilter> group;
  };
  bool matchItem(const Item& item, const ValueOf& valueOf) const;

  Join join_ = Join::And;
  bool caseInsensitive_ = false;
  QList<Item> items_;
};

}  // namespace platform::grid
