#include "inventory/ui/kcdb_import.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "core/loginstate.h"
#include "core/smallroutines.h"
#include "documents/draftlines.h"
#include "documents/excellines.h"
#include "platform/excel/workbook.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/ui/grid/datagrid.h"
#include "purchasing/ui/gridcolumns.h"
#include "purchasing/ui/screenfill.h"

TF_Kcdb_Import::TF_Kcdb_Import(documents::DraftLines* draft, const inventory::TransferSource& source, QWidget* parent)
    : QDialog(parent), draft_(draft), source_(source) {
  using namespace purchasing::ui::columns;
  setObjectName(QStringLiteral("TF_Kcdb_Import"));
  setWindowTitle(QStringLiteral("库存调拨单导入"));
  auto* page = new QVBoxLayout(this);
  panels = new QStackedWidget(this);
  page->addWidget(panels);
  const auto button = [this](QWidget* parent, QBoxLayout* row, QPushButton*& b, const char* name, const char* caption) {
    b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    row->addWidget(b);
  };

  auto* step1 = new QWidget(panels);
  step1->setObjectName(QStringLiteral("RzPanel3"));
  auto* box1 = new QVBoxLayout(step1);
  box1->addWidget(new QLabel(QStringLiteral("第一步：准备导入数据"), step1));
  auto* link = new QLabel(QStringLiteral("操作说明：\n1、编辑处理您要导入的Excel文件。格式必须和<a href=\"#\">软件提供的Excel模板</a>"
                                         "中的数据格式一致。否则，会导致导入操作失败。"),
                          step1);
  link->setObjectName(QStringLiteral("urlExcel"));
  link->setTextFormat(Qt::RichText);
  connect(link, &QLabel::linkActivated, this, [] {
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(platform::paths::importTemplate(QStringLiteral("库存调拨单模板.xlsx"))));
  });
  box1->addWidget(link);
  auto* row1 = new QHBoxLayout;
  QPushButton* exit3 = nullptr;
  button(step1, row1, btnOpen, "btnOpen", "打开文件(F2)");
  button(step1, row1, btnNext3, "btnNext3", "下一步(&N)");
  button(step1, row1, exit3, "btnExit3", "取消(Esc)");
  box1->addLayout(row1);
  panels->addWidget(step1);

  auto* step2 = new QWidget(panels);
  step2->setObjectName(QStringLiteral("RzPanel4"));
  auto* box2 = new QVBoxLayout(step2);
  box2->addWidget(new QLabel(QStringLiteral("选择要导入的 商品"), step2));
  cxGrid4View = new platform::grid::DataGrid(step2);
  cxGrid4View->setObjectName(QStringLiteral("cxGrid4View"));
  cxGrid4View->setColumns({number("ts_dzl", "状态", N, false, 40), counted(text("g_sn", "商品编号", 90)),
                           text("g_name", "商品名称", 160), text("dw_name", "单位", 50), text("gg_name", "规格型号"),
                           number("ts_sl", "数量", Q), text("ts_note", "提示信息", 160), hidden("id")});
  box2->addWidget(cxGrid4View);
  box2->addWidget(new QLabel(QStringLiteral("符号：0 表示数据正确，1 表示数据存在问题，但可导入，2 表示不可导入，"
                                            "“提示信息”列有详细说明"),
                             step2));
  auto* row2 = new QHBoxLayout;
  QPushButton* exit4 = nullptr;
  button(step2, row2, btnPrev4, "btnPrev4", "上一步(&P)");
  button(step2, row2, btnImport, "btnImport", "导入(F5)");
  button(step2, row2, exit4, "btnExit4", "取消(Esc)");
  box2->addLayout(row2);
  panels->addWidget(step2);

  connect(btnOpen, &QPushButton::clicked, this, [this] { chooseWorkbook(); });
  connect(btnNext3, &QPushButton::clicked, this, [this] { panels->setCurrentIndex(1); });
  connect(btnPrev4, &QPushButton::clicked, this, [this] { restart(); });
  connect(btnImport, &QPushButton::clicked, this, [this] { importLines(); });
  connect(exit3, &QPushButton::clicked, this, &QDialog::reject);
  connect(exit4, &QPushButton::clicked, this, &QDialog::reject);
  restart();
}

TF_Kcdb_Import::~TF_Kcdb_Import() { clearOperatorTempRows(); }

void TF_Kcdb_Import::restart() {
  panels->setCurrentIndex(0);
  btnNext3->setEnabled(false);
  cxGrid4View->clear();
  staged_ = {};
  clearOperatorTempRows();
}

void TF_Kcdb_Import::chooseWorkbook() {
  const QString path = QFileDialog::getOpenFileName(this, {}, {}, QStringLiteral("(*.xlsx);;(*.xls)"));
  if (!path.isEmpty()) readWorkbook(path);
}

bool TF_Kcdb_Import::readWorkbook(const QString& path) {
  std::vector<inventory::TransferSheetRow> rows;
  try {
    rows = inventory::readTransferSheet(path);
  } catch (const std::exception&) {
    platform::info(QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！"));
    return false;
  }
  staged_ = inventory::stageTransferSheet(rows, source_, loginState().operatorName);
  purchasing::ui::fillGrid(cxGrid4View, inventory::stagedTransferSheet(loginState().operatorName));
  btnNext3->setEnabled(true);
  return true;
}

bool TF_Kcdb_Import::importLines() {
  if (staged_.total == 0) {
    platform::info(documents::kNoRowsRead);
    return false;
  }
  if (!draft_) return false;
  inventory::importStagedTransferLines(*draft_);
  platform::info(documents::importSummary({staged_.total, staged_.failures}));
  staged_ = {};
  accept();
  return true;
}

void TF_Kcdb_Import::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F5) {
    if (panels->currentIndex() == 1) importLines();
    return;
  }
  if (event->key() == Qt::Key_F2) {
    if (panels->currentIndex() == 0) chooseWorkbook();
    return;
  }
  QDialog::keyPressEvent(event);
}
