#!/usr/bin/python3
"""Writes the spreadsheet files the import tests read, with writers from
outside the program: Python's csv module and openpyxl (python3-openpyxl).
The files are committed; run this only to change them:

    /usr/bin/python3 tests/import/make-fixtures.py tests/import/fixtures
"""
import csv
import datetime
import io
import os
import struct
import sys
import zipfile

import openpyxl
from openpyxl.cell.cell import TYPE_STRING

out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "fixtures")
os.makedirs(out, exist_ok=True)

ROWS = [
    ["车牌号码", "备注", "金额"],
    ["京A12345", '他说"好"', "12.50"],
    ["沪B 6789", "一,二;三\t四", "0"],
    ["粤C00001", "第一行\n第二行", "-3"],
]


def write_csv(name, rows, encoding, delimiter, bom=False, newline="\r\n"):
    buf = io.StringIO()
    w = csv.writer(buf, delimiter=delimiter, lineterminator=newline, quoting=csv.QUOTE_MINIMAL)
    w.writerows(rows)
    data = buf.getvalue().encode(encoding)
    if bom:
        data = b"\xef\xbb\xbf" + data
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)


write_csv("utf8-bom-comma.csv", ROWS, "utf-8", ",", bom=True)
write_csv("utf8-semicolon.csv", ROWS, "utf-8", ";", newline="\n")
write_csv("gb18030-tab.csv", ROWS, "gb18030", "\t")
write_csv("gbk-comma.csv", ROWS, "gbk", ",")
# Blank lines keep the numbering of the lines after them.
with open(os.path.join(out, "blank-lines.csv"), "wb") as f:
    f.write("名称,数量\r\n\r\n甲,1\r\n,\r\n乙,2".encode("utf-8"))
with open(os.path.join(out, "open-quote.csv"), "wb") as f:
    f.write('名称,备注\n甲,"没有结束\n乙,2\n'.encode("utf-8"))
with open(os.path.join(out, "empty.csv"), "wb") as f:
    pass
with open(os.path.join(out, "bom-only.csv"), "wb") as f:
    f.write(b"\xef\xbb\xbf\r\n")
# Not text at all: the start of a PNG picture.
with open(os.path.join(out, "picture.csv"), "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\x00\x00\x00\x10\x00\x00\x00\x10\x08\x02")
# Bytes that are neither UTF-8 nor GB18030.
with open(os.path.join(out, "latin1.csv"), "wb") as f:
    f.write(b"name,note\r\nA,\xff\xfe\x80\r\n")

# A workbook of every cell kind the reader meets.
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "车辆"
ws.append(["文字", "整数", "小数", "日期", "日期文字", "时间", "是否", "空后", "公式"])
ws.append(["京A12345", 42, 12.5, datetime.date(2026, 3, 1), "2026-03-02",
           datetime.datetime(2026, 3, 1, 8, 30, 15), True, None, None])
ws["I2"] = "=B2*2"  # a formula: openpyxl keeps no result
ws.append(["=不是公式", 13800138000, 0.1, datetime.date(1900, 1, 1), "2026/3/5",
           None, False, None, "+86"])
ws["A3"].data_type = TYPE_STRING  # a text that only looks like a formula
ws.cell(row=4, column=1, value="第三行")
ws.cell(row=4, column=9, value="末尾")  # empty cells between
ws["D2"].number_format = "yyyy-mm-dd"
ws["D3"].number_format = 'yyyy"年"m"月"d"日"'
ws["F2"].number_format = "yyyy-mm-dd hh:mm:ss"
ws2 = wb.create_sheet("第二页")
ws2.append(["姓名"])
ws2.append(["张三"])
wb.save(os.path.join(out, "kinds.xlsx"))

# A sheet that expands to 8 MiB (blanks between its rows).
def bomb(name, claimed=None):
    path = os.path.join(out, name)
    filler = " " * (8 << 20)
    sheet = ('<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
             '<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>a</t></is></c></row>' + filler +
             '</sheetData></worksheet>')
    files = {
        "[Content_Types].xml": '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>',
        "xl/workbook.xml": '<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>',
        "xl/_rels/workbook.xml.rels": '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>',
        "xl/worksheets/sheet1.xml": sheet,
    }
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for n, text in files.items():
            z.writestr(n, text)
    if claimed is not None:
        patch_size(path, "xl/worksheets/sheet1.xml", claimed)


