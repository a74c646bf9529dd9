// CSV files through libcsv: the text's encoding and the separator are found
// from the file's start, the rows are then read in blocks as they are asked
// for, so that a long file is never held whole.
#include <csv.h>

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <deque>
#include <optional>

#include "import/sheet.h"

namespace import {

namespace {

constexpr qint64 kSample = 64 * 1024;
constexpr qint64 kBlock = 256 * 1024;
const QByteArray kBom("\xEF\xBB\xBF", 3);

// libcsv takes blanks around a field as part of it when told that nothing
// is a blank: texts are trimmed later, as a typed text is.
int noBlanks(unsigned char) {
  return 0;
}

// The field counts of the first records of a sample, with one separator.
struct Sniff {
  std::vector<int> counts;
  int fields = 0;
  static void field(void*, size_t, void* self) { ++static_cast<Sniff*>(self)->fields; }
  static void row(int, void* self) {
    auto* s = static_cast<Sniff*>(self);
    if (s->fields > 0) s->counts.push_back(s->fields);
    s->fields = 0;
  }
};

std::vector<int> fieldCounts(const QByteArray& sample, unsigned char separator, bool whole) {
  csv_parser p;
  csv_init(&p, 0);
  csv_set_space_func(&p, noBlanks);
  csv_set_delim(&p, separator);
  Sniff s;
  csv_parse(&p, sample.constData(), size_t(sample.size()), Sniff::field, Sniff::row, &s);
  if (whole) csv_fini(&p, Sniff::field, Sniff::row, &s);
  csv_free(&p);
  if (s.counts.size() > 20) s.counts.resize(20);
  return s.counts;
}

// The separator that splits the first records into the most fields, the
// same number in each; a comma when none splits them.
char sniffSeparator(const QByteArray& sample, bool whole) {
  char best = ',';
  int bestFields = 1;
  for (const char c : {',', ';', '\t'}) {
    const std::vector<int> counts = fieldCounts(sample, static_cast<unsigned char>(c), whole);
    if (counts.empty()) continue;
    int same = 0;
    for (const int n : counts) same += n == counts.front();
    // Most records agree with the first (a text of several lines may not).
    if (same * 2 < int(counts.size())) continue;
    if (counts.front() > bestFields) {
      best = c;
      bestFields = counts.front();
    }
  }
  return best;
}

bool decodes(const QByteArray& bytes, QStringConverter::Encoding e) {
  QStringDecoder d(e);
  [[maybe_unused]] const QString text = d.decode(bytes);
  return !d.hasError();
}

bool decodesAsGb18030(const QByteArray& bytes, QString* text) {
  QStringDecoder d("GB18030");
  if (!d.isValid()) return false;
  *text = d.decode(bytes);
  return !d.hasError();
}

// Text has no control characters but tab, line feed, carriage return and
// form feed; a file with others (a NUL, most of all) is not a CSV file.
bool looksLikeText(const QString& s) {
  for (const QChar c : s) {
    const char16_t u = c.unicode();
    if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r' && u != u'\f') return false;
  }
  return true;
}

class CsvReader final : public RowReader {
 public:
  CsvReader(const QString& path, FileInfo* info) : file_(path) {
    const QString shown = QDir::toNativeSeparators(path);
    if (!file_.open(QIODevice::ReadOnly))
      throw ReadError(QStringLiteral("文件“%1”无法打开：%2").arg(shown, file_.errorString()));
    QByteArray sample = file_.read(kSample);
    const bool whole = file_.atEnd();
    // Found out from whole lines: a line feed is never part of a character
    // in either encoding.
    if (!whole && sample.lastIndexOf('\n') > 0) sample.truncate(sample.lastIndexOf('\n') + 1);
    FileInfo found;
    found.format = Format::Csv;
    found.bom = sample.startsWith(kBom);
    if (found.bom) sample.remove(0, kBom.size());
    QString text;
    if (found.bom || decodes(sample, QStringConverter::Utf8)) {
      found.encoding = Encoding::Utf8;
      text = QString::fromUtf8(sample);
    } else if (decodesAsGb18030(sample, &text)) {
      found.encoding = Encoding::Gb18030;
      gb_.emplace("GB18030");
    } else {
      throw ReadError(QStringLiteral("“%1”不是CSV文件或Excel工作簿（.xlsx）：其文字既不是 UTF-8 "
                                     "也不是 GB18030 编码。")
                          .arg(shown));
    }
    if (!looksLikeText(text))
      throw ReadError(QStringLiteral("“%1”不是CSV文件或Excel工作簿（.xlsx）。").arg(shown));
    if (text.trimmed().isEmpty() && whole)
      throw ReadError(QStringLiteral("文件“%1”是空的！").arg(shown));
    found.separator = sniffSeparator(sample, whole);
    if (info) *info = found;
    encoding_ = found.encoding;
    shown_ = shown;
    csv_init(&p_, CSV_REPALL_NL);
    csv_set_space_func(&p_, noBlanks);
    csv_set_delim(&p_, static_cast<unsigned char>(found.separator));
    file_.seek(found.bom ? kBom.size() : 0);
  }
  ~CsvReader() override { csv_free(&p_); }
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;

