/*
 * Drives the report preview, the print dialog and the template designer without a person at the
 * screen. A modal hook receives each dialog that would otherwise wait for input, acts on it and
 * returns the result code, while ScriptedMessages supplies the answers to message boxes. The first
 * fixture prepares a loaded report with 120 lines; the second prepares a designer dialog and a
 * writable copy of a shipped template. Both keep their files in a TempDataRoot, declared first so
 * that it exists before the report or dialog and outlives it.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include "platform/report/report.h"
#include "platform/ui/modalhost.h"
#include "platform/ui/report/reportdesigner.h"
#include "platform/ui/report/reportpreview.h"
#include "report_fixture.h"
#include "support/testsupport.h"

using namespace platform::report;
using testing_support::ScriptedMessages;
using testing_support::TempDataRoot;

namespace {

// Installs a modal hook for one test and restores the previous one afterwards.
class ModalScript {
 public:
  // The hook is global to the platform layer, so the one it replaces is kept and put back by the
  // destructor, even when an ASSERT leaves the test early. Declare the script after the variables
  // its lambda captures by reference, so that it is removed before they go.
  explicit ModalScript(platform::ModalHook hook) { previous_ = platform::setModalHook(std::move(hook)); }
  ~ModalScript() { platform::setModalHook(std::move(previous_)); }

 private:
  platform::ModalHook previous_;
};

// A file that cannot be opened reads as empty, which makes the "%PDF" checks fail instead of
// needing a separate test for existence.
QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ReportUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeTemplate(QStringLiteral("fixture.vrt"), QString::fromUtf8(kFixtureTemplate));
    // A fatal failure here keeps the test body from running on a report without a template.
    ASSERT_TRUE(report_.load(QStringLiteral("fixture")));
    setFixtureVariables(report_);
    report_.setLines(fixtureLines(120));
  }
  QString file(const char* name) const { return QDir(root_.path()).filePath(QString::fromLatin1(name)); }
  TempDataRoot root_;
  Report report_;
};

TEST_F(ReportUiTest, PreviewShowsEveryPageAndExportsFromItsToolbar) {
  int previews = 0;
  int pages = -1;
  QString title;
  // The hook is entered again while it is still running: triggering an export action inside the
  // preview opens a file chooser, which comes back here and is handled by the first branch. The
  // chooser's window title tells the PDF export from the image export.
  ModalScript script([&](QDialog* dialog) -> int {
    if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
      files->selectFile(file(files->windowTitle() == QStringLiteral("导出PDF") ? "preview.pdf" : "preview.png"));
      return QDialog::Accepted;
    }
    auto* preview = qobject_cast<QPrintPreviewDialog*>(dialog);
    if (!preview) return QDialog::Rejected;
    ++previews;
    title = preview->windowTitle();
    auto* widget = preview->findChild<QPrintPreviewWidget*>();
    // The hook does not show the dialog, so the pages are laid out explicitly before they are
    // counted.
    widget->updatePreview();
    pages = widget->pageCount();
    preview->findChild<QAction*>(QStringLiteral("actExportPdf"))->trigger();
    preview->findChild<QAction*>(QStringLiteral("actExportImage"))->trigger();
    return QDialog::Rejected;
  });
  // Closing the preview with Rejected still counts as success: the return value says that the
  // preview was shown, not that something was printed.
  EXPECT_TRUE(platform::previewReport(report_));
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(pages, 4);
  EXPECT_EQ(title, QStringLiteral("打印预览 - 测试单"));
  EXPECT_TRUE(readFile(file("preview.pdf")).startsWith("%PDF"));
  EXPECT_FALSE(QImage(file("preview.png")).isNull());
  // The image export writes one file per page. The first keeps the chosen name and later ones get
  // their page number, so preview_4.png proves that the last of the four pages was written.
  EXPECT_FALSE(QImage(file("preview_4.png")).isNull());
}

TEST_F(ReportUiTest, NoPreviewWithoutATemplate) {
  bool shown = false;
  ModalScript script([&](QDialog*) {
    shown = true;
    return int(QDialog::Rejected);
  });
  ScriptedMessages messages;
  // One message is scripted for the three calls that follow. The preview and the print must both
  // give up before any dialog reaches the hook.
  messages.expectInfo(QStringLiteral("报表模板文件不存在："));
  Report missing;
  EXPECT_FALSE(missing.load(QStringLiteral("nosuch")));
  EXPECT_FALSE(platform::previewReport(missing));
  EXPECT_FALSE(platform::printReport(missing));
  EXPECT_FALSE(shown);
}

TEST_F(ReportUiTest, PrintGoesToTheChosenPrinter) {
  const QString out = file("printed.pdf");
  ModalScript script([&](QDialog* dialog) -> int {
    auto* print = qobject_cast<QPrintDialog*>(dialog);
    if (!print) return QDialog::Rejected;
    // The paper size has to be set from the report before the dialog opens, so it is already
    // visible here. The printer is then switched to a PDF file, which lets the test run without a
    // real printer and leaves output to inspect.
    EXPECT_EQ(print->printer()->pageLayout().pageSize().id(), QPageSize::A4);
    print->printer()->setOutputFormat(QPrinter::PdfFormat);
    print->printer()->setOutputFileName(out);
    return QDialog::Accepted;
  });
  EXPECT_TRUE(platform::printReport(report_));
  const QByteArray pdf = readFile(out);
  EXPECT_TRUE(pdf.startsWith("%PDF"));
}

TEST_F(ReportUiTest, CancellingThePrinterChoicePrintsNothing) {
  ModalScript script([](QDialog*) { return int(QDialog::Rejected); });
  EXPECT_FALSE(platform::printReport(report_));
}

class ReportDesignerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::paths::ensureDir(platform::paths::reportDir());
    ASSERT_TRUE(QFile::copy(QDir(shippedReportDir()).filePath(QStringLiteral("cgjh.vrt")),
                            QDir(platform::paths::reportDir()).filePath(QStringLiteral("cgjh.vrt"))));
    // QFile::copy carries the permissions over, so a template installed read-only would give a
    // copy that save() cannot write.
    QFile::setPermissions(QDir(platform::paths::reportDir()).filePath(QStringLiteral("cgjh.vrt")),
                          QFile::ReadOwner | QFile::WriteOwner);
  }
  template <class T>
  T* find(const char* name) {
    T* w = dialog_.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  TempDataRoot root_;
  platform::ReportDesignerDialog dialog_;
  const QStringList variables_ = {"comName", "comTele", "comLxr", "comNote", "comAddress", "ckName", "jhDate",
                                  "jhRq", "uName", "Kmmc", "Note", "gldjh2", "yunfei", "baozfei", "fpno",
                                  "checker", "chkrq", "xxyh", "xxyf", "xxsf", "aName", "ghsName", "ghsLxr",
                                  "ghsTele", "ghsAddress", "yf", "sf", "djh"};
  // Order matters in both lists. One test drops the last column, jh_bz, and another double-clicks
  // column 2 and variable 0, expecting g_name and comName.
  const QStringList columns_ = {"gl_djh", "g_sn", "g_name", "gg_name", "dw_name", "jh_sl", "jh_taxdj", "jh_zje", "jh_bz"};
};

TEST_F(ReportDesignerTest, OpensChecksAndPreviewsAShippedTemplate) {
  EXPECT_TRUE(dialog_.openTemplate(QStringLiteral("cgjh.fr3")));
  EXPECT_TRUE(dialog_.text().contains(QStringLiteral("采购进货单")));
  EXPECT_TRUE(find<QLabel>("lblNote")->text().contains(QStringLiteral("不是可视化设计器")));
  dialog_.setProvided(variables_, columns_);
  QTest::mouseClick(find<QPushButton>("btnCheck"), Qt::LeftButton);
  auto* problems = find<QListWidget>("lstProblems");
  // A clean check leaves one line saying so, not an empty list.
  ASSERT_EQ(problems->count(), 1);
  EXPECT_TRUE(problems->item(0)->text().startsWith(QStringLiteral("检查通过")));

  // A column the kind does not provide is found.
  EXPECT_EQ(dialog_.check(), QStringList());
  // Dropping the last column leaves exactly one name in the template that nothing provides.
  dialog_.setProvided(variables_, QStringList(columns_).mid(0, columns_.size() - 1));  // without jh_bz
  const QStringList found = dialog_.check();
  ASSERT_EQ(found.size(), 1);
  EXPECT_TRUE(found[0].contains(QStringLiteral("[lines.jh_bz]")));

  int pages = 0;
  QStringList shown;
  ModalScript script([&](QDialog* d) -> int {
    if (auto* preview = qobject_cast<QPrintPreviewDialog*>(d)) {
      auto* widget = preview->findChild<QPrintPreviewWidget*>();
      widget->updatePreview();
      pages = widget->pageCount();
    }
    return QDialog::Rejected;
  });
  QTest::mouseClick(find<QPushButton>("btnPreview"), Qt::LeftButton);
  EXPECT_EQ(pages, 1) << "three sample lines fit one page";
}

TEST_F(ReportDesignerTest, PreviewUsesTheCallersSampleValues) {
  dialog_.openTemplate(QStringLiteral("cgjh"));
  dialog_.setProvided(variables_, columns_);
  // Eighty rows need three pages, while the designer's built-in sample fits on one, so the page
  // count shows which data was used.
  ReportDataset sample = fixtureLines(80);
  dialog_.setSample({{"comName", "示例公司"}}, sample);
  int pages = 0;
  ModalScript script([&](QDialog* d) -> int {
    auto* widget = d->findChild<QPrintPreviewWidget*>();
    widget->updatePreview();
    pages = widget->pageCount();
    return QDialog::Rejected;
  });
  EXPECT_TRUE(dialog_.preview());
  EXPECT_EQ(pages, 3);
}

TEST_F(ReportDesignerTest, EditsAreInsertedCheckedAndSaved) {
  dialog_.openTemplate(QStringLiteral("cgjh"));
  dialog_.setProvided(variables_, columns_);
  auto* editor = find<QPlainTextEdit>("edtTemplate");
  QTextCursor cursor = editor->textCursor();
  // The cursor goes right in front of the title. Each insertion leaves it behind the new text, so
  // the column inserted first ends up before the variable inserted second.
  cursor.setPosition(editor->toPlainText().indexOf(QStringLiteral("采购进货单</text>")));
  editor->setTextCursor(cursor);
  auto* columns = find<QListWidget>("lstColumns");
  emit columns->itemDoubleClicked(columns->item(2));  // g_name
  auto* variables = find<QListWidget>("lstVariables");
  emit variables->itemDoubleClicked(variables->item(0));  // comName
  EXPECT_TRUE(dialog_.text().contains(QStringLiteral("[lines.g_name][comName]采购进货单</text>")));
  EXPECT_TRUE(dialog_.isModified());
  EXPECT_EQ(dialog_.check(), QStringList());

  // F5 saves, which clears the modified flag and writes the edited text to the file.
  QTest::keyClick(&dialog_, Qt::Key_F5);
  EXPECT_FALSE(dialog_.isModified());
  EXPECT_TRUE(QString::fromUtf8(readFile(dialog_.fileName())).contains(QStringLiteral("[lines.g_name][comName]采购进货单")));

  // Text that does not parse is never saved.
  const QByteArray before = readFile(dialog_.fileName());
  // The unclosed elements make the text unparseable. save() must refuse it, tell the user, list
  // the error and leave the file on disk as it was.
  dialog_.setText(QStringLiteral("<report><data height=\"6\">"));
  ScriptedMessages messages;
  messages.expectInfo(QStringLiteral("模板格式错误，未保存："));
  EXPECT_FALSE(dialog_.save());
  EXPECT_EQ(readFile(dialog_.fileName()), before);
  EXPECT_TRUE(find<QListWidget>("lstProblems")->item(0)->text().startsWith(QStringLiteral("模板格式错误")));

  // Leaving with unsaved text asks; Cancel stays, No leaves without saving.
  messages.expect(platform::BoxKind::YesNoCancel, QStringLiteral("当前模板还未保存，是否保存？"), platform::Answer::Cancel);
  // The answers are used in order: the first click on Exit gets Cancel, the second gets No.
  messages.expect(platform::BoxKind::YesNoCancel, QStringLiteral("当前模板还未保存，是否保存？"), platform::Answer::No);
  // QDialog's own results are 0 for Rejected and 1 for Accepted, so -1 marks a dialog that has not
  // been closed. It survives the cancelled exit and becomes 0 after the second click.
  dialog_.setResult(-1);
  QTest::mouseClick(find<QPushButton>("btnExit"), Qt::LeftButton);
  EXPECT_EQ(dialog_.result(), -1);
  QTest::mouseClick(find<QPushButton>("btnExit"), Qt::LeftButton);
  EXPECT_EQ(dialog_.result(), int(QDialog::Rejected));
  EXPECT_EQ(readFile(dialog_.fileName()), before);
}

TEST_F(ReportDesignerTest, MissingTemplateOpensAsANewOne) {
  // False means that no file was found, yet the dialog stays usable: it holds a starter template
  // that already parses and takes its title from the name without the extension. Saving it creates
  // txm.vrt, which a Report can then load.
  EXPECT_FALSE(dialog_.openTemplate(QStringLiteral("txm.fr3")));
  EXPECT_TRUE(find<QLabel>("lblFile")->text().contains(QStringLiteral("新模板")));
  Template t;
  QString error;
  EXPECT_TRUE(parseTemplate(dialog_.text(), &t, &error)) << error.toStdString();
  EXPECT_EQ(t.title, QStringLiteral("txm"));
  EXPECT_TRUE(dialog_.save());
  EXPECT_TRUE(QFile::exists(QDir(platform::paths::reportDir()).filePath(QStringLiteral("txm.vrt"))));
  Report r;
  EXPECT_TRUE(r.load(QStringLiteral("txm")));
}

}  // namespace
