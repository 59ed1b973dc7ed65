#pragma once
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

class QAbstractItemView;

// Dragging rows between the bill editor's grids: a candidate carries its goods code onto the
// bill, a bill line carries its id back onto the candidates.  The payload lives only while
// the drag does.
namespace processing::ui {

inline const QString kGoodsCodeMime = QStringLiteral("application/x-verinto-goods-code");
inline const QString kBillLineMime = QStringLiteral("application/x-verinto-bill-line");

class BillDrag : public QObject {
  Q_OBJECT
 public:
  using Payload = std::function<QString()>;      // the dragged row's text ("" for none)
  using Dropped = std::function<void(const QString&)>;
  explicit BillDrag(QObject* parent) : QObject(parent) {}
  // Rows of `view` can be dragged with the mime type, carrying what `payload` answers.
  void dragFrom(QAbstractItemView* view, const QString& mime, Payload payload);
  // `view` takes drops of the mime type and hands their text to `dropped`.
  void dropOnto(QAbstractItemView* view, const QString& mime, Dropped dropped);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Source {
    QObject* viewport;
    QString mime;
    Payload payload;
  };
  struct Target {
    QObject* viewport;
    QString mime;
    Dropped dropped;
  };
  std::vector<Source> sources_;
  std::vector<Target> targets_;
  QPoint pressed_;
  bool armed_ = false;
};

}  // namespace processing::ui
