#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateEdit>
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

}  // namespace
