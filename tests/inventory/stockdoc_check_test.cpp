// What every stock document's check guarantees, for transfers (DB), losses (BS) and
// overflows (BY) alike: a failure at any statement leaves nothing, a shortage is refused or
// asked by cost method and setting, a vanished document posts nothing and says so, check-all
// goes on after a refusal, and random documents among receipts and sales keep the books whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "cancelbooks.h"
#include "core/bookslinks.h"
#include "core/goodsledger.h"
#include "core/rounding.h"
#include "documents/batchactions.h"
#include "lossfixture.h"

namespace stockdoc_check_tests {

using namespace testing_support;
using namespace transfertest;
using Status = docs::ActionResult::Status;

class StockDocCheck : public LossTest {
 protected:
  // A saved stock document of the kind: a transfer from the main warehouse to the second one,
  // or a loss or overflow in the main warehouse.
  static QString storeOf(const char* prefix, const std::vector<TLine>& lines) {
    if (QLatin1String(prefix) == QLatin1String("DB")) return storeTransfer(lines);
    std::vector<losstest::LLine> l;
    for (const TLine& t : lines) l.push_back({t.goods, t.qty, t.price, t.lotDoc, t.lotKey});
    return storeLossDoc(QLatin1String(prefix) == QLatin1String("BS"), l);
  }
};

const char* const kStockKinds[] = {"DB", "BS", "BY"};
// The kinds that take goods out of the main warehouse (and so can be short).
const char* const kOutgoingKinds[] = {"DB", "BS"};

TEST_P(StockDocCheck, AFailureAtAnyStatementLeavesNothing) {
  for (int method : {0, 1}) {
    for (const char* prefix : kStockKinds) {
      SCOPED_TRACE(testing::Message() << method << prefix);
      costMethod(method);
      receive("G1", 10, 10);
      receive("G2", 2, 4);
      const QString n = storeOf(prefix, {{"G1", 3, 10}, {"G2", 1, 4}});
      const QString before = stockBooks();
      cancelbooks::expectEveryFailedStatementLeavesNothing(*docs::kindByPrefix(n.left(2)), n, &stockBooks);
      EXPECT_NE(stockBooks(), before);
    }
  }
}

struct StockShortageCase {
  int method;
  bool negativeAllowed;
  bool accepted;
  Status expected;
};

TEST_P(StockDocCheck, ShortageByCostMethodAndSetting) {
  const StockShortageCase cases[] = {
      {0, false, false, Status::Refused}, {0, true, false, Status::Refused}, {0, true, true, Status::Posted},
      {1, false, false, Status::Refused}, {1, false, true, Status::Refused}, {1, true, true, Status::Posted},
  };
  for (const char* prefix : kOutgoingKinds) {
    for (const StockShortageCase& c : cases) {
      SCOPED_TRACE(testing::Message() << prefix << c.method << c.negativeAllowed << c.accepted);
      costMethod(c.method);
      setSetting("cs_kc", c.negativeAllowed ? 1 : 0);
      books::exec("delete from jxc_kcsp where g_sn='G2'");
      books::exec("delete from jxc_rklist where g_sn='G2'");
      receive("G2", 2, 4);
      const QString n = storeOf(prefix, {{"G2", 5, 4}});
      const QString before = stockBooks();
      const docs::Prepared p = docs::prepareCheck(docs::kind(prefix), n);
      EXPECT_EQ(p.refused(), !c.negativeAllowed);
      EXPECT_EQ(p.questions.size(), c.negativeAllowed ? 1 : 0);
      const QString said = p.refusal + p.questions.join("");
      EXPECT_TRUE(said.contains("G2")) << said.toStdString();
      EXPECT_EQ(said.contains("批次"), c.method == 1);
      const docs::ActionResult r = checkStockDoc(n, c.accepted);
      EXPECT_EQ(r.status, c.expected) << r.message.toStdString();
      if (c.expected != Status::Posted) {
        EXPECT_EQ(stockBooks(), before);
        continue;
      }
      EXPECT_DOUBLE_EQ(stock("G2", kMain), -3);
      if (c.method == 1) {
        // The quantity no batch covers is recorded as a shortfall, never dropped.
        EXPECT_DOUBLE_EQ(num("select sum(gl_sl) from jxc_cklist where gl_djh=?", {n}), 5);
        EXPECT_DOUBLE_EQ(num("select sum(gl_sl) from jxc_cklist where gl_djh=? and coalesce(gl_djh2,'')=''", {n}), 3);
      }
      ASSERT_EQ(cancelChecked(n).status, Status::Cancelled);
    }
  }
}

TEST_P(StockDocCheck, AVanishedDocumentPostsNothingAndACheckedOneIsPostedOnce) {
  costMethod(0);
  receive("G1", 10, 10);
  for (const char* prefix : kStockKinds) {
    SCOPED_TRACE(prefix);
    const docs::DocumentKind& k = docs::kind(prefix);
    // The header deleted by another operator meanwhile: nothing is posted, and it is said.
    const QString n = storeOf(prefix, {{"G1", 3, 10}});
    books::exec("delete from " + k.header() + " where gl_djh=?", {n});
    const QString before = stockBooks();
    const docs::ActionResult r = checkStockDoc(n);
    EXPECT_EQ(r.status, Status::Refused);
    EXPECT_TRUE(r.message.contains(n)) << r.message.toStdString();
    EXPECT_EQ(stockBooks(), before);
    // Deleted whole: nothing to post (the loss check says so itself; the screens and the
    // check-all say it of a transfer), and nothing is written.
    books::exec("delete from " + k.lines() + " where gl_djh=?", {n});
    const docs::ActionResult gone = checkStockDoc(n);
    if (QLatin1String(prefix) == QLatin1String("DB")) {
      EXPECT_EQ(gone.status, Status::NoLines);
    } else {
      EXPECT_EQ(gone.status, Status::Refused);
      EXPECT_EQ(gone.message, documents::vanishedHeaderMessage(n));
    }
    EXPECT_EQ(stockBooks(), before);
    const documents::BatchSummary walk = documents::checkAll(k, {n});
    ASSERT_EQ(walk.refusals.size(), 1u);
    EXPECT_EQ(walk.refusals[0].result.message, documents::vanishedHeaderMessage(n));
    // Checking a checked document again changes nothing.
    const QString m = storeOf(prefix, {{"G1", 1, 10}});
    expectPosted(checkStockDoc(m));
    const QString checked = stockBooks();
    EXPECT_EQ(checkStockDoc(m).status, Status::AlreadyChecked);
    EXPECT_EQ(stockBooks(), checked);
  }
}

TEST_P(StockDocCheck, CheckAllGoesOnAfterARefusal) {
  costMethod(0);
  for (const char* prefix : kOutgoingKinds) {
    SCOPED_TRACE(prefix);
    books::exec("delete from jxc_kcsp");
    books::exec("update jxc_goods set g_kc=0");
    receive("G1", 10, 10);
    receive("G2", 1, 4);
    const QString a = storeOf(prefix, {{"G1", 2, 10}});
    const QString b = storeOf(prefix, {{"G2", 5, 4}});
    const QString c = storeOf(prefix, {{"G1", 3, 10}});
    const documents::BatchSummary s = documents::checkAll(docs::kind(prefix), {a, b, c});
    EXPECT_EQ(s.done, 2);
    ASSERT_EQ(s.refusals.size(), 1u);
    EXPECT_EQ(s.refusals[0].number, b);
    EXPECT_TRUE(s.refusals[0].result.message.contains("G2"));
    const docs::DocumentKind& k = docs::kind(prefix);
    EXPECT_EQ(count("select count(*) from " + k.header() + " where " + k.status() + "=1"), 2);
    EXPECT_DOUBLE_EQ(stock("G1", kMain), 5);
  }
}

// "审核全部" asks each short document's question as its single check asks it, under either
// cost method: "Yes" posts the document, "No" leaves it pending and counts it as declined;
// without negative stock the shortage is a refusal and nothing is asked.
TEST_P(StockDocCheck, CheckAllAsksEachDocumentsQuestion) {
  const std::vector<std::vector<bool>> answerSets = {{true, true, true}, {false, false, false}, {true, false, true}};
  int goodsNo = 0;
  for (const char* prefix : {"XS", "CT", "DB", "BS"}) {
    const docs::DocumentKind& k = docs::kind(prefix);
    for (int method : {0, 1}) {
      // A purchase return under FIFO names its batch and so is never short of one.
      if (method == 1 && QLatin1String(prefix) == QLatin1String("CT")) continue;
      for (int negativeAllowed : {0, 1}) {
        for (const std::vector<bool>& answers : answerSets) {
          SCOPED_TRACE(testing::Message() << prefix << " method " << method << " cs_kc " << negativeAllowed << " answers "
                                          << answers[0] << answers[1] << answers[2]);
          costMethod(method);
          setSetting("cs_kc", negativeAllowed);
          // Each document short of a goods of its own, so that each is asked whatever the
          // others did.
          QStringList goods;
          QStringList numbers;
          for (int i = 0; i < 3; ++i) {
            goods << QStringLiteral("Q%1").arg(++goodsNo);
            addGoods(goods.last(), QStringLiteral("短缺品"), 10, 10);
            receive(goods.last(), 4, 10);
            if (QLatin1String(prefix) == QLatin1String("XS") || QLatin1String(prefix) == QLatin1String("CT")) {
              DocHeader h;
              h.date = QStringLiteral("2023-05-06");
              h.warehouse = kMain;
              const DocLine line{goods.last(), 5, 10};
              numbers << (QLatin1String(prefix) == QLatin1String("XS") ? storeSale(h, {line}) : storePurchaseReturn(h, {line}));
            } else {
              numbers << storeOf(prefix, {{goods.last(), 5, 10}});
            }
          }
          const docs::Prepared single = docs::prepareCheck(k, numbers.first());
          QStringList asked;
          const documents::BatchSummary s = documents::checkAll(k, numbers, [&](const QString& q) {
            asked << q;
            return answers.at(size_t(asked.size() - 1));
          });
          EXPECT_EQ(s.total, 3);
          if (negativeAllowed == 0) {
            ASSERT_TRUE(single.refused());
            EXPECT_TRUE(asked.isEmpty());
            EXPECT_EQ(s.done, 0);
            ASSERT_EQ(s.refusals.size(), 3u);
            EXPECT_EQ(s.refusals[0].result.message, single.refusal);
            for (const QString& n : numbers)
              EXPECT_EQ(count("select count(*) from " + k.header() + " where gl_djh=? and " + k.status() + "=1", {n}), 0);
          } else {
            ASSERT_EQ(single.questions.size(), 1);
            ASSERT_EQ(asked.size(), 3);
            EXPECT_EQ(asked.first(), single.questions.first());
            const int yes = int(std::count(answers.begin(), answers.end(), true));
            EXPECT_EQ(s.done, yes);
            EXPECT_EQ(s.declined, 3 - yes);
            EXPECT_TRUE(s.refusals.empty()) << documents::refusalReport(s).toStdString();
            for (int i = 0; i < 3; ++i)
              EXPECT_EQ(count("select count(*) from " + k.header() + " where gl_djh=? and " + k.status() + "=1",
                              {numbers.at(i)}),
                        answers.at(size_t(i)) ? 1 : 0)
                  << i;
          }
          // Goods of earlier cases made under the other cost method have no batches to agree with,
          // and under FIFO a document let below zero leaves the book stock under its batches.
          QStringList violations;
          const bool belowZeroUnderFifo = method == 1 && negativeAllowed == 1;
          for (const QString& v : belowZeroUnderFifo ? QStringList() : booksViolations())
            for (const QString& g : goods)
              if (v.contains(QStringLiteral("商品") + g + QStringLiteral("仓库"))) violations << v;
          EXPECT_TRUE(violations.isEmpty()) << violations.join('\n').toStdString();
        }
      }
    }
  }
}

// Under FIFO a goods whose batches were all drawn is short like one never received: the next
// sale, transfer or loss of it is refused without negative stock and asked with it.
TEST_P(StockDocCheck, UsedUpBatchesLeaveTheGoodsShort) {
  costMethod(1);
  int goodsNo = 0;
  for (const char* prefix : {"XS", "DB", "BS"}) {
    for (int negativeAllowed : {0, 1}) {
      SCOPED_TRACE(testing::Message() << prefix << " cs_kc " << negativeAllowed);
      setSetting("cs_kc", negativeAllowed);
      const QString goods = QStringLiteral("U%1").arg(++goodsNo);
      addGoods(goods, QStringLiteral("用完品"), 10, 10);
      receive(goods, 4, 10);
      const auto outOf = [&](double qty) {
        if (QLatin1String(prefix) != QLatin1String("XS")) return storeOf(prefix, {{goods, qty, 10}});
        DocHeader h;
        h.date = QStringLiteral("2023-05-06");
        h.warehouse = kMain;
        return storeSale(h, {DocLine{goods, qty, 10}});
      };
      const docs::DocumentKind& k = docs::kind(prefix);
      ASSERT_TRUE(docs::runCheck(k, outOf(4), {}).posted());
      const docs::Prepared next = docs::prepareCheck(k, outOf(1));
      if (negativeAllowed == 0) {
        EXPECT_TRUE(next.refusal.contains(QStringLiteral("用完品（") + goods + QStringLiteral("）”：不能"))) << next.refusal.toStdString();
      } else {
        ASSERT_EQ(next.questions.size(), 1);
        EXPECT_TRUE(next.questions.first().contains(QStringLiteral("用完品（") + goods + QStringLiteral("）”："))) << next.questions.first().toStdString();
      }
    }
  }
}

// Every row a check walks is one walk step from the row before it in its ledger (the first
// row of a ledger from nothing, at the goods' average cost before the check): the document's
// rows, whether dated after every row of their ledgers or not, and the later rows a back-dated
// one walks again.  "" when they all are, else the first row that is not.
std::string walkBreak(const QString& number, const QHash<QString, double>& averageBefore) {
  books::WalkSettings ws;
  ws.costMethod = books::setting(QStringLiteral("cs_cs032"));
  ws.moneyDecimals = books::moneyDecimals();
  ws.qtyDecimals = books::qtyDecimals();
  ws.totalDecimals = books::totalDecimals();
  const books::Rows r = books::select(
      "select g_sn,ck_sn,id,gl_flag,gl_sl,gl_je,gl_dj,gl_zcb,gl_sqsl,gl_sqje,gl_pjjj,gl_kc,gl_kczje,gl_djh from "
      "jxc_goodslist where g_sn<>'00000000' order by g_sn,ck_sn,gl_kdrq,id");
  const auto fmt = [](double v) { return QString::number(v, 'f', 8); };
  bool walking = false;
  books::WalkState st;
  for (int i = 0; i < r.size(); ++i) {
    const bool first = i == 0 || r.str(i, 0) != r.str(i - 1, 0) || r.str(i, 1) != r.str(i - 1, 1);
    if (first) walking = false;
    if (!walking && r.str(i, 13) == number) {
      walking = true;
      st = first ? books::WalkState{0, 0, averageBefore.value(r.str(i, 0))}
                 : books::WalkState{r.num(i - 1, 11), r.num(i - 1, 12), r.num(i - 1, 10)};
    }
    if (!walking) continue;
    const QString expected = QStringList{fmt(round8(st.q)), fmt(round8(st.v))}.join(' ');
    books::walkStep(st, r.str(i, 3), r.num(i, 4), r.num(i, 5), r.num(i, 6), r.num(i, 7), ws);
    const QString want = expected + ' ' + QStringList{fmt(round8(st.p)), fmt(round8(st.q)), fmt(round8(st.v))}.join(' ');
    const QString stored = QStringList{fmt(r.num(i, 8)), fmt(r.num(i, 9)), fmt(r.num(i, 10)), fmt(r.num(i, 11)),
                                       fmt(r.num(i, 12))}
                               .join(' ');
    if (stored != want)
      return QString(r.str(i, 0) + '/' + r.str(i, 1) + " row " + QString::number(r.integer(i, 2)) + ": " + stored +
                     "  vs  " + want)
          .toStdString();
    st = books::WalkState{r.num(i, 11), r.num(i, 12), r.num(i, 10)};
  }
  return {};
}

TEST_P(StockDocCheck, EveryRowACheckWalksFollowsFromTheRowBefore) {
  struct Case {
    const char* name;
    std::function<QString()> store;  // receives what the case needs, answers the saved document
  };
  const Case cases[] = {
      {"a loss after earlier rows", [] { return storeOf("BS", {{"G1", 3, 10}}); }},
      {"a loss on the day of an earlier row, one goods on two lines",
       [] {
         receive("G1", 5, 12, kMain, "2023-05-06");
         return storeOf("BS", {{"G1", 1, 10}, {"G2", 2, 4}, {"G1", 2, 10}});
       }},
      {"an overflow into a warehouse the goods never was in",
       [] { return storeLossDoc(false, {{"G2", 2, 4.5}}, kSecond); }},
      {"a transfer", [] { return storeTransfer({{"G1", 2, 10}, {"G2", 1, 4}}); }},
      {"a loss before a later row",
       [] {
         receive("G1", 4, 11, kMain, "2023-05-20");
         return storeOf("BS", {{"G1", 1, 10}, {"G2", 1, 4}});
       }},
  };
  for (int method : {0, 1}) {
    costMethod(method);
    receive("G1", 20, 10);
    receive("G2", 20, 4);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << method << " " << c.name);
      const QString number = c.store();
      QHash<QString, double> averageBefore;
      for (const char* g : {"G1", "G2"})
        averageBefore.insert(g, num("select g_pjjj from jxc_goods where g_sn=?", {QString::fromLatin1(g)}));
      expectPosted(checkStockDoc(number));
      EXPECT_EQ(walkBreak(number, averageBefore), "");
      EXPECT_TRUE(booksViolations().isEmpty()) << booksViolations().join("\n").toStdString();
    }
    for (const char* t : {"jxc_goodslist", "jxc_rklist", "jxc_cklist", "jxc_kcsp"})
      dm().execSql(QStringLiteral("delete from ") + QLatin1String(t));
    dm().execSql("update jxc_goods set g_kc=0");
  }
}

