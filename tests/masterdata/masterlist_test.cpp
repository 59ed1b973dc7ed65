/*
 * Checks the shared list dialog, first through a small list over jxc_zone and then through the
 * real staff list. AreaList supplies the layout and the query, and the tests call the base
 * dialog's filter, print, export and delete actions and read back what the grid shows. SetUp
 * replaces the area rows with five chosen ones, so expected codes can be written out in full. The
 * filter is the state the actions share: printing and exporting take the rows it leaves, and it
 * has to survive a deletion.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QLineEdit>

#include "masterfixture.h"
#include "masterdata/masterlist.h"
#include "masterdata/ui/masterlistdialog.h"
#include "masterdata/ui/user.h"
#include "platform/paths.h"
#include "platform/ui/grid/datagrid.h"

namespace {

using masterdata::MasterListDialog;
using mdtest::MasterDataTest;
using platform::grid::GridColumn;
using platform::grid::GridFilter;

// A small list over the areas table: code, name and initials; the key box looks in the
// name and the initials only.
class AreaList : public MasterListDialog {
 public:
  // reload() is called in this body because virtual calls reach AreaList's overrides from here on;
  // during the base constructor they would not. layout() is static, so it can be called before the
  // base exists.
  AreaList() : MasterListDialog(layout(), nullptr) { reload(); }
  void addRow() override {}
  void modifyRow() override {}
  void searchRows() override {}

 protected:
  // The caller owns the opened query. Sorting by z_sn fixes the row order that the expected code
  // lists rely on.
  std::unique_ptr<Query> openRows() override {
    auto q = std::make_unique<Query>(&dm().ADOConn);
    q->setSql(QStringLiteral("select z_sn,z_name,z_jm from jxc_zone order by z_sn"));
    q->open();
    return q;
  }
  // A non-empty text is a refusal. No test deletes an area, so both overrides merely complete the
  // class.
  QString deleteRefusal(const QString&) override { return QStringLiteral("不能删除"); }
  QString deleteRecord(const QString&) override { return {}; }

 private:
  static Layout layout() {
    Layout l;
    l.objectName = QStringLiteral("TF_Area");
    l.caption = QStringLiteral("地区");
    l.printTemplate = QStringLiteral("user");
    l.columns = {GridColumn(QStringLiteral("z_sn"), QStringLiteral("编号")), GridColumn(QStringLiteral("z_name"), QStringLiteral("名称")),
                 GridColumn(QStringLiteral("z_jm"), QStringLiteral("简码"))};
    // z_sn is left out on purpose of the key box, which is why the key 9000 finds nothing although
    // the codes begin with it.
    l.keyFields = {"z_name", "z_jm"};
    l.codeField = QStringLiteral("z_sn");
    l.popupCaptions = {"增加(&T)", "修改(&U)", "删除(&V)", "查找(&X)", "全部(&Y)", "打印(&Z)"};
    return l;
  }
};

class MasterListTest : public MasterDataTest {
 protected:
  void SetUp() override {
    MasterDataTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Removes the areas the account set came with, so the counts below are exact.
    dm().execSql(QStringLiteral("delete from jxc_zone"));
    // The rows are picked in pairs: 华东 and 华南 share a character, HD and HD2 share initials, and
    // A_1 beside AB1 shows whether an underscore is taken literally.
    dm().execSql(QStringLiteral("insert into jxc_zone (z_sn,z_name,z_jm,z_default) values "
                                "('900001','华东','HD',0),('900002','华南','HN',0),('900003','A_1','A1',0),"
                                "('900004','AB1','HD2',0),('900005','西北','XB',0)"));
  }
  // Reads the codes from the grid in display order, so a comparison checks both which rows are
  // shown and their order.
  static QStringList shownCodes(const AreaList& list) {
    QStringList out;
    for (int r = 0; r < list.grid()->rowCount(); ++r) out << list.grid()->str(r, QStringLiteral("z_sn"));
    return out;
  }
};

TEST_P(MasterListTest, TheKeyFiltersTheLoadedRowsOnTheListedColumns) {
  AreaList list;
  struct Case {
    const char* key;
    QStringList codes;
  };
  // Each key replaces the filter before it: 900002 is hidden by hd and must return for 华. The
  // blanks around 华 are ignored.
  const Case cases[] = {
      {"", {"900001", "900002", "900003", "900004", "900005"}},
      {"hd", {"900001", "900004"}},  // the initials, letter case ignored
      {" 华 ", {"900001", "900002"}},
      {"A_1", {"900003"}},            // "_" is itself, not any character
      {"9000", {}},                   // the code is not a listed column
  };
  for (const Case& c : cases) {
    list.keyBox()->setText(QString::fromUtf8(c.key));
    list.applyKeyFilter();
    EXPECT_EQ(shownCodes(list), c.codes) << c.key;
  }
  // Showing everything must also clear the key box, or its text would no longer match the rows.
  list.showAll();
  EXPECT_TRUE(list.keyBox()->text().isEmpty());
  EXPECT_EQ(shownCodes(list).size(), 5);
}

TEST_P(MasterListTest, SearchTermsJoinWithAndOrOr) {
  AreaList list;
  // 华 is in the names of 900001 and 900002, HN in the initials of 900002. And therefore leaves one
  // row, Or leaves two.
  const QList<masterdata::SearchTerm> terms = {{QStringLiteral("华"), {"z_name"}}, {QStringLiteral("HN"), {"z_jm"}}};
  list.applyFilter(masterdata::searchFilter(terms, GridFilter::Join::And));
  EXPECT_EQ(shownCodes(list), QStringList{"900002"});
  list.applyFilter(masterdata::searchFilter(terms, GridFilter::Join::Or));
  EXPECT_EQ(shownCodes(list), (QStringList{"900001", "900002"}));
  // A blank term adds no condition, so the filter is empty instead of one that matches nothing.
  EXPECT_TRUE(masterdata::searchFilter({{QStringLiteral("  "), {"z_name"}}}, GridFilter::Join::And).isEmpty());
}

TEST_P(MasterListTest, PrintAndExportTakeTheRowsTheFilterShows) {
  AreaList list;
  list.keyBox()->setText(QStringLiteral("华"));
  list.applyKeyFilter();
  const platform::report::ReportDataset rows = list.shownRows();
  EXPECT_EQ(rows.columns, (QStringList{"z_sn", "z_name", "z_jm"}));
  // Fatal on a wrong count, because the next check reads the second row.
  ASSERT_EQ(rows.rowCount(), 2);
  EXPECT_EQ(rows.value(1, QStringLiteral("z_name")), QStringLiteral("华南"));

  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("areas.csv"));
  // Replaces the save dialog with a fixed answer. The setter is static, so the answer would
  // outlast this list, and the lambda refers to the local file name; it is cleared right after the
  // export.
  platform::grid::DataGrid::setSaveFileChooser([&](QWidget*, const QString&) { return file; });
  EXPECT_TRUE(list.exportList());
  platform::grid::DataGrid::setSaveFileChooser({});
  QFile in(file);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  // Drops the byte order mark, which would otherwise stick to the first title, and the empty piece
  // after the last line end.
  const QStringList lines = QString::fromUtf8(in.readAll()).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  EXPECT_EQ(lines, (QStringList{"编号,名称,简码", "900001,华东,HD", "900002,华南,HN"}));
}

TEST_P(MasterListTest, TheStaffListDeletesThroughItsRulesAndKeepsTheFilter) {
  testing_support::addStaff(QStringLiteral("100002"), QStringLiteral("张三"));
  testing_support::addStaff(QStringLiteral("100003"), QStringLiteral("李四"));
  TF_User list;
  // The two added here and the built-in 100001.
  EXPECT_EQ(list.grid()->rowCount(), 3);
  list.keyBox()->setText(QStringLiteral("张"));
  list.applyKeyFilter();
  // deleteRow works on the current row, so the test goes on only if 张三 is the single row shown.
  ASSERT_EQ(list.grid()->rowCount(), 1);
  {
    testing_support::ScriptedMessages boxes;
    // The true answers the question with yes.
    boxes.expectQuestion(QStringLiteral("您确定要删除当前员工吗！"), true);
    list.deleteRow();
  }
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_user where u_sn='100002'")), 0);
  EXPECT_EQ(list.grid()->rowCount(), 0);  // the key filter stays after the reload
  list.showAll();
  list.grid()->locate(QStringLiteral("u_sn"), QStringLiteral("100001"));
  {
    testing_support::ScriptedMessages boxes;
    // No question is scripted here: the built-in employee is refused before any confirmation.
    boxes.expectInfo(QStringLiteral("系统内置员工，不能删除！"));
    list.deleteRow();
  }
  // Printing previews the rows the filter shows and leaves the filter as it was.
  list.keyBox()->setText(QStringLiteral("李"));
  list.applyKeyFilter();
  // QFile::copy does not create folders, so the report folder must exist before the template is
  // put there.
  QDir().mkpath(platform::paths::reportDir());
  ASSERT_TRUE(QFile::copy(testing_support::shippedReportDir() + QStringLiteral("/user.vrt"),
                          platform::paths::reportDir() + QStringLiteral("/user.vrt")));
  {
    // No handler is registered, so the preview is rejected at once; printing still counts as done,
    // and one dialog was shown.
    mdtest::ModalScript modal;
    EXPECT_TRUE(list.printList());
    EXPECT_EQ(modal.shown.size(), 1);
  }
  EXPECT_EQ(list.shownRows().rowCount(), 1);
  EXPECT_EQ(list.grid()->rowCount(), 1);
  // The pop-up's 禁用 item marks the current row.
  list.grid()->locate(QStringLiteral("u_sn"), QStringLiteral("100003"));
  // Sets u_jy for the current row, and that row must still be the current one afterwards.
  list.setRowDisabled(true);
  EXPECT_EQ(value(QStringLiteral("select u_jy from jxc_user where u_sn='100003'")).toInt(), 1);
  EXPECT_EQ(list.grid()->currentStr(QStringLiteral("u_sn")), QStringLiteral("100003"));
}

VERINTO_ENGINES(MasterListTest);

}  // namespace
