/*
 * Lists one kind of receivable, payable, receipt or payment document per screen and lets the
 * operator add, modify, delete, check, preview, print and export them. A static descriptor per
 * MoneyKind supplies captions, columns, templates and rights, so the screen and the entry dialog
 * hold no code of their own for a kind beyond asking whether the side handles money. The screen's
 * filters come from PartnerFrame; search() turns them into a list query and refills the grid, and
 * actions that change data end in it. The dialog collects a MoneyEntry, hands it to
 * saveMoneyDocument() and keeps the number that came back, from which openDialog() decides whether
 * to refresh, check or print.
 */
#include "accounts/ui/moneyscreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

#include "accounts/moneylists.h"
#include "core/balances.h"
#include "core/closedbooks.h"
#include "core/formats.h"
#include "core/loginstate.h"
#include "core/printvars.h"
#include "core/rights.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "db/datamodule.h"
#include "documents/tradeprint.h"
#include "documents/ui/screenfill.h"
#include "documents/ui/printsink.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/modalhost.h"

using platform::grid::ColumnKind;
using platform::grid::GridColumn;
using platform::grid::SummaryKind;

namespace accounts::ui {

namespace {

// Builds a money column 90 wide with a footer sum; passing false for summed leaves the footer out.
GridColumn moneyCol(const QString& field, const QString& caption, bool summed = true) {
  GridColumn c(field, caption, 90, ColumnKind::Money);
  if (summed) c.summary = SummaryKind::Sum;
  return c;
}

// The word does two jobs: its last character picks the side, and for receipts and payments it also
// starts captions. "应收" and "收" both end in 收 and give 应收金额, while "应付" and "付" give 应付金额; with
// money set, "收" makes 收款金额 and 收款方式. Passing "应收" together with money would give 应收款金额, so those
// kinds use the single character.
QList<GridColumn> moneyColumns(const QString& partnerField, const QString& partnerCaption, bool money,
                               const QString& word) {
  // word: "应收" / "应付" for documents, "收" / "付" for receipts and payments.
  const bool receivable = word.endsWith(QStringLiteral("收"));
  // The screen finds documents through this column: focusedNumber() and checkAll() read gl_djh
  // from the grid, so the field must stay even if the caption changes.
  GridColumn number(QStringLiteral("gl_djh"), QStringLiteral("单据编号"), 120);
  number.summary = SummaryKind::Count;
  number.summaryFormat = QStringLiteral("记录数：0");
  QList<GridColumn> cols{
      number, GridColumn(QStringLiteral("k_rq"), QStringLiteral("开单日期"), 120),
      GridColumn(partnerField, partnerCaption, 160),
      moneyCol(QStringLiteral("k_yfje"), receivable ? QStringLiteral("应收金额") : QStringLiteral("应付金额"))};
  // The extra columns stand between the amount and the check mark; a receivable or payable
  // document has no payment method or write-off to show.
  if (money) {
    cols << moneyCol(QStringLiteral("k_sfje"), word + QStringLiteral("款金额"))
         << moneyCol(QStringLiteral("k_mlje"), QStringLiteral("抹零金额"))
         << GridColumn(QStringLiteral("k_fkfs"), word + QStringLiteral("款方式"), 90);
  }
  // k_check drives more than the display: focusedChecked() and checkAll() read it as an integer,
  // where nonzero means checked.
  cols << GridColumn(QStringLiteral("k_check"), QStringLiteral("审核"), 50, ColumnKind::Check)
       << GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 80)
       << GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 80)
       << GridColumn(QStringLiteral("k_note"), QStringLiteral("备注"), 200);
  return cols;
}

