/*
 * Keeps the calendar settings in Module1 in step with a pane of controls. The constructor builds
 * and connects the controls, Open() fills them from Module1, and the handlers write the user's
 * changes back and save them. Module1::SettingsWindowLoading tells filling from choosing: while it
 * is set the handlers save nothing, and some leave the setting untouched too. InitCalendar() lists
 * the store's calendars, makes a first one if there are none, and passes the row with the stored
 * id to pmCalendar_Change(). It runs from Open() when access is allowed, and again when the user
 * switches access on.
 */
#include "settings/SettingsCalendar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimeEdit>
#include <QTimer>
#include <functional>
#include <map>

#include "contracts/ContDetails.h"
#include "core/Module1.h"
#include "core/Preferences.h"
#include "mainwindow/Window2.h"
#include "platform/calendar/CalendarStore.h"
#include "settings/PaneGeometry.h"
#include "settings/WindowSettings.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

using settingspanes::place;

namespace {

// The locale's short time format, without seconds.
QString shortTimeFormat() {
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    // Takes the seconds together with the separator in front of them, so none is left dangling:
    // "HH:mm:ss" becomes "HH:mm", and "h:mm:ss AP" becomes "h:mm AP". A format without seconds
    // passes unchanged.
    static const QRegularExpression seconds(QStringLiteral("[:.]?s+"));
    format.remove(seconds);
    return format;
}

// The calendar made for the events in an empty calendars folder.
const QString kFirstCalendarId = QStringLiteral("pactilo");
const QString kFirstCalendarTitle = QStringLiteral("Pactilo");
const QColor kFirstCalendarColor(0x3A, 0x87, 0xC9);

}  // namespace

SettingsCalendar::SettingsCalendar(QWidget *parent) : SettingsPane(parent) {
    setFocusPolicy(Qt::NoFocus);
    // The rectangles below are measured on this size; the event group ends at its bottom, 181 +
    // 273 = 454.
    resize(500, 454);
    CreateControls();
}

