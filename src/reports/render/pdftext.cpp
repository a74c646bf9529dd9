/*
 * Mends the ToUnicode maps of a finished PDF, so that text drawn with the glyphs of ideographs is
 * read as those ideographs and not as radicals with the same glyphs. withReadableText gathers the
 * object positions from the cross-reference tables, follows each font to its map, decodes, parses
 * and mends the map, and appends the changed streams behind the original bytes. The readers give
 * up on input they do not understand, with nullopt, -1 or false; the caller then passes over that
 * font or returns its input. The look-alike tables come from the installed fonts and stay in a
 * cache shared by all threads.
 */
#include "reports/render/pdftext.h"

#include <QFontDatabase>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QRawFont>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace reports {

namespace {

// ---- The ideographs behind the look-alikes, per font ----

// The blocks whose characters share glyphs with ordinary ideographs in the
// CJK fonts and come before them: CJK Radicals Supplement, Kangxi Radicals,
// CJK Unified Ideographs Extension A.
bool isLookAlike(uint c) {
  // The two radical blocks adjoin, so one range covers both: U+2ECB and U+2FA5 pass the first
  // test, U+4E00 passes neither.
  return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3400 && c <= 0x4DBF);
}

// Both bounds are inclusive, which makes 0x9FFF - 0x4E00 + 1 = 20992 characters to look up in a
// font.
constexpr char16_t kFirstIdeograph = 0x4E00;
constexpr char16_t kLastIdeograph = 0x9FFF;

using LookAlikes = QHash<char16_t, char16_t>;  // look-alike -> ideograph

// Reads the font's "name" table: a header of 6 bytes, then records of 12 bytes whose last two
// fields give a string's length and its offset within the string storage. The result is empty when
// the table has no usable PostScript name.
QString postscriptName(const QRawFont& font) {
  const QByteArray t = font.fontTable("name");
  // Big-endian, as the table is stored. Reads outside the table give 0, so for a missing table the
  // count is 0 and the loop does not run.
  auto u16 = [&t](qsizetype at) -> uint {
    return at >= 0 && at + 2 <= t.size() ? (uint(uchar(t[at])) << 8) | uchar(t[at + 1]) : 0;
  };
  const uint count = u16(2);
  const uint strings = u16(4);
  for (uint k = 0; k < count; ++k) {
    const qsizetype record = 6 + 12 * qsizetype(k);
    if (record + 12 > t.size()) break;
    if (u16(record + 6) != 6) continue;  // the PostScript name
    const uint platform = u16(record);
    const qsizetype length = u16(record + 8);
    const qsizetype at = qsizetype(strings) + u16(record + 10);
    // A string that runs past the table only rules out its own record; a later one may hold the
    // name for another platform.
    if (at + length > t.size()) continue;
    // Platform 1 is read as one byte for each character, the others as UTF-16BE with two.
    if (platform == 1) return QString::fromLatin1(t.mid(at, length));
    QString name;
    for (qsizetype i = 0; i + 1 < length; i += 2) name += QChar(char16_t(u16(at + i)));
    return name;
  }
  return {};
}

// A family's name as it appears in PostScript names: no blanks, any case.
QString compact(const QString& name) {
  // "Noto Serif CJK SC" becomes "notoserifcjksc", the same as the part of "NotoSerifCJKsc-Regular"
  // before the hyphen.
  QString out;
  for (const QChar c : name.section(QStringLiteral(" ["), 0, 0))  // a foundry in brackets
    if (!c.isSpace()) out += c.toLower();
  return out;
}

// The installed font of that PostScript name ("NotoSerifCJKsc-Regular"):
// among the families whose name without blanks is the part before the
// style, the face of that name, else the family's first face.
QRawFont installedFont(const QString& postscript) {
  const QString family = compact(postscript.section(QLatin1Char('-'), 0, 0));
  // The first valid face of a matching family, kept in case no face has the exact name. It stays
  // invalid when no family matches, which lookAlikes tests for.
  QRawFont near;
  for (const QString& f : QFontDatabase::families()) {
    if (compact(f) != family) continue;
    for (const QString& style : QFontDatabase::styles(f)) {
      const QRawFont raw = QRawFont::fromFont(QFontDatabase::font(f, style, 12));
      if (!raw.isValid()) continue;
      if (postscriptName(raw) == postscript) return raw;
      if (!near.isValid()) near = raw;
    }
  }
  return near;
}

