#pragma once

#include "controls/StatusStrip.h"
#include "settings/SettingsPane.h"

// The settings window's sound pane: sounds on or off, volume.
class SettingsSound : public SettingsPane {
    Q_OBJECT
public:
    explicit SettingsSound(QWidget *parent = nullptr) : SettingsPane(parent) {
        m_on = new Canvas(this);
        m_on->setObjectName(QStringLiteral("cvON"));
        m_on->setGeometry(20, 20, 32, 32);
    }
    // The canvas whose backdrop shows the sounds-on or sounds-off picture.
    Canvas *cvON() const { return m_on; }
    // Set once the volume slider has opened; its value handler acts only then.
    bool SliderLoaded = false;

private:
    Canvas *m_on = nullptr;
};
