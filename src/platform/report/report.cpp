/*
 * Holds a template, its variables and the line dataset, and hands them to the layout and export
 * functions. Loading replaces the variables with the template's own, so a screen must load first
 * and set its values afterwards. The line dataset is independent of loading and stays until it is
 * replaced. Each render lays the pages out anew from the current state, and the exports go through
 * render.
 */
#include "platform/report/report.h"

#include <QDir>

#include "platform/messages.h"

namespace platform::report {

namespace {
void adoptTemplate(const Template& t, Template* tmpl, QHash<QString, QString>* values, QStringList* order) {
  *tmpl = t;
  values->clear();
  order->clear();
  for (const TemplateVariable& v : t.variables) {
    // A name listed twice keeps its first place in the order but takes the last value.
    if (!values->contains(v.name)) *order << v.name;
    values->insert(v.name, v.value);
  }
}
}  // namespace

bool Report::load(const QString& name) {
  file_ = templatePath(name);
  // The old template and variables go before the file is read, so a failed load cannot leave the
  // previous report printable.
  loaded_ = false;
  tmpl_ = {};
  values_.clear();
  order_.clear();
  Template t;
  QString error;
  const LoadStatus status = loadTemplateFile(file_, &t, &error);
  const QString shown = QDir::toNativeSeparators(file_);
  switch (status) {
    case LoadStatus::Ok:
      adoptTemplate(t, &tmpl_, &values_, &order_);
      loaded_ = true;
      return true;
    case LoadStatus::Missing:
    case LoadStatus::Unreadable:
      platform::info(QStringLiteral("报表模板文件不存在：") + shown);
      return false;
    case LoadStatus::Invalid:
      // A file that is there but broken gets its own message, with the place of the fault.
      platform::info(QStringLiteral("报表模板文件格式错误：") + shown + QStringLiteral("\r\n") + error);
      return false;
  }
  return false;
}

bool Report::loadText(const QString& text, QString* error) {
  Template t;
  if (!parseTemplate(text, &t, error)) {
    // Unlike load, a failure here only drops the loaded flag: the earlier template and variables
    // stay readable, but render returns an empty document.
    loaded_ = false;
    return false;
  }
  adoptTemplate(t, &tmpl_, &values_, &order_);
  loaded_ = true;
  return true;
}

void Report::clearVariables() {
  values_.clear();
  order_.clear();
}

void Report::setVariable(const QString& name, const QString& value) {
  // order_ records each name once, when first added, because the hash keeps no order; changing a
  // value leaves its place alone.
  if (!values_.contains(name)) order_ << name;
  values_.insert(name, value);
}

ReportDocument Report::render() const {
  if (!loaded_) return {};
  return layoutReport(tmpl_, values_, lines_);
}

bool Report::exportPdf(const QString& file) const {
  if (!loaded_) return false;
  // The qualified name selects the namespace's function; unqualified, it would find this member
  // instead.
  return report::exportPdf(render(), file);
}

QStringList Report::exportImages(const QString& file, int dpi) const {
  if (!loaded_) return {};
  return report::exportImages(render(), file, dpi);
}

}  // namespace platform::report