// Index k of the result is the character first + k. The callers rely on this to get from a glyph's
// position back to its character.
QString characters(char16_t first, char16_t last) {
  QString s;
  s.reserve(last - first + 1);
  for (uint c = first; c <= last; ++c) s += QChar(char16_t(c));
  return s;
}

// Turns the font's character map round, from glyph to ideograph, and then looks up the glyph of
// each look-alike in it. A look-alike whose glyph no ideograph shares gets no entry.
LookAlikes lookAlikesOf(const QRawFont& font) {
  LookAlikes out;
  const QString ideographs = characters(kFirstIdeograph, kLastIdeograph);
  const QList<quint32> glyphs = font.glyphIndexesForString(ideographs);
  // Position k stands for the same character in both lists, so lists of different lengths cannot
  // be paired.
  if (glyphs.size() != ideographs.size()) return out;
  QHash<quint32, char16_t> ideographOf;
  // Glyph 0 means that the font lacks the character; counting it would tie all missing characters
  // together. Where several ideographs share a glyph, the lowest code point is kept.
  for (qsizetype k = 0; k < glyphs.size(); ++k)
    if (glyphs[k] != 0 && !ideographOf.contains(glyphs[k]))
      ideographOf.insert(glyphs[k], char16_t(kFirstIdeograph + k));
  // These are the ranges of isLookAlike, and the two have to change together: mendMappings asks
  // only for characters that pass that test.
  for (const auto& [first, last] :
       {std::pair<char16_t, char16_t>{0x2E80, 0x2FDF}, {0x3400, 0x4DBF}}) {
    const QString alikes = characters(first, last);
    const QList<quint32> theirs = font.glyphIndexesForString(alikes);
    if (theirs.size() != alikes.size()) continue;
    for (qsizetype k = 0; k < theirs.size(); ++k) {
      const auto it = ideographOf.constFind(theirs[k]);
      if (theirs[k] != 0 && it != ideographOf.constEnd()) out.insert(char16_t(first + k), *it);
    }
  }
  return out;
}

// Without the font, the radicals that Unicode decomposes to an ideograph.
LookAlikes decomposedRadicals() {
  // U+2FA5, for example, normalizes to U+91CC. The loop ends with the radicals because the
  // characters of Extension A have no such decomposition.
  LookAlikes out;
  for (uint c = 0x2E80; c <= 0x2FDF; ++c) {
    const QString d = QString(QChar(char16_t(c))).normalized(QString::NormalizationForm_KC);
    if (d.size() == 1 && d[0].unicode() >= kFirstIdeograph && d[0].unicode() <= kLastIdeograph)
      out.insert(char16_t(c), d[0].unicode());
  }
  return out;
}

// Worked out once per font: a scan of the font's character map.
LookAlikes lookAlikes(const QString& postscript) {
  static QMutex mutex;
  static QHash<QString, LookAlikes> known;
  // The lock is held through the scan as well, so two threads that ask for the same font do not
  // both scan it. An empty table is remembered like any other.
  const QMutexLocker lock(&mutex);
  const auto it = known.constFind(postscript);
  if (it != known.constEnd()) return *it;
  const QRawFont font = installedFont(postscript);
  const LookAlikes found = font.isValid() ? lookAlikesOf(font) : decomposedRadicals();
  known.insert(postscript, found);
  return found;
}

// ---- PDF objects ----

