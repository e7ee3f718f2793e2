#include "importexport/CsvImportReader.h"

#include <QStringDecoder>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>

namespace {

const QByteArrayView Utf8Mark("\xEF\xBB\xBF", 3);

// QString::fromUtf8 drops a leading mark; a cell keeps it as the character it is.
QString utf8Text(QByteArrayView bytes) {
    QString text;
    while (bytes.startsWith(Utf8Mark)) {
        text += QChar(0xFEFF);
        bytes = bytes.sliced(3);
    }
    return text.isEmpty() ? QString::fromUtf8(bytes) : text + QString::fromUtf8(bytes);
}

// Readings run on workers.
quint64 nextSerial() {
    static std::atomic<quint64> last{0};
    return ++last;
}

}  // namespace

QString CsvTable::cell(int row, int column) const {
    if (row < -1 || column < 0 || column >= m_columns)
        return {};
    const qsizetype i = qsizetype(row + 1) * m_columns + column;
    if (i >= m_ends.size())
        return {};
    const qsizetype start = i == 0 ? 0 : m_ends.at(i - 1);
    return utf8Text(QByteArrayView(m_text).sliced(start, m_ends.at(i) - start));
}

QStringList CsvTable::headings() const {
    return row(-1);
}

QStringList CsvTable::row(int row) const {
    QStringList cells;
    if (row < -1 || row >= rowCount())
        return cells;
    cells.reserve(m_columns);
    for (int c = 0; c < m_columns; ++c)
        cells << cell(row, c);
    return cells;
}

int CsvTable::line(int row) const {
    return m_lines.value(row);
}

void CsvTable::clearRows() {
    // Copies, so that the rows' memory goes at once.
    m_ends = m_ends.first(m_columns);
    m_text = m_text.first(m_ends.last());
    m_lines = {};
    m_serial = nextSerial();
}

namespace CsvImportReader {

namespace {

bool asciiSpace(uchar c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Whether the well-formed UTF-8 holds nothing but white space.
bool blank(QByteArrayView bytes) {
    for (qsizetype i = 0; i < bytes.size();) {
        const uchar c = uchar(bytes[i]);
        if (c < 0x80) {
            if (!asciiSpace(c))
                return false;
            ++i;
            continue;
        }
        const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        if (i + length > bytes.size())
            return false;
        char32_t u = c & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            u = (u << 6) | (uchar(bytes[i + k]) & 0x3F);
        if (!QChar::isSpace(u))
            return false;
        i += length;
    }
    return true;
}

// The line, counted from 1, that holds the byte at pos.
int lineAt(QByteArrayView text, qsizetype pos) {
    int line = 1;
    for (qsizetype i = 0; i < pos; ++i) {
        const char c = text[i];
        if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            ++line;
    }
    return line;
}

}  // namespace

// Reads the records of UTF-8 text into a table made in the text's own memory: each cell's text is
// moved down to where the cell before ended, so what is written never passes what is read.
class Parser {
public:
    Parser(QByteArray &&text, QByteArrayView separator, QByteArrayView qualifier,
           const Progress &progress)
        : m_text(std::move(text)),
          m_separator(separator),
          m_qualifier(qualifier),
          m_progress(progress) {
        m_data = m_text.data();
        m_size = m_text.size();
        // Lets the field scan stop on one look-up per byte.
        m_stop['\n'] = m_stop['\r'] = true;
        if (!m_separator.isEmpty())
            m_stop[uchar(m_separator[0])] = true;
        m_separatorBlank = blank(m_separator);
        m_qualifierBlank = blank(m_qualifier);
        m_separatorBreaks = m_separator.contains('\n') || m_separator.contains('\r');
        m_qualifierBreaks = m_qualifier.contains('\n') || m_qualifier.contains('\r');
    }

    // Where the field left open starts, as a line; 0 while none is.
    int unclosedLine() const { return m_unclosedLine; }
    bool stopped() const { return m_stopped; }

