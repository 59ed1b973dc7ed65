// A stored document printed on the form that shows every figure, under each of the four sets
// of price rights: the page holds a price, cost or amount (or an amount in words) only where
// the operator may see it, whatever form the shop chose; the ledger statistics and the
// statements open documents on those forms too.
#include <gtest/gtest.h>

#include "core/loginstate.h"
#include "core/printforms.h"
#include "db/bookstatements.h"
#include "platform/paths.h"
#include "platform/report/report.h"
#include "support/books.h"

namespace {

using namespace testing_support;

enum class Needs { Cost, Sale };

struct FigureCase {
  const char* name;
  const char* transferBasis;  // cs_dbdj, "" for other kinds
  const char* templ;
  const char* number;
  Needs needs;
  std::vector<const char*> statements;  // each with one '?' for the number
  QStringList figures;                  // texts of the page the right shows
};

class FigureRightsPrint : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    platform::paths::installShippedFolder(QStringLiteral("report"));
    addGoods(QStringLiteral("G1"), QStringLiteral("甲料"));
    addGoods(QStringLiteral("G2"), QStringLiteral("乙料"));
    // Today's preset sale price is none of the printed ones.
    books::exec(QStringLiteral("update jxc_goods set g_sj=0"));
  }
  // The texts of every page of the stored print.
  static QString printed(const char* templ, const QString& number) {
    platform::report::Report report;
    if (!prepareDocumentPrint(report, QString::fromLatin1(templ), number)) return QStringLiteral("<not prepared>");
    const platform::report::ReportDocument doc = report.render();
    QStringList texts;
    for (int p = 0; p < doc.pageCount(); ++p) texts << doc.texts(p);
    return texts.join(QLatin1Char('|'));
  }
};

