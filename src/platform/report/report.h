#pragma once
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include "platform/report/reportdata.h"
#include "platform/report/reportdocument.h"
#include "platform/report/reporttemplate.h"

// The report a screen prints: a template loaded by name, named variables and one line
// dataset.  Typical use:
//
//   platform::report::Report report;
//   if (!report.load("cgjh")) return;          // shows "报表模板文件不存在：…"
//   report.setVariable("comName", company);    // … every header value as text
//   report.setLinesFromQuery(query);           // the document's lines
//   platform::previewReport(report);           // (ui/report/reportpreview.h)
namespace platform::report {

class Report {
 public:
  Report() = default;

  // Loads the template `name` from the report folder ("cgjh", "cgjh.fr3", "cgjh.vrt" or a
  // path).  The variables become the template's own.  A missing, unreadable or malformed
  // file is reported to the operator, leaves the report without a template and returns
  // false; nothing can then be previewed, printed or exported.
  bool load(const QString& name);
  // Loads template text without any message (the template editor); false with `error`.
  bool loadText(const QString& text, QString* error = nullptr);
  bool isLoaded() const { return loaded_; }
  // The file the last load read (or tried to read).
  QString templateFile() const { return file_; }
  const Template& templ() const { return tmpl_; }

  // Removes every variable, the template's own included.
  void clearVariables();
  // Sets a variable's value, adding the variable when it is missing.
  void setVariable(const QString& name, const QString& value);
  bool hasVariable(const QString& name) const { return values_.contains(name); }
  QString variable(const QString& name) const { return values_.value(name); }
  QStringList variableNames() const { return order_; }
  const QHash<QString, QString>& variables() const { return values_; }

  // The line dataset: the rows are copied.
  void setLines(const ReportDataset& lines) { lines_ = lines; }
  template <class QueryLike>
  void setLinesFromQuery(QueryLike& query) {
    lines_ = ReportDataset::fromQuery(query);
  }
  const ReportDataset& lines() const { return lines_; }

  // The laid-out pages (empty document without a template).
  ReportDocument render() const;

  // Exports; false (nothing written) without a template or when the file cannot be written.
  bool exportPdf(const QString& file) const;
  // Pages as pictures (PNG, JPEG or BMP by the suffix); returns the files written.
  QStringList exportImages(const QString& file, int dpi = 150) const;

 private:
  Template tmpl_;
  bool loaded_ = false;
  QString file_;
  QHash<QString, QString> values_;
  QStringList order_;
  ReportDataset lines_;
};

}  // namespace platform::report
