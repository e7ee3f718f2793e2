/*
 * Fills the toolbar with its toggles, one for each settings page. WindowSettings finds the pane to
 * show by comparing a clicked action's object name with these "tb..." strings, so a name changed
 * here must change in its page list too.
 */
#include "settings/ToolbarSetup.h"

#include "core/media/ProjectPictures.h"
#include "texts/Texts.h"

ToolbarSetup::ToolbarSetup(QWidget *parent) : WindowToolbar(parent) {
    setObjectName(QStringLiteral("ToolbarSetup1"));
    // This toggle alone is added with true, and its page is the pane that starts visible.
    tbContract = addToggle(QStringLiteral("tbContract"), LanguageModule::langAllgemein(),
                           Settings32(), true);
    tbAllgemein = addToggle(QStringLiteral("tbAllgemein"), LanguageModule::langDarstellung(),
                            Pactilo32(), false);
    tbCalendar = addToggle(QStringLiteral("tbCalendar"), LanguageModule::langCalendar(),
                           calendar17_32(), false);
    tbChartColor = addToggle(QStringLiteral("tbChartColor"), LanguageModule::langChartColor(),
                             Chart32(), false);
    tbPrint =
        addToggle(QStringLiteral("tbPrint"), PrintingLanguage::langPrint(), Print32(), false);
    tbSound =
        addToggle(QStringLiteral("tbSound"), LanguageModule::langSound(), SoundSettings32(), false);
}
