/*
 * Loads two fontconfig configurations in one process, one with FcInitLoadConfigAndFonts() and one
 * with FontconfigStart::loadConfiguration(), and compares what they answer. Patterns are flattened
 * to text and gathered in string lists, so a difference shows as a plain list comparison. The
 * first two tests leave the environment as they find it; the last one points FONTCONFIG_FILE at a
 * file of its own before it loads. Each configuration is handed explicitly to the calls that take
 * one, so the tests never make either of them the current one.
 */
#include <fontconfig/fontconfig.h>

#include <QFile>
#include <QtTest/QtTest>
#include <memory>

#include "app/FontconfigStart.h"
#include "support/TestSupport.h"

namespace {

// unique_ptr calls its deleter only for a non-null pointer, so a load that yields null can be held
// and tested like any other result.
struct ConfigDeleter {
    void operator()(FcConfig *config) const { FcConfigDestroy(config); }
};
using Config = std::unique_ptr<FcConfig, ConfigDeleter>;
struct PatternDeleter {
    void operator()(FcPattern *pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// FcNameUnparse() hands over a string that the caller must free with FcStrFree(); the text is
// copied into the QString before that.
QString unparsed(FcPattern *pattern) {
    FcChar8 *text = FcNameUnparse(pattern);
    const QString result = QString::fromUtf8(reinterpret_cast<const char *>(text));
    FcStrFree(text);
    return result;
}

// Every font with what Qt's font list reads of it.
QStringList fontList(FcConfig *config) {
    Pattern all(FcPatternCreate());
    // Only the properties named here end up in the listed patterns, so only differences in these
    // can make the comparison fail. The nullptr ends the variable argument list.
    FcObjectSet *objects =
        FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_WIDTH,
                         FC_SPACING, FC_FILE, FC_INDEX, FC_FOUNDRY, FC_SCALABLE, FC_LANG,
                         FC_CAPABILITY, FC_FONTFORMAT, FC_PIXEL_SIZE, nullptr);
    FcFontSet *fonts = FcFontList(config, all.get(), objects);
    FcObjectSetDestroy(objects);
    QStringList list;
    for (int i = 0; fonts && i < fonts->nfont; ++i)
        list << unparsed(fonts->fonts[i]);
    if (fonts)
        FcFontSetDestroy(fonts);
    // The order in which the fonts are listed is not compared, only the set of them with their
    // properties.
    list.sort();
    return list;
}

// What Qt asks of fontconfig for a font: the request after the configuration's substitutions
// (the family's aliases), the fonts in fallback order and the best font with its rendering
// options.
QStringList answers(FcConfig *config, const QString &family, int weight, int slant,
                    double pixelSize, const QString &language) {
    // FcPatternAddString() copies its text, so the temporary UTF-8 arrays below may die at the end
    // of their statements.
    Pattern request(FcPatternCreate());
    FcPatternAddString(request.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8 *>(family.toUtf8().constData()));
    FcPatternAddInteger(request.get(), FC_WEIGHT, weight);
    FcPatternAddInteger(request.get(), FC_SLANT, slant);
    FcPatternAddDouble(request.get(), FC_PIXEL_SIZE, pixelSize);
    if (!language.isEmpty())
        FcPatternAddString(request.get(), FC_LANG,
                           reinterpret_cast<const FcChar8 *>(language.toUtf8().constData()));
    // FcFontSort() and FcFontMatch() expect a request that went through both substitutions, the
    // configuration's first and then the defaults for what is still unset. The request is unparsed
    // after them, so that a differing alias rule shows even where the same font wins.
    FcConfigSubstitute(config, request.get(), FcMatchPattern);
    FcDefaultSubstitute(request.get());
    QStringList result{unparsed(request.get())};

    FcResult outcome = FcResultNoMatch;
    // FcFalse turns trimming off: fonts that add no new characters to those before them stay in
    // the list, so the whole fallback order is compared. The outcome is only an output the calls
    // require; it is not part of the answer.
    FcFontSet *sorted = FcFontSort(config, request.get(), FcFalse, nullptr, &outcome);
    QStringList order;
    for (int i = 0; sorted && i < sorted->nfont; ++i) {
        // The string belongs to the font's pattern and must not be freed. A font without a file or
        // index keeps these initial values and is listed as ":0".
        FcChar8 *file = nullptr;
        int index = 0;
        FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file);
        FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index);
        // The index tells apart the faces of one collection file: two faces of a.ttc give
        // "a.ttc:0" and "a.ttc:1".
        order << QString::fromUtf8(reinterpret_cast<const char *>(file)) + QLatin1Char(':') +
                     QString::number(index);
    }
    if (sorted)
        FcFontSetDestroy(sorted);
    result << order.join(QLatin1Char(' '));

    Pattern best(FcFontMatch(config, request.get(), &outcome));
    result << (best ? unparsed(best.get()) : QStringLiteral("no match"));
    return result;
}

// Sets the configuration file for loads that follow; one already loaded does not change. An empty
// name removes the variable, which sends fontconfig back to its default file.
void setConfigurationFile(const QString &file) {
    if (file.isEmpty())
        qunsetenv("FONTCONFIG_FILE");
    else
        qputenv("FONTCONFIG_FILE", QFile::encodeName(file));
}

}  // namespace

