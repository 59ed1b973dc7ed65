// The salesperson statistics screen: the sales page with its query dialog, a document viewed
// and a list printed; the commission page's summary and detail, each printed.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "core/loginstate.h"
#include "db/datamodule.h"
#include "platform/clock.h"
#include "platform/excel/workbook.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"
#include "purchasing/printrecorder.h"
#include "reports/ui/reportsscreens.h"
#include "reports/ui/ywyxstj.h"
#include "screenfixture.h"
#include "support/books.h"

namespace ywyxstj_screen_tests {

using namespace testing_support;

// Runs the salesperson statistics screen over one sale and one return by the same person, each
// written both as a document and as a goods ledger row, plus the money received for the sale.
// SetUp seeds them through document() and ledger(), and shown() opens the screen. The cases move
// between the sales page and the commission page, answer the query dialog through a modal hook,
// and check grids, prints and an export. Rights and settings are shared state, set before the
// screen opens. The code 850001 serves customer, warehouse, staff and goods alike, so a check on
// it must name its column.
class YwyxstjScreen : public reportscreens::ReportScreenTest {
 protected:
  void SetUp() override {
    ReportScreenTest::SetUp();
    // The base SetUp may have skipped or failed, which does not stop this one by itself; no
    // seeding may follow in that case.
    if (IsSkipped() || HasFatalFailure()) return;
    addCustomer("850001", "丁客户");
    addWarehouse("850001", "一号仓");
    addStaff("850001", "甲");
    // u_tc=5 pays five percent on money received: 300 gives 15 in the commission summary.
    dm().execSql("update jxc_user set u_xs=1,u_tcfs=0,u_tc=5 where u_sn='850001'");
    addGoods("850001", "螺丝");
    // g_tc=2 pays 2 for each piece sold, net of returns: 3 - 1 = 2 pieces give 4.
    dm().execSql("update jxc_goods set g_tclb=1,g_tc=2 where g_sn='850001'");
    document("XS23051085001", "jxc_lsxsd", "ls", 300);
    document("XT23051285001", "jxc_xsthd", "th", -50);
    ledger("xs", "XS23051085001", "2023-05-10", 3, 300, 90);
    ledger("xt", "XT23051285001", "2023-05-12", -1, -50, -20);
    dm().execSql("insert into jxc_ysyfk (gl_djh,k_rq,k_yfje,k_sfje,k_type,k_djlx,u_sn,k_ghskh) values "
                 "('XS23051085001','2023-05-10',300,300,'kh','XS','850001','850001')");
  }
  // Writes one document head. The column names are built from the prefix, so "ls" fills ls_xsrq
  // and "th" fills th_xsrq; table and prefix must belong together. The second letter of the number
  // picks the date: XS is 10 May, anything else 12 May. The amount goes in as both yfje and sfje,
  // and lr is 30 percent of it: 90 for 300, -15 for -50.
  static void document(const char* number, const char* table, const char* p, double amount) {
    const QString c = QString::fromLatin1(p);
    dm().execSql(QStringLiteral("insert into ") + table + " (gl_djh,kh_sn,ck_sn,u_sn," + c + "_xsrq," + c + "_yfje," + c +
                     "_sfje," + c + "_status," + c + "_lr,a_name) values (?,'850001','850001','850001',?,?,?,1,?,'录入员')",
                 {QString::fromLatin1(number), QString::fromLatin1(number[1] == 'S' ? "2023-05-10" : "2023-05-12"), amount,
                  amount, amount * 0.3});
  }
  // Writes one goods row with quantity, total and profit as given; price 100 and cost 70 are the
  // same for each row and are not checked against the total. A return is passed with negative
  // figures, which lets sums net out.
  static void ledger(const char* flag, const char* number, const char* date, double qty, double total, double profit) {
    dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,gl_dj,gl_cbj,gl_sl,gl_dzl,gl_zje,gl_je,"
                 "gl_lr,u_name,ck_sn,ck_name,ghs_sn,ghs_name) values (?,?,?,'850001','螺丝',100,70,?,1,?,?,?,'甲','850001',"
                 "'一号仓','850001','丁客户')",
                 {QString::fromLatin1(flag), QString::fromLatin1(number), QString::fromLatin1(date), qty, total, total, profit});
  }
  std::unique_ptr<TF_Ywyxstj> shown() {
    auto s = showScreen<TF_Ywyxstj>();
    return s;
  }
};

