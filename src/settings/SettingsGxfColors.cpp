/*
 * Builds the pane for the chart background and the launch switch, shows the values held in Module1
 * and passes changes back to them. A colour has two forms, the stored English word and the
 * localised name in the row, tied together by position. Open() goes from word to row, the change
 * handler from row text to word. While Module1::SettingsWindowLoading is set, neither handler
 * writes the preferences.
 */
#include "settings/SettingsGxfColors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>

#include "core/Module1.h"
#include "core/Preferences.h"
#include "settings/PaneGeometry.h"
#include "texts/Texts.h"

using settingspanes::place;

namespace {

// The stored words, in the order of the rows and of the comparisons.
const char *const Words[] = {"Green", "Blue", "Grey", "White"};

// Must keep the order of Words: position 1 is langBlue() here and "Blue" there. Another colour
// needs an entry in both and a higher bound in the loops that stop at 4.
QStringList localisedNames() {
    return {LanguageModule::langGreen(), LanguageModule::langBlue(), LanguageModule::langGrey(),
            LanguageModule::langWhite()};
}

}  // namespace

SettingsGxfColors::SettingsGxfColors(QWidget *parent) : SettingsPane(parent) {
    setFocusPolicy(Qt::NoFocus);
    resize(500, 142);
    CreateControls();
}

void SettingsGxfColors::CreateControls() {
    gbBackColor = settingspanes::makeGroup(this, "gbBackColor",
                                           LanguageModule::langSelectBGColor(),
                                           QRect(0, 0, 500, 65));
    pmSelectBackground = new QComboBox;
    place(pmSelectBackground, "pmSelectBackground", gbBackColor, this, {20, 29, 255, 24});
    pmSelectBackground->addItems(localisedNames());
    pmSelectBackground->setCurrentIndex(0);
    gbGFX = settingspanes::makeGroup(this, "gbGFX", LanguageModule::langSaveGfxAs(),
                                     QRect(0, 77, 500, 65));
    cbLaunchAfterSaving =
        new QCheckBox(Texts::mnemonicForm(LanguageModule::langLaunchAfterSave()));
    // The rectangle counts from the pane's top: 106 less the group's 77 leaves 29, as in the group
    // above.
    place(cbLaunchAfterSaving, "cbLaunchAfterSaving", gbGFX, this, {10, 106, 470, 20});
    // After the rows exist, so that the first row's automatic selection runs nothing.
    connect(pmSelectBackground, &QComboBox::currentIndexChanged, this,
            &SettingsGxfColors::pmSelectBackground_Change);
    connect(cbLaunchAfterSaving, &QCheckBox::toggled, this,
            &SettingsGxfColors::cbLaunchAfterSaving_Action);
}

void SettingsGxfColors::Open() {
    for (int row = 0; row < 4; ++row) {
        // A stored word that matches none of the four leaves the row as it is.
        if (Module1::GfxBackColor == QLatin1String(Words[row])) {
            pmSelectBackground->setCurrentIndex(row);
            break;
        }
    }
    cbLaunchAfterSaving->setChecked(Module1::LaunchAfterSaving);
    Q_EMIT opened();
}

void SettingsGxfColors::pmSelectBackground_Change(int row) {
    if (Module1::SettingsWindowLoading || row < 0)
        return;
    const QString text = pmSelectBackground->itemText(row);
    const QStringList names = localisedNames();
    for (int i = 0; i < 4; ++i) {
        if (text == names[i]) {
            Module1::GfxBackColor = QLatin1String(Words[i]);
            break;
        }
    }
    Module1::writePrefs();
}

// Takes the value even while the window loads, unlike the colour handler, and holds back only the
// write.
void SettingsGxfColors::cbLaunchAfterSaving_Action(bool checked) {
    Module1::LaunchAfterSaving = checked;
    if (!Module1::SettingsWindowLoading)
        Module1::writePrefs();
}
