/*
 * Runs a two-step import of goods lines from a workbook. Reading a file fills the operator's
 * staging rows and leaves their counts in staging_; the review panel then lists those rows with a
 * status symbol, and the import step hands them to the document's draft or to the variant's own
 * target. The std::function members of the variant replace single steps, and the built-in routines
 * run where such a member is empty. The steps have to run in the order read, review, import, and
 * staging_ is what tells the import step that a read succeeded.
 */
#include "documents/ui/excellines.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/bookssql.h"
#include "core/loginstate.h"
#include "core/smallroutines.h"
#include "documents/draftlines.h"
#include "platform/excel/workbook.h"
#include "platform/messages.h"
#include "platform/ui/launcher.h"

namespace documents::ui {

namespace {

// Push buttons inside a QDialog are auto-default unless told otherwise, so Enter could press one
// of them; this helper switches that off. The caption goes through fromUtf8 because the literals
// hold Chinese text.
QPushButton* button(const char* name, const char* caption, QWidget* parent) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(QLatin1String(name));
  b->setAutoDefault(false);
  return b;
}

}  // namespace

ExcelLinesDialog::ExcelLinesDialog(const ExcelLinesVariant& variant, const GoodsPickRequest& request, QWidget* parent)
    : QDialog(parent), variant_(variant), request_(request) {
  setWindowTitle(variant.caption);
  auto* root = new QVBoxLayout(this);
  panels = new QStackedWidget(this);
  root->addWidget(panels);

  auto* first = new QWidget(panels);
  auto* firstLayout = new QVBoxLayout(first);
  firstLayout->addWidget(new QLabel(QStringLiteral("第一步：准备导入数据"), first));
  if (!variant.notes.isEmpty()) {
    auto* notes = new QLabel(variant.notes, first);
    notes->setObjectName(QStringLiteral("notes"));
    notes->setWordWrap(true);
    firstLayout->addWidget(notes);
  }
  auto* link = new QLabel(QStringLiteral("<a href=\"template\">软件提供的Excel模板</a>"), first);
  link->setObjectName(QStringLiteral("templateLink"));
  // Uses the member copy variant_, not the constructor's parameter: the link is clicked long after
  // the constructor has returned, when the referenced variant may be gone.
  connect(link, &QLabel::linkActivated, this, [this] {
    platform::openImportTemplate(variant_.templateFile);
  });
  firstLayout->addWidget(link);
  auto* firstButtons = new QHBoxLayout;
  auto* btnOpen = button("btnOpen", "打开文件(F2)", first);
  btnNext = button("btnNext", "下一步(&N)", first);
  btnNext->setEnabled(false);
  auto* btnCancel1 = button("btnCancel", "取消(Esc)", first);
  firstButtons->addWidget(btnOpen);
  firstButtons->addWidget(btnNext);
  firstButtons->addWidget(btnCancel1);
  firstLayout->addLayout(firstButtons);
  panels->addWidget(first);

  auto* second = new QWidget(panels);
  auto* secondLayout = new QVBoxLayout(second);
  secondLayout->addWidget(
      new QLabel(variant.reviewTitle.isEmpty() ? QStringLiteral("选择要导入的 商品") : variant.reviewTitle, second));
  secondLayout->addWidget(new QLabel(QStringLiteral("✔表示数据正确  ！表示数据存在问题，但可导入  ✘表示不可导入  "
                                                    "“提示信息”列有详细说明"),
                                     second));
  // These titles must stand in the order of the review rows' values after the status. The grid
  // gets one column more for the status symbol, so the seven default titles give eight columns.
  const QStringList titles = variant.reviewColumns.isEmpty()
                                 ? QStringList{QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"),
                                               QStringLiteral("规格型号"), QStringLiteral("单价"), QStringLiteral("数量"),
                                               QStringLiteral("提示信息")}
                                 : variant.reviewColumns;
  grid = new QTableWidget(0, titles.size() + 1, second);
  grid->setObjectName(QStringLiteral("cxGridView"));
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setHorizontalHeaderLabels(QStringList{QString()} + titles);
  secondLayout->addWidget(grid);
  auto* secondButtons = new QHBoxLayout;
  auto* btnPrev = button("btnPrev", "上一步(&P)", second);
  auto* btnImport = button("btnImport", "导入(F5)", second);
  auto* btnCancel2 = button("btnCancel2", "取消(Esc)", second);
  secondButtons->addWidget(btnPrev);
  secondButtons->addWidget(btnImport);
  secondButtons->addWidget(btnCancel2);
  secondLayout->addLayout(secondButtons);
  panels->addWidget(second);

  connect(btnOpen, &QPushButton::clicked, this, &ExcelLinesDialog::chooseWorkbook);
  connect(btnNext, &QPushButton::clicked, this, &ExcelLinesDialog::showReview);
  // Going back drops the counts and the staged rows together, so neither outlives the other. "下一步"
  // stays disabled until a workbook has been read again.
  connect(btnPrev, &QPushButton::clicked, this, [this] {
    staging_ = {};
    clearOperatorTempRows();
    btnNext->setEnabled(false);
    panels->setCurrentIndex(0);
  });
  connect(btnImport, &QPushButton::clicked, this, &ExcelLinesDialog::importLines);
  connect(btnCancel1, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnCancel2, &QPushButton::clicked, this, &QDialog::reject);
  // Starts from an empty staging table, so rows left by an earlier run cannot turn up in this
  // review.
  clearOperatorTempRows();
}

