#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace engine {

// A field value: null (invalid QVariant), qint64, double, QString, QDate,
// QDateTime or bool; a QByteArray binds as bytes (a blob).
using Value = QVariant;

// Named statement parameters, ":name" in the statement text; names are
// given without the colon.
using Params = QList<QPair<QString, Value>>;

// Column types as declared in the schema. Money keeps two decimals.
enum class ColumnType { Unknown, Text, Integer, Decimal, Money, Date, DateTime, Bool };

// Maps a declared column type ("TEXT", "MONEY", "DATE", ...) to ColumnType.
ColumnType columnTypeFromDecl(const QString& decl);

// Text forms used everywhere: dates "yyyy-MM-dd", date-times
// "yyyy-MM-dd hh:mm:ss".
inline const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
inline const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// A stored date-time is a wall-clock reading without a time zone: it is
// kept in UTC, so that no local rule (a daylight-saving gap) can make a
// stored or typed time invalid. Its date(), time() and text are the digits
// as stored.
inline QDateTime storedDateTime(const QDate& d, const QTime& t) {
  return QDateTime(d, t, Qt::UTC);
}

// Parses "yyyy-mm-dd" or "yyyy-mm-dd hh:nn:ss"; invalid on anything else.
QDateTime parseDateTime(const QString& text);
// The same two forms read digit by digit, without a date-time conversion;
// false when the text is neither. A date alone gives a null time.
bool parseStoredDate(const QString& text, QDate* date, QTime* time);

// The form in which a text enters the file: without NUL and the other
// control characters (tab, line feed and carriage return stay), and with
// each lone surrogate replaced by U+FFFD, so that the file holds valid
// Unicode and compares texts as they are shown. Every text bound to a
// statement and every text set into a dataset goes through here.
QString storedText(const QString& text);

// Converts a value to the storage form of a column type; throws EngineError
// when the value cannot be converted (for example "2026-13-45" for a date).
// A DATE column keeps the date alone (a time of day is dropped); a DATETIME
// keeps whole seconds.
Value toColumnType(const Value& v, ColumnType type);

// The value to bind when writing v into a column of the given type: every
// insert and update of a typed column goes through here, so that the file
// holds one form per type.
inline Value storedValue(const Value& v, ColumnType type) {
  return toColumnType(v, type);
}

// The text a grid or a report shows for a value.
QString displayText(const Value& v, ColumnType type);

// Money is rounded to two decimals, half away from zero.
double roundMoney(double v);

}  // namespace engine
