#include "importexport/CsvImportReader.h"

#include <QStringView>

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

class Parser {
public:
    Parser(QStringView text, const QString &separator, QChar qualifier, bool qualified)
        : m_text(text), m_separator(separator), m_qualifier(qualifier), m_qualified(qualified) {}

    CsvTable run() {
        CsvTable table;
        const qsizetype size = m_text.size();
        bool first = true;
        QStringList fields;
        while (m_pos < size) {
            const qsizetype start = m_pos;
            fields.clear();
            readRecord(fields);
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
                ++m_pos;
                for (;;) {
                    const qsizetype close = m_text.indexOf(m_qualifier, m_pos);
                    if (close < 0) {  // unterminated: the rest is the field
                        field += m_text.mid(m_pos);
                        m_pos = size;
                        break;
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
};

}  // namespace

CsvTable read(const QString &text, const QString &separator, const QString &qualifier) {
    QStringView view(text);
    if (view.startsWith(QChar(0xFEFF)))
        view = view.mid(1);
    const bool qualified = qualifier.size() == 1 && !separator.contains(qualifier.at(0));
    Parser parser(view, separator, qualified ? qualifier.at(0) : QChar(), qualified);
    return parser.run();
}

CsvTable read(const QByteArray &bytes, const QString &separator, const QString &qualifier) {
    return read(QString::fromUtf8(bytes), separator, qualifier);
}

}  // namespace CsvImportReader
