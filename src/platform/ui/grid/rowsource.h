#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <utility>

// Where a grid's rows come from: a forward-only walk over named fields.
namespace platform::grid {

class RowSource {
 public:
  virtual ~RowSource() = default;
  virtual int fieldCount() const = 0;
  virtual QString fieldName(int index) const = 0;
  // Moves to the next row; false after the last.
  virtual bool next() = 0;
  virtual QVariant value(int index) const = 0;
};

// Rows held in memory (tests, previews, computed lists).
class VectorRowSource : public RowSource {
 public:
  VectorRowSource(QStringList fields, QList<QVariantList> rows) : fields_(std::move(fields)), rows_(std::move(rows)) {}
  int fieldCount() const override { return int(fields_.size()); }
  QString fieldName(int index) const override { return fields_.value(index); }
  bool next() override { return ++pos_ < rows_.size(); }
  QVariant value(int index) const override { return rows_.at(pos_).value(index); }

 private:
  QStringList fields_;
  QList<QVariantList> rows_;
  qsizetype pos_ = -1;
};

// Adapts any query type with fieldCount(), fieldName(i), next() and value(i) — the data
// module's Query among them — without this layer knowing the database layer.  It either
// borrows a query the screen keeps (and must not touch while the grid reads it) or owns one.
template <class Q>
class QueryRowSource : public RowSource {
 public:
  explicit QueryRowSource(Q& borrowed) : q_(&borrowed) {}
  explicit QueryRowSource(std::unique_ptr<Q> owned) : owned_(std::move(owned)), q_(owned_.get()) {}
  int fieldCount() const override { return q_->fieldCount(); }
  QString fieldName(int index) const override { return q_->fieldName(index); }
  bool next() override { return q_->next(); }
  QVariant value(int index) const override { return q_->value(index); }

 private:
  std::unique_ptr<Q> owned_;
  Q* q_;
};

}  // namespace platform::grid
