/*
 * Runs three Excel imports through a shared two-page dialog, with instructions on page one and
 * result rows on page two. Prices and shelf places pass a sideimport call to showWalk(), which
 * runs it, fills the grid and reports the counts. Auxiliary units take two steps: readWorkbook()
 * stages the rows and keeps their counts in staging_, then importUnits() applies what was staged
 * for the operator. Keys and buttons end in the same virtual methods, so a subclass changes the
 * behaviour by overriding those. imported_ turns true once a row has succeeded and is not reset.
 */
#include "masterdata/ui/spxxgl_importside.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/loginstate.h"
#include "core/smallroutines.h"
#include "platform/excel/workbook.h"
#include "platform/messages.h"
#include "platform/ui/launcher.h"
#include "masterdata/mappedimport.h"

namespace masterdata {

namespace {

// An ampersand in the caption, as in "下一步(&N)", gives the button its Alt shortcut. Key names such
// as "(F5)" are plain text; keyPressEvent() does the work for them.
QPushButton* sideButton(const char* name, const char* caption, QWidget* parent) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(QLatin1String(name));
  b->setAutoDefault(false);
  return b;
}

// Statuses other than "0" and "1", an empty one included, get the cross. The legend in the
// constructor uses the same three marks and has to stay in step with them.
QString sideMark(const QString& status) {
  if (status == QLatin1String("0")) return QStringLiteral("✔");
  if (status == QLatin1String("1")) return QStringLiteral("！");
  return QStringLiteral("✘");
}

}  // namespace

// Leaves pageOneButtons and pageTwoTop empty for the subclass constructors, which run after this
// one and add their own widgets there.
SideImportDialog::SideImportDialog(const QString& className, const QString& caption, const QString& templateFile,
                                   const QStringList& templateTitles, const QStringList& columns, const QStringList& legend, QWidget* parent)
    : QDialog(parent) {
  setObjectName(className);
  setWindowTitle(caption);
  auto* root = new QVBoxLayout(this);
  pages = new QStackedWidget(this);
  root->addWidget(pages);

  auto* one = new QWidget(pages);
  auto* o = new QVBoxLayout(one);
  o->addWidget(new QLabel(QStringLiteral("第一步：准备导入数据"), one));
  o->addWidget(new QLabel(QStringLiteral("请按模板的列顺序准备Excel工作簿，第一行为标题。"), one));
  auto* link = new QLabel(QStringLiteral("<a href=\"template\">软件提供的Excel模板</a>"), one);
  link->setObjectName(QStringLiteral("templateLink"));
  // Both values are captured by copy, because the parameters are references that may be gone by
  // the time the link is clicked.
  connect(link, &QLabel::linkActivated, this, [templateFile, templateTitles] {
    // The namespace is needed here: a bare templateFile would name the captured string, not the
    // function.
    imports::templateFile(templateFile, templateTitles);
    platform::openImportTemplate(templateFile);
  });
  o->addWidget(link);
  pageOneButtons = new QVBoxLayout;
  o->addLayout(pageOneButtons);
  auto* ob = new QHBoxLayout;
  btnNext = sideButton("btnNext", "下一步(&N)", one);
  auto* btnCancel1 = sideButton("btnCancel1", "取消(Esc)", one);
  ob->addWidget(btnNext);
  ob->addWidget(btnCancel1);
  o->addLayout(ob);
  pages->addWidget(one);

  auto* two = new QWidget(pages);
  auto* t = new QVBoxLayout(two);
  pageTwoTop = new QVBoxLayout;
  t->addLayout(pageTwoTop);
  // The extra column at the left holds the mark, so four headings make a grid of five columns.
  // showRows() picks its cell layout from this total, so a change in the number of headings must
  // be matched there.
  grid = new QTableWidget(0, static_cast<int>(columns.size()) + 1, two);
  grid->setObjectName(QStringLiteral("cxGridView"));
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setHorizontalHeaderLabels(QStringList{QString()} + columns);
  grid->horizontalHeader()->setStretchLastSection(true);
  t->addWidget(grid);
  QString legendText;
  static const QString marks[] = {QStringLiteral("✔"), QStringLiteral("！"), QStringLiteral("✘")};
  // A legend of two entries has no warning level, so its second entry takes the cross: i = 0 gives
  // ✔ and i = 1 gives ✘. With three entries i selects ✔, ！ and ✘ in turn. The marks array sets the
  // limit of three entries.
  for (int i = 0; i < legend.size(); ++i)
    legendText += (legend.size() == 2 && i == 1 ? marks[2] : marks[i]) + legend[i] + QStringLiteral("  ");
  t->addWidget(new QLabel(legendText, two));
  auto* tb = new QHBoxLayout;
  auto* btnPrev = sideButton("btnPrev", "上一步(&P)", two);
  btnAction = sideButton("btnAction", "打开并导入(F5)", two);
  auto* btnCancel2 = sideButton("btnCancel2", "取消(Esc)", two);
  tb->addWidget(btnPrev);
  tb->addWidget(btnAction);
  tb->addWidget(btnCancel2);
  t->addLayout(tb);
  pages->addWidget(two);

  connect(btnNext, &QPushButton::clicked, this, [this] { pages->setCurrentIndex(1); });
  connect(btnPrev, &QPushButton::clicked, this, [this] { pages->setCurrentIndex(0); });
  connect(btnAction, &QPushButton::clicked, this, [this] { pageTwoAction(); });
  connect(btnCancel1, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnCancel2, &QPushButton::clicked, this, &QDialog::reject);
}

