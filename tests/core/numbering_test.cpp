/*
 * Checks how master codes, document numbers, goods class codes and goods codes are handed out by
 * storing rows, asking for the next value and comparing the text returned. The next value is
 * derived from what the tables hold, so most tests clear or set up the relevant rows first. A
 * document number is a two-letter prefix, the day as yyMMdd and a five-digit serial starting at
 * 10001. The docnumber helpers are run in C++ and as SQL fragments over the same stored numbers.
 * Calls that pass no date expect the current day to be 2023-05-06.
 */
#include "core/errors.h"
#include "core/numbering.h"
#include "coretest.h"

using namespace Qt::StringLiterals;

class NumberingTest : public CoreDbTest {};
VERINTO_ENGINES(NumberingTest);

TEST_P(NumberingTest, MasterCodesStartAt100001AndSkipOddShapes) {
  // The first code, 100001, is expected only from an empty table, so existing rows must go first.
  exec(u"delete from jxc_dw"_s);
  EXPECT_EQ(nextMasterCode(u"jxc_dw"_s, u"dw_sn"_s), u"100001"_s);
  // Stores 100001 to 100007, so the next code is the largest plus one, 100008.
  for (int i = 1; i <= 7; ++i) exec(u"insert into jxc_dw (dw_sn,dw_name) values (?,'u')"_s, {QString::number(100000 + i)});
  EXPECT_EQ(nextMasterCode(u"jxc_dw"_s, u"dw_sn"_s), u"100008"_s);
  // Codes of another shape (letters, seven digits, short, leading zero) are not counted.
  for (const char* odd : {"ABCDEF", "1000099", "99", "0999999", "10001A", "099999"})
    exec(u"insert into jxc_dw (dw_sn,dw_name) values (?,'odd')"_s, {QString::fromLatin1(odd)});
  // The answer must not move. Compared as numbers, 0999999 and 1000099 would beat 100007, and
  // compared as text so would 99 and ABCDEF, so a plain maximum of either sort would fail here.
  EXPECT_EQ(nextMasterCode(u"jxc_dw"_s, u"dw_sn"_s), u"100008"_s);
}

TEST_P(NumberingTest, MasterCodePast999999IsRefused) {
  exec(u"delete from jxc_dw"_s);
  exec(u"insert into jxc_dw (dw_sn,dw_name) values ('999998','u')"_s);
  // The last six-digit code is still given: 999998 + 1 = 999999.
  EXPECT_EQ(nextMasterCode(u"jxc_dw"_s, u"dw_sn"_s), u"999999"_s);
  exec(u"insert into jxc_dw (dw_sn,dw_name) values ('999999','u')"_s);
  // The exception is caught by hand rather than with EXPECT_THROW because its message is inspected
  // as well.
  try {
    nextMasterCode(u"jxc_dw"_s, u"dw_sn"_s);
    FAIL() << "no refusal";
  } catch (const CoreError& e) {
    // The message has to name the limit, so a CoreError raised for some other reason does not
    // pass.
    EXPECT_TRUE(e.message().contains(u"999999"_s)) << e.message().toStdString();
  }
}

