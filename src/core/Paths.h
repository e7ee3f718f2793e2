#pragma once

#include <QString>

namespace Module1 {

// "Pactilo" (Module1::ApplicationName) in the user's application-data folder.
QString DataFolderPath();
// contract.rsd in the data folder.
QString DatabaseFilePath();
// A path as a shell command line takes it: blanks and other special characters escaped
// with a backslash.
QString ShellPath(const QString &path);
// The inverse of ShellPath.
QString UnshellPath(const QString &shellPath);
// Connection check before a query: connects Module1::MyDB and, when that fails, shows
// "Unable to connect to database", a line break and the database file's shell path.
// A failure (PactiloError) when there is no connection object.
bool CheckConnection();

}  // namespace Module1
