#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTranslator>
#include <QLocale>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRegularExpression>

#include "platform/ui/translations.h"

namespace {

// Qt's own dialogs speak Chinese: the file chooser's labels, the print preview and the
// standard buttons come from Qt's translation.
TEST(QtTranslations, QtsOwnTextsAreChinese) {
  ASSERT_TRUE(platform::installQtTranslations()) << "Qt's zh_CN translation is not installed (qt6-translations-l10n)";
  EXPECT_TRUE(platform::installQtTranslations()) << "a second call keeps the one translator";
  struct Case {
    const char* context;
    const char* source;
  } cases[] = {{"QFileDialog", "Look in:"}, {"QFileDialog", "&Choose"}, {"QFileDialog", "&Save"},
               {"QPrintPreviewDialog", "Print Preview"}};
  for (const Case& c : cases) {
    const QString text = QCoreApplication::translate(c.context, c.source);
    EXPECT_NE(text, QString::fromLatin1(c.source)) << c.context << " " << c.source;
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\p{Han}")))) << text.toStdString();
  }
  QDialogButtonBox box(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
  EXPECT_NE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
}

// On a machine whose locale is not Chinese the program still sets its own: the date pickers'
// month names, Qt's numbers and the file chooser's "Folder" speak Chinese.
TEST(QtTranslations, TheProgramsLocaleHoldsWhateverTheSystemsIs) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  ASSERT_TRUE(platform::installQtTranslations());
  EXPECT_EQ(QLocale().language(), QLocale::Chinese);
  EXPECT_EQ(QLocale().territory(), QLocale::China);
  QDateEdit picker(QDate(2024, 1, 5));
  picker.setDisplayFormat(QStringLiteral("MMMM"));
  EXPECT_EQ(picker.locale().language(), QLocale::Chinese);
  EXPECT_EQ(picker.text(), QStringLiteral("一月"));
  const QString folder = QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms");
  EXPECT_TRUE(folder.contains(QRegularExpression(QStringLiteral("\\p{Han}")))) << folder.toStdString();
}

// Where Qt's translations package is missing, the catalogue shipped beside the program
// stands in for it: it is there and speaks Chinese for the dialogs the program opens.
TEST(QtTranslations, TheShippedCatalogueStandsIn) {
  QTranslator shipped;
  ASSERT_TRUE(shipped.load(platform::programLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                           platform::shippedQtTranslationsDir()))
      << platform::shippedQtTranslationsDir().toStdString();
  for (const char* source : {"Look in:", "File &name:", "Files of type:"}) {
    const QString text = shipped.translate("QFileDialog", source);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\p{Han}")))) << source << " " << text.toStdString();
  }
  EXPECT_TRUE(shipped.translate("QPrintPreviewDialog", "Print Preview").contains(QRegularExpression(QStringLiteral("\\p{Han}"))));
}

// Every text a person can read on the widget and its children: captions, labels, tool tips,
// list entries and column headers.
QStringList visibleTexts(QWidget* top) {
  QStringList out{top->windowTitle()};
  QList<QWidget*> widgets = top->findChildren<QWidget*>();
  widgets << top;
  for (QWidget* w : widgets) {
    out << w->toolTip();
    if (auto* l = qobject_cast<QLabel*>(w)) out << l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) out << b->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
      for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    if (auto* h = qobject_cast<QHeaderView*>(w); h && h->model())
      for (int i = 0; i < h->count(); ++i) out << h->model()->headerData(i, h->orientation()).toString();
    for (QAction* a : w->actions()) out << a->text() << a->toolTip() << a->iconText();
  }
  return out;
}

// The English words among the texts; file patterns ("*.xlsx"), a lone letter, a format's
// capitals ("PDF") and the paths of the folder shown are not words.
QStringList englishWords(const QStringList& texts) {
  static const QRegularExpression word(QStringLiteral("(?<![*.\\w])(?=[A-Za-z]*[a-z])[A-Za-z]{2,}"));
  QStringList found;
  for (const QString& t : texts) {
    if (t.startsWith(QLatin1Char('/'))) continue;
    for (auto it = word.globalMatch(t); it.hasNext();) found << it.next().captured() + QStringLiteral(" in \"") + t + '"';
  }
  return found;
}

// Qt's own dialogs that the program opens, on a machine with no Chinese locale set up (run
// it with LANG=C): the file chooser, the print preview, the print dialog and the calendar show
// no English word.
TEST(QtTranslations, QtsDialogsShowNoEnglishWord) {
  ASSERT_TRUE(platform::installQtTranslations());
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  {
    QFileDialog chooser(nullptr, QStringLiteral("导出"), empty.path(), QStringLiteral("(*.xlsx);;(*.xls)"));
    chooser.setOption(QFileDialog::DontUseNativeDialog, true);
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.show();
    QCoreApplication::processEvents();
    const QStringList english = englishWords(visibleTexts(&chooser));
    EXPECT_TRUE(english.isEmpty()) << english.join('\n').toStdString();
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    chooser.setFileMode(QFileDialog::Directory);
    QCoreApplication::processEvents();
    const QStringList folders = englishWords(visibleTexts(&chooser));
    EXPECT_TRUE(folders.isEmpty()) << folders.join('\n').toStdString();
  }
  {
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(empty.filePath(QStringLiteral("preview.pdf")));
    QPrintPreviewDialog preview(&printer);
    preview.show();
    QCoreApplication::processEvents();
    const QStringList english = englishWords(visibleTexts(&preview));
    EXPECT_TRUE(english.isEmpty()) << english.join('\n').toStdString();
  }
  {
    QPrinter printer(QPrinter::ScreenResolution);
    QPrintDialog print(&printer);
    print.show();
    QCoreApplication::processEvents();
    const QStringList english = englishWords(visibleTexts(&print));
    EXPECT_TRUE(english.isEmpty()) << english.join('\n').toStdString();
  }
  {
    QDateEdit picker(QDate(2024, 1, 5));
    picker.setCalendarPopup(true);
    QCalendarWidget* calendar = picker.calendarWidget();
    ASSERT_NE(calendar, nullptr);
    calendar->show();
    QCoreApplication::processEvents();
    const QStringList english = englishWords(visibleTexts(calendar));
    EXPECT_TRUE(english.isEmpty()) << english.join('\n').toStdString();
  }
}

}  // namespace