// The table passed in is not the only place searched. A number of the same prefix and day found in
// staging, till, batch, piece, ledger, expense or journal rows also pushes the serial up.
TEST_P(NumberingTest, DocumentNumbersByPrefixDayAndExtraTables) {
  struct Row {
    const char* table;
    const char* number;
  };
  // Each case stores its rows, asks once and compares. In "odd serial skipped", CJ2305061000X has
  // a letter in its serial and CJ230506999999 is one character too long, so 10004 is the largest
  // and 10005 follows. A serial of 00005 does not lead to 00006; the count starts at 10001. The
  // two "XT till returns" cases differ only in the call: the till row counts when no date is
  // passed, but not when the same day is passed as a date.
  struct Case {
    const char* label;
    std::vector<Row> stored;
    const char* table;
    const char* prefix;
    const char* date;  // "" = today through nextDocNumber
    const char* expected;
  } cases[] = {
      {"first of the day", {}, "jxc_jhsp", "CJ", "2023-05-06 14:30", "CJ23050610001"},
      {"first of today", {}, "jxc_jhsp", "CJ", "", "CJ23050610001"},
      {"next after existing", {{"jxc_jhsp", "CJ23050610003"}, {"jxc_jhsp", "CJ23050610002"}}, "jxc_jhsp", "CJ",
       "2023-05-06 14:30", "CJ23050610004"},
      {"today after existing", {{"jxc_jhsp", "CJ23050610003"}}, "jxc_jhsp", "CJ", "", "CJ23050610004"},
      {"other day unaffected", {{"jxc_jhsp", "CJ23050610003"}}, "jxc_jhsp", "CJ", "2023-05-07", "CJ23050710001"},
      {"other prefix unaffected", {{"jxc_jhsp", "CT23050610009"}}, "jxc_jhsp", "CJ", "2023-05-06", "CJ23050610001"},
      {"short number ignored", {{"jxc_jhsp", "CJ230506"}}, "jxc_jhsp", "CJ", "2023-05-06", "CJ23050610001"},
      {"serial below 10000", {{"jxc_jhsp", "CJ23050600005"}}, "jxc_jhsp", "CJ", "2023-05-06", "CJ23050610001"},
      {"odd serial skipped",
       {{"jxc_jhsp", "CJ23050610004"}, {"jxc_jhsp", "CJ2305061000X"}, {"jxc_jhsp", "CJ230506999999"}},
       "jxc_jhsp", "CJ", "2023-05-06", "CJ23050610005"},
      {"lower-case and short numbers of the day ignored",
       {{"jxc_jhsp", "CJ23050610002"}, {"jxc_jhsp", "cj23050610009"}, {"jxc_jhsp", "CJ2305069"}}, "jxc_jhsp", "CJ",
       "2023-05-06", "CJ23050610003"},
      {"XS takes the staging table", {{"jxc_lsxssp", "XS23050610002"}, {"jxc_lsxssptemp", "XS23050610007"}},
       "jxc_lsxssp", "XS", "2023-05-06", "XS23050610008"},
      {"XS takes the till lines", {{"jxc_posxssp", "XS23050610011"}}, "jxc_lsxssp", "XS", "", "XS23050610012"},
      {"XT till returns today", {{"jxc_posthsp", "XT23050610020"}}, "jxc_xsthsp", "XT", "", "XT23050610021"},
      {"XT till returns not for a date", {{"jxc_posthsp", "XT23050610020"}}, "jxc_xsthsp", "XT", "2023-05-06",
       "XT23050610001"},
      {"YF documents", {{"jxc_ysyfk_dj", "YF23050610030"}}, "jxc_ysyfk", "YF", "2023-05-06", "YF23050610031"},
      {"FK documents", {{"jxc_ysyfk_dj", "FK23050610030"}}, "jxc_ysyfk", "FK", "2023-05-06", "FK23050610031"},
      {"YS documents", {{"jxc_ysyfk_dj", "YS23050610030"}}, "jxc_ysyfk", "YS", "2023-05-06", "YS23050610031"},
      {"SK documents", {{"jxc_ysyfk_dj", "SK23050610030"}}, "jxc_ysyfk", "SK", "", "SK23050610031"},
      // Whatever a remaining row carries is taken, whichever table it is in (a settlement
      // keeps batches, pieces and money rows of documents it deleted).
      {"a money row's number counts", {{"jxc_ysyfk_dj", "CJ23050610030"}}, "jxc_jhsp", "CJ", "", "CJ23050610031"},
      {"a kept batch's number counts", {{"jxc_rklist", "CJ23050610005"}}, "jxc_jhsp", "CJ", "2023-05-06",
       "CJ23050610006"},
      {"a kept piece's number counts", {{"jxc_cklist", "XS23050610004"}}, "jxc_lsxssp", "XS", "2023-05-06",
       "XS23050610005"},
      {"a ledger row's number counts", {{"jxc_goodslist", "DB23050610002"}}, "jxc_dbsp", "DB", "2023-05-06",
       "DB23050610003"},
      {"an expense row's number counts", {{"jxc_yyfy", "PD23050610002"}}, "jxc_kcpdsp", "PD", "2023-05-06",
       "PD23050610003"},
      {"a journal row's number counts", {{"jxc_xjyh", "SK23050610050"}}, "jxc_ysyfk", "SK", "2023-05-06",
       "SK23050610051"},
      {"ledger number counts too", {{"jxc_ysyfk", "SK23050610040"}, {"jxc_ysyfk_dj", "SK23050610030"}}, "jxc_ysyfk",
       "SK", "", "SK23050610041"},
  };
  // Tables emptied before each case. A case that stores rows in a further table needs that table
  // added here, or its numbers would carry over into the cases after it.
  const QStringList tables = {"jxc_jhsp",     "jxc_lsxssp", "jxc_lsxssptemp", "jxc_posxssp", "jxc_xsthsp",
                              "jxc_posthsp",  "jxc_ysyfk",  "jxc_ysyfk_dj",   "jxc_rklist",  "jxc_cklist",
                              "jxc_goodslist", "jxc_yyfy",  "jxc_xjyh"};
  for (const auto& c : cases) {
    for (const QString& t : tables) exec(u"delete from "_s + t);
    // Only the number column is filled, since neither the search nor the expected result depends
    // on the others.
    for (const Row& r : c.stored)
      exec(u"insert into "_s + QString::fromLatin1(r.table) + u" (gl_djh) values (?)"_s, {QString::fromLatin1(r.number)});
    const QString table = QString::fromLatin1(c.table);
    const QString prefix = QString::fromLatin1(c.prefix);
    // An empty date selects the call that works on the current day; otherwise the date text goes
    // in as given, with or without a time of day.
    const QString got = QString::fromLatin1(c.date).isEmpty()
                            ? nextDocNumber(table, u"gl_djh"_s, prefix)
                            : nextDocNumberForDate(table, u"gl_djh"_s, prefix, QString::fromLatin1(c.date));
    EXPECT_EQ(got.toStdString(), c.expected) << c.label;
  }
}

