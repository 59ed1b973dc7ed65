/*
 * Holds small dialogs for changing goods and goods classes from the catalogue. Each collects its
 * input in widgets, and its confirm() or save() hands that to the catalogue, goods or class
 * functions; the class chooser alone changes no data and only leaves the pick in chosen_. The
 * button and, except in the move dialog, the confirm key run the same method. Batch deletion stays
 * open to show its result lines, while the others close with accept() when done.
 */
#include "masterdata/ui/spxxgl_tools.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/ui/numberedit.h"
#include "documents/stagingarea.h"
#include "documents/ui/classtree.h"
#include "masterdata/goods.h"
#include "masterdata/goodscatalogue.h"
#include "platform/messages.h"

namespace gc = masterdata::goodsclasses;
namespace cat = masterdata::catalogue;

namespace {

// A read-only class tree, fully expanded, its first node (the root) selected.
documents::ui::ClassTreeView* spxxglToolTree(QWidget* parent) {
  auto* tree = new documents::ui::ClassTreeView(parent);
  tree->setObjectName(QStringLiteral("cxTreeList1"));
  tree->load(documents::goodsClassNodes());
  tree->expandAll();
  // An empty tree has no item 0 and stays without a selection, which is why the dialogs test
  // currentItem() before reading its text.
  if (tree->topLevelItemCount() > 0) tree->setCurrentItem(tree->topLevelItem(0));
  return tree;
}

QString spxxglCountText(int n) { return QStringLiteral("选择商品个数：") + QString::number(n); }

}  // namespace

TF_Spxxgl_Class::TF_Spxxgl_Class(int selectedCount, QWidget* parent) : AdminDialog(parent) {
  setObjectName(QStringLiteral("TF_Spxxgl_Class"));
  setWindowTitle(QStringLiteral("修改商品类别"));
  auto* box = new QVBoxLayout(this);
  tree_ = spxxglToolTree(this);
  box->addWidget(tree_);
  box->addWidget(new QLabel(spxxglCountText(selectedCount), this));
  auto* chosen = new QHBoxLayout;
  chosen->addWidget(new QLabel(QStringLiteral("选择商品类别："), this));
  className_ = new QLabel(this);
  className_->setObjectName(QStringLiteral("lblClass"));
  chosen->addWidget(className_, 1);
  box->addLayout(chosen);
  box->addLayout(adminui::confirmButtons(this, QStringLiteral("确定(F5)"), QStringLiteral("退出(Esc)"), [this] { confirm(); }));
  setConfirmKey([this] { confirm(); });
  // Only a click fills clicked_. The root is already current when the dialog opens, so confirming
  // straight away finds clicked_ empty and asks for a class instead of taking the root.
  connect(tree_, &QTreeWidget::itemClicked, this, [this] {
    clicked_ = tree_->currentClass();
    className_->setText(tree_->currentItem() ? tree_->currentItem()->text(0) : QString());
  });
  adminui::applyFontSize(this);
}

void TF_Spxxgl_Class::confirm() {
  if (clicked_.isEmpty()) {
    platform::info(QStringLiteral("请选择商品类别！"));
    return;
  }
  // chosen_ is set only here, so a class that was clicked but not confirmed does not count as the
  // choice.
  chosen_ = clicked_;
  accept();
}

TF_Spxxgl_Dele::TF_Spxxgl_Dele(const QStringList& codes, QWidget* parent) : AdminDialog(parent), codes_(codes) {
  setObjectName(QStringLiteral("TF_Spxxgl_Dele"));
  setWindowTitle(QStringLiteral("批量删除商品"));
  auto* box = new QVBoxLayout(this);
  box->addWidget(new QLabel(spxxglCountText(int(codes.size())), this));
  for (const char* note : {"已经发生业务的商品不会删除，", "商品删除之后无法恢复，", "请确认无误后点击“确认删除”按钮。"})
    box->addWidget(new QLabel(QString::fromUtf8(note), this));
  box->addWidget(new QLabel(QStringLiteral("删除结果提示"), this));
  result_ = new QPlainTextEdit(this);
  result_->setObjectName(QStringLiteral("Memo1"));
  result_->setReadOnly(true);
  box->addWidget(result_, 1);
  box->addLayout(
      adminui::confirmButtons(this, QStringLiteral("确认删除(F5)"), QStringLiteral("退出(Esc)"), [this] { confirm(); }));
  setConfirmKey([this] { confirm(); });
  adminui::applyFontSize(this);
}

