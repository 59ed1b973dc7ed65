/*
 * Builds the advanced search dialog of a document query and the partner picker that goes with it,
 * for two document kinds told apart by their prefix. A table made once holds what differs between
 * the kinds, and both dialogs take their names, captions and columns from it while they are
 * constructed. The search dialog gathers its fields in widgets, and criteria() turns them into one
 * plain value in which an "all" choice becomes an empty string. takePartner() runs a picker
 * modally and copies the chosen name into the partner field. The picker shows a data module query,
 * narrows it by the typed text, and gives a name back through confirm().
 */
#include "documents/ui/querysearch.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/documentkinds.h"
#include "core/formats.h"
#include "core/loginstate.h"
#include "core/rights.h"
#include "core/ui/adminui.h"
#include "core/ui/combos.h"
#include "db/datamodule.h"
#include "documents/listfilters.h"
#include "documents/stagingarea.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/classtree.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/screenfill.h"
#include "platform/clock.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/rowsource.h"
#include "platform/ui/keyfilter.h"

namespace documents::ui {

namespace {

// Auto-default is switched off because QDialog would otherwise let Enter in a line edit click one
// of these buttons. The parent owns the button; `row` merely places it.
QPushButton* querySearchButton(const char* name, const char* caption, QWidget* parent, QBoxLayout* row) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  row->addWidget(b);
  return b;
}

// What a query's search takes from the kind it lists: its screens' names and its partner.
struct QuerySearchFacts {
  // The key of the entry: factsOf() compares it with the kind's own prefix.
  const char* prefix = "";
  QuerySearchShape search;
  PartnerPickerShape picker;
};

// One entry for each kind that has this search. A further kind needs its own entry here, or
// constructing either dialog for it throws.
const std::vector<QuerySearchFacts>& querySearchFacts() {
  using namespace columns;
  // Built at the first call and kept until the program ends, so references into it, such as those
  // factsOf() returns, stay valid.
  static const std::vector<QuerySearchFacts> facts{
      {.prefix = "CT",
       .search = {.objectName = "TF_Cgth_Zdth_Search",
                  .partnerLabel = "供  货  商：",
                  .partnerEdit = "tghs",
                  .classOk = "btnClassOK",
                  .classExit = "btnClassExit"},
       .picker = {.objectName = "TF_Cgth_Zdth_Search_GhsSele",
                  .title = "选择供货商",
                  .searchLabel = "查找供货商(F2)：",
                  .gridName = "cxGridGhsView",
                  .okButton = "btnOK",
                  .modifyButton = "btnModi",
                  .exitButton = "btnCancel",
                  .columns = {text("ghs_sn", "编号", 70), text("ghs_name", "供货商名称", 160),
                              text("ghs_lxr", "联系人", 70), text("ghs_tele", "联系电话", 100),
                              text("ghs_address", "联系地址", 160)},
                  .searchFields = {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn"),
                                   QStringLiteral("ghs_tele"), QStringLiteral("ghs_address")},
                  .nameField = QStringLiteral("ghs_name"),
                  .codeField = QStringLiteral("ghs_sn"),
                  .openList = [] { openSupplierListForOperator(QStringLiteral("0")); },
                  .listQuery = QStringLiteral("Q_Ghsxx")}},
      {.prefix = "XT",
       .search = {.objectName = "TF_Xsth_Search",
                  .partnerLabel = "客户名称：",
                  .partnerEdit = "tkh",
                  .classOk = "btnOk2",
                  .classExit = "btnExit2"},
       .picker = {.objectName = "TF_Xsth_Search_KhSele",
                  .title = "选择客户",
                  .searchLabel = "查找客户(F2)：",
                  .gridName = "cxGridKhView",
                  .okButton = "btnKhOK",
                  .modifyButton = "btnKhModi",
                  .exitButton = "btnKhExit",
                  .columns = {counted(text("kh_sn", "客户编号", 70)), text("kh_name", "客户名称", 160),
                              text("kh_lxr", "联系人", 70), text("kh_tele", "联系电话", 100),
                              text("kh_address", "联系地址", 160), hidden("ktname", "客户类型")},
                  .searchFields = {QStringLiteral("kh_name"), QStringLiteral("kh_jm"), QStringLiteral("kh_sn"),
                                   QStringLiteral("kh_tele"), QStringLiteral("kh_lxr"),
                                   QStringLiteral("kh_address")},
                  .nameField = QStringLiteral("kh_name"),
                  .codeField = QStringLiteral("kh_sn"),
                  .openList = [] { openCustomerListForOperator(QStringLiteral("0")); },
                  .listQuery = QStringLiteral("Q_Khxx")}},
  };
  return facts;
}

// Compares the prefixes by content, not by pointer, so a kind matches wherever its prefix string
// is stored.
const QuerySearchFacts& factsOf(const docs::DocumentKind& kind) {
  for (const QuerySearchFacts& f : querySearchFacts())
    if (qstrcmp(f.prefix, kind.prefix) == 0) return f;
  // A kind without an entry is a programming error. Falling back to another entry would list the
  // wrong sort of partner.
  throw std::logic_error(std::string("no query search for the kind ") + kind.prefix);
}

// Works on a copy, since the table is const and shared. The prefix is added so that
// modifyCurrent() can find the document kind again from the shape alone.
PartnerPickerShape pickerShapeOf(const docs::DocumentKind& kind) {
  PartnerPickerShape shape = factsOf(kind).picker;
  shape.kindPrefix = kind.prefix;
  return shape;
}

}  // namespace