// The serial has five digits, so 99999 is the last of a day. The next request must fail rather
// than widen the number or start again at 10001.
TEST_P(NumberingTest, SerialPast99999IsRefused) {
  exec(u"insert into jxc_jhsp (gl_djh) values ('CJ23050699998')"_s);
  EXPECT_EQ(nextDocNumber(u"jxc_jhsp"_s, u"gl_djh"_s, u"CJ"_s), u"CJ23050699999"_s);
  exec(u"insert into jxc_jhsp (gl_djh) values ('CJ23050699999')"_s);
  try {
    nextDocNumber(u"jxc_jhsp"_s, u"gl_djh"_s, u"CJ"_s);
    FAIL() << "no refusal";
  } catch (const CoreError& e) {
    EXPECT_TRUE(e.message().contains(u"99999"_s)) << e.message().toStdString();
  }
  // Another day is still open.
  EXPECT_EQ(nextDocNumberForDate(u"jxc_jhsp"_s, u"gl_djh"_s, u"CJ"_s, u"2023-05-07"_s), u"CJ23050710001"_s);
  // Text that is no date raises an error instead of falling back to the current day.
  EXPECT_THROW(nextDocNumberForDate(u"jxc_jhsp"_s, u"gl_djh"_s, u"CJ"_s, u"not a date"_s), CoreError);
}

// The number's parts as the helper reads them, and its SQL form on the same numbers: the
// settlement groups the numbers it removes by the SQL day prefix, the numbering by the C++
// one, so the two must agree on every stored shape.
TEST_P(NumberingTest, NumberShapeReadsTheSameInCodeAndSql) {
  // The columns are judged separately. CJ2305061000X has a readable day and the full length, but
  // its serial is not all digits, so it yields no day prefix. CJ23023110001 has 13 characters and
  // only digits after its letters, but 31 February is no day, so both prefix and day are empty.
  // CJ230506 still gives its day although no serial follows.
  struct Case {
    const char* number;
    const char* dayPrefix;  // "" = not of the whole shape
    const char* day;        // "" = carries no day
    // True for 13 characters (2 + 6 + 5), whatever they contain.
    bool wholeLength;
  } cases[] = {
      {"CJ23050610001", "CJ230506", "2023-05-06", true},
      {"XT24022999999", "XT240229", "2024-02-29", true},
      {"CJ2305061000X", "", "2023-05-06", true},
      {"CJ23023110001", "", "", true},
      {"CJ230506100010", "", "2023-05-06", false},
      {"CJ230506", "", "2023-05-06", false},
      {"CJ2305", "", "", false},
      {"", "", "", false},
  };
  exec(u"delete from jxc_jhsp"_s);
  for (const auto& c : cases) {
    const QString number = QString::fromLatin1(c.number);
    EXPECT_EQ(docnumber::dayPrefixOf(number).toStdString(), c.dayPrefix) << c.number;
    // An invalid QDate formats as an empty string, which is what the cases without a day expect.
    EXPECT_EQ(docnumber::dayOf(number).toString(u"yyyy-MM-dd"_s).toStdString(), c.day) << c.number;
    // Rows pile up through the loop, but the numbers differ from one another, so the count below
    // is 1 or 0 for the number just stored.
    exec(u"insert into jxc_jhsp (gl_djh) values (?)"_s, {number});
    EXPECT_EQ(cell(u"select count(*) from jxc_jhsp where gl_djh=? and "_s + docnumber::hasNumberLengthSql(u"gl_djh"_s),
                   {number})
                  .toInt(),
              c.wholeLength ? 1 : 0)
        << c.number;
    // The SQL prefix is compared with the first eight characters, not with c.dayPrefix: for
    // CJ2305061000X it is CJ230506, while dayPrefixOf gives an empty string. It is read only for
    // numbers of full length, so the length condition belongs in front of it in a query.
    if (c.wholeLength) {
      EXPECT_EQ(cell(u"select "_s + docnumber::dayPrefixSql(u"gl_djh"_s) + u" from jxc_jhsp where gl_djh=?"_s, {number}),
                number.left(8))
          << c.number;
    }
  }
  EXPECT_EQ(docnumber::prefixOf(u"XT24022999999"_s), u"XT"_s);
  // The highest number a day can hold, with serial 99999.
  EXPECT_EQ(docnumber::lastOfDay(u"CJ230506"_s), u"CJ23050699999"_s);
  // Taking a number apart and stepping on: serialOf removes the day prefix and leaves 10041, and
  // after puts 10042 behind the same prefix.
  EXPECT_EQ(docnumber::after(u"CJ230506"_s, docnumber::serialOf(u"CJ23050610041"_s, u"CJ230506"_s)), u"CJ23050610042"_s);
}

