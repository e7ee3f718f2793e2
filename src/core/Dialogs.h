#pragma once

#include <QString>
#include <functional>

// Every message box and dialog that core code needs goes through here, so that the windows
// supply the real dialogs and tests can answer them.
namespace Dialogs {

enum class Answer { Yes, No, Cancel };

struct FolderRequest {
    QString title;
    QString startFolder;
    QString filter;  // name of the file-type filter, informational
};

using MessageHandler = std::function<void(const QString &text)>;
using QuestionHandler = std::function<Answer(const QString &text, const QString &detail)>;
using FolderChooser = std::function<QString(const FolderRequest &request)>;  // "" = cancelled

void setMessageHandler(MessageHandler handler);
void setQuestionHandler(QuestionHandler handler);
void setFolderChooser(FolderChooser chooser);

// Shows a modal message box with the text.
void showMessage(const QString &text);
// Asks a Yes/No question; without a handler the answer is No.
Answer ask(const QString &text, const QString &detail = {});
// Lets the user choose a folder; "" when cancelled.
QString chooseFolder(const FolderRequest &request);

}  // namespace Dialogs
