// libFuzzer harness of the CSV import's decoding and reading; built and run by
// bench/fuzz_csv_reader.sh. The first byte picks the separator (one of the popup's five, or 0-3
// own bytes that follow), the next the qualifier; the rest is the file.
#include <QStringDecoder>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>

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
    QString text = record(table.headings, separator, field) + QLatin1Char('\n');
    for (const QStringList &row : table.rows)
        text += record(row, separator, field) + QLatin1Char('\n');
    return text;
}

// As the export writes without a qualifier: bare, or in double quotes where a bare cell would
// not read back. Empty when a row's line would be blank, which the reading skips.
QString writtenBare(const CsvTable &table, const QString &separator) {
    const auto field = [&separator](QString text) {
        const qsizetype tail = std::min(text.size(), separator.size() - 1);
        const bool quote =
            text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r') ||
            (!separator.isEmpty() && text.contains(separator)) ||
            (tail > 0 && QString(text.right(tail) + separator).indexOf(separator) < tail);
        return quote ? u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"' : text;
    };
    QString text = record(table.headings, separator, field) + QLatin1Char('\n');
    for (const QStringList &row : table.rows) {
        const QString line = record(row, separator, field);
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
// Windows-1252 comes only for bytes that are not UTF-8.
void checkDecoding(const QByteArray &bytes) {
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
        check(decoded.encoding == m.encoding);
        check(decoded.text ==
              whole(QStringDecoder(m.converter, flags), QByteArrayView(bytes).sliced(m.mark.size()))
                  .first);
        return;
    }
    const auto [utf8, bad] = whole(QStringDecoder(QStringConverter::Utf8, flags), bytes);
    if (!bad) {
        check(decoded.encoding == Encoding::Utf8);
        check(decoded.text == utf8);
        check(decoded.text.toUtf8() == bytes);
        return;
    }
    check(decoded.encoding == Encoding::Windows1252);
    check(decoded.text.size() == bytes.size());
    check(decoded.text == whole(QStringDecoder("windows-1252", flags), bytes).first);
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

    checkDecoding(bytes);

    const CsvImportReader::Reading reading = CsvImportReader::read(bytes, separator, qualifier);
    check(CsvImportReader::read(bytes, separator, qualifier).table == reading.table);
    const CsvTable &table = reading.table;
    if (reading.refused()) {
        check(table == CsvTable{});
        check(reading.line >= 1 && reading.line <= bytes.size() + 1);
        return 0;
    }
    const qsizetype n = table.headings.size();
    check(n >= 1);
    for (const QStringList &row : table.rows)
        check(row.size() == n);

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
    if (!separator.contains(u'"') && !table.headings.first().startsWith(QChar(0xFEFF))) {
        const QString text = writtenBare(table, separator);
        if (!text.isEmpty())
            check(CsvImportReader::read(text, separator, QString()).table == table);
    }
    return 0;
}