def patch_size(path, member, size):
    """Makes the local header and the directory state another uncompressed size."""
    data = bytearray(open(path, "rb").read())
    name = member.encode()
    i = 0
    while True:
        i = data.find(b"PK\x03\x04", i)
        if i < 0:
            break
        n = struct.unpack_from("<H", data, i + 26)[0]
        if data[i + 30:i + 30 + n] == name:
            struct.pack_into("<I", data, i + 22, size)
        i += 4
    i = 0
    while True:
        i = data.find(b"PK\x01\x02", i)
        if i < 0:
            break
        n = struct.unpack_from("<H", data, i + 28)[0]
        if data[i + 46:i + 46 + n] == name:
            struct.pack_into("<I", data, i + 24, size)
        i += 4
    open(path, "wb").write(bytes(data))


def set_encrypted(path):
    """Sets the encryption flag of every member, as a password-protected zip has it."""
    data = bytearray(open(path, "rb").read())
    for sig, off in ((b"PK\x03\x04", 6), (b"PK\x01\x02", 8)):
        i = 0
        while True:
            i = data.find(sig, i)
            if i < 0:
                break
            flags = struct.unpack_from("<H", data, i + off)[0]
            struct.pack_into("<H", data, i + off, flags | 1)
            i += 4
    open(path, "wb").write(bytes(data))


# Shared texts with runs and a phonetic guide, cells without references, a
# date cell, a formula's text result, and a 1904 workbook: the kinds other
# writers use (Excel, LibreOffice, libxlsxwriter).
def package(name, sheet, shared=None, workbook_pr=""):
    files = {
        "[Content_Types].xml": '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>',
        "xl/workbook.xml": '<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">' + workbook_pr + '<sheets><sheet name="数据" sheetId="1" r:id="rId7"/></sheets></workbook>',
        "xl/_rels/workbook.xml.rels": '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/data.xml"/></Relationships>',
        "xl/styles.xml": '<?xml version="1.0" encoding="UTF-8"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="4"/></cellXfs></styleSheet>',
        "xl/worksheets/data.xml": '<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>' + sheet + '</sheetData></worksheet>',
    }
    if shared is not None:
        files["xl/sharedStrings.xml"] = '<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">' + shared + '</sst>'
    with zipfile.ZipFile(os.path.join(out, name), "w", zipfile.ZIP_DEFLATED) as z:
        for n, text in files.items():
            z.writestr(n, text)


package("shared.xlsx",
        '<row r="1"><c t="s"><v>0</v></c><c t="s"><v>1</v></c><c t="s"><v>2</v></c></row>'
        '<row r="3"><c r="A3" t="s"><v>3</v></c><c r="C3" s="1"><v>45000</v></c>'
        '<c r="D3" t="d"><v>2026-03-01T00:00:00</v></c><c r="E3" t="str"><f>A3&amp;"!"</f><v>乙!</v></c>'
        '<c r="F3" s="2"><v>1234.5</v></c></row>',
        '<si><t>名称</t></si><si><r><t>日</t></r><r><rPr><b/></rPr><t>期</t></r></si>'
        '<si><t xml:space="preserve"> 空格 </t></si>'
        '<si><t>乙</t><rPh sb="0" eb="1"><t>yi</t></rPh></si>')
package("date1904.xlsx", '<row r="1"><c r="A1" s="1"><v>0</v></c><c r="B1" s="1"><v>366</v></c></row>',
        workbook_pr='<workbookPr date1904="1"/>')

bomb("bomb.xlsx")
bomb("bomb-hidden.xlsx", claimed=1000)
bomb("bomb-claimed.xlsx", claimed=300 << 20)

# An encrypted zip, an Office-encrypted workbook (an OLE compound file), a
# workbook cut short and one whose sheet data is garbled.
data = open(os.path.join(out, "kinds.xlsx"), "rb").read()
open(os.path.join(out, "zip-encrypted.xlsx"), "wb").write(data)
set_encrypted(os.path.join(out, "zip-encrypted.xlsx"))
open(os.path.join(out, "office-encrypted.xlsx"), "wb").write(
    b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1" + b"\x00" * 504)
open(os.path.join(out, "truncated.xlsx"), "wb").write(data[: len(data) // 2])
garbled = bytearray(data)
start = garbled.find(b"xl/worksheets/sheet1.xml")
for k in range(start + 60, start + 160):
    garbled[k] ^= 0x5A
open(os.path.join(out, "garbled.xlsx"), "wb").write(bytes(garbled))
