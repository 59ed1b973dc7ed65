/*
 * Checks the variables setDocumentPrintVariables fills for each print kind from the rows stored by
 * printfixture.h. The table in kindCases pairs a kind and a document number with the expected
 * texts, and the first test walks through it. The later tests change or delete rows by SQL and
 * fill a new Report to examine one rule at a time, such as a missing document, a deleted master
 * row or the customer's balance. Expected values are copies of fixture data or sums over it, so a
 * change to an amount, name or date there has to be followed here.
 */
#include <QSet>

#include "core/formats.h"
#include "core/printvars.h"
#include "platform/report/report.h"
#include "printfixture.h"

using platform::report::Report;
using namespace Qt::StringLiterals;

namespace {

// A template with variables of its own, to see which kinds keep them.
const char* kOwnVariables = R"(<report name="t"><page size="A4"/>
  <variables><var name="Kmmc">模板账户</var><var name="xxyf">模板金额</var><var name="comLxr">模板联系人</var>
  <var name="deName">模板部门</var><var name="Note">模板备注</var></variables>
  <data height="5"><text x="0" y="0" w="10" h="5">[lines.g_sn]</text></data></report>)";

// Loads kOwnVariables into a new report. The result is checked with EXPECT_TRUE because a gtest
// ASSERT can only be used in a function returning void; the tests therefore continue even after a
// failed load.
Report withOwnVariables() {
  Report r;
  QString error;
  EXPECT_TRUE(r.loadText(QString::fromUtf8(kOwnVariables), &error)) << error.toStdString();
  return r;
}

// One document and the values it must print. The expected list may leave out variables of the
// kind, because the test compares the complete set of names separately with printKindVariables.
struct KindCase {
  const char* kind;
  const char* number;
  std::vector<std::pair<const char*, const char*>> expected;
};