// The start loads fontconfig's configuration itself (without the template files that FcInit()
// reads for fc-conflist only); Qt must get the same fonts from it as from FcInit()'s.
class FontconfigStartTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sameFontsAsFontconfigsOwnStart_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("slant");
        QTest::addColumn<double>("pixelSize");
        QTest::addColumn<QString>("language");
        // The test data must have exactly the type of its column: hence int variables here and
        // 12.0 rather than 12 for the double column below.
        const int regular = FC_WEIGHT_REGULAR, bold = FC_WEIGHT_BOLD;
        const int upright = FC_SLANT_ROMAN, italic = FC_SLANT_ITALIC;
        // Qt's own name of the desktop font, its group box titles, at 100 % and 200 %.
        QTest::newRow("desktop font") << "Sans Serif" << regular << upright << 12.0 << "";
        QTest::newRow("desktop font bold") << "Sans Serif" << bold << upright << 12.0 << "";
        QTest::newRow("desktop font 200 %") << "Sans Serif" << regular << upright << 24.0 << "";
        QTest::newRow("desktop font bold 200 %") << "Sans Serif" << bold << upright << 24.0 << "";
        QTest::newRow("sans-serif") << "sans-serif" << regular << upright << 13.0 << "";
        QTest::newRow("serif") << "serif" << regular << italic << 16.0 << "";
        QTest::newRow("monospace") << "monospace" << regular << upright << 13.0 << "";
        // Differs from the row above in weight as well as in size (13 doubled to 26).
        QTest::newRow("monospace 200 %") << "monospace" << bold << upright << 26.0 << "";
        QTest::newRow("installed family") << "DejaVu Sans" << regular << italic << 12.0 << "";
        QTest::newRow("metric alias") << "Arial" << regular << upright << 16.0 << "";
        QTest::newRow("metric alias serif") << "Times New Roman" << bold << upright << 16.0 << "";
        QTest::newRow("old alias") << "Helvetica" << regular << upright << 12.0 << "";
        // fontconfig answers with its closest font even for a family that is not installed, so
        // both configurations must agree on the substitute too.
        QTest::newRow("unknown family") << "No Such Family" << regular << upright << 12.0 << "";
        QTest::newRow("German") << "Sans Serif" << regular << upright << 12.0 << "de";
        QTest::newRow("Russian") << "Sans Serif" << regular << upright << 12.0 << "ru";
        QTest::newRow("Hebrew") << "Sans Serif" << regular << upright << 12.0 << "he";
        QTest::newRow("Arabic") << "Sans Serif" << regular << upright << 12.0 << "ar";
        QTest::newRow("Japanese") << "Sans Serif" << regular << upright << 24.0 << "ja";
        QTest::newRow("Chinese") << "serif" << regular << upright << 12.0 << "zh-cn";
    }
    void sameFontsAsFontconfigsOwnStart() {
        QFETCH(QString, family);
        QFETCH(int, weight);
        QFETCH(int, slant);
        QFETCH(double, pixelSize);
        QFETCH(QString, language);
        // Both are loaded afresh for each row and owned by the test; they are released on every
        // return, also the one a failed check makes.
        const Config own(FcInitLoadConfigAndFonts());
        const Config loaded(FontconfigStart::loadConfiguration());
        QVERIFY(own);
        QVERIFY(loaded);
        const QStringList expected = answers(own.get(), family, weight, slant, pixelSize, language);
        // The index of the first difference tells what went wrong: 0 is the substituted request, 1
        // the fallback order, 2 the best font.
        QCOMPARE(answers(loaded.get(), family, weight, slant, pixelSize, language), expected);
    }

    void sameFontList() {
        const Config own(FcInitLoadConfigAndFonts());
        const Config loaded(FontconfigStart::loadConfiguration());
        QVERIFY(loaded);
        const QStringList expected = fontList(own.get());
        // Without this, two empty lists would count as equal and the test would prove nothing.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(fontList(loaded.get()), expected);
    }

    // A file that FcInit() would not take as it is stays with FcInit(): it reports it and falls
    // back or fills in on its own. The complete one lists the fonts of fonts-liberation2, which
    // the program needs anyway.
    void unusualFilesStayWithFontconfig_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("loaded");
        const QByteArray head = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
        // A null array, not merely an empty one, stands for the missing file: the test checks
        // isNull() and then writes nothing, though FONTCONFIG_FILE still names the path.
        QTest::newRow("no file") << QByteArray() << false;
        QTest::newRow("not XML") << QByteArray(head + "  <dir>") << false;
        QTest::newRow("no cache folder")
            << QByteArray(head + "  <dir>/usr/share/fonts</dir>\n</fontconfig>\n") << false;
        QTest::newRow("complete") << QByteArray(
                                         head +
                                         "  <dir>/usr/share/fonts/truetype/liberation2</dir>\n"
                                         "  <cachedir>CACHE</cachedir>\n</fontconfig>\n")
                                  << true;
    }
    void unusualFilesStayWithFontconfig() {
        QFETCH(QByteArray, content);
        QFETCH(bool, loaded);
        const QString folder = testsupport::freshDir(QStringLiteral("fontconfig"));
        const QString file = folder + QStringLiteral("/fonts.conf");
        // CACHE in the content is a placeholder for the fresh folder, whose path is not known when
        // the rows are made.
        if (!content.isNull())
            testsupport::writeFile(file,
                                   QByteArray(content).replace("CACHE", QFile::encodeName(folder)));
        setConfigurationFile(file);
        // Runs on every way out, also when a failed QCOMPARE returns early, so that later tests do
        // not load this row's file.
        const auto restore = qScopeGuard([] { setConfigurationFile(QString()); });

        const Config config(FontconfigStart::loadConfiguration());
        QCOMPARE(bool(config), loaded);
        if (config) {
            // Loaded while FONTCONFIG_FILE still names the row's file, so both lists come from the
            // same configuration.
            const Config own(FcInitLoadConfigAndFonts());
            QCOMPARE(fontList(config.get()), fontList(own.get()));
        }
    }
};

PACTILO_TEST_CLASS(FontconfigStartTest)

#include "FontconfigStartTest.moc"
