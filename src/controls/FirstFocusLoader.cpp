/*
 * Watches the field through an event filter and runs the loader on the first FocusIn or on a
 * direct loadNow(). Both loadNow() and dismiss() end the watch; the field, as QObject parent, owns
 * this object.
 */
#include "controls/FirstFocusLoader.h"

#include <QEvent>

FirstFocusLoader::FirstFocusLoader(QWidget *field, std::function<void()> load)
    : QObject(field), m_field(field), m_load(std::move(load)) {
    field->installEventFilter(this);
}

void FirstFocusLoader::loadNow() {
    if (!m_load)
        return;
    // Taken first: the loader may move the focus itself.
    const std::function<void()> load = std::exchange(m_load, {});
    dismiss();
    load();
}

void FirstFocusLoader::dismiss() {
    m_load = {};
    if (m_field)
        m_field->removeEventFilter(this);
}

bool FirstFocusLoader::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_field && event->type() == QEvent::FocusIn)
        loadNow();
    return QObject::eventFilter(watched, event);
}