// Returns the table shared by the whole run; it is static, so the reference stays valid. The kind
// khjh appears twice, once for a loan numbered JH and once for a return numbered HH, which print a
// different djName from the same table.
const std::vector<KindCase>& kindCases() {
  // Several values are calculated and not stored. The sale's ljqkje is 500 + 300 - 100 = 700. The
  // transfer's yf is 2 × 15 + 1 × 10 = 40. The split's cfZje is 2.5 × 4 = 10. The processing order
  // adds its lines to zsl 10 + 5 = 15 and zcb 100 + 50 = 150, and the outsourcing order to zsl 10
  // + 20 + 5 = 35 and zfy 30 + 60 + 15 = 105. Returns are stored as -80 and print as eighty
  // without a sign.
  static const std::vector<KindCase> cases = {
      {"cgjh", "CJ23050610001",
       {{"comName", "华安贸易有限公司"}, {"comTele", "0571-88886666"}, {"comLxr", "王经理"}, {"comNote", ""},
        {"comAddress", "杭州市西湖区文三路100号"}, {"ckName", "一号仓"}, {"jhDate", "2023-05-06 14:30"},
        {"jhRq", "DH01"}, {"uName", "李四"}, {"Kmmc", "现金"}, {"Note", "月底结清"}, {"gldjh2", "CD23050110001"},
        {"yunfei", "20"}, {"baozfei", "5"}, {"fpno", "FP001"}, {"checker", "admin"}, {"chkrq", "2023-05-07"},
        {"xxyh", "0.5"}, {"xxyf", "1250.125"}, {"xxsf", "1000"}, {"aName", "张三"}, {"ghsName", "东方五金"},
        {"ghsLxr", "赵六"}, {"ghsTele", "0574-12345678"}, {"ghsAddress", "宁波市江北区"},
        {"yf", "壹仟贰佰伍拾元壹角叁分"}, {"sf", "壹仟元整"}}},  // 1250.125 prints 1250.13
      {"cgth", "CT23050610001",
       {{"ckName", "一号仓"}, {"jhDate", "2023-05-06"}, {"uName", "李四"}, {"Kmmc", "银行"}, {"Note", "质量问题"},
        {"checker", "admin"}, {"chkrq", "2023-05-07"}, {"ghsName", "东方五金"}, {"yf", "捌拾元整"},
        {"sf", "捌拾元整"}}},
      {"cgd", "CD23050610001",
       {{"ckName", "二号仓"}, {"jhDate", "2023-05-06"}, {"uName", "李四"}, {"uTele", "13800000001"},
        {"Kmmc", "现金"}, {"Note", "急单"}, {"xxyf", "300"}, {"xxsf", "50"}, {"aName", "张三"},
        {"gldjh2", "HT001"}, {"ghsBh", "900001"}, {"ghsName", "东方五金"}, {"yf", "叁佰元整"}, {"sf", "伍拾元整"}}},
      {"spxs", "XS23050610001",
       {{"ckName", "一号仓"}, {"jhDate", "2023-05-06"}, {"Note", "送货上门"}, {"gldjh2", "XD23050510001"},
        {"yunfei", "15"}, {"baozfei", "3"}, {"fpno", "FP002"}, {"ddh", "DD01"}, {"uName", "李四"},
        {"Kmmc", "现金"}, {"xxyh", "2"}, {"xxyf", "300"}, {"xxsf", "100"}, {"aName", "张三"}, {"khqk", "500"},
        {"ljqkje", "700"}, {"khName", "远大商贸"}, {"khLxr", "钱七"}, {"khTele", "13900000002"},
        {"khAddress", "上海市浦东新区"}, {"khNote", "月结"}, {"yf", "叁佰元整"}, {"yf2", "叁佰元整"},
        {"sf", "壹佰元整"}}},
      {"xsth", "XT23050610001",
       {{"ckName", "一号仓"}, {"jhDate", "2023-05-06"}, {"Note", "退回"}, {"Kmmc", "现金"}, {"checker", "admin"},
        {"khqk", "500"}, {"ljqkje", "500"}, {"khName", "远大商贸"}, {"yf", "捌拾元整"}, {"sf", "捌拾元整"}}},
      {"xshh", "XH23050610001",
       {{"jhDate", "2023-05-06"}, {"Note", "换货"}, {"gldjh2", "XS23050110001"}, {"xxyf", "50"}, {"xxsf", "50"},
        {"checker", ""}, {"khqk", "500"}, {"ljqkje", "500"}, {"khNote", "月结"}, {"yf", "伍拾元整"}}},
      {"spdd", "XD23050610001",
       {{"Note", "下周交货"}, {"Kmmc", "银行"}, {"xxyf", "600"}, {"xxsf", "100"}, {"khqk", "500"},
        {"ljqkje", "500"}, {"khName", "远大商贸"}, {"yf", "陆佰元整"}, {"sf", "壹佰元整"}}},
      {"kcdb", "DB23050610001",
       {{"yf", "肆拾元整"}, {"jhDate", "2023-05-06"}, {"uName", "李四"}, {"ckOut", "一号仓"}, {"ckIn", "二号仓"},
        {"Note", "补货"}, {"comLxr", "王经理"}}},
      {"kcpd", "PD23050610001", {{"ckName", "二号仓"}, {"jhDate", "2023-05-06"}, {"Note", "月末盘点"}}},
      {"spbs", "BS23050610001",
       {{"title", "商品报损"}, {"jhDate", "2023-05-06"}, {"aName", "张三"}, {"ckName", "一号仓"},
        {"uName", "李四"}, {"dNote", "破损"}}},
      {"spby", "BY23050610001",
       {{"title", "商品报溢单"}, {"jhDate", "2023-05-05"}, {"aName", "王五"}, {"ckName", "二号仓"},
        {"dNote", "盘盈"}}},
      {"spcf", "CF23050610001",
       {{"jhDate", "2023-05-06"}, {"aName", "张三"}, {"ckName", "一号仓"}, {"uName", "李四"}, {"gName", "螺丝"},
        {"gSn", "G001"}, {"dwName", "个"}, {"ggName", "M6"}, {"colorName", "银"}, {"cfCbj", "2.5"},
        {"cfSl", "4"}, {"cfZje", "10"}, {"cfNote", "拆箱"}}},
      {"spkb", "KB23050610001",
       {{"jhDate", "2023-05-06"}, {"aName", "王五"}, {"ckName", "二号仓"}, {"gName", "螺母"}, {"ggName", "M8"},
        {"cfCbj", "3"}, {"cfSl", "5"}, {"cfZje", "15"}, {"cfNote", "组套"}}},
      {"khjh", "JH23050610001",
       {{"djName", "借货"}, {"ckName", "二号仓"}, {"jhDate", "2023-05-06"}, {"Note", "试用"}, {"uName", "李四"},
        {"khName", "远大商贸"}, {"khLxr", "钱七"}, {"khTele", "13900000002"}, {"khAddress", "上海市浦东新区"}}},
      {"khjh", "HH23050610001", {{"djName", "还货"}, {"ckName", "一号仓"}, {"Note", "归还"}}},
      {"JG", "JG23050610001",
       {{"comName", "华安贸易有限公司"}, {"ckName", "一号仓"}, {"uName", "李四"}, {"jhDate", "2023-05-06"},
        {"deName", "一车间"}, {"Note", "加急"}, {"zsl", "15"}, {"zcb", "150"}, {"bfsl", "1"}}},
      {"SC", "SC23050610001",
       {{"ckName", "二号仓"}, {"uName", "李四"}, {"jhDate", "2023-05-06"}, {"deName", "一车间"},
        {"checker", "admin"}, {"chkrq", "2023-05-06"}, {"Note", "完工入库"}}},
      {"LY", "LT23050610001",
       {{"ckName", "一号仓"}, {"jhDate", "2023-05-06"}, {"deName", "一车间"}, {"checker", "审核员"},
        {"chker", "审核员"}, {"chkrq", "2023-05-07"}, {"Note", "余料退回"}, {"comNote", ""}}},
      {"WF", "WF23050610001",
       {{"gldjh", "WF23050610001"}, {"uName", "李四"}, {"jhDate", "2023-05-06"}, {"de_name", "一车间"},
        {"Note", "外协"}, {"zsl", "35"}, {"zfy", "105"}, {"ghsName", "东方五金"}, {"ghsTele", "0574-12345678"}}},
      {"WS", "WS23050810001",
       {{"gldjh", "WS23050810001"}, {"uName", "李四"}, {"de_name", "一车间"}, {"ckName", "二号仓"},
        {"Note", "收回"}, {"jhDate", "2023-05-08"}, {"ghsName", "东方五金"}}},
      {"WT", "WT23050810001",
       {{"gldjh", "WT23050810001"}, {"uName", "李四"}, {"jhDate", "2023-05-08"}, {"ckName", "一号仓"},
        {"Note", "补料"}, {"ghsLxr", "赵六"}}},
      {"plan", "PL23050610001",
       {{"comAddress", "杭州市西湖区文三路100号"}, {"uName", "李四"}, {"jhDate", "2023-05-06"},
        {"tJhrq", "2023-05-20"}, {"tNote", "五月计划"}, {"tDdh", "DD2023"}, {"zsl", "7"}, {"zcb", "70"}}},
  };
  return cases;
}

