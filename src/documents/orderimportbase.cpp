#include "documents/orderimportbase.h"

namespace documents {

QString wholeOrderQuestion(const DraftLines& draft) {
  return draft.lineCount() > 0 ? QStringLiteral("当前单据已有商品，整单导入将替换这些商品，确认吗？") : QString();
}

}  // namespace documents
