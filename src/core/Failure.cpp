/*
 * Builds the program's exception together with the call stack of the place that makes it, one
 * readable line per frame.
 */
#include "core/Failure.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <cstdlib>

namespace {

// "binary(mangled+0x1f) [0x…]": the mangled name in the middle becomes readable.
QString demangledFrame(const char *raw) {
    QString text = QString::fromLocal8Bit(raw);
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const qsizetype plus = text.indexOf(QLatin1Char('+'), open + 1);
    // Without a name between "(" and "+", as in "app(+0x1f)", the frame stays as it is.
    if (open < 0 || plus <= open + 1)
        return text;
    const QByteArray mangled = text.mid(open + 1, plus - open - 1).toLocal8Bit();
    int status = 0;
    char *name = abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status);
    if (status == 0 && name)
        text.replace(open + 1, plus - open - 1, QString::fromLocal8Bit(name));
    std::free(name);
    return text;
}

}  // namespace

// Skips one frame more than currentStack's own, the constructor's, so the list starts at the code
// that made the error.
PactiloError::PactiloError(const QString &message, int errorNumber)
    : std::runtime_error(message.toStdString()),
      m_message(message),
      m_number(errorNumber),
      m_stack(currentStack(1)) {}

QStringList PactiloError::currentStack(int skip) {
    void *frames[64];
    const int count = backtrace(frames, 64);
    QStringList out;
    char **symbols = backtrace_symbols(frames, count);
    if (!symbols)
        return out;
    // Frame 0 is currentStack itself.
    for (int i = 1 + skip; i < count; ++i)
        out << demangledFrame(symbols[i]);
    // The strings lie in this one block and are not freed singly.
    std::free(symbols);
    return out;
}
