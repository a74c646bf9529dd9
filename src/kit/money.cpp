#include "kit/money.h"

#include <cmath>
#include <stdexcept>

namespace money {

std::optional<Cents> parse(const QString& raw) {
  const QString text = raw.trimmed();
  qsizetype i = 0;
  const bool negative = text.startsWith(u'-');
  if (negative) ++i;
  Cents whole = 0;
  int wholeDigits = 0;
  const auto digit = [&](qsizetype at) {
    return at < text.size() && text[at] >= u'0' && text[at] <= u'9';
  };
  for (; digit(i); ++i) {
    if (++wholeDigits > 15) return std::nullopt;
    whole = whole * 10 + (text[i].unicode() - u'0');
  }
  int fraction[3] = {0, 0, 0};
  if (i < text.size() && text[i] == u'.') {
    ++i;
    for (int n = 0; digit(i); ++i, ++n)
      if (n < 3) fraction[n] = text[i].unicode() - u'0';
  }
  if (i != text.size()) return std::nullopt;
  Cents cents = whole * 100 + fraction[0] * 10 + fraction[1];
  // The third decimal alone decides: the rest of the text is below 0.005
  // exactly when that digit is below 5.
  if (fraction[2] >= 5) ++cents;
  return negative ? -cents : cents;
}

QString format(Cents cents) {
  const Cents magnitude = cents < 0 ? -cents : cents;
  QString out = QString::number(magnitude / 100) + u'.' +
                QStringLiteral("%1").arg(int(magnitude % 100), 2, 10, QLatin1Char('0'));
  return cents < 0 ? u'-' + out : out;
}

double toDouble(Cents cents) {
  return double(cents) / 100.0;
}

Cents fromDouble(double value) {
  if (!std::isfinite(value)) return 0;
  // Nine decimals of the double give back the digits that were typed or
  // computed; binary noise lies far below them.
  return parse(QString::number(value, 'f', 9)).value_or(0);
}

Cents times(Cents unit, qint64 count) {
  Cents out = 0;
  if (__builtin_mul_overflow(unit, count, &out)) throw std::overflow_error("money overflow");
  return out;
}

}  // namespace money
