/*
 * Builds a three-tab document screen (entry of a new document, the pending list with its lines,
 * the query tab) and runs it. A descriptor supplies captions, columns and additional buttons.
 * Commands from buttons, menus and keys meet in trigger, which tests the right, emits
 * actionTriggered and calls runAction; that handles saving, exporting and choosing the partner and
 * passes the rest to onAction. The constructor builds the widgets, and startEntry then sets dates,
 * rights and the first document before the screen is shown modally. Leaving goes through
 * requestClose, which asks about unsaved lines and passes on a pending hand-off.
 */
#include "documents/ui/documentscreen.h"

#include "core/ui/asking.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "core/loginstate.h"
#include "core/rights.h"
#include "core/ui/asking.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "documents/ui/barcodepanel.h"
#include "documents/ui/datepresetmenu.h"
#include "documents/ui/dialoghooks.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/searchkeys.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/modalhost.h"

using platform::grid::DataGrid;

namespace documents::ui {

namespace {

const QString kUnsavedQuestion = QStringLiteral("当前单据还未保存，是否保存？");

// The keys the screen claims even when routeKey has nothing for them. handleKey falls back on this
// test, so F8 without a route is swallowed instead of reaching the focused grid. eventFilter also
// previews by this list, so a key newly routed must be added here too, or a focused grid sees it
// first.
bool isRoutedKey(int key) {
  return key == Qt::Key_F2 || key == Qt::Key_F5 || key == Qt::Key_F8 || key == Qt::Key_F9 || key == Qt::Key_Escape;
}

QLabel* caption(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

// Keeps a field's caption shown exactly while the field is: a screen hides the fields its
// settings switch off (freight, invoice, source number, prices) and their captions go with them.
class CaptionFollower : public QObject {
 public:
  // The field is the follower's parent, so the follower goes when the field goes. The label is not
  // owned: it belongs to the page it was created on.
  CaptionFollower(QLabel* caption, QWidget* field) : QObject(field), caption_(caption) {
    caption->setBuddy(field);
    // A field not yet shown is hidden until its screen is; only one hidden on purpose hides its
    // caption now.
    if (field->isHidden() && field->testAttribute(Qt::WA_WState_ExplicitShowHide)) caption->hide();
    field->installEventFilter(this);
  }
  QLabel* caption() const { return caption_; }
  // ShowToParent and HideToParent report the field's own visibility within its page. Switching
  // tabs hides the whole page without sending them, so the captions keep their state. Returning
  // false lets the field go on handling the event itself.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ShowToParent) caption_->setVisible(true);
    if (event->type() == QEvent::HideToParent) caption_->setVisible(false);
    return false;
  }

 private:
  QLabel* caption_;
};

QToolButton* speedButton(const char* name, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setText(QStringLiteral("…"));
  // Without this a click would move the focus, and the focus handler of the constructor would hide
  // btnUser or btnDjbz while they are being used.
  b->setFocusPolicy(Qt::NoFocus);  // the field beside it keeps the focus
  return b;
}

// A maxLength of 0 keeps QLineEdit's own default limit, which is what the search boxes ask for.
// The stored fields pass their length, for example 16 for tsn2 and 200 for tnote.
QLineEdit* textEdit(const QString& name, int maxLength, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  if (maxLength > 0) e->setMaxLength(maxLength);
  platform::installKeyCharFilter(e);
  return e;
}

// An amount box of the bottom panel (payable, paid, invoice amount, freight, packing): the
// amount decimals, so 10.005 can be typed where totals keep 3 decimals or more.
NumberEdit* amountEdit(const char* name, QWidget* parent) {
  auto* e = new NumberEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  // Negative amounts are accepted as well as positive ones, up to the same size either way.
  e->setRange(-1e12, 1e12);
  setAmountEditFormat(e);
  return e;
}

DataGrid* grid(const QString& name, const QList<platform::grid::GridColumn>& columns, QWidget* parent) {
  auto* g = new DataGrid(parent);
  g->setObjectName(name);
  g->setColumns(columns);
  // With this policy the view emits customContextMenuRequested instead of showing a menu itself.
  // The builder of a tab connects its pop-up to that signal; a grid left unconnected simply shows
  // none.
  g->view()->setContextMenuPolicy(Qt::CustomContextMenu);
  return g;
}

}  // namespace

// The descriptor keeps the address of kind, not a copy, so kind must outlive the screen.
// openHandedOver compares that address with a target's, so both sides must refer to the same
// DocumentKind object.
DocumentScreenDescriptor kindScreenDescriptor(const docs::DocumentKind& kind, const QString& className) {
  DocumentScreenDescriptor s;
  s.kind = &kind;
  s.className = className;
  s.caption = docs::DocumentKind::text(kind.screenCaption);
  s.entryCaption = docs::DocumentKind::text(kind.texts.entryTab);
  s.pendingCaption = docs::DocumentKind::text(kind.texts.pendingTab);
  s.queryCaption = docs::DocumentKind::text(kind.texts.queryTab);
  return s;
}

// Builds widgets and connections only; dates, rights and the new document follow in startEntry.
// The settings are reread before the first widget exists, so whatever the building takes from them
// is already current.
DocumentScreen::DocumentScreen(DocumentScreenDescriptor desc, QWidget* parent) : QDialog(parent), desc_(std::move(desc)) {
  // A document entered here is shown and stored with the settings as stored, even when another
  // operator changed them since this desk signed in.
  if (followStoredSettings()) platform::info(settingsRereadNotice());
  setObjectName(desc_.className);
  setWindowTitle(desc_.caption);
  auto* layout = new QVBoxLayout(this);
  cxPage = new QTabWidget(this);
  cxPage->setObjectName(QStringLiteral("cxPage"));
  layout->addWidget(cxPage);
  cxTab1 = new QWidget;
  cxTab1->setObjectName(QStringLiteral("cxTab1"));
  cxTab2 = new QWidget;
  cxTab2->setObjectName(QStringLiteral("cxTab2"));
  cxTab3 = new QWidget;
  cxTab3->setObjectName(QStringLiteral("cxTab3"));
  // The pages must be added in the order of DocTab, because currentTab and showTab cast between
  // the enum and the tab index.
  cxPage->addTab(cxTab1, desc_.entryCaption);
  cxPage->addTab(cxTab2, desc_.pendingCaption);
  cxPage->addTab(cxTab3, desc_.queryCaption);
  buildEntryTab();
  buildPendingTab();
  buildQueryTab();

  // Connected after the three builders, since the handler uses partnerPicker and the search boxes,
  // and adding the first page already changes the current index. The picker is hidden on a change
  // because its choice goes to the tab current at that moment. Clearing the boxes in code emits no
  // textEdited, so it does not bring the picker up again.
  connect(cxPage, &QTabWidget::currentChanged, this, [this](int index) {
    partnerPicker->hide();
    if (index == int(DocTab::Pending)) {
      tchkKey->clear();
      tGhsName->clear();
      trigger(DocAction::SearchPending);
    } else if (index == int(DocTab::Query)) {
      tGhsname3->clear();
      setQueryView(QueryView::Documents);
      trigger(DocAction::SearchQuery);
    }
  });
  // The speed buttons show only while their field has the focus; the payment account comes
  // with the paid amount and goes with the other fields.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    // The signal comes from the whole application: now is null when the program loses the focus,
    // and belongs to another window while a dialog is open. Both cases leave the strip and the
    // speed buttons as they are.
    if (!now || now->window() != this) return;
    btnUser->setVisible(now == comUser || now == comJsfs);
    btnDjbz->setVisible(now == tnote);
    if (now == tsfje || tsfje->isAncestorOf(now)) {
      if (offersPaymentAccount()) {
        placeAccountStrip();
        RzPanel_Yhzh->show();
      }
    } else if (now == tghs || now == comCk || now == comUser || now == comJsfs || now == tnote ||
               now == cxGridView->view()) {
      // The account combo inside the strip is deliberately absent from this list of widgets:
      // moving from the paid amount into it must not hide the strip that holds it.
      RzPanel_Yhzh->hide();
    }
  });
  resize(1000, 680);
}