  bool next(SheetRow* row) override {
    while (ready_.empty() && !ended_) readBlock();
    if (ready_.empty()) return false;
    *row = std::move(ready_.front());
    ready_.pop_front();
    return true;
  }

 private:
  void readBlock() {
    const QByteArray block = file_.read(kBlock);
    if (block.isEmpty()) {
      if (file_.error() != QFileDevice::NoError)
        throw ReadError(QStringLiteral("文件“%1”读取失败：%2").arg(shown_, file_.errorString()));
      ended_ = true;
      // A quoted field still open at the end (libcsv's state "field begun"
      // in quotes) would take the rest of the file as its text.
      constexpr int kFieldBegun = 2;
      if (p_.quoted && p_.pstate == kFieldBegun)
        throw ReadError(
            QStringLiteral("文件“%1”的第%2行有一个引号没有结束。").arg(shown_).arg(number_ + 1));
      csv_fini(&p_, onField, onRow, this);
    } else {
      const size_t used =
          csv_parse(&p_, block.constData(), size_t(block.size()), onField, onRow, this);
      if (used != size_t(block.size()))
        throw ReadError(QStringLiteral("文件“%1”无法读取：%2")
                            .arg(shown_, QString::fromUtf8(csv_strerror(csv_error(&p_)))));
    }
    if (!error_.isEmpty()) throw ReadError(error_);
  }

  static void onField(void* s, size_t len, void* self) {
    auto* r = static_cast<CsvReader*>(self);
    r->cells_ << undefused(r->decode(static_cast<const char*>(s), len));
  }

  // A text that a spreadsheet program would take for a formula (it starts
  // with "=", "+", "-", "@", a tab or a carriage return, or is such a text
  // after apostrophes) is written with one apostrophe before it, as "导出"
  // writes it; it is read without that apostrophe.
  static bool defusable(QStringView s) {
    while (s.size() > 1 && s[0] == u'\'') s = s.mid(1);
    if (s.isEmpty()) return false;
    const char16_t c = s[0].unicode();
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
  }
  static QString undefused(QString s) {
    if (s.size() >= 2 && s[0] == u'\'' && defusable(QStringView(s).mid(1))) s.remove(0, 1);
    return s;
  }

  // A line end of libcsv. Every unquoted line end is told, so that blank
  // lines keep the numbering; the line feed of a CR LF pair is not a line.
  static void onRow(int c, void* self) {
    auto* r = static_cast<CsvReader*>(self);
    const int previous = r->lastEnd_;
    r->lastEnd_ = c;
    if (r->cells_.isEmpty()) {
      if (!(c == '\n' && previous == '\r') && c != -1) ++r->number_;
      return;
    }
    ++r->number_;
    while (!r->cells_.isEmpty() && r->cells_.last().isEmpty()) r->cells_.removeLast();
    if (!r->cells_.isEmpty()) r->ready_.push_back(SheetRow{r->number_, std::move(r->cells_)});
    r->cells_ = QStringList();
  }

  QString decode(const char* s, size_t len) {
    if (!s || len == 0) return QString();
    const QByteArrayView bytes(s, qsizetype(len));
    if (encoding_ == Encoding::Utf8) {
      QString out = utf8_.decode(bytes);
      if (utf8_.hasError() && error_.isEmpty())
        error_ =
            QStringLiteral("文件“%1”的第%2行不是有效的 UTF-8 文字。").arg(shown_).arg(number_ + 1);
      return out;
    }
    QString out = gb_->decode(bytes);
    if (gb_->hasError() && error_.isEmpty())
      error_ =
          QStringLiteral("文件“%1”的第%2行不是有效的 GB18030 文字。").arg(shown_).arg(number_ + 1);
    return out;
  }

  QFile file_;
  QString shown_;
  csv_parser p_{};
  Encoding encoding_ = Encoding::Utf8;
  QStringDecoder utf8_{QStringConverter::Utf8};
  std::optional<QStringDecoder> gb_;
  std::deque<SheetRow> ready_;
  QStringList cells_;
  qint64 number_ = 0;
  int lastEnd_ = 0;
  bool ended_ = false;
  QString error_;
};

}  // namespace

std::unique_ptr<RowReader> openCsv(const QString& path, FileInfo* info) {
  return std::make_unique<CsvReader>(path, info);
}

}  // namespace import
