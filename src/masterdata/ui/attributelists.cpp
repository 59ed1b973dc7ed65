/*
 * Runs one list dialog and one add dialog for four kinds of goods attribute, with the Attribute
 * value choosing captions, columns, SQL and the calls on stored data. The list sets itself up from
 * listLayout, trims the base dialog's controls, then loads its rows through openRows. Adding goes
 * from addRow through the modal AttributeAdd, whose savedCode tells the list whether there is a
 * new entry to show. The chosen name leaves through the write-back callback, which reads the
 * grid's current row, so the grid must be positioned before it is called.
 */
#include "masterdata/ui/attributelists.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "db/datamodule.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"

namespace masterdata {

using attributes::Attribute;
using platform::grid::GridColumn;

namespace {

// The captions are read with fromUtf8; the two class strings become Qt object names through
// fromLatin1 and so must stay ASCII.
struct Captions {
  const char* listClass;
  const char* listTitle;
  const char* addClass;
  const char* addTitle;
  const char* nameCaption;
  const char* nameColumn;
};

// The tables are function statics, so the returned reference stays valid after the call. The units
// table also answers for a value outside the four cases.
const Captions& captions(Attribute a) {
  static const Captions units{"TF_Dwgl", "单位管理", "TF_Dwgl_Add", "增加单位", "单位名称：", "单位名称"};
  static const Captions colours{"TF_Color", "颜色管理", "TF_Color_Add", "颜色", "颜色名称：", "颜色名称"};
  static const Captions specs{"TF_Ggxh", "规格型号", "TF_Ggxh_Add", "增加规格型号", "规格型号名称：", "规格型号"};
  static const Captions shelves{"TF_HJxx", "库位信息", "TF_Hjxx_Add", "增加货架信息", "货架名称：", "库位名称"};
  switch (a) {
    case Attribute::Units: return units;
    case Attribute::Colours: return colours;
    case Attribute::Specs: return specs;
    case Attribute::ShelfPlaces: return shelves;
  }
  return units;
}

MasterListDialog::Layout listLayout(Attribute a) {
  const attributes::Info& i = attributes::info(a);
  const Captions& c = captions(a);
  MasterListDialog::Layout l;
  l.objectName = QString::fromLatin1(c.listClass);
  l.caption = QString::fromUtf8(c.listTitle);
  l.columns = {GridColumn(i.codeColumn, a == Attribute::ShelfPlaces ? QStringLiteral("库位编号") : QStringLiteral("编号"), 80),
               GridColumn(i.nameColumn, QString::fromUtf8(c.nameColumn), 160), hiddenColumn(QStringLiteral("id"))};
  if (a == Attribute::ShelfPlaces) l.columns << hiddenColumn(QStringLiteral("hj_wz")) << hiddenColumn(QStringLiteral("hj_flag"));
  l.keyFields = {i.codeColumn, i.nameColumn};
  l.popupCaptions = {"增加(&A)", "确定(&B)", "删除(&C)", "查找", "全部", "打印"};
  l.codeField = i.codeColumn;
  l.deleteQuestion = i.deleteQuestion;
  return l;
}

}  // namespace

AttributeList::AttributeList(Attribute attribute, AttributeWriteBack writeBack, QWidget* parent)
    : MasterListDialog(listLayout(attribute), parent), attribute_(attribute), writeBack_(std::move(writeBack)) {
  setWindowFlag(Qt::WindowStaysOnTopHint);
  // The list shows 增加, 删除, 确定 and 退出 only.
  for (const char* name : {"btn_Modi", "btn_Search", "btn_All", "btn_Print", "btn_Export", "btnSearch2", "tkey"})
    if (QWidget* w = findChild<QWidget*>(QLatin1String(name))) w->hide();
  // The base dialog must have put its button row first in its layout, because the cast is
  // unchecked. Inserting at count() - 2 keeps the last two items behind 确定: with 9 items it goes
  // in at index 7.
  auto* bar = static_cast<QBoxLayout*>(layout()->itemAt(0)->layout());
  QPushButton* ok = adminui::button(QStringLiteral("确定"), QStringLiteral("btn_OK"), this);
  connect(ok, &QPushButton::clicked, this, &AttributeList::confirm);
  bar->insertWidget(bar->count() - 2, ok);
  // A delete writes the list's new current row back.
  QPushButton* del = findChild<QPushButton*>(QStringLiteral("btn_Dele"));
  // Drops the connections made from this button so far, so that a click runs just the handler
  // below. The handler needs `this->`, because the constructor's parameter of the same name hides
  // the method.
  del->disconnect();
  connect(del, &QPushButton::clicked, this, [this] {
    deleteRow();
    this->writeBack();
  });
  // Loading has to wait for this constructor: openRows is virtual, and while the base is being
  // constructed the override in this class is not yet reachable.
  reload();
}

std::unique_ptr<Query> AttributeList::openRows() {
  auto q = std::make_unique<Query>(&dm().ADOConn);
  q->setSql(attributes::listSql(attribute_));
  q->open();
  return q;
}

QString AttributeList::deleteRefusal(const QString& code) { return attributes::deleteRefusal(attribute_, code); }
QString AttributeList::deleteRecord(const QString& code) { return attributes::deleteEntry(attribute_, code); }

void AttributeList::writeBack() {
  if (!writeBack_) return;
  grid()->fetchAll();
  const int r = grid()->currentRow();
  writeBack_(r < 0 ? QString() : grid()->str(r, attributes::info(attribute_).nameColumn));
}

void AttributeList::confirm() {
  writeBack();
  accept();
}

void AttributeList::entryAdded(const QString& code) {
  showSaved(code);
  // Shelf places come back only through 确定.
  if (attribute_ != Attribute::ShelfPlaces) writeBack();
}

void AttributeList::addRow() {
  std::unique_ptr<AttributeAdd> dialog(new AttributeAdd(attribute_, this));
  platform::showModal(dialog.get());
  // An add dialog left without saving has an empty code, and then no row is looked up and nothing
  // is written back.
  if (!dialog->savedCode().isEmpty()) entryAdded(dialog->savedCode());
}

AttributeAdd::AttributeAdd(Attribute attribute, QWidget* parent) : AdminDialog(parent), attribute_(attribute) {
  const Captions& c = captions(attribute);
  setObjectName(QString::fromLatin1(c.addClass));
  setWindowTitle(QString::fromUtf8(c.addTitle));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* box = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  name_ = adminui::lineEdit(QStringLiteral("tname"), attributes::info(attribute).nameLength, this);
  if (attribute == Attribute::Specs) adminui::dropSymbolKeys(name_);
  form->addRow(QString::fromUtf8(c.nameCaption), name_);
  box->addLayout(form);
  box->addLayout(adminui::confirmButtons(this, QStringLiteral("保存(F5)"), QStringLiteral("退出(Esc)"), [this] { save(); }));
  setConfirmKey([this] { save(); });
  adminui::applyFontSize(this);
}

// acceptSaved receives the address of savedCode_, which is how the new code reaches addRow after
// the dialog has closed.
void AttributeAdd::save() { acceptSaved(this, attributes::addEntry(attribute_, name_->text()), &savedCode_); }

void openAttributeList(Attribute attribute, const AttributeWriteBack& writeBack, QWidget* parent) {
  std::unique_ptr<AttributeList> list(new AttributeList(attribute, writeBack, parent));
  platform::showModal(list.get());
}

}  // namespace masterdata
