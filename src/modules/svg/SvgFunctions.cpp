/*
 * Hands SVG drawing and SVG writing to the program as a constant table of functions behind one
 * exported C function.
 */
#include <QSvgGenerator>
#include <string_view>
#include <type_traits>

#include "modules/svg/SvgPicture.h"
#include "platform/SvgModule.h"

namespace {

QPaintDevice *makeWriter(QIODevice *out, const QSize &size, int dpi, const QRect &viewBox,
                         const QString &title) {
    auto *writer = new QSvgGenerator;
    // The writer does not own `out`; the device must outlive the painting.
    writer->setOutputDevice(out);
    writer->setSize(size);
    writer->setResolution(dpi);
    writer->setViewBox(viewBox);
    writer->setTitle(title);
    return writer;
}

// The cast is valid only for a device that came from makeWriter.
void deleteWriter(QPaintDevice *writer) {
    delete static_cast<QSvgGenerator *>(writer);
}

const SvgFunctions functions = {drawSvgPicture, makeWriter, deleteWriter};

}  // namespace

extern "C" Q_DECL_EXPORT const SvgFunctions *pactiloSvgFunctions() {
    return &functions;
}

// The program looks the function up by this name and calls it with this type.
static_assert(std::is_same_v<decltype(pactiloSvgFunctions), SvgFunctionsFunction>);
static_assert(std::string_view(SvgFunctionsSymbol) == "pactiloSvgFunctions");
