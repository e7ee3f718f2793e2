// libFuzzer harness of the CSV import's decoding and reading; built and run by
// bench/fuzz_csv_reader.sh. The first byte picks the separator (one of the popup's five, or 0-3
// own bytes that follow), the next the qualifier; the rest is the file. The reading is checked
// against a plain reader over characters that keeps every cell apart.
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "importexport/CsvExportFile.h"
#include "importexport/CsvImportReader.h"

namespace {

using CsvImportReader::Encoding;

void check(bool ok) {
    if (!ok)
        std::abort();
}

QString record(const QStringList &cells, const QString &separator,
               const std::function<QString(const QString &)> &field) {
    QStringList out;
    for (const QString &c : cells)
        out << field(c);
    return out.join(separator);
}

// Every cell inside the qualifier, inner qualifiers doubled, records ended by LF.
QString writtenQualified(const CsvTable &table, const QString &separator, QChar q) {
    const auto field = [q](QString text) { return q + text.replace(q, QString(2, q)) + q; };
    QString text = record(table.headings(), separator, field) + QLatin1Char('\n');
    for (int r = 0; r < table.rowCount(); ++r)
        text += record(table.row(r), separator, field) + QLatin1Char('\n');
    return text;
}

// As the export writes without a qualifier: bare, or in double quotes where a bare cell would
// not read back. Empty when a row's line would be blank, which the reading skips.
QString writtenBare(const CsvTable &table, const QString &separator) {
    const auto field = [&separator](QString text) {
        return CsvExportFile::needsQuotes(text, separator)
                   ? u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"'
                   : text;
    };
    QString text = record(table.headings(), separator, field) + QLatin1Char('\n');
    for (int r = 0; r < table.rowCount(); ++r) {
        const QString line = record(table.row(r), separator, field);
        if (line.trimmed().isEmpty())
            return {};
        text += line + QLatin1Char('\n');
    }
    return text;
}

const struct {
    QByteArrayView mark;
    Encoding encoding;
    QStringConverter::Encoding converter;
} Marks[] = {
    {QByteArrayView("\xFF\xFE\0\0", 4), Encoding::Utf32LE, QStringConverter::Utf32LE},
    {QByteArrayView("\0\0\xFE\xFF", 4), Encoding::Utf32BE, QStringConverter::Utf32BE},
    {QByteArrayView("\xEF\xBB\xBF", 3), Encoding::Utf8, QStringConverter::Utf8},
    {QByteArrayView("\xFF\xFE", 2), Encoding::Utf16LE, QStringConverter::Utf16LE},
    {QByteArrayView("\xFE\xFF", 2), Encoding::Utf16BE, QStringConverter::Utf16BE},
};

// The decoding agrees with Qt's decoder run over the whole of the bytes after the mark, and
// Windows-1252 comes only for bytes that are not UTF-8. Returns the text.
QString checkDecoding(const QByteArray &bytes) {
    const CsvImportReader::Decoded decoded = CsvImportReader::decode(bytes);
    const auto whole = [](QStringDecoder decoder, QByteArrayView in) {
        QString text = decoder.decode(in);
        return std::pair{text, decoder.hasError()};
    };
    constexpr auto flags =
        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;
    for (const auto &m : Marks) {
        if (!bytes.startsWith(m.mark))
            continue;
        const QString text =
            whole(QStringDecoder(m.converter, flags), QByteArrayView(bytes).sliced(m.mark.size()))
                .first;
        check(decoded.encoding == m.encoding);
        check(decoded.text == text.toUtf8());
        return text;
    }
    const auto [utf8, bad] = whole(QStringDecoder(QStringConverter::Utf8, flags), bytes);
    if (!bad) {
        check(decoded.encoding == Encoding::Utf8);
        check(decoded.text == bytes);
        return utf8;
    }
    const QString western = whole(QStringDecoder("windows-1252", flags), bytes).first;
    check(decoded.encoding == Encoding::Windows1252);
    check(western.size() == bytes.size());
    check(decoded.text == western.toUtf8());
    return western;
}

// The reading as plainly as it can be done: every cell a string of its own.
struct Plain {
    QList<QStringList> table;  // headings first
    CsvImportReader::Trouble trouble = CsvImportReader::Trouble::None;
    int line = 0;
};

int lineAt(QStringView text, qsizetype pos) {
    int line = 1;
    for (qsizetype i = 0; i < pos; ++i)
        if (text[i] == u'\n' ||
            (text[i] == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n')))
            ++line;
    return line;
}

Plain plainRead(QStringView text, const QString &separator, const QString &qualifier) {
    using CsvImportReader::Trouble;
    if (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1);
    if (const qsizetype nul = text.indexOf(QChar(0)); nul >= 0)
        return {{}, Trouble::NulCharacter, lineAt(text, nul)};
    const QChar quote = qualifier.size() == 1 ? qualifier.at(0) : QChar(u'"');
    const bool qualified = !separator.contains(quote);
    const auto separatorAt = [&](qsizetype pos) {
        return !separator.isEmpty() && text.mid(pos).startsWith(separator);
    };
    const auto lineBreak = [&](qsizetype pos) { return text[pos] == u'\n' || text[pos] == u'\r'; };
    Plain plain;
    qsizetype pos = 0;
    const qsizetype size = text.size();
    while (pos < size) {
        const qsizetype start = pos;
        QStringList fields;
        qsizetype end = 0;
        for (;;) {
            QString field;
            if (qualified && pos < size && text[pos] == quote) {
                const qsizetype open = pos++;
                for (;;) {
                    const qsizetype close = text.indexOf(quote, pos);
                    if (close < 0)
                        return {{}, Trouble::UnclosedQualifier, lineAt(text, open)};
                    field += text.mid(pos, close - pos);
                    pos = close + 1;
                    if (pos < size && text[pos] == quote) {
                        field += quote;
                        ++pos;
                        continue;
                    }
                    break;
                }
            }
            const qsizetype plainStart = pos;
            while (pos < size && !lineBreak(pos) && !separatorAt(pos))
                ++pos;
            field += text.mid(plainStart, pos - plainStart);
            fields << field;
            if (pos < size && separatorAt(pos)) {
                pos += separator.size();
                continue;
            }
            end = pos;
            if (pos < size)
                pos += text[pos] == u'\r' && pos + 1 < size && text[pos + 1] == u'\n' ? 2 : 1;
            break;
        }
        if (plain.table.isEmpty()) {
            plain.table << fields;
            continue;
        }
        if (std::all_of(text.begin() + start, text.begin() + end,
                        [](QChar c) { return c.isSpace(); }))
            continue;
        const qsizetype n = plain.table.first().size();
        fields.resize(n);
        plain.table << fields;
    }
    if (plain.table.isEmpty())
        plain.table << QStringList{QString()};
    return plain;
}

QList<QStringList> cellsOf(const CsvTable &table) {
    QList<QStringList> cells{table.headings()};
    for (int r = 0; r < table.rowCount(); ++r)
        cells << table.row(r);
    return cells;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2)
        return 0;
    static const char *const fixed[] = {";", ",", "|", "\t", " "};
    size_t pos = 1;
    QString separator;
    const int choice = data[0] % 8;
    if (choice < 5) {
        separator = QString::fromLatin1(fixed[choice]);
    } else {
        const size_t length = (data[0] >> 3) % 4;
        if (size < pos + length + 1)
            return 0;
        separator =
            QString::fromLatin1(reinterpret_cast<const char *>(data + pos), qsizetype(length));
        pos += length;
    }
    const int q = data[pos++] % 3;
    const QString qualifier = q == 0   ? QString()
                              : q == 1 ? QStringLiteral("'")
                                       : QStringLiteral("\"");
    const QByteArray bytes(reinterpret_cast<const char *>(data + pos), qsizetype(size - pos));

    const QString decoded = checkDecoding(bytes);

    const CsvImportReader::Reading reading = CsvImportReader::read(bytes, separator, qualifier);
    check(CsvImportReader::read(bytes, separator, qualifier).table == reading.table);
    const CsvTable &table = reading.table;
    // What UTF-8 cannot hold (a lone surrogate) is kept as UTF-8 keeps it.
    const QString text =
        QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                   QStringConverter::Flag::ConvertInitialBom)
            .decode(decoded.toUtf8());
    const Plain plain = plainRead(text, separator, qualifier);
    check(reading.trouble == plain.trouble);
    check(reading.line == plain.line);
    if (reading.refused()) {
        check(table == CsvTable{});
        check(reading.line >= 1 && reading.line <= bytes.size() + 1);
        return 0;
    }
    check(cellsOf(table) == plain.table);
    const int n = table.columnCount();
    check(n >= 1);
    for (int r = 0; r < table.rowCount(); ++r)
        check(table.row(r).size() == n);

    // Written fully qualified, or bare as the export writes without a qualifier, the table reads
    // back as it was.
    const QChar quote = qualifier.isEmpty() ? QChar(u'"') : qualifier.at(0);
    if (separator.contains(u'\n') || separator.contains(u'\r'))
        return 0;
    if (!separator.contains(quote)) {
        const QString text = writtenQualified(table, separator, quote);
        check(CsvImportReader::read(text, separator, QString(quote)).table == table);
    }
    // A leading U+FEFF would be taken for the mark.
    if (!separator.contains(u'"') && !table.heading(0).startsWith(QChar(0xFEFF))) {
        const QString text = writtenBare(table, separator);
        if (!text.isEmpty())
            check(CsvImportReader::read(text, separator, QString()).table == table);
    }
    return 0;
}