TEST_P(FigureRightsPrint, AStoredPrintShowsOnlyTheFiguresTheRightsShow) {
  const FigureCase cases[] = {
      {"transfer at cost", "0", "kcdbd", "DB23050600001", Needs::Cost,
       {"insert into jxc_kcdbd (gl_djh,db_status) values (?,0)",
        "insert into jxc_dbsp (gl_djh,g_sn,db_sl,db_zsl,db_dj,db_sj,db_zje) values (?,'G1',3,3,17.29,52.19,51.87)"},
       {"17.29", "51.87"}},
      {"transfer at the preset purchase price", "2", "kcdbd", "DB23050600002", Needs::Cost,
       {"insert into jxc_kcdbd (gl_djh,db_status) values (?,0)",
        "insert into jxc_dbsp (gl_djh,g_sn,db_sl,db_zsl,db_dj,db_sj,db_zje) values (?,'G1',3,3,17.29,52.19,51.87)"},
       {"17.29", "51.87"}},
      {"transfer at the preset sale price", "1", "kcdbd2", "DB23050600003", Needs::Sale,
       {"insert into jxc_kcdbd (gl_djh,db_status) values (?,0)",
        "insert into jxc_dbsp (gl_djh,g_sn,db_sl,db_zsl,db_dj,db_sj,db_zje) values (?,'G1',3,3,17.29,52.19,156.57)"},
       {"52.19", "壹佰伍拾陆元伍角柒分"}},
      {"department issue", "", "bmlyd", "LY23050600001", Needs::Cost,
       {"insert into jxc_bmlyd (gl_djh,ly_status) values (?,1)",
        "insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,ly_dj,ly_zje) values (?,'G1',3,3,17.29,51.87)"},
       {"17.29", "51.87"}},
      {"production receipt", "", "scrkd", "SC23050600001", Needs::Cost,
       {"insert into jxc_scrkd (gl_djh,sc_status) values (?,1)",
        "insert into jxc_scrksp (gl_djh,g_sn,sc_sl,sc_dj,sc_zje) values (?,'G1',3,17.29,51.87)"},
       {"17.29", "51.87"}},
      {"production plan", "", "plan", "PL23050600001", Needs::Cost,
       {"insert into jxc_plan (gl_djh,jg_status) values (?,0)",
        "insert into jxc_planlb (gl_djh,g_sn,jg_sl,jg_cb,jg_zcb) values (?,'G1',3,17.29,51.87)",
        "insert into jxc_planpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_zsl,pl_dj,pl_cb,pl_zcb) "
        "values (?,'G1','G2',3,3,17.29,17.29,51.87)"},
       {"17.29", "51.87"}},
      {"loss report", "", "bsby", "BS23050600001", Needs::Cost,
       {"insert into jxc_bsd (gl_djh,bs_status) values (?,1)",
        "insert into jxc_bssp (gl_djh,g_sn,bs_sl,bs_dj,bs_zje) values (?,'G1',3,17.29,51.87)"},
       {"17.29", "51.87"}},
      {"purchase receipt", "", "cgjh", "CJ23050600001", Needs::Cost,
       {"insert into jxc_jhd (gl_djh,j_status,j_yfje,j_sfje) values (?,1,51.87,51.87)",
        "insert into jxc_jhsp (gl_djh,g_sn,jh_sl,jh_zsl,jh_dj,jh_taxdj,jh_je,jh_zje) "
        "values (?,'G1',3,3,17.29,17.29,51.87,51.87)"},
       {"17.29", "51.87", "伍拾壹元捌角柒分"}},
      {"sale", "", "spxs", "XS23050600001", Needs::Sale,
       {"insert into jxc_lsxsd (gl_djh,ls_status,ls_yfje,ls_sfje) values (?,1,156.57,156.57)",
        "insert into jxc_lsxssp (gl_djh,g_sn,ls_sl,ls_zsl,ls_dzl,ls_dj,ls_taxdj,ls_je,ls_zje) "
        "values (?,'G1',3,3,1,52.19,52.19,156.57,156.57)"},
       {"52.19", "156.57", "壹佰伍拾陆元伍角柒分"}},
      {"goods exchange", "", "xshh", "XH23050600001", Needs::Sale,
       {"insert into jxc_xshhd (gl_djh,ls_status,ls_yfje,ls_sfje) values (?,1,156.57,156.57)",
        "insert into jxc_xshhsp (gl_djh,g_sn,ls_sl,ls_dzl,ls_dj,ls_taxdj,ls_je,ls_zje) "
        "values (?,'G1',3,1,52.19,52.19,156.57,156.57)"},
       {"52.19", "156.57", "壹佰伍拾陆元伍角柒分"}},
      // A loan carries the goods' stock value; its deposit is no price.
      {"customer loan", "", "khjh", "JH23050600001", Needs::Cost,
       {"insert into jxc_khjh (gl_djh,jh_status,jh_flag) values (?,1,'0')",
        "insert into jxc_khjhsp (gl_djh,g_sn,jh_sl,jh_dj,jh_zje,jh_yj) values (?,'G1',3,17.29,51.87,0)"},
       {"17.29", "51.87"}},
      {"POS ticket", "", "posxsd", "XS23050600002", Needs::Sale,
       {"insert into jxc_posxsd (gl_djh,pos_yfje,pos_sfje,pos_zlje) values (?,156.57,156.57,0)",
        "insert into jxc_posxssp (gl_djh,g_sn,pos_sl,pos_dzl,pos_dj,pos_zje) values (?,'G1',3,1,52.19,156.57)"},
       {"52.19", "156.57", "壹佰伍拾陆元伍角柒分"}},
  };
  for (const FigureCase& c : cases) {
    const QString number = QString::fromLatin1(c.number);
    if (*c.transferBasis) setSetting(QStringLiteral("cs_dbdj"), QString::fromLatin1(c.transferBasis));
    for (const char* sql : c.statements) books::exec(QString::fromUtf8(sql), {number});
    for (const bool cost : {true, false}) {
      for (const bool sale : {true, false}) {
        SCOPED_TRACE(testing::Message() << c.name << ", cost right " << cost << ", sale right " << sale);
        loginState().canSeeCostPrice = cost;
        loginState().canSeeSalePrice = sale;
        const bool shown = c.needs == Needs::Cost ? cost : sale;
        const QString page = printed(c.templ, number);
        ASSERT_TRUE(page.contains(QStringLiteral("甲料"))) << page.toStdString();
        for (const QString& figure : c.figures) EXPECT_EQ(page.contains(figure), shown) << figure.toStdString();
      }
    }
  }
}

// The transfer's amount in words at the preset sale price spells the lines' quantities at the
// sale prices they print, whatever the goods' preset sale price is today.
TEST_P(FigureRightsPrint, TheTransfersAmountInWordsSpellsItsPrintedPrices) {
  setSetting(QStringLiteral("cs_dbdj"), QStringLiteral("1"));
  const struct {
    const char* number;
    const char* line;
    const char* words;
  } cases[] = {
      // 1 box of 10 at 50 a box (the goods' preset price is 5 a piece).
      {"DB23050600011", "(?,'G1',1,10,5,50,50)", "伍拾元整"},
      // The goods' preset price is 0 now.
      {"DB23050600012", "(?,'G2',3,3,17.29,52.19,156.57)", "壹佰伍拾陆元伍角柒分"},
  };
  books::exec(QStringLiteral("update jxc_goods set g_sj=5 where g_sn='G1'"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    const QString number = QString::fromLatin1(c.number);
    books::exec(QStringLiteral("insert into jxc_kcdbd (gl_djh,db_status) values (?,0)"), {number});
    books::exec(QStringLiteral("insert into jxc_dbsp (gl_djh,g_sn,db_sl,db_zsl,db_dj,db_sj,db_zje) values ") +
                    QString::fromLatin1(c.line),
                {number});
    platform::report::Report report;
    ASSERT_TRUE(prepareDocumentPrint(report, QStringLiteral("kcdbd2"), number));
    EXPECT_EQ(report.variable(QStringLiteral("yf")), QString::fromUtf8(c.words));
  }
}

VERINTO_ENGINES(FigureRightsPrint);

}  // namespace