class PrintVarsTest : public PrintDbTest {
 protected:
  void SetUp() override {
    PrintDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // No templates are installed: these tests fill Report objects directly and render no page.
    addAllDocuments();
  }
};
VERINTO_ENGINES(PrintVarsTest);

TEST_P(PrintVarsTest, EveryKindFillsItsVariablesFromTheStoredDocument) {
  for (const KindCase& c : kindCases()) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.number);
    Report r;
    EXPECT_TRUE(setDocumentPrintVariables(r, QString::fromUtf8(c.number), QString::fromUtf8(c.kind)));
    for (const auto& [name, value] : c.expected) {
      // Some expected values are empty, such as comNote, so presence is checked separately from
      // the value.
      EXPECT_TRUE(r.hasVariable(QString::fromUtf8(name))) << name;
      EXPECT_EQ(r.variable(QString::fromUtf8(name)).toStdString(), std::string(value)) << name;
    }
    // Exactly the kind's variables are set, in the listed order.
    EXPECT_EQ(r.variableNames(), printKindVariables(QString::fromUtf8(c.kind)));
  }
}

TEST_P(PrintVarsTest, SixtyThreeVariableNamesInAll) {
  // A set counts a name shared by several kinds, such as jhDate, once. The kinds number 21
  // although kindCases has 22 rows, because khjh is listed twice. A new kind or a new name changes
  // these totals.
  QSet<QString> names;
  for (const QString& kind : documentPrintKinds()) {
    const QStringList vars = printKindVariables(kind);
    EXPECT_FALSE(vars.isEmpty()) << kind.toStdString();
    for (const QString& v : vars) names.insert(v);
  }
  EXPECT_EQ(names.size(), 63);
  EXPECT_EQ(documentPrintKinds().size(), 21);
}

