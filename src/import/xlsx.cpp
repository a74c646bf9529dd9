// .xlsx workbooks: the zip container through libzip, its parts through the
// toolkit's XML stream reader. The sheet is read in blocks as its rows are
// asked for; no part is read beyond the limit, whatever the container's
// directory says of its size.
#include <zip.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QXmlStreamReader>
#include <cmath>
#include <deque>
#include <vector>

#include "import/sheet.h"

namespace import {

namespace {

constexpr qint64 kBlock = 256 * 1024;
const QString kRelNs =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

QString damaged(const QString& shown) {
  return QStringLiteral("工作簿“%1”已损坏，无法读取。").arg(shown);
}

// Owns the libzip handle of one workbook. Both ways of reading a part, readAll and PartStream, go
// through open(), so its encryption and size checks cover each of them. The limit holds for one
// part at a time, not for their sum.
class Archive {
 public:
  Archive(const QString& path, const QString& shown, qint64 limit) : shown_(shown), limit_(limit) {
    int err = 0;
    // ZIP_CHECKCONS asks libzip for extra consistency checks, so a container whose directory
    // contradicts its entries already fails here.
    z_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!z_) throw ReadError(damaged(shown));
  }
  ~Archive() {
    // Closes the handle without writing anything back.
    if (z_) zip_discard(z_);
  }
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  // The part's index, or -1 when the workbook has none of that name.
  zip_int64_t find(const QString& name) const {
    return zip_name_locate(z_, name.toUtf8().constData(), ZIP_FL_NOCASE);
  }

  // Opens a part for reading, refusing an encrypted part and one whose
  // stated size is beyond the limit.
  zip_file_t* open(zip_int64_t index, const QString& name) const {
    zip_stat_t st;
    // libzip marks in st.valid which fields it could fill in, so each is tested before use. A size
    // that is not stated passes here; the readers count the real bytes as well.
    zip_stat_init(&st);
    if (zip_stat_index(z_, zip_uint64_t(index), 0, &st) != 0) throw ReadError(damaged(shown_));
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
      throw ReadError(
          QStringLiteral("工作簿“%1”已加密，无法读取。请在电子表格程序中取消密码后再导入。")
              .arg(shown_));
    if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(limit_)) throw tooBig(name);
    zip_file_t* f = zip_fopen_index(z_, zip_uint64_t(index), 0);
    if (!f) throw ReadError(damaged(shown_));
    return f;
  }

  // Shows the limit in whole units of 1,048,576 bytes: the default of 268,435,456 comes out as
  // 256.
  ReadError tooBig(const QString& name) const {
    return ReadError(QStringLiteral("工作簿“%1”的“%2”解压后超过 %3 MB，不予读取。")
                         .arg(shown_, name)
                         .arg(limit_ >> 20));
  }

  // A whole part; empty when there is none of that name.
  QByteArray readAll(const QString& name) const {
    const zip_int64_t i = find(name);
    // A missing part and an empty one look the same to callers. readWorkbook refuses the file for
    // lack of xl/workbook.xml, while styles and shared texts simply stay empty.
    if (i < 0) return QByteArray();
    zip_file_t* f = open(i, name);
    QByteArray out;
    char buf[64 * 1024];
    zip_int64_t n;
    while ((n = zip_fread(f, buf, sizeof buf)) > 0) {
      // Checked before appending, so the buffer never grows past the limit, whatever size was
      // stated. The raw handle has no owner here and must be closed before each throw.
      if (out.size() + n > limit_) {
        zip_fclose(f);
        throw tooBig(name);
      }
      out.append(buf, qsizetype(n));
    }
    zip_fclose(f);
    // The loop ends on 0 at the end of the part and on a negative count for a failed read; what
    // was read before a failure is dropped.
    if (n < 0) throw ReadError(damaged(shown_));
    return out;
  }

  const QString& shown() const { return shown_; }
  qint64 limit() const { return limit_; }

 private:
  zip_t* z_ = nullptr;
  QString shown_;
  qint64 limit_;
};

// A part read block by block, never beyond the limit.
class PartStream {
 public:
  // Keeps a reference to the archive, which must outlive the stream.
  PartStream(const Archive& a, zip_int64_t index, const QString& name)
      : a_(a), name_(name), f_(a.open(index, name)) {}
  ~PartStream() {
    if (f_) zip_fclose(f_);
  }
  PartStream(const PartStream&) = delete;
  PartStream& operator=(const PartStream&) = delete;

