#pragma once
// round(x, n) on a SQLite connection, answered in-process where that is exact.
//
// SQLite's round(x, n) prints x with n decimals and reads the text back: about half a
// microsecond each, and every posting runs it for each quantity and amount it adds to a stock
// row or ledger row.  The function installed here gives the very same double as the built-in
// (bit for bit) without the text: it works out the decimal digits the built-in's printing would
// cut to, from x's exact binary value, and divides them as SQLite's own reading of the text
// divides.  Where x lies too close to a rounding edge for that to be certain (or outside the
// range worked out: no decimals, more than 16, 2^53 units or more, tiny x, text or NULL
// arguments), it asks the built-in itself, on a private in-memory connection.
#include <optional>

class Connection;

// Installs round(x, n) on the connection's SQLite handle (nothing on PostgreSQL).
void installExactRound(Connection& connection);

// The books' rounding rule as a function of the connection, roundto(x, n): sign(x) ×
// round(|x| + 0.000000001, n), half away from zero for both signs, x evaluated once, NULL for a
// NULL argument.  On SQLite a function of the handle (the magnitude rounded as round() above
// rounds it); on PostgreSQL a SQL function of the set's schema (current_schema()), on numeric
// values, made when the connection opens and finds it missing.
void installRoundTo(Connection& connection);

namespace sqliteround {
// The in-process answer for round(x, n), or nothing where the built-in must be asked.
std::optional<double> roundInProcess(double x, long long n);
// The built-in's answer, asked of a connection that keeps it.
double builtInRound(double x, long long n);
}  // namespace sqliteround
