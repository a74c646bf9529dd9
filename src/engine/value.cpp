/*
 * Converts values into the forms the database holds and into the text shown to a user.
 * toColumnType is the way in: it chooses by column type, leans on parseDateTime, storedText and
 * roundMoney, and throws EngineError for what it cannot convert. displayText is the way out: it
 * chooses a formatter by the value's own type, and the column type only tells money from other
 * numbers. The fast formatters hand values outside their range to Qt's general formatting.
 */
#include "engine/value.h"

#include <charconv>
#include <cmath>

#include "engine/error.h"

namespace engine {

// Only the start of the declaration counts, so "MONEY(10,2)" is Money, while "INT" matches nothing
// and is Unknown. DATETIME must be tested before DATE, which is a prefix of it.
ColumnType columnTypeFromDecl(const QString& decl) {
  const QString d = decl.trimmed().toUpper();
  if (d.isEmpty()) return ColumnType::Unknown;
  if (d.startsWith(QStringLiteral("DATETIME"))) return ColumnType::DateTime;
  if (d.startsWith(QStringLiteral("DATE"))) return ColumnType::Date;
  if (d.startsWith(QStringLiteral("MONEY"))) return ColumnType::Money;
  if (d.startsWith(QStringLiteral("BOOLEAN"))) return ColumnType::Bool;
  if (d.startsWith(QStringLiteral("INTEGER"))) return ColumnType::Integer;
  if (d.startsWith(QStringLiteral("DOUBLE")) || d.startsWith(QStringLiteral("REAL")))
    return ColumnType::Decimal;
  if (d.startsWith(QStringLiteral("TEXT"))) return ColumnType::Text;
  return ColumnType::Unknown;
}

namespace {

// The number of n digits at text[at], or -1.
int digits(const QChar* text, int at, int n) {
  int v = 0;
  for (int i = 0; i < n; ++i) {
    const char16_t c = text[at + i].unicode();
    if (c < u'0' || c > u'9') return -1;
    v = v * 10 + (c - u'0');
  }
  return v;
}

}  // namespace

bool parseStoredDate(const QString& text, QDate* date, QTime* time) {
  const qsizetype n = text.size();
  // The length is settled first because every index below is fixed: positions from 10 on are read
  // only for 19 characters.
  if (n != 10 && n != 19) return false;
  const QChar* t = text.constData();
  if (t[4] != u'-' || t[7] != u'-') return false;
  const int y = digits(t, 0, 4), m = digits(t, 5, 2), d = digits(t, 8, 2);
  // The calendar is checked too: "2024-02-30" has the right shape but is refused. The date is
  // written before the time is read, so the outputs count only when the result is true.
  if (y < 0 || m < 0 || d < 0 || !QDate::isValid(y, m, d)) return false;
  *date = QDate(y, m, d);
  if (n == 10) {
    *time = QTime();
    return true;
  }
  if (t[10] != u' ' || t[13] != u':' || t[16] != u':') return false;
  const int h = digits(t, 11, 2), mi = digits(t, 14, 2), se = digits(t, 17, 2);
  if (h < 0 || mi < 0 || se < 0 || !QTime::isValid(h, mi, se)) return false;
  *time = QTime(h, mi, se);
  return true;
}

QDateTime parseDateTime(const QString& text) {
  QDate d;
  QTime t;
  if (!parseStoredDate(text.trimmed(), &d, &t)) return QDateTime();
  // A date alone has a null time and is taken as midnight.
  return storedDateTime(d, t.isValid() ? t : QTime(0, 0));
}

namespace {

[[noreturn]] void conversionError(const Value& v, const char* what) {
  throw EngineError(QStringLiteral("“%1”不是有效的%2").arg(v.toString(), QString::fromUtf8(what)));
}

}  // namespace

namespace {

bool isDroppedControl(char16_t c) {
  return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || (c >= 0x7f && c <= 0x9f);
}

}  // namespace

QString storedText(const QString& text) {
  const qsizetype n = text.size();
  // A surrogate is clean only beside its partner in the source text. In a high surrogate, a NUL
  // and a low surrogate, the NUL is dropped and both halves become U+FFFD; they are not joined
  // into a pair.
  const auto clean = [&](qsizetype i) {
    const char16_t c = text[i].unicode();
    if (isDroppedControl(c)) return false;
    if (QChar::isHighSurrogate(c)) return i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode());
    if (QChar::isLowSurrogate(c)) return i > 0 && QChar::isHighSurrogate(text[i - 1].unicode());
    return true;
  };
  qsizetype i = 0;
  while (i < n && clean(i)) ++i;
  // A text with nothing to change is returned without building a new one.
  if (i == n) return text;
  QString out = text.left(i);
  out.reserve(n);
  for (; i < n; ++i) {
    const QChar c = text[i];
    if (clean(i))
      out += c;
    else if (c.isSurrogate())
      out += QChar(QChar::ReplacementCharacter);
  }
  return out;
}