void TF_Spxxgl_Dele::confirm() {
  // The question comes before the memo is cleared, so declining keeps the lines of an earlier run
  // on view.
  if (!platform::askDestructive(masterdata::goods::kBatchDeleteQuestion)) return;
  result_->clear();
  const masterdata::goods::BatchDeleteResult r = masterdata::goods::deleteGoodsBatch(codes_);
  for (const QString& line : r.lines) result_->appendPlainText(line);
  // Adds up over repeated runs, while the memo shows just the latest one: 5 goods deleted in the
  // first run and 0 in the second leave 5. codes_ is not shortened, so each run submits the full
  // list again.
  deleted_ += r.deleted;
  platform::info(r.countText());
}

TF_Spxxgl_Zdkc::TF_Spxxgl_Zdkc(const QList<qint64>& ids, QWidget* parent) : AdminDialog(parent), ids_(ids) {
  setObjectName(QStringLiteral("TF_Spxxgl_Zdkc"));
  setWindowTitle(QStringLiteral("批量设置库存下限"));
  auto* box = new QVBoxLayout(this);
  box->addWidget(new QLabel(spxxglCountText(int(ids.size())), this));
  auto* form = new QFormLayout;
  minimum_ = new NumberEdit(this);
  minimum_->setObjectName(QStringLiteral("tsl"));
  minimum_->setDecimals(2);
  minimum_->setMaxLength(9);
  form->addRow(QStringLiteral("库存下限："), minimum_);
  box->addLayout(form);
  box->addWidget(new QLabel(QStringLiteral("请确认无误后点击“确认”按钮。"), this));
  box->addLayout(adminui::confirmButtons(this, QStringLiteral("确认(F5)"), QStringLiteral("退出(Esc)"), [this] { confirm(); }));
  setConfirmKey([this] { confirm(); });
  adminui::applyFontSize(this);
}

void TF_Spxxgl_Zdkc::confirm() {
  if (!platform::ask(cat::kMinimumStockQuestion)) return;
  // setMinimumStock() returns the text to display. It is shown as it comes, and the dialog closes
  // whatever it says.
  platform::info(cat::setMinimumStock(ids_, minimum_->value()));
  accept();
}

TF_Spxxgl_Pfj::TF_Spxxgl_Pfj(const QString& classCode, const QString& className, QWidget* parent)
    : AdminDialog(parent), classCode_(classCode) {
  setObjectName(QStringLiteral("TF_Spxxgl_Pfj"));
  setWindowTitle(QStringLiteral("批量定义批发价"));
  auto* box = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("当前类别："), new QLabel(className, this));
  auto combo = [this](const char* name, const QStringList& items) {
    auto* c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    return c;
  };
  // save() passes on the positions in these two combos, not the captions, so the caption lists
  // must keep the order that setPriceLevel() expects.
  target_ = combo("comJb", cat::priceTargetCaptions());
  base_ = combo("comJs", cat::priceBaseCaptions());
  // Position 0 has to remain the current class, because save() tests for that index.
  range_ = combo("comFw", {QStringLiteral("当前类别"), QStringLiteral("全部商品")});
  ratio_ = new NumberEdit(this);
  ratio_->setObjectName(QStringLiteral("tjgbl"));
  ratio_->setDecimals(4);
  // A factor of 1 leaves the base price as it is. By the formula on the form, a base price of 200
  // with a factor of 0.85 gives 170.
  ratio_->setValue(1);
  form->addRow(QStringLiteral("批发价级别："), target_);
  auto* price = new QHBoxLayout;
  price->addWidget(base_);
  price->addWidget(new QLabel(QStringLiteral("X"), this));
  price->addWidget(ratio_);
  form->addRow(QStringLiteral("批发价="), price);
  form->addRow(QStringLiteral("批发价定义范围："), range_);
  box->addLayout(form);
  box->addWidget(new QLabel(QStringLiteral("批发价=预设售价 X 0.xxxx 的格式"), this));
  box->addLayout(adminui::confirmButtons(this, QStringLiteral("保存(F5)"), QStringLiteral("退出(Esc)"), [this] { save(); }));
  setConfirmKey([this] { save(); });
  adminui::applyFontSize(this);
}