bool isWhite(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool isDelimiter(char c) {
  return isWhite(c) || c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' ||
         c == '{' || c == '}' || c == '/' || c == '%';
}

// A comment counts as white space up to its line end, which the next turn of the loop skips. The
// result can be d.size(), so callers check the bound before they read a byte.
qsizetype skipWhite(const QByteArray& d, qsizetype i) {
  while (i < d.size()) {
    if (isWhite(d[i])) {
      ++i;
    } else if (d[i] == '%') {
      while (i < d.size() && d[i] != '\n' && d[i] != '\r') ++i;
    } else {
      break;
    }
  }
  return i;
}

bool startsAt(const QByteArray& d, qsizetype i, QByteArrayView word) {
  // The bounds are tested first because sliced() requires a range that lies inside the view.
  return i >= 0 && i + word.size() <= d.size() && QByteArrayView(d).sliced(i, word.size()) == word;
}

// The unsigned number after white space at i; i moves past it.
std::optional<qint64> number(const QByteArray& d, qsizetype& i) {
  i = skipWhite(d, i);
  const qsizetype start = i;
  // At most 18 digits are taken, which keeps v below 10^18 and within a qint64. When there is no
  // digit, i has still moved past the white space.
  qint64 v = 0;
  while (i < d.size() && d[i] >= '0' && d[i] <= '9' && i - start < 18) v = v * 10 + (d[i++] - '0');
  if (i == start) return std::nullopt;
  return v;
}

// Moves i past the word only when it is there. Otherwise i rests on the next token, where another
// reader can try; readCrossReferences uses this to look for "trailer" before each subsection.
bool keyword(const QByteArray& d, qsizetype& i, QByteArrayView word) {
  i = skipWhite(d, i);
  if (!startsAt(d, i, word)) return false;
  i += word.size();
  return true;
}

// Past the literal string that starts at i ("(").
qsizetype stringEnd(const QByteArray& d, qsizetype i) {
  // Parentheses nest: in "(a(b)c)" the depth goes 1, 2, 1, 0, and the result is the position after
  // the last one. A backslash hides the next byte, so "\)" closes nothing. An unclosed string
  // gives -1.
  int depth = 0;
  for (; i < d.size(); ++i) {
    if (d[i] == '\\') {
      ++i;
    } else if (d[i] == '(') {
      ++depth;
    } else if (d[i] == ')' && --depth == 0) {
      return i + 1;
    }
  }
  return -1;
}

// Past the dictionary that starts at i ("<<"), or -1.
qsizetype dictionaryEnd(const QByteArray& d, qsizetype i) {
  // Strings and comments are stepped over whole, so a ">>" inside them does not count. For
  // "<</A<</B 1>>>>" the depth goes 1, 2, 1, 0.
  int depth = 0;
  // The test for i >= 0 ends the loop when a literal or hex string has no end and i has become -1.
  while (i >= 0 && i < d.size()) {
    const char c = d[i];
    const char next = i + 1 < d.size() ? d[i + 1] : '\0';
    if (c == '(') {
      i = stringEnd(d, i);
    } else if (c == '%') {
      i = skipWhite(d, i);
    } else if (c == '<' && next == '<') {
      ++depth;
      i += 2;
    } else if (c == '>' && next == '>') {
      i += 2;
      if (--depth == 0) return i;
    } else if (c == '<') {
      const qsizetype e = d.indexOf('>', i);
      i = e < 0 ? -1 : e + 1;
    } else {
      ++i;
    }
  }
  return -1;
}

// Filled by readCrossReferences and only read afterwards. It refers to the file's bytes without
// owning them, so they have to outlive it; the offsets count from their first byte.
struct Pdf {
  const QByteArray& data;
  struct Place {
    qint64 offset;  // < 0: free
    int generation;
  };
  std::map<int, Place> objects;  // of the newest section that names them
  QByteArray trailer;            // the newest trailer dictionary
  qint64 xref = -1;              // the newest cross-reference section
};

// The expression must hold the number in its first group. Latin-1 turns each byte into one
// character, so binary strings in the dictionary do no harm to the match.
std::optional<qint64> entry(const QByteArray& dict, const QRegularExpression& re) {
  const QRegularExpressionMatch m = re.match(QString::fromLatin1(dict));
  if (!m.hasMatch()) return std::nullopt;
  return m.captured(1).toLongLong();
}

// The cross-reference tables from the newest to the oldest; false for a
// file that has none (cross-reference streams are not read).
bool readCrossReferences(Pdf& pdf) {
  static const QRegularExpression prevRe(QStringLiteral("/Prev\\s+(\\d+)"));
  const QByteArray& d = pdf.data;
  // Each update of a PDF appends its own "startxref", so the last one leads to the newest section.
  // The 9 added below is the length of that word.
  qsizetype i = d.lastIndexOf("startxref");
  if (i < 0) return false;
  i += 9;
  const std::optional<qint64> newest = number(d, i);
  if (!newest) return false;
  pdf.xref = *newest;
  std::set<qint64> read;
  for (std::optional<qint64> at = newest; at;) {
    // An offset met twice would mean that the /Prev links run in a circle, and the loop would not
    // end.
    if (*at >= d.size() || !read.insert(*at).second) return false;
    qsizetype j = qsizetype(*at);
    if (!keyword(d, j, "xref")) return false;
    while (!keyword(d, j, "trailer")) {
      // A subsection starts with its first object number and its count: "7 2" is followed by the
      // entries of objects 7 and 8, each an offset, a generation and n or f.
      const std::optional<qint64> first = number(d, j);
      const std::optional<qint64> count = number(d, j);
      if (!first || !count) return false;
      for (qint64 k = 0; k < *count; ++k) {
        const std::optional<qint64> offset = number(d, j);
        const std::optional<qint64> generation = number(d, j);
        j = skipWhite(d, j);
        if (!offset || !generation || j >= d.size() || (d[j] != 'n' && d[j] != 'f')) return false;
        const bool used = d[j++] == 'n';
        // try_emplace leaves an existing entry alone. As the newest section is read first, an
        // older one cannot replace it, and an object freed later keeps its -1 instead of coming
        // back to life.
        pdf.objects.try_emplace(int(*first + k), Pdf::Place{used ? *offset : -1, int(*generation)});
      }
    }
    j = skipWhite(d, j);
    const qsizetype end = startsAt(d, j, "<<") ? dictionaryEnd(d, j) : -1;
    if (end < 0) return false;
    const QByteArray dict = d.mid(j, end - j);
    if (pdf.trailer.isEmpty()) pdf.trailer = dict;
    // A trailer without /Prev belongs to the oldest section; at becomes empty and the loop ends.
    at = entry(dict, prevRe);
  }
  return true;
}

// An object that is no dictionary, such as the bare number a /Length may refer to, has only its
// body set.
struct Object {
  qsizetype body = -1;    // after "obj"
  QByteArray dict;        // when the object is a dictionary or a stream
  qsizetype stream = -1;  // the stream's first byte
};

std::optional<Object> object(const Pdf& pdf, int number_) {
  const auto it = pdf.objects.find(number_);
  if (it == pdf.objects.end() || it->second.offset < 0) return std::nullopt;
  const QByteArray& d = pdf.data;
  qsizetype i = qsizetype(it->second.offset);
  const std::optional<qint64> n = number(d, i);
  const std::optional<qint64> g = number(d, i);
  // The header at the offset has to name the object asked for, as in "12 0 obj". A table whose
  // offsets are wrong thus gives nothing, not the contents of another object.
  if (!n || *n != number_ || !g || !keyword(d, i, "obj")) return std::nullopt;
  Object o;
  o.body = skipWhite(d, i);
  if (!startsAt(d, o.body, "<<")) return o;
  const qsizetype end = dictionaryEnd(d, o.body);
  if (end < 0) return std::nullopt;
  o.dict = d.mid(o.body, end - o.body);
  i = end;
  if (keyword(d, i, "stream")) {
    // The line end after "stream", CR LF or LF, is not part of the data, and /Length does not
    // count it.
    if (i < d.size() && d[i] == '\r') ++i;
    if (i < d.size() && d[i] == '\n') ++i;
    o.stream = i;
  }
  return o;
}

// The decoded data of a stream without a filter or deflated.
std::optional<QByteArray> streamData(const Pdf& pdf, const Object& o) {
  static const QRegularExpression lengthRe(QStringLiteral("/Length\\s+(\\d+)(?:\\s+(\\d+)\\s+R)?"));
  static const QRegularExpression filterRe(
      QStringLiteral("/Filter\\s*(?:/FlateDecode|\\[\\s*/FlateDecode\\s*\\])"));
  if (o.stream < 0) return std::nullopt;
  const QString dict = QString::fromLatin1(o.dict);
  const QRegularExpressionMatch m = lengthRe.match(dict);
  if (!m.hasMatch()) return std::nullopt;
  qint64 length = m.captured(1).toLongLong();
  // The second group matches only for a reference: "/Length 7 0 R" means that object 7 holds the
  // length, while "/Length 120" is the length itself.
  if (!m.captured(2).isEmpty()) {
    const std::optional<Object> held = object(pdf, int(length));
    if (!held) return std::nullopt;
    qsizetype at = held->body;
    const std::optional<qint64> value = number(pdf.data, at);
    if (!value) return std::nullopt;
    length = *value;
  }
  if (o.stream + length > pdf.data.size()) return std::nullopt;
  const QByteArray raw = pdf.data.mid(o.stream, qsizetype(length));
  if (!dict.contains(QLatin1String("/Filter"))) return raw;
  // A single FlateDecode without parameters is all that gets decoded here. For other filters the
  // result is empty, and the font's map stays as it is.
  if (!filterRe.match(dict).hasMatch() || dict.contains(QLatin1String("/DecodeParms")))
    return std::nullopt;
  // qUncompress wants the length first; it grows a guess that is too small.
  const quint32 guess = quint32(std::min<qint64>(length * 4 + 64, 1 << 24));
  // The length goes in front as four bytes, highest first: for 1000 deflated bytes the guess is
  // 4064, written as 00 00 0F E0. The cap of 1 << 24 bounds the first allocation.
  QByteArray framed(4, '\0');
  for (int k = 0; k < 4; ++k) framed[k] = char((guess >> (24 - 8 * k)) & 0xFF);
  const QByteArray inflated = qUncompress(framed + raw);
  if (inflated.isEmpty()) return std::nullopt;
  return inflated;
}

// A font's name without a subset's tag ("ABCDEF+") and with #xx escapes read.
QString fontName(const QString& name) {
  // Escapes are read first, so the tag is looked for in the plain name:
  // "ABCDEF+NotoSerifCJKsc#2DRegular" becomes "NotoSerifCJKsc-Regular", the form installedFont
  // expects. A "#" without two hex digits after it stays as it is.
  QByteArray out;
  const QByteArray in = name.toLatin1();
  for (qsizetype i = 0; i < in.size(); ++i) {
    bool ok = false;
    const int c = in[i] == '#' && i + 2 < in.size() ? in.mid(i + 1, 2).toInt(&ok, 16) : 0;
    if (ok) {
      out += char(c);
      i += 2;
    } else {
      out += in[i];
    }
  }
  if (out.size() > 7 && out[6] == '+' &&
      std::all_of(out.begin(), out.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; }))
    out.remove(0, 7);
  return QString::fromLatin1(out);
}

