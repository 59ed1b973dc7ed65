/*
 * Edits a report template as plain text, from reading its file to writing it back. The editor's
 * text is the working copy: checking, previewing, saving and inserting a column field each parse
 * it afresh, so they see unsaved edits. The names given to setProvided feed the two pick lists,
 * the check and the sample values, and they decide the heading of a new template. The document's
 * modified flag links loading, editing and saving to the question asked on closing.
 */
#include "platform/ui/report/reportdesigner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QVBoxLayout>

#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/report/report.h"
#include "platform/ui/report/reportpreview.h"

namespace platform {

namespace {
// The label keeps its natural height and the list takes the stretch, so two such pairs in one
// layout share the remaining height equally.
QListWidget* titledList(QWidget* parent, QVBoxLayout* into, const QString& title, const QString& name) {
  auto* label = new QLabel(title, parent);
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  into->addWidget(label);
  into->addWidget(list, 1);
  return list;
}
}  // namespace

ReportDesignerDialog::ReportDesignerDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ReportDesignerDialog"));
  setWindowTitle(QStringLiteral("报表模板编辑"));
  resize(1100, 760);

  auto* root = new QVBoxLayout(this);
  lblNote_ = new QLabel(
      QStringLiteral("以文本方式编辑报表模板（XML），这不是可视化设计器：对象的位置和大小以毫米填写，"
                     "字段写作 [变量名]、[lines.列名]、[SUM(lines.列名)]、[PAGE]/[PAGES]，"
                     "格式写在竖线后，如 [lines.je|#,##0.00]。双击右侧的变量或列插入字段，"
                     "用“检查”核对字段，用“预览”查看示例效果。格式详见 report 文件夹中的 README.md。"),
      this);
  lblNote_->setObjectName(QStringLiteral("lblNote"));
  lblNote_->setWordWrap(true);
  root->addWidget(lblNote_);
  lblFile_ = new QLabel(this);
  lblFile_->setObjectName(QStringLiteral("lblFile"));
  root->addWidget(lblFile_);

  auto* split = new QSplitter(Qt::Horizontal, this);
  edtTemplate_ = new QPlainTextEdit(split);
  edtTemplate_->setObjectName(QStringLiteral("edtTemplate"));
  edtTemplate_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  edtTemplate_->setLineWrapMode(QPlainTextEdit::NoWrap);
  auto* side = new QWidget(split);
  auto* sideLayout = new QVBoxLayout(side);
  sideLayout->setContentsMargins(0, 0, 0, 0);
  lstVariables_ = titledList(side, sideLayout, QStringLiteral("可用变量（双击插入）"), QStringLiteral("lstVariables"));
  lstColumns_ = titledList(side, sideLayout, QStringLiteral("明细列（双击插入）"), QStringLiteral("lstColumns"));
  // Both widgets are already children of the splitter; adding them again moves each to the end,
  // which fixes the editor at index 0 and the side panel at index 1 for the stretch factors below.
  split->addWidget(edtTemplate_);
  split->addWidget(side);
  split->setStretchFactor(0, 4);
  split->setStretchFactor(1, 1);
  root->addWidget(split, 1);

  root->addWidget(new QLabel(QStringLiteral("检查结果："), this));
  lstProblems_ = new QListWidget(this);
  lstProblems_->setObjectName(QStringLiteral("lstProblems"));
  lstProblems_->setMaximumHeight(140);
  root->addWidget(lstProblems_);

  auto* buttons = new QHBoxLayout;
  btnCheck_ = new QPushButton(QStringLiteral("检查"), this);
  btnCheck_->setObjectName(QStringLiteral("btnCheck"));
  btnPreview_ = new QPushButton(QStringLiteral("预览"), this);
  btnPreview_->setObjectName(QStringLiteral("btnPreview"));
  btnSave_ = new QPushButton(QStringLiteral("保存(F5)"), this);
  btnSave_->setObjectName(QStringLiteral("btnSave"));
  btnExit_ = new QPushButton(QStringLiteral("退出(Esc)"), this);
  btnExit_->setObjectName(QStringLiteral("btnExit"));
  // Push buttons in a QDialog are auto-default, so without this Enter pressed in one of the lists
  // would click a button.
  for (QPushButton* b : {btnCheck_, btnPreview_, btnSave_, btnExit_}) b->setAutoDefault(false);
  buttons->addStretch(1);
  buttons->addWidget(btnCheck_);
  buttons->addWidget(btnPreview_);
  buttons->addWidget(btnSave_);
  buttons->addWidget(btnExit_);
  root->addLayout(buttons);

