/*
 * Shows a report list filtered by kind and opens the chosen report's template for design.
 * setBbList reads the entries of the selected kind into rows_ and copies them to the grid. A grid
 * row number is later used as an index into rows_, so the two have to be filled together and in
 * the same order.
 */
#include "shell/ui/bbsj.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "core/ui/printdocument.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"

TF_Bbsj::TF_Bbsj(QWidget* parent) : AdminDialog(parent) {
  setObjectName(QStringLiteral("TF_Bbsj"));
  setWindowTitle(QStringLiteral("报表设计"));
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("报表分类："), this));
  comLx_ = new QComboBox(this);
  comLx_->setObjectName(QStringLiteral("comLx"));
  bar->addWidget(comLx_);
  btnDesign_ = adminui::button(QStringLiteral("设计报表"), QStringLiteral("btnDesign"), this);
  btnDefault_ = adminui::button(QStringLiteral("读取报表信息"), QStringLiteral("btnDefault"), this);
  btnExit_ = adminui::button(QStringLiteral("退出"), QStringLiteral("btnExit"), this);
  for (QPushButton* b : {btnDesign_, btnDefault_, btnExit_}) bar->addWidget(b);
  bar->addStretch();
  layout->addLayout(bar);
  using platform::grid::GridColumn;
  GridColumn sn(QStringLiteral("b_sn"), QStringLiteral("编号"), 90);
  sn.summary = platform::grid::SummaryKind::Count;
  sn.summaryFormat = QStringLiteral("记录数：0");
  cxGridView_ = adminui::grid(QStringLiteral("cxGridView"),
                              {sn, GridColumn(QStringLiteral("b_name"), QStringLiteral("报表名称"), 220),
                               GridColumn(QStringLiteral("b_file"), QStringLiteral("报表文件名称"), 160),
                               GridColumn(QStringLiteral("b_lxmc"), QStringLiteral("报表分类"), 100)},
                              this);
  layout->addWidget(cxGridView_);
  // activated fires on a user's choice, not on changes made by code, so refilling the combo in
  // FormActivate starts no query; FormActivate therefore calls setBbList itself.
  connect(comLx_, &QComboBox::activated, this, &TF_Bbsj::setBbList);
  connect(btnDesign_, &QPushButton::clicked, this, &TF_Bbsj::btnDesignClick);
  connect(btnDefault_, &QPushButton::clicked, this, &TF_Bbsj::btnDefaultClick);
  connect(btnExit_, &QPushButton::clicked, this, &QDialog::reject);
  connect(cxGridView_, &platform::grid::DataGrid::rowActivated, this, [this] { btnDesignClick(); });
  adminui::applyFormBounds(this);
  adminui::applyFontSize(this);
  FormActivate();
}

void TF_Bbsj::FormActivate() {
  comLx_->clear();
  // The kind's number travels as item data, so filtering does not depend on the caption or on the
  // position in the list.
  for (const reportlist::Kind& k : reportlist::kinds()) comLx_->addItem(k.caption, k.number);
  comLx_->setCurrentIndex(0);
  setBbList();
}

void TF_Bbsj::setBbList() {
  // With no kinds in the combo, setCurrentIndex(0) leaves the index at -1, and the list is then
  // asked for kind -1.
  const int kind = comLx_->currentIndex() >= 0 ? comLx_->currentData().toInt() : -1;
  rows_ = reportlist::list(kind);
  QList<QVariantList> rows;
  for (const reportlist::Entry& e : rows_) rows << QVariantList{e.sn, e.name, e.file, e.kindName};
  cxGridView_->setRows({QStringLiteral("b_sn"), QStringLiteral("b_name"), QStringLiteral("b_file"), QStringLiteral("b_lxmc")},
                       rows);
}

void TF_Bbsj::btnDesignClick() {
  // No current row gives a negative number; the upper check keeps the index inside rows_, so with
  // 3 entries only rows 0 to 2 open the editor.
  const int r = cxGridView_->currentRow();
  if (r < 0 || r >= rows_.size()) return;
  // The editor checks the template against what its kind provides, when it is a known form;
  // a missing file opens an empty template titled with the entry's name.
  designPrintTemplate(rows_[r].file, this, rows_[r].name);
}

void TF_Bbsj::btnDefaultClick() {
  if (!platform::askDestructive(QStringLiteral("您确定要读取默认报表吗？"))) return;
  reportlist::restoreCatalogue();
  // rows_ still holds the entries read before the restore, so the list is read again for the kind
  // now selected.
  setBbList();
}
