/*
 * Links the sound switch and the volume slider to Module1::PlaySound and Module1::PlayVolume, with
 * a sample sound after a change. Open() loads both controls and then raises the flags that let the
 * slider's handler act, so the order of its steps matters. Module1::SettingsWindowLoading silences
 * the switch's handler entirely, but in the slider's handler it holds back only the write.
 */
#include "settings/SettingsSound.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>

#include "controls/IconCanvas.h"
#include "core/Module1.h"
#include "core/Preferences.h"
#include "core/StatusLine.h"
#include "core/media/ProjectPictures.h"
#include "mainwindow/AnchorLayout.h"
#include "mainwindow/Window2.h"
#include "settings/PaneGeometry.h"
#include "settings/WindowSettings.h"
#include "texts/Texts.h"

using settingspanes::place;

SettingsSound::SettingsSound(QWidget *parent) : SettingsPane(parent) {
    setFocusPolicy(Qt::NoFocus);
    resize(500, 142);
    CreateControls();
}

void SettingsSound::CreateControls() {
    GroupBoxVertrag = settingspanes::makeGroup(this, "GroupBoxVertrag",
                                               LanguageModule::langSound(), QRect(0, 0, 500, 65));
    m_on = new IconCanvas;
    m_on->setPicture(Speaker_w32());
    place(m_on, "cvON", GroupBoxVertrag, this, {13, 24, 32, 32});
    CheckBox1 = new QCheckBox(Texts::mnemonicForm(LanguageModule::langON()));
    place(CheckBox1, "CheckBox1", GroupBoxVertrag, this, {57, 30, 116, 20});
    GroupBoxVertrag1 = settingspanes::makeGroup(this, "GroupBoxVertrag1",
                                                LanguageModule::langVolume(),
                                                QRect(0, 77, 500, 65));
    SliderVolume = settingspanes::makeSlider(1, 100, 50, 20);
    LabelVolume = new QLabel(QStringLiteral("50"));
    LabelVolume->setTextFormat(Qt::PlainText);
    LabelVolume->setTextInteractionFlags(Qt::NoTextInteraction);
    SliderVolume->setObjectName(QStringLiteral("SliderVolume"));
    LabelVolume->setObjectName(QStringLiteral("LabelVolume"));
    SliderVolume->setParent(GroupBoxVertrag1);
    LabelVolume->setParent(GroupBoxVertrag1);
    // The slider widens and the label follows the right edge of the group.
    auto *anchors = new AnchorLayout(GroupBoxVertrag1);
    // AnchorLayout gets positions within the group, hence the group's top of 77 is taken off: 109
    // - 77 puts the slider at 32.
    anchors->add(SliderVolume, QRect(13, 109 - 77, 410, 23),
                 AnchorLayout::Left | AnchorLayout::Top | AnchorLayout::Right);
    anchors->add(LabelVolume, QRect(442, 106 - 77, 54, 20),
                 AnchorLayout::Top | AnchorLayout::Right);
    // setParent() hides a widget, so both must be shown explicitly.
    SliderVolume->show();
    LabelVolume->show();

    connect(CheckBox1, &QCheckBox::toggled, this, &SettingsSound::CheckBox1_Action);
    connect(SliderVolume, &QSlider::valueChanged, this,
            &SettingsSound::SliderVolume_ValueChanged);
}

void SettingsSound::Open() {
    CheckBox1->setChecked(Module1::PlaySound);
    SliderVolume->setValue(int(Module1::PlayVolume));
    // Set here because the handler skips the label until SliderLoaded is true. Reading the slider
    // back shows the value after it was limited to the slider's range.
    LabelVolume->setText(QString::number(SliderVolume->value()));
    Module1::DataLoaded = true;
    // Raised only after setValue(), so the first loading neither plays the sample nor stores a
    // volume. This class does not lower it again.
    SliderLoaded = true;
    Q_EMIT opened();
}

void SettingsSound::CheckBox1_Action(bool checked) {
    // Leaves before the picture is touched, so loading the box does not update the speaker; cvON()
    // gives the settings window access to it.
    if (Module1::SettingsWindowLoading)
        return;
    const bool dark = Window2::isDarkAppearance();
    m_on->setPicture(WindowSettings::soundPicture(checked, dark));
    // Set before SoundPlay(), so that the sample is requested under the new setting.
    Module1::PlaySound = checked;
    Module1::SoundPlay(QStringLiteral("Add"));
    Module1::writePrefs();
}

void SettingsSound::SliderVolume_ValueChanged(int value) {
    // Both flags are needed to take the value and play it at the new volume; the write below
    // depends on neither.
    if (Module1::DataLoaded && SliderLoaded) {
        Module1::PlayVolume = value;
        LabelVolume->setText(QString::number(value));
        Module1::SoundPlay(QStringLiteral("Wrong"));
    }
    if (!Module1::SettingsWindowLoading)
        Module1::writePrefs();
}