ExcelLinesDialog::~ExcelLinesDialog() {
  // The staging rows live only while the dialog is open.
  try {
    clearOperatorTempRows();
  } catch (...) {
  }
}

void ExcelLinesDialog::chooseWorkbook() {
  const QString path = QFileDialog::getOpenFileName(this, {}, {}, QStringLiteral("(*.xlsx);;(*.xls)"));
  if (!path.isEmpty()) readWorkbook(path);
}

// The old counts are reset before anything is read, so a failed read leaves nothing that
// importLines would accept. Only a WorkbookError is turned into a message and false; any other
// exception passes on to the caller.
bool ExcelLinesDialog::readWorkbook(const QString& path) {
  staging_ = {};
  btnNext->setEnabled(false);
  try {
    if (variant_.stage) {
      staging_ = variant_.stage(path);
    } else {
      const std::vector<ExcelLine> lines = readExcelLines(path);
      staging_ = stageExcelLines(loginState().operatorName, lines, variant_.completePrice);
    }
  } catch (const platform::excel::WorkbookError&) {
    platform::info(kNotAWorkbook);
    return false;
  }
  btnNext->setEnabled(true);
  return true;
}

void ExcelLinesDialog::showReview() {
  const books::Rows r =
      variant_.review ? variant_.review() : stagedReviewRows(loginState().operatorName, variant_.statusColumn);
  static const QString marks[] = {QStringLiteral("✔"), QStringLiteral("！"), QStringLiteral("✘")};
  grid->setRowCount(r.size());
  for (int i = 0; i < r.size(); ++i) {
    // The status picks the symbol: 0 gives ✔, 1 gives ！, 2 gives ✘. The clamp keeps the index
    // inside the array, so a status of 5 shows ✘ and -1 shows ✔.
    grid->setItem(i, 0, new QTableWidgetItem(marks[std::clamp<int>(static_cast<int>(r.integer(i, 0)), 0, 2)]));
    for (int c = 1; c < grid->columnCount(); ++c) grid->setItem(i, c, new QTableWidgetItem(r.str(i, c)));
  }
  panels->setCurrentIndex(1);
}

// F5 reaches this from either panel, so it checks for itself that rows were read. The imported
// flag, the message and the closing come only after the copy has returned; an exception from the
// copy leaves staging_ as it was.
bool ExcelLinesDialog::importLines() {
  if (staging_.read == 0) {
    platform::info(kNoRowsRead);
    return false;
  }
  ExcelStaging done = staging_;
  if (variant_.importStaged) {
    done = variant_.importStaged(staging_);
  } else {
    // A document being entered only: its draft keeps the number.
    if (!request_.draft) return false;
    // The counts from reading are combined with the number of lines actually added, which the
    // variant's copy or importStagedLines returns.
    done = importedCounts(staging_, variant_.copy ? variant_.copy() : importStagedLines(*request_.draft));
  }
  imported_ = true;
  platform::info(variant_.summary ? variant_.summary(done) : importSummary(done));
  staging_ = {};
  accept();
  return true;
}

void ExcelLinesDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F2) return chooseWorkbook();
  if (event->key() == Qt::Key_F5) {
    importLines();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace documents::ui