TEST_P(YwyxstjScreen, SalesPageQueriesViewsAndPrints) {
  EXPECT_TRUE(reports::reportsScreens().contains("TF_Ywyxstj"));
  PrintRecorder printer;
  printer.install();
  QString printedTitle;
  QStringList printedRows;
  // Adds each print to the recorder, as the counts below need, and keeps title and first column of
  // the latest one. printedRows is cleared per print, so after two prints it holds the second list
  // alone.
  auto recordList = [&](const platform::report::Report& r, documents::ui::PrintWay way, QWidget*) {
    printer.printed.push_back({r.templateFile(), way, r.variable("djh")});
    printedTitle = r.variable("title");
    printedRows.clear();
    for (const QStringList& row : r.lines().rows) printedRows << row.value(0);
    return true;
  };
  documents::ui::printSink() = recordList;
  auto s = shown();
  EXPECT_EQ(s->tdate1->date(), QDate(2023, 5, 1));
  EXPECT_EQ(s->comUser->currentText(), "所有员工");
  ASSERT_EQ(s->cxGrid1View->rowCount(), 2);
  EXPECT_EQ(s->cxGrid1View->str(0, "djh"), "XT23051285001") << "newest first";
  EXPECT_EQ(s->cxGrid1View->str(0, "fktype"), "退货支出");
  EXPECT_EQ(s->cxGrid1View->str(1, "fktype"), "销售付款");
  // The opening puts the focus on the first row, so the label and the goods grid below show the
  // return, which has a single line.
  EXPECT_EQ(s->labDj->text(), "XT23051285001  甲  丁客户");
  EXPECT_EQ(s->cxGrid2View->rowCount(), 1);

  // The query dialog: "退货单" keeps the returns only.
  platform::setModalHook([](QDialog* d) {
    // The hook answers in place of an operator. A dialog of another type is rejected, so an
    // unexpected message cannot pass as a query.
    auto* cx = qobject_cast<TF_Ywyxstj_Cx*>(d);
    if (!cx) return int(QDialog::Rejected);
    cx->comDj->setCurrentIndex(2);
    return int(QDialog::Accepted);
  });
  s->btnQuery->click();
  ASSERT_EQ(s->cxGrid1View->rowCount(), 1);
  EXPECT_EQ(s->cxGrid1View->str(0, "djh"), "XT23051285001");
  s->RzPageControl2->setCurrentIndex(2);
  ASSERT_EQ(s->cxGrid5View->rowCount(), 1);
  EXPECT_EQ(s->cxGrid5View->str(0, "gl_flag"), "xt");
  // The goods summary ignores the dialog's filters: the sale and the return net out.
  s->RzPageControl2->setCurrentIndex(1);
  ASSERT_EQ(s->cxGrid3View->rowCount(), 1);
  // 3 sold less 1 returned is 2 pieces; 300 - 50 = 250.
  EXPECT_NEAR(s->cxGrid3View->num(0, "sl"), 2, 1e-8);
  EXPECT_NEAR(s->cxGrid3View->num(0, "zje"), 250, 1e-8);
  EXPECT_EQ(s->cxGrid4View->rowCount(), 2);

  // A document viewed, then the document list printed.
  s->RzPageControl2->setCurrentIndex(0);
  // The filter still holds, so the return is the only document and the one viewed. Viewing goes
  // through the same print sink, hence the count of 1.
  s->btnChakan->click();
  ASSERT_EQ(printer.printed.size(), 1u);
  EXPECT_TRUE(printer.printed[0].templateFile.endsWith("xsth.vrt"));
  EXPECT_EQ(printer.printed[0].number, "XT23051285001");
  s->btn_Prin->click();
  ASSERT_EQ(printer.printed.size(), 2u);
  EXPECT_TRUE(printer.printed[1].templateFile.endsWith("ywyxsdjb.vrt"));
  EXPECT_EQ(printedTitle, "所有员工销售明细单据表");
  EXPECT_EQ(printedRows, QStringList({"XT23051285001"}));
}

