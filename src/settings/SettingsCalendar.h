#pragma once

#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QSize>

#include "settings/SettingsPane.h"

namespace platform {
class CalendarStore;
struct CalendarInfo;
}  // namespace platform

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSlider;
class QTimeEdit;

// The settings window's calendar pane: calendar access, the calendar for notice-date events
// and the defaults of those events.
class SettingsCalendar : public SettingsPane {
    Q_OBJECT
public:
    explicit SettingsCalendar(QWidget *parent = nullptr);
    void Open() override;

    // Lists the calendars in the chooser and selects the stored one; only with access allowed.
    void InitCalendar();
    // The chooser's swatch of a calendar colour: a black-outlined rounded square.
    static QIcon MakeImage(const QColor &color, qreal devicePixelRatio);

    QGroupBox *gbCalendar = nullptr;
    QLabel *lbCalID = nullptr;
    QLabel *LabelCalendarID = nullptr;
    QLabel *LabelCalendar = nullptr;
    QComboBox *pmCalendar = nullptr;
    QGroupBox *gbEvent = nullptr;
    QLabel *LabelEventStartTime = nullptr;
    QTimeEdit *TimeControlStartTime = nullptr;
    QLabel *LabelEventDuration = nullptr;
    QLabel *LabelEventDays = nullptr;
    QCheckBox *cbCreateTerminAuto = nullptr;
    QSlider *SliderKTerminHinweis = nullptr;
    QSlider *SliderEventDuration = nullptr;
    QLabel *LabelEventDurationValue = nullptr;
    QLabel *LabelEventHinweisValue = nullptr;
    QGroupBox *GroupBoxCalendar = nullptr;
    QCheckBox *CheckBoxAllowCalendar = nullptr;
    // The folder the calendars are read from, for a user who syncs another one.
    QLabel *LabelCalendarsFolder = nullptr;

private:
    // A swatch's coverage per pixel, row by row: the fill and the outline.
    struct SwatchShape {
        QSize size;
        QByteArray fill;
        QByteArray outline;
    };
    static const SwatchShape &swatchShape(qreal devicePixelRatio);

    void CreateControls();
    void showCalendarsFolder(const QString &folder);
    // Makes the events' calendar in an empty calendars folder and chooses it.
    void makeFirstCalendar(platform::CalendarStore &store,
                           QList<platform::CalendarInfo> &calendars);
    void pmCalendar_Change(int row);
    void TimeControlStartTime_ValueChanged();
    void cbCreateTerminAuto_Action(bool checked);
    void sliderChanged(QSlider *slider, QLabel *label, qint64 &setting, int value);
    void CheckBoxAllowCalendar_Action(bool checked);
};