  // The next block; empty at the end.
  QByteArray next() {
    if (!f_) return QByteArray();
    QByteArray block(kBlock, Qt::Uninitialized);
    const zip_int64_t n = zip_fread(f_, block.data(), zip_uint64_t(block.size()));
    if (n < 0) throw ReadError(damaged(a_.shown()));
    read_ += n;
    // The count is checked after the read, so up to one block beyond the limit may be unpacked,
    // but it is never handed to the caller.
    if (read_ > a_.limit()) throw a_.tooBig(name_);
    // Clearing the handle makes later calls return an empty block and keeps the destructor from
    // closing it twice.
    if (n == 0) {
      zip_fclose(f_);
      f_ = nullptr;
    }
    block.truncate(qsizetype(n));
    return block;
  }

 private:
  const Archive& a_;
  QString name_;
  zip_file_t* f_;
  qint64 read_ = 0;
};

void failOnXmlError(const QXmlStreamReader& x, const QString& shown) {
  if (x.hasError()) throw ReadError(damaged(shown));
}

// The column of a cell reference ("AB12" is 27), or -1 without letters.
int columnOf(QStringView ref) {
  // Letters are digits in base 26 with A as 1: "AB" gives 1, then 1 * 26 + 2 = 28, less 1 is 27. A
  // fourth letter gives -1, so the largest result is 18277 for "ZZZ", and the int cannot overflow.
  int col = 0, letters = 0;
  for (const QChar c : ref) {
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z')
      col = col * 26 + (u - u'A' + 1);
    else if (u >= u'a' && u <= u'z')
      col = col * 26 + (u - u'a' + 1);
    else
      break;
    if (++letters > 3) return -1;
  }
  return letters ? col - 1 : -1;
}

// Number formats that show a date or a time: the built-in ones (the CJK
// ones among them), and codes with date or time parts outside quoted texts
// and brackets.
bool isDateFormat(int id, const QString& code) {
  // These ids are decided without looking at the code, as a workbook need not spell out the codes
  // of built-in formats.
  if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
      (id >= 50 && id <= 58))
    return true;
  if (code.isEmpty()) return false;
  bool quoted = false, bracket = false, escaped = false;
  // In "[Red]0.00" the d stands in brackets and is passed over, so the format is a plain number.
  // In "[h]:mm" the bracketed h is passed over as well, but the m after it makes it a time.
  for (const QChar c : code) {
    if (escaped) {
      escaped = false;
      continue;
    }
    if (c == u'\\') {
      escaped = true;
    } else if (c == u'"') {
      quoted = !quoted;
    } else if (quoted) {
    } else if (c == u'[') {
      bracket = true;
    } else if (c == u']') {
      bracket = false;
    } else if (!bracket) {
      const char16_t u = c.toLower().unicode();
      if (u == u'y' || u == u'd' || u == u'h' || u == u's') return true;
      if (u == u'm' && !code.contains(QStringLiteral("General"), Qt::CaseInsensitive)) return true;
    }
  }
  return false;
}

QString number(double v) {
  return QString::number(v, 'f', QLocale::FloatingPointShortest);
}

// A serial day number as the date (and time of day, when it has one) it
// stands for.
QString serialText(double serial, bool date1904) {
  // Values outside the range stay plain numbers. The test also keeps infinities and huge values
  // away from the cast to an integer below.
  if (!std::isfinite(serial) || serial < 0 || serial > 2958465.99999) return number(serial);
  qint64 days = qint64(std::floor(serial));
  qint64 seconds = qint64(std::llround((serial - double(days)) * 86400.0));
  // Rounding can reach a full day: 45000.999999 has 86399.9 seconds left over, which round to
  // 86400. Without the carry the time would wrap to midnight of day 45000 instead of day 45001.
  if (seconds >= 86400) {
    ++days;
    seconds -= 86400;
  }
  const QTime t = QTime(0, 0).addSecs(int(seconds));
  // In the 1900 system a serial below one day is a time alone: 0.5 gives "12:00:00". In the 1904
  // system day 0 is a real date, 1904-01-01.
  if (days == 0 && !date1904) return t.toString(QStringLiteral("hh:mm:ss"));
  // The 1900 system counts a 29 February 1900 that never was.
  const QDate d = date1904 ? QDate(1904, 1, 1).addDays(days)
                           : QDate(1899, 12, days < 61 ? 31 : 30).addDays(days);
  // Because the base moves back a day from serial 61 on, 59 gives 1900-02-28, and 60 and 61 both
  // give 1900-03-01.
  const QString day = d.toString(QStringLiteral("yyyy-MM-dd"));
  return seconds ? day + u' ' + t.toString(QStringLiteral("hh:mm:ss")) : day;
}

