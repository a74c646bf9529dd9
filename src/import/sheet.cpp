/*
 * Picks the reader for an import file by its first eight bytes. The file is opened here just to
 * test that it can be read and to take those bytes, then closed; the chosen reader gets the path,
 * not the open file.
 */
#include "import/sheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace import {

namespace {

const QByteArray kZip("PK\x03\x04", 4);
const QByteArray kEmptyZip("PK\x05\x06", 4);
// An OLE compound file: an old .xls workbook, or an encrypted .xlsx (Office
// keeps the encrypted workbook inside one).
const QByteArray kCompound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

}  // namespace

std::unique_ptr<RowReader> openRows(const QString& path, const ReadOptions& options,
                                    FileInfo* info) {
  const QString shown = QDir::toNativeSeparators(path);
  const QFileInfo fi(path);
  if (!fi.exists() || fi.isDir()) throw ReadError(QStringLiteral("找不到文件“%1”！").arg(shown));
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    throw ReadError(QStringLiteral("文件“%1”无法打开：%2").arg(shown, f.errorString()));
  const QByteArray head = f.read(8);
  f.close();
  if (head.isEmpty()) throw ReadError(QStringLiteral("文件“%1”是空的！").arg(shown));
  // An archive without entries starts with the second signature; it goes to the workbook reader
  // too, so it is refused there instead of being read as text.
  if (head.startsWith(kZip) || head.startsWith(kEmptyZip)) return openXlsx(path, options, info);
  if (head.startsWith(kCompound))
    throw ReadError(QStringLiteral("“%1”是加密的工作簿或旧版 .xls 工作簿，无法读取。请在电子表格"
                                   "程序中取消密码并另存为 .xlsx 或 CSV 文件后再导入。")
                        .arg(shown));
  return openCsv(path, info);
}

}  // namespace import