// ---- ToUnicode character maps ----

struct Token {
  enum Kind { Hex, Open, Close, Other } kind;
  qsizetype begin;
  qsizetype end;
  QByteArray text;  // a hex string's digits, upper case; an operator or number
};

// Splits a map into tokens; an unclosed string of either kind makes the whole map unreadable.
std::optional<std::vector<Token>> tokens(const QByteArray& s) {
  std::vector<Token> out;
  qsizetype i = skipWhite(s, 0);
  while (i < s.size()) {
    const qsizetype begin = i;
    const char c = s[i];
    const char next = i + 1 < s.size() ? s[i + 1] : '\0';
    if ((c == '<' && next == '<') || (c == '>' && next == '>')) {
      i += 2;
      out.push_back({Token::Other, begin, i, s.mid(begin, 2)});
    } else if (c == '<') {
      const qsizetype e = s.indexOf('>', i);
      if (e < 0) return std::nullopt;
      QByteArray digits;
      for (qsizetype k = i + 1; k < e; ++k)
        if (!isWhite(s[k])) digits += s[k];
      i = e + 1;
      out.push_back({Token::Hex, begin, i, digits.toUpper()});
    } else if (c == '[' || c == ']') {
      ++i;
      out.push_back({c == '[' ? Token::Open : Token::Close, begin, i, {}});
    } else if (c == '(') {
      i = stringEnd(s, i);
      if (i < 0) return std::nullopt;
      // A literal string gets no text, so it cannot be mistaken for an operator such as
      // "beginbfchar".
      out.push_back({Token::Other, begin, i, {}});
    } else {
      // The first byte is taken whatever it is. This makes "/CMapName" one token and guarantees
      // progress on a stray delimiter.
      ++i;
      while (i < s.size() && !isDelimiter(s[i])) ++i;
      out.push_back({Token::Other, begin, i, s.mid(begin, i - begin)});
    }
    i = skipWhite(s, i);
  }
  return out;
}

