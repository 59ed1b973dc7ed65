// The document query: one list of the checked documents of every kind, their lines by prefix
// and the form each prefix is viewed with, on both engines.
#include <gtest/gtest.h>

#include <map>

#include "core/loginstate.h"
#include "core/oplog.h"
#include "db/datamodule.h"
#include "documents/documentview.h"
#include "reports/documentquery.h"
#include "documentbooks.h"
#include "support/books.h"

namespace document_query_tests {

using namespace testing_support;
using namespace documentbooks;

// Runs the statements built by the document query against fixture books and compares the rows with
// the figures each KindCase carries. SetUp adds the masters, addDocuments stores a checked and an
// unchecked header of a kind, and runList turns the resulting list into plain rows. The line test
// stores only line rows and reads them through documentLines, while the view test asks
// documentView which form a number opens with. Tests change loginState and the settings as they
// go, so the order of the steps inside a test matters.
struct ListRow {
  QString number, date, label, note, enteredBy, partner, handler, warehouse, djh2;
  double due = 0, paid = 0;
  int sort = 0;
};

// Reads the list by its column aliases and closes the query before returning, so the shared
// QueryTmp is free for the next call in a loop. The braces fill ListRow by position: nine strings,
// then the two amounts and the sort, so a reordered member would shift values without a compile
// error.
std::vector<ListRow> runList(const Statement& st) {
  Query& q = dm().query(QStringLiteral("QueryTmp"));
  dm().openQuery(q, st.sql, st.params);
  std::vector<ListRow> rows;
  while (q.next()) {
    rows.push_back({q.str("djh"), q.str("rq"), q.str("zflx"), q.str("dnote"), q.str("a_name"), q.str("ghskh"),
                    q.str("u_name"), q.str("ck_name"), q.str("djh2"), q.value("yfje").toDouble(),
                    q.value("sfje").toDouble(), q.value("dsort").toInt()});
  }
  q.close();
  return rows;
}

class DocumentQuery : public BooksTest {
 public:
  void SetUp() override {
    BooksTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // asked for here before anything is written to the books.
    if (IsSkipped() || HasFatalFailure()) return;
    addDocumentMasters();
  }

