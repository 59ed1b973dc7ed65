#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The barcode label queue (jxc_tm: goods code and number of labels) and the label lines
// of a print (jxc_txm: one row per label).
namespace labels {

struct QueueRow {
  qint64 id = 0;
  QString goodsSn;
  QString goodsName;
  QString barcode;     // g_sptm
  double retailPrice = 0;  // g_sj
  double count = 0;    // tm_sl
};

// The queue in the order of entry (goods that no longer exist are not listed).
QList<QueueRow> queue();

struct GoodsRow {
  QString sn;
  QString name;
  QString initials;  // g_jm
  QString barcode;
  double retailPrice = 0;
};

// The goods the list offers: enabled goods with a barcode, without the balancing goods.
QList<GoodsRow> pickableGoods();
// Whether a goods row matches the typed text: its name, initials, code or barcode
// contains the trimmed text, without regard to case.  An empty text matches every row.
bool goodsMatches(const GoodsRow& row, const QString& typed);

enum class QueueResult {
  Queued,        // a new queue row
  Accumulated,   // added to the goods' queued number
  NoEntry,       // "请输入商品编号！"
  UnknownGoods,  // "系统中没有所查询的商品，请核对后输入！"
  Declined,      // the operator did not want to add to the queued number
};

// Queues `count` labels of the goods whose code is typed.  Goods already queued are
// added to after the operator agrees.  The refusals are shown to the operator.
QueueResult queueGoods(const QString& typedCode, int count);

// Sets the number of labels of a queue row; a number below 0 is refused (the refusal is
// returned, "" when stored).
QString setCount(qint64 queueId, int count);

// Takes the goods off the queue.
void removeGoods(const QString& goodsSn);

// The labels of one print: one row per label, in queue order, holding the barcode
// (tm_code) and every column of the goods.
struct LabelPrint {
  QStringList columns;
  QList<QStringList> rows;
  QStringList skipped;  // codes of queued goods without a barcode
};

// Prepares a print: refills jxc_txm with one row per label and returns the label rows.
// Goods are matched by their code; goods without a barcode print nothing and are named
// in `skipped`; a number of 0 prints nothing.  The queue stays as it is.
LabelPrint prepareLabels();

// The notice naming the queued goods that have no barcode.
QString skippedNotice(const QStringList& skipped);

}  // namespace labels
