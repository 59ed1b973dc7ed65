// The reader of the old binary workbook format, through freexl.
#include <freexl.h>

#include <QFile>

#include "platform/excel/backend.h"

namespace platform::excel {

namespace {

class XlsBackend : public WorkbookBackend {
 public:
  explicit XlsBackend(const QString& path) {
    checkXlsStructure(path);
    const int rc = freexl_open(QFile::encodeName(path).constData(), &handle_.h);
    if (rc != FREEXL_OK) {
      // A compound file without a workbook stream is some other Office document.
      if (rc == FREEXL_BIFF_WORKBOOK_NOT_FOUND) throw WorkbookError(WorkbookError::Kind::NotWorkbook, notWorkbookMessage());
      if (rc == FREEXL_INSUFFICIENT_MEMORY) throw WorkbookError(WorkbookError::Kind::TooLarge, tooLargeMessage());
      throw WorkbookError(WorkbookError::Kind::Damaged, damagedMessage());
    }
    unsigned int info = 0;
    if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
      throw WorkbookError(WorkbookError::Kind::Encrypted, encryptedMessage());
    unsigned int count = 0;
    if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) damaged();
    for (unsigned int i = 0; i < count && i < 65535; ++i) {
      const char* name = nullptr;
      if (freexl_get_worksheet_name(handle_, static_cast<unsigned short>(i), &name) != FREEXL_OK) damaged();
      names_ << QString::fromUtf8(name ? name : "");
    }
  }

  QStringList sheetNames() const override { return names_; }

  SheetData readSheet(int index) override {
    if (freexl_select_active_worksheet(handle_, static_cast<unsigned short>(index)) != FREEXL_OK) damaged();
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(handle_, &rows, &cols) != FREEXL_OK) damaged();
    SheetBuilder builder;
    for (unsigned int r = 0; r < rows && r < unsigned(kMaxSheetRows); ++r) {
      for (unsigned short c = 0; c < cols; ++c) {
        FreeXL_CellValue v;
        if (freexl_get_cell_value(handle_, r, c, &v) != FREEXL_OK) continue;
        builder.add(int(r), int(c), value(v));
      }
    }
    return builder.take(names_.at(index));
  }

 private:
  [[noreturn]] static void damaged() { throw WorkbookError(WorkbookError::Kind::Damaged, damagedMessage()); }

  static QVariant value(const FreeXL_CellValue& v) {
    switch (v.type) {
      case FREEXL_CELL_INT:
        return double(v.value.int_value);
      case FREEXL_CELL_DOUBLE:
        return v.value.double_value;
      case FREEXL_CELL_TEXT:
      case FREEXL_CELL_SST_TEXT:
        return v.value.text_value ? QVariant(QString::fromUtf8(v.value.text_value)) : QVariant();
      case FREEXL_CELL_DATE:
      case FREEXL_CELL_DATETIME:
      case FREEXL_CELL_TIME: {
        // freexl gives "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS": the system's own forms.
        QString t = v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString();
        if (t.endsWith(QLatin1String(" 00:00:00"))) t.chop(9);
        return t.isEmpty() ? QVariant() : QVariant(t);
      }
      default:
        return QVariant();
    }
  }

  // Closed however construction ends (freexl wants a close even after a failed open).
  struct Handle {
    const void* h = nullptr;
    ~Handle() {
      if (h) freexl_close(h);
    }
    operator const void*() const { return h; }
  };
  Handle handle_;
  QStringList names_;
};

}  // namespace

std::unique_ptr<WorkbookBackend> openXls(const QString& path) { return std::make_unique<XlsBackend>(path); }

}  // namespace platform::excel