// The prefix a number names its kind by, in capitals, read alike in code and in SQL.
TEST_P(NumberingTest, PrefixReadsInCapitalsInCodeAndSql) {
  // Lower and mixed case come out in capitals, and a number shorter than two characters gives what
  // it has, so "C" stays "C" without padding or an error.
  const struct {
    const char* number;
    const char* prefix;
  } cases[] = {{"XT24022999999", "XT"}, {"cj23050610001", "CJ"}, {"Ly2305", "LY"}, {"C", "C"}};
  for (const auto& c : cases) {
    const QString number = QString::fromLatin1(c.number);
    EXPECT_EQ(docnumber::prefixOf(number).toStdString(), c.prefix) << c.number;
    exec(u"insert into jxc_jhsp (gl_djh) values (?)"_s, {number});
    EXPECT_EQ(cell(u"select "_s + docnumber::prefixSql(u"gl_djh"_s) + u" from jxc_jhsp where gl_djh=?"_s, {number})
                  .toStdString(),
              c.prefix)
        << c.number;
  }
}

// A number given for the tables of a kind is held by none of them, whatever else of the day
// they hold (numbers of other shapes and cases, the largest in another table than the one
// asked first): the renumbering takes it without testing it again.
TEST_P(NumberingTest, NumberForTablesIsHeldByNoneOfThem) {
  const QStringList tables = {u"jxc_jhsp"_s, u"jxc_thsp"_s};
  // The largest regular number of the day is CJ23050610007, in the second table, so 10008 is due.
  // The others would give a higher result if let in: a lower-case 10020, a 14-character number,
  // one with a blank inside. The last row belongs to the following day.
  const struct {
    const char* table;
    const char* number;
  } stored[] = {
      {"jxc_jhsp", "CJ23050610003"}, {"jxc_thsp", "CJ23050610007"}, {"jxc_jhsp", "CJ2305061000X"},
      {"jxc_thsp", "cj23050610020"}, {"jxc_jhsp", "CJ230506100300"}, {"jxc_thsp", "CJ230506 10040"},
      {"jxc_jhsp", "CJ23050710001"},
  };
  for (const QString& t : tables) exec(u"delete from "_s + t);
  for (const auto& r : stored)
    exec(u"insert into "_s + QString::fromLatin1(r.table) + u" (gl_djh) values (?)"_s, {QString::fromLatin1(r.number)});
  // This form takes the whole list of tables and no column name, and must look through all of them
  // before choosing.
  const QString given = nextDocNumberForDate(tables, u"CJ"_s, u"2023-05-06"_s);
  EXPECT_EQ(given, u"CJ23050610008"_s);
  for (const QString& t : tables)
    EXPECT_EQ(cell(u"select count(*) from "_s + t + u" where gl_djh=?"_s, {given}).toInt(), 0) << t.toStdString();
}

