#pragma once

#include <QByteArray>

namespace reports {

// Qt's PDF engine builds each font's ToUnicode map by taking, for every
// glyph drawn, the first code point that the font maps to that glyph. The
// CJK fonts give the radicals (⻋ U+2ECB, ⾥ U+2FA5) and a few Extension A
// characters the very glyphs of ordinary ideographs (车, 里, 胶), which come
// later in Unicode: the text of such a PDF reads, searches and copies as the
// look-alikes. Returns the PDF with every such entry mapped to the ideograph
// that the same font gives the same glyph, as an incremental update of the
// file; the PDF itself when nothing needs it or its structure is not one
// this reads (it is then left as it was).
QByteArray withReadableText(const QByteArray& pdf);

}  // namespace reports