// Returns the entry at the kind's numeric value, so the order of the array must follow the values
// of MoneyKind; a new kind placed elsewhere would give one screen another's texts and rights.
// Screens and dialogs keep a reference to the entry instead of a copy, which works because the
// array is static and lives until the program ends. It is built on the first call.
const MoneyScreenDescriptor& descriptorOf(MoneyKind kind) {
  static const MoneyScreenDescriptor kDescriptors[] = {
      {.kind = MoneyKind::Receivable,
       .objectName = "TF_Yskdj",
       .caption = "应收款登记",
       .partner = customerSide(),
       .checkRight = 7,
       .dialogName = "TF_Yskdj_Sele",
       .addCaption = "增加应收款",
       .modifyCaption = "修改应收款",
       .balanceLabel = "应收金额：",
       .amountLabel = "应收金额：",
       .accountLabel = "",
       .checkQuestion = "您确定要审核该应收款信息吗！",
       .cancelQuestion = "您确定要取消审核该应收款信息吗！",
       .deleteQuestion = "您确定要删除该应收款信息吗！",
       .previewTemplate = "ysyfysk",
       .listTemplate = "yskdj",
       .columns = moneyColumns("kh_name", "客户名称", false, "应收"),
       .clearKeyOnActivation = true},
      {.kind = MoneyKind::Payable,
       .objectName = "TF_Yfkdj",
       .caption = "应付款登记",
       .partner = supplierSide(),
       .checkRight = 9,
       .dialogName = "TF_Yfkdj_Sele",
       .addCaption = "增加应付款",
       .modifyCaption = "修改应付款",
       .balanceLabel = "应付金额：",
       .amountLabel = "应付金额：",
       .accountLabel = "",
       .checkQuestion = "您确定要审核该应付款信息吗！",
       .cancelQuestion = "您确定要取消审核该应付款信息吗！",
       .deleteQuestion = "您确定要删除该应付款信息吗！",
       .previewTemplate = "ysyfyfk",
       .listTemplate = "yfkdj",
       .columns = moneyColumns("ghs_name", "供货商名称", false, "应付"),
       .clearKeyOnActivation = true},
      {.kind = MoneyKind::Receipt,
       .objectName = "TF_Ysksk",
       .caption = "收款登记",
       .partner = customerSide(),
       .checkRight = 8,
       .dialogName = "TF_Ysksk_Sele",
       .addCaption = "增加收款",
       .modifyCaption = "修改收款",
       .balanceLabel = "应收金额：",
       .amountLabel = "收款金额：",
       .accountLabel = "收款账户：",
       .checkQuestion = "您确定要审核该收款信息吗！",
       .cancelQuestion = "您确定要取消审核该收款信息吗！",
       .deleteQuestion = "您确定要删除该收款信息吗！",
       .previewTemplate = "ysyfskd",
       .listTemplate = "ysksk",
       .columns = moneyColumns("kh_name", "客户名称", true, "收"),
       .clearKeyOnActivation = false},
      {.kind = MoneyKind::Payment,
       .objectName = "TF_Yfkfk",
       .caption = "付款登记",
       .partner = supplierSide(),
       .checkRight = 10,
       .dialogName = "TF_Yfkfk_Sele",
       .addCaption = "增加付款",
       .modifyCaption = "修改付款",
       .balanceLabel = "应付金额：",
       .amountLabel = "付款金额：",
       .accountLabel = "付款账户：",
       .checkQuestion = "您确定要审核该付款信息吗！",
       .cancelQuestion = "您确定要取消审核该付款信息吗！",
       .deleteQuestion = "您确定要删除该付款信息吗！",
       .previewTemplate = "ysyffkd",
       .listTemplate = "yfkfk",
       .columns = moneyColumns("ghs_name", "供货商名称", true, "付"),
       .clearKeyOnActivation = true},
  };
  return kDescriptors[static_cast<int>(kind)];
}

// For the texts that MoneySide holds as plain char pointers; the bytes are read as UTF-8.
QString moneyScreenText(const char* s) { return QString::fromUtf8(s); }

}  // namespace

const MoneyScreenDescriptor& moneyScreenDescriptor(MoneyKind kind) { return descriptorOf(kind); }

// ---- the entry dialog

