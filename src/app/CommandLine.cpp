/*
 * Sorts a start's arguments into a normal start, help, version or refusal, and prints the answer
 * for the last three. The line is read twice: App::run first passes the raw argv to answer(),
 * before an application object exists, and App::Event_Open later calls parse() on Qt's argument
 * list for the debug flag alone. Both go through parse(), which prints nothing and never ends the
 * program, so output and exit status are decided in answer(). Nothing here may rely on a
 * QApplication instance.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

#include "app/App.h"
#include "core/Config.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace CommandLine {

namespace {

// The options of Qt's application object (QGuiApplication, QApplication, the X11 platform),
// which it takes out of the line itself. A session manager restarts the program with -session.
struct QtOption {
    const char *name;
    bool takesValue;
};
// Since answer() sees the line before Qt does, a Qt option absent from this table is refused with
// status 2. The flag matters too: were "reverse" marked true, "-reverse -debug" would swallow
// "-debug" as its value.
constexpr QtOption QtOptions[] = {
    {"platform", true},    {"platformpluginpath", true}, {"platformtheme", true},
    {"plugin", true},      {"qmljsdebugger", true},      {"qwindowgeometry", true},
    {"qwindowicon", true}, {"qwindowtitle", true},       {"session", true},
    {"display", true},     {"geometry", true},           {"style", true},
    {"stylesheet", true},  {"reverse", false},           {"widgetcount", false},
};

const QStringList HelpNames{QStringLiteral("h"), QStringLiteral("help")};
const QStringList VersionNames{QStringLiteral("v"), QStringLiteral("version")};
const QString DebugName = QStringLiteral("debug");

// The argument as typed for an option the parser did not know.
QString typed(const QStringList &arguments, const QString &name) {
    for (const QString &argument : arguments.mid(1)) {
        // After "--" the parser takes everything as positional, so no unknown option can come from
        // there.
        if (argument == QLatin1String("--"))
            break;
        QStringView option(argument);
        while (option.startsWith(QLatin1Char('-')))
            option = option.mid(1);
        // Without a "=", indexOf gives -1, and left(-1) yields the whole view, so plain options
        // compare in full.
        if (option.left(option.indexOf(QLatin1Char('='))) == name)
            return argument;
    }
    return QStringLiteral("--") + name;
}

// Falls back to a fixed name, because argv[0] may be missing, empty or end in a slash.
QString programName(const QStringList &arguments) {
    const QString name = arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).fileName();
    return name.isEmpty() ? QStringLiteral("pactilo") : name;
}

}  // namespace

Parsed parse(const QStringList &arguments) {
    // A start from the desktop has nothing to read, and pays nothing for the parser.
    if (arguments.size() <= 1)
        return {};
    QCommandLineParser parser;
    // "-debug" is one option, as are Qt's own single-dash words.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(HelpNames);
    const QCommandLineOption version(VersionNames);
    const QCommandLineOption debug(DebugName);
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(debug);
    for (const QtOption &qt : QtOptions) {
        const QString name = QString::fromLatin1(qt.name);
        // A non-empty value name is what makes the parser expect a value; the text itself is not
        // shown anywhere.
        QCommandLineOption option(name, QString(), qt.takesValue ? name : QString());
        parser.addOption(option);
    }

    Parsed parsed;
    // Fails for unknown options and missing values only. Positional arguments pass, so "pactilo
    // somefile" is an ordinary start.
    if (!parser.parse(arguments)) {
        parsed.request = Parsed::Request::Refused;
        QStringList lines;
        for (const QString &name : parser.unknownOptionNames())
            lines << Texts::fillXX(LanguageModule::langCmdUnknownOption(), typed(arguments, name));
        // Otherwise one of Qt's options lacks its value: Qt's own words for its option.
        if (lines.isEmpty())
            lines << parser.errorText();
        lines << Texts::fillXX(LanguageModule::langCmdSeeHelp(), programName(arguments));
        parsed.error = lines.join(QLatin1Char('\n'));
        return parsed;
    }
    parsed.debug = parser.isSet(debug);
    // Help wins when both help and version are given.
    if (parser.isSet(help))
        parsed.request = Parsed::Request::Help;
    else if (parser.isSet(version))
        parsed.request = Parsed::Request::Version;
    return parsed;
}

QString helpText(const QString &program) {
    const std::pair<QString, QString> options[] = {
        {QStringLiteral("-h, --help"), LanguageModule::langCmdHelp()},
        {QStringLiteral("-v, --version"), LanguageModule::langCmdVersion()},
        {QStringLiteral("-debug"), LanguageModule::langCmdDebug()},
    };
    // The longest entry, "-v, --version", has 13 characters, so names are padded to 15 and the
    // descriptions line up after the indent of two.
    qsizetype width = 0;
    for (const auto &[names, text] : options)
        width = std::max(width, names.size());
    QString help = Texts::fillXX(LanguageModule::langCmdUsage(), program) + QStringLiteral("\n\n") +
                   LanguageModule::langCmdOptions() + QLatin1Char('\n');
    for (const auto &[names, text] : options)
        help += QStringLiteral("  ") + names.leftJustified(width + 2) + text + QLatin1Char('\n');
    return help;
}

QString versionNumber() {
    return QStringLiteral("%1.%2.%3")
        .arg(App::MajorVersion)
        .arg(App::MinorVersion)
        .arg(App::BugVersion);
}

QString versionText() {
    return QString::fromLatin1(Config::ApplicationName) + QLatin1Char(' ') + versionNumber();
}

std::optional<int> answer(int argc, char **argv) {
    if (argc <= 1)
        return std::nullopt;
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const Parsed parsed = parse(arguments);
    switch (parsed.request) {
        // No status tells App::run to carry on, whereas 0 would end the program as a success.
        case Parsed::Request::Start:
            return std::nullopt;
        case Parsed::Request::Help:
            std::fputs(helpText(programName(arguments)).toLocal8Bit().constData(), stdout);
            return 0;
        case Parsed::Request::Version:
            std::fputs((versionText() + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
            return 0;
        case Parsed::Request::Refused:
            std::fputs((parsed.error + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
            return 2;
    }
    return std::nullopt;
}

}  // namespace CommandLine
