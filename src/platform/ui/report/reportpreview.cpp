/*
 * Turns a loaded report into pages and sends them to a preview window, a printer, a PDF or picture
 * files. The report calls render once and work on the finished document; preview and printing
 * share the same printer setup and painting call. The preview holds the document by reference, so
 * the document must outlive the modal dialog.
 */
#include "platform/ui/report/reportpreview.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>

#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/ui/modalhost.h"

namespace platform {

void preparePrinter(QPrinter& printer, const report::ReportDocument& doc) {
  printer.setFullPage(true);
  printer.setPageLayout(doc.pageLayout());
  // The document name is what the print queue shows; without a title the printer keeps its own.
  if (!doc.title.isEmpty()) printer.setDocName(doc.title);
}

// A document without pages is refused before anything is painted on the printer.
bool printDocument(const report::ReportDocument& doc, QPrinter& printer) {
  if (doc.pageCount() == 0) return false;
  return report::paintDocument(printer, doc);
}

namespace {

// Returns an empty string on cancel, and value(0) gives the same for an empty selection, so
// callers need just one test.
QString askSaveFile(QWidget* parent, const QString& caption, const QString& defaultName, const QString& filter) {
  QFileDialog dialog(parent, caption, QDir(paths::root()).filePath(defaultName), filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Qt's own dialog takes its texts from the application's installed translations rather than from
  // the desktop.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setObjectName(QStringLiteral("dlgExportFile"));
  if (showModal(&dialog) != QDialog::Accepted) return {};
  return dialog.selectedFiles().value(0);
}

QString defaultBaseName(const report::ReportDocument& doc) {
  return doc.title.isEmpty() ? QStringLiteral("报表") : doc.title;
}

}  // namespace

bool exportDocumentPdf(const report::ReportDocument& doc, QWidget* parent) {
  QString file = askSaveFile(parent, QStringLiteral("导出PDF"), defaultBaseName(doc) + QStringLiteral(".pdf"),
                             QStringLiteral("PDF 文件 (*.pdf)"));
  if (file.isEmpty()) return false;
  // "a.PDF" stays as it is, "a" becomes "a.pdf" and "a.txt" becomes "a.txt.pdf".
  if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) file += QStringLiteral(".pdf");
  if (!report::exportPdf(doc, file)) {
    info(QStringLiteral("导出失败：") + QDir::toNativeSeparators(file));
    return false;
  }
  return true;
}

bool exportDocumentImages(const report::ReportDocument& doc, QWidget* parent) {
  QString file = askSaveFile(parent, QStringLiteral("导出图片"), defaultBaseName(doc) + QStringLiteral(".png"),
                             QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp)"));
  if (file.isEmpty()) return false;
  const QString suffix = QFileInfo(file).suffix().toLower();
  // An ending outside the four formats is kept as part of the name: "a.v2" becomes "a.v2.png",
  // while "a.JPG" passes because the suffix was lowered first.
  if (suffix != QLatin1String("png") && suffix != QLatin1String("jpg") && suffix != QLatin1String("jpeg") &&
      suffix != QLatin1String("bmp"))
    file += QStringLiteral(".png");
  // An empty result from exportImages is what counts as failure here.
  if (report::exportImages(doc, file).isEmpty()) {
    info(QStringLiteral("导出失败：") + QDir::toNativeSeparators(file));
    return false;
  }
  return true;
}

bool previewDocument(const report::ReportDocument& doc, QWidget* parent) {
  if (doc.pageCount() == 0) return false;
  QPrinter printer(QPrinter::HighResolution);
  preparePrinter(printer, doc);
  QPrintPreviewDialog dialog(&printer, parent);
  dialog.setObjectName(QStringLiteral("dlgReportPreview"));
  dialog.setWindowTitle(doc.title.isEmpty() ? QStringLiteral("打印预览") : QStringLiteral("打印预览 - ") + doc.title);
  // 1000×760 where the desktop has room, else the desktop less the window's frame (1366×768).
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1000, 820);
  // On a free area of 1366×728 this gives 1000×668, since 1366-20 exceeds 1000 but 728-60 is below
  // 760. With no screen the fallback area gives 980×760.
  dialog.resize(qMin(1000, room.width() - 20), qMin(760, room.height() - 60));
  // The extra 30 places the dialog 15 pixels above the centre.
  dialog.move(room.center() - QPoint(dialog.width() / 2, (dialog.height() + 30) / 2));
  // Qt emits this whenever the preview needs its pages again, for example after a page setup
  // change, so the handler must be repeatable.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&doc](QPrinter* p) { printDocument(doc, *p); });
  // If no toolbar is found the preview still opens, just without the export buttons.
  if (QToolBar* bar = dialog.findChild<QToolBar*>()) {
    bar->addSeparator();
    QAction* pdf = bar->addAction(QStringLiteral("导出PDF"));
    pdf->setObjectName(QStringLiteral("actExportPdf"));
    QObject::connect(pdf, &QAction::triggered, &dialog, [&doc, &dialog] { exportDocumentPdf(doc, &dialog); });
    QAction* img = bar->addAction(QStringLiteral("导出图片"));
    img->setObjectName(QStringLiteral("actExportImage"));
    QObject::connect(img, &QAction::triggered, &dialog, [&doc, &dialog] { exportDocumentImages(doc, &dialog); });
  }
  showModal(&dialog);
  // True means the preview was shown, not that anything was printed or exported.
  return true;
}

bool previewReport(const report::Report& report, QWidget* parent) {
  if (!report.isLoaded()) return false;
  // The rendered temporary lives until this call returns, which is after the modal preview closes,
  // so the handlers' references stay valid.
  return previewDocument(report.render(), parent);
}

bool printReport(const report::Report& report, bool choosePrinter, QWidget* parent) {
  if (!report.isLoaded()) return false;
  const report::ReportDocument doc = report.render();
  QPrinter printer(QPrinter::HighResolution);
  // Done before the print dialog, so the dialog starts from the document's paper; what the
  // operator chooses there stays in the same printer object.
  preparePrinter(printer, doc);
  if (choosePrinter) {
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("dlgPrint"));
    if (showModal(&dialog) != QDialog::Accepted) return false;
  }
  return printDocument(doc, printer);
}

}  // namespace platform
