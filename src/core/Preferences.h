#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace Module1 {

// The whole values a number setting's control can give it.
struct SettingRange {
    qint64 min;
    qint64 max;
};
// The sizes of the list rows' three parts (the view pane's sliders).
inline constexpr SettingRange TextSizeRange{10, 48};
// The feedback sounds' volume (the sound pane's slider).
inline constexpr SettingRange PlayVolumeRange{1, 100};
// The start, length and alarm of a notice-date event (the calendar pane's time and sliders).
inline constexpr SettingRange KTerminHourRange{0, 23};
inline constexpr SettingRange KTerminMinuteRange{0, 59};
inline constexpr SettingRange KTerminDauerRange{1, 60};
inline constexpr SettingRange KTerminHinweisRange{1, 30};
// The list pane's width as the divider leaves it: at least enough to read the list, at most
// what the widest window leaves beside the divider and the details pane's first column. 0 says
// that no width was kept.
inline constexpr SettingRange ListWidthRange{200, 32000 - 36 - 293};

// Loads the 41 settings from ~/.config/Pactilo/preferences.json (once, at start-up). A key that
// is missing or holds a value of another JSON type leaves its property as it is; a number
// outside what its control allows is taken at the nearer end of that range (the file stays as
// it is). A file that cannot be read is renamed to preferences.json.damaged, with a message.
void readPrefs();
// Writes all 41 settings beside the file's keys of others, synchronises and reports the result
// in a status line: the settings window's while Module1::WindowSettingsOpen, else the main
// window's.
void writePrefs();
// ~/.config/Pactilo/preferences.json
QString PreferencesFilePath();

// The portal password key another preferences file (a backup's) holds as text; nothing when it
// cannot be read or holds none.
std::optional<QString> PortalPasswordKeyIn(const QString &preferencesFile);
// Writes another preferences file that holds the key alone (the data a restore replaced keeps the
// key its passwords were enciphered under). False when it could not be written.
bool WritePortalPasswordKeyTo(const QString &preferencesFile, const QString &key);
// Makes the key the one in force and keeps it in the preferences file beside the settings. False
// when the file could not be written.
bool SavePortalPasswordKey(const QString &key);

// The settings window registers its status line here while it exists.
void setSettingsInfoLine(std::function<void(const QString &)> showInfoLine);

// Colour text as written: "&h00RRGGBB".
QString ColorToPrefText(quint32 color);
// The colour a stored text names: "&h" hex or a leading decimal number (none gives 0, a
// fraction is dropped); nothing when the number lies outside 0..0x7FFFFFFF.
std::optional<quint32> ColorFromPrefText(const QString &text);

}  // namespace Module1