// isDocNumberTaken is given no operator, so whose lines are "own" comes from the session, where
// admin counts as the current one. The name is compared without regard to case: lines by admin and
// ADMIN leave the number free, and one line by zhang makes it taken. For XS numbers a row in the
// staging or till table takes the number even when it is admin's own, while a CJ number in the
// staging table is not considered.
TEST_P(NumberingTest, NumberTakenOnlyByAnotherOperator) {
  struct Row {
    const char* table;
    const char* number;
    const char* operatorName;
  };
  struct Case {
    const char* label;
    std::vector<Row> stored;
    const char* number;
    bool taken;
  } cases[] = {
      {"unused", {}, "CJ23050610001", false},
      {"own lines only", {{"jxc_jhsp", "CJ23050610001", "admin"}, {"jxc_jhsp", "CJ23050610001", "ADMIN"}},
       "CJ23050610001", false},
      {"own and a colleague's", {{"jxc_jhsp", "CJ23050610001", "admin"}, {"jxc_jhsp", "CJ23050610001", "zhang"}},
       "CJ23050610001", true},
      {"a colleague's", {{"jxc_jhsp", "CJ23050610001", "zhang"}}, "CJ23050610001", true},
      {"XS in the staging table", {{"jxc_lsxssptemp", "XS23050610001", "admin"}}, "XS23050610001", true},
      {"XS in the till lines", {{"jxc_posxssp", "XS23050610001", "admin"}}, "XS23050610001", true},
      {"CJ in the staging table", {{"jxc_lsxssptemp", "CJ23050610001", "zhang"}}, "CJ23050610001", false},
  };
  for (const auto& c : cases) {
    // Includes jxc_lsxssp, which no case fills, because the XS cases ask about it and a leftover
    // row there could decide the answer.
    for (const char* t : {"jxc_jhsp", "jxc_lsxssptemp", "jxc_posxssp", "jxc_lsxssp"})
      exec(u"delete from "_s + QString::fromLatin1(t));
    for (const Row& r : c.stored)
      exec(u"insert into "_s + QString::fromLatin1(r.table) + u" (gl_djh,a_name) values (?,?)"_s,
           {QString::fromLatin1(r.number), QString::fromLatin1(r.operatorName)});
    // The table asked about follows from the prefix, as the cases name only where rows are stored.
    const QString table = QString::fromLatin1(c.number).startsWith(u"XS"_s) ? u"jxc_lsxssp"_s : u"jxc_jhsp"_s;
    EXPECT_EQ(isDocNumberTaken(table, u"gl_djh"_s, QString::fromLatin1(c.number)), c.taken) << c.label;
  }
}

// The argument is the class's own key; its parent is found through gc_pid. A child's code is the
// parent's code plus three digits from 100, so the first class under 1000 gets 1000100. Classes
// under the root, which has no code, carry four digits.
TEST_P(NumberingTest, GoodsClassCodes) {
  // Seeded: root key 1 without a code, "默认类别" key 2 code "1000".
  exec(u"insert into jxc_goodsclass (gc_name,gc_key,gc_pid) values ('饮料',3,2)"_s);
  EXPECT_EQ(nextGoodsClassCode(u"3"_s), u"1000100"_s);
  // The code has to be on the row before the next sibling asks, since 1000101 is counted on from
  // it.
  exec(u"update jxc_goodsclass set gc_sn='1000100' where gc_key=3"_s);
  exec(u"insert into jxc_goodsclass (gc_name,gc_key,gc_pid) values ('果汁',4,2)"_s);
  EXPECT_EQ(nextGoodsClassCode(u"4"_s), u"1000101"_s);
  exec(u"insert into jxc_goodsclass (gc_name,gc_key,gc_pid) values ('食品',5,1)"_s);
  // The default class already holds 1000 on this level, so 1001 follows.
  EXPECT_EQ(nextGoodsClassCode(u"5"_s), u"1001"_s);

  // Completing a stored row writes its code, initials and key text.
  const qint64 id = cell(u"select id from jxc_goodsclass where gc_key=5"_s).toLongLong();
  // Finds the row by its id, not by gc_key. The code it stores is what lets the next class under
  // the root get 1002.
  completeGoodsClassRowById(id);
  EXPECT_EQ(cell(u"select gc_sn from jxc_goodsclass where id=?"_s, {id}), u"1001"_s);
  EXPECT_EQ(cell(u"select gc_jm from jxc_goodsclass where id=?"_s, {id}), u"SP"_s);
  EXPECT_EQ(cell(u"select gc_cid from jxc_goodsclass where id=?"_s, {id}), u"5"_s);
  {
    // The same through a query positioned on the row.
    exec(u"insert into jxc_goodsclass (gc_name,gc_key,gc_pid) values ('日用品',6,1)"_s);
    Query q(&dm().ADOConn);
    q.setSql(u"select * from jxc_goodsclass where gc_key=6"_s);
    q.open();
    // completeGoodsClassRow works on the row the query stands on, so the test stops here if there
    // is none.
    ASSERT_TRUE(q.next());
    completeGoodsClassRow(q);
    q.close();
    EXPECT_EQ(cell(u"select gc_sn from jxc_goodsclass where gc_key=6"_s), u"1002"_s);
    EXPECT_EQ(cell(u"select gc_jm from jxc_goodsclass where gc_key=6"_s), u"RYP"_s);
  }
  // A rename must bring the initials along, or a search by initials would still find the old name:
  // SP becomes LS.
  setGoodsClassNameById(id, u"零食"_s);
  EXPECT_EQ(cell(u"select gc_name from jxc_goodsclass where id=?"_s, {id}), u"零食"_s);
  EXPECT_EQ(cell(u"select gc_jm from jxc_goodsclass where id=?"_s, {id}), u"LS"_s);

  // A full level is refused rather than repeating a code.
  exec(u"update jxc_goodsclass set gc_sn='1000999' where gc_key=3"_s);
  // Class 4 shares its parent with class 3, which now ends in 999, the last three-digit suffix.
  EXPECT_THROW(nextGoodsClassCode(u"4"_s), CoreError);
  // No class has key 99, and that raises the same error type instead of returning an empty code.
  EXPECT_THROW(nextGoodsClassCode(u"99"_s), CoreError);
}