// Runs without a question first. The current-class range passes the class code, even an empty one,
// while the other range passes nullopt, meaning no class limit; the two must not be confused.
void TF_Spxxgl_Pfj::save() {
  const bool currentClass = range_->currentIndex() == 0;
  cat::setPriceLevel(target_->currentIndex(), base_->currentIndex(), ratio_->value(),
                     currentClass ? std::optional<QString>(classCode_) : std::nullopt);
  accept();
}

TF_Spxxgl_JmModi::TF_Spxxgl_JmModi(qint64 id, const QString& name, const QString& shortCode, QWidget* parent)
    : AdminDialog(parent), id_(id) {
  setObjectName(QStringLiteral("TF_Spxxgl_JmModi"));
  setWindowTitle(QStringLiteral("简码修改"));
  auto* box = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("商品名称："), new QLabel(name, this));
  shortCode_ = adminui::lineEdit(QStringLiteral("tjm"), cat::kShortCodeLength, this);
  adminui::dropSymbolKeys(shortCode_);
  shortCode_->setText(shortCode);
  form->addRow(QStringLiteral("简        码："), shortCode_);
  box->addLayout(form);
  box->addLayout(adminui::confirmButtons(this, QStringLiteral("保存(F5)"), QStringLiteral("退出(Esc)"), [this] { save(); }));
  setConfirmKey([this] { save(); });
  adminui::applyFontSize(this);
}

void TF_Spxxgl_JmModi::save() {
  // The goods are identified by id_, as the name on the form is for reading only. The text goes on
  // unchecked, so an emptied field passes an empty short code.
  cat::setShortCode(id_, shortCode_->text());
  accept();
}

TF_Spxxgl_Move::TF_Spxxgl_Move(const gc::ClassRow& moved, QWidget* parent) : AdminDialog(parent), moved_(moved) {
  setObjectName(QStringLiteral("TF_Spxxgl_Move"));
  setWindowTitle(QStringLiteral("商品类别移动"));
  auto* box = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("将商品类别："), new QLabel(moved.name, this));
  mode_ = new QComboBox(this);
  mode_->setObjectName(QStringLiteral("comLb"));
  mode_->addItems(gc::moveModeCaptions());
  form->addRow(QStringLiteral("移动到下面选中类别的："), mode_);
  box->addLayout(form);
  tree_ = spxxglToolTree(this);
  box->addWidget(tree_, 1);
  auto* chosen = new QHBoxLayout;
  chosen->addWidget(new QLabel(QStringLiteral("所选类别："), this));
  // The tree has selected its first node before the signal below is connected, so the label needs
  // its starting text here.
  target_ = new QLabel(tree_->currentItem() ? tree_->currentItem()->text(0) : QString(), this);
  target_->setObjectName(QStringLiteral("lblTarget"));
  chosen->addWidget(target_, 1);
  box->addLayout(chosen);
  box->addLayout(adminui::confirmButtons(this, QStringLiteral("确定移动"), QStringLiteral("取消"), [this] { confirm(); }));
  // Follows the current item rather than clicks, so moving with the arrow keys updates the label
  // too. That matters because confirm() takes the tree's current node as the target. The item is
  // null when the selection is lost.
  connect(tree_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item) { target_->setText(item ? item->text(0) : QString()); });
  adminui::applyFontSize(this);
}

void TF_Spxxgl_Move::confirm() {
  const qlonglong target = tree_->currentKey();
  // A key of 0 counts as no target: the dialog stays open and shows no message.
  if (target == 0) return;
  // The combo position is cast straight to MoveMode, so moveModeCaptions() has to list its
  // captions in the order of the enum values, starting from 0.
  const gc::MoveResult r = gc::moveClass(moved_.key, target, static_cast<gc::MoveMode>(mode_->currentIndex()));
  // A refused move shows its reason and leaves the dialog open, so that another class or mode can
  // be tried.
  if (!r.moved()) {
    platform::info(r.refusal);
    return;
  }
  platform::info(gc::kMovedText);
  accept();
}
