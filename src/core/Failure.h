#pragma once

#include <QString>
#include <stdexcept>

// The one failure type of the program: thrown explicitly where an operation finds a needed
// object missing, and caught by the application's unhandled-failure hook.
class PactiloError : public std::runtime_error {
public:
    explicit PactiloError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};