    CsvTable run() {
        CsvTable table;
        table.m_ends.clear();
        constexpr qsizetype ReportEvery = 1 << 20;
        qsizetype nextReport = ReportEvery;
        bool first = true;
        while (m_pos < m_size) {
            if (m_progress && m_pos >= nextReport) {
                if (!m_progress(m_pos, m_size)) {
                    m_stopped = true;
                    return {};
                }
                nextReport = m_pos + ReportEvery;
            }
            const qsizetype written = m_written;
            const qsizetype cells = table.m_ends.size();
            const int line = m_line;
            m_blank = true;
            readRecord(table.m_ends,
                       first ? std::numeric_limits<qsizetype>::max() : table.m_columns);
            if (m_unclosedLine > 0)
                return {};
            if (first) {
                table.m_columns = int(table.m_ends.size());
                first = false;
                continue;
            }
            if (m_blank) {
                m_written = written;
                table.m_ends.resize(cells);
                continue;
            }
            while (table.m_ends.size() < cells + table.m_columns)
                table.m_ends.append(m_written);
            table.m_lines.append(line);
        }
        if (first)
            return {};
        if (m_progress && !m_progress(m_size, m_size)) {
            m_stopped = true;
            return {};
        }
        m_text.truncate(m_written);
        table.m_text = std::move(m_text);
        table.m_serial = nextSerial();
        return table;
    }

private:
    bool separatorAt(qsizetype pos) const {
        return !m_separator.isEmpty() && m_size - pos >= m_separator.size() &&
               std::memcmp(m_data + pos, m_separator.data(), m_separator.size()) == 0;
    }
    bool qualifierAt(qsizetype pos) const {
        return !m_qualifier.isEmpty() && m_size - pos >= m_qualifier.size() &&
               std::memcmp(m_data + pos, m_qualifier.data(), m_qualifier.size()) == 0;
    }

    void passQualifier() {
        if (m_qualifierBreaks)
            passLines(m_pos, m_pos + m_qualifier.size());
        m_pos += m_qualifier.size();
    }

    // Moves [from, to) of the raw text down to the write position.
    void keep(qsizetype from, qsizetype to) {
        if (m_blank)
            m_blank = blank(QByteArrayView(m_data + from, to - from));
        if (m_written != from)
            std::memmove(m_data + m_written, m_data + from, to - from);
        m_written += to - from;
    }

    // Counts the line breaks in raw text about to be passed; what follows it is still raw.
    void passLines(qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i)
            if (m_data[i] == '\n' ||
                (m_data[i] == '\r' && (i + 1 >= m_size || m_data[i + 1] != '\n')))
                ++m_line;
    }

    // Reads one record from m_pos, ending each of its first limit fields in ends; leaves m_pos
    // after its line break.
    void readRecord(QList<qsizetype> &ends, qsizetype limit) {
        qsizetype fields = 0;
        for (;;) {
            const qsizetype fieldStart = m_written;
            if (qualifierAt(m_pos)) {
                const int openLine = m_line;
                m_blank = m_blank && m_qualifierBlank;
                passQualifier();
                for (;;) {
                    const qsizetype close =
                        QByteArrayView(m_data, m_size).indexOf(m_qualifier, m_pos);
                    if (close < 0) {
                        m_unclosedLine = openLine;
                        return;
                    }
                    passLines(m_pos, close);
                    keep(m_pos, close);
                    m_pos = close;
                    passQualifier();
                    if (!qualifierAt(m_pos))
                        break;
                    const qsizetype doubled = m_pos;
                    passQualifier();
                    keep(doubled, m_pos);
                }
            }
            // Plain text, or what follows a closing qualifier, up to a separator or line break.
            const qsizetype start = m_pos;
            while (m_pos < m_size) {
                const uchar c = uchar(m_data[m_pos]);
                if (m_stop[c] && (c == '\n' || c == '\r' || separatorAt(m_pos)))
                    break;
                ++m_pos;
            }
            keep(start, m_pos);
            if (fields++ < limit)
                ends.append(m_written);
            else
                m_written = fieldStart;
            if (separatorAt(m_pos)) {
                m_blank = m_blank && m_separatorBlank;
                if (m_separatorBreaks)
                    passLines(m_pos, m_pos + m_separator.size());
                m_pos += m_separator.size();
                continue;
            }
            if (m_pos < m_size) {  // a line break: CR LF, CR or LF
                const bool pair =
                    m_data[m_pos] == '\r' && m_pos + 1 < m_size && m_data[m_pos + 1] == '\n';
                m_pos += pair ? 2 : 1;
                ++m_line;
            }
            return;
        }
    }

