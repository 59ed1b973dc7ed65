#pragma once
#include <QDate>
#include <QDialog>
#include <QHash>
#include <QList>
#include <optional>
#include <vector>

#include "core/doctarget.h"
#include "documents/ui/keyrouting.h"
#include "documents/ui/partnerpanel.h"
#include "platform/ui/grid/gridcolumn.h"

class QAction;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class NumberEdit;

namespace platform::grid {
class DataGrid;
}

// The frame every document screen is made of: three tabs on `cxPage` (entry, pending list,
// query) with the controls the document screens share, the key routing, the close question
// and the rights hooks.  It holds no data and runs no SQL: a client screen (one per document
// kind) gives the grids their rows, answers the hooks and acts on the actions.
//
// A client:
//  1. fills a DocumentScreenDescriptor (captions, columns, buttons) and passes it to the base;
//  2. overrides the hooks it needs: startNewDocument (a fresh entry), saveDocument,
//     discardDraft, onAction (every button, menu item and key), lineCellEdited,
//     documentDateChanged, isActionAllowed / isActionVisible (rights and settings);
//  3. is opened from the menu by openFromMenu(): only that starts a fresh entry.  Returning
//     from the screen's own dialogs or from printing never resets the document.
namespace documents::ui {

class BarcodePanel;
class DatePresetMenu;

// What the operator asked for.  Buttons, pop-up items and keys map onto these.
enum class DocAction {
  // entry tab
  AddOld,           // "老商品添加(F2)": the goods picker
  AddNew,           // "新商品添加(F9)": add a goods, then its line
  ModifyLine,       // "修改": the line editor on the current line
  DeleteLine,       // "删除"
  ImportExcel,      // lines from a workbook
  ExportLines,      // the line grid to a workbook (the base does it)
  PrintDocument,
  PreviewDocument,
  ImportOrder,      // "导入订单"
  KitReceipt,       // "材料套料入库"
  AddGift,          // "添加赠品": the gift picker
  ChoosePartner,    // the speed button beside the partner edit
  PickStaff,        // the speed button beside the handler combo
  PickRemark,       // the speed button beside the note
  Save,             // "保存(F5)"
  // pending tab
  SearchPending,    // "查询(F2)"
  ViewPending,      // "查看单据"
  DeletePending,    // "删除单据"
  CheckPending,     // "单据审核(&W)"
  CheckAll,         // "审核全部"
  ChangeHeader,     // "修改" / "更改日期(&Z)"
  ExportPending,    // the base does it
  PrintPendingList, // "打印"
  ContinuousPrint,  // "连续打印"
  PendingAddLine,   // "新增商品"
  PendingModifyLine,
  PendingDeleteLine,
  PendingAddGift,   // "添加赠品" on the pending tab
  // query tab
  SearchQuery,      // "查询(F2)", a date preset, a view change
  ViewQueried,      // "查看单据"
  PrintQueryList,
  ExportQuery,      // the base does it
  CancelCheck,      // "取消审核"
  CancelAll,        // "全部取消"
  HandOffReturn,    // "整单退货"
  HandOffIssue,     // "整单领用"
};

// Departments: the fourth view of the screens that list per department (部门表).
enum class QueryView { Documents = 0, Summary = 1, Detail = 2, Departments = 3 };

// The rights of a screen's actions as data: each row names actions and what the operator must
// hold for them; the base's isActionAllowed reads the table (a screen gives it once, in its
// constructor, through setActionRights).  An action no row names is allowed.
struct ActionRight {
  std::vector<DocAction> actions = {};
  std::vector<int> anyOf = {};  // positions of the screen's rights module, any one of which grants
  bool costPrice = false;  // the login may see cost prices
  bool salePrice = false;  // the login may see sale prices
  bool docDate = false;    // the login may change document dates
  bool never = false;      // the screen never offers the actions
};

struct ScreenRights {
  QString module;  // the rights module of the positions ("cggl"): the kind's
  std::vector<ActionRight> rows;
  bool hiddenDenied = false;  // an action isActionVisible hides is never allowed
};

// A button of a tab that runs an action.
struct ActionButton {
  DocAction action;
  QString objectName;
  QString caption;
};

// One view of the query tab: the upper grid and, for the document and summary views, the
// lower grid of the current row.
struct QueryViewDescriptor {
  QString radioName;   // rDjb / rHzb / rMxb
  QString caption;     // "单据表"
  QString gridName;
  QList<platform::grid::GridColumn> columns;
  QString lowerGridName;  // "" when the view has no lower grid
  QList<platform::grid::GridColumn> lowerColumns;
};

struct DocumentScreenDescriptor {
  const docs::DocumentKind* kind = nullptr;  // the kind the entry tab writes
  QString className;       // objectName of the screen ("TF_Cgjh")
  QString caption;         // window title
  QString entryCaption;    // the three tabs
  QString pendingCaption;
  QString queryCaption;