TEST_P(PrintVarsTest, ClearingKindsDropTheTemplatesOwnVariablesOthersKeepThem) {
  // A purchase return empties the list: a template asking for xxyf finds nothing.
  Report ret = withOwnVariables();
  // The bank account of the stored return replaces the template's Kmmc, while xxyf, which this
  // kind does not set, disappears with the rest of the old list.
  setDocumentPrintVariables(ret, u"CT23050610001"_s, u"cgth"_s);
  EXPECT_FALSE(ret.hasVariable(u"xxyf"_s));
  EXPECT_EQ(ret.variable(u"Kmmc"_s), u"银行"_s);
  // A transfer keeps the template's own account; a loss report its Note (the note goes to dNote).
  Report transfer = withOwnVariables();
  setDocumentPrintVariables(transfer, u"DB23050610001"_s, u"kcdb"_s);
  EXPECT_EQ(transfer.variable(u"Kmmc"_s), u"模板账户"_s);
  Report loss = withOwnVariables();
  setDocumentPrintVariables(loss, u"BS23050610001"_s, u"spbs"_s);
  EXPECT_EQ(loss.variable(u"Note"_s), u"模板备注"_s);
  EXPECT_EQ(loss.variable(u"dNote"_s), u"破损"_s);
  // Processing orders set three company variables only; outsourcing names its department de_name.
  Report processing = withOwnVariables();
  setDocumentPrintVariables(processing, u"JG23050610001"_s, u"JG"_s);
  // The contact is not among the variables this kind sets, so the template's value stays. The
  // company note is neither set nor declared by the template, so it does not exist at all.
  EXPECT_EQ(processing.variable(u"comLxr"_s), u"模板联系人"_s);
  EXPECT_FALSE(processing.hasVariable(u"comNote"_s));
  Report outsourcing = withOwnVariables();
  setDocumentPrintVariables(outsourcing, u"WF23050610001"_s, u"WF"_s);
  EXPECT_EQ(outsourcing.variable(u"deName"_s), u"模板部门"_s);
  EXPECT_EQ(outsourcing.variable(u"de_name"_s), u"一车间"_s);
  // A kind outside the codes (letter case counts) leaves the variables exactly as loaded.
  for (const QString& kind : {u"CGJH"_s, u"xyz"_s, u""_s}) {
    Report r = withOwnVariables();
    // Plain auto makes a copy, so the comparison below is against the state before the call, not
    // against the report itself.
    const auto before = r.variables();
    // The receipt exists, so the false result comes from the kind alone.
    EXPECT_FALSE(setDocumentPrintVariables(r, u"CJ23050610001"_s, kind));
    EXPECT_EQ(r.variables(), before) << kind.toStdString();
  }
}