TEST_P(YwyxstjScreen, CommissionPageSummaryAndDetailEachPrinted) {
  PrintRecorder printer;
  printer.install();
  auto s = shown();
  s->RzPageControl1->setCurrentIndex(1);
  EXPECT_TRUE(s->rBg->isChecked());
  EXPECT_EQ(s->tdate3->date(), QDate(2023, 5, 1));
  // 1001 on the money received; 3001 on the pieces, net of the return.
  ASSERT_EQ(s->cxGrid6View->rowCount(), 2);
  EXPECT_EQ(s->cxGrid6View->str(0, "hz_flag"), "1001");
  // The return has no row in jxc_ysyfk, so the 300 received is not reduced by it.
  EXPECT_NEAR(s->cxGrid6View->num(0, "hz_ckzje"), 300 * 0.05, 1e-8);
  EXPECT_EQ(s->cxGrid6View->str(1, "hz_flag"), "3001");
  EXPECT_NEAR(s->cxGrid6View->num(1, "hz_cksl"), 2, 1e-8);
  EXPECT_NEAR(s->cxGrid6View->num(1, "hz_ckzje"), 4, 1e-8);
  EXPECT_EQ(s->cxGrid6View->footerText("g_sn"), "记录数:2");
  s->btn_Prin->click();

  // The radio buttons swap the summary grid for the detail grid, and the print button follows the
  // grid shown: the two prints below use different templates.
  s->rLr->click();
  EXPECT_TRUE(s->cxGrid6View->isHidden());
  s->cxGrid7View->fetchAll();
  EXPECT_EQ(s->cxGrid7View->rowCount(), 1 + 1 + 2) << "the sale's money, the arrears row, two per-piece rows";
  // The per-piece rows name their goods, after the money rows that have none.
  int pieces = 0;
  for (int i = 0; i < s->cxGrid7View->rowCount(); ++i) {
    if (s->cxGrid7View->str(i, "dsort") != "3001") continue;
    ++pieces;
    EXPECT_EQ(s->cxGrid7View->str(i, "g_sn"), "850001");
    EXPECT_EQ(s->cxGrid7View->str(i, "g_name"), "螺丝");
  }
  // Counting the rows keeps the loop from passing when it matches nothing; the sale and the return
  // give one each.
  EXPECT_EQ(pieces, 2);
  s->btn_Prin->click();
  ASSERT_EQ(printer.printed.size(), 2u);
  EXPECT_TRUE(printer.printed[0].templateFile.endsWith("ywyxstc.vrt"));
  EXPECT_TRUE(printer.printed[1].templateFile.endsWith("ywylrtc.vrt"));

  // 查看单据 on this page goes back to the document list.
  s->btnChakan->click();
  EXPECT_EQ(s->RzPageControl1->currentIndex(), 0);
  EXPECT_EQ(s->RzPageControl2->currentIndex(), 0);
}

