#pragma once

#include <QGroupBox>
#include <QRect>
#include <QSlider>
#include <QWidget>

#include "texts/TextFunctions.h"

namespace settingspanes {

// The panes' tables give every control in pane coordinates, also inside a group box; the box
// carries its controls (disabling it disables them), so they are placed relative to it.
inline void place(QWidget *control, const char *name, QWidget *parent, QWidget *pane,
                  const QRect &inPane) {
    control->setObjectName(QString::fromLatin1(name));
    control->setParent(parent);
    const QPoint offset = parent == pane ? QPoint() : parent->mapTo(pane, QPoint(0, 0));
    control->setGeometry(inPane.translated(-offset));
    control->show();
}

inline QGroupBox *makeGroup(QWidget *pane, const char *name, const QString &caption,
                            const QRect &inPane) {
    auto *box = new QGroupBox(Texts::mnemonicForm(caption));
    place(box, name, pane, pane, inPane);
    return box;
}

// A horizontal slider without ticks that reports every value while it is dragged.
inline QSlider *makeSlider(int min, int max, int value, int page) {
    auto *slider = new QSlider(Qt::Horizontal);
    slider->setRange(min, max);
    slider->setValue(value);
    slider->setSingleStep(1);
    slider->setPageStep(page);
    slider->setTracking(true);
    slider->setTickPosition(QSlider::NoTicks);
    return slider;
}

}  // namespace settingspanes
