/*
 * Shows the page format, three margins and three switches, and carries changes back to Module1 and
 * PrintingModule. Margins are kept in points; the fields hold them converted to the chosen unit,
 * and text is turned back into points only when a field loses focus. Typing just sets the settings
 * window's ContentsChanged flag, which marginLostFocus() needs to find set before it stores
 * anything. The page format and the switches are stored at once by their handlers. While
 * Module1::SettingsWindowLoading is set, values still change but no preferences are written.
 */
#include "settings/SettingsPrinting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include "core/Formatting.h"
#include "core/Module1.h"
#include "core/Preferences.h"
#include "settings/WindowSettings.h"
#include "texts/Texts.h"

namespace {

// Six significant digits with the locale's decimal sign: a third reads 0.333333, or 0,333333 where
// the locale uses a comma.
QString defaultForm(double value) {
    return QLocale().toString(value, 'g', 6);
}

// A text that is no number reads as 0.
double readNumber(const QString &text) {
    bool ok = false;
    // Reads by the same locale rules as defaultForm() writes, so where the comma is the decimal
    // sign "1,5" gives 1.5. Blanks around the number are dropped first.
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    return ok ? value : 0.0;
}

}  // namespace

SettingsPrinting::SettingsPrinting(QWidget *parent) : SettingsPane(parent) {
    resize(500, 246);
    setFocusPolicy(Qt::NoFocus);

    const auto label = [this](const char *name, const QString &text, QRect geometry) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        l->setGeometry(geometry);
        return l;
    };
    const auto field = [this](const char *name, QRect geometry) {
        auto *f = new QLineEdit(this);
        f->setObjectName(QString::fromLatin1(name));
        f->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        f->setGeometry(geometry);
        // Lets eventFilter() of the pane see the field lose focus, which is when its margin is
        // stored.
        f->installEventFilter(this);
        // textEdited comes from the user's typing only. The setText() calls in Open() and
        // PopupMenu1_Change() therefore never mark the contents as changed.
        connect(f, &QLineEdit::textEdited, this, &SettingsPrinting::marginTextChange);
        return f;
    };
    const auto box = [this](const char *name, const QString &text, QRect geometry) {
        auto *b = new QCheckBox(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(geometry);
        return b;
    };

    PopupMenu1 = new QComboBox(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The position of each line in this text carries meaning: row 0 is taken as inch and row 1 as
    // mm, so a translation must keep that order.
    PopupMenu1->addItems(PrintingLanguage::langPageFormat().split(QLatin1Char('\n')));
    PopupMenu1->setCurrentIndex(0);
    // Wide enough for the longest format in every style; a wider one still ends before the pane's
    // edge.
    PopupMenu1->setGeometry(158, 14, qMax(165, PopupMenu1->sizeHint().width()), 20);
    Label1 = label("Label1", PrintingLanguage::langPageSize(), {20, 15, 126, 20});
    Label3 = label("Label3", LanguageModule::langMarginLeft(), {20, 45, 126, 20});
    TextFieldLeft = field("TextFieldLeft", {158, 44, 80, 22});
    Label4 = label("Label4", LanguageModule::langMarginRight(), {20, 75, 126, 20});
    TextFieldRight = field("TextFieldRight", {158, 74, 80, 22});
    TextFieldBottom = field("TextFieldBottom", {158, 104, 80, 22});
    Label5 = label("Label5", LanguageModule::langMarginBottom(), {20, 105, 126, 20});
    Label7 = label("Label7", LanguageModule::langUnits(), {250, 45, 73, 20});
    Label8 = label("Label8", LanguageModule::langUnits(), {250, 75, 73, 20});
    Label9 = label("Label9", LanguageModule::langUnits(), {250, 105, 73, 20});
    cbPrintLogo = box("cbPrintLogo", PrintingLanguage::langNoLogo(), {20, 135, 303, 20});
    cbPrintDefaultLogo =
        box("cbPrintDefaultLogo", PrintingLanguage::langPrintDefaultLogo(), {20, 195, 303, 20});
    cbPrintFooter = box("cbPrintFooter", PrintingLanguage::langFooter(), {20, 165, 303, 20});

    // From the top: the footer box lies between the two logo boxes.
    setTabOrder(PopupMenu1, TextFieldLeft);
    setTabOrder(TextFieldLeft, TextFieldRight);
    setTabOrder(TextFieldRight, TextFieldBottom);
    setTabOrder(TextFieldBottom, cbPrintLogo);
    setTabOrder(cbPrintLogo, cbPrintFooter);
    setTabOrder(cbPrintFooter, cbPrintDefaultLogo);

    connect(PopupMenu1, &QComboBox::currentIndexChanged, this,
            &SettingsPrinting::PopupMenu1_Change);
    connect(cbPrintLogo, &QCheckBox::toggled, this,
            [this](bool v) { boxAction(PrintingModule::PrintLogo, v); });
    connect(cbPrintDefaultLogo, &QCheckBox::toggled, this,
            [this](bool v) { boxAction(PrintingModule::UseDefaultLogo, v); });
    connect(cbPrintFooter, &QCheckBox::toggled, this,
            [this](bool v) { boxAction(PrintingModule::PrintFooter, v); });
}

void SettingsPrinting::Open() {
    // Comes before the margins because a change of row runs PopupMenu1_Change(), which fills the
    // fields in its own number form; the lines below then replace that with FormatMask(). If the
    // row is already current, the handler does not run. Any stored unit other than "mm" selects
    // row 0.
    PopupMenu1->setCurrentIndex(PrintingModule::PrintUnits == QLatin1String("mm") ? 1 : 0);
    TextFieldLeft->setText(Module1::FormatMask(Module1::pt2units(Module1::MarginLeftPt)));
    TextFieldRight->setText(Module1::FormatMask(Module1::pt2units(Module1::MarginRightPt)));
    TextFieldBottom->setText(Module1::FormatMask(Module1::pt2units(Module1::MarginButtomPt)));
    cbPrintLogo->setChecked(PrintingModule::PrintLogo);
    cbPrintDefaultLogo->setChecked(PrintingModule::UseDefaultLogo);
    cbPrintFooter->setChecked(PrintingModule::PrintFooter);
    SettingsPane::Open();
}

// Changes the unit of display only: the margins in points stay untouched, and the fields are
// refilled from them rather than from the text they hold.
void SettingsPrinting::PopupMenu1_Change(int index) {
    const bool inch = index == 0;
    PrintingModule::PrintUnits = inch ? QStringLiteral("inch") : QStringLiteral("mm");
    const auto shown = [inch](double margin) {
        // The cast drops the fraction of a point before the conversion, so 70.9 is shown as 70
        // points would be. The stored margin keeps its fraction.
        const auto points = qint64(margin);
        return defaultForm(inch ? Module1::pt2inch(points) : Module1::pt2mm(points));
    };
    TextFieldLeft->setText(shown(Module1::MarginLeftPt));
    TextFieldRight->setText(shown(Module1::MarginRightPt));
    TextFieldBottom->setText(shown(Module1::MarginButtomPt));
    const QString unit = inch ? QStringLiteral("inches") : QStringLiteral("mm");
    for (QLabel *l : {Label7, Label8, Label9})
        l->setText(unit);
    if (!Module1::SettingsWindowLoading)
        Module1::writePrefs();
}

void SettingsPrinting::marginTextChange() {
    WindowSettings *w = WindowSettings::existing();
    if (w && !Module1::SettingsWindowLoading)
        w->setContentsChanged(true);
}

// Stores the field's text through the reference to its margin, converted from the current unit;
// text that is no number stores the value for 0. One flag serves all three fields, so leaving a
// field after no typing ends here without a write. During loading the margin is taken, but the
// flag stays set.
void SettingsPrinting::marginLostFocus(QLineEdit *field, double &margin) {
    WindowSettings *w = WindowSettings::existing();
    if (!w || !w->ContentsChanged())
        return;
    margin = Module1::units2pt(readNumber(field->text()));
    if (!Module1::SettingsWindowLoading) {
        Module1::writePrefs();
        w->setContentsChanged(false);
    }
}

// The reference is to the setting itself, so one method serves all three boxes.
void SettingsPrinting::boxAction(bool &property, bool value) {
    property = value;
    if (!Module1::SettingsWindowLoading)
        Module1::writePrefs();
}

bool SettingsPrinting::eventFilter(QObject *watched, QEvent *event) {
    // Focus also goes when the whole window is deactivated, so a typed margin is stored then too.
    if (event->type() == QEvent::FocusOut) {
        if (watched == TextFieldLeft)
            marginLostFocus(TextFieldLeft, Module1::MarginLeftPt);
        else if (watched == TextFieldRight)
            marginLostFocus(TextFieldRight, Module1::MarginRightPt);
        else if (watched == TextFieldBottom)
            marginLostFocus(TextFieldBottom, Module1::MarginButtomPt);
    }
    // The base class returns false, so the field still handles its own focus event.
    return SettingsPane::eventFilter(watched, event);
}