  // entry tab
  QString partnerCaption = QStringLiteral("供货商：");
  QString partnerEditName = QStringLiteral("tghs");
  QString partnerHint = QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询");
  QString warehouseCaption = QStringLiteral("收货仓库：");
  QString dateCaption = QStringLiteral("收货日期：");
  // The date a new document starts on: today, or, when set, by "采购、销售单据日期默认为"
  // (cs_djrq "0" today, otherwise the previous document's date stays).
  bool newDateBySetting = false;
  // A later date the operator refuses: the stock, production and processing screens put today
  // back; the purchase and sales screens the date this document had last accepted.
  bool refusedDateToToday = false;
  QString payableCaption = QStringLiteral("应付金额：");
  QString paidCaption = QStringLiteral("实付金额：");
  QString accountCaption = QStringLiteral("同时选择付款账户：");
  QString addOldCaption = QStringLiteral("老商品添加(F2)");
  QString addNewCaption = QStringLiteral("新商品添加(F9)");
  QString importCaption;   // "从Excel导入采购进货单(&E)"
  QString exportCaption;   // "导出采购进货单到Excel(&X)"
  QList<ActionButton> extraEntryButtons;  // "导入订单", "材料套料入库"
  QList<ActionButton> extraPendingLineButtons;  // after "删除商品" ("添加赠品")
  QList<ActionButton> extraPendingButtons;      // before "审核全部" ("审核" of the current one)
  QList<platform::grid::GridColumn> lineColumns;
  QStringList editableLineFields;  // the columns typed into in the grid
  QString lineKeyField = QStringLiteral("id");
  PartnerPanelDescriptor partnerPanel;
  PartnerPanelDescriptor partnerPicker;  // of the pending and query tabs

  // the partner search of the pending and query tabs, and its texts that stand for any partner
  // (the first is written when "all" is chosen)
  QString partnerSearchCaption = QStringLiteral("供货商名称：");
  QString queryPartnerCaption = {};  // the query tab's, when not partnerSearchCaption
  QStringList anyPartner{QStringLiteral("全部供货商"), QStringLiteral("当前供货商")};

  // pending tab
  QList<platform::grid::GridColumn> pendingColumns;
  QList<platform::grid::GridColumn> pendingLineColumns;
  QString pendingLinesCaption = {};  // over the lower list, when not the partner's caption
  QString pendingNote;     // the explanation under the buttons

  // query tab
  QList<QueryViewDescriptor> queryViews;  // documents, summary, detail
  QList<ActionButton> handOffButtons;  // "整单退货", "整单领用"
};

// A screen's description as its kind names it: the kind, the class name (objectName), the window
// title and the three tabs' captions from the kind's texts; the rest is the screen's own.
DocumentScreenDescriptor kindScreenDescriptor(const docs::DocumentKind& kind, const QString& className);

class DocumentScreen : public QDialog {
  Q_OBJECT
 public:
  enum class SaveOutcome { Saved, Refused, Failed };

  explicit DocumentScreen(DocumentScreenDescriptor desc, QWidget* parent = nullptr);
  ~DocumentScreen() override;

  const DocumentScreenDescriptor& descriptor() const { return desc_; }

  // The menu's way in: a fresh entry (rights applied, new document, barcode panel), then the
  // screen is shown modally.  Returns the dialog's result.
  int openFromMenu();
  // The main window's way in after another screen handed a document of this kind over
  // (loginState().handOvers): a fresh entry as from the menu, each handed-over document given
  // to receiveHandOver, then the screen is shown modally.
  int openHandedOver();

  // Runs an action as its button does (rights are checked as for the button).
  void trigger(DocAction action);
  // The key routing (the screen previews keys); true when the key was used.
  bool handleKey(int key);
  KeyState keyState() const;
  // The close question; true when the screen closed.
  bool requestClose();
  // Ends the screen handing a document over to the screen the main window opens next (a
  // receipt's whole return or whole issue).  The close question comes first: when the screen
  // stays open, nothing is handed over.
  void closeWithHandOff(const docs::DocTarget& target);

  DocTab currentTab() const;
  void showTab(DocTab tab);
  QueryView queryView() const;
  void setQueryView(QueryView view);

