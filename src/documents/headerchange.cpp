#include "documents/headerchange.h"

#include "documents/draftlines.h"

namespace documents {

QString numberForDate(const docs::DocumentKind& kind, const QString& storedNumber, const QString& storedDate,
                      const QString& date) {
  if (date == storedDate.left(10)) return storedNumber;
  return DraftLines::freeNumber(kind, date);
}

QString futureDateQuestion(const QString& date, const QString& today) {
  if (date <= today) return {};
  return QStringLiteral("您选择的日期：") + date + QStringLiteral("，\r\n\r\n大于计算机的当前日期：") + today +
         QStringLiteral("，\r\n\r\n确认继续吗？");
}

int preselectStored(QList<KeyedItem>& items, const QString& storedKey, const QString& storedName) {
  if (storedKey.isEmpty() && storedName.isEmpty()) return -1;
  for (int i = 0; i < items.size(); ++i)
    if (items[i].text == storedName && (storedKey.isEmpty() || items[i].key == storedKey)) return i;
  for (int i = 0; i < items.size(); ++i)
    if (!storedKey.isEmpty() && items[i].key == storedKey) return i;
  items.append({storedKey, storedName});
  return static_cast<int>(items.size()) - 1;
}

}  // namespace documents
