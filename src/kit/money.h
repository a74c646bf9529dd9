#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Amounts of money as whole cents. Typed amounts are read from their text
// digit by digit, so no binary fraction ever decides a rounding; sums and
// products are exact.
namespace money {

using Cents = qint64;

// Reads a typed amount: an optional minus sign, digits, an optional point
// and digits, rounded to cents half away from zero ("0.005" is 1 cent,
// "-0.005" is -1). An empty text, "-" or "." is 0. Anything else (a second
// point, letters, more than 15 digits before the point) is no amount.
std::optional<Cents> parse(const QString& text);

// "1234.50", "-0.01", "0.00".
QString format(Cents cents);

// The nearest double to the amount, for the money columns.
double toDouble(Cents cents);
// A stored amount read back: rounded to cents half away from zero on its
// decimal text, so that 2.675 stored as 2.67499999... is 268 cents; 0 for
// an amount beyond 15 digits before the point.
Cents fromDouble(double value);

// unit × count, exact; throws std::overflow_error beyond the range.
Cents times(Cents unit, qint64 count);

}  // namespace money
