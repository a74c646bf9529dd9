/*
 * Reads a whole zip archive into memory and returns its entries by name. readZip finds the end
 * record, follows the central directory it points to, and takes each entry's data from behind its
 * local header, unpacking deflated data through inflateRaw. A wrong signature, failed unpacking or
 * an unsupported method gives an empty map, not a partial one.
 */
#include "support/zipreader.h"

#include <zlib.h>

#include <QFile>

namespace testsupport {

namespace {

// Bytes are little-endian, so the loop starts from the last one: 34 12 reads as 0x1234.
quint32 le(const QByteArray& b, qsizetype at, int bytes) {
  quint32 v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | quint8(b.at(at + i));
  return v;
}

bool inflateRaw(const QByteArray& in, qsizetype size, QByteArray& out) {
  out.resize(size);
  z_stream z{};
  // Negative window bits tell zlib to expect raw deflate data without a zlib header, as zip stores
  // it.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
  z.avail_in = uInt(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  const int r = inflate(&z, Z_FINISH);
  inflateEnd(&z);
  return r == Z_STREAM_END && z.total_out == uLong(size);
}

}  // namespace

QMap<QString, QByteArray> readZip(const QString& path) {
  QMap<QString, QByteArray> entries;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return entries;
  const QByteArray zip = f.readAll();
  qsizetype end = -1;
  for (qsizetype i = zip.size() - 22; i >= 0; --i)
    if (le(zip, i, 4) == 0x06054b50) {
      end = i;
      break;
    }
  if (end < 0) return entries;
  const quint32 count = le(zip, end + 10, 2);
  qsizetype at = le(zip, end + 16, 4);
  for (quint32 n = 0; n < count; ++n) {
    if (at + 46 > zip.size() || le(zip, at, 4) != 0x02014b50) return {};
    const quint32 method = le(zip, at + 10, 2);
    const quint32 packed = le(zip, at + 20, 4);
    const quint32 size = le(zip, at + 24, 4);
    const quint32 nameLength = le(zip, at + 28, 2);
    const quint32 extraLength = le(zip, at + 30, 2);
    const quint32 commentLength = le(zip, at + 32, 2);
    const qsizetype local = le(zip, at + 42, 4);
    const QString name = QString::fromUtf8(zip.mid(at + 46, nameLength));
    at += 46 + nameLength + extraLength + commentLength;
    if (local + 30 > zip.size() || le(zip, local, 4) != 0x04034b50) return {};
    // The lengths are read again from the local header, whose extra field may differ from the
    // directory's.
    const qsizetype data = local + 30 + le(zip, local + 26, 2) + le(zip, local + 28, 2);
    const QByteArray raw = zip.mid(data, packed);
    QByteArray content;
    if (method == 0)
      content = raw;
    else if (method != 8 || !inflateRaw(raw, size, content))
      return {};
    entries.insert(name, content);
  }
  return entries;
}

}  // namespace testsupport
