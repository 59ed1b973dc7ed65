/*
 * Cuts a scanned text down to its barcode: "690，red" gives "690".
 */
#include "documents/scancode.h"

namespace documents {

QString barcodeOfScan(const QString& scanned) {
  // An ASCII comma does not cut; it stays in the code.
  const int comma = scanned.indexOf(QChar(0xFF0C));  // "，"
  return (comma >= 0 ? scanned.left(comma) : scanned).trimmed();
}

}  // namespace documents
