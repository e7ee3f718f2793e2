#pragma once

#include <zint.h>
#include <QByteArray>
#include <QImage>
#include <optional>

// The About window's QR code as zint makes it: one pixel a module, one module of quiet zone,
// black on the window's light grey. The program opens zint when it needs it and the build links
// it to make the product page's code ahead (src/tools/DrawPictures.cpp): both call it here, each
// through a `Zint` holding the three functions.
namespace QRCodeBitmap {

// Empty when zint makes no symbol; a null image when it makes no code of the text.
template <class Zint>
std::optional<QImage> make(const Zint &zint, const QByteArray &text) {
    zint_symbol *symbol = zint.ZBarcode_Create();
    if (!symbol)
        return std::nullopt;
    symbol->symbology = BARCODE_QRCODE;
    symbol->border_width = 1;
    qstrncpy(symbol->fgcolour, "000000", sizeof symbol->fgcolour);
    qstrncpy(symbol->bgcolour, "E1E1E1", sizeof symbol->bgcolour);
    zint.ZBarcode_Encode_and_Buffer(
        symbol, reinterpret_cast<const unsigned char *>(text.constData()), int(text.size()), 0);
    QImage code;
    if (symbol->bitmap && symbol->bitmap_width > 0 && symbol->bitmap_height > 0) {
        // zint's buffer is freed with the symbol: copy it first.
        code = QImage(reinterpret_cast<const uchar *>(symbol->bitmap), symbol->bitmap_width,
                      symbol->bitmap_height, symbol->bitmap_width * 3, QImage::Format_RGB888)
                   .copy();
    }
    zint.ZBarcode_Delete(symbol);
    return code;
}

}  // namespace QRCodeBitmap