// On the commission page F2 counts the dates shown there, as the page's "统计(F2)" says.
TEST_P(YwyxstjScreen, F2OnTheCommissionPageCountsItsOwnDates) {
  auto s = shown();
  s->RzPageControl1->setCurrentIndex(1);
  ASSERT_EQ(s->cxGrid6View->rowCount(), 2);
  s->tdate3->setDate(QDate(2023, 4, 1));
  s->tdate4->setDate(QDate(2023, 4, 30));
  QTest::keyClick(s.get(), Qt::Key_F2);
  EXPECT_EQ(s->cxGrid6View->rowCount(), 0) << "nothing in April";
  // Starting on the 11th leaves out the sale and its money, both of the 10th, so the 1001 row goes
  // and the return of the 12th remains with -1 piece.
  s->tdate3->setDate(QDate(2023, 5, 11));
  s->tdate4->setDate(QDate(2023, 5, 31));
  QTest::keyClick(s.get(), Qt::Key_F2);
  ASSERT_EQ(s->cxGrid6View->rowCount(), 1) << "the return's pieces alone";
  EXPECT_EQ(s->cxGrid6View->str(0, "hz_flag"), "3001");
  EXPECT_NEAR(s->cxGrid6View->num(0, "hz_cksl"), -1, 1e-8);
  // On the sales page F2 searches that page.
  s->RzPageControl1->setCurrentIndex(0);
  // The sales page has its own dates, still at 1 May after the changes made on the other page.
  s->tdate1->setDate(QDate(2023, 5, 11));
  QTest::keyClick(s.get(), Qt::Key_F2);
  ASSERT_EQ(s->cxGrid1View->rowCount(), 1);
  EXPECT_EQ(s->cxGrid1View->str(0, "djh"), "XT23051285001");
}

// The query dialog: typing filters the customer list, the list's choice names the customer,
// a name typed without choosing filters nothing; the warehouse and the type come back typed.
TEST_P(YwyxstjScreen, QueryDialogHandsBackTheChosenFilters) {
  addCustomer("850002", "戊商行");
  TF_Ywyxstj_Cx dialog;
  dialog.show();
  EXPECT_TRUE(dialog.cxGridKhView->isHidden());
  // Typing the code opens the list, cut down to the match; it was hidden until then.
  QTest::keyClicks(dialog.tKh, "850002");
  EXPECT_FALSE(dialog.cxGridKhView->isHidden());
  ASSERT_EQ(dialog.cxGridKhView->rowCount(), 1);
  // Confirming puts the name into the box, while the filter handed back carries the code.
  dialog.btnKhOk->click();
  EXPECT_TRUE(dialog.cxGridKhView->isHidden());
  EXPECT_EQ(dialog.tKh->text(), "戊商行");
  dialog.comCk->setCurrentIndex(dialog.comCk->findText("一号仓"));
  dialog.comDj->setCurrentIndex(1);
  // This result() returns the filter and hides the one of QDialog, which is not virtual and
  // returns an int. It has to be called on the dialog's own type; through a QDialog pointer the
  // accept code would come back.
  reports::SalesStatsFilter f = dialog.result();
  EXPECT_EQ(f.customerSn, "850002");
  EXPECT_EQ(f.warehouseName, "一号仓");
  EXPECT_EQ(f.documentType, reports::SalesDocumentType::Sales);
  dialog.tKh->clear();
  // The first entry stands for every warehouse and must come back as an empty name, not as its
  // caption.
  dialog.comCk->setCurrentIndex(0);
  f = dialog.result();
  EXPECT_TRUE(f.customerSn.isEmpty());
  EXPECT_TRUE(f.warehouseName.isEmpty()) << dialog.comCk->currentText().toStdString();
}

