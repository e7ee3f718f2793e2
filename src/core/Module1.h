#pragma once

#include <QAction>
#include <QDateTime>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

#include "core/ReportSort.h"
#include "platform/Database.h"

class Contract;
class VPartner;
class PreisHistorie;

// An SQL fragment together with the values bound at its placeholders. Values never enter the
// SQL text itself.
struct SqlFragment {
    QString sql;
    QVariantList values;

    bool isEmpty() const { return sql.isEmpty(); }
    void clear() {
        sql.clear();
        values.clear();
    }
    bool operator==(const SqlFragment &) const = default;
};

// Shared state of the program. Every property keeps its given name and initial value.
namespace Module1 {

using Color = quint32;  // 0x00RRGGBB

// Database and current records
inline std::shared_ptr<platform::Database> MyDB;
inline std::shared_ptr<Contract> CurrentContract;
inline std::shared_ptr<VPartner> CurrentVPartner;
inline std::shared_ptr<PreisHistorie> CurrentPH;
inline qint64 VertragID = 0;
inline QString NewID;
inline qint64 KategorieID = 0;
inline qint64 VPartnerID = 0;
inline QString ABid;
inline QString ABuidToShow;
inline QDateTime KTerminOLD;  // invalid: no date
inline QDateTime KTermin;     // a scratch notice date
inline QString TerminUID;
inline qint64 CurrentTerminDay = 0;

// Data folder and environment
inline QString ApplicationName = QStringLiteral("Pactilo");
inline QString AttachmentFolder;  // folder path; empty until start-up sets it
inline QString PictureFolder;
inline QString CurrentCountry;
inline QString CurrencySymbol;
inline QString DefaultCurrency;
inline QString BuildString;
inline QString PlatformString;
inline QString ReportString;
inline bool DebugError = false;
inline QString BackupPfad;

// Editing and loading state
inline bool DataLoaded = false;
inline bool NewEntry = false;
inline bool SettingsWindowLoading = true;
inline qint64 SelectedLine = 0;
inline QString CurrentAttachment;
inline QStringList MyDropFileList;
inline bool ABError = false;
inline bool FilterContracts = false;

// Window-open flags
inline bool WindowAttachmentsOpen = false;
inline bool WindowSettingsOpen = false;
inline bool winPrintAppContractsVisible = false;

// Filter, search and sort fragments. "Alle" and the empty text mean "no filter".
inline QString FilterKategorie = QStringLiteral("Alle");
inline qint64 FilterKategorieID = 0;
inline QString FilterVPartner = QStringLiteral("Alle");
inline QString FilterVPerson;
inline QString FilterType;
inline SqlFragment SearchFilter;
inline QString SQLOrderString = QStringLiteral("ORDER BY vertrag.vbezeichnung ASC");
// Written only by a heading press of the overview table; read by the all-contracts report.
inline ReportSort SQLsort;
inline QString ContractType = QStringLiteral("Ausgaben");

// Contract list appearance
inline Color ColorEven = 0x666666;
inline Color ColorOdd = 0x4C4C4C;
inline Color ColorTitle = 0xF8DA07;
inline Color ColorSubtitle = 0xFFFFFF;
inline Color ColorName = 0xFB5537;
inline qint64 TextSizeTitle = 18;
inline qint64 TextSizeSubTitle = 12;
inline qint64 TextSizeName = 12;
inline bool TextBoldTitle = true;
inline bool TextBoldSubTitle = false;
inline bool TextBoldName = false;
inline bool TextItalicTitle = false;
inline bool TextItalicSubTitle = false;
inline bool TextItalicName = false;
inline bool GridLineVisible = false;
inline Color FirstLineColor = 0x646464;
inline Color SecondLineColor = 0xC0C0C0;
inline qint64 CVLeftWidth = 0;
inline qint64 ContractTextSize = 0;

// Calendar appointments
inline bool AllowCalendarAccess = false;
inline QString CalendarID;
inline QString CalendarName;
inline bool CreateTerminAuto = false;
inline qint64 KTerminHour = 12;
inline qint64 KTerminMinute = 0;
inline qint64 KTerminDauer = 30;
inline qint64 KTerminHinweis = 14;

// Address book, partners and copying
inline bool AllowContactsAccess = false;
inline bool UsemacOSContacts = false;
inline bool TakeOverContractor = false;
inline bool DontShowThisAccess = false;

// Mail templates
inline QString EmailBody;
inline QString EmailBodyTermination;

// Sound and charts
inline bool PlaySound = true;
inline qint64 PlayVolume = 50;
inline QString GfxBackColor = QStringLiteral("White");
inline bool LaunchAfterSaving = false;

// Page margins of the print pane, in points
inline double MarginLeftPt = 18.0;
inline double MarginRightPt = 18.0;
inline double MarginButtomPt = 18.0;

// Totals and hand-over values
inline double SummeJahr = 0.0;
inline QString SummeString;
inline double SummeListe = 0.0;
inline QString ExportFileName;
// The type button a window toolbar pushes last; nothing else reads it.
inline QPointer<QAction> MyTB;

// Scratch values shared between the steps of one handler
inline QString InfoText;
inline QString ErrorText;
inline QString TmpString;
inline QString QLFile;
inline qint64 MySelectedLines = 0;
inline bool MyFound = false;
inline QRect screenFrame;
inline QRect windowFrame;
inline QPoint initialLocation;
inline QPoint currentLocation;
inline QPoint newOrigin;

// Not one of the 41 settings: read from the preference file when it holds a string.
QString PortalPasswordKey();
void setPortalPasswordKey(const QString &key);

// The connection, or a failure when there is none.
platform::Database &db();

}  // namespace Module1

namespace PrintingModule {

inline SqlFragment SQLFilter;
inline bool PrintVisibleItems = false;
inline QString PrintUnits = QStringLiteral("mm");
inline bool PrintLogo = false;
inline bool PrintFooter = true;
inline bool UseDefaultLogo = false;
inline QString CustomLogo;
inline QImage LogoPicture;
inline QString PageTitel;
inline QString PageSubTitel;

}  // namespace PrintingModule
