/*
 * Runs printDocument and designPrintTemplate, the calls that open dialogs, without waiting for a
 * user. ModalRecorder takes over the modal hook: it notes the object name of each dialog, may pass
 * the dialog to a callback and answers with a fixed result. The tests then compare the dialogs
 * shown, the preview's page count, the PDF written, the log rows and the template text the editor
 * opened with. A recorder lives for one block, loop pass or test, since its destructor puts the
 * earlier hook back.
 */
#include <QListWidget>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>

#include "core/ui/printdocument.h"
#include "platform/ui/modalhost.h"
#include "platform/report/reporttemplate.h"
#include "platform/ui/report/reportdesigner.h"
#include "printfixture.h"

using namespace Qt::StringLiterals;
using platform::report::Template;
using platform::report::parseTemplate;
using testing_support::ScriptedMessages;

namespace {

// Records the dialogs shown and answers them with a fixed result.
class ModalRecorder {
 public:
  // The hook captures this, so the recorder must outlive every dialog call it is meant to answer.
  // The callback runs before the result is returned, while the dialog still exists.
  explicit ModalRecorder(int result = QDialog::Rejected, std::function<void(QDialog*)> look = {}) {
    previous_ = platform::setModalHook([this, result, look](QDialog* d) {
      shown << d->objectName();
      if (look) look(d);
      return result;
    });
  }
  // Nested recorders have to end in reverse order, as scopes do, or an outdated hook would be put
  // back.
  ~ModalRecorder() { platform::setModalHook(std::move(previous_)); }
  QStringList shown;

 private:
  platform::ModalHook previous_;
};

class PrintUiTest : public PrintDbTest {
 protected:
  void SetUp() override {
    PrintDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    installShippedTemplates();
    // Three goods lines fit on one page, which is the page count the preview test expects.
    purchaseReceipt(3);
  }
};
VERINTO_ENGINES(PrintUiTest);

TEST_P(PrintUiTest, PreviewPrintAndPdfOfAStoredDocument) {
  {
    // Stays at -1 if the callback does not run or finds no preview widget, so the page check then
    // fails.
    int pages = -1;
    ModalRecorder modal(QDialog::Accepted, [&pages](QDialog* d) {
      auto* preview = qobject_cast<QPrintPreviewDialog*>(d);
      ASSERT_NE(preview, nullptr);
      if (auto* widget = preview->findChild<QPrintPreviewWidget*>()) {
        // Asks for the pages to be painted, so that pageCount has drawn pages to count.
        widget->updatePreview();
        pages = widget->pageCount();
      }
    });
    // The name is given with the ending .fr3 here and without it below; both reach the same form.
    EXPECT_TRUE(printDocument(u"cgjh.fr3"_s, u"CJ23050610001"_s, PrintMode::Preview));
    EXPECT_EQ(modal.shown, (QStringList{u"dlgReportPreview"_s}));
    EXPECT_EQ(pages, 1);
  }
  {
    // Cancelling the print dialog prints nothing.
    ModalRecorder modal(QDialog::Rejected);
    EXPECT_FALSE(printDocument(u"cgjh"_s, u"CJ23050610001"_s, PrintMode::Print));
    EXPECT_EQ(modal.shown, (QStringList{u"dlgPrint"_s}));
  }
  {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"receipt.pdf"_s);
    ModalRecorder modal;
    EXPECT_TRUE(printDocument(u"cgjh"_s, u"CJ23050610001"_s, PrintMode::Pdf, nullptr, file));
    EXPECT_TRUE(modal.shown.isEmpty());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
  }
  // Each print logged its document type.
  EXPECT_EQ(cell(u"select count(*) from jxc_log where log_note='打印采购进货单'"_s), u"3"_s);
}

TEST_P(PrintUiTest, AMissingDocumentShowsAMessageInsteadOfAnEmptyPreview) {
  ModalRecorder modal;
  ScriptedMessages box;
  box.expectInfo(u"单据CJ23050610002不存在，无法打印！"_s);
  EXPECT_FALSE(printDocument(u"cgjh"_s, u"CJ23050610002"_s, PrintMode::Preview));
  EXPECT_TRUE(modal.shown.isEmpty());
  EXPECT_TRUE(box.allConsumed());
}

TEST_P(PrintUiTest, TemplateEditorOpensAShippedTemplateWithWhatItsKindProvides) {
  for (const char* name : {"cgjh", "spxs4", "cpjgd", "posxsd", "txm"}) {
    SCOPED_TRACE(name);
    // The placeholder entry makes the isEmpty check fail if the callback never ran.
    QStringList problems{u"not checked"_s};
    int variables = -1;
    ModalRecorder modal(QDialog::Rejected, [&](QDialog* d) {
      auto* designer = qobject_cast<platform::ReportDesignerDialog*>(d);
      ASSERT_NE(designer, nullptr);
      problems = designer->check();
      variables = designer->findChild<QListWidget*>(u"lstVariables"_s)->count();
    });
    designPrintTemplate(QString::fromLatin1(name));
    EXPECT_EQ(modal.shown.size(), 1);
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    if (QByteArray(name) != "txm") {
      EXPECT_GT(variables, 0);
    }
  }
}

// A form whose file is missing opens as a new template titled with the document's caption,
// using only what its kind provides: the new template passes its own check.
TEST_P(PrintUiTest, AMissingFormOpensAsANewTemplateUnderItsCaption) {
  struct Case {
    const char* name;
    const char* caption;
    // Tells whether the new template is expected to contain the field [comName].
    bool company;
  } cases[] = {{"txm", "商品条码标签", false}, {"cgjh", "采购进货单", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(QDir(platform::paths::reportDir()).filePath(QString::fromLatin1(c.name) + u".vrt"_s));
    QString text;
    QStringList problems{u"not checked"_s};
    ModalRecorder modal(QDialog::Rejected, [&](QDialog* d) {
      auto* designer = qobject_cast<platform::ReportDesignerDialog*>(d);
      ASSERT_NE(designer, nullptr);
      // Text and problems are copied out here because the dialog is only at hand inside the hook;
      // parsing follows after the call returns.
      text = designer->text();
      problems = designer->check();
    });
    // The request ends in .fr3 although the file just removed ends in .vrt; the ending does not
    // matter for finding the form.
    designPrintTemplate(QString::fromLatin1(c.name) + u".fr3"_s);
    Template t;
    ASSERT_TRUE(parseTemplate(text, &t, nullptr)) << text.toStdString();
    EXPECT_EQ(t.title, QString::fromUtf8(c.caption));
    EXPECT_EQ(text.contains(u"[comName]"_s), c.company);
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
  }
}

}  // namespace