    QByteArray m_text;
    char *m_data = nullptr;
    qsizetype m_size = 0;
    QByteArrayView m_separator;
    QByteArrayView m_qualifier;
    const Progress &m_progress;
    bool m_stop[256] = {};
    bool m_separatorBlank = false;
    bool m_qualifierBlank = false;
    bool m_separatorBreaks = false;
    bool m_qualifierBreaks = false;
    qsizetype m_pos = 0;
    qsizetype m_written = 0;
    bool m_blank = true;
    int m_line = 1;
    int m_unclosedLine = 0;
    bool m_stopped = false;
};

namespace {

// Every call starts afresh, incomplete input at its end is bad, and a U+FEFF at its head is kept
// as text: the mark, when there is one, is taken off beforehand.
constexpr QStringConverter::Flags OneShot =
    QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

struct Mark {
    QByteArrayView bytes;
    Encoding encoding;
    QStringConverter::Encoding converter;
};

// UTF-32 LE before UTF-16 LE: its mark begins with the other's.
const Mark Marks[] = {
    {QByteArrayView("\xFF\xFE\0\0", 4), Encoding::Utf32LE, QStringConverter::Utf32LE},
    {QByteArrayView("\0\0\xFE\xFF", 4), Encoding::Utf32BE, QStringConverter::Utf32BE},
    {Utf8Mark, Encoding::Utf8, QStringConverter::Utf8},
    {QByteArrayView("\xFF\xFE", 2), Encoding::Utf16LE, QStringConverter::Utf16LE},
    {QByteArrayView("\xFE\xFF", 2), Encoding::Utf16BE, QStringConverter::Utf16BE},
};

qsizetype firstNonAscii(QByteArrayView bytes) {
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, 8);
        if (word & 0x8080808080808080ULL)
            break;
    }
    for (; i < size; ++i)
        if (uchar(data[i]) >= 0x80)
            return i;
    return size;
}