// Random transfers between three warehouses, losses and overflows among receipts and sales
// keep the books whole.
class StockDocRandomBooks : public StockDocCheck {
 protected:
  void play(int method) {
    costMethod(method);
    setSetting("cs_kc", 0);
    if (count("select count(*) from jxc_ckxx where ck_sn='100003'") == 0) addWarehouse("100003", "三仓库");
    const QStringList warehouses{kMain, kSecond, "100003"};
    const QStringList goods{"G1", "G2"};
    std::mt19937 rng(20230506 + method);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    int transfers = 0, losses = 0;
    for (int i = 0; i < 60; ++i) {
      const QString g = goods[pick(2)];
      const QString w = warehouses[pick(3)];
      const QString day = QDate(2023, 5, 1).addDays(pick(6)).toString("yyyy-MM-dd");
      switch (pick(4)) {
        case 0:
          receive(g, 1 + pick(9), 1 + pick(20), w, day);
          break;
        case 1: {
          DocHeader h;
          h.date = day;
          h.warehouse = w;
          checkSale(storeSale(h, {{g, double(1 + pick(3)), 30}}), false);
          break;
        }
        case 2: {
          QString to = warehouses[pick(3)];
          if (to == w) to = warehouses[(warehouses.indexOf(w) + 1) % 3];
          const QString n = storeTransfer({{g, double(1 + pick(4)), double(1 + pick(15))}}, w, to, day + " 11:00");
          if (checkTransfer(n, false).posted()) ++transfers;
          break;
        }
        default: {
          const QString n =
              storeLossDoc(pick(2) == 0, {{g, double(1 + pick(4)), double(1 + pick(15))}}, w, day + " 11:00");
          if (checkStockDoc(n).posted()) ++losses;
        }
      }
    }
    EXPECT_GT(transfers, 3);
    EXPECT_GT(losses, 5);
    EXPECT_TRUE(booksViolations().isEmpty()) << booksViolations().join("\n").toStdString();
  }
};

TEST_P(StockDocRandomBooks, MovingAverage) { play(0); }
TEST_P(StockDocRandomBooks, Fifo) { play(1); }

VERINTO_ENGINES(StockDocRandomBooks);
VERINTO_ENGINES(StockDocCheck);

}  // namespace stockdoc_check_tests
