#include "platform/ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/paths.h"

namespace platform {

namespace {

// The few texts of Qt's own that its Chinese catalogue leaves in English (the file chooser's
// type column): answered here, everything else goes on to the catalogue.
class MissingQtTexts : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* sourceText, const char*, int) const override {
    struct Text {
      const char* context;
      const char* source;
      const char* chinese;
    };
    static const Text texts[] = {{"QAbstractFileIconProvider", "Folder", "文件夹"},
                                 {"QAbstractFileIconProvider", "Drive", "驱动器"},
                                 {"QAbstractFileIconProvider", "File", "文件"},
                                 {"QAbstractFileIconProvider", "%1 File", "%1 文件"}};
    for (const Text& t : texts)
      if (qstrcmp(context, t.context) == 0 && qstrcmp(sourceText, t.source) == 0) return QString::fromUtf8(t.chinese);
    return {};
  }
};

}  // namespace

const QLocale& programLocale() {
  static const QLocale chinese(QLocale::Chinese, QLocale::China);
  return chinese;
}

QString shippedQtTranslationsDir() { return paths::programDir() + QStringLiteral("/translations"); }

bool installQtTranslations() {
  // Qt's own formats (the date pickers' month and day names, the file chooser's dates) follow
  // the program, whatever the system's locale is; stored dates never depend on it.
  QLocale::setDefault(programLocale());
  static QTranslator* translator = nullptr;
  if (translator) return true;
  auto* loaded = new QTranslator(QCoreApplication::instance());
  // "qt" is the catalogue of Qt's translations package that pulls in qtbase and the other
  // modules' translations; without the package, the copy of qtbase's that ships beside the
  // program (all of Qt's own dialogs the program opens).
  if (!loaded->load(programLocale(), QStringLiteral("qt"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      !loaded->load(programLocale(), QStringLiteral("qtbase"), QStringLiteral("_"), shippedQtTranslationsDir())) {
    delete loaded;
    qWarning("Qt's Chinese translation (qtbase_zh_CN.qm) was found neither in %s nor in %s: Qt's own dialogs "
             "stay in English",
             qPrintable(QLibraryInfo::path(QLibraryInfo::TranslationsPath)), qPrintable(shippedQtTranslationsDir()));
    return false;
  }
  QCoreApplication::installTranslator(loaded);
  QCoreApplication::installTranslator(new MissingQtTexts(QCoreApplication::instance()));
  translator = loaded;
  return true;
}

}  // namespace platform