Value toColumnType(const Value& v, ColumnType type) {
  if (v.isNull() || !v.isValid()) return Value();
  switch (type) {
    case ColumnType::Text:
      return v.typeId() == QMetaType::QDate       ? Value(v.toDate().toString(kDateFormat))
             : v.typeId() == QMetaType::QDateTime ? Value(v.toDateTime().toString(kDateTimeFormat))
                                                  : Value(storedText(v.toString()));
    // Text must be a whole number once trimmed: "12.5" and an empty text are errors, not zero.
    case ColumnType::Integer: {
      if (v.typeId() == QMetaType::Bool) return Value(qint64(v.toBool() ? 1 : 0));
      bool ok = false;
      const qint64 i = v.typeId() == QMetaType::QString ? v.toString().trimmed().toLongLong(&ok)
                                                        : v.toLongLong(&ok);
      if (!ok) conversionError(v, "整数");
      return Value(i);
    }
    case ColumnType::Decimal:
    case ColumnType::Money: {
      bool ok = false;
      const double d =
          v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
      // Qt parses "inf" and "nan" as numbers, so a successful conversion alone is not enough.
      if (!ok || !std::isfinite(d)) conversionError(v, "数值");
      return Value(type == ColumnType::Money ? roundMoney(d) : d);
    }
    case ColumnType::Date:
    case ColumnType::DateTime: {
      QDateTime dt;
      if (v.typeId() == QMetaType::QDate)
        dt = storedDateTime(v.toDate(), QTime(0, 0));
      else if (v.typeId() == QMetaType::QDateTime)
        dt = v.toDateTime();
      else
        dt = parseDateTime(v.toString());
      // Text in neither stored form arrives here as an invalid date-time. So does a plain number:
      // 20240229 becomes a text of eight characters, which parseDateTime refuses.
      if (!dt.isValid()) conversionError(v, "日期");
      if (type == ColumnType::Date) return Value(dt.date());
      // Rebuilding the time from its parts drops the milliseconds: 10:15:30.900 is kept as
      // 10:15:30. The clock digits are taken as they stand, without conversion from the value's
      // own time zone.
      const QTime t = dt.time();
      return Value(storedDateTime(dt.date(), QTime(t.hour(), t.minute(), t.second())));
    }
    case ColumnType::Bool:
      // Unlike the other conversions, this one never fails on text: whatever is not one of the
      // three words, "on" or an empty text included, is false.
      if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        return Value(s == QStringLiteral("true") || s == QStringLiteral("1") ||
                     s == QStringLiteral("yes"));
      }
      return Value(v.toBool());
    case ColumnType::Unknown:
      return v.typeId() == QMetaType::QString ? Value(storedText(v.toString())) : v;
  }
  return v;
}