TEST_P(PrintVarsTest, AMissingDocumentGivesEmptyValues) {
  Report r;
  // False reports that no header was found, yet the variables are still set: those of the document
  // become empty and those of the company are filled from the login state.
  EXPECT_FALSE(setDocumentPrintVariables(r, u"CJ23050699999"_s, u"cgjh"_s));
  EXPECT_EQ(r.variable(u"jhDate"_s), u""_s);
  EXPECT_EQ(r.variable(u"ghsName"_s), u""_s);
  // The missing amount still goes through amountInCapitals, so the expected text is whatever that
  // function gives for an empty string.
  EXPECT_EQ(r.variable(u"yf"_s), amountInCapitals(QString()));
  EXPECT_EQ(r.variable(u"comName"_s), u"华安贸易有限公司"_s);
  EXPECT_FALSE(documentHeaderExists(u"cgjh"_s, u"CJ23050699999"_s));
  EXPECT_TRUE(documentHeaderExists(u"cgjh"_s, u"CJ23050610001"_s));
  EXPECT_TRUE(documentHeaderExists(u"WS"_s, u"WS23050810001"_s));
  // The number exists, but the unknown kind is enough for a false answer.
  EXPECT_FALSE(documentHeaderExists(u"nosuch"_s, u"CJ23050610001"_s));
  // A number with a quote is bound, not spliced into the statement.
  Report q;
  // Pasted between quotes in a condition, this text would close the string and add a clause that
  // is true for every row, so a date would appear. As a bound value it is just a number that no
  // document has.
  EXPECT_FALSE(setDocumentPrintVariables(q, u"CJ' or '1'='1"_s, u"cgjh"_s));
  EXPECT_EQ(q.variable(u"jhDate"_s), u""_s);
}

TEST_P(PrintVarsTest, DeletedStaffWarehouseAndSupplierStillPrintTheHeader) {
  // The documents below refer to these rows by code 900001. If the header query demanded a match
  // in one of these tables, the whole document would vanish; the test requires that only the
  // looked-up names become empty.
  exec(u"delete from jxc_user where u_sn='900001'"_s);
  exec(u"delete from jxc_ckxx where ck_sn='900001'"_s);
  exec(u"delete from jxc_ghsxx where ghs_sn='900001'"_s);
  exec(u"delete from jxc_dept where de_sn='900001'"_s);
  // Each entry holds a kind, a number, a variable that does not depend on the deleted rows, and
  // its value.
  const std::vector<std::tuple<QString, QString, QString, QString>> cases = {
      {u"cgjh"_s, u"CJ23050610001"_s, u"Note"_s, u"月底结清"_s},  {u"cgth"_s, u"CT23050610001"_s, u"Note"_s, u"质量问题"_s},
      {u"cgd"_s, u"CD23050610001"_s, u"Note"_s, u"急单"_s},       {u"spxs"_s, u"XS23050610001"_s, u"Note"_s, u"送货上门"_s},
      {u"kcdb"_s, u"DB23050610001"_s, u"Note"_s, u"补货"_s},      {u"spbs"_s, u"BS23050610001"_s, u"dNote"_s, u"破损"_s},
      {u"spcf"_s, u"CF23050610001"_s, u"cfNote"_s, u"拆箱"_s},    {u"khjh"_s, u"JH23050610001"_s, u"Note"_s, u"试用"_s},
      {u"JG"_s, u"JG23050610001"_s, u"zsl"_s, u"15"_s},          {u"LY"_s, u"LT23050610001"_s, u"Note"_s, u"余料退回"_s},
      {u"WF"_s, u"WF23050610001"_s, u"zfy"_s, u"105"_s},         {u"plan"_s, u"PL23050610001"_s, u"tDdh"_s, u"DD2023"_s},
  };
  for (const auto& [kind, number, variable, value] : cases) {
    SCOPED_TRACE(kind.toStdString());
    Report r;
    EXPECT_TRUE(setDocumentPrintVariables(r, number, kind));
    EXPECT_EQ(r.variable(variable), value);
    // All twelve documents were stored with the deleted operator 900001.
    EXPECT_EQ(r.variable(u"uName"_s), u""_s);
    // The loan and the order name the second warehouse, which is still there.
    const bool secondWarehouse = kind == u"khjh"_s || kind == u"cgd"_s;
    // Not asked of a kind that does not set this variable. The Report is new in each pass, so a
    // name present here was set by the call.
    if (r.hasVariable(u"ckName"_s)) {
      EXPECT_EQ(r.variable(u"ckName"_s), secondWarehouse ? u"二号仓"_s : u""_s);
    }
    if (r.hasVariable(u"ghsName"_s)) {
      EXPECT_EQ(r.variable(u"ghsName"_s), u""_s);
    }
  }
}