// names and parts run in parallel: the same position in both is one sheet, and ReadOptions::sheet
// counts in that order.
struct Workbook {
  QStringList names;
  QStringList parts;
  bool date1904 = false;
};

Workbook readWorkbook(const Archive& a) {
  const QByteArray wb = a.readAll(QStringLiteral("xl/workbook.xml"));
  if (wb.isEmpty())
    throw ReadError(
        QStringLiteral("“%1”不是Excel工作簿（.xlsx）：其中没有工作表。").arg(a.shown()));
  // Relationship ids and their targets. A sheet in the workbook part names just an id, so this
  // table has to be filled before the sheets are read.
  QHash<QString, QString> targets;
  {
    QXmlStreamReader x(a.readAll(QStringLiteral("xl/_rels/workbook.xml.rels")));
    // readNextStartElement also returns false at an end tag, so the atEnd test carries the loop on
    // to the next sibling. An error here merely ends the loop; sheets without a target then get
    // the numbered name below.
    while (x.readNextStartElement() || !x.atEnd()) {
      if (x.isStartElement() && x.name() == u"Relationship")
        targets.insert(x.attributes().value(QLatin1String("Id")).toString(),
                       x.attributes().value(QLatin1String("Target")).toString());
      if (x.hasError()) break;
    }
  }
  Workbook out;
  QXmlStreamReader x(wb);
  while (!x.atEnd()) {
    x.readNext();
    if (!x.isStartElement()) continue;
    if (x.name() == u"workbookPr") {
      const auto v = x.attributes().value(QLatin1String("date1904"));
      out.date1904 = v == u"1" || v == u"true";
    } else if (x.name() == u"sheet") {
      const QString id = x.attributes().value(kRelNs, QLatin1String("id")).toString();
      QString target = targets.value(id);
      // Targets are relative to the xl folder unless they start with a slash:
      // "worksheets/sheet1.xml" and "/xl/worksheets/sheet1.xml" both become
      // "xl/worksheets/sheet1.xml", the form zip entries have.
      if (target.startsWith(u'/'))
        target.remove(0, 1);
      else if (!target.isEmpty())
        target.prepend(QStringLiteral("xl/"));
      // Without a target the part is taken from the sheet's position. The name is not yet
      // appended, so the first sheet has size 0 and gets sheet1.xml.
      if (target.isEmpty())
        target = QStringLiteral("xl/worksheets/sheet%1.xml").arg(out.names.size() + 1);
      out.names << x.attributes().value(QLatin1String("name")).toString();
      out.parts << target;
    }
  }
  failOnXmlError(x, a.shown());
  if (out.names.isEmpty())
    throw ReadError(
        QStringLiteral("“%1”不是Excel工作簿（.xlsx）：其中没有工作表。").arg(a.shown()));
  return out;
}

// For each cell style, whether it shows a date.
std::vector<bool> readDateStyles(const Archive& a) {
  std::vector<bool> out;
  const QByteArray styles = a.readAll(QStringLiteral("xl/styles.xml"));
  // With no styles, no cell counts as a date and serials come out as numbers.
  if (styles.isEmpty()) return out;
  QHash<int, QString> codes;
  QXmlStreamReader x(styles);
  // A cell's s attribute is a position among the xf elements of cellXfs. The xf elements elsewhere
  // in the part must not be counted, or each later style would shift.
  bool inCellXfs = false;
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement()) {
      if (x.name() == u"numFmt")
        codes.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                     x.attributes().value(QLatin1String("formatCode")).toString());
      else if (x.name() == u"cellXfs")
        inCellXfs = true;
      else if (inCellXfs && x.name() == u"xf") {
        const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
        out.push_back(isDateFormat(id, codes.value(id)));
      }
    } else if (x.isEndElement() && x.name() == u"cellXfs") {
      inCellXfs = false;
    }
  }
  failOnXmlError(x, a.shown());
  return out;
}

