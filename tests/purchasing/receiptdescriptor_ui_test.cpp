/*
 * Holds the receipt screen's description against the SQL that fills it. The first test opens every
 * statement on a real account set and lists the grid columns that no returned field matches, so a
 * misspelt column appears by name in the failure. The second builds the screen from the same
 * description and checks names, tabs, buttons and editable fields that other code looks up by
 * text.
 */
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "core/coretest.h"
#include "documents/ui/documentscreen.h"
#include "platform/ui/grid/datagrid.h"
#include "purchasing/receiptqueries.h"
#include "purchasing/ui/receiptdescriptor.h"

using documents::ui::DocumentScreen;
using documents::ui::QueryView;

namespace {

class ReceiptDescriptorTest : public CoreDbTest {
 protected:
  // The fields a statement returns (run on the empty account set).
  static QStringList fieldsOf(const Statement& st) {
    Query q(&dm().ADOConn);
    q.setSql(st.sql, st.params);
    q.open();
    QStringList out;
    // Lowered here, and the column names in missing(), so the comparison does not depend on the
    // case an engine reports.
    for (int i = 0; i < q.fieldCount(); ++i) out << q.fieldName(i).toLower();
    return out;
  }
  // The columns of a grid whose field the statement does not return.
  static QStringList missing(const platform::grid::DataGrid* grid, const Statement& st) {
    const QStringList fields = fieldsOf(st);
    QStringList out;
    for (const auto& c : grid->columns())
      if (!fields.contains(c.field.toLower())) out << c.field;
    // The check runs one way: fields the statement returns but the grid does not show are not
    // reported.
    return out;
  }
};
VERINTO_ENGINES(ReceiptDescriptorTest);

// Every column the receipt screen shows is a field of the statement that fills its grid.
TEST_P(ReceiptDescriptorTest, EveryGridShowsFieldsItsStatementReturns) {
  DocumentScreen screen(purchasing::ui::receiptScreenDescriptor());
  documents::DateRange range{QDate(2023, 5, 1), QDate(2023, 5, 6)};
  using purchasing::ReceiptQuery;
  using V = purchasing::QueryView;
  EXPECT_EQ(missing(screen.cxGrid2View, purchasing::pendingReceipts({})), QStringList{});
  EXPECT_EQ(missing(screen.cxGrid3View, purchasing::pendingLines("CJ2305060001")), QStringList{});
  // The grid is picked with the screen's QueryView, the statement with purchasing's own enum V;
  // both must name the same view in each pair.
  EXPECT_EQ(missing(screen.queryGrid(QueryView::Documents), purchasing::receiptQuery(ReceiptQuery{V::Documents, range, {}})),
            QStringList{});
  EXPECT_EQ(missing(screen.queryLowerGrid(QueryView::Documents), purchasing::receiptLedgerRows("CJ2305060001")),
            QStringList{});
  EXPECT_EQ(missing(screen.queryGrid(QueryView::Summary), purchasing::receiptQuery(ReceiptQuery{V::Summary, range, {}})),
            QStringList{});
  // The lower grid's key depends on the view: a goods code under the summary, a document number
  // under the documents.
  EXPECT_EQ(missing(screen.queryLowerGrid(QueryView::Summary),
                    purchasing::goodsReceiptRows("G1", ReceiptQuery{V::Summary, range, {}})),
            QStringList{});
  EXPECT_EQ(missing(screen.queryGrid(QueryView::Detail), purchasing::receiptQuery(ReceiptQuery{V::Detail, range, {}})),
            QStringList{});
}

TEST_P(ReceiptDescriptorTest, TheReceiptScreenIsTheFrameWithItsDescription) {
  DocumentScreen screen(purchasing::ui::receiptScreenDescriptor());
  EXPECT_EQ(screen.objectName(), "TF_Cgjh");
  EXPECT_EQ(screen.cxPage->tabText(0), "采购进货");
  EXPECT_EQ(screen.cxPage->tabText(1), "待审核采购单");
  EXPECT_EQ(screen.cxPage->tabText(2), "采购进货查询");
  for (const char* name : {"btnAddOld", "btnAddNew", "btnModi", "btnDel", "btnPrin", "btnCgdImport", "btnImportCl", "btnOK",
                           "btnCancel", "btn_ChaKan", "btn_Dele", "btn_Check", "btn_Lxdy", "btn_UnChk", "btn_UnChkAll",
                           "btn_Zdth", "btn_Zdly"})
    EXPECT_NE(screen.findChild<QPushButton*>(name), nullptr) << name;
  for (const char* name : {"rDjb", "rHzb", "rMxb"}) EXPECT_NE(screen.findChild<QRadioButton*>(name), nullptr) << name;
  // The outer parentheses keep the commas of the braced list from being read as further macro
  // arguments. The order of the fields counts too.
  EXPECT_EQ(screen.lineGrid()->editableFields(),
            (QStringList{"jh_dj", "jh_sl", "jh_tax", "jh_taxdj", "jh_dzl"}));
  EXPECT_EQ(screen.cxGrid3View->editableFields(), screen.lineGrid()->editableFields());
  // Compares addresses: the screen must point at the very object docs::kind returns, not at an
  // equal copy.
  EXPECT_EQ(screen.entryTarget().kind, &docs::kind("CJ"));
  EXPECT_EQ(screen.cxGrid2View->columnWidth("ghs_name"), 180);
  EXPECT_FALSE(screen.cxGrid2View->isColumnVisible("j_yffs"));
}

}  // namespace