  connect(btnCheck_, &QPushButton::clicked, this, [this] { check(); });
  connect(btnPreview_, &QPushButton::clicked, this, [this] { preview(); });
  connect(btnSave_, &QPushButton::clicked, this, [this] { save(); });
  // Connected to the overridden reject, which Esc also reaches through QDialog, so both ways out
  // ask about unsaved text.
  connect(btnExit_, &QPushButton::clicked, this, &ReportDesignerDialog::reject);
  connect(lstVariables_, &QListWidget::itemDoubleClicked, this, &ReportDesignerDialog::insertField);
  connect(lstColumns_, &QListWidget::itemDoubleClicked, this, &ReportDesignerDialog::insertField);
}

// The title is escaped because it lands in an XML attribute and in element text: "A&B" is written
// as "A&amp;B". Without a company the title itself fills the heading line, so it appears there and
// on the line below.
QString ReportDesignerDialog::skeleton(const QString& title, bool withCompany) {
  const QString heading = withCompany ? QStringLiteral("[comName]") : title.toHtmlEscaped();
  // The sizes fit together: 190 is the A4 width of 210 mm less two margins of 10, and the title
  // texts of 9 and 7 fill the band's 16. Changing a margin or a height means changing its
  // partners. Both arguments go into one arg call, so a title that contains "%2" is not itself
  // expanded.
  return QStringLiteral(
             "<report title=\"%1\" size=\"10\">\n"
             "  <page size=\"A4\" orientation=\"portrait\" margins=\"10,10,10,10\"/>\n"
             "  <reportTitle height=\"16\">\n"
             "    <text x=\"0\" y=\"0\" w=\"190\" h=\"9\" size=\"16\" bold=\"true\" align=\"center\">%2</text>\n"
             "    <text x=\"0\" y=\"9\" w=\"190\" h=\"7\" size=\"12\" align=\"center\">%1</text>\n"
             "  </reportTitle>\n"
             "  <columnHeader height=\"7\">\n"
             "    <text x=\"0\" y=\"0\" w=\"15\" h=\"7\" border=\"all\" align=\"center\">序号</text>\n"
             "  </columnHeader>\n"
             "  <data height=\"6\" dataset=\"lines\">\n"
             "    <text x=\"0\" y=\"0\" w=\"15\" h=\"6\" border=\"all\" align=\"center\">[LINE]</text>\n"
             "  </data>\n"
             "  <pageFooter height=\"6\">\n"
             "    <text x=\"0\" y=\"0\" w=\"190\" h=\"6\" align=\"center\">第[PAGE]页 共[PAGES]页</text>\n"
             "  </pageFooter>\n"
             "</report>\n")
      .arg(title.toHtmlEscaped(), heading);
}

// Replaces the editor's text without asking about unsaved changes. The path is remembered even
// when there is no file yet, because save writes to it later.
bool ReportDesignerDialog::openTemplate(const QString& nameOrPath, const QString& caption) {
  file_ = report::templatePath(nameOrPath);
  lblFile_->setText(QStringLiteral("模板文件：") + QDir::toNativeSeparators(file_));
  QFile f(file_);
  const bool exists = f.open(QIODevice::ReadOnly);
  if (exists) {
    edtTemplate_->setPlainText(QString::fromUtf8(f.readAll()));
  } else {
    // A kind that provides no company data (the barcode labels) gets no company heading:
    // a new template passes its own check.
    const bool withCompany = !provided_ || variables_.contains(QStringLiteral("comName"));
    // completeBaseName drops just the last suffix: "cgjh.a.fr3" gives the title "cgjh.a".
    edtTemplate_->setPlainText(skeleton(caption.isEmpty() ? QFileInfo(file_).completeBaseName() : caption, withCompany));
    lblFile_->setText(lblFile_->text() + QStringLiteral("（新模板，尚未保存）"));
  }
  // A new template also starts unmodified, so closing it untouched asks nothing and creates no
  // file.
  edtTemplate_->document()->setModified(false);
  lstProblems_->clear();
  return exists;
}

// provided_ is set even for empty lists. That separates a kind known to offer no variables, whose
// new template gets the title as heading, from a kind not described yet, whose new template gets
// [comName].
void ReportDesignerDialog::setProvided(const QStringList& variables, const QStringList& columns) {
  variables_ = variables;
  columns_ = columns;
  provided_ = true;
  lstVariables_->clear();
  lstVariables_->addItems(variables);
  lstColumns_->clear();
  lstColumns_->addItems(columns);
}

// Keeps the values for later previews; an open preview or the editor's text is not touched.
void ReportDesignerDialog::setSample(const QHash<QString, QString>& variables, const report::ReportDataset& lines) {
  sampleVariables_ = variables;
  sampleLines_ = lines;
  hasSample_ = true;
}

QString ReportDesignerDialog::text() const { return edtTemplate_->toPlainText(); }

// setPlainText resets the modified flag, so the flag has to be raised after it; in the other order
// reject would close without asking.
void ReportDesignerDialog::setText(const QString& text) {
  edtTemplate_->setPlainText(text);
  edtTemplate_->document()->setModified(true);  // differs from the file until saved
}