DocumentScreen::~DocumentScreen() = default;

// ---------------------------------------------------------------------------
// Building

QPushButton* DocumentScreen::addButton(QWidget* parent, QBoxLayout* row, const ActionButton& b) {
  auto* button = new QPushButton(b.caption, parent);
  button->setObjectName(b.objectName);
  // In a QDialog a push button is auto-default unless told otherwise, and Enter in a field could
  // then press it.
  button->setAutoDefault(false);
  row->addWidget(button);
  // One button is kept per action. Adding another for the same action replaces the entry, and
  // applyRights and button() then no longer reach the earlier one.
  buttons_.insert(int(b.action), button);
  const DocAction action = b.action;
  connect(button, &QPushButton::clicked, this, [this, action] { trigger(action); });
  return button;
}

QAction* DocumentScreen::addMenuAction(QMenu* menu, DocAction action, const QString& text) {
  QAction* a = menu->addAction(text);
  // A list of pairs rather than a map, since one action may have several items: PrintDocument sits
  // both under the print button and in the line menu. The menu owns the item, so its pair must
  // leave this list before the item is deleted; applyRights walks the list and would otherwise
  // follow a dead pointer.
  menuActions_ << qMakePair(a, action);
  connect(a, &QAction::triggered, this, [this, action] { trigger(action); });
  return a;
}

void DocumentScreen::installPickerKeys(QLineEdit* box) {
  platform::grid::installSearchKeys(
      box, [this] { return partnerPicker->isHidden() ? nullptr : partnerPicker->grid(); },
      [this] { partnerPicker->confirm(); });
}

// Renames the items that sit directly in the given menu. The same action in another menu keeps its
// text, and an entry of a submenu is reached by passing that submenu, for instance linePrintMenu
// instead of lineMenu.
void DocumentScreen::setMenuCaptions(QMenu* menu, const QList<QPair<DocAction, QString>>& captions) {
  for (auto& [a, action] : menuActions_) {
    if (!menu->actions().contains(a)) continue;
    for (const auto& [named, caption] : captions)
      if (named == action) a->setText(caption);
  }
}

// Replaces the action items of a menu and keeps what is not registered in menuActions_, such as
// the print submenu and the barcode toggle, behind the new ones. Given two items, lineMenu ends up
// with those two, then the submenu, then the toggle. New items start enabled until applyRights
// runs again, but trigger tests the right in any case.
void DocumentScreen::setMenuItems(QMenu* menu, const QList<QPair<DocAction, QString>>& items) {
  // Collected before the loop below shortens menuActions_: afterwards an old action item could no
  // longer be told from a foreign one and would be put back.
  const QList<QAction*> own = [&] {
    QList<QAction*> rest;
    for (QAction* a : menu->actions())
      if (std::none_of(menuActions_.begin(), menuActions_.end(), [a](const auto& m) { return m.first == a; })) rest << a;
    return rest;
  }();
  // Runs backwards so that removeAt does not shift the pairs still to be visited.
  for (qsizetype i = menuActions_.size() - 1; i >= 0; --i) {
    QAction* a = menuActions_[i].first;
    if (!menu->actions().contains(a)) continue;
    menuActions_.removeAt(i);
    menu->removeAction(a);
    // The deletion waits for the event loop, so the menu can be rebuilt even from within the
    // triggered handler of one of its own items.
    a->deleteLater();
  }
  for (QAction* a : own) menu->removeAction(a);
  for (const auto& [action, caption] : items) addMenuAction(menu, action, caption);
  menu->addActions(own);
}

// Takes the toggle out of the menu without deleting it. It has to live on, because applyRights and
// the aboutToShow handler of the line menu still set its state.
void DocumentScreen::dropBarcodeToggle() { lineMenu->removeAction(barcodePanel->toggleAction()); }

void DocumentScreen::dropBottomCaption(QWidget* field) {
  for (QObject* child : field->children())
    if (auto* follower = dynamic_cast<CaptionFollower*>(child)) {
      delete follower->caption();
      delete follower;
    }
}

// Empties both line menus, submenu included, and stops their grids from asking for a pop-up. The
// items stay in menuActions_ and are not deleted, so applyRights can still walk over them.
void DocumentScreen::dropLineMenus() {
  for (QMenu* menu : {lineMenu, pendingLineMenu})
    for (QAction* a : menu->actions()) menu->removeAction(a);
  for (DataGrid* g : {cxGridView, cxGrid3View}) g->view()->setContextMenuPolicy(Qt::NoContextMenu);
}