  // Both ends are plain dates; the query itself has to stretch the last one to the end of its day.
  static documents::DateRange may() { return {QDate(2023, 5, 1), QDate(2023, 5, 31)}; }
};

TEST_P(DocumentQuery, ListsTheCheckedDocumentsOfEveryKindWithTheirColumns) {
  const std::vector<KindCase> cases = kindCases();
  // Each kind gets number ...0001 checked and ...0002 unchecked, both dated 2023-05-10, so the
  // date cannot be what keeps a document off the list.
  for (const KindCase& k : cases) addDocuments(k);
  // An outsourcing order of two products, the second changed by another operator.
  insertRow("jxc_wfjgd", {{"gl_djh", "WF23051000001"}, {"g_sn", "900001"}, {"ghs_sn", "900001"}, {"u_sn", "900001"},
                          {"wf_fdrq", "2023-05-10"}, {"wf_status", 1}, {"a_name", "另一人"}, {"wf_note", "注WF"}});
  const std::vector<ListRow> rows = runList(reports::documentQuery(may(), QString()));
  std::map<QString, ListRow> byNumber;
  // WF23051000001 now stands in two table rows, one per product, and must still give one list row.
  // The operator expected below is 录入员 from the first row, not 另一人 from the second.
  for (const ListRow& r : rows) {
    EXPECT_FALSE(byNumber.count(r.number)) << "listed twice: " << r.number.toStdString();
    byNumber[r.number] = r;
  }
  // Every checked document, both points-for-gift documents (they have no status), nothing else.
  EXPECT_EQ(rows.size(), cases.size() + 1);
  // The 17 kinds give 17 checked documents, and the unchecked DH number makes 18 rows.
  for (const KindCase& k : cases) {
    SCOPED_TRACE(k.prefix);
    // Stops the test when the number is missing, since operator[] below would otherwise insert an
    // empty row and compare against that.
    ASSERT_TRUE(byNumber.count(checkedNumber(k)));
    // An empty status name marks the kind without a status column; its second document is expected
    // on the list, that of every other kind is not.
    EXPECT_EQ(byNumber.count(uncheckedNumber(k)), *k.status ? 0u : 1u);
    const ListRow& r = byNumber[checkedNumber(k)];
    EXPECT_EQ(r.label, QString::fromUtf8(k.label));
    EXPECT_EQ(r.date, "2023-05-10");
    EXPECT_EQ(r.partner, QString::fromUtf8(k.partner));
    EXPECT_EQ(r.warehouse, QString::fromUtf8(k.warehouse));
    EXPECT_EQ(r.handler, QString::fromUtf8(k.handler));
    EXPECT_EQ(r.djh2, QString::fromUtf8(k.djh2));
    EXPECT_NEAR(r.due, k.due, 1e-8);
    EXPECT_NEAR(r.paid, k.paid, 1e-8);
    EXPECT_EQ(r.note, QStringLiteral("注") + k.prefix);
    EXPECT_EQ(r.enteredBy, "录入员");
  }
  // Ordered by kind order, equal orders by number.
  for (size_t i = 1; i < rows.size(); ++i) {
    // Compares neighbours only, which is enough for the whole order. DH and JG share sort 12, so
    // DH23051000002 has to come before JG23051000001 by number.
    EXPECT_TRUE(rows[i - 1].sort < rows[i].sort ||
                (rows[i - 1].sort == rows[i].sort && rows[i - 1].number < rows[i].number))
        << rows[i - 1].number.toStdString() << " before " << rows[i].number.toStdString();
  }
  EXPECT_EQ(byNumber["XS23051000001"].sort, 4);
  EXPECT_EQ(byNumber["DH23051000001"].sort, 12);
  EXPECT_EQ(byNumber["JG23051000001"].sort, 12);
  EXPECT_EQ(byNumber["LT23051000001"].sort, 15);
}

TEST_P(DocumentQuery, PeriodEndsAtTheLastMinuteAndMissingMastersDropTheRow) {
  // Picks the sale by its position, so kindCases() must keep XS as its third entry.
  const KindCase xs = kindCases()[2];
  // A copy that the lambda rewrites on each call; the warehouse, handler and amounts stay those of
  // the fixture's sale.
  std::map<QString, QVariant> cols = xs.columns;
  auto add = [&](const char* number, const char* date, const char* customer) {
    cols["gl_djh"] = number;
    cols["ls_xsrq"] = date;
    // All four sales are checked, so only the date or the missing customer can keep one off the
    // list.
    cols["ls_status"] = 1;
    cols["kh_sn"] = customer;
    insertRow("jxc_lsxsd", cols);
  };
  // The four cover the last minute of the period, the first minute after it, the last minute
  // before it, and a date inside it with no customer to join. Only the first is expected.
  add("XS23053100001", "2023-05-31 23:59", "900001");
  add("XS23060100001", "2023-06-01 00:00", "900001");
  add("XS23043000001", "2023-04-30 23:59", "900001");
  add("XS23051500001", "2023-05-15", "999999");  // its customer is gone
  QStringList numbers;
  for (const ListRow& r : runList(reports::documentQuery(may(), QString()))) numbers << r.number;
  EXPECT_EQ(numbers, QStringList({"XS23053100001"}));
}

TEST_P(DocumentQuery, KeySearchesTheNumberAndEachKindsColumns) {
  const std::vector<KindCase> cases = kindCases();
  for (const KindCase& k : cases) addDocuments(k);
  // Returns numbers in list order, so the comparisons below check the order along with the
  // matches.
  auto listed = [&](const QString& key) {
    QStringList numbers;
    for (const ListRow& r : runList(reports::documentQuery(may(), key))) numbers << r.number;
    return numbers;
  };
  for (const KindCase& k : cases) {
    SCOPED_TRACE(k.prefix);
    // The blanks around the number have to be trimmed, or the key would match nothing.
    EXPECT_EQ(listed(QStringLiteral(" ") + checkedNumber(k) + " "), QStringList({checkedNumber(k)}));
    // Both points-for-gift documents carry the note: they have no status.
    const QStringList noted = *k.status ? QStringList({checkedNumber(k)}) : QStringList({checkedNumber(k), uncheckedNumber(k)});
    EXPECT_EQ(listed(QStringLiteral("注") + k.prefix), noted);
    // Only CJ and XS name a searched column, gl_djh2, which holds YDCJ and YDXS; the key YDCJ must
    // find the purchase receipt alone.
    if (*k.searched) {
      EXPECT_EQ(listed(QStringLiteral("YD") + k.prefix), QStringList({checkedNumber(k)}));
    }
  }
  // The key is cleaned as names are stored: a quote searches its full-width form, and the
  // LIKE wildcards are taken literally.
  dm().execSql("update jxc_bsd set bs_note=? where gl_djh='BS23051000001'", {sanitizeInput("甲'乙")});
  // The note was stored through sanitizeInput while the key is passed raw, so they meet only if
  // the query cleans its key the same way.
  EXPECT_EQ(listed("甲'乙"), QStringList({"BS23051000001"}));
  // As a wildcard, % would list every document; no stored text contains the character itself.
  EXPECT_TRUE(listed("%").isEmpty());
  // As a wildcard, the underscore would match the X of 注XS and list the sale.
  EXPECT_TRUE(listed("注_S").isEmpty());
}

TEST_P(DocumentQuery, BindingRestrictsTheMarkedKindsOnly) {
  const std::vector<KindCase> cases = kindCases();
  for (const KindCase& k : cases) addDocuments(k);
  // The operator is listed on the receiving warehouse of the transfer, not on its out warehouse.
  dm().execSql("update jxc_ckxx set ck_asn='100007,' where ck_sn='900002'");
  // The operator now stands on warehouse 900002 only, while the fixture's documents name 900001,
  // apart from the transfer's receiving side.
  setSetting("cs_cgyh", 1);
  loginState().operatorSn = "100007";
  loginState().roleSn = "100002";
  QStringList prefixes;
  for (const ListRow& r : runList(reports::documentQuery(may(), QString()))) prefixes << r.number.left(2);
  // The purchase, sales, transfer, gift, loss, overflow, split and bundle documents disappear. The
  // kinds left also carry warehouse 900001, which shows that the binding does not reach them.
  EXPECT_EQ(prefixes, QStringList({"JG", "WF", "SC", "ST", "LF", "LT", "LY"}));
  // Only the role changes; the setting and the operator stay, so the role alone must bring back
  // the full list.
  loginState().roleSn = "100001";
  EXPECT_EQ(runList(reports::documentQuery(may(), QString())).size(), cases.size() + 1)
      << "the administrator is never bound";
}

TEST_P(DocumentQuery, LinesByPrefixTakeTheUnitFromTheLineOrTheGoods) {
  // lineUnit tells whether the kind's line table carries its own dw_name; for the others the unit
  // has to come from the goods master.
  struct LineCase {
    const char* prefix;
    const char* table;
    const char* qty;
    bool lineUnit;
  };
  // SC and ST share one line table, as do LY, LT and LF, so the statement must keep them apart by
  // document number.
  const LineCase cases[] = {
      {"CJ", "jxc_jhsp", "jh_sl", true},    {"CT", "jxc_thsp", "th_sl", true},     {"XS", "jxc_lsxssp", "ls_sl", true},
      {"XT", "jxc_xsthsp", "th_sl", true},  {"DB", "jxc_dbsp", "db_sl", true},     {"BS", "jxc_bssp", "bs_sl", false},
      {"BY", "jxc_bysp", "by_sl", false},   {"SC", "jxc_scrksp", "sc_sl", false},  {"ST", "jxc_scrksp", "sc_sl", false},
      {"LY", "jxc_bmlysp", "ly_sl", false}, {"LT", "jxc_bmlysp", "ly_sl", false},  {"LF", "jxc_bmlysp", "ly_sl", false},
      {"CF", "jxc_cfsp", "cf_sl", false},   {"KB", "jxc_kbsp", "kb_sl", false},    {"JG", "jxc_scjgdlb", "jg_sl", false},
      {"WF", "jxc_wfjgd", "wf_sl", false},  {"DH", "jxc_dhzp", "dh_sl", false},
  };
  addGoods("900002", "螺母");
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.prefix);
    // No header is stored for these numbers, so the lines have to be found without one.
    const QString number = QString::fromLatin1(c.prefix) + "23051000001";
    std::map<QString, QVariant> line = {{"gl_djh", number}, {"g_sn", "900001"}, {QString::fromLatin1(c.qty), 3}};
    // The goods master says 个, so 箱 in the result can only have come from the line.
    if (c.lineUnit) line["dw_name"] = "箱";
    insertRow(QString::fromLatin1(c.table), line);
    // The map is reused: number and unit stay, goods and quantity are replaced for the second
    // line.
    line["g_sn"] = "900002";
    line[QString::fromLatin1(c.qty)] = 4;
    insertRow(QString::fromLatin1(c.table), line);
    const Statement st = reports::documentLines(number);
    Query& q = dm().query(QStringLiteral("QueryTmp"));
    dm().openQuery(q, st.sql, st.params);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.str("g_sn"), "900001");
    EXPECT_EQ(q.str("g_name"), "螺丝");
    EXPECT_EQ(q.str("dw_name"), c.lineUnit ? "箱" : "个");
    EXPECT_EQ(q.str("gg_name"), "M3");
    EXPECT_EQ(q.str("color_name"), "黑");
    // Each table names its quantity column differently (jh_sl, th_sl, ...); the statement has to
    // return it as sl.
    EXPECT_NEAR(q.value("sl").toDouble(), 3, 1e-8);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.str("g_sn"), "900002");
    EXPECT_NEAR(q.value("sl").toDouble(), 4, 1e-8);
    EXPECT_FALSE(q.next());
    // Frees QueryTmp for the next prefix.
    q.close();
  }
  // An unknown prefix yields empty SQL, which a caller has to test for before opening it.
  EXPECT_TRUE(reports::documentLines("ZZ23051000001").sql.isEmpty());
}

