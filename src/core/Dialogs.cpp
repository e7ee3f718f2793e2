/*
 * Passes each request for a message, question, file, folder or colour to the handler installed for
 * it, and falls back to a fixed answer or stderr when there is none. The handlers sit in
 * function-local statics behind small accessors, so a setter and the matching request share one
 * slot. A request first runs the pending one-time task, then looks at its slot. Saves of a known
 * kind also remember the folder they went to, for the next save of that kind.
 */
#include "core/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>
#include <cstdio>
#include <utility>

namespace Dialogs {

namespace {
// Made on first use, so a setter called while other statics are still being built finds it ready.
DetailedMessageHandler &messageHandler() {
    static DetailedMessageHandler handler;
    return handler;
}
QuestionHandler &questionHandler() {
    static QuestionHandler handler;
    return handler;
}
FolderChooser &folderChooser() {
    static FolderChooser chooser;
    return chooser;
}
FileChooser &fileChooser() {
    static FileChooser chooser;
    return chooser;
}
ColorChooser &colorChooser() {
    static ColorChooser chooser;
    return chooser;
}
std::function<void()> &beforeNextDialog() {
    static std::function<void()> task;
    return task;
}
void runBeforeDialog() {
    // Emptied before the task runs, so a task that itself opens a dialog does not start itself
    // again.
    if (std::function<void()> task = std::exchange(beforeNextDialog(), {}))
        task();
}

// The folder of the last file saved of each kind in this run.
QMap<SaveKind, QString> &saveFolders() {
    static QMap<SaveKind, QString> folders;
    return folders;
}

QString saveFolder(SaveKind kind) {
    // A folder that has gone since the last save no longer counts; the search then goes on to the
    // standard folder and last to the home folder.
    const QString last = saveFolders().value(kind);
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString folder = QStandardPaths::writableLocation(
        kind == SaveKind::Chart ? QStandardPaths::PicturesLocation
                                : QStandardPaths::DocumentsLocation);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}
}  // namespace

void setMessageHandler(MessageHandler handler) {
    // An empty handler has to be stored as empty: wrapped in the lambda it would test as set, and
    // showMessage would call it instead of writing to stderr.
    if (!handler) {
        messageHandler() = {};
        return;
    }
    messageHandler() = [handler = std::move(handler)](const QString &text, const QString &detail) {
        handler(detail.isEmpty() ? text : text + QStringLiteral("\n\n") + detail);
    };
}
void setDetailedMessageHandler(DetailedMessageHandler handler) {
    messageHandler() = std::move(handler);
}
void setQuestionHandler(QuestionHandler handler) {
    questionHandler() = std::move(handler);
}
void setFolderChooser(FolderChooser chooser) {
    folderChooser() = std::move(chooser);
}

void setFileChooser(FileChooser chooser) {
    fileChooser() = std::move(chooser);
}

void setColorChooser(ColorChooser chooser) {
    colorChooser() = std::move(chooser);
}

void setBeforeNextDialog(std::function<void()> task) {
    beforeNextDialog() = std::move(task);
}

QColor chooseColor(const QColor &start, const QString &prompt) {
    runBeforeDialog();
    return colorChooser() ? colorChooser()(start, prompt) : QColor();
}

void showMessage(const QString &text) {
    showMessage(text, {});
}

void showMessage(const QString &text, const QString &detail) {
    runBeforeDialog();
    if (messageHandler()) {
        messageHandler()(text, detail);
    } else if (detail.isEmpty()) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    } else {
        std::fprintf(stderr, "%s\n\n%s\n", text.toLocal8Bit().constData(),
                     detail.toLocal8Bit().constData());
    }
}

Answer ask(const QString &text, const QString &detail) {
    Question question;
    question.text = text;
    question.detail = detail;
    return ask(question);
}

Answer ask(const Question &question) {
    runBeforeDialog();
    return questionHandler() ? questionHandler()(question) : Answer::No;
}

QString chooseFolder(const FolderRequest &request) {
    runBeforeDialog();
    return folderChooser() ? folderChooser()(request) : QString();
}

QString chooseFile(const FileRequest &request) {
    // The pending task runs inside chooseFiles, so it is not run here.
    const QStringList files = chooseFiles(request);
    return files.isEmpty() ? QString() : files.constFirst();
}

QStringList chooseFiles(const FileRequest &request) {
    runBeforeDialog();
    if (!fileChooser())
        return {};
    if (request.kind != FileRequest::Kind::Save || request.saves == SaveKind::None)
        return fileChooser()(request);
    FileRequest placed = request;
    // The caller's request stays unchanged. A proposed "a.csv" becomes the folder's path plus
    // "/a.csv"; filePath returns an absolute start as it is.
    placed.start = QDir(saveFolder(request.saves)).filePath(request.start);
    const QStringList chosen = fileChooser()(placed);
    // A cancelled dialog leaves the remembered folder alone.
    if (!chosen.isEmpty())
        saveFolders().insert(request.saves, QFileInfo(chosen.constFirst()).absolutePath());
    return chosen;
}

void forgetSaveFolders() {
    saveFolders().clear();
}

}  // namespace Dialogs