void SettingsCalendar::CreateControls() {
    // Plain text matters here because some labels show data, such as a calendar id or a folder
    // path, which Qt could otherwise take for markup.
    const auto label = [this](QLabel *&member, const char *name, QWidget *parent,
                              const QRect &at, const QString &text,
                              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        member = new QLabel(text);
        member->setTextFormat(Qt::PlainText);
        member->setTextInteractionFlags(Qt::NoTextInteraction);
        member->setAlignment(align);
        place(member, name, parent, this, at);
    };
    gbCalendar = settingspanes::makeGroup(this, "gbCalendar", LanguageModule::langCalendar(),
                                          QRect(0, 77, 500, 92));
    label(lbCalID, "lbCalID", gbCalendar, {138, 132, 342, 20}, QStringLiteral("Calendar ID"));
    label(LabelCalendarID, "LabelCalendarID", gbCalendar, {20, 132, 106, 20},
          LanguageModule::langCalendarID());
    label(LabelCalendar, "LabelCalendar", gbCalendar, {20, 100, 106, 20},
          LanguageModule::langCalendar());
    pmCalendar = new QComboBox;
    // The same 16 by 16 that swatchShape() draws for, so the icons are not scaled.
    pmCalendar->setIconSize(QSize(16, 16));
    place(pmCalendar, "pmCalendar", gbCalendar, this, {138, 98, 342, 24});

    gbEvent = settingspanes::makeGroup(this, "gbEvent", LanguageModule::langTermin(),
                                       QRect(0, 181, 500, 273));
    label(LabelEventStartTime, "LabelEventStartTime", gbEvent, {20, 242, 193, 20},
          LanguageModule::langEventStartTime());
    // The format hides the seconds, and the change handler stores only hour and minute.
    TimeControlStartTime = new QTimeEdit(QTime(12, 0, 0));
    TimeControlStartTime->setDisplayFormat(shortTimeFormat());
    place(TimeControlStartTime, "TimeControlStartTime", gbEvent, this, {20, 262, 97, 23});
    label(LabelEventDuration, "LabelEventDuration", gbEvent, {20, 297, 460, 20},
          LanguageModule::langEventDuration());
    label(LabelEventDays, "LabelEventDays", gbEvent, {20, 375, 460, 20},
          LanguageModule::langEventHeinweis());
    cbCreateTerminAuto = new QCheckBox(Texts::mnemonicForm(LanguageModule::langCreateTerminAuto()));
    place(cbCreateTerminAuto, "cbCreateTerminAuto", gbEvent, this, {20, 211, 460, 20});
    SliderKTerminHinweis = settingspanes::makeSlider(1, 30, 15, 5);
    place(SliderKTerminHinweis, "SliderKTerminHinweis", gbEvent, this, {20, 415, 460, 23});
    SliderEventDuration = settingspanes::makeSlider(1, 60, 30, 10);
    place(SliderEventDuration, "SliderEventDuration", gbEvent, this, {20, 339, 460, 23});
    // This text has to equal the slider's starting value. Open() sets the slider but no label, and
    // a stored 30 raises no valueChanged, so the label then keeps what is written here. The same
    // goes for the 15 below.
    label(LabelEventDurationValue, "LabelEventDurationValue", gbEvent, {20, 317, 460, 20},
          QStringLiteral("30"), Qt::AlignCenter);
    label(LabelEventHinweisValue, "LabelEventHinweisValue", gbEvent, {20, 395, 460, 20},
          QStringLiteral("15"), Qt::AlignCenter);

    label(LabelCalendarsFolder, "LabelCalendarsFolder", gbCalendar, {138, 152, 342, 16}, {});
    QFont small = LabelCalendarsFolder->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    LabelCalendarsFolder->setFont(small);

    // The access box has a group of its own because the other two groups are disabled without
    // access; inside one of them it could not be switched on again. It is made last but stands on
    // top, hence the explicit focus order.
    GroupBoxCalendar = settingspanes::makeGroup(
        this, "GroupBoxCalendar", LanguageModule::langAccessCalendar(), QRect(0, 0, 500, 65));
    CheckBoxAllowCalendar = new QCheckBox(Texts::mnemonicForm(LanguageModule::langActivate()));
    place(CheckBoxAllowCalendar, "CheckBoxAllowCalendar", GroupBoxCalendar, this,
          {10, 29, 470, 20});

    // Focus order as laid out from the top: access, the calendar, then the event's settings.
    setTabOrder(CheckBoxAllowCalendar, pmCalendar);
    setTabOrder(pmCalendar, cbCreateTerminAuto);
    setTabOrder(cbCreateTerminAuto, TimeControlStartTime);
    setTabOrder(TimeControlStartTime, SliderEventDuration);
    setTabOrder(SliderEventDuration, SliderKTerminHinweis);

    // Connected after the starting values are set, so that building the pane runs no handler.
    connect(pmCalendar, &QComboBox::currentIndexChanged, this,
            &SettingsCalendar::pmCalendar_Change);
    connect(TimeControlStartTime, &QTimeEdit::timeChanged, this,
            &SettingsCalendar::TimeControlStartTime_ValueChanged);
    connect(cbCreateTerminAuto, &QCheckBox::toggled, this,
            &SettingsCalendar::cbCreateTerminAuto_Action);
    connect(SliderKTerminHinweis, &QSlider::valueChanged, this, [this](int value) {
        sliderChanged(SliderKTerminHinweis, LabelEventHinweisValue, Module1::KTerminHinweis,
                      value);
    });
    connect(SliderEventDuration, &QSlider::valueChanged, this, [this](int value) {
        sliderChanged(SliderEventDuration, LabelEventDurationValue, Module1::KTerminDauer, value);
    });
    connect(CheckBoxAllowCalendar, &QCheckBox::toggled, this,
            &SettingsCalendar::CheckBoxAllowCalendar_Action);
}

