#include "db/sqliteround.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>

#include "db/database.h"
#include "db/sqlitedirect.h"

namespace {

using Wide = __int128;

constexpr long long kPow10[] = {1LL,
                                10LL,
                                100LL,
                                1000LL,
                                10000LL,
                                100000LL,
                                1000000LL,
                                10000000LL,
                                100000000LL,
                                1000000000LL,
                                10000000000LL,
                                100000000000LL,
                                1000000000000LL,
                                10000000000000LL,
                                100000000000000LL,
                                1000000000000000LL,
                                10000000000000000LL};

// A connection of this thread that keeps SQLite's own round(), with its statement prepared.
class BuiltInRound {
 public:
  BuiltInRound() {
    configureSqliteLibrary();
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) == SQLITE_OK)
      sqlite3_prepare_v2(db_, "select round(?,?)", -1, &stmt_, nullptr);
  }
  ~BuiltInRound() {
    sqlite3_finalize(stmt_);
    sqlite3_close(db_);
  }
  BuiltInRound(const BuiltInRound&) = delete;
  BuiltInRound& operator=(const BuiltInRound&) = delete;

  // The built-in's result for the two values, copied into `context`.
  void answer(sqlite3_context* context, sqlite3_value* x, sqlite3_value* n) {
    if (!stmt_) {
      sqlite3_result_error(context, "round() unavailable", -1);
      return;
    }
    sqlite3_bind_value(stmt_, 1, x);
    sqlite3_bind_value(stmt_, 2, n);
    if (sqlite3_step(stmt_) == SQLITE_ROW)
      sqlite3_result_value(context, sqlite3_column_value(stmt_, 0));
    else
      sqlite3_result_error(context, sqlite3_errmsg(db_), -1);
    sqlite3_reset(stmt_);
  }
  double answer(double x, long long n) {
    if (!stmt_) return x;
    sqlite3_bind_double(stmt_, 1, x);
    sqlite3_bind_int64(stmt_, 2, n);
    const double r = sqlite3_step(stmt_) == SQLITE_ROW ? sqlite3_column_double(stmt_, 0) : x;
    sqlite3_reset(stmt_);
    return r;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

BuiltInRound& builtIn() {
  thread_local BuiltInRound round;
  return round;
}

void exactRound(sqlite3_context* context, int, sqlite3_value** argv) {
  const int type = sqlite3_value_type(argv[0]);
  if ((type == SQLITE_FLOAT || type == SQLITE_INTEGER) && sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
    if (const std::optional<double> r =
            sqliteround::roundInProcess(sqlite3_value_double(argv[0]), sqlite3_value_int64(argv[1]))) {
      sqlite3_result_double(context, *r);
      return;
    }
  }
  builtIn().answer(context, argv[0], argv[1]);
}

// roundto(x, n): the magnitude and the nudge rounded as round() rounds, the sign put back.
void symmetricRound(sqlite3_context* context, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  const double x = sqlite3_value_double(argv[0]);
  const long long n = sqlite3_value_int64(argv[1]);
  const double magnitude = std::fabs(x) + 0.000000001;
  const std::optional<double> inProcess = sqliteround::roundInProcess(magnitude, n);
  const double r = inProcess ? *inProcess : builtIn().answer(magnitude, n);
  sqlite3_result_double(context, r == 0 ? 0.0 : (x < 0 ? -r : r));
}

// The function on PostgreSQL: numeric arithmetic, no nudge lost to binary fractions.
const char* const kPostgresRoundTo =
    "create or replace function roundto(x numeric, n integer) returns numeric language sql immutable "
    "parallel safe as 'select sign(x)*round(abs(x)+0.000000001,n)'";

bool postgresHasRoundTo(Connection& connection) {
  return connection.scalar(QStringLiteral("select count(*) from pg_proc p join pg_namespace s on s.oid=p.pronamespace "
                                          "where p.proname='roundto' and s.nspname=current_schema()")) !=
         QLatin1String("0");
}

}  // namespace

namespace sqliteround {

// The built-in adds half a unit of the last decimal (plus x * 3e-16 where fewer than about
// fifteen digits are printed) to |x|, cuts the sum to n decimals, and reads the digits back
// as their integer divided by 10^n in long double.  Here the cut is taken from the exact
// value of |x| * 10^n, and only where the sum stays 1/32 of a unit clear of an integer: the
// built-in's own long double sums and digit steps stray far less than that below 2^53 units.
std::optional<double> roundInProcess(double x, long long n) {
  if (n < 1 || n > 16 || !std::isfinite(x) || x == 0) return std::nullopt;
  int e2 = 0;
  const double f = std::frexp(std::fabs(x), &e2);  // |x| = f * 2^e2, f in [0.5, 1)
  const int exponent = e2 - 1;                     // |x| in [2^exponent, 2^(exponent+1))
  if (exponent < -1022) return std::nullopt;
  const auto mantissa = static_cast<long long>(std::ldexp(f, 53));
  const int shift = 53 - e2;  // |x| = mantissa / 2^shift
  if (shift <= 0 || shift > 120) return std::nullopt;
  const Wide scaled = static_cast<Wide>(mantissa) * kPow10[n];  // |x| * 10^n = scaled / 2^shift
  const Wide whole = scaled >> shift;
  if (whole >= (static_cast<Wide>(1) << 53)) return std::nullopt;
  const Wide rest = scaled - (whole << shift);
  const double fraction = shift > 64 ? std::ldexp(static_cast<double>(rest >> (shift - 64)), -64)
                                     : std::ldexp(static_cast<double>(rest), -shift);
  const double units = static_cast<double>(whole) + fraction;
  const double nudge = n + exponent / 3 < 15 ? units * 3e-16 : 0.0;
  const double cut = fraction + 0.5 + nudge;  // whole + cut is what is cut to an integer
  constexpr double kMargin = 1.0 / 32;
  if (std::fabs(cut - 1.0) < kMargin || std::fabs(cut - 2.0) < kMargin) return std::nullopt;
  const long long digits = static_cast<long long>(whole) + static_cast<long long>(std::floor(cut));
  const auto value =
      static_cast<double>(static_cast<long double>(digits) / static_cast<long double>(kPow10[n]));
  return x < 0 ? -value : value;
}

double builtInRound(double x, long long n) { return builtIn().answer(x, n); }

}  // namespace sqliteround

void installRoundTo(Connection& connection) {
  if (sqlite3* db = sqliteHandleOf(connection)) {
    sqlite3_create_function_v2(db, "roundto", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               symmetricRound, nullptr, nullptr, nullptr);
    return;
  }
  if (connection.engine() != Engine::PostgreSQL || postgresHasRoundTo(connection)) return;
  try {
    connection.exec(QString::fromLatin1(kPostgresRoundTo));
  } catch (const SqlError&) {
    // Another session of the same set made it at the same moment, or this login may not create
    // functions in the schema (a connection to the server only, to make a set's schema): the
    // books' first statement that rounds then says the function is missing.
  }
}

void installExactRound(Connection& connection) {
  if (sqlite3* db = sqliteHandleOf(connection))
    sqlite3_create_function_v2(db, "round", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               exactRound, nullptr, nullptr, nullptr);
}
