#pragma once

#include "settings/SettingsPane.h"

class IconCanvas;
class QCheckBox;
class QGroupBox;
class QLabel;
class QSlider;

// The settings window's sound pane: sounds on or off with a speaker picture, and their volume
// with a sample.
class SettingsSound : public SettingsPane {
    Q_OBJECT
public:
    explicit SettingsSound(QWidget *parent = nullptr);
    void Open() override;

    // The speaker picture; the settings window also sets it.
    IconCanvas *cvON() const { return m_on; }
    // Set once the volume slider holds the stored volume; its value handler acts only then.
    bool SliderLoaded = false;

    QGroupBox *GroupBoxVertrag = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QGroupBox *GroupBoxVertrag1 = nullptr;
    QSlider *SliderVolume = nullptr;
    QLabel *LabelVolume = nullptr;

private:
    void CreateControls();
    void CheckBox1_Action(bool checked);
    void SliderVolume_ValueChanged(int value);
    IconCanvas *m_on = nullptr;
};
