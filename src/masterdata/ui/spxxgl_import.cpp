/*
 * Builds the goods import wizard by putting an introduction and a class step in front of the
 * mapping and row pages of MappedImportWizard. start() loads the class tree, classClicked() stores
 * the picked class and switches the next button, and toMapping() goes on to the column map. The
 * stage() and importStaged() overrides hand the workbook and the map to goodsimport together with
 * options(), which reads the stored class and the widgets afresh on each call. The class has to be
 * stored before the mapping step, because nothing later asks for it.
 */
#include "masterdata/ui/spxxgl_import.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "documents/ui/classtree.h"

namespace masterdata {

namespace {

// Auto-default is switched off because a QPushButton inside a QDialog has it on, and Enter would
// then press one of the wizard's buttons.
QPushButton* spxxImportButton(const char* name, const char* caption, QWidget* parent) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(QLatin1String(name));
  b->setAutoDefault(false);
  return b;
}

const QString kGoodsImportCostNote = QStringLiteral("预设进价 是该商品的成本价");

}  // namespace

TF_Spxxgl_Import::TF_Spxxgl_Import(QWidget* parent)
    : MappedImportWizard(QStringLiteral("TF_Spxxgl_Import"), QStringLiteral("导入商品信息"),
                         Texts{.table = goodsimport::kTable,
                               .templateFile = QStringLiteral("商品信息模板.xlsx"),
                               .rowsCaption = QStringLiteral("选择要导入的 商品资料（共"),
                               .rowsNote = {},
                               .rowsColumn = QStringLiteral("商品编号")},
                         parent) {
  intro = new QWidget(panels);
  auto* i = new QVBoxLayout(intro);
  i->addWidget(new QLabel(QStringLiteral("本向导从Excel工作簿导入商品信息，每个导入的商品同时建立期初库存。"), intro));
  i->addWidget(templateLink(intro));
  i->addWidget(new QLabel(kGoodsImportCostNote, intro));
  auto* ib = new QHBoxLayout;
  auto* btnStart = spxxImportButton("btnStart", "准备开始", intro);
  auto* btnCancel0 = spxxImportButton("btnCancel0", "取消", intro);
  ib->addWidget(btnStart);
  ib->addWidget(btnCancel0);
  i->addLayout(ib);
  // Inserting at 0 and then at 1 moves the pages already in the stack back by two. Pages are
  // therefore shown by widget pointer, as in the handlers below, and not by a fixed index.
  panels->insertWidget(0, intro);

  classPanel = new QWidget(panels);
  auto* c = new QVBoxLayout(classPanel);
  c->addWidget(new QLabel(QStringLiteral("第一步：选择导入类别"), classPanel));
  tree = new documents::ui::ClassTreeView(classPanel);
  c->addWidget(tree);
  classLabel = new QLabel(QStringLiteral("所选类别："), classPanel);
  classLabel->setObjectName(QStringLiteral("lClass"));
  c->addWidget(classLabel);
  c->addWidget(new QLabel(QStringLiteral("说明：每次只能导入一个类别的商品。"), classPanel));
  c->addWidget(new QLabel(kGoodsImportCostNote, classPanel));
  auto* cb = new QHBoxLayout;
  auto* btnClassPrev = spxxImportButton("btnClassPrev", "上一步", classPanel);
  auto* btnCancelC = spxxImportButton("btnCancelC", "取消", classPanel);
  btnClassNext = spxxImportButton("btnClassNext", "下一步", classPanel);
  for (QPushButton* b : {btnClassPrev, btnCancelC, btnClassNext}) cb->addWidget(b);
  c->addLayout(cb);
  panels->insertWidget(1, classPanel);

  mapTitle->setText(QStringLiteral("第二步：请选择要导入的字段"));
  chkAuto = new QCheckBox(QStringLiteral("自动编号"), mappingPanel);
  chkAuto->setObjectName(QStringLiteral("chkAuto"));
  chkAuto->setChecked(true);
  mappingExtras->addWidget(chkAuto);
  mappingExtras->addWidget(new QLabel(kGoodsImportCostNote, mappingPanel));
  btnMapPrev->show();

  auto* ck = new QHBoxLayout;
  ck->addWidget(new QLabel(QStringLiteral("导入仓库："), rowsPanel));
  comCk = new QComboBox(rowsPanel);
  comCk->setObjectName(QStringLiteral("comCk"));
  // The name is the visible text and the sn travels as item data; options() reads both from the
  // current entry. Without warehouses the combo stays empty and both come back as empty strings.
  for (const staff::WarehouseChoice& w : goodsimport::openingWarehouses()) comCk->addItem(w.name, w.sn);
  ck->addWidget(comCk);
  rowsExtras->addLayout(ck);
  chkNames = new QCheckBox(QStringLiteral("商品名称不允许重复"), rowsPanel);
  chkNames->setObjectName(QStringLiteral("chkNames"));
  chkBarcodes = new QCheckBox(QStringLiteral("条码不能重复"), rowsPanel);
  chkBarcodes->setObjectName(QStringLiteral("chkBarcodes"));
  rowsExtras->addWidget(chkNames);
  rowsExtras->addWidget(chkBarcodes);
  rowsExtras->addWidget(new QLabel(kGoodsImportCostNote, rowsPanel));

  connect(btnStart, &QPushButton::clicked, this, &TF_Spxxgl_Import::start);
  connect(btnCancel0, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnCancelC, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnClassPrev, &QPushButton::clicked, this, [this] { panels->setCurrentWidget(intro); });
  connect(btnClassNext, &QPushButton::clicked, this, &TF_Spxxgl_Import::toMapping);
  connect(btnMapPrev, &QPushButton::clicked, this, [this] { panels->setCurrentWidget(classPanel); });
  // itemClicked comes from the mouse only. Code that sets the current item itself must call
  // classClicked() afterwards, as chooseClass() does.
  connect(tree, &QTreeWidget::itemClicked, this, &TF_Spxxgl_Import::classClicked);
  // Inserting pages ahead of the current one does not change which page is showing, so the
  // introduction is selected explicitly.
  panels->setCurrentWidget(intro);
}