namespace {

// The stored forms written digit by digit: grids and printed lists show
// thousands of them, and the general formatting of a date or a number
// costs many times more.

void put(char16_t*& p, int v, int width) {
  // Fills from the last digit backwards with leading zeros, so 7 at width 2 gives "07", then moves
  // the caller's pointer past the field. The value must not be negative, and digits beyond the
  // width are lost.
  for (int i = width - 1; i >= 0; --i) {
    p[i] = char16_t(u'0' + v % 10);
    v /= 10;
  }
  p += width;
}

void putDate(char16_t*& p, const QDate& d) {
  int y = 0, m = 0, day = 0;
  d.getDate(&y, &m, &day);
  put(p, y, 4);
  *p++ = u'-';
  put(p, m, 2);
  *p++ = u'-';
  put(p, day, 2);
}

// Within these years the year has exactly four digits, which the fixed buffers of dateText and
// dateTimeText count on; other dates take Qt's route.
bool fourDigitYear(const QDate& d) {
  return d.isValid() && d.year() >= 1000 && d.year() <= 9999;
}

QString dateText(const QDate& d) {
  if (!fourDigitYear(d)) return d.toString(kDateFormat);
  char16_t buf[10];
  char16_t* p = buf;
  putDate(p, d);
  return QString(reinterpret_cast<const QChar*>(buf), 10);
}

QString dateTimeText(const QDateTime& dt) {
  const QDate d = dt.date();
  const QTime t = dt.time();
  if (!fourDigitYear(d) || !t.isValid()) return dt.toString(kDateTimeFormat);
  char16_t buf[19];
  char16_t* p = buf;
  putDate(p, d);
  *p++ = u' ';
  put(p, t.hour(), 2);
  *p++ = u':';
  put(p, t.minute(), 2);
  *p++ = u':';
  put(p, t.second(), 2);
  return QString(reinterpret_cast<const QChar*>(buf), 19);
}

QString latin1(const char* begin, const char* end) {
  return QString::fromLatin1(begin, end - begin);
}

// As QString::number(v, 'f', 2): correctly rounded, a tie away from zero,
// no sign on zero.
QString moneyText(double v) {
  // The bound also keeps the integer arithmetic below in range: v * 200 stays under 2e17, well
  // within a qint64.
  if (!std::isfinite(v) || std::fabs(v) >= 1e15) return QString::number(v, 'f', 2);
  if (v == 0) v = 0;  // -0
  // Only a multiple of 1/8 with an odd numerator ends in a 5 at the third
  // decimal and no further: v * 8 is then an odd whole number.
  const double eighths = v * 8;
  // These exact ties are handled here because to_chars would round them to the even digit. For
  // 2.125, eighths is 17, twentyFifths 425 and cents (425 + 1) / 2 = 213, giving "2.13" and not
  // "2.12".
  if (eighths == std::floor(eighths) && std::fmod(eighths, 2) != 0) {
    // An odd number moved by one away from zero is even, so the halving is exact. For -0.125 this
    // is -25, then -26 / 2 = -13; the sign is written apart because the whole part, 0, cannot
    // carry it.
    const qint64 twentyFifths = qint64(eighths) * 25;  // v * 200, odd
    const qint64 cents = (twentyFifths + (twentyFifths > 0 ? 1 : -1)) / 2;
    const quint64 a = cents < 0 ? quint64(-cents) : quint64(cents);
    char buf[32];
    char* p = buf;
    if (cents < 0) *p++ = '-';
    p = std::to_chars(p, buf + 24, a / 100).ptr;  // at most 13 digits
    *p++ = '.';
    *p++ = char('0' + a % 100 / 10);
    *p++ = char('0' + a % 10);
    return latin1(buf, p);
  }
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  return latin1(buf, r.ptr);
}

// As QString::number(v, 'g', 15). A value whose shortest exact form has
// at most 15 digits is no tie at the 15th, and rounds to those digits.
QString decimalText(double v) {
  if (v == 0) return QStringLiteral("0");
  if (!std::isfinite(v)) return QString::number(v, 'g', 15);
  char buf[40];
  const auto shortest = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  int digits = 0;
  // Counts the digits before the exponent. 0.1 has one and goes on to to_chars; 0.1 + 0.2 is
  // 0.30000000000000004, with 17, and is left to Qt.
  for (const char* c = buf; c < shortest.ptr && *c != 'e'; ++c) digits += *c >= '0' && *c <= '9';
  if (digits > 15) return QString::number(v, 'g', 15);
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  return latin1(buf, r.ptr);
}

}  // namespace

QString displayText(const Value& v, ColumnType type) {
  if (v.isNull() || !v.isValid()) return QString();
  switch (v.typeId()) {
    case QMetaType::QDate:
      // The type was just matched, so the value can be read in place without a conversion.
      return dateText(*static_cast<const QDate*>(v.constData()));
    case QMetaType::QDateTime:
      return dateTimeText(*static_cast<const QDateTime*>(v.constData()));
    case QMetaType::Bool:
      return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double: {
      const double d = *static_cast<const double*>(v.constData());
      return type == ColumnType::Money ? moneyText(d) : decimalText(d);
    }
    case QMetaType::LongLong:
    case QMetaType::Int:
      // A whole number in a money column still shows two decimals: 5 becomes "5.00".
      if (type == ColumnType::Money) return moneyText(v.toDouble());
      return v.toString();
    default:
      return v.toString();
  }
}

double roundMoney(double v) {
  // Round half away from zero on the decimal text, so that 2.675 (stored as
  // 2.67499999...) still becomes 2.68 as the user typed it.
  const double scaled = v * 100.0;
  double r = std::round(scaled);
  // A distance this close to one half is treated as a tie and pushed away from zero. 1.005 * 100
  // gives 100.49999999999999, which std::round takes to 100; floor plus one makes it 101, so the
  // result is 1.01. Negative values mirror this through ceil. An infinite or NaN input fails both
  // comparisons and passes through.
  if (std::fabs(scaled - r) > 0.5 - 1e-7 && std::fabs(scaled - r) < 0.5 + 1e-7)
    r = scaled > 0 ? std::floor(scaled) + 1 : std::ceil(scaled) - 1;
  return r / 100.0;
}

}  // namespace engine
