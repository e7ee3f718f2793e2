#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "platform/preview/MyPreviewPanel.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

// The quick-look window: one reused window that shows item i of its panel's n files (Left and
// Right step, "i / n" in its bar) and closes with Space or Escape. PDF pages through the PDF view
// module (PdfViewModule.h; without it a PDF shows as any other file), pictures
// by QImageReader, plain text read-only (its first MyPreviewPanel::TextLimit bytes), any other file
// and a PDF or picture larger than MyPreviewPanel::FileLimit by name and size with a button that
// opens it; a vanished file, or one that is no regular file, says "File not found".
class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    static PreviewWindow *instance();
    static PreviewWindow *existing();
    // Shows the panel's first item; an empty panel shows an empty window.
    void showPanel(std::shared_ptr<MyPreviewPanel> panel);
    void showItem(int index);
    int currentIndex() const { return m_index; }
    MyPreviewPanel::Kind currentKind() const { return m_kind; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    PreviewWindow();
    void showPicture();
    bool showPdf(const QByteArray &pdf);
    void dropPdf();
    bool handleKey(int key);
    std::shared_ptr<MyPreviewPanel> m_panel;
    int m_index = -1;
    MyPreviewPanel::Kind m_kind = MyPreviewPanel::Kind::Missing;
    QStackedWidget *m_pages = nullptr;
    // The shown PDF's viewer, made for each PDF by the module.
    QWidget *m_pdfView = nullptr;
    QLabel *m_picture = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QWidget *m_other = nullptr;
    QLabel *m_otherName = nullptr;
    QLabel *m_otherSize = nullptr;
    QPushButton *m_open = nullptr;
    QLabel *m_missing = nullptr;
    QLabel *m_position = nullptr;
    QLabel *m_title = nullptr;
    QImage m_image;
};