MoneyEntryDialog::MoneyEntryDialog(const MoneyScreenDescriptor& desc, const QString& partner, const QString& number,
                                   QWidget* parent)
    : AdminDialog(parent), desc_(desc), partner_(partner), number_(number) {
  // The dialog has two modes, told apart by whether the number is empty. Widgets are built first,
  // the combo boxes are filled next, and the values are set last, since choosing an entry needs
  // the list to be there.
  const MoneySide& side = desc.side();
  setObjectName(desc.dialogName);
  setWindowTitle(number.isEmpty() ? desc.addCaption : desc.modifyCaption);
  auto* grid = new QGridLayout(this);
  int row = 0;
  // Captures row by reference and advances it after placing the edit, so the rows follow the order
  // of the calls and an optional field leaves no gap.
  const auto addRow = [&](const QString& label, QWidget* w) {
    grid->addWidget(new QLabel(label, this), row, 0);
    grid->addWidget(w, row++, 1);
  };
  lblNumber = new QLabel(this);
  lblNumber->setObjectName(QStringLiteral("lbldjh"));
  lblNumber->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  addRow(QStringLiteral("单据编号："), lblNumber);
  dateEdit = new QDateEdit(this);
  dateEdit->setObjectName(QStringLiteral("dateCg"));
  dateEdit->setDisplayFormat(platform::kDateFormat);
  dateEdit->setCalendarPopup(true);
  addRow(QStringLiteral("开单日期："), dateEdit);
  lblPartner = new QLabel(this);
  lblPartner->setObjectName(QStringLiteral("lblName"));
  addRow(desc.partner.nameLabel, lblPartner);
  lblBalance = new QLabel(this);
  lblBalance->setObjectName(QStringLiteral("lblYsje"));
  addRow(desc.balanceLabel, lblBalance);
  // The balance and a receivable or payable document's amount share their caption.
  lblBalance->setToolTip(desc.partner.nameLabel.startsWith(QStringLiteral("客户")) ? QStringLiteral("该客户当前的应收款余额")
                                                                                : QStringLiteral("该供货商当前的应付款余额"));
  comUser = new QComboBox(this);
  comUser->setObjectName(QStringLiteral("comUser"));
  addRow(QStringLiteral("经办人："), comUser);
  // comYhzh exists for receipts and payments alone and stays null otherwise, as tmlje does below;
  // later code tests the pointers instead of asking the side again.
  if (side.money()) {
    comYhzh = new QComboBox(this);
    comYhzh->setObjectName(QStringLiteral("comYhzh"));
    addRow(desc.accountLabel, comYhzh);
  }
  tje = new NumberEdit(this);
  tje->setObjectName(QStringLiteral("tje"));
  setAmountEditFormat(tje);
  tje->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  // The edit's format names the currency: no "元" after it.
  addRow(desc.amountLabel, tje);
  if (side.money()) {
    tmlje = new NumberEdit(this);
    tmlje->setObjectName(QStringLiteral("tmlje"));
    setAmountEditFormat(tmlje);
    addRow(QStringLiteral("抹零金额："), tmlje);
  }
  tnote = adminui::lineEdit(QStringLiteral("tnote"), 64, this);
  platform::installKeyCharFilter(tnote);
  addRow(QStringLiteral("备注："), tnote);
  chkPrint = new QCheckBox(QStringLiteral("保存后打印"), this);
  chkPrint->setObjectName(QStringLiteral("chkPrint"));
  grid->addWidget(chkPrint, row++, 1);
  grid->addLayout(
      adminui::confirmButtons(this, QStringLiteral("确定(F5)"), QStringLiteral("退出(Esc)"), [this] { confirm(); }),
      row, 0, 1, 3);
  // Binds the same confirm() as the button, so key and click take one path.
  setConfirmKey([this] { confirm(); });

  // The handler box offers active staff alone, so a stored document may name someone who is not in
  // it.
  documents::ui::fillCombo(comUser, activeStaff());
  if (comYhzh) documents::ui::fillCombo(comYhzh, cashAccounts());
  // Receipts and payments are dated by those allowed to (修改收付款日期).
  dateEdit->setEnabled(!side.money() || hasPermission(QStringLiteral("wlzk"), 11));
  // Adding starts from defaults and a number that is still provisional.
  if (number.isEmpty()) {
    // The day after the closing date while today is closed, also where the box is disabled.
    dateEdit->setDate(books::closing::entryDay());
    // The first entry is preselected; an empty list gives -1, which confirm() turns into an empty
    // handler.
    comUser->setCurrentIndex(comUser->count() > 0 ? 0 : -1);
    if (comYhzh) comYhzh->setCurrentIndex(comYhzh->count() > 0 ? 0 : -1);
    lblBalance->setText(partnerLatestBalance(partner, side.partnerKindText()));
    lblPartner->setText(moneyPartnerName(side, partner));
    showPreviewNumber();
    // Connected after the first setDate(), so that call does not trigger it and the number is
    // shown once by the explicit call above. From here on a change of date asks for the number
    // again, because nextMoneyNumber() takes the date. Modifying makes no such connection: a
    // stored document keeps its number whatever its date becomes.
    connect(dateEdit, &QDateEdit::dateChanged, this, [this] { showPreviewNumber(); });
  } else {
    // The stored document is read afresh by its number instead of being taken from the grid row.
    const StoredMoney stored = storedMoney(side, number);
    lblNumber->setText(number);
    // Parsed with the same format that confirm() writes, so an untouched date goes back as it
    // came.
    dateEdit->setDate(QDate::fromString(stored.entry.date, platform::kDateFormat));
    lblPartner->setText(stored.partnerName);
    lblBalance->setText(partnerLatestBalance(stored.entry.partner, side.partnerKindText()));
    // Cleared first, because filling the box may have selected an entry. When no key matches the
    // stored handler the box stays empty instead of showing somebody else.
    comUser->setCurrentIndex(-1);
    for (int i = 0; i < comUser->count(); ++i)
      if (comboKey(comUser, i) == stored.entry.handler) comUser->setCurrentIndex(i);
    // Accounts are matched by their text, since confirm() also saves the text. findText() returns
    // -1 when the account is not in the list, and the box is then left without a choice.
    if (comYhzh) comYhzh->setCurrentIndex(comYhzh->findText(stored.entry.account));
    tje->showFigure(stored.entry.amount);
    if (tmlje) tmlje->showFigure(stored.entry.writeOff);
    tnote->setText(stored.entry.note);
  }
  tje->setFocus();
}