// The keys work on either page, so an override of pageTwoAction() cannot assume that page two is
// showing. Other keys go on to QDialog, which closes the dialog on Escape.
void SideImportDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F5) return pageTwoAction();
  if (event->key() == Qt::Key_F2) return openKey();
  QDialog::keyPressEvent(event);
}

QString SideImportDialog::pickWorkbook() {
  return QFileDialog::getOpenFileName(this, {}, {}, QStringLiteral("(*.xlsx);;(*.xls)"));
}

void SideImportDialog::showRows(const std::vector<sideimport::ResultRow>& rows) {
  // The row count is set first because setItem() ignores cells outside the table. It also drops
  // surplus rows left from a longer earlier result.
  grid->setRowCount(static_cast<int>(rows.size()));
  const int columns = grid->columnCount();
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const sideimport::ResultRow& r = rows[i];
    QStringList cells;
    // The total includes the mark column: the price dialog's four headings give 5, the shelf
    // dialog's three give 4, and the five of the auxiliary units give 6 and fall to the last
    // branch.
    if (columns == 5)  // prices: code, name, price, message
      cells = {r.code, r.text, r.value, r.message};
    else if (columns == 4)  // shelf places: code, shelf place, message
      cells = {r.code, r.text, r.message};
    else  // auxiliary units: code, goods name, unit, factor, message
      cells = {r.code, r.goodsName, r.text, r.value, r.message};
    grid->setItem(i, 0, new QTableWidgetItem(sideMark(r.status)));
    for (int c = 0; c < cells.size(); ++c) grid->setItem(i, c + 1, new QTableWidgetItem(cells[c]));
  }
}

void SideImportDialog::pageTwoAction() {
  const QString path = pickWorkbook();
  if (!path.isEmpty()) importFile(path);
}

// True means that the workbook could be read, not that rows were imported: ten refused rows still
// give true and a summary. A WorkbookError leaves the page and the grid untouched; other
// exceptions pass on to the caller.
bool SideImportDialog::showWalk(const std::function<sideimport::WalkResult()>& walk) {
  sideimport::WalkResult result;
  try {
    result = walk();
  } catch (const platform::excel::WorkbookError&) {
    platform::info(documents::kNotAWorkbook);
    return false;
  }
  pages->setCurrentIndex(1);
  showRows(result.rows);
  // Set but not cleared, so a later workbook without successes does not hide an earlier import
  // made in the same dialog.
  if (result.counts.successes() > 0) imported_ = true;
  platform::info(documents::importSummary(result.counts));
  return true;
}

// ---- prices

TF_Spxxgl_ImportDj::TF_Spxxgl_ImportDj(QWidget* parent)
    : SideImportDialog(QStringLiteral("TF_Spxxgl_ImportDj"), QStringLiteral("商品单价信息导入"), QStringLiteral("商品单价模板.xlsx"),
                       {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单价")},
                       {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单价"), QStringLiteral("提示信息")},
                       {QStringLiteral("表示数据正确"), QStringLiteral("表示不可导入")}, parent) {
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("选择导入的单价："), this));
  comDj = new QComboBox(this);
  comDj->setObjectName(QStringLiteral("comDj"));
  for (const sideimport::PriceTarget& t : sideimport::priceTargets()) comDj->addItem(t.caption, t.column);
  row->addWidget(comDj);
  // Joining the page's layout also moves the label and the combo from the dialog to page two,
  // although they were created with the dialog as parent.
  pageTwoTop->addLayout(row);
}

