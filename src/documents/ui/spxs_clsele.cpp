/*
 * Lets the operator choose one kit and the number of sets in a modal dialog. The upper grid lists
 * the kits; selecting one copies its number and name into labels and loads its materials into the
 * lower grid. Those labels, not the grid's current row, are the choice that confirm() checks and
 * stores. pickKit shows the dialog and returns the stored choice.
 */
#include "documents/ui/spxs_clsele.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/loginstate.h"
#include "core/ui/numberedit.h"
#include "db/database.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"

using platform::grid::ColumnKind;
using platform::grid::GridColumn;
using platform::grid::SummaryKind;

namespace {

// Takes the column by value and returns the changed copy, so it can wrap a column right inside the
// list given to setColumns.
GridColumn counted(GridColumn c) {
  c.summary = SummaryKind::Count;
  c.summaryFormat = QStringLiteral("记录数：0");
  return c;
}

GridColumn summed(GridColumn c) {
  c.summary = SummaryKind::Sum;
  return c;
}

}  // namespace

// The lists are loaded at the end, once the labels, both grids and tsl exist, because selecting
// the first goods writes to the labels and fills the lower grid.
TF_Spxs_Clsele::TF_Spxs_Clsele(documents::KitPickerCaller caller, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TF_Spxs_Clsele"));
  setWindowTitle(QStringLiteral("商品套料选择"));
  QFont f = font();
  f.setPointSize(loginState().fontSize);
  setFont(f);
  auto* layout = new QVBoxLayout(this);

  auto* search = new QHBoxLayout;
  tkey = new QLineEdit(this);
  tkey->setObjectName(QStringLiteral("tkey"));
  tkey->setPlaceholderText(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
  search->addWidget(tkey, 1);
  search->addWidget(new QLabel(QStringLiteral("单击商品即可选中"), this));
  search->addWidget(new QLabel(QStringLiteral("双击确定选择"), this));
  layout->addLayout(search);

  cxGridView = new platform::grid::DataGrid(this);
  cxGridView->setObjectName(QStringLiteral("cxGridView"));
  cxGridView->setColumns({counted(GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90)),
                          GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160),
                          GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
                          GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
                          GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60),
                          GridColumn(QStringLiteral("g_jj"), QStringLiteral("进价"), 70, ColumnKind::Money),
                          GridColumn(QStringLiteral("g_sj"), QStringLiteral("预设售价"), 70, ColumnKind::Money)});
  layout->addWidget(cxGridView, 1);

  auto* chosen = new QHBoxLayout;
  gsn = new QLabel(this);
  gsn->setObjectName(QStringLiteral("gsn"));
  gname = new QLabel(this);
  gname->setObjectName(QStringLiteral("gname"));
  tsl = new NumberEdit(this);
  tsl->setObjectName(QStringLiteral("tsl"));
  tsl->setDecimals(2);
  tsl->setMaxLength(9);
  // Zero and negative numbers can be entered; whether they are accepted is left to
  // kitChoiceRefusal in confirm().
  tsl->setRange(-9999999, 99999999);
  chosen->addWidget(gsn);
  chosen->addWidget(gname, 1);
  chosen->addWidget(new QLabel(QStringLiteral("出库套数："), this));
  chosen->addWidget(tsl);
  layout->addLayout(chosen);

  cxGrid1View = new platform::grid::DataGrid(this);
  cxGrid1View->setObjectName(QStringLiteral("cxGrid1View"));
  cxGrid1View->setColumns({counted(GridColumn(QStringLiteral("pl_gsn"), QStringLiteral("配料编号"), 90)),
                           GridColumn(QStringLiteral("g_name"), QStringLiteral("配料名称"), 160),
                           GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
                           GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
                           summed(GridColumn(QStringLiteral("pl_sl"), QStringLiteral("数量"), 70, ColumnKind::Quantity)),
                           summed(GridColumn(QStringLiteral("g_kc"), QStringLiteral("当前库存(总)"), 90,
                                             ColumnKind::Quantity))});
  layout->addWidget(cxGrid1View, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnCancel = new QPushButton(QStringLiteral("取消(Esc)"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);

  // Both price columns, then the one the caller's right governs.
  if (caller == documents::KitPickerCaller::DepartmentIssue)
    cxGridView->setColumnVisible(QStringLiteral("g_sj"), loginState().canSeeSalePrice);
  else
    cxGridView->setColumnVisible(QStringLiteral("g_jj"), loginState().canSeeCostPrice);

  connect(cxGridView->view(), &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { selectRow(i.row()); });
  connect(cxGridView, &platform::grid::DataGrid::rowActivated, this, [this](int row) {
    // Selected first, since confirm() takes the goods from the labels and knows nothing of the
    // activated row.
    selectRow(row);
    confirm();
  });
  // The search filters the list; the chosen goods stays chosen.
  connect(tkey, &QLineEdit::textChanged, this, [this](const QString& text) {
    // g_jm is searched although no column shows it, so the query behind the list must supply that
    // field.
    cxGridView->filterContains({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"),
                                QStringLiteral("gg_name")},
                               text);
  });
  connect(btnOK, &QPushButton::clicked, this, &TF_Spxs_Clsele::confirm);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  // Opening: nothing chosen, one set, the first goods selected.
  tsl->setValue(1);
  cxGridView->adoptQuery(documents::openKitGoods());
  // Reads the whole list now instead of leaving later rows to the background, so the row count
  // below is the full one.
  cxGridView->fetchAll();
  // With an empty list the labels stay blank and no materials are read; confirm() then passes an
  // empty goods number to the check.
  if (cxGridView->rowCount() > 0) selectRow(0);
  resize(720, 560);
}

// A row outside the list leaves the earlier choice and its materials as they are. Otherwise the
// values are copied, which is why a later filter that hides the row does not change the choice.
void TF_Spxs_Clsele::selectRow(int row) {
  if (row < 0 || row >= cxGridView->rowCount()) return;
  gsn->setText(cxGridView->str(row, QStringLiteral("g_sn")));
  gname->setText(cxGridView->str(row, QStringLiteral("g_name")));
  loadMaterials();
}

// Reads gsn, so the label must be set before the call. The query gets the goods number alone, not
// tsl: changing the number of sets from 1 to 3 leaves the listed quantities as they are.
void TF_Spxs_Clsele::loadMaterials() {
  cxGrid1View->adoptQuery(documents::openKitMaterials(gsn->text()));
  cxGrid1View->fetchAll();
}

void TF_Spxs_Clsele::confirm() {
  // F5 can arrive while tsl still has the focus and its text is being edited; this turns the text
  // into the value read below.
  tsl->interpretText();
  const documents::KitChoice choice{gsn->text(), gname->text(), tsl->value()};
  const QString refusal = documents::kitChoiceRefusal(choice);
  // An empty text means the choice is accepted. Any other text is shown, and the dialog stays open
  // with result_ unchanged, so the operator can correct the entry.
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  // Stored before the dialog closes, because pickKit reads it as soon as showModal returns.
  result_ = choice;
  accept();
}

// F5 does the same as btnOK. Other keys go on to QDialog, where Esc rejects the dialog.
void TF_Spxs_Clsele::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F5) {
    confirm();
    return;
  }
  QDialog::keyPressEvent(event);
}

namespace documents::ui {

// The picker lives only within this call, so the choice is handed back by value. Leaving the
// dialog gives nullopt, which callers must tell apart from a choice.
std::optional<KitChoice> pickKit(KitPickerCaller caller, QWidget* parent) {
  TF_Spxs_Clsele picker(caller, parent);
  if (platform::showModal(&picker) != QDialog::Accepted) return std::nullopt;
  return picker.result();
}

}  // namespace documents::ui