void DocumentScreen::buildEntryTab() {
  auto* page = new QVBoxLayout(cxTab1);

  // Header: number, partner, warehouse, date.
  auto* header = new QHBoxLayout;
  header->addWidget(caption(QStringLiteral("单号"), cxTab1));
  jsn = new QLabel(cxTab1);
  jsn->setObjectName(QStringLiteral("jsn"));
  header->addWidget(jsn);
  header->addWidget(caption(desc_.partnerCaption, cxTab1));
  tghs = textEdit(desc_.partnerEditName, 32, cxTab1);
  tghs->setToolTip(desc_.partnerHint);
  tghs->installEventFilter(this);
  // The partner edit is the partner list's search box: Enter shows the list and takes the only
  // partner left or moves into it, Up and Down move in it.
  platform::grid::installSearchKeys(
      tghs,
      [this] {
        if (partnerPanel->isHidden()) partnerPanel->showFiltered(tghs->text());
        return partnerPanel->grid();
      },
      [this] { partnerPanel->confirm(); });
  header->addWidget(tghs, 1);
  btnSeleGhs = speedButton("btnSeleGhs", cxTab1);
  connect(btnSeleGhs, &QToolButton::clicked, this, [this] { trigger(DocAction::ChoosePartner); });
  header->addWidget(btnSeleGhs);
  header->addWidget(caption(desc_.warehouseCaption, cxTab1));
  comCk = new QComboBox(cxTab1);
  comCk->setObjectName(QStringLiteral("comCk"));
  header->addWidget(comCk);
  header->addWidget(caption(desc_.dateCaption, cxTab1));
  dateCg = new QDateEdit(cxTab1);
  dateCg->setObjectName(QStringLiteral("dateCg"));
  dateCg->setDisplayFormat(platform::kDateFormat);
  dateCg->setCalendarPopup(true);
  connect(dateCg, &QDateEdit::dateChanged, this, [this](const QDate& d) {
    if (!settingDate_) acceptDate(d);
  });
  header->addWidget(dateCg);
  page->addLayout(header);

  // Buttons.
  RzGroupBox_Btns = new QGroupBox(cxTab1);
  RzGroupBox_Btns->setObjectName(QStringLiteral("RzGroupBox_Btns"));
  auto* buttons = new QHBoxLayout(RzGroupBox_Btns);
  addButton(RzGroupBox_Btns, buttons, {DocAction::AddOld, QStringLiteral("btnAddOld"), desc_.addOldCaption});
  addButton(RzGroupBox_Btns, buttons, {DocAction::AddNew, QStringLiteral("btnAddNew"), desc_.addNewCaption});
  // The workbook drop-down holds what the screen imports and exports; a screen with neither
  // has none.
  if (!desc_.importCaption.isEmpty() || !desc_.exportCaption.isEmpty()) {
    auto* inOut = new QPushButton(QStringLiteral("导入、导出"), RzGroupBox_Btns);
    inOut->setObjectName(QStringLiteral("btnInOut"));
    inOut->setAutoDefault(false);
    auto* inOutMenu = new QMenu(inOut);
    if (!desc_.importCaption.isEmpty())
      addMenuAction(inOutMenu, DocAction::ImportExcel, desc_.importCaption)->setObjectName(QStringLiteral("btnImport"));
    if (!desc_.exportCaption.isEmpty())
      addMenuAction(inOutMenu, DocAction::ExportLines, desc_.exportCaption)->setObjectName(QStringLiteral("btnExport"));
    inOut->setMenu(inOutMenu);
    buttons->addWidget(inOut);
  }
  addButton(RzGroupBox_Btns, buttons, {DocAction::ModifyLine, QStringLiteral("btnModi"), QStringLiteral("修改")});
  addButton(RzGroupBox_Btns, buttons, {DocAction::DeleteLine, QStringLiteral("btnDel"), QStringLiteral("删除")});
  // Registered through addButton although its click is cut off below: updateLineButtons looks it
  // up under PrintDocument to show or hide it.
  QPushButton* print = addButton(RzGroupBox_Btns, buttons,
                                 {DocAction::PrintDocument, QStringLiteral("btnPrin"), QStringLiteral("打印")});
  // The print button opens its menu; its own click is not an action.
  disconnect(print, &QPushButton::clicked, this, nullptr);
  auto* printMenu = new QMenu(print);
  addMenuAction(printMenu, DocAction::PrintDocument, QStringLiteral("打印单据(&W)"))->setObjectName(QStringLiteral("btnPrin_W"));
  addMenuAction(printMenu, DocAction::PreviewDocument, QStringLiteral("预览单据(&X)"))->setObjectName(QStringLiteral("btnPrin_X"));
  print->setMenu(printMenu);
  for (const ActionButton& b : desc_.extraEntryButtons) addButton(RzGroupBox_Btns, buttons, b);
  buttons->addStretch();
  page->addWidget(RzGroupBox_Btns);

  // Lines.
  cxGridView = grid(QStringLiteral("cxGridView"), desc_.lineColumns, cxTab1);
  // The key field identifies a line to the grid, and cellEdited reports that key with the field
  // name and the typed text. The handler thus works by key and not by row position.
  cxGridView->setEditableFields(desc_.editableLineFields, desc_.lineKeyField);
  cxGridView->view()->installEventFilter(this);
  connect(cxGridView, &DataGrid::cellEdited, this, [this](const QVariant& key, const QString& field, const QString& text) {
    lineCellEdited(DocTab::Entry, key, field, text);
  });
  connect(cxGridView, &DataGrid::rowActivated, this, [this] { trigger(DocAction::ModifyLine); });
  page->addWidget(cxGridView, 1);

  // Bottom panel.
  auto* bottom = new QGridLayout;
  tyfje = amountEdit("tyfje", cxTab1);
  tyfje->setReadOnly(true);
  tyfje->setButtonSymbols(QAbstractSpinBox::NoButtons);
  tsfje = amountEdit("tsfje", cxTab1);
  comJsfs = new QComboBox(cxTab1);
  comJsfs->setObjectName(QStringLiteral("comJsfs"));
  comUser = new QComboBox(cxTab1);
  comUser->setObjectName(QStringLiteral("comUser"));
  btnUser = speedButton("btnUser", cxTab1);
  btnUser->hide();
  connect(btnUser, &QToolButton::clicked, this, [this] { trigger(DocAction::PickStaff); });
  tsn2 = textEdit(QStringLiteral("tsn2"), 16, cxTab1);
  tnote = textEdit(QStringLiteral("tnote"), 200, cxTab1);
  btnDjbz = speedButton("btnDjbz", cxTab1);
  btnDjbz->hide();
  connect(btnDjbz, &QToolButton::clicked, this, [this] { trigger(DocAction::PickRemark); });
  tfpno = textEdit(QStringLiteral("tfpno"), 32, cxTab1);
  tfpje = amountEdit("tfpje", cxTab1);
  tyf = amountEdit("tyf", cxTab1);
  tbzf = amountEdit("tbzf", cxTab1);
  chkYf = new QCheckBox(QStringLiteral("我方付费"), cxTab1);
  chkYf->setObjectName(QStringLiteral("chkYf"));
  // Starts hidden, yet headerFields reads it regardless and reports false as long as it has not
  // been ticked.
  chkYf->hide();
  btnOK = new QPushButton(QStringLiteral("保存(F5)"), cxTab1);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setAutoDefault(false);
  connect(btnOK, &QPushButton::clicked, this, [this] { trigger(DocAction::Save); });
  btnCancel = new QPushButton(QStringLiteral("退出(Esc)"), cxTab1);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setAutoDefault(false);
  connect(btnCancel, &QPushButton::clicked, this, [this] { requestClose(); });

  int col = 0;
  // Places one block of three grid columns: caption, field, optional second widget. With col at 6
  // the invoice caption lands in column 6, tfpno in 7 and tfpje in 8, which leaves column 9 to the
  // save and exit buttons. The caption follows the first widget only, so hiding tfpje alone leaves
  // it standing.
  auto put = [&](int row, const QString& text, QWidget* w, QWidget* extra = nullptr) {
    QLabel* label = caption(text, cxTab1);
    new CaptionFollower(label, w);
    bottom->addWidget(label, row, col);
    bottom->addWidget(w, row, col + 1);
    if (extra) bottom->addWidget(extra, row, col + 2);
  };
  put(0, desc_.payableCaption, tyfje);
  put(1, desc_.paidCaption, tsfje);
  // Sits in the field column under the paid amount and has no caption or follower of its own.
  bottom->addWidget(comJsfs, 2, 1);
  col = 3;
  put(0, QStringLiteral("经办人："), comUser, btnUser);
  put(1, QStringLiteral("原始单号："), tsn2);
  put(2, QStringLiteral("备         注："), tnote, btnDjbz);
  col = 6;
  put(0, QStringLiteral("发票号："), tfpno, tfpje);
  put(1, QStringLiteral("运         费："), tyf);
  put(2, QStringLiteral("包装费："), tbzf, chkYf);
  auto* okRow = new QVBoxLayout;
  okRow->addWidget(btnOK);
  okRow->addWidget(btnCancel);
  bottom->addLayout(okRow, 0, 9, 3, 1);
  page->addLayout(bottom);

  // The payment account comes up with the paid amount (placeAccountStrip).
  RzPanel_Yhzh = new QFrame(cxTab1);
  RzPanel_Yhzh->setObjectName(QStringLiteral("RzPanel_Yhzh"));
  // The strip lies in no layout and floats over the line grid; without a filled background the
  // lines would show through it.
  RzPanel_Yhzh->setAutoFillBackground(true);
  auto* account = new QHBoxLayout(RzPanel_Yhzh);
  account->setContentsMargins(4, 2, 4, 2);
  account->addWidget(caption(desc_.accountCaption, RzPanel_Yhzh));
  comYhzh = new QComboBox(RzPanel_Yhzh);
  comYhzh->setObjectName(QStringLiteral("comYhzh"));
  account->addWidget(comYhzh);
  auto* closeAccount = new QToolButton(RzPanel_Yhzh);
  closeAccount->setObjectName(QStringLiteral("btnYhzhClose"));
  closeAccount->setText(QStringLiteral("X"));
  // Closing only hides the strip. The account selected in comYhzh stays selected.
  connect(closeAccount, &QToolButton::clicked, RzPanel_Yhzh, &QWidget::hide);
  account->addWidget(closeAccount);
  RzPanel_Yhzh->adjustSize();
  RzPanel_Yhzh->hide();


  // The floating panels.
  partnerPanel = new PartnerPanel(desc_.partnerPanel, cxTab1);
  partnerPanel->resize(640, 320);
  partnerPanel->move(80, 40);
  partnerPanel->grid()->view()->installEventFilter(this);
  // The name is put into the edit before entryPartnerChosen runs, and partnerConfirmed is emitted
  // last, so listeners find the partner already taken over. Setting the text in code causes no key
  // release, so eventFilter does not open the panel again.
  connect(partnerPanel, &PartnerPanel::confirmed, this, [this](const QString& code, const QString& name) {
    tghs->setText(name);
    entryPartnerChosen(code);
    emit partnerConfirmed(code, name);
  });
  connect(partnerPanel, &PartnerPanel::orderChanged, this, [this](int order) { partnerOrderChanged(order); });
  connect(partnerPanel, &PartnerPanel::addRequested, this, [this] { onPartnerAdd(); });
  connect(partnerPanel, &PartnerPanel::modifyRequested, this, [this](const QString& code) { onPartnerModify(code); });
  barcodePanel = new BarcodePanel(cxTab1);
  barcodePanel->hide();
  connect(barcodePanel, &BarcodePanel::codeEntered, this, [this](const QString& code) { barcodeEntered(code); });

  // Pop-up of the line grid.
  lineMenu = new QMenu(this);
  lineMenu->setObjectName(QStringLiteral("PopupMenu1"));
  addMenuAction(lineMenu, DocAction::AddOld, QStringLiteral("新增商品(&V)"));
  addMenuAction(lineMenu, DocAction::ModifyLine, QStringLiteral("修改商品(&W)"));
  addMenuAction(lineMenu, DocAction::DeleteLine, QStringLiteral("删除商品(&X)"));
  QMenu* printSub = lineMenu->addMenu(QStringLiteral("打印单据(&Y)"));
  linePrintMenu = printSub;
  printSub->setObjectName(QStringLiteral("PopupPrint"));
  addMenuAction(printSub, DocAction::PrintDocument, QStringLiteral("打印单据(&Y)"));
  addMenuAction(printSub, DocAction::PreviewDocument, QStringLiteral("预览单据(&Z)"));
  // This action comes from the barcode panel and is not in menuActions_. Its state is therefore
  // set separately in applyRights and when the menu opens, and setMenuItems treats it as one of
  // the items to keep.
  lineMenu->addAction(barcodePanel->toggleAction());
  connect(lineMenu, &QMenu::aboutToShow, this, [this, printSub] {
    // Lines come and go between two openings, so the state is worked out each time the menu is
    // about to show. The print submenu is disabled as a whole, while its entries keep the state
    // applyRights gave them.
    const bool rows = cxGridView->rowCount() > 0;
    for (auto& [a, action] : menuActions_) {
      if (action == DocAction::ModifyLine || action == DocAction::DeleteLine)
        if (lineMenu->actions().contains(a)) a->setEnabled(rows && isActionAllowed(action));
    }
    printSub->setEnabled(rows && !printNeedsSave());
    barcodePanel->refreshToggle();
    barcodePanel->toggleAction()->setEnabled(offersBarcodePanel());
  });
  // For a scroll area Qt reports the point in viewport coordinates. Mapping it through the view
  // instead would shift the menu by the size of the headers.
  connect(cxGridView->view(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { lineMenu->popup(cxGridView->view()->viewport()->mapToGlobal(at)); });
}

void DocumentScreen::buildPendingTab() {
  auto* page = new QVBoxLayout(cxTab2);
  auto* search = new QHBoxLayout;
  search->addWidget(caption(desc_.partnerSearchCaption, cxTab2));
  tGhsName = textEdit(QStringLiteral("tGhsName"), 0, cxTab2);
  search->addWidget(tGhsName);
  QToolButton* pickPartner = speedButton("btnSearchGhs", cxTab2);
  search->addWidget(pickPartner);
  search->addWidget(caption(QStringLiteral("请输入单据相关信息进行查询："), cxTab2));
  tchkKey = textEdit(QStringLiteral("tchkKey"), 0, cxTab2);
  search->addWidget(tchkKey, 1);
  addButton(cxTab2, search, {DocAction::SearchPending, QStringLiteral("btnSearch2"), QStringLiteral("查询(F2)")});
  search->addWidget(caption(QStringLiteral("日期排列："), cxTab2));
  comSort = new QComboBox(cxTab2);
  comSort->setObjectName(QStringLiteral("comSort"));
  // Filled before the connection is made: the first item moves the index from -1 to 0 and would
  // otherwise start a search while the tab is still being built.
  comSort->addItems({QStringLiteral("顺序"), QStringLiteral("倒序")});
  connect(comSort, &QComboBox::currentIndexChanged, this, [this] { trigger(DocAction::SearchPending); });
  search->addWidget(comSort);
  page->addLayout(search);

  cxGrid2View = grid(QStringLiteral("cxGrid2View"), desc_.pendingColumns, cxTab2);
  connect(cxGrid2View, &DataGrid::rowActivated, this, [this] { trigger(DocAction::ViewPending); });
  page->addWidget(cxGrid2View, 3);

  auto* lower = new QHBoxLayout;
  lower->addWidget(
      caption(desc_.pendingLinesCaption.isEmpty() ? desc_.partnerCaption : desc_.pendingLinesCaption, cxTab2));
  ghsname = new QLabel(cxTab2);
  ghsname->setObjectName(QStringLiteral("ghsname"));
  lower->addWidget(ghsname, 1);
  addButton(cxTab2, lower, {DocAction::PendingAddLine, QStringLiteral("btnAdd"), QStringLiteral("新增商品")});
  addButton(cxTab2, lower, {DocAction::PendingModifyLine, QStringLiteral("btnTab2Modi"), QStringLiteral("修改商品")});
  addButton(cxTab2, lower, {DocAction::PendingDeleteLine, QStringLiteral("btnDele"), QStringLiteral("删除商品")});
  for (const ActionButton& b : desc_.extraPendingLineButtons) addButton(cxTab2, lower, b);
  page->addLayout(lower);
  cxGrid3View = grid(QStringLiteral("cxGrid3View"), desc_.pendingLineColumns, cxTab2);
  // Uses the same editable fields and key as the entry grid; lineCellEdited tells the two apart by
  // the tab it is given.
  cxGrid3View->setEditableFields(desc_.editableLineFields, desc_.lineKeyField);
  cxGrid3View->view()->installEventFilter(this);
  connect(cxGrid3View, &DataGrid::cellEdited, this, [this](const QVariant& key, const QString& field, const QString& text) {
    lineCellEdited(DocTab::Pending, key, field, text);
  });
  connect(cxGrid3View, &DataGrid::rowActivated, this, [this] { trigger(DocAction::PendingModifyLine); });
  page->addWidget(cxGrid3View, 2);

  auto* row = new QHBoxLayout;
  addButton(cxTab2, row, {DocAction::ViewPending, QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据")});
  addButton(cxTab2, row, {DocAction::DeletePending, QStringLiteral("btn_Dele"), QStringLiteral("删除单据")});
  addButton(cxTab2, row, {DocAction::PrintPendingList, QStringLiteral("btn_Prin"), QStringLiteral("打印")});
  for (const ActionButton& b : desc_.extraPendingButtons) addButton(cxTab2, row, b);
  addButton(cxTab2, row, {DocAction::CheckAll, QStringLiteral("btn_Check"), QStringLiteral("审核全部")});
  addButton(cxTab2, row, {DocAction::ExportPending, QStringLiteral("btn_Export"), QStringLiteral("导出")});
  addButton(cxTab2, row, {DocAction::ChangeHeader, QStringLiteral("btn_Date"), QStringLiteral("修改")});
  addButton(cxTab2, row, {DocAction::ContinuousPrint, QStringLiteral("btn_Lxdy"), QStringLiteral("连续打印")});
  // Leaving is not a DocAction. The button stays outside buttons_, so applyRights can neither
  // disable nor hide it.
  auto* exit = new QPushButton(QStringLiteral("退出"), cxTab2);
  exit->setObjectName(QStringLiteral("btn_Exit"));
  exit->setAutoDefault(false);
  connect(exit, &QPushButton::clicked, this, [this] { requestClose(); });
  row->addWidget(exit);
  row->addStretch();
  page->addLayout(row);
  if (!desc_.pendingNote.isEmpty()) {
    auto* note = caption(desc_.pendingNote, cxTab2);
    note->setObjectName(QStringLiteral("lNote"));
    note->setWordWrap(true);
    page->addWidget(note);
  }

  pendingMenu = new QMenu(this);
  pendingMenu->setObjectName(QStringLiteral("PopupMenu2"));
  addMenuAction(pendingMenu, DocAction::CheckPending, QStringLiteral("单据审核(&W)"));
  addMenuAction(pendingMenu, DocAction::ViewPending, QStringLiteral("查看单据(&X)"));
  addMenuAction(pendingMenu, DocAction::DeletePending, QStringLiteral("删除单据(&Y)"));
  addMenuAction(pendingMenu, DocAction::ChangeHeader, QStringLiteral("更改日期(&Z)"));
  addMenuAction(pendingMenu, DocAction::ExportPending, QStringLiteral("导出Excel表(&E)"));
  connect(cxGrid2View->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    if (cxGrid2View->rowCount() > 0) pendingMenu->popup(cxGrid2View->view()->viewport()->mapToGlobal(at));
  });
  pendingLineMenu = new QMenu(this);
  pendingLineMenu->setObjectName(QStringLiteral("PopupMenu3"));
  addMenuAction(pendingLineMenu, DocAction::PendingAddLine, QStringLiteral("增加商品(&X)"));
  addMenuAction(pendingLineMenu, DocAction::PendingModifyLine, QStringLiteral("修改商品(&Y)"));
  addMenuAction(pendingLineMenu, DocAction::PendingDeleteLine, QStringLiteral("删除商品 (&Z)"));
  // The items copy the state of the buttons under the list at the moment the menu opens. Code that
  // enables or disables those buttons therefore governs the menu as well; an item whose action has
  // no button keeps its state.
  connect(pendingLineMenu, &QMenu::aboutToShow, this, [this] {
    for (auto& [a, action] : menuActions_)
      if (pendingLineMenu->actions().contains(a))
        if (QPushButton* b = button(action)) a->setEnabled(b->isEnabled());
  });
  connect(cxGrid3View->view(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pendingLineMenu->popup(cxGrid3View->view()->viewport()->mapToGlobal(at)); });

  // The partner picker of the pending and query tabs.
  partnerPicker = new PartnerPanel(desc_.partnerPicker, this);
  partnerPicker->resize(560, 300);
  partnerPicker->move(60, 90);
  auto showPicker = [this] {
    partnerPicker->openForKeys();
    partnerPicker->raise();
  };
  connect(pickPartner, &QToolButton::clicked, this, showPicker);
  // textEdited fires for typing but not for setText, so writing a chosen name into the box does
  // not reopen the picker. A text that stands for any partner filters by nothing and shows the
  // full list.
  connect(tGhsName, &QLineEdit::textEdited, this, [this](const QString& text) {
    partnerPicker->showFiltered(desc_.anyPartner.contains(text.trimmed()) ? QString() : text);
  });
  // The partner boxes of the pending and query tabs are the picker's search boxes while it is
  // shown: Up and Down move in it, Enter takes the only row left or moves into the list.
  installPickerKeys(tGhsName);
  connect(partnerPicker, &PartnerPanel::confirmed, this,
          [this](const QString&, const QString& name) { pickerPartnerChosen(currentTab(), name); });
  // The first text of anyPartner is written into the box of the current tab; with an empty list
  // value(0) yields an empty string instead of failing.
  connect(partnerPicker, &PartnerPanel::allChosen, this,
          [this] { pickerPartnerChosen(currentTab(), desc_.anyPartner.value(0)); });
}

void DocumentScreen::buildQueryTab() {
  auto* page = new QVBoxLayout(cxTab3);
  auto* search = new QHBoxLayout;
  search->addWidget(caption(QStringLiteral("查询时间："), cxTab3));
  tdate1 = new QDateEdit(cxTab3);
  tdate1->setObjectName(QStringLiteral("tdate1"));
  tdate2 = new QDateEdit(cxTab3);
  tdate2->setObjectName(QStringLiteral("tdate2"));
  for (QDateEdit* d : {tdate1, tdate2}) {
    d->setDisplayFormat(platform::kDateFormat);
    d->setCalendarPopup(true);
    d->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
  }
  search->addWidget(tdate1);
  search->addWidget(caption(QStringLiteral("至"), cxTab3));
  search->addWidget(tdate2);
  btnMenu = speedButton("btnMenu", cxTab3);
  dateMenu = new DatePresetMenu(this);
  dateMenu->attach(tdate1, tdate2);
  connect(btnMenu, &QToolButton::clicked, this, [this] { dateMenu->popupBelow(btnMenu); });
  connect(dateMenu, &DatePresetMenu::rangeChosen, this, [this] { trigger(DocAction::SearchQuery); });
  search->addWidget(btnMenu);
  search->addWidget(caption(
      desc_.queryPartnerCaption.isEmpty() ? desc_.partnerSearchCaption : desc_.queryPartnerCaption, cxTab3));
  tGhsname3 = textEdit(QStringLiteral("tGhsname3"), 0, cxTab3);
  installPickerKeys(tGhsname3);
  search->addWidget(tGhsname3);
  QToolButton* pickPartner = speedButton("btnGhsSele", cxTab3);
  connect(pickPartner, &QToolButton::clicked, this, [this] {
    partnerPicker->openForKeys();
    partnerPicker->raise();
  });
  search->addWidget(pickPartner);
  addButton(cxTab3, search, {DocAction::SearchQuery, QStringLiteral("btnSearch3"), QStringLiteral("查询(F2)")});
  for (int i = 0; i < desc_.queryViews.size(); ++i) {
    auto* r = new QRadioButton(desc_.queryViews.at(i).caption, cxTab3);
    r->setObjectName(desc_.queryViews.at(i).radioName);
    r->setChecked(i == 0);
    // The position in queryViews is taken as the QueryView value, so the descriptor must list its
    // views in the order of that enum. clicked is used because setChecked does not emit it:
    // setQueryView can tick the radio without starting a search.
    connect(r, &QRadioButton::clicked, this, [this, i] {
      setQueryView(QueryView(i));
      trigger(DocAction::SearchQuery);
    });
    viewRadios_ << r;
    search->addWidget(r);
  }
  search->addStretch();
  page->addLayout(search);

  queryPages = new QStackedWidget(cxTab3);
  queryPages->setObjectName(QStringLiteral("queryPages"));
  for (int i = 0; i < desc_.queryViews.size(); ++i) {
    const QueryViewDescriptor& v = desc_.queryViews.at(i);
    auto* view = new QWidget(queryPages);
    auto* box = new QVBoxLayout(view);
    DataGrid* upper = grid(v.gridName, v.columns, view);
    connect(upper, &DataGrid::rowActivated, this, [this] { trigger(DocAction::ViewQueried); });
    box->addWidget(upper, 3);
    DataGrid* lower = nullptr;
    if (!v.lowerGridName.isEmpty()) {
      auto* title = new QHBoxLayout;
      title->addWidget(caption(QStringLiteral("单据详细信息："), view));
      auto* label = new QLabel(view);
      // The first view's label is kept as ldjmsg. Those of later views are stored in no member
      // here and carry the object name gname.
      label->setObjectName(i == 0 ? QStringLiteral("ldjmsg") : QStringLiteral("gname"));
      if (i == 0) ldjmsg = label;
      title->addWidget(label, 1);
      box->addLayout(title);
      lower = grid(v.lowerGridName, v.lowerColumns, view);
      connect(lower, &DataGrid::rowActivated, this, [this] { trigger(DocAction::ViewQueried); });
      box->addWidget(lower, 2);
    }
    queryGrids_ << upper;
    // A view without a lower grid still adds its null. Radio, page, upper and lower grid of one
    // view thus share one index, and callers of queryLowerGrid must be ready for null.
    queryLowerGrids_ << lower;
    queryPages->addWidget(view);
  }
  page->addWidget(queryPages, 1);

  auto* row = new QHBoxLayout;
  addButton(cxTab3, row, {DocAction::ViewQueried, QStringLiteral("btn_Chakan3"), QStringLiteral("查看单据")});
  addButton(cxTab3, row, {DocAction::PrintQueryList, QStringLiteral("btn_Prin3"), QStringLiteral("打印")});
  addButton(cxTab3, row, {DocAction::ExportQuery, QStringLiteral("btn_Export3"), QStringLiteral("导出")});
  addButton(cxTab3, row, {DocAction::CancelCheck, QStringLiteral("btn_UnChk"), QStringLiteral("取消审核")});
  addButton(cxTab3, row, {DocAction::CancelAll, QStringLiteral("btn_UnChkAll"), QStringLiteral("全部取消")});
  for (const ActionButton& b : desc_.handOffButtons) addButton(cxTab3, row, b);
  auto* exit = new QPushButton(QStringLiteral("退出"), cxTab3);
  exit->setObjectName(QStringLiteral("btn_Exit3"));
  exit->setAutoDefault(false);
  connect(exit, &QPushButton::clicked, this, [this] { requestClose(); });
  row->addWidget(exit);
  row->addStretch();
  page->addLayout(row);

  if (!queryGrids_.isEmpty()) {
    queryMenu = new QMenu(this);
    queryMenu->setObjectName(QStringLiteral("PopupMenu4"));
    addMenuAction(queryMenu, DocAction::ViewQueried, QStringLiteral("查看单据(&Y)"));
    addMenuAction(queryMenu, DocAction::CancelCheck, QStringLiteral("取消审核(&Z)"));
    // The menu belongs to the first view's upper grid; the grids of the other views get none here.
    DataGrid* documents = queryGrids_.first();
    connect(documents->view(), &QWidget::customContextMenuRequested, this, [this, documents](const QPoint& at) {
      queryMenu->popup(documents->view()->viewport()->mapToGlobal(at));
    });
  }
}

// ---------------------------------------------------------------------------
// Opening, actions, keys, closing

int DocumentScreen::openFromMenu() {
  startEntry();
  return platform::showModal(this);
}

int DocumentScreen::openHandedOver() {
  // Set up first, because startEntry switches to the entry tab, resets the date and begins a new
  // document. The targets meant for this kind are then received in the order they were pushed, and
  // invalid ones or those of other kinds are passed over.
  startEntry();
  for (const docs::DocTarget& target : loginState().handOvers)
    if (target.valid() && target.kind == desc_.kind) receiveHandOver(target);
  return platform::showModal(this);
}

void DocumentScreen::startEntry() {
  // The same screen object can be opened again. A flag left over from the last closing would make
  // reject do nothing and let closeEvent accept without asking about unsaved lines.
  closing_ = false;
  showTab(DocTab::Entry);
  const QDate today = platform::clock::today();
  const DateRange month = monthToDate(today);
  tdate1->setDate(month.from);
  tdate2->setDate(month.to);
  // Done here without looking at the setting, since beginNewDocument may keep the date it finds. A
  // reopened screen thus starts on the date for new documents even where consecutive documents
  // keep theirs.
  setDocumentDate(newDocumentDate());
  applyRights();
  beginNewDocument();
  if (offersBarcodePanel())
    barcodePanel->showForEntry();
  else
    barcodePanel->hide();
}

// The right is tested here and not only through disabled buttons, because keys, row activation and
// code call this too. actionTriggered is emitted before the action runs, so a listener cannot
// conclude from it that the action succeeded.
void DocumentScreen::trigger(DocAction action) {
  if (!isActionAllowed(action)) return;
  emit actionTriggered(action);
  runAction(action);
}

void DocumentScreen::runAction(DocAction action) {
  switch (action) {
    case DocAction::Save:
      runSave();
      return;
    case DocAction::ExportLines:
      exportGrid(cxGridView);
      return;
    case DocAction::ExportPending:
      exportGrid(cxGrid2View);
      return;
    case DocAction::ExportQuery:
      exportGrid(queryGrid(queryView()));
      return;
    case DocAction::ChoosePartner:
      // The speed button takes no focus, so a click on it does not by itself make the focus
      // handler hide the strip.
      RzPanel_Yhzh->hide();
      partnerPanel->openForKeys();
      return;
    default:
      onAction(action);
  }
}

void DocumentScreen::runSave() {
  // Disabled while it runs, so that a second F5 cannot save twice; whatever the outcome the
  // button comes back.
  btnOK->setEnabled(false);
  // Only Saved leads on to a new document; with another outcome the lines stay in the grid for the
  // operator to correct or retry. Saving on close calls saveDocument directly and therefore begins
  // no new document.
  const SaveOutcome outcome = saveDocument();
  btnOK->setEnabled(true);
  if (outcome == SaveOutcome::Saved) beginNewDocument();
}

QDate DocumentScreen::newDocumentDate() const { return platform::clock::today(); }

// With newDateBySetting on and cs_djrq at "1", a document saved on 5 March is followed by another
// dated 5 March; at "0", or with newDateBySetting off, the date goes back to newDocumentDate. It
// is settled before startNewDocument, because setDocumentDate does not call documentDateChanged.
void DocumentScreen::beginNewDocument() {
  // One back-dated document must not silently back-date the next: it would post its stock,
  // batches and cost on that day.  Only the screens whose date follows the setting keep the
  // previous document's date, and only when the setting says so.
  if (!desc_.newDateBySetting || loginState().setting(QStringLiteral("cs_djrq")) == QLatin1String("0"))
    setDocumentDate(newDocumentDate());
  startNewDocument();
  updateLineButtons();
}

// Accepts null, which queryGrid returns for a view the screen does not have. An empty grid opens
// no export dialog.
void DocumentScreen::exportGrid(DataGrid* g) {
  if (g && g->rowCount() > 0) g->exportWithDialog();
}

KeyState DocumentScreen::keyState() const {
  KeyState s;
  s.tab = currentTab();
  // isHidden looks at the panel's own flag, so a partner panel left open on the entry tab still
  // counts as shown when another tab is in front. The tab test keeps it from taking keys there.
  s.partnerPanelShown = s.tab == DocTab::Entry && !partnerPanel->isHidden();
  s.pickerPanelShown = s.tab != DocTab::Entry && !partnerPicker->isHidden();
  s.canAdd = isActionAllowed(DocAction::AddOld);
  QPushButton* addNew = button(DocAction::AddNew);
  s.addNewVisible = addNew && !addNew->isHidden() && isActionAllowed(DocAction::AddNew);
  return s;
}

bool DocumentScreen::handleKey(int key) {
  switch (routeKey(key, keyState())) {
    case KeyRoute::PartnerPanel:
      // The panel's own answer is passed on: a key it does not use continues to the dialog's
      // normal handling.
      return partnerPanel->handleKey(key);
    case KeyRoute::PickerConfirm:
      partnerPicker->confirm();
      return true;
    case KeyRoute::PickerHide:
      partnerPicker->hide();
      return true;
    case KeyRoute::AddOld:
      trigger(DocAction::AddOld);
      return true;
    case KeyRoute::SearchPending:
      trigger(DocAction::SearchPending);
      return true;
    case KeyRoute::SearchQuery:
      trigger(DocAction::SearchQuery);
      return true;
    case KeyRoute::AddNew:
      trigger(DocAction::AddNew);
      return true;
    case KeyRoute::Save:
      trigger(DocAction::Save);
      return true;
    case KeyRoute::Close:
      requestClose();
      return true;
    case KeyRoute::None:
      break;
  }
  return isRoutedKey(key);  // a routed key that does nothing here is still the screen's
}

// Rows in the entry grid stand for unsaved work, since a successful save goes straight on to a new
// document.
bool DocumentScreen::hasUnsavedLines() const { return cxGridView->rowCount() > 0; }

// Returns true when the screen has closed and false when the operator cancelled. Without lines it
// closes without a question.
bool DocumentScreen::requestClose() {
  if (hasUnsavedLines()) {
    switch (platform::askYesNoCancel(kUnsavedQuestion)) {
      case platform::Answer::Cancel:
        // Otherwise the target would wait in handOff_ and be delivered by a later, ordinary close.
        handOff_.reset();
        return false;
      case platform::Answer::Yes:
        // The screen closes whatever the save did: a refused, declined or failed save leaves
        // the lines stored under their number and operator, and the next opening that draws
        // the same number shows them again.
        btnOK->setEnabled(false);
        // Raised just for the duration of this call, so that what runs inside saveDocument can
        // tell saving on close from an ordinary save.
        savingToClose_ = true;
        saveDocument();
        savingToClose_ = false;
        btnOK->setEnabled(true);
        break;
      default:
        discardDraft();
        break;
    }
  }
  // Set before the dialog hides: a close event or a reject arriving from now on must not ask the
  // question again.
  closing_ = true;
  // Pushed before the dialog ends, so the target is in the list when showModal returns to the
  // opener. The exchange empties handOff_, so the next close does not deliver it a second time.
  if (handOff_) loginState().handOvers.push_back(*std::exchange(handOff_, std::nullopt));
  // Called on the base class by name, because this class's own reject does nothing once closing_
  // is set.
  QDialog::reject();
  return true;
}

void DocumentScreen::closeWithHandOff(const docs::DocTarget& target) {
  // The target is only remembered here. It reaches the login state if the close goes through, and
  // is dropped if the operator cancels.
  handOff_ = target;
  requestClose();
}

// QDialog calls this for its own ways of dismissing the dialog, such as Esc. Sending them through
// requestClose keeps them from skipping the question about unsaved lines.
void DocumentScreen::reject() {
  if (!closing_) requestClose();
}

void DocumentScreen::closeEvent(QCloseEvent* event) {
  // closing_ is tested first, so a close event that follows an agreed close is accepted without a
  // second question.
  if (closing_ || requestClose()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void DocumentScreen::keyPressEvent(QKeyEvent* event) {
  if (handleKey(event->key())) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool DocumentScreen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    // The partner edit is left out of this preview. A key it does not use climbs from there to
    // keyPressEvent, which calls handleKey as well.
    const int key = static_cast<QKeyEvent*>(event)->key();
    // The grids would take F2 as "edit the cell" and Esc as theirs: the screen previews them.
    if (watched != tghs && isRoutedKey(key) && handleKey(key)) return true;
  } else if (event->type() == QEvent::KeyRelease && watched == tghs) {
    // On release the edit already holds the new character: typing "ab" filters by "a" and then by
    // "ab". Enter, arrows and routed keys are excluded, because the release of the Enter that
    // confirmed a partner, or of the Esc that closed the panel, would otherwise bring the panel up
    // again.
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool searchKey = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Up || key == Qt::Key_Down;
    if (key != Qt::Key_Escape && key != Qt::Key_F5 && !isRoutedKey(key) && !searchKey) {
      RzPanel_Yhzh->hide();
      partnerPanel->showFiltered(tghs->text());
    }
  }
  return QDialog::eventFilter(watched, event);
}

// The barcode panel and the account strip lie outside the layouts and have to be placed by hand. A
// hidden strip can wait, since the focus handler places it before showing it.
void DocumentScreen::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  barcodePanel->place(height());
  if (RzPanel_Yhzh->isVisible()) placeAccountStrip();
}

void DocumentScreen::placeAccountStrip() {
  // Over the lines' lower right corner, just above their footer: it covers neither the number
  // and the partner at the top, nor the amounts below, nor the barcode panel at the left.
  RzPanel_Yhzh->adjustSize();
  const QWidget* view = cxGridView->view();
  const QPoint viewAt = view->mapTo(cxTab1, QPoint());
  // For a view at (9, 100), 900 wide and 300 high, with a 16 pixel scroll bar and a strip of 200
  // by 34, right is 889 and bottom 398, so the strip goes to (689, 364). The lower bound of 0
  // keeps its top left corner on the page when the window is small.
  const int right = viewAt.x() + view->width() - view->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 4;
  const int bottom = viewAt.y() + view->height() - 2;
  RzPanel_Yhzh->move(std::max(0, right - RzPanel_Yhzh->width()), std::max(0, bottom - RzPanel_Yhzh->height()));
  RzPanel_Yhzh->raise();
}

// ---------------------------------------------------------------------------
// State

DocTab DocumentScreen::currentTab() const { return DocTab(cxPage->currentIndex()); }
void DocumentScreen::showTab(DocTab tab) { cxPage->setCurrentIndex(int(tab)); }

QueryView DocumentScreen::queryView() const { return QueryView(queryPages->currentIndex()); }

void DocumentScreen::setQueryView(QueryView view) {
  const int i = int(view);
  // A screen with fewer views ignores a request for one it lacks and keeps the page it shows.
  if (i >= queryPages->count()) return;
  queryPages->setCurrentIndex(i);
  if (i < viewRadios_.size()) viewRadios_.at(i)->setChecked(true);
}

// value() returns null for an index outside the list, including the -1 that stands for no page at
// all.
DataGrid* DocumentScreen::queryGrid(QueryView view) const { return queryGrids_.value(int(view)); }
DataGrid* DocumentScreen::queryLowerGrid(QueryView view) const { return queryLowerGrids_.value(int(view)); }

QDate DocumentScreen::queryFrom() const { return tdate1->date(); }
QDate DocumentScreen::queryTo() const { return tdate2->date(); }

// Null when no button was added for the action, so callers test the result unless the button is
// one buildEntryTab adds unconditionally.
QPushButton* DocumentScreen::button(DocAction action) const { return buttons_.value(int(action)); }

DocumentScreen::HeaderFields DocumentScreen::headerFields() const {
  // Index 1 gives 1; every other index, including the -1 of an empty combo, gives 0.
  return {.settlement = comJsfs->currentIndex() == 1 ? 1 : 0,
          .sourceNumber = tsn2->text(),
          .invoiceNo = tfpno->text(),
          .invoice = tfpje->figure(),
          .freight = tyf->figure(),
          .packing = tbzf->figure(),
          .wePayFreight = chkYf->isChecked()};
}

docs::DocTarget DocumentScreen::entryTarget() const {
  docs::DocTarget t;
  t.kind = desc_.kind;
  // The label is the source of the number here, so changing its text changes which document the
  // dialogs are told about.
  t.number = jsn->text();
  // The combos carry their keys as keyed items, not as plain texts.
  t.warehouse = comboKey(comCk, comCk->currentIndex());
  return t;
}

// The first row naming the action decides, and later rows are not read. Its price and date
// conditions come first, then one permission out of anyOf is enough. With costPrice set and anyOf
// {3, 4}, an operator who sees cost prices and holds 4 is allowed; one who may not see them is
// refused whatever he holds. An action named in no row is allowed, apart from the hiddenDenied
// test at the top.
bool DocumentScreen::isActionAllowed(DocAction action) const {
  if (rights_.hiddenDenied && !isActionVisible(action)) return false;
  for (const ActionRight& r : rights_.rows) {
    if (std::find(r.actions.begin(), r.actions.end(), action) == r.actions.end()) continue;
    const LoginState& s = loginState();
    if (r.never || (r.costPrice && !s.canSeeCostPrice) || (r.salePrice && !s.canSeeSalePrice) ||
        (r.docDate && !s.canChangeDocDate))
      return false;
    if (r.anyOf.empty()) return true;
    return std::any_of(r.anyOf.begin(), r.anyOf.end(), [&](int p) { return hasPermission(rights_.module, p); });
  }
  return true;
}

void DocumentScreen::applyRights() {
  for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it) {
    const DocAction action = DocAction(it.key());
    it.value()->setEnabled(isActionAllowed(action));
    // These three also depend on there being lines, so their visibility is left to
    // updateLineButtons at the end.
    if (action != DocAction::ModifyLine && action != DocAction::DeleteLine && action != DocAction::PrintDocument)
      it.value()->setVisible(isActionVisible(action));
  }
  // Menu items are greyed here rather than hidden.
  for (auto& [a, action] : menuActions_) a->setEnabled(isActionAllowed(action));
  partnerPanel->setEditButtonsVisible(mayEditPartners());
  barcodePanel->toggleAction()->setEnabled(offersBarcodePanel());
  updateLineButtons();
}

// Has to run again whenever lines are added or removed or the saved state changes, as it reads
// both afresh. The buttons are used without a null test because buildEntryTab creates all three
// for every screen.
void DocumentScreen::updateLineButtons() {
  const bool rows = cxGridView->rowCount() > 0;
  button(DocAction::ModifyLine)->setVisible(rows && isActionVisible(DocAction::ModifyLine));
  button(DocAction::DeleteLine)->setVisible(rows && isActionVisible(DocAction::DeleteLine));
  button(DocAction::PrintDocument)->setVisible(rows && !printNeedsSave() && isActionVisible(DocAction::PrintDocument));
}

// Sets the date from code. QDateEdit emits dateChanged for this as well, and the flag keeps
// acceptDate from questioning it. documentDateChanged is not called, so a caller whose document
// depends on the date must update it itself.
void DocumentScreen::setDocumentDate(const QDate& date) {
  settingDate_ = true;
  dateCg->setDate(date);
  settingDate_ = false;
  acceptedDate_ = date;
}

// Takes a date the operator entered; one up to today needs no confirmation. Say today is 10 May, 8
// May was accepted, and 12 May is chosen and declined. With refusedDateToToday the edit returns to
// 10 May and documentDateChanged is called, since that differs from 8 May; without it the edit
// returns to 8 May and nothing else happens.
void DocumentScreen::acceptDate(const QDate& date) {
  const QDate today = platform::clock::today();
  if (date > today) {
    const QString text = QStringLiteral("您选择的日期：") + date.toString(platform::kDateFormat) + QStringLiteral("，") +
                         QStringLiteral("\r\n\r\n") + QStringLiteral("大于计算机的当前日期：") +
                         today.toString(platform::kDateFormat) + QStringLiteral("，") + QStringLiteral("\r\n\r\n") +
                         QStringLiteral("确认继续吗？");
    if (!platform::ask(text)) {
      // A refused date goes back to today or to this document's own last accepted date
      // (every new document starts afresh, so never to an earlier document's); the
      // document follows when that is another day.
      const QDate back = desc_.refusedDateToToday ? today : acceptedDate_;
      settingDate_ = true;
      dateCg->setDate(back);
      settingDate_ = false;
      if (acceptedDate_ == back) return;
      acceptedDate_ = back;
      documentDateChanged(back);
      return;
    }
  }
  if (date == acceptedDate_) return;
  // Updated before the call, so that documentDateChanged finds the new date as the accepted one.
  acceptedDate_ = date;
  documentDateChanged(date);
}

void DocumentScreen::onPartnerAdd() {
  if (!dialogHooks().addPartner(this, entryTarget())) return;
  // With order 1 already in force the reload is asked for directly instead of through the panel's
  // order signal.
  if (partnerPanel->order() == 1)
    partnerOrderChanged(1);
  else
    partnerPanel->setOrder(1);  // reloads through orderChanged
}

void DocumentScreen::onPartnerModify(const QString& code) {
  // Reloads in the order the panel already has, and only when the hook reports a change.
  if (dialogHooks().modifyPartner(this, entryTarget(), code)) partnerOrderChanged(partnerPanel->order());
}

// False means the operator chose nothing. True is returned even when the list did not need
// refilling, in which case the combo is left untouched.
bool DocumentScreen::pickHandler() {
  const std::optional<StaffChoice> staff = dialogHooks().pickStaff(this, entryTarget());
  if (!staff) return false;
  if (staff->refill) {
    // Cleared first, because selected is a position within handlers and fits the combo only if it
    // holds exactly those items in that order.
    comUser->clear();
    for (const HandlerItem& h : staff->handlers) addKeyedItem(comUser, h.name, h.code);
    comUser->setCurrentIndex(staff->selected);
  }
  return true;
}

// Searches at once through trigger, so the right to search still applies. Setting the text emits
// no textEdited, so the picker does not open again.
void DocumentScreen::pickerPartnerChosen(DocTab tab, const QString& name) {
  if (tab == DocTab::Query) {
    tGhsname3->setText(name);
    trigger(DocAction::SearchQuery);
  } else {
    tGhsName->setText(name);
    trigger(DocAction::SearchPending);
  }
}

}  // namespace documents::ui
