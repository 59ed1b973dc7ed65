/*
 * Applies a skin as a style sheet over the Fusion style, going back to plain Fusion first so that
 * a failed load leaves no part of the former skin.
 */
#include "shell/ui/skin.h"

#include <QApplication>
#include <QFile>
#include <QStyle>
#include <QStyleFactory>

#include "platform/paths.h"

TF_Skin::TF_Skin(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("TF_Skin")); }

QString TF_Skin::skinFile(const QString& skinName) {
  return platform::paths::root().trimmed() + QStringLiteral("/skinfiles/") + skinName + QStringLiteral(".skinres");
}

bool TF_Skin::ChangeSkin(const QString& skinName) {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return false;
  // Must come before the style check: while a sheet is set, Qt wraps the application's style and
  // its class name would not be QFusionStyle.
  app->setStyleSheet(QString());
  if (qstrcmp(app->style()->metaObject()->className(), "QFusionStyle") != 0) {
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
  }
  current_.clear();
  QFile file(skinFile(skinName));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QString sheet = QString::fromUtf8(file.readAll());
  app->setStyleSheet(sheet);
  current_ = skinName;
  return true;
}