// New goods codes have eight digits: the prefix, then a serial filled up with zeros. When 30009999
// is reached, counting goes on under 3001, at 30010001 if that prefix is unused and at 30010006 if
// 30010005 exists. A code with a letter or with thirteen digits does not affect the result.
TEST_P(NumberingTest, GoodsCodes) {
  struct Case {
    const char* label;
    // The order matters: with 20000009 added before 20000003, the last one added sets the length,
    // but the largest of that length is counted on from, giving 20000010 and not 20000004.
    std::vector<const char*> stored;  // in the order added
    const char* prefix;
    const char* expected;
  } cases[] = {
      {"no goods under 200", {}, "2", "20000001"},
      {"after the last added", {"20000005", "20000007"}, "2", "20000008"},
      {"largest of the last one's length", {"20000009", "20000003"}, "2", "20000010"},
      {"new four-digit prefix", {}, "3000", "30000001"},
      {"runs into the next prefix", {"30009999"}, "3000", "30010001"},
      {"runs into a used prefix", {"30009999", "30010005"}, "3000", "30010006"},
      {"letters ignored", {"2000000A"}, "2", "20000001"},
      {"two-digit prefix", {}, "15", "15000001"},
      {"long codes", {"2000000000001"}, "2", "20000001"},
  };
  for (const auto& c : cases) {
    // The goods row coded 00000000 is left in place; the rest goes so that a case sees only its
    // own codes.
    exec(u"delete from jxc_goods where g_sn<>'00000000'"_s);
    for (const char* code : c.stored)
      exec(u"insert into jxc_goods (g_sn,g_name) values (?,'x')"_s, {QString::fromLatin1(code)});
    EXPECT_EQ(nextGoodsCode(QString::fromLatin1(c.prefix)).toStdString(), c.expected) << c.label;
  }
}

TEST_P(NumberingTest, EnsureZoneAddsMissingRegionsOnly) {
  // Counts are compared with this starting value, so the test does not depend on how many regions
  // are seeded.
  const int before = count(u"jxc_zone"_s);
  // An empty name adds no region, and neither does the name of one that exists.
  ensureZone(u""_s);
  ensureZone(u"省会地区"_s);
  EXPECT_EQ(count(u"jxc_zone"_s), before);
  ensureZone(u"华东地区"_s);
  EXPECT_EQ(count(u"jxc_zone"_s), before + 1);
  EXPECT_EQ(cell(u"select z_jm from jxc_zone where z_name=?"_s, {u"华东地区"_s}), u"HDDQ"_s);
  // The new region continues the six-digit codes of those already stored.
  EXPECT_EQ(cell(u"select z_sn from jxc_zone where z_name=?"_s, {u"华东地区"_s}), u"100004"_s);
  // A region added this way does not become the default one.
  EXPECT_EQ(cell(u"select z_default from jxc_zone where z_name=?"_s, {u"华东地区"_s}), u"0"_s);
}
