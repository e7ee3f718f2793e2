// No report shows a value cut so that it reads as another: the PDF and the HTML save are read
// back and every text lies within its box, whole or cut with an ellipsis.
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QtTest/QtTest>

#include "core/Module1.h"
#include "core/WebLinks.h"
#include "platform/reportkit/Renderers.h"
#include "reports/ReportBuilders.h"
#include "reports/ReportPrinting.h"
#include "support/ReportFixture.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

using namespace reportkit;
using Entry = RecordingRenderer::Entry;

namespace {

// A single UTF-16 unit, so chop(1) and chopped(1) below remove the whole mark. A cut written as
// three dots would not be recognised by the endsWith checks.
const QChar Ellipsis(0x2026);

// Persons 10 to 28 on contracts with long names, numbers, partners and notes, and one name
// longer than the widest column.
void longValues() {
    fixture::partner(1, QStringLiteral("Versicherungsgesellschaft Nordstern AG"));
    fixture::category(1, QStringLiteral("Versicherungen und Vorsorge"));
    // Numbers start at 10 so that a person cut by one character, "Person 1" or "Person 2", equals
    // no stored value and is noticed. The loop adds 19 contracts; with number 29 below there are
    // 20, which the expected page and person counts rely on. The note of 130 letters has no blank,
    // so it can only be wrapped inside a word.
    for (int i = 10; i <= 28; ++i)
        fixture::contract({{"vID", i},
                           {"vbezeichnung", i % 2 ? QStringLiteral("Hausratversicherung %1").arg(i)
                                                  : QStringLiteral("Haftpflicht %1").arg(i)},
                           {"vnummer", QStringLiteral("HV-2024-00012345%1").arg(i)},
                           {"kategorie_id", 1},
                           {"vpartner_id", 1},
                           {"vperson", QStringLiteral("Person %1").arg(i)},
                           {"kunden_nr", QStringLiteral("KD-9988776%1").arg(i)},
                           {"beginn", "2024-11-30"},
                           {"k_termin", "2027-11-30"},
                           {"laufzeit", "12"},
                           {"laufzeit_units", 3},
                           {"kuendigungsfrist", "3"},
                           {"kfrist_units", 3},
                           {"beitrag", "1234.56"},
                           {"selbstbeteiligung", "25000"},
                           {"zahlungsweise", "Quartal"},
                           {"vtype", "Ausgaben"},
                           {"bemerkung", QString(130, QLatin1Char('W'))}});
    // Person 20 comes up a second time here, so the person column holds 20 entries but only 19
    // different values.
    fixture::contract({{"vID", 29},
                       {"vbezeichnung", QStringLiteral("Hausratversicherung mit Glasbruch, "
                                                       "Fahrraddiebstahl und Elementarschäden "
                                                       "für die Wohnung in der Lindenstraße")},
                       {"vperson", QStringLiteral("Person 20")},
                       {"beitrag", "0.5"},
                       {"zahlungsweise", "Jahr"},
                       {"vtype", "Ausgaben"}});
}

// Fills the settings by hand and picks the report by number: 0 lists all contracts, 1 is the cost
// report, anything else gives the details. The rows must already be in Module1::db(), which init()
// sees to. The sum is a ready-made string, not worked out from the contracts.
reports::BuildResult build(int report, bool letter = false) {
    reports::ReportSettings s;
    s.letterPaper = letter;
    s.pageTitle = QStringLiteral("Alle Verträge");
    s.pageSubTitle = QStringLiteral("Kategorie: Versicherungen");
    s.currencySymbol = QStringLiteral("€");
    s.printFooter = true;
    s.costListing = {true, QString(), {}, LanguageModule::langJahr()};
    s.summeString = QStringLiteral("Summe/Jahr: 93.826,56 €");
    switch (report) {
        case 0:
            return mContractsAll::CreateItemReport(Module1::db(), s, true);
        case 1:
            return mContractsReport::CreateItemReport(Module1::db(), s, true);
        default:
            return mContractDetail::CreateItemReport(Module1::db(), s, false);
    }
}

// The own texts of a page's text items, in the order they are drawn.
void ownTexts(const std::vector<ItemPtr> &items, QStringList &out) {
    // Groups are walked in place, depth first, so that index i here matches index i of the
    // recorder's texts. Items of other kinds are skipped. The casts are valid only because kind()
    // is tested first.
    for (const ItemPtr &item : items) {
        if (item->kind() == Item::Kind::Text)
            out << static_cast<const TextItem &>(*item).Text;
        else if (item->kind() == Item::Kind::Group)
            ownTexts(static_cast<const GroupItem &>(*item).Items, out);
    }
}

struct Word {
    QString text;
    QRectF box;
};

// The words of each page as pdftotext places them, in page points.
QList<QList<Word>> pdfWords(const QString &path) {
    const QString boxes =
        testsupport::runProgram(QStringLiteral("pdftotext"),
                                {QStringLiteral("-bbox"), path, QStringLiteral("-")})
            .text();
    // One pattern with two alternatives keeps pages and words in document order: a match of "<page
    // " starts a new list, any other match is a word with four coordinates and its text.
    const QRegularExpression word(
        QStringLiteral("<page |xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">([^<]*)<"));
    QList<QList<Word>> pages;
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0) == QLatin1String("<page ")) {
            pages.append(QList<Word>());
            continue;
        }
        const QPointF from(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF to(m.captured(3).toDouble(), m.captured(4).toDouble());
        // A word found before the first page has no list to go to and is dropped.
        if (!pages.isEmpty())
            pages.last().append({m.captured(5), QRectF(from, to)});
    }
    return pages;
}

// The text whose box a word starts in; of boxes over each other, the one starting nearest.
qsizetype boxOf(const Word &w, const QList<Entry> &texts) {
    // The probe point is 0.3 inside the word's left edge and at half its height, so a word that
    // starts exactly on a box edge, or is rounded slightly to its left, still falls into that box.
    const QPointF start(w.box.left() + 0.3, w.box.center().y());
    qsizetype found = -1;
    // The box with the larger left edge wins, then the one with the larger top. With boxes
    // starting at 50 and 120 that both hold a word at 125, the one at 120 is taken. On a full tie
    // the earlier text stays. The result is -1 when no box holds the point.
    const auto nearer = [&](const QRectF &a, const QRectF &b) {
        return a.left() != b.left() ? a.left() > b.left() : a.top() > b.top();
    };
    for (qsizetype i = 0; i < texts.size(); ++i)
        if (texts[i].box.contains(start) && (found < 0 || nearer(texts[i].box, texts[found].box)))
            found = i;
    return found;
}

// A report's HTML save of its first page, as Python's HTML parser reads it: the style and text
// of each text.
QJsonArray htmlTexts(const QString &path) {
    // Only data directly after a div's start tag is kept, since any other tag, opening or closing,
    // clears the style. Data of blanks alone is left out. json.dumps escapes everything beyond
    // ASCII, so umlauts and the ellipsis survive whatever encoding the output has.
    const testsupport::ProgramRun run = testsupport::runPython(
        QStringLiteral(
            "import sys, json, html.parser\n"
            "class Texts(html.parser.HTMLParser):\n"
            "    def __init__(self):\n"
            "        super().__init__()\n"
            "        self.style, self.found = None, []\n"
            "    def handle_starttag(self, tag, attrs):\n"
            "        self.style = dict(attrs).get('style', '') if tag == 'div' else None\n"
            "    def handle_endtag(self, tag):\n"
            "        self.style = None\n"
            "    def handle_data(self, data):\n"
            "        if self.style is not None and data.strip():\n"
            "            self.found.append([self.style, data])\n"
            "parser = Texts()\n"
            "parser.feed(open(sys.argv[1], encoding='utf-8').read())\n"
            "print(json.dumps(parser.found))\n"),
        {path});
    return run.json().array();
}

}  // namespace