void TF_Spxxgl_Import::start() {
  tree->load(goodsimport::classTree());
  // Takes over whatever item is current after loading. If there is none, the call returns early
  // and the stored class and the button stay as they were.
  classClicked();
  panels->setCurrentWidget(classPanel);
}

void TF_Spxxgl_Import::classClicked() {
  QTreeWidgetItem* item = tree->currentItem();
  if (!item) return;
  // A top-level node counts as the root only when its class is empty as well. A top-level class
  // with three sub-classes is refused like any other parent: the next button goes off, while
  // classSn_, classCid_ and the label keep the previous pick.
  const bool root = item->parent() == nullptr && tree->currentClass().isEmpty();
  if (item->childCount() > 0 && !root) {
    btnClassNext->setEnabled(false);
    return;
  }
  classSn_ = tree->currentClass();
  classCid_ = tree->currentKey();
  classLabel->setText(QStringLiteral("所选类别：") + item->text(0));
  btnClassNext->setEnabled(true);
}

// Walks the tree from the top, stops at the first node with this sn and then takes the same path
// as a click. A parent class becomes the current node but still gives false, because
// classClicked() disables the button; an unknown sn gives false and leaves the selection alone.
bool TF_Spxxgl_Import::chooseClass(const QString& classSn) {
  for (QTreeWidgetItemIterator it(tree); *it; ++it) {
    if ((*it)->data(0, Qt::UserRole).toString() == classSn) {
      tree->setCurrentItem(*it);
      classClicked();
      return btnClassNext->isEnabled();
    }
  }
  return false;
}

void TF_Spxxgl_Import::toMapping() {
  // Covers direct calls, since a disabled button cannot be clicked.
  if (!btnClassNext->isEnabled()) return;
  mapTitle->setText(QStringLiteral("第二步：请选择要导入的字段"));
  showMapping();
}

goodsimport::Options TF_Spxxgl_Import::options() const {
  goodsimport::Options o;
  o.classSn = classSn_;
  o.classCid = classCid_;
  o.autoNumber = chkAuto->isChecked();
  o.uniqueNames = chkNames->isChecked();
  o.uniqueBarcodes = chkBarcodes->isChecked();
  o.warehouseSn = comCk->currentData().toString();
  o.warehouseName = comCk->currentText();
  return o;
}

std::vector<imports::StagedRow> TF_Spxxgl_Import::stage(const imports::Sheet& sheet, const QList<imports::MappingRow>& map,
                                                        bool selectAll) {
  return goodsimport::stageGoods(operatorName(), sheet, map, options(), selectAll);
}

imports::ImportCounts TF_Spxxgl_Import::importStaged(const imports::Sheet& sheet, const QList<imports::MappingRow>& map,
                                                     std::vector<imports::StagedRow>& rows) {
  // The options are read again here, so a warehouse chosen after staging is the one that reaches
  // the import.
  return goodsimport::importGoods(operatorName(), sheet, map, options(), rows);
}

}  // namespace masterdata
