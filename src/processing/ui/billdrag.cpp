/*
 * Starts drags that carry a row's text and hands dropped text to a callback. One object is the
 * event filter on each registered viewport; dragFrom and dropOnto fill the two lists it searches
 * by viewport. A left press arms it, enough movement starts the drag, and a drop with the right
 * mime type ends in the target's callback.
 */
#include "processing/ui/billdrag.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace processing::ui {

void BillDrag::dragFrom(QAbstractItemView* view, const QString& mime, Payload payload) {
  // Mouse and drop events of an item view arrive at its viewport, so the filter sits there and not
  // on the view.
  view->viewport()->installEventFilter(this);
  sources_.push_back({view->viewport(), mime, std::move(payload)});
}

void BillDrag::dropOnto(QAbstractItemView* view, const QString& mime, Dropped dropped) {
  view->viewport()->setAcceptDrops(true);
  view->viewport()->installEventFilter(this);
  targets_.push_back({view->viewport(), mime, std::move(dropped)});
}

bool BillDrag::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      // Another button disarms. The press itself goes on to the view, which can still select the
      // row.
      armed_ = e->button() == Qt::LeftButton;
      pressed_ = e->position().toPoint();
      break;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (!armed_ || !(e->buttons() & Qt::LeftButton) ||
          (e->position().toPoint() - pressed_).manhattanLength() < QApplication::startDragDistance())
        break;
      // Disarmed before the payload is asked, so one press starts at most one drag, even when the
      // payload is empty.
      armed_ = false;
      for (const Source& s : sources_) {
        if (s.viewport != watched) continue;
        const QString text = s.payload();
        if (text.isEmpty()) break;
        auto* drag = new QDrag(watched);
        auto* data = new QMimeData;
        data->setData(s.mime, text.toUtf8());
        // The drag owns the mime data, and Qt deletes the drag itself after exec.
        drag->setMimeData(data);
        drag->exec(Qt::MoveAction | Qt::CopyAction);
        return true;
      }
      break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
      auto* e = static_cast<QDropEvent*>(event);
      for (const Target& t : targets_) {
        if (t.viewport != watched) continue;
        if (!e->mimeData()->hasFormat(t.mime)) {
          // The refusal is also consumed, so the view's own drop handling never sees a foreign
          // mime type.
          e->ignore();
          return true;
        }
        e->acceptProposedAction();
        if (event->type() == QEvent::Drop) t.dropped(QString::fromUtf8(e->mimeData()->data(t.mime)));
        return true;
      }
      break;
    }
    default: break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace processing::ui