// Shows what the next number for the chosen date would be. It is for display: confirm() sends
// number_, which is empty when adding, and takes the final number from the save result.
void MoneyEntryDialog::showPreviewNumber() {
  lblNumber->setText(nextMoneyNumber(desc_.side(), dateEdit->date().toString(platform::kDateFormat)));
}

bool MoneyEntryDialog::printAfterwards() const { return chkPrint->isChecked(); }

// Gathers the fields into an entry and saves it. After a refusal the message is shown and the
// dialog stays open with the input intact, so the operator can correct it and confirm again.
void MoneyEntryDialog::confirm() {
  // An empty number means add, as in the constructor. Boxes without a choice give empty strings,
  // and a side without a write-off field gives 0.
  const MoneyEntry e{.number = number_,
                     .date = dateEdit->date().toString(platform::kDateFormat),
                     .partner = partner_,
                     .handler = comUser->currentIndex() < 0 ? QString() : comboKey(comUser, comUser->currentIndex()),
                     .account = comYhzh && comYhzh->currentIndex() >= 0 ? comYhzh->currentText() : QString(),
                     .amount = tje->figure(),
                     .writeOff = tmlje ? tmlje->figure() : 0,
                     .note = tnote->text()};
  const MoneySaveResult r = saveMoneyDocument(desc_.side(), e);
  if (!r.saved()) {
    platform::info(r.refusal);
    return;
  }
  // Set before accept(), because openDialog() reads it once the dialog has closed; an empty value
  // there means that nothing was saved.
  saved_ = r.number;
  accept();
}

// ---- the list screen

