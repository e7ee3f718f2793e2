#include "settings/ToolbarSetup.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>

#include "controls/media/ProjectPictures.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

ToolbarSetup::ToolbarSetup(QWidget *parent) : QToolBar(parent), m_pages(new QActionGroup(this)) {
    setObjectName(QStringLiteral("ToolbarSetup1"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    m_pages->setExclusive(true);
    const auto add = [this](QAction *&item, const char *name, const QString &caption,
                            const QPixmap &picture) {
        item = new QAction(QIcon(picture), Texts::mnemonicForm(caption), this);
        item->setObjectName(QString::fromLatin1(name));
        item->setCheckable(true);
        item->setEnabled(true);
        item->setToolTip(QString());
        m_pages->addAction(item);
        addAction(item);
    };
    add(tbContract, "tbContract", LanguageModule::langAllgemein(), Settings32());
    tbContract->setChecked(true);
    add(tbAllgemein, "tbAllgemein", LanguageModule::langDarstellung(), Pactilo32());
    add(tbCalendar, "tbCalendar", LanguageModule::langCalendar(), calendar17_32());
    add(tbChartColor, "tbChartColor", LanguageModule::langChartColor(), Chart32());
    add(tbPrint, "tbPrint", PrintingLanguage::langPrint(), Print32());
    add(tbSound, "tbSound", LanguageModule::langSound(), SoundSettings32());
}