// The form of each prefix as the document query opens it: the processing forms, the ticket
// of a point-of-sale document, the cost right picking the "2" form.
TEST_P(DocumentQuery, ViewOfEachPrefix) {
  const documents::DocumentViewOptions query{.processingForms = true, .posTicket = true};
  struct Case {
    const char* number;
    bool cost;
    const char* templ;
    const char* printKind;
    const char* lines;
  };
  // The cost right changes the template only: JG opens cpjgd with it and cpjgd2 without, while the
  // print kind stays JG. ST prints as SC, and LT and LF as LY, yet each keeps its own line prefix.
  // DH is on the list but has no form.
  const Case cases[] = {
      {"XS23050100001", true, "spxs", "spxs", "XS"},  {"XT23050100001", true, "xsth", "xsth", "XT"},
      {"CJ23050100001", true, "cgjh", "cgjh", "CJ"},  {"CT23050100001", false, "cgth2", "cgth", "CT"},
      {"DB23050100001", true, "kcdbd", "kcdb", "DB"}, {"BS23050100001", true, "bsby", "spbs", "BS"},
      {"BY23050100001", false, "bsby2", "spby", "BY"}, {"CF23050100001", true, "cfd", "spcf", "CF"},
      {"KB23050100001", false, "kbd2", "spkb", "KB"}, {"JG23050100001", true, "cpjgd", "JG", "JG"},
      {"JG23050100001", false, "cpjgd2", "JG", "JG"}, {"SC23050100001", true, "scrkd", "SC", "SC"},
      {"ST23050100001", true, "sctkd", "SC", "ST"},   {"LY23050100001", false, "bmlyd2", "LY", "LY"},
      {"LT23050100001", true, "bmthd", "LY", "LT"},   {"LF23050100001", true, "bmbfd", "LY", "LF"},
      {"WF23050100001", true, "wfjgd", "WF", "WF"},   {"WF23050100001", false, "wfjgd2", "WF", "WF"},
      {"DH23050100001", true, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.number) + (c.cost ? " cost" : " no cost"));
    // None of these numbers is stored, so the form follows from the prefix, the right and the
    // options.
    const documents::DocumentView v = documents::documentView(QString::fromLatin1(c.number), c.cost, query);
    EXPECT_EQ(v.templateName, QString::fromLatin1(c.templ));
    EXPECT_EQ(v.printKind, QString::fromLatin1(c.printKind));
    EXPECT_EQ(v.linePrefix, QString::fromLatin1(c.lines));
    EXPECT_TRUE(v.chooserKind.isEmpty());
  }
  // A sale and a return made at the point of sale print on the ticket, without the chooser.
  loginState().systemSettings.insert("cs_cs010", "True");
  // A row in jxc_posxsd is what marks a number as a point-of-sale document. The setting inserted
  // above would bring the chooser for a sale, so its absence below is due to the ticket.
  dm().execSql("insert into jxc_posxsd (gl_djh,pos_xsrq) values ('XS23050100009','2023-05-01'),"
               "('XT23050100009','2023-05-01')");
  for (const char* n : {"XS23050100009", "XT23050100009"}) {
    const documents::DocumentView v = documents::documentView(QString::fromLatin1(n), true, query);
    EXPECT_EQ(v.templateName, "posxsd");
    EXPECT_EQ(v.printKind, "pos");
    EXPECT_TRUE(v.chooserKind.isEmpty());
  }
  // The ledger (default options) keeps the sales form for them and has no processing forms.
  EXPECT_EQ(documents::documentView("XS23050100009", true).templateName, "spxs");
  EXPECT_TRUE(documents::documentView("JG23050100001", true).isEmpty());
  // The chooser by setting.
  EXPECT_EQ(documents::documentView("XS23050100001", true, query).chooserKind, "spxs");
  loginState().systemSettings.insert("cs_cs011", "True");
  EXPECT_EQ(documents::documentView("CJ23050100001", true, query).chooserKind, "cgjh");
  // The purchase return from the settings, where a screen asks for it.
  loginState().printTemplateNames.purchaseReturn = "cgth2.fr3";
  // The cost right is passed as held, so the 2 in the form comes from the setting, whose .fr3
  // ending is dropped.
  const documents::DocumentViewOptions settings{.returnFromSettings = true};
  EXPECT_EQ(documents::documentView("CT23050100001", true, settings).templateName, "cgth2");
  // A screen on which the cost right does not pick the form.
  const documents::DocumentViewOptions first{.costPicksForm = false};
  // Without the cost right this would be bsby2, as for BY in the table above.
  EXPECT_EQ(documents::documentView("BS23050100001", false, first).templateName, "bsby");
}

VERINTO_ENGINES(DocumentQuery);

}  // namespace document_query_tests
