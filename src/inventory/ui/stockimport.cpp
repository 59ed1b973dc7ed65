/*
 * Leads the operator through a two-step import: panel 0 reads a workbook into staging rows, panel
 * 1 lists them and adds them to the draft. The derived class supplies read(), stagedRows() and
 * importStaged(), while this class keeps the order of the steps. staged_ links them:
 * readWorkbook() fills it, importLines() needs its count, and restart() or a finished import
 * empties it.
 */
#include "inventory/ui/stockimport.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/smallroutines.h"
#include "documents/ui/dialogparts.h"
#include "documents/ui/screenfill.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/launcher.h"

namespace {

// A panel of the dialog with its caption on top.
QWidget* importPanel(QStackedWidget* panels, const char* name, const QString& caption) {
  // The panel's layout is a QVBoxLayout, which the constructor's static_casts depend on. Panels
  // are numbered in the order they are added, so the first call makes step 0 and the second step
  // 1.
  auto* panel = new QWidget(panels);
  panel->setObjectName(QString::fromLatin1(name));
  auto* box = new QVBoxLayout(panel);
  box->addWidget(new QLabel(caption, panel));
  panels->addWidget(panel);
  return panel;
}

}  // namespace

StockImportDialog::StockImportDialog(const Layout& layout, documents::DraftLines* draft, QWidget* parent)
    : QDialog(parent), draft_(draft), layout_(layout) {
  setObjectName(QString::fromLatin1(layout.name));
  setWindowTitle(layout.caption);
  auto* page = new QVBoxLayout(this);
  panels = new QStackedWidget(this);
  page->addWidget(panels);

  QWidget* prepare = importPanel(panels, "RzPanel3", QStringLiteral("第一步：准备导入数据"));
  auto* first = static_cast<QVBoxLayout*>(prepare->layout());
  auto* link = new QLabel(layout.notes, prepare);
  link->setObjectName(QStringLiteral("urlExcel"));
  link->setTextFormat(Qt::RichText);
  // The handler reads layout_, the dialog's own copy, since the constructor's parameter may be
  // gone when the link is clicked.
  connect(link, &QLabel::linkActivated, this, [this] { platform::openImportTemplate(layout_.templateFile); });
  first->addWidget(link);
  QPushButton* leave1 = nullptr;
  auto* firstRow = new QHBoxLayout;
  documents::ui::addButtons(firstRow, prepare,
                            {{&btnOpen, "打开文件(F2)", "btnOpen", [this] { chooseWorkbook(); }},
                             {&btnNext3, "下一步(&N)", "btnNext3", [this] { stepToReview(); }},
                             {&leave1, "取消(Esc)", "btnExit3", [this] { reject(); }}});
  first->addLayout(firstRow);

  QWidget* reviewPanel = importPanel(panels, "RzPanel4", layout.reviewCaption);
  auto* second = static_cast<QVBoxLayout*>(reviewPanel->layout());
  cxGrid4View = new platform::grid::DataGrid(reviewPanel);
  cxGrid4View->setObjectName(QStringLiteral("cxGrid4View"));
  cxGrid4View->setColumns(layout.columns);
  second->addWidget(cxGrid4View);
  if (!layout.reviewNote.isEmpty()) second->addWidget(new QLabel(layout.reviewNote, reviewPanel));
  QPushButton* leave2 = nullptr;
  auto* secondRow = new QHBoxLayout;
  documents::ui::addButtons(secondRow, reviewPanel,
                            {{&btnPrev4, "上一步(&P)", "btnPrev4", [this] { restart(); }},
                             {&btnImport, "导入(F5)", "btnImport", [this] { importLines(); }},
                             {&leave2, "取消(Esc)", "btnExit4", [this] { reject(); }}});
  second->addLayout(secondRow);

  // Has to come last, because restart() uses the panels, the next button and the grid. It calls
  // none of the pure virtual methods, which could not be dispatched to the derived class from this
  // constructor.
  restart();
}

StockImportDialog::~StockImportDialog() {
  // An exception leaving a destructor would end the program, so a failed clearing is swallowed.
  try {
    clearOperatorTempRows();
  } catch (...) {
  }
}

void StockImportDialog::restart() {
  panels->setCurrentIndex(0);
  btnNext3->setEnabled(false);
  cxGrid4View->clear();
  staged_ = {};
  if (layout_.restartClearsStaging) clearOperatorTempRows();
}

void StockImportDialog::review() { documents::ui::fillGrid(cxGrid4View, stagedRows()); }

void StockImportDialog::stepToReview() {
  // With reviewOnRead the grid was already filled by readWorkbook().
  if (!layout_.reviewOnRead) review();
  panels->setCurrentIndex(1);
}

void StockImportDialog::chooseWorkbook() {
  const QString path = QFileDialog::getOpenFileName(this, {}, {}, QStringLiteral("(*.xlsx);;(*.xls)"));
  if (!path.isEmpty()) readWorkbook(path);
}

bool StockImportDialog::readWorkbook(const QString& path) {
  std::function<documents::ExcelStaging()> stage;
  try {
    // Only read() is guarded: the message is about the file, whereas an exception from the staging
    // step goes on to the caller. A failed read leaves staged_ and the next button as they were.
    stage = read(path);
  } catch (const std::exception&) {
    platform::info(documents::kNotAWorkbook);
    return false;
  }
  staged_ = stage();
  if (layout_.reviewOnRead) review();
  btnNext3->setEnabled(true);
  return true;
}

bool StockImportDialog::importLines() {
  // Zero also covers the state after restart() and after an import that already ran.
  if (staged_.read == 0) {
    platform::info(documents::kNoRowsRead);
    return false;
  }
  if (!draft_) return false;
  // importStaged() runs inside this expression, so the lines are in the draft before the summary
  // appears.
  platform::info(documents::importSummary(documents::importedCounts(staged_, importStaged(*draft_))));
  staged_ = {};
  accept();
  return true;
}

void StockImportDialog::keyPressEvent(QKeyEvent* event) {
  const int step = panels->currentIndex();
  switch (event->key()) {
    // F5 and F2 are consumed on both steps, even on the one where they do nothing. N and P reach
    // QDialog unless letterKeys is set.
    case Qt::Key_F5:
      if (step == 1) importLines();
      return;
    case Qt::Key_F2:
      if (step == 0) chooseWorkbook();
      return;
    case Qt::Key_N:
      if (!layout_.letterKeys) break;
      if (step == 0 && btnNext3->isEnabled()) btnNext3->click();
      return;
    case Qt::Key_P:
      if (!layout_.letterKeys) break;
      if (step == 1) restart();
      return;
    default:
      break;
  }
  QDialog::keyPressEvent(event);
}
