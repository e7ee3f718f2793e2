#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

// The one failure type of the program: thrown explicitly where an operation finds a needed
// object missing, and caught by the application's unhandled-failure hook. It carries an error
// number and the call stack of the place that made it.
class PactiloError : public std::runtime_error {
public:
    explicit PactiloError(const QString &message, int errorNumber = 0);
    QString message() const { return m_message; }
    int errorNumber() const { return m_number; }
    // One entry per frame, innermost first, names demangled.
    QStringList stack() const { return m_stack; }

    // The call stack of the caller, for failures that did not come as a PactiloError.
    static QStringList currentStack(int skip = 0);

private:
    QString m_message;
    int m_number = 0;
    QStringList m_stack;
};

// What the unhandled-error hook is handed: a failure of any kind, described.
struct RuntimeFailure {
    int errorNumber = 0;
    QString message;
    QStringList stack;

    static RuntimeFailure from(const PactiloError &error) {
        return {error.errorNumber(), error.message(), error.stack()};
    }
    static RuntimeFailure from(const std::exception &error) {
        return {0, QString::fromLocal8Bit(error.what()), {}};
    }
};
