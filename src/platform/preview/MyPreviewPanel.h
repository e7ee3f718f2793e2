#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

class QEvent;

// The items of one quick-look preview and the answers the preview window asks of them. No
// widget: the window in the attachments area shows what this holds.
class MyPreviewPanel {
public:
    // The files shown, in order; filled before the window shows them.
    QStringList files;

    // Appends the file unless it is hidden or a folder. An empty path is a missing file: false,
    // nothing appended.
    bool LoadSingleFile(const QString &path);

    int Event_numberOfPreviewItems() const { return int(files.size()); }
    QString Event_previewItemAtIndex(int index) const;
    // No place on screen for any item: the window opens without a zoom from the list.
    std::optional<QRect> Event_sourceFrameOnScreenForPreviewItem(const QString &item) const;
    // The window handles every key and mouse event itself.
    bool Event_handleEvent(QEvent *event) const;

    // How the window shows a file.
    enum class Kind { Pdf, Picture, Text, Other, Missing };
    static Kind kindOf(const QString &path);
    // The most of a text file shown.
    static constexpr qint64 TextLimit = 1024 * 1024;
    // The largest PDF or picture shown; it is read whole.
    static constexpr qint64 FileLimit = 256 * 1024 * 1024;
};