// The shared texts: each item's runs, without its phonetic guides.
QStringList readSharedStrings(const Archive& a) {
  QStringList out;
  const QByteArray sst = a.readAll(QStringLiteral("xl/sharedStrings.xml"));
  if (sst.isEmpty()) return out;
  QXmlStreamReader x(sst);
  QString item;
  bool inItem = false, inText = false;
  // While this is above zero the text belongs to a phonetic guide and is left out.
  int phonetic = 0;
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement()) {
      if (x.name() == u"si") {
        inItem = true;
        item.clear();
      } else if (x.name() == u"rPh") {
        ++phonetic;
      } else if (x.name() == u"t") {
        inText = true;
      }
    } else if (x.isEndElement()) {
      if (x.name() == u"si") {
        // Cells refer to these texts by position, so an empty item is appended too; skipping it
        // would shift all the later ones.
        out << item;
        inItem = false;
      } else if (x.name() == u"rPh") {
        --phonetic;
      } else if (x.name() == u"t") {
        inText = false;
      }
    } else if (x.isCharacters() && inItem && inText && phonetic == 0) {
      // Appended, not assigned: an item may have several runs, and the parser may deliver one text
      // in pieces.
      item += x.text();
    }
  }
  failOnXmlError(x, a.shown());
  return out;
}

// Reads the sheet on demand. next() calls pump(), which feeds blocks to the XML parser and passes
// its tokens to start() and end(). These collect the current cell, turn it into text at its end
// tag and queue the row at its own. Styles and shared texts are loaded whole beforehand, because
// any cell may refer to them.
class XlsxReader final : public RowReader {
 public:
  XlsxReader(const QString& path, const ReadOptions& options, FileInfo* info)
      : archive_(path, QDir::toNativeSeparators(path), options.partLimit) {
    const Workbook wb = readWorkbook(archive_);
    // A position out of range falls back to the first sheet, which exists since readWorkbook
    // refuses a workbook without one. info->sheet reports the sheet really read.
    const int sheet = options.sheet >= 0 && options.sheet < wb.names.size() ? options.sheet : 0;
    const zip_int64_t index = archive_.find(wb.parts[sheet]);
    if (index < 0) throw ReadError(damaged(archive_.shown()));
    date1904_ = wb.date1904;
    dateStyles_ = readDateStyles(archive_);
    strings_ = readSharedStrings(archive_);
    stream_ = std::make_unique<PartStream>(archive_, index, wb.names[sheet]);
    // Filled in last, so a constructor that throws leaves the caller's info untouched.
    if (info) {
      *info = FileInfo();
      info->format = Format::Xlsx;
      info->sheets = wb.names;
      info->sheet = sheet;
    }
  }

  bool next(SheetRow* row) override {
    while (ready_.empty() && !done_) pump();
    // Stays false on each further call, since done_ is never reset.
    if (ready_.empty()) return false;
    *row = std::move(ready_.front());
    ready_.pop_front();
    return true;
  }

 private:
  // Reads the sheet's XML until a row is complete or the sheet ends.
  void pump() {
    while (ready_.empty() && !done_) {
      const QXmlStreamReader::TokenType t = xml_.readNext();
      // Running out of input is no failure: the parser starts empty, reports a premature end and
      // resumes once it is given the next block. Any other error means malformed XML.
      if (t == QXmlStreamReader::Invalid) {
        if (xml_.error() != QXmlStreamReader::PrematureEndOfDocumentError)
          throw ReadError(damaged(archive_.shown()));
        const QByteArray block = stream_->next();
        // Rows are handed out before the end is seen, so a sheet that is cut off throws from a
        // later next(), after the caller has already received its first rows.
        if (block.isEmpty()) {
          // The sheet's data ended; a sheet cut off before it did is damaged.
          if (!sheetDataEnded_) throw ReadError(damaged(archive_.shown()));
          done_ = true;
          return;
        }
        xml_.addData(block);
        continue;
      }
      if (t == QXmlStreamReader::EndDocument) {
        done_ = true;
        return;
      }
      if (t == QXmlStreamReader::StartElement)
        start();
      else if (t == QXmlStreamReader::EndElement)
        end();
      else if (t == QXmlStreamReader::Characters && (inValue_ || (inText_ && phonetic_ == 0)))
        text_ += xml_.text();
      else if (t == QXmlStreamReader::Characters && inFormula_)
        formula_ += xml_.text();
    }
  }

  void start() {
    const QStringView n = xml_.name();
    if (n == u"row") {
      const qint64 r = xml_.attributes().value(QLatin1String("r")).toLongLong();
      // A row without a number follows the previous one; the counter starts at 0, so the first
      // such row is 1.
      rowNumber_ = r > 0 ? r : rowNumber_ + 1;
      cells_.clear();
      column_ = -1;
    } else if (n == u"c") {
      const auto a = xml_.attributes();
      const int c = columnOf(a.value(QLatin1String("r")));
      // A cell without a usable reference sits right of the last one: after "C1" (2) it gets
      // column 3.
      column_ = c >= 0 ? c : column_ + 1;
      type_ = a.value(QLatin1String("t")).toString();
      style_ = a.value(QLatin1String("s")).toInt();
      text_.clear();
      formula_.clear();
      hasValue_ = false;
    } else if (n == u"v") {
      inValue_ = true;
      hasValue_ = true;
    } else if (n == u"t") {
      inText_ = true;
      // Inline texts come in t elements without a v, so either element marks the cell as having a
      // value.
      hasValue_ = true;
    } else if (n == u"rPh") {
      ++phonetic_;
    } else if (n == u"f") {
      inFormula_ = true;
    }
  }

