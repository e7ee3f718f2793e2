#pragma once

#include <QPixmap>
#include <QSet>
#include <QToolBar>

#include "core/media/ProjectPictures.h"
#include "texts/Texts.h"

class QAction;
class QActionGroup;

// What the window toolbars share: the items are made in table order, each a QAction named as
// the item with its caption under a 32 px picture and its help text, if it has one, as tooltip;
// a space is an empty widget of SpaceWidth (narrower where the items' texts need the room) and
// a flexible space an empty expanding one. The bar can be neither moved nor hidden from a
// context menu.
class WindowToolbar : public QToolBar {
    Q_OBJECT
public:
    static constexpr int SpaceWidth = 16;
    explicit WindowToolbar(QWidget *parent);

protected:
    QAction *addButton(const QString &name, const QString &caption, const QString &helpText,
                       const QPixmap &picture);
    // A toggle in the bar's one exclusive group of toggles.
    QAction *addToggle(const QString &name, const QString &caption, const QPixmap &picture,
                       bool pushed);
    QAction *addSpace(const QString &name);
    QAction *addFlexibleSpace(const QString &name);
    // The nine items the two overview toolbars share, in their order.
    template <class Bar>
    static void addOverviewItems(Bar *bar, QAction *&reload);
    // Called for a click on a button or toggle, the toggle already flipped.
    virtual void itemClicked(QAction *item) = 0;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *addGap(const QString &name, bool flexible);
    QActionGroup *m_toggles = nullptr;
    QSet<const QObject *> m_withoutHelp;  // the buttons that show no tooltip
};

// The contracts overview's toolbar.
class tbOverview : public WindowToolbar {
    Q_OBJECT
public:
    explicit tbOverview(QWidget *parent = nullptr);

    QAction *tbEinAusgaben = nullptr;
    QAction *tbEinnahmen = nullptr;
    QAction *tbAusgaben = nullptr;
    QAction *ToolItem4 = nullptr;
    QAction *tbReload = nullptr;
    QAction *tbPrint = nullptr;
    QAction *tbCopy = nullptr;
    QAction *tbExport = nullptr;
    QAction *tbXLSX = nullptr;

Q_SIGNALS:
    void Action(tbOverview *toolbar, QAction *item);

protected:
    void itemClicked(QAction *item) override { Q_EMIT Action(this, item); }
};

// The cost overview's toolbar: the overview's items and "Charts".
class tbReload : public WindowToolbar {
    Q_OBJECT
public:
    explicit tbReload(QWidget *parent = nullptr);

    QAction *tbEinAusgaben = nullptr;
    QAction *tbEinnahmen = nullptr;
    QAction *tbAusgaben = nullptr;
    QAction *ToolItem4 = nullptr;
    // The item named "tbReload": a member cannot share its class's name.
    QAction *tbReloadItem = nullptr;
    QAction *tbPrint = nullptr;
    QAction *tbCopy = nullptr;
    QAction *tbExport = nullptr;
    QAction *tbXLSX = nullptr;
    QAction *tbCharts = nullptr;

Q_SIGNALS:
    void Action(tbReload *toolbar, QAction *item);

protected:
    void itemClicked(QAction *item) override { Q_EMIT Action(this, item); }
};

// The price history's toolbar.
class tbPreise : public WindowToolbar {
    Q_OBJECT
public:
    explicit tbPreise(QWidget *parent = nullptr);

    QAction *tbReload = nullptr;
    QAction *tbCopy = nullptr;
    QAction *tbExport = nullptr;
    QAction *tbXLSX = nullptr;

Q_SIGNALS:
    void Action(tbPreise *toolbar, QAction *item);

protected:
    void itemClicked(QAction *item) override { Q_EMIT Action(this, item); }
};

// The partners window's toolbar. The window sets the pictures for the appearance when it opens.
class ToolbarVPartner : public WindowToolbar {
    Q_OBJECT
public:
    explicit ToolbarVPartner(QWidget *parent = nullptr);

    QAction *tbContractorAdd = nullptr;
    QAction *tbContractorCopy = nullptr;
    QAction *ToolItem4 = nullptr;
    QAction *tbContractorDelete = nullptr;

Q_SIGNALS:
    void Action(ToolbarVPartner *toolbar, QAction *item);

protected:
    void itemClicked(QAction *item) override { Q_EMIT Action(this, item); }
};

template <class Bar>
void WindowToolbar::addOverviewItems(Bar *bar, QAction *&reload) {
    bar->tbEinAusgaben = bar->addToggle(QStringLiteral("tbEinAusgaben"), LanguageModule::langAll(),
                                        EinAusgaben32(), true);
    bar->tbEinnahmen = bar->addToggle(QStringLiteral("tbEinnahmen"),
                                      LanguageModule::langEinnahmen(), Einnahmen32(), false);
    bar->tbAusgaben = bar->addToggle(QStringLiteral("tbAusgaben"), LanguageModule::langAusgaben(),
                                     Ausgaben32(), false);
    bar->ToolItem4 = bar->addSpace(QStringLiteral("ToolItem4"));
    reload = bar->addButton(QStringLiteral("tbReload"), LanguageModule::langReload(), {},
                            Reload32());
    bar->tbPrint =
        bar->addButton(QStringLiteral("tbPrint"), PrintingLanguage::langPrint(), {}, Print32());
    bar->tbCopy = bar->addButton(QStringLiteral("tbCopy"), LanguageModule::langCopy2Clipboard(),
                                 LanguageModule::langCopy2ClipboardHT(), Paste32());
    bar->tbExport = bar->addButton(QStringLiteral("tbExport"), LanguageModule::langExportCSV(),
                                   LanguageModule::langExport(), csv32());
    bar->tbXLSX =
        bar->addButton(QStringLiteral("tbXLSX"), LanguageModule::langExportXLSX(), {}, xlsx32());
}
