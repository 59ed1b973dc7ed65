#pragma once
// Internal parts of the data grid: the banded header and the footer.
#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QValidator>
#include <QWidget>
#include <functional>

namespace platform::grid {

class DataGrid;

// The footer summaries' style: red text, Tahoma 8 pt.
QFont summaryFont();
QColor summaryColor();

// A horizontal header that can show band captions above groups of columns.  Columns of one
// band that stand side by side share one band cell; a column without a band fills the
// whole height.
class BandedHeader : public QHeaderView {
  Q_OBJECT
 public:
  explicit BandedHeader(QWidget* parent = nullptr);
  void setBanded(bool on);
  bool banded() const { return banded_; }
  std::function<QString(int logical)> bandOf;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

 private:
  bool banded_ = false;
};

// The row of summaries under the grid's columns, aligned with the header's sections.
class GridFooter : public QWidget {
  Q_OBJECT
 public:
  explicit GridFooter(DataGrid* grid);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  DataGrid* grid_;
};

// Lets through what can still become a decimal number ("", "-", "1.", "-0.5"); anything
// else (letters, a second point, spaces) is refused as it is typed or pasted.
class NumberTextValidator : public QValidator {
  Q_OBJECT
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
};

// The cell editor of editable columns: a line edit that takes numbers only.  The model gets
// the text when the cell is left, and only when it was changed and reads as a number (or is
// empty).
class NumberCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 protected:
  // A number typed into a cell and a function key or accelerator pressed at once (F5 saves):
  // the cell takes the number first, then the key goes on to the screen.
  bool eventFilter(QObject* editor, QEvent* event) override;
};

}  // namespace platform::grid