  void end() {
    const QStringView n = xml_.name();
    if (n == u"v") {
      inValue_ = false;
    } else if (n == u"t") {
      inText_ = false;
    } else if (n == u"rPh") {
      --phonetic_;
    } else if (n == u"f") {
      inFormula_ = false;
    } else if (n == u"c") {
      // Done at the end tag, when type, style, value and formula are all known.
      const QString value = cellText();
      // References reach 18277 at most, so only a long run of cells without one can get here. The
      // check bounds the padding below.
      if (column_ > 100000) throw ReadError(damaged(archive_.shown()));
      // Only a cell with text extends the list. With texts in B and D alone the row becomes "", B,
      // "", D, and empty cells after D add nothing.
      if (!value.isEmpty()) {
        while (cells_.size() <= column_) cells_ << QString();
        cells_[column_] = value;
      }
    } else if (n == u"row") {
      // A row without text is dropped, but the rows after it keep their own numbers.
      if (!cells_.isEmpty()) ready_.push_back(SheetRow{rowNumber_, std::move(cells_)});
      cells_ = QStringList();
    } else if (n == u"sheetData") {
      sheetDataEnded_ = true;
    }
  }

  // A cell's text: shared and inline texts as they are, numbers in their
  // shortest form, numbers shown as dates as "yyyy-mm-dd", formulas as
  // their last result (or, when none is kept, as the formula's text).
  QString cellText() const {
    // A formula without a kept result is its text, as typed.
    if (!formula_.isEmpty() && (!hasValue_ || text_.isEmpty())) return u'=' + formula_;
    if (!hasValue_) return QString();
    if (type_ == u"s") {
      bool ok = false;
      const int i = text_.trimmed().toInt(&ok);
      // A bad index is treated as damage, so that a wrong or missing text never passes for an
      // empty cell.
      if (!ok || i < 0 || i >= strings_.size()) throw ReadError(damaged(archive_.shown()));
      return strings_[i];
    }
    if (type_ == u"inlineStr" || type_ == u"str" || type_ == u"e") return text_;
    if (type_ == u"b")
      return text_.trimmed() == u'1' ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (type_ == u"d") {
      const QDateTime dt = QDateTime::fromString(text_.trimmed(), Qt::ISODate);
      // Text that does not parse as an ISO date is passed on as it stands. A valid one at midnight
      // loses its time: "2024-03-05T00:00:00" gives "2024-03-05".
      if (!dt.isValid()) return text_;
      return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("yyyy-MM-dd"))
                                      : dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    bool ok = false;
    const double v = text_.trimmed().toDouble(&ok);
    if (!ok) return text_;
    // A style number beyond the table counts as not a date.
    const bool date =
        style_ >= 0 && size_t(style_) < dateStyles_.size() && dateStyles_[size_t(style_)];
    return date ? serialText(v, date1904_) : number(v);
  }

  // Declared before stream_, and therefore destroyed after it: the stream refers to the archive
  // and closes its part through it.
  Archive archive_;
  std::unique_ptr<PartStream> stream_;
  QXmlStreamReader xml_;
  std::vector<bool> dateStyles_;
  QStringList strings_;
  bool date1904_ = false;
  // Holds one row at most, as pump() stops as soon as there is one.
  std::deque<SheetRow> ready_;
  QStringList cells_;
  qint64 rowNumber_ = 0;
  int column_ = -1;
  QString type_;
  int style_ = 0;
  QString text_, formula_;
  bool inValue_ = false, inText_ = false, inFormula_ = false, hasValue_ = false;
  int phonetic_ = 0;
  bool done_ = false, sheetDataEnded_ = false;
};

}  // namespace

// The constructor does all the opening, so a wrong, encrypted or damaged container throws here and
// not at the first next().
std::unique_ptr<RowReader> openXlsx(const QString& path, const ReadOptions& options,
                                    FileInfo* info) {
  return std::make_unique<XlsxReader>(path, options, info);
}

}  // namespace import