MoneyScreen::MoneyScreen(const MoneyScreenDescriptor& desc, QWidget* parent)
    : PartnerFrame(desc.partner, parent), desc_(desc) {
  setObjectName(desc.objectName);
  setWindowTitle(desc.caption);
  btnAdd = toolButton(QStringLiteral("增加"), QStringLiteral("btnAdd"));
  btnModi = toolButton(QStringLiteral("修改"), QStringLiteral("btnModi"));
  btnDel = toolButton(QStringLiteral("删除"), QStringLiteral("btnDel"));
  btnCheckAll = toolButton(QStringLiteral("审核全部"), QStringLiteral("btnCheckAll"));
  btnView = toolButton(QStringLiteral("查看单据"), QStringLiteral("btnView"));
  btnExport = toolButton(QStringLiteral("导出"), QStringLiteral("btnExport"));
  btnPrint = toolButton(QStringLiteral("打印"), QStringLiteral("btnPrint"));
  btnExit = toolButton(QStringLiteral("退出"), QStringLiteral("btnExit"));
  // The columns come from the descriptor and must be set before the first search() fills the grid.
  cxGrid->setColumns(desc.columns);
  // A partner chosen after "增加" asked for one goes on to the entry form; a choice begun
  // otherwise (the picker button, typing a name) does not.
  connect(picker, &documents::ui::PartnerPanel::confirmed, this, [this] {
    // The flag is cleared before the entry form opens, so one press of 增加 leads to one form at
    // most. PartnerFrame's constructor connected its own slot to this signal earlier, and Qt calls
    // slots in the order of connection, so the partner's code is already taken when addDocument()
    // asks for it.
    if (std::exchange(addAfterChoice_, false)) addDocument();
  });
  // Opening the picker by hand drops a pending add. addDocument() calls openForKeys() directly
  // instead of clicking this button, so its own flag survives.
  connect(btnPartner, &QPushButton::clicked, this, [this] { addAfterChoice_ = false; });
  // textEdited fires for the operator's typing and not for setText(), so filling in the chosen
  // name does not count as typing.
  connect(partnerEdit, &QLineEdit::textEdited, this, [this] { addAfterChoice_ = false; });

  popup = new QMenu(this);
  popup->setObjectName(QStringLiteral("PopupMenu1"));
  // The object names matter: preparePopup() finds the items by N2, N3 and N4, not by their
  // captions, one of which changes.
  const auto item = [this](const QString& text, const QString& name, auto slot) {
    QAction* a = popup->addAction(text);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, slot);
  };
  item(QStringLiteral("增加(&W)"), QStringLiteral("N1"), [this] { addDocument(); });
  item(QStringLiteral("修改(&X)"), QStringLiteral("N2"), [this] { modifyDocument(); });
  item(QStringLiteral("删除(&Y)"), QStringLiteral("N3"), [this] { deleteDocument(); });
  item(QStringLiteral("审核(&Z)"), QStringLiteral("N4"), [this] { checkOrCancelFocused(); });
  cxGrid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(cxGrid->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // Without rows there is no document to act on, so no menu appears; adding is still possible by
    // the button.
    if (cxGrid->rowCount() == 0) return;
    // The state is worked out just before the menu is shown, because it depends on the row focused
    // at that moment.
    preparePopup();
    // The position arrives in the view's coordinates while the menu needs those of the screen.
    popup->popup(cxGrid->view()->viewport()->mapToGlobal(at));
  });

  connect(btnAdd, &QPushButton::clicked, this, [this] { addDocument(); });
  connect(btnModi, &QPushButton::clicked, this, [this] { modifyDocument(); });
  connect(btnDel, &QPushButton::clicked, this, [this] { deleteDocument(); });
  connect(btnCheckAll, &QPushButton::clicked, this, [this] { checkAll(); });
  connect(btnView, &QPushButton::clicked, this, [this] {
    if (!focusedNumber().isEmpty()) prinDj(focusedNumber());
  });
  connect(btnExport, &QPushButton::clicked, this, [this] { exportList(); });
  connect(btnPrint, &QPushButton::clicked, this, [this] { printList(); });
  connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
  // Activating a row is the same as 修改, including the refusal for a checked document.
  connect(cxGrid, &platform::grid::DataGrid::rowActivated, this, [this] { modifyDocument(); });
  adminui::applyFontSize(this);
  adminui::applyFormBounds(this);
}

// Starts the screen afresh each time the program shows it.
void MoneyScreen::showEvent(QShowEvent* event) {
  PartnerFrame::showEvent(event);
  // A spontaneous show comes from the window system, for example when a minimised window is
  // restored; returning here keeps the filters and the list the operator had.
  if (event->spontaneous()) return;
  // Must precede search(), which reads the dates and the partner this sets. The receipt screen
  // passes false and so keeps its number or note text, while the other three clear it.
  resetFrame(desc_.clearKeyOnActivation);
  // This button also carries the right for single documents: preparePopup() copies its enabled
  // state to the check item.
  btnCheckAll->setEnabled(hasPermission(QStringLiteral("wlzk"), desc_.checkRight));
  search();
}

// Refills the grid from the current filters. The partner's code and the fact that something stands
// in the name box go separately, so a typed name that was never picked can be told from no partner
// at all.
void MoneyScreen::search() {
  const MoneyListFilter f{.start = startText(),
                          .end = endText(),
                          .partner = partnerSn(),
                          .partnerTyped = partnerTyped(),
                          .key = keyEdit->text()};
  documents::ui::fillGrid(cxGrid, moneyDocumentList(desc_.side(), f));
}

// Empty when no row is focused; callers use that as "no document".
QString MoneyScreen::focusedNumber() const {
  return cxGrid->currentRow() < 0 ? QString() : cxGrid->currentStr(QStringLiteral("gl_djh"));
}

// Reads the mark from the loaded list, which may lag behind the database when others work on the
// same documents. unCheck() therefore reads the document again.
bool MoneyScreen::focusedChecked() const {
  return cxGrid->currentRow() >= 0 && cxGrid->currentValue(QStringLiteral("k_check")).toInt() != 0;
}