// In German (its ctest entry runs with a German desktop language), whose words are long.
class GermanReportCellsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // If this fails, Qt Test runs none of the test functions, so a run in another language cannot
    // pass unnoticed.
    void initTestCase() { QCOMPARE(Texts::userLanguage(), QStringLiteral("de")); }
    void init() {
        // Each data row starts from a new database, which has to exist before longValues() fills
        // it.
        fixture::freshReportDatabase();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        longValues();
    }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // Read back by pdftotext, every word of the PDF lies within the box of its text, and each
    // box shows its own text whole or its beginning with an ellipsis.
    void pdfShowsNoTextCut_data() {
        QTest::addColumn<int>("report");
        QTest::addColumn<bool>("letter");
        // The 20 contracts fit on one page in the listings, while the details take one page for
        // each contract.
        QTest::addColumn<int>("pages");
        QTest::newRow("all contracts") << 0 << false << 1;
        QTest::newRow("all contracts, US Letter") << 0 << true << 1;
        QTest::newRow("cost report") << 1 << false << 1;
        QTest::newRow("details") << 2 << false << 20;
        QTest::newRow("details, US Letter") << 2 << true << 20;
    }
    void pdfShowsNoTextCut() {
        QFETCH(int, report);
        QFETCH(bool, letter);
        QFETCH(int, pages);
        const reports::BuildResult result = build(report, letter);
        Document doc;
        for (const PagePtr &page : result.pages)
            doc.AppendPage(page);
        QCOMPARE(doc.PageCount(), pages);
        // Recorder and PDF are rendered with the same view, so the recorded boxes and the
        // positions read from the PDF can be compared without conversion.
        RecordingRenderer recorded;
        QVERIFY(doc.Render(recorded, View{0, 0, 0, 0, 1}));
        const QString path =
            testsupport::freshDir(QStringLiteral("cells")) + QStringLiteral("/report.pdf");
        PdfRenderer pdf(path);
        QVERIFY2(doc.Render(pdf, View{0, 0, 0, 0, 1}), qPrintable(pdf.errorString()));
        // The file is read while pdf still exists, so Render must have completed it by then.
        const QList<QList<Word>> words = pdfWords(path);
        QCOMPARE(words.size(), pages);
        int cut = 0;
        for (int p = 0; p < pages; ++p) {
            const QList<Entry> texts = recorded.texts(p);
            QStringList own;
            ownTexts((*doc.Page(p))->Items(), own);
            // Texts are paired by index from here on, so equal counts are a precondition for the
            // comparisons below.
            QCOMPARE(own.size(), texts.size());
            QList<QStringList> read(texts.size());
            for (const Word &w : words[p]) {
                const qsizetype at = boxOf(w, texts);
                QVERIFY2(at >= 0, qPrintable(w.text));
                const QRectF box = texts[at].box;
                // A box may reach past the paper, so the page width limits it too. Half a point is
                // allowed for rounding.
                QVERIFY2(w.box.right() <= qMin(box.right(), (*doc.Page(p))->Width()) + 0.5,
                         qPrintable(QStringLiteral("page %1: \"%2\" ends at %3, its box at %4")
                                        .arg(p + 1)
                                        .arg(w.text)
                                        .arg(w.box.right())
                                        .arg(box.right())));
                read[at] << w.text;
            }
            for (qsizetype i = 0; i < texts.size(); ++i) {
                QString shown = read[i].join(QLatin1Char(' '));
                // First the PDF is held against what the recorder was given, with line breaks and
                // runs of blanks reduced to one blank. The comparison with the item's own text
                // follows separately. A text without words gives an empty string on both sides.
                QCOMPARE(shown, texts[i].text.simplified());
                // Lines may be wrapped where the text had no blank.
                static const QRegularExpression blanks(QStringLiteral("\\s"));
                shown.remove(blanks);
                const QString whole = QString(own[i]).remove(blanks);
                // For the own text "Person 12" shown as "Pers…", the mark is chopped and
                // "Person12" has to start with "Pers". Without the mark the two must be equal, so
                // a bare "Pers" fails.
                if (shown.endsWith(Ellipsis)) {
                    ++cut;
                    shown.chop(1);
                    QVERIFY2(whole.startsWith(shown), qPrintable(own[i] + " / " + shown));
                } else {
                    QCOMPARE(shown, whole);
                }
            }
        }
        QVERIFY(cut > 0);  // the long values were there to be cut
    }

    // The HTML save of the all-contracts report holds the same texts as the PDF, and a browser
    // whose font runs wider than the drawn one ends a line in an ellipsis too.
    void htmlSaveShowsTheFittedTexts() {
        const reports::BuildResult result = build(0);
        auto doc = std::make_shared<Document>();
        for (const PagePtr &page : result.pages)
            doc->AppendPage(page);
        RecordingRenderer recorded;
        QVERIFY(doc->Render(recorded, View{0, 0, 0, 0, 1}));
        const QString path =
            testsupport::freshDir(QStringLiteral("cells-html")) + QStringLiteral("/page.html");
        testsupport::DialogCatcher dialogs;
        dialogs.fileAnswers = {path};
        Module1::setUrlOpener([](const QUrl &) { return true; });
        QVERIFY(reports::saveReportHtml([doc] { return std::shared_ptr<const Document>(doc); },
                                        [] { return 0; }));
        Module1::setUrlOpener({});
        const QJsonArray found = htmlTexts(path);
        QStringList texts, persons;
        for (const QJsonValue &t : found) {
            const QJsonArray pair = t.toArray();
            QVERIFY2(pair[0].toString().contains(QStringLiteral("text-overflow:ellipsis")),
                     qPrintable(pair[0].toString()));
            texts << pair[1].toString();
            // Four letters are enough to find a person cell that was cut, such as "Pers…". The
            // column heading starts the same way and is excluded by its full text.
            if (pair[1].toString().startsWith(QStringLiteral("Pers")) &&
                pair[1].toString() != LanguageModule::langPerson())
                persons << pair[1].toString();
        }
        // Empty texts are left out because htmlTexts() does not report them either. The comparison
        // that follows also checks the order.
        QStringList drawn;
        for (const Entry &e : recorded.texts(0))
            if (!e.text.isEmpty())
                drawn << e.text;
        QCOMPARE(texts, drawn);
        // 19 persons from the loop plus the second "Person 20" of contract 29.
        QCOMPARE(persons.size(), 20);
        for (const QString &person : persons) {
            bool shows = false;
            // A cell passes if it equals one of the stored persons or is the beginning of one
            // followed by an ellipsis. "Person 1…" passes through "Person 10", whereas "Person 1"
            // matches nothing.
            for (int i = 10; i <= 28; ++i) {
                const QString value = QStringLiteral("Person %1").arg(i);
                shows |= person == value ||
                         (person.endsWith(Ellipsis) && value.startsWith(person.chopped(1)));
            }
            QVERIFY2(shows, qPrintable(person));
        }
    }
};

// The class with Q_OBJECT is declared in a source file, so its moc output has to be included after
// it.
PACTILO_TEST_CLASS(GermanReportCellsTest)
#include "ReportCellsTest.moc"