// ---------------------------------------------------------------------------
// The advanced search

QuerySearchDialog::QuerySearchDialog(const docs::DocumentKind& kind, QWidget* parent) : QDialog(parent) {
  // A reference into the static table, so nothing is copied and it outlives the constructor.
  const QuerySearchShape& shape = factsOf(kind).search;
  setObjectName(QString::fromLatin1(shape.objectName));
  setWindowTitle(QStringLiteral("高级查询"));
  adminui::applyFontSize(this);
  partnerEdit = new QLineEdit(this);
  partnerEdit->setObjectName(QString::fromLatin1(shape.partnerEdit));
  btnGhs = new QToolButton(this);
  btnGhs->setObjectName(QStringLiteral("btnGhs"));
  btnGhs->setText(QStringLiteral("…"));
  tdate1 = new QDateEdit(this);
  tdate1->setObjectName(QStringLiteral("tdate1"));
  tdate2 = new QDateEdit(this);
  tdate2->setObjectName(QStringLiteral("tdate2"));
  for (QDateEdit* d : {tdate1, tdate2}) {
    d->setDisplayFormat(platform::kDateFormat);
    d->setCalendarPopup(true);
  }
  comCk = new QComboBox(this);
  comCk->setObjectName(QStringLiteral("comCk"));
  comAdmin = new QComboBox(this);
  comAdmin->setObjectName(QStringLiteral("comAdmin"));
  tsplb = new QLineEdit(this);
  tsplb->setObjectName(QStringLiteral("tsplb"));
  for (QLineEdit* e : {partnerEdit, tsplb}) platform::installKeyCharFilter(e);
  // Lets eventFilter() see mouse presses on the class field, which open the class panel.
  tsplb->installEventFilter(this);
  // A class erased by hand no longer filters.
  connect(tsplb, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (t.trimmed().isEmpty()) classCode_.clear();
  });

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QString::fromUtf8(shape.partnerLabel), this), 0, 0);
  auto* partner = new QHBoxLayout;
  partner->addWidget(partnerEdit, 1);
  partner->addWidget(btnGhs);
  grid->addLayout(partner, 0, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("开单日期："), this), 1, 0);
  grid->addWidget(tdate1, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("至："), this), 1, 2);
  grid->addWidget(tdate2, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("仓库名称："), this), 2, 0);
  grid->addWidget(comCk, 2, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("操  作  员："), this), 3, 0);
  grid->addWidget(comAdmin, 3, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("商品类别："), this), 4, 0);
  grid->addWidget(tsplb, 4, 1, 1, 3);
  auto* page = new QVBoxLayout(this);
  page->addLayout(grid);

  // The class panel sits in the dialog's own layout between the fields and the buttons. While
  // hidden it takes no room there.
  RzPanel_GClass = new QFrame(this);
  RzPanel_GClass->setObjectName(QStringLiteral("RzPanel_GClass"));
  RzPanel_GClass->setFrameShape(QFrame::StyledPanel);
  auto* panel = new QVBoxLayout(RzPanel_GClass);
  DBTreeView = new ClassTreeView(RzPanel_GClass);
  DBTreeView->setObjectName(QStringLiteral("DBTreeView"));
  panel->addWidget(DBTreeView, 1);
  auto* panelButtons = new QHBoxLayout;
  // Both buttons are children of the panel, so they appear and vanish with it.
  QPushButton* take = querySearchButton(shape.classOk, "确定", RzPanel_GClass, panelButtons);
  QPushButton* leave = querySearchButton(shape.classExit, "退出", RzPanel_GClass, panelButtons);
  panel->addLayout(panelButtons);
  connect(take, &QPushButton::clicked, this, &QuerySearchDialog::takeCurrentClass);
  // Leaving only hides the panel; the class text and code chosen before stay in force.
  connect(leave, &QPushButton::clicked, RzPanel_GClass, &QWidget::hide);
  connect(DBTreeView, &QTreeWidget::itemDoubleClicked, this, &QuerySearchDialog::takeCurrentClass);
  page->addWidget(RzPanel_GClass);
  RzPanel_GClass->hide();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOK = querySearchButton("btnOK", "查询(F5)", this, buttons);
  btnCancel = querySearchButton("btnCancel", "退出(Esc)", this, buttons);
  page->addLayout(buttons);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnGhs, &QToolButton::clicked, this, [this] { pickPartner(); });

  // Opening: the previous month's first day to today, the first warehouse and operator.
  const QDate today = platform::clock::today();
  // Goes to the first of the month before stepping back, so the month's length cannot matter. On
  // 15 January this gives 1 January, then 1 December of the year before.
  tdate1->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
  tdate2->setDate(today);
  fillCombo(comCk, visibleWarehouses());
  const LoginState& s = loginState();
  // The "all warehouses" entry is added unless the setting is "1", and for the administrator role
  // in either case. Without it the box opens on the first visible warehouse, so the search is
  // bound to one. Its key "-1" is what criteria() recognises as no restriction.
  if (s.setting(QStringLiteral("cs_cgyh")) != QLatin1String("1") || s.roleSn == kAdministratorRole)
    comCk->insertItem(0, QStringLiteral("所有仓库"), QStringLiteral("-1"));
  fillKeyedCombo(comAdmin, QStringLiteral("jxc_admin"), QStringLiteral("a_name"), QStringLiteral("所有操作员"),
                 QStringLiteral("id"), QStringLiteral("a_sn"));
  // Set explicitly because inserting an entry above the current one shifts the current index along
  // with it. An empty box gets -1, no selection.
  comCk->setCurrentIndex(comCk->count() > 0 ? 0 : -1);
  comAdmin->setCurrentIndex(0);
  DBTreeView->load(goodsClassNodes());
  // With a first class current, the panel's confirm button has something to take even before a
  // click in the tree.
  if (DBTreeView->topLevelItemCount() > 0) DBTreeView->setCurrentItem(DBTreeView->topLevelItem(0));
  partnerEdit->setFocus();
}