// A checked document can be neither modified nor deleted, so N2 and N3 are disabled for it; N1 is
// left alone because adding does not depend on the row. N4 switches between 审核 and 取消审核 and
// follows the right held by btnCheckAll.
void MoneyScreen::preparePopup() {
  const bool checked = focusedChecked();
  for (QAction* a : popup->actions()) {
    if (a->objectName() == QLatin1String("N2") || a->objectName() == QLatin1String("N3")) a->setEnabled(!checked);
    if (a->objectName() == QLatin1String("N4")) {
      a->setText(checked ? QStringLiteral("取消审核(&Z)") : QStringLiteral("审核(&Z)"));
      a->setEnabled(btnCheckAll->isEnabled());
    }
  }
}

// Runs the entry dialog for both modes, an empty number meaning add. The dialog lives on the
// stack, and its fields are read after it has closed but before it is destroyed.
void MoneyScreen::openDialog(const QString& number) {
  MoneyEntryDialog dialog(desc_, partnerSn(), number, this);
  platform::showModal(&dialog);
  const QString saved = dialog.savedNumber();
  // Leaving the dialog without a save gives an empty number here, so the list is neither reloaded
  // nor anything checked.
  if (!saved.isEmpty()) {
    search();
    // A new document is checked when saving checks, wherever it falls in the list.
    if (number.isEmpty() && saveChecks()) checkDJ(saved);
  }
  // A new document gets its number from the save; a modified one is known by the number it was
  // opened with.
  const QString printed = number.isEmpty() ? saved : number;
  if (dialog.printAfterwards() && !printed.isEmpty()) prinDj(printed);
}

// Without a chosen partner this shows the message, opens the picker and returns at once; the
// confirmed signal later calls it again, now with a partner. The form therefore never opens from
// here without a partner's code.
void MoneyScreen::addDocument() {
  if (partnerSn().isEmpty()) {
    platform::info(moneyScreenText(desc_.side().noPartner));
    // The partner list opens with the keyboard in it; the entry form follows the choice.
    addAfterChoice_ = true;
    picker->openForKeys();
    picker->raise();
    return;
  }
  openDialog(QString());
}

// The grid's mark decides whether the form opens. It is reached from the button, the menu and row
// activation, so the test belongs here and not just in the menu's disabled item.
void MoneyScreen::modifyDocument() {
  if (cxGrid->rowCount() == 0 || cxGrid->currentRow() < 0) return;
  if (focusedChecked()) {
    platform::info(QStringLiteral("该单据已审核，不能修改！"));
    return;
  }
  openDialog(focusedNumber());
}

void MoneyScreen::deleteDocument() {
  if (cxGrid->rowCount() == 0 || cxGrid->currentRow() < 0) return;
  if (focusedChecked()) {
    platform::info(QStringLiteral("该单据已审核，不能删除！"));
    return;
  }
  // The question comes after the test for a checked document, so nobody is asked to confirm
  // something that is then refused.
  if (!platform::askDestructive(desc_.deleteQuestion)) return;
  const QString refusal = deleteMoneyDocument(desc_.side(), focusedNumber());
  if (!refusal.isEmpty()) platform::info(refusal);
  // Reloads after a refusal as well, since the refusal may mean that the list no longer matches
  // the stored documents.
  search();
}

// One menu item, two directions. unCheck() asks its own question, so this returns without asking a
// second time.
void MoneyScreen::checkOrCancelFocused() {
  if (cxGrid->rowCount() == 0 || cxGrid->currentRow() < 0) return;
  if (focusedChecked()) {
    unCheck();
    return;
  }
  if (platform::ask(desc_.checkQuestion)) checkDJ(focusedNumber());
}

// Shows a message for a refusal alone; other outcomes that did not post stay silent and are told
// by the false result. The list is reloaded either way.
bool MoneyScreen::checkDJ(const QString& number) {
  const docs::ActionResult r = checkMoneyDocument(desc_.side(), number);
  if (r.status == docs::ActionResult::Status::Refused) platform::info(r.message);
  search();
  return r.posted();
}

// The number is taken before anything else, because a reload can move the focus to another row.
void MoneyScreen::unCheck() {
  if (cxGrid->rowCount() == 0 || cxGrid->currentRow() < 0) return;
  const QString number = focusedNumber();
  // Cancelled by someone else meanwhile: the list is shown as it stands now.
  if (!storedMoney(desc_.side(), number).checked) {
    search();
    return;
  }
  if (!platform::ask(desc_.cancelQuestion)) return;
  cancelMoneyDocument(desc_.side(), number);
  search();
}

