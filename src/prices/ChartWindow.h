#pragma once

#include <QImage>
#include <QMainWindow>
#include <QStringList>
#include <QVariantList>

#include "platform/chart/BarChart.h"

class QComboBox;
class QContextMenuEvent;
class QFrame;
class QLabel;
class QMenu;
class QTimer;

// The canvas of a chart window: paints the window's last chart picture.
class ChartCanvas : public QWidget {
    Q_OBJECT
public:
    explicit ChartCanvas(QWidget *parent) : QWidget(parent) {}
    void setPicture(const QImage &picture);
    QImage picture() const { return m_picture; }
    int drawings() const { return m_drawings; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
    int m_drawings = 0;
};

// What the price chart and the year chart share: the page popup over the chart, the paging of
// long charts, the background menu, live redrawing on every size change (once per event-loop
// turn), the six save commands and the saving itself.
class ChartWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int ChartWidth = 800;
    static constexpr int ChartHeight = 600;
    static constexpr int TitleGap = 12;  // between the page label's text and the title

    int AnzahlBars = 15;
    QString Limit = QStringLiteral("-1");

    QFrame *Rectangle1() const { return m_frame; }
    QLabel *lbSelektor() const { return m_label; }
    QComboBox *pmSelektor() const { return m_pages; }
    ChartCanvas *canvas() const { return m_canvas; }
    QTimer *resizeTimer() const { return m_resizeTimer; }
    // The model of the picture on view.
    const chart::BarChartModel &lastChart() const { return m_last; }

    // Draws the chart, and with save asks for a file and writes it. False when the rows could
    // not be read or the file was not written.
    virtual bool MakeChart(bool save, const QString &format) = 0;
    void GetBarCount();
    void MakeLimitSelector(int count);
    void pmSelektor_Change();
    void Rectangle1_Open();

    // The background menu, made anew for each use, and the choice of one of its items.
    QMenu *ConstructContextualMenu();
    void ContextualMenuAction(QAction *item);

    // The LIMIT values of the query: (-1) for all rows, else offset and count.
    QVariantList limitValues() const;
    QString limitClause() const;

protected:
    ChartWindow(const QString &name, const QString &layoutTitle);
    // Title, frame, Window-menu entry, bars per page and the first drawing.
    void openWithTitle(const QString &title);
    // The redraw after a background choice.
    virtual void backgroundChosen() = 0;
    // The paging step, then drawing and saving. True when the step handed over to the popup
    // (and, when saving, the first page it drew was saved).
    bool showRows(int count, const QList<double> &values, const QStringList &labels,
                  const QString &title, bool save, const QString &format,
                  const QString &suggestedName, bool &saved);
    void showDatabaseError();

    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    virtual void closing() {}

private:
    void draw(const QList<double> &values, const QStringList &labels, const QString &title);
    bool save(const QString &format, const QString &suggestedName);
    void bindSaveCommands();

    QFrame *m_frame = nullptr;
    QLabel *m_label = nullptr;
    QComboBox *m_pages = nullptr;
    ChartCanvas *m_canvas = nullptr;
    QTimer *m_resizeTimer = nullptr;
    chart::BarChartModel m_last;
    QString m_heldTitle;
    bool m_opened = false;
};

// The suggested file name of a chart: "/" and NUL become "-", a leading "." goes.
QString chartFileName(const QString &name);
