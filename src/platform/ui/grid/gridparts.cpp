/*
 * Draws a grid's band captions above its column headers and its summary row below, and edits cells
 * as numbers. In banded mode the header asks for double height; the base class paints banded
 * columns into the lower half, then paintEvent lays the captions over the upper half. The footer
 * stores no geometry or text: it reads sections, scroll position and summaries from the grid as it
 * paints, so it has to be repainted when those change. An edited value goes from the model's
 * EditRole into a line edit, past the validator, and back through setData.
 */
#include "platform/ui/grid/gridparts.h"

#include <QKeyEvent>

#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOptionHeader>
#include <QTableView>

#include "platform/grid/numberformat.h"
#include "platform/numbers.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/gridmodel.h"

namespace platform::grid {

QFont summaryFont() {
  QFont f(QStringLiteral("Tahoma"));
  f.setPointSize(8);
  return f;
}

QColor summaryColor() { return QColor(Qt::red); }

// ---------------------------------------------------------------------------
BandedHeader::BandedHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setSectionsClickable(true);
  setSectionsMovable(true);
  setHighlightSections(false);
  setSortIndicatorShown(true);
  setSortIndicator(-1, Qt::AscendingOrder);
  setDefaultAlignment(Qt::AlignCenter);
}

void BandedHeader::setBanded(bool on) {
  if (banded_ == on) return;
  banded_ = on;
  updateGeometry();
  viewport()->update();
}

QSize BandedHeader::sizeHint() const {
  QSize s = QHeaderView::sizeHint();
  if (banded_) s.setHeight(s.height() * 2);
  return s;
}

// With a height of 45 the column caption starts at 45 / 2 = 22, and paintEvent gives the band rows
// 0 to 21, so both must halve in the same way to meet without a gap.
void BandedHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  if (banded_ && bandOf && !bandOf(logicalIndex).isEmpty()) {
    QHeaderView::paintSection(painter, rect.adjusted(0, rect.height() / 2, 0, 0), logicalIndex);
    return;
  }
  QHeaderView::paintSection(painter, rect, logicalIndex);
}

void BandedHeader::paintEvent(QPaintEvent* event) {
  QHeaderView::paintEvent(event);
  if (!banded_ || !bandOf) return;
  QPainter painter(viewport());
  const int half = viewport()->height() / 2;
  int v = 0;
  // Walks the sections in visual order, because the user can move them: when columns of band A are
  // parted by one of band B, A's caption is drawn twice.
  while (v < count()) {
    const int logical = logicalIndex(v);
    const QString band = isSectionHidden(logical) ? QString() : bandOf(logical);
    if (band.isEmpty()) {
      ++v;
      continue;
    }
    // Extend over the neighbours of the same band (hidden columns do not break a band).
    int left = sectionViewportPosition(logical);
    int right = left + sectionSize(logical);
    int w = v + 1;
    for (; w < count(); ++w) {
      const int l = logicalIndex(w);
      if (isSectionHidden(l)) continue;
      if (bandOf(l) != band) break;
      // Only visible sections move the right edge, so a run of A, hidden A, A, B ends where the
      // last visible A ends.
      right = sectionViewportPosition(l) + sectionSize(l);
    }
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = QRect(left, 0, right - left, half);
    opt.text = band;
    opt.textAlignment = Qt::AlignCenter;
    opt.position = QStyleOptionHeader::Middle;
    opt.sortIndicator = QStyleOptionHeader::None;
    opt.state |= QStyle::State_Enabled;
    style()->drawControl(QStyle::CE_Header, &opt, &painter, this);
    v = w;
  }
}

// ---------------------------------------------------------------------------
GridFooter::GridFooter(DataGrid* grid) : QWidget(grid), grid_(grid) {
  setFont(summaryFont());
  // Qt does not clear the background of an opaque widget, so paintEvent has to fill the whole rect
  // first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize GridFooter::sizeHint() const { return QSize(100, QFontMetrics(summaryFont()).height() + 8); }

void GridFooter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  QTableView* view = grid_->view();
  QHeaderView* header = view->horizontalHeader();
  GridModel* model = grid_->model();
  // Section positions count from the header's viewport, not from the footer: with a frame of 1 and
  // row headers 30 wide, a section at 100 is drawn at 131.
  const int x0 = view->frameWidth() + (view->verticalHeader()->isVisible() ? view->verticalHeader()->width() : 0);
  const int viewportRight = x0 + view->viewport()->width();
  p.setClipRect(QRect(x0, 0, viewportRight - x0, height()));
  p.setFont(summaryFont());
  const QColor border = palette().color(QPalette::Mid);
  for (int v = 0; v < header->count(); ++v) {
    const int logical = header->logicalIndex(v);
    if (header->isSectionHidden(logical)) continue;
    const int x = x0 + header->sectionViewportPosition(logical);
    const int w = header->sectionSize(logical);
    if (x + w < x0 || x > viewportRight) continue;
    const QRect cell(x, 1, w - 1, height() - 3);
    const QString text = grid_->footerTextNow(logical);
    if (text.isEmpty()) continue;
    p.setPen(border);
    p.drawRect(cell.adjusted(1, 0, -1, 0));
    p.setPen(summaryColor());
    const bool numeric = isNumericKind(model->columns().at(logical).kind);
    p.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignVCenter | (numeric ? Qt::AlignRight : Qt::AlignLeft), text);
  }
}

// ---------------------------------------------------------------------------
// Numbers-only cell editing

QValidator::State NumberTextValidator::validate(QString& input, int&) const {
  static const QRegularExpression partial(QStringLiteral("^-?\\d*\\.?\\d*$"));
  const QString t = input.trimmed();
  if (!partial.match(t).hasMatch()) return Invalid;
  double d = 0;
  // Text that fits the pattern but that readNumber refuses may stay while typing, yet is not
  // acceptable, so setModelData will not store it.
  return t.isEmpty() || readNumber(t, &d) ? Acceptable : Intermediate;
}

QWidget* NumberCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QStringLiteral("cellEditor"));
  edit->setValidator(new NumberTextValidator(edit));
  edit->setFrame(false);
  edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return edit;
}

void NumberCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const QVariant v = index.data(Qt::EditRole);
  double d = 0;
  const QString text = v.isNull() ? QString() : readNumber(v, &d) ? generalNumberText(d) : QString();
  // setText also resets the modified flag, so an editor opened and left untouched writes nothing
  // back, even where a non-numeric value was shown as empty.
  static_cast<QLineEdit*>(editor)->setText(text);
}

void NumberCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  auto* edit = static_cast<QLineEdit*>(editor);
  if (!edit->hasAcceptableInput() || !edit->isModified()) return;
  // The validator judges trimmed text, so outer blanks are cut here too; an emptied cell reaches
  // the model as an empty string.
  model->setData(index, edit->text().trimmed(), Qt::EditRole);
}

bool NumberCellDelegate::eventFilter(QObject* object, QEvent* event) {
  // Qt sends ShortcutOverride before it looks for a matching shortcut, and a matched shortcut
  // brings no KeyPress, so the value must be committed at this earlier event.
  if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool screenKey = (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35) || (key->modifiers() & Qt::AltModifier);
    if (auto* editor = qobject_cast<QWidget*>(object); editor && screenKey) {
      emit commitData(editor);
      // A key that reaches the screen closes the cell; a shortcut leaves it to its owner.
      if (event->type() == QEvent::KeyPress) emit closeEditor(editor, QAbstractItemDelegate::NoHint);
      return false;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace platform::grid