  // Re-applies isActionAllowed / isActionVisible to every button and pop-up item.
  void applyRights();
  // Shows "修改", "删除" and (unless printing waits for the save) "打印" when the line grid has
  // rows, hides them otherwise.
  void updateLineButtons();
  // The date last accepted on the entry tab.
  const QDate& acceptedDate() const { return acceptedDate_; }
  // Sets the entry date without the question (a fresh document).
  void setDocumentDate(const QDate& date);
  // The date range of the query tab, up to the end day's last second when used as times.
  QDate queryFrom() const;
  QDate queryTo() const;
  // The document on the entry tab, as the shared dialogs want it.
  virtual docs::DocTarget entryTarget() const;
  // The entry tab's settlement ("余款记入…" = 1), source number, invoice and freight fields,
  // taken into a purchase or sales entry by takeHeaderFields.
  struct HeaderFields {
    int settlement = 0;
    QString sourceNumber, invoiceNo;
    double invoice = 0, freight = 0, packing = 0;
    bool wePayFreight = true;
  };
  HeaderFields headerFields() const;
  template <class Entry>
  static void takeHeaderFields(Entry& e, const HeaderFields& h) {
    e.settlement = h.settlement;
    e.sourceNumber = h.sourceNumber;
    e.invoiceNo = h.invoiceNo;
    e.invoice = h.invoice;
    e.freight = h.freight;
    e.packing = h.packing;
    e.wePayFreight = h.wePayFreight;
  }

  // The button of an action (nullptr when the screen has none).
  QPushButton* button(DocAction action) const;
  platform::grid::DataGrid* lineGrid() const { return cxGridView; }
  platform::grid::DataGrid* queryGrid(QueryView view) const;
  platform::grid::DataGrid* queryLowerGrid(QueryView view) const;

  // ---- controls, named as the screens have always named them
  QTabWidget* cxPage = nullptr;
  QWidget* cxTab1 = nullptr;
  QWidget* cxTab2 = nullptr;
  QWidget* cxTab3 = nullptr;
  // entry
  QLabel* jsn = nullptr;
  QLineEdit* tghs = nullptr;  // the partner edit (named by the descriptor)
  QToolButton* btnSeleGhs = nullptr;
  QComboBox* comCk = nullptr;
  QDateEdit* dateCg = nullptr;
  QGroupBox* RzGroupBox_Btns = nullptr;
  platform::grid::DataGrid* cxGridView = nullptr;
  NumberEdit* tyfje = nullptr;
  NumberEdit* tsfje = nullptr;
  QComboBox* comJsfs = nullptr;
  QComboBox* comUser = nullptr;
  QToolButton* btnUser = nullptr;
  QLineEdit* tsn2 = nullptr;
  QLineEdit* tnote = nullptr;
  QToolButton* btnDjbz = nullptr;
  QLineEdit* tfpno = nullptr;
  NumberEdit* tfpje = nullptr;
  NumberEdit* tyf = nullptr;
  NumberEdit* tbzf = nullptr;
  QCheckBox* chkYf = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;
  QWidget* RzPanel_Yhzh = nullptr;
  QComboBox* comYhzh = nullptr;
  PartnerPanel* partnerPanel = nullptr;
  BarcodePanel* barcodePanel = nullptr;
  QMenu* lineMenu = nullptr;
  QMenu* linePrintMenu = nullptr;  // the line menu's print sub-menu (PopupPrint)
  // pending
  QLineEdit* tGhsName = nullptr;
  QLineEdit* tchkKey = nullptr;
  QComboBox* comSort = nullptr;
  platform::grid::DataGrid* cxGrid2View = nullptr;
  QLabel* ghsname = nullptr;
  platform::grid::DataGrid* cxGrid3View = nullptr;
  PartnerPanel* partnerPicker = nullptr;
  QMenu* pendingMenu = nullptr;
  QMenu* pendingLineMenu = nullptr;
  // query
  QDateEdit* tdate1 = nullptr;
  QDateEdit* tdate2 = nullptr;
  QToolButton* btnMenu = nullptr;
  DatePresetMenu* dateMenu = nullptr;
  QLineEdit* tGhsname3 = nullptr;
  QStackedWidget* queryPages = nullptr;
  QLabel* ldjmsg = nullptr;
  QMenu* queryMenu = nullptr;

 signals:
  void actionTriggered(documents::ui::DocAction action);
  void partnerConfirmed(const QString& code, const QString& name);

