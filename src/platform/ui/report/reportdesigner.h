#pragma once
#include <QDialog>
#include <QHash>
#include <QStringList>

#include "platform/report/reportdata.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;

// The template editor that stands in for a visual report designer.  It edits the
// template's text, lists the variables and line columns the template's kind provides
// (double click inserts a field), checks the template against them and previews it with
// sample values.  Objects are placed by their millimetre coordinates, not by mouse.
namespace platform {

class ReportDesignerDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ReportDesignerDialog(QWidget* parent = nullptr);

  // Opens a template of the report folder ("cgjh", "cgjh.fr3") or a path.  A missing file
  // opens an empty new template (saved on "保存") and returns false; it is titled with
  // `caption` (the document's name, "采购进货单"), or with the file's name without one.
  // Call setProvided first, so the new template uses only what its kind provides.
  bool openTemplate(const QString& nameOrPath, const QString& caption = {});
  QString fileName() const { return file_; }

  // What the template's kind provides: the variables the program sets and the columns of
  // its line dataset.
  void setProvided(const QStringList& variables, const QStringList& columns);
  // Values shown by the preview.  Variables without a value and, without lines, three sample
  // lines take values that suit their formats (report::sampleData).
  void setSample(const QHash<QString, QString>& variables, const report::ReportDataset& lines);

  QString text() const;
  void setText(const QString& text);
  bool isModified() const;

  // Checks the text: syntax first, then every field against what the kind provides.
  // Lists the result in the dialog and returns the problems (empty when sound).
  QStringList check();
  // Previews the text with the sample values; false (with a message) when it does not parse.
  bool preview();
  // Writes the text to the template file; false (with a message) when it does not parse or
  // cannot be written.
  bool save();

  // A new template's starting text; the company's name heads it when `withCompany`.
  static QString skeleton(const QString& title, bool withCompany = true);

 public slots:
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void insertField(QListWidgetItem* item);
  void showProblems(const QStringList& problems, bool sound);

  QLabel* lblNote_;
  QLabel* lblFile_;
  QPlainTextEdit* edtTemplate_;
  QListWidget* lstVariables_;
  QListWidget* lstColumns_;
  QListWidget* lstProblems_;
  QPushButton* btnCheck_;
  QPushButton* btnPreview_;
  QPushButton* btnSave_;
  QPushButton* btnExit_;
  QString file_;
  QStringList variables_;
  QStringList columns_;
  QHash<QString, QString> sampleVariables_;
  report::ReportDataset sampleLines_;
  bool hasSample_ = false;
  bool provided_ = false;  // the kind's variables and columns are known
};

}  // namespace platform
