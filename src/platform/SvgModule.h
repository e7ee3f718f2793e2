#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

class QIODevice;
class QPaintDevice;

// SVG goes through a small library of ours, the only part of the program that links Qt SVG: it is
// opened by the first picture drawn from SVG or the first chart written as SVG, so that a start
// loads none of it. Its one function gives the functions below.
struct SvgFunctions {
    // One of our SVG pictures drawn `pixels` wide and high (modules/svg/SvgPicture.h).
    QImage (*drawPicture)(const QString &path, int pixels);
    // A paint device that writes an SVG document of that size, with lengths at dpi, the view box
    // and the title as given (escaped by the caller), to out when its painter ends. Taken back by
    // deleteWriter.
    QPaintDevice *(*makeWriter)(QIODevice *out, const QSize &size, int dpi, const QRect &viewBox,
                                const QString &title);
    void (*deleteWriter)(QPaintDevice *writer);
};
using SvgFunctionsFunction = const SvgFunctions *();
inline constexpr char SvgFunctionsSymbol[] = "pactiloSvgFunctions";

namespace SvgModule {

// The module's functions, looked up once; nullptr, with one warning, when the module is missing.
const SvgFunctions *functions();

}  // namespace SvgModule