// The path is cut for the label's width and font at the time of the call, so both have to be set
// before, as CreateControls() does.
void SettingsCalendar::showCalendarsFolder(const QString &folder) {
    const QString full =
        Texts::fillXX(LanguageModule::langCalendarsFolder(), QDir::toNativeSeparators(folder));
    // The middle of a long path gives way; the tooltip keeps it whole.
    LabelCalendarsFolder->setText(LabelCalendarsFolder->fontMetrics().elidedText(
        full, Qt::ElideMiddle, LabelCalendarsFolder->width()));
    LabelCalendarsFolder->setToolTip(full);
}

// The setters below run the connected handlers. With Module1::SettingsWindowLoading set these save
// nothing, and the access handler returns before it would list the calendars a second time.
void SettingsCalendar::Open() {
    gbCalendar->setEnabled(Module1::AllowCalendarAccess);
    showCalendarsFolder(platform::CalendarStore::calendarsFolder());
    if (Module1::AllowCalendarAccess)
        InitCalendar();
    gbEvent->setEnabled(Module1::AllowCalendarAccess);
    // An hour or minute out of range, such as hour 24, makes an invalid QTime, which QTimeEdit
    // ignores: it keeps the time it had.
    TimeControlStartTime->setTime(
        QTime(int(Module1::KTerminHour), int(Module1::KTerminMinute), 0));
    cbCreateTerminAuto->setChecked(Module1::CreateTerminAuto);
    SliderKTerminHinweis->setValue(int(Module1::KTerminHinweis));
    // The slider clamps to 1 to 60: a stored 90 shows as 60, while the setting stays 90 during
    // loading because sliderChanged() returns before it stores.
    SliderEventDuration->setValue(int(Module1::KTerminDauer));
    CheckBoxAllowCalendar->setChecked(Module1::AllowCalendarAccess);
    Q_EMIT opened();
}

void SettingsCalendar::pmCalendar_Change(int row) {
    // Row -1 means no selection, which the combo box reports when it is emptied.
    if (!Module1::AllowCalendarAccess || row < 0)
        return;
    Module1::CalendarID = pmCalendar->itemData(row).toString();
    // The name is taken over even while loading: the id is then the stored one, but the calendar's
    // title may have changed since.
    Module1::CalendarName = pmCalendar->itemText(row);
    lbCalID->setText(Module1::CalendarID);
    if (!Module1::SettingsWindowLoading)
        Module1::writePrefs();
}

void SettingsCalendar::InitCalendar() {
    if (!Module1::AllowCalendarAccess)
        return;
    // The calendars are read anew on each call, so a list filled earlier is replaced, not added
    // to.
    platform::CalendarStore store;
    QList<platform::CalendarInfo> calendars = store.calendars();
    if (calendars.isEmpty())
        makeFirstCalendar(store, calendars);
    const qreal ratio = devicePixelRatioF();
    int match = -1;
    {
        // Emptying and the first row's automatic selection are no choice of the user's.
        const QSignalBlocker quiet(pmCalendar);
        pmCalendar->clear();
        for (const platform::CalendarInfo &calendar : calendars) {
            // The id goes in as the item's data, where pmCalendar_Change() reads it back. Should
            // two calendars share an id, the first row wins.
            pmCalendar->addItem(MakeImage(calendar.color, ratio), calendar.title, calendar.id);
            // The stored id is compared as text only; it never names a path.
            if (match < 0 && calendar.id == Module1::CalendarID)
                match = pmCalendar->count() - 1;
        }
        // Without a match this selects -1, so the box shows no calendar instead of the first one,
        // and the stored id is kept.
        pmCalendar->setCurrentIndex(match);
    }
    // The selection was made with signals blocked, so the handler is called by hand. Outside
    // loading this call also saves the choice.
    if (match >= 0)
        pmCalendar_Change(match);
}