QuerySearchDialog::~QuerySearchDialog() = default;

// Opens the picker 80 pixels left of and 45 below this dialog's top left corner: from (300, 200)
// it goes to (220, 245). The modal result is not needed, because a picker left without confirm()
// has no chosen name and the typed text then stays.
void QuerySearchDialog::takePartner(PartnerSearchPicker& picker) {
  picker.move(mapToGlobal(QPoint(-80, 45)));
  platform::showModal(&picker);
  if (picker.chosenName()) partnerEdit->setText(*picker.chosenName());
}

// Reads the widgets as they stand, so it can be called after the dialog has closed but not after
// it is destroyed. Key "-1" becomes an empty warehouse. Operator index 0, the "all" entry, or -1
// becomes an empty name; from index 1 on the shown name is passed, not its key.
QuerySearchCriteria QuerySearchDialog::criteria() const {
  const QString warehouse = comboKey(comCk, comCk->currentIndex());
  return {.partnerText = partnerEdit->text().trimmed(),
          .from = tdate1->date(),
          .to = tdate2->date(),
          .warehouseSn = warehouse == QLatin1String("-1") ? QString() : warehouse,
          .operatorName = comAdmin->currentIndex() <= 0 ? QString() : comAdmin->currentText(),
          .classCode = classCode_};
}

void QuerySearchDialog::takeCurrentClass() {
  if (QTreeWidgetItem* item = DBTreeView->currentItem()) {
    // The text goes first: setText() fires textChanged at once, and for a blank name that handler
    // would clear a code stored before it.
    tsplb->setText(item->text(0));
    classCode_ = DBTreeView->currentClass();
  }
  // Hides the panel even when no class was current, in which case the earlier choice is left
  // alone.
  RzPanel_GClass->hide();
}

