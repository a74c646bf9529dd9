#include "engine/value.h"

#include <cmath>

#include "engine/error.h"

namespace engine {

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
  if (n != 10 && n != 19) return false;
  const QChar* t = text.constData();
  if (t[4] != u'-' || t[7] != u'-') return false;
  const int y = digits(t, 0, 4), m = digits(t, 5, 2), d = digits(t, 8, 2);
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
  const auto clean = [&](qsizetype i) {
    const char16_t c = text[i].unicode();
    if (isDroppedControl(c)) return false;
    if (QChar::isHighSurrogate(c)) return i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode());
    if (QChar::isLowSurrogate(c)) return i > 0 && QChar::isHighSurrogate(text[i - 1].unicode());
    return true;
  };
  qsizetype i = 0;
  while (i < n && clean(i)) ++i;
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
      if (!dt.isValid()) conversionError(v, "日期");
      if (type == ColumnType::Date) return Value(dt.date());
      const QTime t = dt.time();
      return Value(storedDateTime(dt.date(), QTime(t.hour(), t.minute(), t.second())));
    }
    case ColumnType::Bool:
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

QString displayText(const Value& v, ColumnType type) {
  if (v.isNull() || !v.isValid()) return QString();
  switch (v.typeId()) {
    case QMetaType::QDate:
      return v.toDate().toString(kDateFormat);
    case QMetaType::QDateTime:
      return v.toDateTime().toString(kDateTimeFormat);
    case QMetaType::Bool:
      return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
      if (type == ColumnType::Money) return QString::number(v.toDouble(), 'f', 2);
      return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::LongLong:
    case QMetaType::Int:
      if (type == ColumnType::Money) return QString::number(v.toDouble(), 'f', 2);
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
  if (std::fabs(scaled - r) > 0.5 - 1e-7 && std::fabs(scaled - r) < 0.5 + 1e-7)
    r = scaled > 0 ? std::floor(scaled) + 1 : std::ceil(scaled) - 1;
  return r / 100.0;
}

}  // namespace engine