void SettingsCalendar::makeFirstCalendar(platform::CalendarStore &store,
                                         QList<platform::CalendarInfo> &calendars) {
    platform::CalendarError error = platform::CalendarError::None;
    const std::optional<platform::CalendarInfo> made =
        store.makeCalendar(kFirstCalendarId, kFirstCalendarTitle, kFirstCalendarColor, &error);
    if (made) {
        // Both changes serve InitCalendar(), which goes on with this list: it now holds one row,
        // and its id equals the stored one, so that row gets selected. On failure the list stays
        // empty and the stored id untouched.
        calendars = {*made};
        Module1::CalendarID = made->id;
    }
    // Built now and captured as text, since the store is a local of InitCalendar() and is gone
    // when the timer fires.
    const QString message = made ? Texts::fillXX(LanguageModule::langCalendarCreated(),
                                                 QDir::toNativeSeparators(made->path))
                                 : Texts::fillXX(LanguageModule::langCalendarNotCreated(),
                                                 QDir::toNativeSeparators(store.root()));
    // The choice is the program's, not a loading artefact: it is saved even while the window
    // fills. The message comes after the saves of this change, which report in the same line.
    const bool save = made && Module1::SettingsWindowLoading;
    // Runs once control is back in the event loop; with the pane as context, it is dropped if the
    // pane is destroyed before. The save flag is also fixed beforehand, as loading may be over by
    // then. Outside loading it is false because pmCalendar_Change() has already saved.
    QTimer::singleShot(0, this, [save, message] {
        if (save)
            Module1::writePrefs();
        if (WindowSettings *window = WindowSettings::existing())
            window->ShowInfoLine(message);
    });
}

QIcon SettingsCalendar::MakeImage(const QColor &color, qreal devicePixelRatio) {
    // The rounded square is rasterised once per pixel ratio; each colour is then a blend of
    // the fill and the outline coverage, as painting the two shapes over each other gives.
    const SwatchShape &shape = swatchShape(devicePixelRatio);
    // The image starts uninitialised, so the loops have to write every pixel.
    QImage picture(shape.size, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(devicePixelRatio);
    // The image format wants colour channels already multiplied by alpha; an opaque colour passes
    // unchanged.
    const QRgb fill = qPremultiply(color.rgba());
    const auto scaled = [](uint channel, uint coverage) {
        // Adding 127 rounds to the nearest value: 100 at coverage 129 gives 13027 / 255 = 51,
        // where plain division gives 50. Full coverage returns the channel as it was.
        return (channel * coverage + 127) / 255;
    };
    const int width = shape.size.width();
    const auto *fills = reinterpret_cast<const uchar *>(shape.fill.constData());
    const auto *outlines = reinterpret_cast<const uchar *>(shape.outline.constData());
    for (int y = 0; y < shape.size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const uint f = fills[y * width + x];
            const uint left = 255u - outlines[y * width + x];  // what the outline lets through
            // Inside the shape and clear of the outline the formula below would give the fill
            // itself, so it is skipped.
            if (f == 255 && left == 255) {
                line[x] = fill;
                continue;
            }
            // The outline is black: it adds nothing to the colours, only its coverage to alpha.
            // With an opaque fill of red 200, f 255 and outline coverage 128, left is 127, red
            // becomes 100 and alpha 128 + 127 = 255. Where neither shape covers, all four are 0.
            line[x] = qRgba(int(scaled(scaled(qRed(fill), f), left)),
                            int(scaled(scaled(qGreen(fill), f), left)),
                            int(scaled(scaled(qBlue(fill), f), left)),
                            int(255 - left + scaled(scaled(qAlpha(fill), f), left)));
        }
    }
    return QIcon(QPixmap::fromImage(std::move(picture)));
}

