#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The program's command line: "-debug", the help and the version, and the options that Qt's
// application object takes itself. Read before anything else, so that an answer on the terminal
// needs no display and touches no file.
namespace CommandLine {

struct Parsed {
    enum class Request { Start, Help, Version, Refused };
    Request request = Request::Start;
    bool debug = false;
    // Why the line was refused: a line per option, in the user's language.
    QString error;
};

// The arguments with the program's path first.
Parsed parse(const QStringList &arguments);
// The options with a line each, for --help; `program` is the name in the usage line.
QString helpText(const QString &program);
// "3.0.5".
QString versionNumber();
// "Pactilo 3.0.5".
QString versionText();

// Answers the help and the version on standard output and a refused line on standard error;
// the exit status when the program ends there (0, or 2 for a refused line), else none.
std::optional<int> answer(int argc, char **argv);

}  // namespace CommandLine