// Tests the two balances printed on a customer's document: khqk is the balance without this
// document and ljqkje the balance with it. The ledger may or may not already contain the document,
// depending on its status and settlement mode, so the code has to add or subtract its effect
// accordingly.
TEST_P(PrintVarsTest, ReceivableBalanceWithoutAndWithTheDocument) {
  // status, settlement mode, ledger balance now → khqk, ljqkje for payable 300, received 100.
  struct Case {
    int status;
    int mode;
    double ledger;
    const char* khqk;
    const char* ljqkje;
  };
  // The document's effect is 300 - 100 = 200. In the first row the ledger lacks it, so 500 + 200 =
  // 700 is the balance with it. In the second the ledger has it, so 700 - 200 = 500 is the balance
  // without it. With mode 0 the effect counts as zero and both figures equal the ledger.
  const Case cases[] = {
      {0, 1, 500, "500", "700"},  // unchecked, booked to the receivable: its effect is added
      {1, 1, 700, "500", "700"},  // checked (the posting moved the ledger to 700): taken out again
      {0, 0, 500, "500", "500"},  // settled by the amount received: the ledger never moves
      {1, 0, 500, "500", "500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.status << "/" << c.mode);
    // Nothing is posted in this test, so the balance that a posting would have left is written
    // into the ledger row directly.
    exec(u"update jxc_ysyfk set k_ljje=? where k_ghskh='900001'"_s, {c.ledger});
    exec(u"update jxc_lsxsd set ls_status=?,ls_jsfs=? where gl_djh='XS23050610001'"_s, {c.status, c.mode});
    // The exchange was stored with 50 due and 50 received, which has no effect on the balance. It
    // gets the sale's 300 and 100 so that one pair of expected values serves both kinds.
    exec(u"update jxc_xshhd set ls_status=?,ls_jsfs=?,ls_yfje=300,ls_sfje=100 where gl_djh='XH23050610001'"_s,
         {c.status, c.mode});
    for (const auto& [kind, number] : {std::pair{u"spxs"_s, u"XS23050610001"_s}, std::pair{u"xshh"_s, u"XH23050610001"_s}}) {
      Report r;
      setDocumentPrintVariables(r, number, kind);
      EXPECT_EQ(r.variable(u"khqk"_s).toStdString(), c.khqk) << kind.toStdString();
      EXPECT_EQ(r.variable(u"ljqkje"_s).toStdString(), c.ljqkje) << kind.toStdString();
    }
    // An order never moves the ledger: both are the current balance, checked or not.
    exec(u"update jxc_xsd set ls_status=?,ls_jsfs=? where gl_djh='XD23050610001'"_s, {c.status, c.mode});
    Report order;
    setDocumentPrintVariables(order, u"XD23050610001"_s, u"spdd"_s);
    EXPECT_EQ(order.variable(u"khqk"_s), order.variable(u"ljqkje"_s));
    // Compared as a number because the case holds a double; 500 and 700 are represented exactly.
    EXPECT_EQ(order.variable(u"khqk"_s).toDouble(), c.ledger);
  }
  // A customer without ledger rows owes 0.
  exec(u"delete from jxc_ysyfk"_s);
  Report r;
  setDocumentPrintVariables(r, u"XS23050610001"_s, u"spxs"_s);
  // The loop left the sale at mode 0, so its own 200 does not enter into this zero.
  EXPECT_EQ(r.variable(u"khqk"_s), u"0"_s);
}

TEST_P(PrintVarsTest, SalesLineTotalInCapitalsHasTwoDecimalsWithoutLeadingZero) {
  // Only the lines go; the header keeps its 300. The variable yf2 must therefore follow the sum of
  // the lines and not the header's amount.
  exec(u"delete from jxc_lsxssp"_s);
  Report none;
  setDocumentPrintVariables(none, u"XS23050610001"_s, u"spxs"_s);
  // The sum over no lines reaches the conversion as .00 and not as an empty string.
  EXPECT_EQ(none.variable(u"yf2"_s), amountInCapitals(u".00"_s));
  insert("jxc_lsxssp", {{"gl_djh", "XS23050610001"}, {"g_sn", "G001"}, {"ls_je", 0.5}, {"ls_dzl", 1}});
  Report half;
  setDocumentPrintVariables(half, u"XS23050610001"_s, u"spxs"_s);
  EXPECT_EQ(half.variable(u"yf2"_s), amountInCapitals(u".50"_s));
  // Spelled out as well, because the check above only compares one result of amountInCapitals with
  // another.
  EXPECT_EQ(half.variable(u"yf2"_s), u"伍角"_s);
}

// The receipt finds its order through gl_djh2. Operator, department and supplier are stored with
// the order, so they become empty without it, while number, warehouse and date are stored with the
// receipt and must still print.
TEST_P(PrintVarsTest, UnpairedOutsourcingReceiptStillPrintsItsOwnPart) {
  exec(u"delete from jxc_wfjgd"_s);
  Report r;
  EXPECT_TRUE(setDocumentPrintVariables(r, u"WS23050810001"_s, u"WS"_s));
  EXPECT_EQ(r.variable(u"gldjh"_s), u"WS23050810001"_s);
  EXPECT_EQ(r.variable(u"ckName"_s), u"二号仓"_s);
  EXPECT_EQ(r.variable(u"jhDate"_s), u"2023-05-08"_s);
  EXPECT_EQ(r.variable(u"uName"_s), u""_s);
  EXPECT_EQ(r.variable(u"de_name"_s), u""_s);
  EXPECT_EQ(r.variable(u"ghsName"_s), u""_s);
  // Totals of an outsourcing order without lines are empty.
  Report order;
  // The rows of jxc_wfjgd carry header and line data together, so deleting them removes the
  // document itself and the result is false.
  EXPECT_FALSE(setDocumentPrintVariables(order, u"WF23050610001"_s, u"WF"_s));
  EXPECT_EQ(order.variable(u"zsl"_s), u""_s);
  // The requested number is set even though no row was found for it.
  EXPECT_EQ(order.variable(u"gldjh"_s), u"WF23050610001"_s);
}

TEST_P(PrintVarsTest, TransferIsValuedAtSalePricesWhateverItsCost) {
  // 2 × 15 + 1 × 10 at the sale prices the lines print, although the lines carry costs 7 and 4
  // and the goods' preset sale prices are none today.
  exec(u"update jxc_goods set g_sj=0"_s);
  Report r;
  setDocumentPrintVariables(r, u"DB23050610001"_s, u"kcdb"_s);
  // Still 30 + 10 = 40: the prices come from the transfer lines, so setting the goods' prices to
  // zero changes nothing. Summing the costs would have given 2 × 7 + 1 × 4 = 18.
  EXPECT_EQ(r.variable(u"yf"_s), u"肆拾元整"_s);
  exec(u"delete from jxc_dbsp"_s);
  Report empty;
  setDocumentPrintVariables(empty, u"DB23050610001"_s, u"kcdb"_s);
  // Without lines the total is an empty string, unlike the sales line total, which becomes .00.
  EXPECT_EQ(empty.variable(u"yf"_s), amountInCapitals(QString()));
}

}  // namespace