// With partners bound to warehouses, the query dialog lists the customers of the operator's
// warehouses and of all of them, read again each time "查询" opens it.
TEST_P(YwyxstjScreen, QueryDialogListsTheOperatorsCustomersEachTimeItOpens) {
  addWarehouse("850002", "二号仓");
  addCustomer("850002", "戊商行");
  addCustomer("850003", "己公司");
  // ck_asn lists operator codes, each ended by a comma. The operator is 100001, so only the first
  // warehouse admits them; customer 850003 is bound to '-1', meaning all warehouses.
  dm().execSql("update jxc_ckxx set ck_asn='100001,' where ck_sn='850001'");
  dm().execSql("update jxc_ckxx set ck_asn='100009,' where ck_sn='850002'");
  dm().execSql("update jxc_khxx set ck_sn='850001' where kh_sn='850001'");
  dm().execSql("update jxc_khxx set ck_sn='850002' where kh_sn='850002'");
  dm().execSql("update jxc_khxx set ck_sn='-1' where kh_sn='850003'");
  // Copies the rights columns of role 100001 under a new code, so the operator changes role and
  // keeps the same rights.
  dm().execSql("insert into jxc_role (r_sn,r_name,cggl,xsgl,kcgl,tjgl,qtcz,scjg,scjh,wlzk,rcgl) select '100002','业务',"
               "cggl,xsgl,kcgl,tjgl,qtcz,scjg,scjh,wlzk,rcgl from jxc_role where r_sn='100001'");
  loginState().roleSn = "100002";
  testing_support::setSetting("cs_cgyh", 1);
  testing_support::setSetting("cs_shtc", 1);
  auto s = shown();
  QStringList listed;
  // Notes the customers offered, then rejects, so no filter is applied to the screen. The list is
  // cleared at each opening; otherwise the second check would also hold the first one's codes.
  platform::setModalHook([&listed](QDialog* d) {
    auto* cx = qobject_cast<TF_Ywyxstj_Cx*>(d);
    if (!cx) return int(QDialog::Rejected);
    listed.clear();
    for (int r = 0; r < cx->cxGridKhView->rowCount(); ++r)
      if (cx->cxGridKhView->str(r, "kh_sn").startsWith("85")) listed << cx->cxGridKhView->str(r, "kh_sn");  // not the seed's
    return int(QDialog::Rejected);
  });
  s->btnQuery->click();
  EXPECT_EQ(listed.join(' ').toStdString(), "850001 850003");
  // The other warehouse takes the operator in: the next opening lists its customer too.
  dm().execSql("update jxc_ckxx set ck_asn='100009,100001,' where ck_sn='850002'");
  // The same screen is used on purpose: a customer list kept from the first opening would still
  // lack 850002.
  s->btnQuery->click();
  EXPECT_EQ(listed.join(' ').toStdString(), "850001 850002 850003");
}

// 导出 writes the commission summary shown, as .xlsx.
TEST_P(YwyxstjScreen, ExportsTheCommissionSummary) {
  QTemporaryDir dir;
  const QString path = dir.filePath("业务员销售统计.xlsx");
  // The chooser answers with the path instead of opening a file dialog. It refers to a local, so
  // the former one is put back before the case ends.
  auto old = platform::grid::DataGrid::setSaveFileChooser([&](QWidget*, const QString&) { return path; });
  auto s = shown();
  s->RzPageControl1->setCurrentIndex(1);
  EXPECT_TRUE(s->exportShown());
  auto book = platform::excel::Workbook::open(path);
  ASSERT_TRUE(book);
  auto sheet = book->sheet(0);
  // This grid has no bands, so the captions are in row 0 and the first record, the commission on
  // money, in row 1.
  EXPECT_EQ(platform::excel::cellText(sheet->cell(0, 0)), "业务员编号");
  EXPECT_EQ(platform::excel::cellText(sheet->cell(1, 0)), "850001");
  EXPECT_EQ(platform::excel::cellText(sheet->cell(1, 2)), "业务员按销售额提成");
  platform::grid::DataGrid::setSaveFileChooser(old);
}

// Without the cost right the cost and profit columns go, and the first page does not print.
TEST_P(YwyxstjScreen, RightsHideCostsAndProfit) {
  // The right has to go before the screen opens, since shown() sets the columns up from it.
  loginState().canSeeCostPrice = false;
  auto s = shown();
  EXPECT_FALSE(s->cxGrid2View->isColumnVisible("cbj"));
  EXPECT_FALSE(s->cxGrid1View->isColumnVisible("lr"));
  EXPECT_TRUE(s->cxGrid1View->isColumnVisible("yfje"));
  EXPECT_FALSE(s->cxGrid2View->isColumnVisible("je")) << "the tax columns need the tax setting";
  EXPECT_FALSE(s->btn_Prin->isEnabled());
  // The commission detail has not been opened here, yet its profit column must already be hidden.
  EXPECT_FALSE(s->cxGrid7View->isColumnVisible("gl_lr"));
}

VERINTO_ENGINES(YwyxstjScreen);

}  // namespace ywyxstj_screen_tests