// The returned reference stays valid while other ratios are added, because a std::map does not
// move its entries.
const SettingsCalendar::SwatchShape &SettingsCalendar::swatchShape(qreal devicePixelRatio) {
    static std::map<qreal, SwatchShape> shapes;
    if (const auto known = shapes.find(devicePixelRatio); known != shapes.end())
        return known->second;
    // Multiplying a QSize rounds to whole pixels: a ratio of 1.25 gives 20 by 20, and 1.1 gives 18
    // by 18.
    const QSize size = QSize(16, 16) * devicePixelRatio;
    // The coverage of one shape painted opaque on a clear ground.
    const auto coverage = [&](const std::function<void(QPainter &)> &draw) {
        QImage picture(size, QImage::Format_ARGB32_Premultiplied);
        // Lets the shapes be drawn in the same 16 by 16 coordinates at any ratio.
        picture.setDevicePixelRatio(devicePixelRatio);
        picture.fill(Qt::transparent);
        QPainter g(&picture);
        g.setRenderHint(QPainter::Antialiasing);
        draw(g);
        g.end();
        // One byte per pixel, row after row without padding, which is why MakeImage() can index
        // with y * width + x. The alpha is stored as char and has to be read back as uchar.
        QByteArray alpha(size.width() * size.height(), 0);
        for (int y = 0; y < size.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
            for (int x = 0; x < size.width(); ++x)
                alpha[y * size.width() + x] = char(qAlpha(line[x]));
        }
        return alpha;
    };
    const QRectF square(1, 1, 14, 14);
    SwatchShape shape;
    shape.size = size;
    shape.fill = coverage([&](QPainter &g) {
        g.setPen(Qt::NoPen);
        g.setBrush(Qt::white);
        g.drawRoundedRect(square, 2.5, 2.5);
    });
    // The path runs half a point inside the square, so the stroke, 1 wide, covers 1 to 2 at the
    // left edge and does not spill over the fill. The corner radius shrinks with it, from 2.5 to
    // 2.
    shape.outline = coverage([&](QPainter &g) {
        g.setBrush(Qt::NoBrush);
        g.setPen(QPen(Qt::white, 1));
        g.drawRoundedRect(square.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    });
    return shapes.emplace(devicePixelRatio, std::move(shape)).first->second;
}

// Returns while loading, so that filling the control in Open() does not write the time back.
void SettingsCalendar::TimeControlStartTime_ValueChanged() {
    if (Module1::SettingsWindowLoading)
        return;
    const QTime time = TimeControlStartTime->time();
    Module1::KTerminHour = time.hour();
    Module1::KTerminMinute = time.minute();
    Module1::writePrefs();
}

// The flag may be stored while loading too, since Open() passes in the value of this same setting.
void SettingsCalendar::cbCreateTerminAuto_Action(bool checked) {
    Module1::CreateTerminAuto = checked;
    if (!Module1::SettingsWindowLoading)
        Module1::writePrefs();
}

// The label is set before the loading check because Open() leaves the labels to this handler.
void SettingsCalendar::sliderChanged(QSlider *, QLabel *label, qint64 &setting, int value) {
    label->setText(QString::number(value));
    if (Module1::SettingsWindowLoading)
        return;
    setting = value;
    Module1::writePrefs();
}

void SettingsCalendar::CheckBoxAllowCalendar_Action(bool checked) {
    if (Module1::SettingsWindowLoading)
        return;
    // Has to be set before the calls below: InitCalendar() and pmCalendar_Change() both return at
    // once without access.
    Module1::AllowCalendarAccess = checked;
    if (Window2 *main = Window2::existing())
        main->ContDetails1()->CheckAllowedElements();
    if (checked) {
        WindowSettings::instance()->SettingsCalendar1->InitCalendar();
        gbCalendar->setEnabled(true);
        gbEvent->setEnabled(true);
    } else {
        // Switching off only disables the groups. The stored calendar id stays, so switching on
        // again finds the same calendar.
        gbCalendar->setEnabled(false);
        gbEvent->setEnabled(false);
    }
    // Needed although InitCalendar() may have saved through pmCalendar_Change(): that happens only
    // when a row matched, and not when access is switched off.
    Module1::writePrefs();
}
