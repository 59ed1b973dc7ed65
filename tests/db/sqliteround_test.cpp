// round(x, n) on our SQLite connections answers in-process, and gives exactly what SQLite's
// own round() gives: the same double bit for bit, the same NULLs, for every kind of argument.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <optional>
#include <random>

#include "db/database.h"
#include "db/sqlitedirect.h"
#include "db/sqliteround.h"

namespace {

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A connection of SQLite's own, round() as it comes.
class PlainSqlite {
 public:
  PlainSqlite() { sqlite3_open(":memory:", &db_); }
  ~PlainSqlite() { sqlite3_close(db_); }
  PlainSqlite(const PlainSqlite&) = delete;
  PlainSqlite& operator=(const PlainSqlite&) = delete;
  // round(<x>, <n>) with both written as SQL: its type and value as text.
  QString round(const QString& x, const QString& n) const {
    const QByteArray sql = QStringLiteral("select typeof(round(%1,%2))||':'||quote(round(%1,%2))").arg(x, n).toUtf8();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_, sql.constData(), -1, &st, nullptr);
    QString out;
    if (st && sqlite3_step(st) == SQLITE_ROW)
      out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
};

class SqliteRoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    conn_.openSqliteFile(dir_.path() + QStringLiteral("/books.sqlite"), /*createIfMissing=*/true);
  }
  QTemporaryDir dir_;
  Connection conn_{QStringLiteral("sqlite_round")};
};

TEST_F(SqliteRoundTest, EveryKindOfArgumentGivesWhatSqliteGives) {
  PlainSqlite plain;
  const char* const cases[][2] = {
      // decimal halves that are a little under or over half in binary
      {"2.675", "2"}, {"0.15", "1"}, {"-0.15", "1"}, {"1.005", "2"}, {"0.125", "2"}, {"-2.5", "0"},
      // what postings round: sums with a billionth added, to 8, 4 and 2 decimals
      {"1000001+0.000000001", "8"}, {"0.1+0.2+0.000000001", "8"}, {"-17.35+0.000000001", "2"},
      {"123456.789/7+0.000000001", "4"}, {"0+0.000000001", "8"}, {"-0.000000004", "8"},
      // many digits, large and small values
      {"934606.98716280481312", "8"}, {"30460.217324814999301", "8"}, {"13987030.718452475965", "6"},
      {"123456789012.123456", "8"}, {"4503599627370497.0", "2"}, {"1e300", "3"}, {"1e-300", "3"},
      // integers, text, NULL and out-of-range decimals
      {"7", "2"}, {"'3.14159'", "3"}, {"'abc'", "2"}, {"null", "2"}, {"2.5", "null"},
      {"2.345", "'2'"}, {"2.345", "-1"}, {"2.345", "40"}, {"0.0", "3"}, {"-0.0", "3"}};
  for (const auto& [x, n] : cases) {
    const QString sql = QStringLiteral("select typeof(round(%1,%2))||':'||quote(round(%1,%2))").arg(
        QLatin1String(x), QLatin1String(n));
    EXPECT_EQ(conn_.scalar(sql), plain.round(QLatin1String(x), QLatin1String(n))) << x << ", " << n;
  }
  // quote() shows 15 digits: the doubles themselves must be the same too.
  SqliteStatement ours(conn_, QStringLiteral("select round(?,?)"));
  for (const auto& [x, n] : cases) {
    bool isNumber = false, isCount = false;
    const double value = QString::fromLatin1(x).toDouble(&isNumber);
    const int decimals = QString::fromLatin1(n).toInt(&isCount);
    if (!isNumber || !isCount) continue;
    ours.reset();
    ours.bind(0, value);
    ours.bind(1, qint64(decimals));
    ASSERT_TRUE(ours.step());
    EXPECT_TRUE(sameBits(ours.number(0), sqliteround::builtInRound(value, decimals))) << x << ", " << n;
  }
}

TEST(SqliteRound, InProcessAnswersAreTheBuiltInsBitForBit) {
  std::mt19937_64 random(20261214);
  std::uniform_real_distribution<double> unit(0, 1);
  int answered = 0, compared = 0, mismatches = 0;
  const auto compare = [&](double x, int n) {
    ++compared;
    const std::optional<double> r = sqliteround::roundInProcess(x, n);
    if (!r) return;
    ++answered;
    if (!sameBits(*r, sqliteround::builtInRound(x, n)) && ++mismatches <= 10)
      ADD_FAILURE() << "round(" << qPrintable(QString::number(x, 'g', 20)) << "," << n << ")";
  };
  for (int i = 0; i < 20000; ++i) {
    // any magnitude, any decimals
    const double any = unit(random) * std::pow(10.0, int(random() % 20) - 10) * (random() % 2 ? 1 : -1);
    compare(any, 1 + int(random() % 16));
    // amounts in cents and quantities in thousandths, as postings add them up
    const double cents = double(random() % 1000000000) / 100.0 + 0.000000001;
    compare(cents, 8);
    compare(-cents, 2);
    const double thousandths = double(random() % 100000000) / 1000.0;
    compare(thousandths * 3.7 + 0.000000001, 8);
    compare(thousandths / 7 + 0.000000001, 4);
    compare(thousandths, 2);  // decimal halves such as 2.675
  }
  EXPECT_EQ(mismatches, 0);
  // The usual values are answered in-process, not handed to the built-in.
  EXPECT_GT(answered, compared * 9 / 10) << answered << " of " << compared;
}

}  // namespace
