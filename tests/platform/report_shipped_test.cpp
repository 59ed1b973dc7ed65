/*
 * Tests the report templates that ship with the program, from the file on disk to the printed
 * page. One test parses the templates and compares the names they use with a table of what their
 * kind provides, another follows a template as it is installed into a fresh data root, and the
 * last renders a purchase receipt over two pages. The tests that write files first create a
 * TempDataRoot, because reportDir() then points into it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/report/report.h"
#include "report_fixture.h"
#include "support/testsupport.h"

using namespace platform::report;
using testing_support::TempDataRoot;

namespace {

// What each shipped template's kind provides: the variables the program sets for it and
// the columns of its line dataset.
struct KindProvides {
  QStringList variables;
  QStringList columns;
};

// Keyed by the template's file name without its extension, since the test below looks a kind up
// that way. A name the template uses but the entry lacks is reported as a problem, so an entry has
// to grow along with its template.
const QHash<QString, KindProvides>& provides() {
  static const QHash<QString, KindProvides> table = {
      {QStringLiteral("cgjh"),
       {QStringList{"comName", "comTele", "comLxr", "comNote", "comAddress", "ckName", "jhDate", "jhRq", "uName",
                    "Kmmc", "Note", "gldjh2", "yunfei", "baozfei", "fpno", "checker", "chkrq", "xxyh", "xxyf", "xxsf",
                    "aName", "ghsName", "ghsLxr", "ghsTele", "ghsAddress", "yf", "sf", "djh"},
        QStringList{"id", "gl_djh", "jh_dj", "jh_sl", "jh_je", "jh_tax", "jh_taxdj", "jh_taxje", "jh_zje", "jh_rksl",
                    "jh_qxsl", "jh_zsl", "jh_dzl", "gl_djh2", "jh_bz", "id2", "id3", "g_tmbz", "dw_name", "g_sptm",
                    "g_sn", "a_name", "t_ph", "t_scrq", "g_xlh", "g_name", "gg_name", "color_name", "hj_name", "g_bz",
                    "g_sccs", "gc_name"}}},
  };
  return table;
}

// Every shipped template is checked against its kind by the business core's tests; here the
// engine's own check runs over the purchase receipt.
TEST(ShippedTemplates, EveryTemplateParsesAndUsesOnlyWhatItsKindProvides) {
  const QDir dir(shippedReportDir());
  const QStringList files = dir.entryList({QStringLiteral("*.vrt")}, QDir::Files);
  // An empty folder would let the loop below pass without checking anything.
  ASSERT_FALSE(files.isEmpty()) << dir.path().toStdString();
  for (const QString& name : files) {
    SCOPED_TRACE(name.toStdString());
    Template t;
    QString error;
    ASSERT_EQ(loadTemplateFile(dir.filePath(name), &t, &error), LoadStatus::Ok) << error.toStdString();
    const QString kind = QFileInfo(name).completeBaseName();
    // A template whose kind has no entry in the table is still parsed above; only the check of its
    // names is skipped.
    if (!provides().contains(kind)) continue;
    const QStringList problems = checkTemplate(t, provides()[kind].variables, provides()[kind].columns);
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
  }
}

// A data root of its own gets the templates that ship beside the program, and keeps the
// ones edited there.
TEST(ShippedTemplates, ADataRootOfItsOwnGetsTheShippedTemplates) {
  TempDataRoot root;
  const QString shipped = QDir(shippedReportDir()).filePath(QStringLiteral("cgjh.vrt"));
  const QString own = QDir(platform::paths::reportDir()).filePath(QStringLiteral("cgjh.vrt"));
  // Before anything is installed the lookup falls back to the folder beside the program; once the
  // data root has its own copy, the same call returns that one. A name found in neither place
  // gives an empty string.
  EXPECT_EQ(platform::paths::shippedFile(QStringLiteral("report/cgjh.vrt")), shipped);
  EXPECT_EQ(platform::paths::shippedFile(QStringLiteral("report/nosuch.vrt")), QString());

  platform::paths::ensureDir(platform::paths::reportDir());
  // This file must exist before the install runs: it stands for a template the user has edited,
  // and its title shows later that it was not overwritten.
  QFile edited(QDir(platform::paths::reportDir()).filePath(QStringLiteral("txm.vrt")));
  ASSERT_TRUE(edited.open(QIODevice::WriteOnly));
  edited.write("<report title=\"自己的标签\"/>");
  edited.close();
  const int files = int(QDir(shippedReportDir()).entryList(QDir::Files).size());
  // The return value counts the files copied. The txm.vrt written above is already there and is
  // skipped, hence one less than the number shipped.
  EXPECT_EQ(platform::paths::installShippedFolder(QStringLiteral("report")), files - 1);
  EXPECT_EQ(platform::paths::shippedFile(QStringLiteral("report/cgjh.vrt")), own);
  Template t;
  ASSERT_EQ(loadTemplateFile(edited.fileName(), &t, nullptr), LoadStatus::Ok);
  EXPECT_EQ(t.title, QStringLiteral("自己的标签"));
  EXPECT_EQ(platform::paths::installShippedFolder(QStringLiteral("report")), 0) << "a second start copies nothing";
}

TEST(ShippedTemplates, PurchaseReceiptPrintsItsHeaderAndLines) {
  TempDataRoot root;
  platform::paths::ensureDir(platform::paths::reportDir());
  ASSERT_TRUE(QFile::copy(QDir(shippedReportDir()).filePath(QStringLiteral("cgjh.vrt")),
                          QDir(platform::paths::reportDir()).filePath(QStringLiteral("cgjh.vrt"))));
  Report r;
  // Only cgjh.vrt exists in the folder, so a name with the .fr3 extension has to lead to the .vrt
  // file of the same base name.
  ASSERT_TRUE(r.load(QStringLiteral("cgjh.fr3")));
  const QHash<QString, QString> vars = {
      {"comName", "华安贸易有限公司"}, {"ghsName", "东方五金"}, {"jhDate", "2023-05-06 14:30"},
      {"yf", "壹仟贰佰伍拾元壹角贰分伍厘"}, {"xxyf", "1250.125"}, {"aName", "张三"},
      {"djh", "CJ23050610001"}};
  for (auto it = vars.begin(); it != vars.end(); ++it) r.setVariable(it.key(), it.value());
  ReportDataset lines;
  lines.columns = {"gl_djh", "g_sn", "g_name", "jh_sl", "jh_taxdj", "jh_zje"};
  // The values are strings, as a database would deliver them, and the template formats them. Sixty
  // equal rows keep the totals easy to verify: 60 × 2 = 120 pieces and 60 × 21 = 1,260.00. They
  // are also enough to spill onto a second page.
  for (int i = 1; i <= 60; ++i)
    lines.addRow({"CJ23050610001", QStringLiteral("G%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("螺丝%1").arg(i),
                  "2.00000000", "10.5", "21"});
  r.setLines(lines);
  const ReportDocument doc = r.render();
  ASSERT_EQ(doc.pageCount(), 2);
  // Pages are indexed from 0 here but printed from 1. The date was set with a time, 14:30, and the
  // label is expected with the day.
  for (const char* text : {"华安贸易有限公司", "采购进货单", "供 应 商：东方五金", "单　　号：CJ23050610001",
                           "日　　期：2023-05-06", "螺丝1", "第1页　共2页"})
    EXPECT_TRUE(doc.pageShows(0, QString::fromUtf8(text))) << text;
  // The summary closes the last page.
  for (const char* text : {"金额大写：壹仟贰佰伍拾元壹角贰分伍厘", "应付金额：1,250.13", "制单：张三", "第2页　共2页"})
    EXPECT_TRUE(doc.pageShows(1, QString::fromUtf8(text))) << text;
  EXPECT_TRUE(doc.pageShows(1, QStringLiteral("螺丝60")));
  EXPECT_TRUE(doc.pageShows(1, QStringLiteral("华安贸易有限公司　采购进货单（续）")));
  EXPECT_TRUE(doc.pageShows(1, QStringLiteral("1,260.00"))) << "report total of 60 × 21";
  EXPECT_TRUE(doc.pageShows(1, QStringLiteral("120"))) << "total quantity";
  EXPECT_TRUE(doc.pageShows(0, QStringLiteral("2"))) << "quantities print without trailing zeros";
}

}  // namespace