 protected:
  // The captions of a pop-up menu as a screen names them: every item of `menu` bound to one
  // of the actions takes the caption given for it (accelerator included).
  void setMenuCaptions(QMenu* menu, const QList<QPair<DocAction, QString>>& captions);
  // The action items of a pop-up menu as a screen lists them: exactly these, in this order,
  // each with its caption; the frame's other action items go.  Items bound to no action (a
  // screen's own entries, a panel toggle) stay, after them.
  void setMenuItems(QMenu* menu, const QList<QPair<DocAction, QString>>& items);
  // A screen whose line grid names no barcode panel (it offers none, or its menu lists none):
  // the line menu goes without the panel toggle.
  void dropBarcodeToggle();
  // A screen whose line grids offer no pop-up menu (its lists name none): the entry lines' and
  // the pending lines' menus go; their buttons and keys stay.
  void dropLineMenus();
  // A field of the bottom panel that a screen shows elsewhere (a production screen's total in
  // its header): its bottom caption goes, so no caption stands without its box.
  void dropBottomCaption(QWidget* field);
  // ---- hooks for the client
  // The date a fresh document starts on: today (the screens of the books give the day after
  // their closing date while today is not past it).
  virtual QDate newDocumentDate() const;
  // A fresh document on the entry tab (after opening from the menu and after a save).
  virtual void startNewDocument() {}
  // A document handed over by another screen (a receipt returned in full …).
  virtual void receiveHandOver(const docs::DocTarget& target) { Q_UNUSED(target); }
  // True while the close question's "是" saves the document.
  bool savingToClose() const { return savingToClose_; }
  // Saves the document on the entry tab (asking its own questions).
  virtual SaveOutcome saveDocument() { return SaveOutcome::Refused; }
  // Whether the entry tab holds lines not saved yet.
  virtual bool hasUnsavedLines() const;
  // Drops the operator's unsaved lines ("否" to the close question).
  virtual void discardDraft() {}
  // Every action the base does not do itself.
  virtual void onAction(DocAction action) { Q_UNUSED(action); }
  // A cell of an editable line column was changed: the page (entry or pending), the line's
  // key, the column and the text typed.
  virtual void lineCellEdited(DocTab page, const QVariant& lineKey, const QString& field, const QString& text) {
    Q_UNUSED(page);
    Q_UNUSED(lineKey);
    Q_UNUSED(field);
    Q_UNUSED(text);
  }
  // The entry date was changed and accepted.
  virtual void documentDateChanged(const QDate& date) { Q_UNUSED(date); }
  // A partner was confirmed in the entry tab's panel (tghs already shows the name).
  virtual void entryPartnerChosen(const QString& code) { Q_UNUSED(code); }
  // The order of the partner panel changed: reload its rows.
  virtual void partnerOrderChanged(int order) { Q_UNUSED(order); }
  // Rights and settings.  isActionAllowed reads the screen's rights table (setActionRights).
  virtual bool isActionAllowed(DocAction action) const;
  virtual bool isActionVisible(DocAction action) const {
    Q_UNUSED(action);
    return true;
  }
  virtual bool mayEditPartners() const { return true; }
  // Printing waits for the save (the print buttons stay hidden while lines are unsaved).
  virtual bool printNeedsSave() const { return false; }
  // The barcode panel is offered (the right to enter lines).
  virtual bool offersBarcodePanel() const { return isActionAllowed(DocAction::AddOld); }
  // Entering the paid amount offers the payment account.
  virtual bool offersPaymentAccount() const { return true; }
  // A barcode was entered on the barcode panel.
  virtual void barcodeEntered(const QString& code) { Q_UNUSED(code); }
  // The partner panel's add and modify: by default the shared dialogs' hooks, then the
  // panel's rows are reloaded (after an add in descending code order, so the new one is first).
  virtual void onPartnerAdd();
  virtual void onPartnerModify(const QString& code);
  // Picks the partner on the pending or query tab.
  virtual void pickerPartnerChosen(DocTab tab, const QString& name);
  // Opens the staff picker for the document's handler; its choice refills the handler combo
  // when it says so.  True when a handler was chosen.
  bool pickHandler();
  // The rights table isActionAllowed reads; given once by the client's constructor.
  void setActionRights(ScreenRights rights) { rights_ = std::move(rights); }

  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The payment account's strip over the lines' lower right corner.
  void placeAccountStrip();
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void startEntry();
  void buildEntryTab();
  void buildPendingTab();
  void buildQueryTab();
  QPushButton* addButton(QWidget* parent, QBoxLayout* row, const ActionButton& b);
  QAction* addMenuAction(QMenu* menu, DocAction action, const QString& caption);
  // The keys of the pending and query tabs' partner picker on one of their partner boxes.
  void installPickerKeys(QLineEdit* box);
  void runAction(DocAction action);
  void runSave();
  void exportGrid(platform::grid::DataGrid* grid);
  void acceptDate(const QDate& date);
  // The date rule of a new document, then the screen's own reset.
  void beginNewDocument();

  DocumentScreenDescriptor desc_;
  QHash<int, QPushButton*> buttons_;
  QList<QPair<QAction*, DocAction>> menuActions_;
  QList<platform::grid::DataGrid*> queryGrids_;
  QList<platform::grid::DataGrid*> queryLowerGrids_;
  QList<QRadioButton*> viewRadios_;
  ScreenRights rights_;
  std::optional<docs::DocTarget> handOff_;  // while the close question is open
  QDate acceptedDate_;
  bool closing_ = false;   // the close question was answered and the screen may go
  bool savingToClose_ = false;
  bool settingDate_ = false;
};

}  // namespace documents::ui