// Windows-1252 is Latin-1 but for 0x80 to 0x9F; its five unused codes stay C1 controls, as ICU
// has them. A table of our own: ICU's converter takes half again as long, and Qt may lack it.
constexpr char16_t Western80To9F[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t western(uchar c) {
    return c - 0x80u < 32u ? Western80To9F[c - 0x80] : char16_t(c);
}

// ASCII runs are copied whole: most of a Western European text is ASCII.
QByteArray westernToUtf8(QByteArrayView bytes) {
    const char *in = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype size = n;
    for (qsizetype i = firstNonAscii(bytes); i < n;
         i += 1 + firstNonAscii(QByteArrayView(in + i + 1, n - i - 1)))
        size += western(uchar(in[i])) < 0x800 ? 1 : 2;
    QByteArray out(size, Qt::Uninitialized);
    char *o = out.data();
    for (qsizetype i = 0; i < n;) {
        const qsizetype run = firstNonAscii(QByteArrayView(in + i, n - i));
        std::memcpy(o, in + i, run);
        o += run;
        i += run;
        if (i == n)
            break;
        const char16_t c = western(uchar(in[i++]));
        if (c < 0x800) {
            *o++ = char(0xC0 | (c >> 6));
            *o++ = char(0x80 | (c & 0x3F));
        } else {
            *o++ = char(0xE0 | (c >> 12));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
            *o++ = char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Whether the bytes are well-formed UTF-8: no overlong forms, no surrogates, nothing above
// U+10FFFF, no sequence cut off. Checked in place, without a decoded copy.
bool validUtf8(QByteArrayView bytes) {
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const uchar *const end = p + bytes.size();
    const auto continuation = [](uchar c) { return (c & 0xC0) == 0x80; };
    while (p < end) {
        if (*p < 0x80) {
            p += firstNonAscii(QByteArrayView(p, end - p));
            continue;
        }
        const uchar c = *p;
        const qsizetype left = end - p;
        if (c >= 0xC2 && c <= 0xDF) {
            if (left < 2 || !continuation(p[1]))
                return false;
            p += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            const uchar low = c == 0xE0 ? 0xA0 : 0x80, high = c == 0xED ? 0x9F : 0xBF;
            if (left < 3 || p[1] < low || p[1] > high || !continuation(p[2]))
                return false;
            p += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            const uchar low = c == 0xF0 ? 0x90 : 0x80, high = c == 0xF4 ? 0x8F : 0xBF;
            if (left < 4 || p[1] < low || p[1] > high || !continuation(p[2]) || !continuation(p[3]))
                return false;
            p += 4;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

Decoded decode(QByteArray bytes) {
    for (const Mark &mark : Marks) {
        if (!bytes.startsWith(mark.bytes))
            continue;
        bytes.remove(0, mark.bytes.size());
        if (mark.encoding == Encoding::Utf8 && validUtf8(bytes))
            return {std::move(bytes), mark.encoding, false};
        const qsizetype unit =
            mark.encoding == Encoding::Utf16LE || mark.encoding == Encoding::Utf16BE ? 2
            : mark.encoding == Encoding::Utf8                                        ? 1
                                                                                     : 4;
        const bool cutShort = bytes.size() % unit != 0;
        QStringDecoder decoder(mark.converter, OneShot);
        const QString text = decoder.decode(bytes);
        bytes = QByteArray();
        return {text.toUtf8(), mark.encoding, cutShort};
    }
    if (validUtf8(bytes))
        return {std::move(bytes), Encoding::Utf8, false};
    return {westernToUtf8(bytes), Encoding::Windows1252, false};
}

namespace {

Reading readUtf8(QByteArray text, const QString &separator, const QString &qualifier,
                 const Progress &progress) {
    if (text.startsWith(Utf8Mark))
        text.remove(0, Utf8Mark.size());
    Reading reading;
    if (const char *nul =
            static_cast<const char *>(std::memchr(text.constData(), 0, text.size()))) {
        reading.trouble = Trouble::NulCharacter;
        reading.line = lineAt(text, nul - text.constData());
        return reading;
    }
    const QString quote = qualifier.size() == 1 ? qualifier : QStringLiteral("\"");
    const QByteArray separatorBytes = separator.toUtf8();
    const QByteArray qualifierBytes = separator.contains(quote) ? QByteArray() : quote.toUtf8();
    Parser parser(std::move(text), separatorBytes, qualifierBytes, progress);
    reading.table = parser.run();
    if (parser.unclosedLine() > 0) {
        reading.trouble = Trouble::UnclosedQualifier;
        reading.line = parser.unclosedLine();
    } else if (parser.stopped()) {
        reading.trouble = Trouble::Stopped;
    }
    return reading;
}

}  // namespace

Reading read(const QString &text, const QString &separator, const QString &qualifier) {
    return readUtf8(text.toUtf8(), separator, qualifier, {});
}

Reading read(QByteArray bytes, const QString &separator, const QString &qualifier,
             const Progress &progress) {
    Decoded decoded = decode(std::move(bytes));
    if (decoded.cutShort) {
        // What is left of the last character would import as a row or cell of its own.
        Reading refused;
        refused.encoding = decoded.encoding;
        refused.trouble = Trouble::CutCharacter;
        refused.line = lineAt(decoded.text, decoded.text.size());
        return refused;
    }
    Reading reading = readUtf8(std::move(decoded.text), separator, qualifier, progress);
    reading.encoding = decoded.encoding;
    return reading;
}

}  // namespace CsvImportReader