bool QuerySearchDialog::eventFilter(QObject* watched, QEvent* event) {
  // Shows the panel and still passes the press on, so the field takes focus and places its cursor
  // as usual.
  if (watched == tsplb && event->type() == QEvent::MouseButtonPress) RzPanel_GClass->show();
  return QDialog::eventFilter(watched, event);
}

// F5 does what the query button does. The rest goes to QDialog, which rejects on Escape.
void QuerySearchDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F5) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// The partner picker

PartnerSearchPicker::PartnerSearchPicker(const docs::DocumentKind& kind, QWidget* parent)
    : QDialog(parent), shape_(pickerShapeOf(kind)) {
  setObjectName(QString::fromLatin1(shape_.objectName));
  setWindowTitle(QString::fromUtf8(shape_.title));
  adminui::applyFontSize(this);
  auto* page = new QVBoxLayout(this);
  auto* search = new QHBoxLayout;
  search->addWidget(new QLabel(QString::fromUtf8(shape_.searchLabel), this));
  tkey = new QLineEdit(this);
  tkey->setObjectName(QStringLiteral("tkey"));
  tkey->setToolTip(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
  platform::installKeyCharFilter(tkey);
  search->addWidget(tkey, 1);
  page->addLayout(search);
  grid = new platform::grid::DataGrid(this);
  grid->setObjectName(QString::fromLatin1(shape_.gridName));
  grid->setColumns(shape_.columns);
  page->addWidget(grid, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  okButton = querySearchButton(shape_.okButton, "确定(F5)", this, buttons);
  modifyButton = querySearchButton(shape_.modifyButton, "修改(F9)", this, buttons);
  exitButton = querySearchButton(shape_.exitButton, "退出(Esc)", this, buttons);
  page->addLayout(buttons);
  connect(okButton, &QPushButton::clicked, this, &PartnerSearchPicker::confirm);
  connect(modifyButton, &QPushButton::clicked, this, &PartnerSearchPicker::modifyCurrent);
  connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(grid, &platform::grid::DataGrid::rowActivated, this, &PartnerSearchPicker::confirm);
  // Narrows the rows at each change of the text without opening the list again; a row is searched
  // in the fields the shape names.
  connect(tkey, &QLineEdit::textChanged, this,
          [this](const QString& t) { grid->filterContains(shape_.searchFields, t.trimmed()); });
  // Comes after the widgets are made, since it uses both the grid and the search field.
  reload();
  resize(620, 420);
}

// The list is opened before the grid gets a source over the data module's query. The filter is
// then applied again, so text already typed still holds for the new source after a partner was
// modified.
void PartnerSearchPicker::reload() {
  shape_.openList();
  grid->setSource(std::make_unique<platform::grid::QueryRowSource<Query>>(dm().query(shape_.listQuery)), false);
  grid->filterContains(shape_.searchFields, tkey->text().trimmed());
}

// Shared by the button, F5 and an activated row. With no rows it does nothing and the dialog stays
// open. The name is stored before accept(), so it is there when the modal call returns.
void PartnerSearchPicker::confirm() {
  if (grid->rowCount() == 0) return;
  chosen_ = grid->currentStr(shape_.nameField);
  accept();
}

void PartnerSearchPicker::modifyCurrent() {
  if (grid->rowCount() == 0) return;
  // Read before the hook runs, because reload() replaces the grid's source and the current row
  // with it. The code then serves to find the same partner again.
  const QString code = grid->currentStr(shape_.codeField);
  const docs::DocTarget target{&docs::kind(shape_.kindPrefix), QString(), QString(), code};
  // The list is read again only when the hook reports true; otherwise the rows and the current
  // position are left as they are.
  if (dialogHooks().modifyPartner(this, target, code)) {
    reload();
    grid->locate(shape_.codeField, code);
  }
}

// The keys named in the captions: F5 confirms, F9 modifies, F2 returns to the search field. Escape
// reaches QDialog, which rejects and leaves no name chosen.
void PartnerSearchPicker::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F5:
      confirm();
      return;
    case Qt::Key_F9:
      modifyCurrent();
      return;
    case Qt::Key_F2:
      tkey->setFocus();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

}  // namespace documents::ui
