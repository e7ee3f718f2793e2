// libFuzzer harness of the CSV import reader; built and run by bench/fuzz_csv_reader.sh.
// The first byte picks the separator (one of the popup's five, or 0-3 own bytes that follow),
// the next the qualifier; the rest is the file.
#include <cstdint>
#include <cstdlib>

#include "importexport/CsvImportReader.h"

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

// Every cell inside the qualifier, inner qualifiers doubled, records ended by LF.
QString writtenQualified(const CsvTable &table, const QString &separator, QChar q) {
    const auto field = [q](QString text) { return q + text.replace(q, QString(2, q)) + q; };
    const auto record = [&](const QStringList &cells) {
        QStringList out;
        for (const QString &c : cells)
            out << field(c);
        return out.join(separator);
    };
    QString text = record(table.headings) + QLatin1Char('\n');
    for (const QStringList &row : table.rows)
        text += record(row) + QLatin1Char('\n');
    return text;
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

    const CsvTable table = CsvImportReader::read(bytes, separator, qualifier);
    const qsizetype n = table.headings.size();
    check(n >= 1);
    for (const QStringList &row : table.rows)
        check(row.size() == n);
    check(CsvImportReader::read(bytes, separator, qualifier) == table);

    // Written fully qualified, the table reads back as it was.
    const QChar quote = qualifier.isEmpty() ? QChar(u'"') : qualifier.at(0);
    if (!separator.contains(quote) && !separator.contains(u'\n') && !separator.contains(u'\r')) {
        const QString text = writtenQualified(table, separator, quote);
        check(CsvImportReader::read(text, separator, QString(quote)) == table);
    }
    return 0;
}
