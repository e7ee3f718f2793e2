#pragma once

#include <QIcon>
#include <functional>

#include <QPixmap>
#include <QStringList>

// The program's pictures but Pactilo1024 (declared below): name (also the file name under
// :/pictures), size in points, the freedesktop icon that may stand in for our own file ("" = always
// ours), and whether the picture is the mouse-over look of a themed one (the theme icon on a
// highlight plate). Light and dark variants are always our own, so their colours follow our
// appearance test.
#define PACTILO_PROJECT_PICTURES(X)         \
    X(BBL_27, 27, "go-first", false)        \
    X(IBBL_27, 27, "go-first", true)        \
    X(BWL_27, 27, "go-previous", false)     \
    X(iBWL_27, 27, "go-previous", true)     \
    X(FWR_27, 27, "go-next", false)         \
    X(iFWR_27, 27, "go-next", true)         \
    X(FFR_27, 27, "go-last", false)         \
    X(iFFR_27, 27, "go-last", true)         \
    X(ZoomMinus16, 16, "zoom-out", false)   \
    X(ZoomPlus16, 16, "zoom-in", false)     \
    X(VertragAdd32, 32, "", false)          \
    X(VertragCopy32, 32, "", false)         \
    X(VertragDelete32, 32, "", false)       \
    X(VertragFilter32, 32, "", false)       \
    X(VertragFilterOn32, 32, "", false)     \
    X(copy16, 16, "edit-copy", false)       \
    X(Delete16, 16, "edit-delete", false)   \
    X(Plus16, 16, "", false)                \
    X(Plus_w16, 16, "", false)              \
    X(Minus16, 16, "", false)               \
    X(Minus_w16, 16, "", false)             \
    X(Edit16, 16, "", false)                \
    X(edit_w16, 16, "", false)              \
    X(Attachment24, 24, "", false)          \
    X(Options24, 24, "", false)             \
    X(email24, 24, "", false)               \
    X(EmailON24, 24, "", false)             \
    X(vCard24, 24, "", false)               \
    X(vCard_on24, 24, "", false)            \
    X(DeleteContact12, 12, "", false)       \
    X(QuickLookOff24, 24, "", false)        \
    X(QuickLookOn24, 24, "", false)         \
    X(OpenURL24, 24, "", false)             \
    X(calendar32, 32, "", false)            \
    X(calendar16, 16, "", false)            \
    X(VertragAdd16, 16, "", false)          \
    X(VertragCopy16, 16, "", false)         \
    X(VertragDelete16, 16, "", false)       \
    X(Print16, 16, "document-print", false) \
    X(Chart16, 16, "", false)               \
    X(ChartPDF16, 16, "", false)            \
    X(ExportCSV16, 16, "", false)           \
    X(xlsx16, 16, "", false)                \
    X(ExportCSVrot16, 16, "", false)        \
    X(Backup16, 16, "", false)              \
    X(Restore16, 16, "", false)             \
    X(twitter16, 16, "", false)             \
    X(Twitter_dgrau16, 16, "", false)       \
    X(facebook16, 16, "", false)            \
    X(Facebook_dgrau16, 16, "", false)      \
    X(Edit20, 20, "", false)                \
    X(EinAusgaben32, 32, "", false)         \
    X(Einnahmen32, 32, "", false)           \
    X(Ausgaben32, 32, "", false)            \
    X(Reload32, 32, "view-refresh", false)  \
    X(Print32, 32, "document-print", false) \
    X(Paste32, 32, "edit-copy", false)      \
    X(csv32, 32, "", false)                 \
    X(xlsx32, 32, "", false)                \
    X(Chart32, 32, "", false)               \
    X(PeoplesAdd32, 32, "", false)          \
    X(PeoplesAdd_w32, 32, "", false)        \
    X(PeoplesCopy32, 32, "", false)         \
    X(PeoplesCopy_w32, 32, "", false)       \
    X(PeoplesDelete32, 32, "", false)       \
    X(PeoplesDelete_w32, 32, "", false)     \
    X(Settings32, 32, "", false)            \
    X(Settings_weiss32, 32, "", false)      \
    X(Pactilo32, 32, "", false)             \
    X(calendar17_32, 32, "", false)         \
    X(SoundSettings32, 32, "", false)       \
    X(SoundON32, 32, "", false)             \
    X(SoundOFF32, 32, "", false)            \
    X(SpeakerONw32, 32, "", false)          \
    X(Speaker_w32, 32, "", false)           \
    X(CSVIcon128, 128, "", false)           \
    X(CSVIconHighlight128, 128, "", false)  \
    X(CSVIconWrong128, 128, "", false)      \
    X(AboutPactilo256, 256, "", false)      \
    X(Velmorix_white64, 64, "", false)

// Each accessor loads its picture on first use, rendered for the screens' device-pixel ratio,
// and hands out the one kept pixmap from then on; at the ratios 1 and 2 our own SVG files come
// drawn by the build (DrawnPictures.h), pixel for pixel as they would be drawn here. A picture
// that cannot be found gives a null pixmap and is looked for again at the next call.
namespace ProjectPictures {

#define PACTILO_DECLARE_PICTURE(name, points, themeIcon, hover) QPixmap name();
PACTILO_PROJECT_PICTURES(PACTILO_DECLARE_PICTURE)
#undef PACTILO_DECLARE_PICTURE
QPixmap Pactilo1024();

// An icon that `make` makes when it is first drawn or measured.
QIcon deferredIcon(std::function<QIcon()> make);
// An icon of one of the pictures above, loaded when first drawn: the items of a menu cost
// nothing until the menu opens.
QIcon lazyIcon(QPixmap (*picture)());

// Folders searched for "<name>.svg", then "<name>.png" (":/pictures", ":/icons"). Tests point
// them elsewhere; pictures already kept stay as they are.
void setPictureFolders(const QStringList &folders);

// How many pictures this run drew from an SVG file. Our own files come drawn by the build at the
// screen ratios 1 and 2 (DrawnPictures.h), so there a start draws none.
int svgPicturesDrawn();

}  // namespace ProjectPictures

// The accessors are global names, except Pactilo1024: the global Pactilo1024() of ProjectMedia.h
// hands out the same picture as a QImage.
#define PACTILO_USE_PICTURE(name, points, themeIcon, hover) using ProjectPictures::name;
PACTILO_PROJECT_PICTURES(PACTILO_USE_PICTURE)
#undef PACTILO_USE_PICTURE
