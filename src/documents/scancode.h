#pragma once
#include <QString>

// What a scanner sends into an entry screen's barcode panel.
namespace documents {

// The code a scanned text stands for: the text before a full-width comma (scanners that send
// "code，remark"), trimmed.
QString barcodeOfScan(const QString& scanned);

}  // namespace documents