bool TF_Spxxgl_ImportDj::importFile(const QString& path) {
  // The target column is the item data of the chosen entry, not its caption. The dialog stays open
  // after the import, so another price can follow.
  const QString column = comDj->currentData().toString();
  return showWalk([&] { return sideimport::importPrices(loginState().operatorName, path, column); });
}

// ---- shelf places

TF_Spxxgl_ImportKw::TF_Spxxgl_ImportKw(QWidget* parent)
    : SideImportDialog(QStringLiteral("TF_Spxxgl_ImportKw"), QStringLiteral("商品库位信息导入"),
                       QStringLiteral("商品库位信息模板.xlsx"),
                       {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("库位名称")},
                       {QStringLiteral("商品编号"), QStringLiteral("库位名称"), QStringLiteral("提示信息")},
                       {QStringLiteral("表示数据正确"), QStringLiteral("表示不可导入")}, parent) {}

bool TF_Spxxgl_ImportKw::importFile(const QString& path) {
  if (!showWalk([&] { return sideimport::importShelfPlaces(loginState().operatorName, path); })) return false;
  // Closes after each workbook that could be read, even when no row succeeded; the caller learns
  // about successes from imported().
  accept();
  return true;
}

// ---- auxiliary units

TF_Spxxgl_ImportFzdw::TF_Spxxgl_ImportFzdw(QWidget* parent)
    : SideImportDialog(QStringLiteral("TF_Spxxgl_ImportFzdw"), QStringLiteral("商品辅助单位数据导入"),
                       QStringLiteral("商品辅助单位模板.xlsx"),
                       {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"), QStringLiteral("转换系数"),
                        QStringLiteral("条码")},
                       {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"), QStringLiteral("转换系数"),
                        QStringLiteral("提示信息")},
                       {QStringLiteral("表示数据正确"), QStringLiteral("表示数据存在问题，但可导入"), QStringLiteral("表示不可导入")},
                       parent) {
  auto* btnOpen = sideButton("btnOpen", "打开文件(F2)", this);
  pageOneButtons->addWidget(btnOpen);
  connect(btnOpen, &QPushButton::clicked, this, [this] { openKey(); });
  // Page two stays out of reach of the button until readWorkbook() has staged a file.
  btnNext->setEnabled(false);
  btnAction->setText(QStringLiteral("导入(F5)"));
}

// Clears the temporary rows however the dialog was closed. Exceptions are swallowed because a
// destructor is implicitly noexcept, and one escaping from it would end the program.
TF_Spxxgl_ImportFzdw::~TF_Spxxgl_ImportFzdw() {
  try {
    clearOperatorTempRows();
  } catch (...) {
  }
}

void TF_Spxxgl_ImportFzdw::openKey() {
  const QString path = pickWorkbook();
  if (!path.isEmpty()) readWorkbook(path);
}

// The result rows are filled in while page one is still showing; the operator moves on with the
// next button. If the workbook cannot be read, staging_, the grid and the button keep their state.
bool TF_Spxxgl_ImportFzdw::readWorkbook(const QString& path) {
  sideimport::WalkResult result;
  try {
    result = sideimport::stageAuxUnits(loginState().operatorName, path);
  } catch (const platform::excel::WorkbookError&) {
    platform::info(documents::kNotAWorkbook);
    return false;
  }
  staging_ = result.counts;
  showRows(result.rows);
  btnNext->setEnabled(true);
  return true;
}

// The workbook was already chosen on page one, so F5 applies the staged rows instead of asking for
// a file.
void TF_Spxxgl_ImportFzdw::pageTwoAction() { importUnits(); }

bool TF_Spxxgl_ImportFzdw::importUnits() {
  // Catches F5 pressed before a file was read, as well as a workbook without rows.
  if (staging_.read == 0) {
    platform::info(documents::kNoRowsRead);
    return false;
  }
  // Only the operator name is passed: the rows come from the earlier staging under that name, not
  // from the grid.
  const int applied = sideimport::applyAuxUnits(loginState().operatorName);
  if (applied > 0) imported_ = true;
  platform::info(documents::importSummary(documents::importedCounts(staging_, applied)));
  // With the counts back at zero, a second call stops at the check above instead of applying and
  // reporting again.
  staging_ = {};
  accept();
  return true;
}

}  // namespace masterdata