// Comes in three shapes: a single character with low equal to high and one target, a linear range
// with one target, and a spelled-out range with high - low + 1 targets.
struct Mapping {
  bool range = false;
  uint low = 0;
  uint high = 0;
  int width = 2;                    // bytes of the character codes
  bool linear = false;              // a range whose targets count up from the one given
  std::vector<QByteArray> targets;  // UTF-16BE in hex digits
};

struct CMap {
  qsizetype bodyBegin = -1;  // the mappings' blocks, counts included
  qsizetype bodyEnd = -1;
  std::vector<Mapping> mappings;
};

// Whole bytes only, hence the even number of digits. Codes are limited to 8 digits, which fit the
// 32 bits of toUInt; targets may be far longer, as one code can stand for several characters.
bool isHexCode(const Token& t, qsizetype maxDigits) {
  if (t.kind != Token::Hex || t.text.isEmpty() || t.text.size() % 2 || t.text.size() > maxDigits)
    return false;
  return std::all_of(t.text.begin(), t.text.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

std::optional<CMap> parseCMap(const QByteArray& s) {
  const std::optional<std::vector<Token>> list = tokens(s);
  if (!list) return std::nullopt;
  const std::vector<Token>& t = *list;
  CMap m;
  size_t lastEnd = 0;
  // Starts at 1 because the token before the operator, its count, is where the block begins.
  for (size_t k = 1; k < t.size(); ++k) {
    const bool chars = t[k].kind == Token::Other && t[k].text == "beginbfchar";
    const bool ranges = t[k].kind == Token::Other && t[k].text == "beginbfrange";
    if (!chars && !ranges) continue;
    // Blocks follow each other, only their counts between them.
    if (m.bodyBegin < 0) {
      m.bodyBegin = t[k - 1].begin;
    } else if (k - 1 != lastEnd + 1) {
      // With an end operator at token 20, the next count must be token 21 and its operator token
      // 22. Anything more in between would be lost when the blocks are written anew, so such a map
      // is refused.
      return std::nullopt;
    }
    size_t j = k + 1;
    const QByteArray end = chars ? "endbfchar" : "endbfrange";
    while (j < t.size() && !(t[j].kind == Token::Other && t[j].text == end)) {
      Mapping map;
      map.range = ranges;
      if (!isHexCode(t[j], 8)) return std::nullopt;
      map.width = int(t[j].text.size() / 2);
      map.low = t[j++].text.toUInt(nullptr, 16);
      map.high = map.low;
      if (ranges) {
        if (j >= t.size() || !isHexCode(t[j], 8)) return std::nullopt;
        map.high = t[j++].text.toUInt(nullptr, 16);
        // Limits a range to 65536 codes, which also bounds the list that mendMappings may spell
        // out.
        if (map.high < map.low || map.high - map.low > 0xFFFF) return std::nullopt;
      }
      if (j >= t.size()) return std::nullopt;
      if (ranges && t[j].kind == Token::Open) {
        for (++j; j < t.size() && t[j].kind == Token::Hex; ++j) {
          if (!isHexCode(t[j], 1 << 20)) return std::nullopt;
          map.targets.push_back(t[j].text);
        }
        // A list needs exactly one target for each code: <0010> <0012> takes three.
        if (j >= t.size() || t[j].kind != Token::Close ||
            map.targets.size() != size_t(map.high - map.low) + 1)
          return std::nullopt;
        ++j;
      } else {
        if (!isHexCode(t[j], 1 << 20)) return std::nullopt;
        map.linear = ranges;
        map.targets.push_back(t[j++].text);
      }
      m.mappings.push_back(std::move(map));
    }
    if (j >= t.size()) return std::nullopt;
    lastEnd = j;
    m.bodyEnd = t[j].end;
    // Leaves k on the end operator; the loop's own step then goes to the count of the next block.
    k = j;
  }
  if (m.bodyBegin < 0) return std::nullopt;
  return m;
}

// Pads with zeros to the width in bytes: hex(0x41, 2) gives "0041".
QByteArray hex(uint value, int bytes) {
  return QByteArray::number(value, 16).toUpper().rightJustified(bytes * 2, '0');
}

// Maps each look-alike target to its ideograph; true when one changed.
template <typename Ideograph>
bool mendMappings(CMap& m, Ideograph ideograph) {
  bool changed = false;
  // Gives 0 when the target stays: it is not a single UTF-16 unit, is no look-alike, or has no
  // ideograph in the font. The function passed in must therefore return 0 for an unknown
  // character.
  auto replaced = [&](const QByteArray& target) -> char16_t {
    if (target.size() != 4) return 0;
    const uint c = target.toUInt(nullptr, 16);
    return isLookAlike(c) ? ideograph(char16_t(c)) : 0;
  };
  for (Mapping& map : m.mappings) {
    if (map.linear && map.targets[0].size() == 4) {
      // Spelled out only when a code of the range needs another target.
      const uint first = map.targets[0].toUInt(nullptr, 16);
      const uint count = map.high - map.low + 1;
      if (first + count - 1 > 0xFFFF) continue;
      bool needed = false;
      for (uint k = 0; k < count && !needed; ++k) needed = replaced(hex(first + k, 2)) != 0;
      if (!needed) continue;
      // A linear range can only count up, so one changed target breaks it. With <0005> <0007>
      // <2ECA>, where only 2ECB has an ideograph, the list becomes 2ECA, 8F66, 2ECC.
      map.linear = false;
      map.targets.clear();
      for (uint k = 0; k < count; ++k) map.targets.push_back(hex(first + k, 2));
    }
    // What is still linear here starts from a target that is not one UTF-16 unit, and such ranges
    // are not touched.
    if (map.linear) continue;
    for (QByteArray& target : map.targets) {
      if (const char16_t c = replaced(target)) {
        target = hex(c, 2);
        changed = true;
      }
    }
  }
  return changed;
}

// The mappings as blocks of at most 100 (a PostScript limit).
QByteArray mappingsText(const CMap& m) {
  QByteArray out;
  const std::vector<Mapping>& all = m.mappings;
  for (size_t k = 0; k < all.size();) {
    const bool range = all[k].range;
    // A block holds neighbours of one kind, in their old order: 250 single characters in a row
    // make blocks of 100, 100 and 50.
    size_t end = k;
    while (end < all.size() && all[end].range == range && end - k < 100) ++end;
    out += QByteArray::number(qulonglong(end - k)) + (range ? " beginbfrange\n" : " beginbfchar\n");
    for (; k < end; ++k) {
      const Mapping& map = all[k];
      out += '<' + hex(map.low, map.width) + '>';
      if (range) out += " <" + hex(map.high, map.width) + '>';
      if (!range || map.linear) {
        out += " <" + map.targets[0] + ">\n";
        continue;
      }
      out += " [";
      for (const QByteArray& target : map.targets) out += '<' + target + "> ";
      out += "]\n";
    }
    out += range ? "endbfrange" : "endbfchar";
    // No line break after the last block: the text that follows bodyEnd in the old map brings its
    // own.
    if (k < all.size()) out += '\n';
  }
  return out;
}

// The new contents of a stream, not compressed, with the generation that its object already has.
struct Replacement {
  int generation;
  QByteArray data;
};

// The dictionary is written afresh with /Length alone, since the data no longer has a filter. The
// line breaks around the data are not counted in it.
QByteArray streamObject(int number_, const Replacement& r) {
  return QByteArray::number(number_) + ' ' + QByteArray::number(r.generation) +
         " obj\n<<\n/Length " + QByteArray::number(r.data.size()) + "\n>>\nstream\n" + r.data +
         "\nendstream\nendobj\n";
}

// The replaced objects, a cross-reference section for them and a trailer
// that leads back to the file's own, after the file.
QByteArray incrementalUpdate(const Pdf& pdf, const std::map<int, Replacement>& replaced) {
  static const QRegularExpression prevRe(QStringLiteral("/Prev\\s+\\d+"));
  // The old bytes stay in front unchanged, which keeps the offsets in the older sections valid.
  QByteArray out = pdf.data;
  if (!out.endsWith('\n')) out += '\n';
  std::map<int, qint64> offsets;
  for (const auto& [number_, r] : replaced) {
    offsets[number_] = out.size();
    out += streamObject(number_, r);
  }
  const qint64 xref = out.size();
  out += "xref\n";
  for (auto it = offsets.begin(); it != offsets.end();) {
    // Consecutive object numbers share a subsection: 7, 8 and 12 are written as "7 2" and "12 1".
    auto end = it;
    int count = 0;
    while (end != offsets.end() && end->first == it->first + count) {
      ++end;
      ++count;
    }
    out += QByteArray::number(it->first) + ' ' + QByteArray::number(count) + '\n';
    // An entry must be exactly 20 bytes: 10 digits, a blank, 5 digits and the four bytes of " n
    // \n".
    for (; it != end; ++it)
      out += QByteArray::number(it->second).rightJustified(10, '0') + ' ' +
             QByteArray::number(replaced.at(it->first).generation).rightJustified(5, '0') + " n \n";
  }
  QString trailer = QString::fromLatin1(pdf.trailer);
  // The old /Prev gives way to one that leads to the section read first. The update adds no object
  // numbers, so the rest of the trailer, /Size included, still holds.
  trailer.remove(prevRe);
  trailer.chop(2);  // ">>"
  out += "trailer\n" + trailer.toLatin1() + "/Prev " + QByteArray::number(pdf.xref) +
         "\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  return out;
}

}  // namespace

QByteArray withReadableText(const QByteArray& data) {
  static const QRegularExpression toUnicodeRe(QStringLiteral("/ToUnicode\\s*(\\d+)\\s+\\d+\\s+R"));
  static const QRegularExpression baseFontRe(
      QStringLiteral("/BaseFont\\s*/([^\\s/\\[\\]<>(){}%]+)"));
  Pdf pdf{data, {}, {}, -1};
  if (!readCrossReferences(pdf)) return data;
  std::map<int, Replacement> replaced;
  std::set<int> seen;
  for (const auto& [number_, place] : pdf.objects) {
    if (place.offset < 0) continue;
    const std::optional<Object> font = object(pdf, number_);
    if (!font || !font->dict.contains("/ToUnicode")) continue;
    const QString dict = QString::fromLatin1(font->dict);
    const QRegularExpressionMatch m = toUnicodeRe.match(dict);
    if (!m.hasMatch()) continue;
    const int map = m.captured(1).toInt();
    // Fonts can share a map. It is handled once, with the name of the first font that refers to
    // it.
    if (!seen.insert(map).second) continue;
    const std::optional<Object> stream = object(pdf, map);
    if (!stream) continue;
    const std::optional<QByteArray> text = streamData(pdf, *stream);
    if (!text) continue;
    std::optional<CMap> cmap = parseCMap(*text);
    if (!cmap) continue;
    const QString name = fontName(baseFontRe.match(dict).captured(1));
    std::optional<LookAlikes> alikes;  // looked up at the first look-alike only
    const bool changed = mendMappings(*cmap, [&](char16_t c) {
      if (!alikes) alikes = lookAlikes(name);
      // A character without an entry gives 0, which mendMappings takes as a target to keep.
      return alikes->value(c);
    });
    if (!changed) continue;
    // Only the blocks are new; the text before the first count and after the last end operator is
    // copied. The at() finds its entry because object() has already read this number.
    replaced[map] = {pdf.objects.at(map).generation,
                     text->left(cmap->bodyBegin) + mappingsText(*cmap) + text->mid(cmap->bodyEnd)};
  }
  if (replaced.empty()) return data;
  return incrementalUpdate(pdf, replaced);
}

}  // namespace reports
