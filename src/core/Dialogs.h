#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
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

// What a save dialog writes. A save of a kind starts in the folder that the last file of that
// kind went to in this run, else in the user's Documents folder (Pictures for charts).
enum class SaveKind { None, Pdf, Html, Xlsx, Csv, Chart };

// An open or save file dialog: its title, the folder or file it starts at, the name filters
// ("Text (*.csv *.txt)") and, for saving, the proposed file name. OpenSeveral lets the user
// choose any number of existing files.
struct FileRequest {
    enum class Kind { Open, Save, OpenSeveral };
    Kind kind = Kind::Open;
    QString title;
    // Folder, or full path of the proposed file; with a save kind the proposed name alone, which
    // the chooser gets in its kind's folder.
    QString start;
    QStringList nameFilters;
    QString defaultSuffix;    // added by the save dialog when the typed name has none
    QString prompt = {};      // the label beside the file name; "" keeps the dialog's own
    QString acceptText = {};  // "" keeps the dialog's own button texts
    QString cancelText = {};
    bool showHidden = false;
    SaveKind saves = SaveKind::None;
};

// A Yes/No question (Yes/No/Cancel with a cancel text): its text, the explanation under it, the
// box's title ("" for none of its own), the button that Return chooses and the box's icon.
struct Question {
    enum class Icon { Question, Warning, None };
    QString text;
    QString detail;
    QString title;
    Answer defaultAnswer = Answer::No;
    // The texts of the Yes and No buttons; "" keeps the box's own.
    QString yesText = {};
    QString noText = {};
    // With a text, a third button that answers Cancel, as Escape then does.
    QString cancelText = {};
    Icon icon = Icon::Question;
};

using MessageHandler = std::function<void(const QString &text)>;
// A message's main text and the explanation shown under it ("" when there is none).
using DetailedMessageHandler = std::function<void(const QString &text, const QString &detail)>;
using QuestionHandler = std::function<Answer(const Question &question)>;
using FolderChooser = std::function<QString(const FolderRequest &request)>;  // "" = cancelled
// The chosen files; none when cancelled.
using FileChooser = std::function<QStringList(const FileRequest &request)>;
// Invalid colour = cancelled.
using ColorChooser = std::function<QColor(const QColor &start, const QString &prompt)>;

// One handler serves the messages: a plain one gets a detail after an empty line.
void setMessageHandler(MessageHandler handler);
void setDetailedMessageHandler(DetailedMessageHandler handler);
void setQuestionHandler(QuestionHandler handler);
void setFolderChooser(FolderChooser chooser);
void setFileChooser(FileChooser chooser);
void setColorChooser(ColorChooser chooser);
// Runs once before the next message box or dialog, if one comes before it is cleared: a window
// half-way through filling itself puts its controls as the dialog's user must find them.
void setBeforeNextDialog(std::function<void()> task);

// Shows a modal message box with the text.
void showMessage(const QString &text);
// The same, with the detail under the main text in smaller type.
void showMessage(const QString &text, const QString &detail);
// Asks a Yes/No question; without a handler the answer is No.
Answer ask(const QString &text, const QString &detail = {});
Answer ask(const Question &question);
// Lets the user choose a folder; "" when cancelled.
QString chooseFolder(const FolderRequest &request);
// Lets the user choose a file to open or a file name to save to; "" when cancelled.
QString chooseFile(const FileRequest &request);
// Lets the user choose several files (OpenSeveral); none when cancelled.
QStringList chooseFiles(const FileRequest &request);
// Every save kind starts in its default folder again, as at the program's start.
void forgetSaveFolders();
// Lets the user choose a colour, starting at `start`; an invalid colour when cancelled.
QColor chooseColor(const QColor &start, const QString &prompt);

}  // namespace Dialogs