bool ReportDesignerDialog::isModified() const { return edtTemplate_->document()->isModified(); }

// A variable is inserted bare, as in [comName], but a column needs its dataset in front: je
// becomes [lines.je] when the template's dataset is "lines". The field goes in at the cursor and
// replaces a selection.
void ReportDesignerDialog::insertField(QListWidgetItem* item) {
  if (!item) return;
  QString field;
  if (item->listWidget() == lstColumns_) {
    report::Template t;
    // The dataset's name is read from the text being edited, which may be half written; while it
    // does not parse, the default name is used.
    QString dataset = report::kDefaultDataset;
    if (report::parseTemplate(text(), &t, nullptr)) dataset = t.datasetName();
    field = QLatin1Char('[') + dataset + QLatin1Char('.') + item->text() + QLatin1Char(']');
  } else {
    field = QLatin1Char('[') + item->text() + QLatin1Char(']');
  }
  edtTemplate_->insertPlainText(field);
  // The double click moved the focus to the list; giving it back lets typing go on right after the
  // field.
  edtTemplate_->setFocus();
}

// Each call replaces the earlier result. When `sound` is set, `problems` is ignored and a single
// line of confirmation is shown.
void ReportDesignerDialog::showProblems(const QStringList& problems, bool sound) {
  lstProblems_->clear();
  if (sound)
    lstProblems_->addItem(QStringLiteral("检查通过：模板中的字段都由本类报表提供。"));
  else
    lstProblems_->addItems(problems);
}

// A syntax error is reported alone, since without a parsed template there are no fields to
// compare.
QStringList ReportDesignerDialog::check() {
  report::Template t;
  QString error;
  QStringList problems;
  if (!report::parseTemplate(text(), &t, &error))
    problems << QStringLiteral("模板格式错误：") + error;
  else
    problems = report::checkTemplate(t, variables_, columns_);
  showProblems(problems, problems.isEmpty());
  return problems;
}

// Shows the text as it stands in the editor, saved or not, and writes nothing to the template
// file.
bool ReportDesignerDialog::preview() {
  report::Report r;
  QString error;
  if (!r.loadText(text(), &error)) {
    showProblems({QStringLiteral("模板格式错误：") + error}, false);
    info(QStringLiteral("模板格式错误：") + error);
    return false;
  }
  report::Template t;
  // This second parse only supplies the template that sampleData needs; its error is dropped
  // because loadText has just accepted the same text.
  report::parseTemplate(text(), &t, nullptr);
  const report::SampleData sample = report::sampleData(t, variables_, columns_, sampleVariables_);
  for (auto it = sample.variables.constBegin(); it != sample.variables.constEnd(); ++it) r.setVariable(it.key(), it.value());
  // The lines come wholly from one source, never mixed. The test is on columns, not rows: a given
  // dataset that has columns but no rows still replaces the generated lines.
  r.setLines(hasSample_ && !sampleLines_.columns.isEmpty() ? sampleLines_ : sample.lines);
  return previewReport(r, this);
}

// Only the syntax is a condition for saving; unknown fields, which check would list, do not stop
// it.
bool ReportDesignerDialog::save() {
  report::Template t;
  QString error;
  if (!report::parseTemplate(text(), &t, &error)) {
    showProblems({QStringLiteral("模板格式错误：") + error}, false);
    info(QStringLiteral("模板格式错误，未保存：") + error);
    return false;
  }
  // Without an earlier openTemplate there is no path to write to.
  if (file_.isEmpty()) return false;
  paths::ensureDir(QFileInfo(file_).absolutePath());
  QSaveFile out(file_);
  // QSaveFile writes to a temporary file and puts it in place on commit, so a failed open, write
  // or commit leaves the previous template as it was. The tests run in this order and stop at the
  // first failure.
  if (!out.open(QIODevice::WriteOnly) || out.write(text().toUtf8()) < 0 || !out.commit()) {
    info(QStringLiteral("报表模板保存失败：") + QDir::toNativeSeparators(file_));
    return false;
  }
  // Cleared only after the commit, so a failed save still counts as unsaved and reject asks again.
  edtTemplate_->document()->setModified(false);
  // Setting the label anew removes the "not saved yet" note that openTemplate adds for a new
  // template.
  lblFile_->setText(QStringLiteral("模板文件：") + QDir::toNativeSeparators(file_));
  return true;
}

// Cancel keeps the dialog open, and so does Yes when the save fails, so the text is not lost with
// it. No closes and drops the changes.
void ReportDesignerDialog::reject() {
  if (isModified()) {
    const Answer a = askYesNoCancel(QStringLiteral("当前模板还未保存，是否保存？"));
    if (a == Answer::Cancel) return;
    if (a == Answer::Yes && !save()) return;
  }
  QDialog::reject();
}

// F5 stops here; other keys go to QDialog, which turns Esc into reject.
void ReportDesignerDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F5) {
    save();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace platform
