#include "importexport/CsvImportReader.h"

#include <QStringDecoder>
#include <QStringView>
#include <algorithm>
#include <cstring>

QString CsvTable::cell(int row, int column) const {
    if (row < 0 || row >= rows.size())
        return {};
    return rows.at(row).value(column);
}

namespace CsvImportReader {

namespace {

bool isLineBreak(QChar c) {
    return c == u'\n' || c == u'\r';
}

bool blank(QStringView raw) {
    for (const QChar c : raw)
        if (!c.isSpace())
            return false;
    return true;
}

// The line, counted from 1, that holds the character at pos.
int lineAt(QStringView text, qsizetype pos) {
    int line = 1;
    for (qsizetype i = 0; i < pos; ++i) {
        const QChar c = text[i];
        if (c == u'\n' || (c == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n')))
            ++line;
    }
    return line;
}

class Parser {
public:
    Parser(QStringView text, const QString &separator, QChar qualifier, bool qualified)
        : m_text(text), m_separator(separator), m_qualifier(qualifier), m_qualified(qualified) {}

    // Where the field left open starts; -1 while none is.
    qsizetype unclosedAt() const { return m_unclosedAt; }

    CsvTable run() {
        CsvTable table;
        const qsizetype size = m_text.size();
        bool first = true;
        QStringList fields;
        while (m_pos < size) {
            const qsizetype start = m_pos;
            fields.clear();
            readRecord(fields);
            if (m_unclosedAt >= 0)
                return {};
            const QStringView raw = m_text.mid(start, m_end - start);
            if (first) {
                table.headings = fields;
                first = false;
                continue;
            }
            if (blank(raw))
                continue;
            const qsizetype n = table.headings.size();
            if (fields.size() > n)
                fields.resize(n);
            while (fields.size() < n)
                fields.append(QString());
            table.rows.append(fields);
        }
        return table;
    }

private:
    bool separatorAt(qsizetype pos) const {
        return !m_separator.isEmpty() && m_text.mid(pos).startsWith(m_separator);
    }

    // Reads one record from m_pos; leaves m_pos after its line break and m_end at its end.
    void readRecord(QStringList &fields) {
        const qsizetype size = m_text.size();
        for (;;) {
            QString field;
            if (m_qualified && m_pos < size && m_text[m_pos] == m_qualifier) {
                const qsizetype open = m_pos++;
                for (;;) {
                    const qsizetype close = m_text.indexOf(m_qualifier, m_pos);
                    if (close < 0) {
                        m_unclosedAt = open;
                        m_pos = size;
                        return;
                    }
                    field += m_text.mid(m_pos, close - m_pos);
                    m_pos = close + 1;
                    if (m_pos < size && m_text[m_pos] == m_qualifier) {
                        field += m_qualifier;
                        ++m_pos;
                        continue;
                    }
                    break;
                }
            }
            // Plain text, or what follows a closing qualifier, up to a separator or line break.
            const qsizetype start = m_pos;
            while (m_pos < size && !isLineBreak(m_text[m_pos]) && !separatorAt(m_pos))
                ++m_pos;
            field += m_text.mid(start, m_pos - start);
            fields.append(field);
            if (m_pos < size && separatorAt(m_pos)) {
                m_pos += m_separator.size();
                continue;
            }
            m_end = m_pos;
            if (m_pos < size) {  // a line break: CR LF, CR or LF
                const bool pair =
                    m_text[m_pos] == u'\r' && m_pos + 1 < size && m_text[m_pos + 1] == u'\n';
                m_pos += pair ? 2 : 1;
            }
            return;
        }
    }

    QStringView m_text;
    QString m_separator;
    QChar m_qualifier;
    bool m_qualified;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    qsizetype m_unclosedAt = -1;
};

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
    {QByteArrayView("\xEF\xBB\xBF", 3), Encoding::Utf8, QStringConverter::Utf8},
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

void decodeWestern(QByteArrayView bytes, QChar *out) {
    for (const char b : bytes) {
        const uchar c = uchar(b);
        *out++ = QChar(c - 0x80u < 32u ? Western80To9F[c - 0x80] : char16_t(c));
    }
}

// Decodes UTF-8 in slices cut before continuation bytes, so that each slice decodes alone and a
// file that is not UTF-8 is given up at its first bad slice. Returns the characters written, or
// -1 when the bytes are not UTF-8.
qsizetype decodeUtf8(QByteArrayView bytes, QChar *out) {
    constexpr qsizetype Slice = 256 * 1024;
    QStringDecoder utf8(QStringConverter::Utf8, OneShot);
    const qsizetype size = bytes.size();
    QChar *const begin = out;
    for (qsizetype pos = 0; pos < size;) {
        qsizetype end = std::min(size, pos + Slice);
        for (int k = 0; k < 3 && end < size && (uchar(bytes[end]) & 0xC0) == 0x80; ++k)
            ++end;
        out = utf8.appendToBuffer(out, bytes.sliced(pos, end - pos));
        if (utf8.hasError())
            return -1;
        pos = end;
    }
    return out - begin;
}

}  // namespace

Decoded decode(const QByteArray &bytes) {
    for (const Mark &mark : Marks) {
        if (!bytes.startsWith(mark.bytes))
            continue;
        QStringDecoder decoder(mark.converter, OneShot);
        return {decoder.decode(QByteArrayView(bytes).sliced(mark.bytes.size())), mark.encoding};
    }
    // UTF-8 never takes more characters than bytes, nor does Windows-1252.
    QString text(bytes.size() + 1, Qt::Uninitialized);
    const qsizetype length = decodeUtf8(bytes, text.data());
    if (length >= 0) {
        text.truncate(length);
        return {std::move(text), Encoding::Utf8};
    }
    // The ASCII before the first other byte is already in place, the same in both encodings.
    const qsizetype ascii = firstNonAscii(bytes);
    decodeWestern(QByteArrayView(bytes).sliced(ascii), text.data() + ascii);
    text.truncate(bytes.size());
    return {std::move(text), Encoding::Windows1252};
}

Reading read(const QString &text, const QString &separator, const QString &qualifier) {
    QStringView view(text);
    if (view.startsWith(QChar(0xFEFF)))
        view = view.mid(1);
    Reading reading;
    if (const qsizetype nul = view.indexOf(QChar(0)); nul >= 0) {
        reading.trouble = Trouble::NulCharacter;
        reading.line = lineAt(view, nul);
        return reading;
    }
    const QChar quote = qualifier.size() == 1 ? qualifier.at(0) : QChar(u'"');
    const bool qualified = !separator.contains(quote);
    Parser parser(view, separator, quote, qualified);
    reading.table = parser.run();
    if (parser.unclosedAt() >= 0) {
        reading.trouble = Trouble::UnclosedQualifier;
        reading.line = lineAt(view, parser.unclosedAt());
    }
    return reading;
}

Reading read(const QByteArray &bytes, const QString &separator, const QString &qualifier) {
    Decoded decoded = decode(bytes);
    Reading reading = read(decoded.text, separator, qualifier);
    reading.encoding = decoded.encoding;
    return reading;
}

}  // namespace CsvImportReader
