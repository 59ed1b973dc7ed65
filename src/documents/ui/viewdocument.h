#pragma once
#include <QString>

#include "documents/documentview.h"

class QWidget;

namespace documents::ui {

// "查看单据" of the report and ledger lists: the preview of the stored document `number` on
// the form documentView gives, after the template chooser where the kind offers it (a
// chooser closed without a choice shows nothing).  False when nothing was prepared: a number
// without form, no choice, or no stored document (the operator was told).
bool viewDocument(const QString& number, const DocumentViewOptions& options, QWidget* parent);

}  // namespace documents::ui