// Checks the documents listed under the current filters, not all in the database. It calls
// checkMoneyDocument() directly instead of checkDJ(), which would reload the list and could show a
// message for each document.
void MoneyScreen::checkAll() {
  if (cxGrid->rowCount() == 0) return;
  if (!platform::ask(
          QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n如需审核某个单据，请按右键！")))
    return;
  // Counts the whole list, checked documents included, and the report sets it against those posted
  // now. With 10 rows of which 4 are already checked and 5 of the other 6 succeed, the message
  // says 10 documents, 5 successful.
  const int total = cxGrid->recordCount();
  // The numbers are collected before the first posting, so the loop below works from a fixed list
  // and not from the grid.
  QStringList open;
  for (int r = 0; r < total; ++r)
    if (cxGrid->value(r, QStringLiteral("k_check")).toInt() == 0) open << cxGrid->str(r, QStringLiteral("gl_djh"));
  int posted = 0;
  for (const QString& n : open) {
    const docs::ActionResult r = checkMoneyDocument(desc_.side(), n);
    // A refused document does not stop the others; it shows just as a lower success count.
    if (r.posted()) ++posted;
  }
  search();
  platform::info(QStringLiteral("审核完成，共 ") + QString::number(total) + QStringLiteral(" 个单据，") +
                 QStringLiteral("\r\n\r\n") + QStringLiteral("审核成功 ") + QString::number(posted) +
                 QStringLiteral(" 个单据。"));
}

// Fills the preview template with one document's row and its derived variables. If the template
// cannot be loaded or the query finds no row, it returns without opening a preview.
void MoneyScreen::prinDj(const QString& number) {
  platform::report::Report report;
  if (!report.load(desc_.previewTemplate)) return;
  const Statement st = moneyDocumentRow(desc_.side(), number);
  Query q(&dm().ADOConn);
  q.setSql(st.sql, st.params);
  q.open();
  report.setLinesFromQuery(q);
  if (report.lines().rows.isEmpty()) return;
  setCompanyPrintVariables(report);
  report.setVariable(QStringLiteral("ysyfje"), previewBalance(desc_.side(), number));
  // The amount's column differs by side, so it is looked up by name in the query's result.
  // indexOf() gives -1 when the column is absent, and the amount then becomes 0.
  const int amountColumn = report.lines().columns.indexOf(QString::fromLatin1(desc_.side().amountColumn));
  const double amount = amountColumn < 0 ? 0 : report.lines().rows.first().value(amountColumn).toDouble();
  // The template receives the amount already written in words; the figure itself is among the
  // report's lines.
  report.setVariable(QStringLiteral("yf"), amountInWords(amount));
  documents::ui::sendReport(report, documents::ui::PrintWay::Preview, this);
}

// Prints the grid as it stands, without querying again. The dates come from the edits, so after a
// change of date without a search they name the new period while the rows are still the old ones.
void MoneyScreen::printList() {
  QHash<QString, QString> vars = documents::companyPrintVariables();
  vars.insert(QStringLiteral("date1"), startText());
  vars.insert(QStringLiteral("date2"), endText());
  documents::ui::printGridList(desc_.listTemplate, cxGrid, vars, this);
}

// An empty list exports nothing and opens no dialog; the caption is handed over with the export.
void MoneyScreen::exportList() {
  if (cxGrid->rowCount() == 0) return;
  cxGrid->exportWithDialog(desc_.caption);
}

// The four classes differ in nothing but the kind they pass on; each exists so that its screen can
// be created from a parent alone.
TF_Yskdj::TF_Yskdj(QWidget* parent) : MoneyScreen(moneyScreenDescriptor(MoneyKind::Receivable), parent) {}
TF_Yfkdj::TF_Yfkdj(QWidget* parent) : MoneyScreen(moneyScreenDescriptor(MoneyKind::Payable), parent) {}
TF_Ysksk::TF_Ysksk(QWidget* parent) : MoneyScreen(moneyScreenDescriptor(MoneyKind::Receipt), parent) {}
TF_Yfkfk::TF_Yfkfk(QWidget* parent) : MoneyScreen(moneyScreenDescriptor(MoneyKind::Payment), parent) {}

}  // namespace accounts::ui
