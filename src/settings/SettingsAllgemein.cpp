/*
 * Shows the list styling held in Module1 as sliders, check boxes and colour swatches, and writes
 * each change back there. The constructor lays out the controls and connects the handlers; Open()
 * then fills the controls from Module1, and a slider or check box that changes by this runs its
 * handler. A handler stores the new value first, then has RefreshLB() restyle the lists, then
 * saves the preferences. Slider and check box handlers leave out the save while
 * Module1::SettingsWindowLoading is set.
 */
#include "settings/SettingsAllgemein.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <tuple>

#include "contracts/ContMenu.h"
#include "controls/VariableListBox.h"
#include "core/Dialogs.h"
#include "core/EasyPrefs.h"
#include "core/Module1.h"
#include "core/Preferences.h"
#include "core/VersionText.h"
#include "mainwindow/AnchorLayout.h"
#include "mainwindow/Window2.h"
#include "settings/PaneGeometry.h"
#include "texts/Texts.h"

using settingspanes::place;

namespace {

// The mask keeps the lower 24 bits, 0xRRGGBB, the form colorPressed() stores. QColor::fromRgb()
// takes no alpha from its argument, so the colour comes out opaque although the top byte is 0.
QColor rgb(quint32 color) {
    return QColor::fromRgb(QRgb(color & 0xFFFFFF));
}

}  // namespace

ColorRectangle::ColorRectangle(QWidget *parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

// Emits nothing, so Open() can load a colour without starting colorPressed(). Writing FillColor
// directly would leave the old colour on screen until the next repaint.
void ColorRectangle::setFillColor(const QColor &color) {
    FillColor = color;
    update();
}

void ColorRectangle::paintEvent(QPaintEvent *) {
    QPainter g(this);
    g.fillRect(rect(), FillColor);
    g.setPen(QPen(Qt::black, 1));
    g.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the centre of the 1 px pen on pixel centres: a swatch 32 wide gets
    // its sides at 0.5 and 31.5, which fill columns 0 and 31 and stay inside the widget.
    g.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
}

// Reports on the press, not on the release, and for the left button only. The position is relative
// to the swatch, rounded to whole pixels.
void ColorRectangle::mousePressEvent(QMouseEvent *event) {
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        Q_EMIT mouseDown(at.x(), at.y());
    }
}

SettingsAllgemein::SettingsAllgemein(QWidget *parent) : SettingsPane(parent) {
    setFocusPolicy(Qt::NoFocus);
    // The rectangles in CreateControls() are measured on this size: the lower group ends at 298 +
    // 170 = 468.
    resize(500, 469);
    CreateControls();
}

void SettingsAllgemein::CreateControls() {
    // The member is taken by reference, so the helper fills the class's pointer itself. Plain text
    // keeps Qt from reading a translated text with angle brackets as markup.
    const auto label = [this](QLabel *&member, const char *name, QWidget *parent,
                              const QRect &at, const QString &text) {
        member = new QLabel(text);
        member->setTextFormat(Qt::PlainText);
        member->setTextInteractionFlags(Qt::NoTextInteraction);
        place(member, name, parent, this, at);
    };
    // GroupBox1 is read when the helper is called, so the group has to be made before the first
    // slider. The same holds for GroupBox2 and the swatch helper below.
    const auto slider = [this](QSlider *&member, const char *name, const QRect &at) {
        // The range lifts the laid-out value 0 to the minimum.
        member = settingspanes::makeSlider(10, 48, 0, 5);
        place(member, name, GroupBox1, this, at);
    };
    const auto box = [this](QCheckBox *&member, const char *name, QWidget *parent,
                            const QRect &at, const QString &caption) {
        member = new QCheckBox(Texts::mnemonicForm(caption));
        place(member, name, parent, this, at);
    };
    const auto swatch = [this](ColorRectangle *&member, const char *name, const QRect &at) {
        member = new ColorRectangle;
        place(member, name, GroupBox2, this, at);
    };

    VariListBox = new VariableListBox(this);
    VariListBox->bAlternateRows = true;
    VariListBox->TextItalicTitle = false;
    VariListBox->setFocusPolicy(Qt::NoFocus);
    VariListBox->setObjectName(QStringLiteral("VariListBox"));
    auto *anchors = new AnchorLayout(this);
    anchors->add(VariListBox, QRect(0, 25, 500, 68),
                 AnchorLayout::Left | AnchorLayout::Top | AnchorLayout::Right);

    // Ends above the window's status strip; the Italic boxes end 3 points above its bottom.
    GroupBox1 = settingspanes::makeGroup(this, "GroupBox1",
                                         LanguageModule::langContractTextParameter(),
                                         QRect(0, 298, 500, 170));
    // Pane coordinates, turned by place() into box coordinates: with the group at y 298, this
    // label lands at y 372 - 298 = 74 inside it. The "12" stands only until Open() writes the real
    // size.
    label(LabelNameTextsize, "LabelNameTextsize", GroupBox1, {360, 372, 100, 20},
          QStringLiteral("12"));
    label(LabelName, "LabelName", GroupBox1, {360, 328, 100, 20}, LanguageModule::langName());
    slider(SliderName, "SliderName", {360, 348, 100, 24});
    label(LabelDetailsTextsize, "LabelDetailsTextsize", GroupBox1, {186, 372, 100, 20},
          QStringLiteral("12"));
    label(LabelDetails, "LabelDetails", GroupBox1, {186, 328, 100, 20},
          LanguageModule::langDetails());
    slider(SliderDetails, "SliderDetails", {186, 348, 100, 24});
    label(LabelTitleTextsize, "LabelTitleTextsize", GroupBox1, {20, 372, 100, 20},
          QStringLiteral("18"));
    label(LabelTitle, "LabelTitle", GroupBox1, {20, 328, 100, 20}, LanguageModule::langTitle());
    slider(SliderTitle, "SliderTitle", {20, 348, 100, 24});
    box(CheckBoxBoldTitle, "CheckBoxBoldTitle", GroupBox1, {20, 413, 129, 20},
        LanguageModule::langBold());
    box(CheckBoxItalicTitle, "CheckBoxItalicTitle", GroupBox1, {20, 445, 129, 20},
        LanguageModule::langItalic());
    box(CheckBoxBoldDetails, "CheckBoxBoldDetails", GroupBox1, {186, 413, 129, 20},
        LanguageModule::langBold());
    box(CheckBoxItalicDetails, "CheckBoxItalicDetails", GroupBox1, {186, 445, 129, 20},
        LanguageModule::langItalic());
    box(CheckBoxBoldName, "CheckBoxBoldName", GroupBox1, {360, 413, 129, 20},
        LanguageModule::langBold());
    box(CheckBoxItalicName, "CheckBoxItalicName", GroupBox1, {360, 445, 129, 20},
        LanguageModule::langItalic());

    GroupBox2 = settingspanes::makeGroup(this, "GroupBox2", LanguageModule::langDarstellung(),
                                         QRect(0, 105, 500, 181));
    box(CheckBoxGridLineVisible, "CheckBoxGridLineVisible", GroupBox2, {32, 240, 206, 20},
        LanguageModule::langGridLineVisible());
    swatch(RectangleColorName, "RectangleColorName", {250, 235, 32, 32});
    label(Label5, "Label5", GroupBox2, {304, 240, 194, 20}, LanguageModule::langColorTextName());
    swatch(RectangleColorDetails, "RectangleColorDetails", {250, 188, 32, 32});
    label(Label4, "Label4", GroupBox2, {304, 193, 194, 20},
          LanguageModule::langColorTextDetails());
    label(Label1, "Label1", GroupBox2, {66, 145, 164, 20}, LanguageModule::langColorEven());
    swatch(RectangleColorTitle, "RectangleColorTitle", {250, 141, 32, 32});
    swatch(RectangleColorEven, "RectangleColorEven", {12, 141, 32, 32});
    swatch(RectangleColorOdd, "RectangleColorOdd", {12, 188, 32, 32});
    label(Label3, "Label3", GroupBox2, {304, 146, 194, 20}, LanguageModule::langColorText());
    label(Label2, "Label2", GroupBox2, {66, 193, 164, 20}, LanguageModule::langColorOdd());
    label(Label6, "Label6", this, {5, 0, 477, 20}, LanguageModule::langPreview());

    // Focus order from the top: the view group, then the text group row by row.
    const QList<QWidget *> order{
        CheckBoxGridLineVisible, SliderTitle,         SliderDetails,    SliderName,
        CheckBoxBoldTitle,       CheckBoxBoldDetails, CheckBoxBoldName, CheckBoxItalicTitle,
        CheckBoxItalicDetails,   CheckBoxItalicName};
    // Each call puts one control behind the one before it, so the pairs have to run in list order.
    // The swatches and the preview list are left out because they take no focus.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    // Change handlers first; Open() then loads the values through them.
    connect(SliderName, &QSlider::valueChanged, this, [this](int value) {
        sliderChanged(SliderName, LabelNameTextsize, Module1::TextSizeName, value);
    });
    connect(SliderDetails, &QSlider::valueChanged, this, [this](int value) {
        sliderChanged(SliderDetails, LabelDetailsTextsize, Module1::TextSizeSubTitle, value);
    });
    connect(SliderTitle, &QSlider::valueChanged, this, [this](int value) {
        sliderChanged(SliderTitle, LabelTitleTextsize, Module1::TextSizeTitle, value);
    });
    // Each connection copies its pointer out of this local list. The pointers stay good after the
    // function returns because the Module1 settings live as long as the program.
    const QList<std::pair<QCheckBox *, bool *>> boxes{
        {CheckBoxBoldTitle, &Module1::TextBoldTitle},
        {CheckBoxItalicTitle, &Module1::TextItalicTitle},
        {CheckBoxBoldDetails, &Module1::TextBoldSubTitle},
        {CheckBoxItalicDetails, &Module1::TextItalicSubTitle},
        {CheckBoxBoldName, &Module1::TextBoldName},
        {CheckBoxItalicName, &Module1::TextItalicName},
        {CheckBoxGridLineVisible, &Module1::GridLineVisible}};
    for (const auto &[checkBox, setting] : boxes)
        connect(checkBox, &QCheckBox::toggled, this,
                [this, setting](bool checked) { checkBoxChanged(*setting, checked); });
    // As with the check boxes, the pairs tie a control to the setting it edits; a swatch in the
    // wrong pair would show one colour and store another. The connected lambda takes no arguments,
    // so Qt drops the press position.
    const QList<std::pair<ColorRectangle *, quint32 *>> swatches{
        {RectangleColorName, &Module1::ColorName},
        {RectangleColorDetails, &Module1::ColorSubtitle},
        {RectangleColorTitle, &Module1::ColorTitle},
        {RectangleColorEven, &Module1::ColorEven},
        {RectangleColorOdd, &Module1::ColorOdd}};
    for (const auto &[rectangle, setting] : swatches)
        connect(rectangle, &ColorRectangle::mouseDown, this,
                [this, swatch = rectangle, setting] { colorPressed(swatch, *setting); });
}

// The preview gets its rows first, so the handlers that the setters below set off restyle a filled
// list. These handlers save as well unless Module1::SettingsWindowLoading is set.
void SettingsAllgemein::Open() {
    VariListBox_Open();
    // Each slider's label follows its slider also when setting the value raises no change.
    const QList<std::tuple<QSlider *, QLabel *, qint64>> sliders{
        {SliderName, LabelNameTextsize, Module1::TextSizeName},
        {SliderDetails, LabelDetailsTextsize, Module1::TextSizeSubTitle},
        {SliderTitle, LabelTitleTextsize, Module1::TextSizeTitle}};
    // A new slider stands at 10, so a stored size of 10 raises no valueChanged and the label would
    // keep its first text. The label reads the slider, not the setting, because the slider clamps:
    // a stored 60 shows as 48.
    for (const auto &[slider, sizeLabel, size] : sliders) {
        slider->setValue(int(size));
        sizeLabel->setText(QString::number(slider->value()));
    }
    // toggled comes only when the state changes: a new box is unchecked, so a setting of false
    // runs no handler here.
    CheckBoxBoldTitle->setChecked(Module1::TextBoldTitle);
    CheckBoxItalicTitle->setChecked(Module1::TextItalicTitle);
    CheckBoxBoldDetails->setChecked(Module1::TextBoldSubTitle);
    CheckBoxItalicDetails->setChecked(Module1::TextItalicSubTitle);
    CheckBoxBoldName->setChecked(Module1::TextBoldName);
    CheckBoxItalicName->setChecked(Module1::TextItalicName);
    CheckBoxGridLineVisible->setChecked(Module1::GridLineVisible);
    RectangleColorName->setFillColor(rgb(Module1::ColorName));
    RectangleColorDetails->setFillColor(rgb(Module1::ColorSubtitle));
    RectangleColorTitle->setFillColor(rgb(Module1::ColorTitle));
    RectangleColorEven->setFillColor(rgb(Module1::ColorEven));
    RectangleColorOdd->setFillColor(rgb(Module1::ColorOdd));
    Q_EMIT opened();
}

QString SettingsAllgemein::previewRowText() {
    // Preferences can open while the start still asks for access, before it made this text.
    QString platform = Module1::PlatformString.isEmpty()
                           ? Module1::PlatformStringFor(QSysInfo::kernelVersion())
                           : Module1::PlatformString;
    // Only the first occurrence is cut out, wherever it stands. indexOf() gives -1 when there is
    // none, and QString::remove() counts a negative position from the end, so without the check
    // such a text would lose its last characters.
    const QString prefix = QStringLiteral("Platform: ");
    if (const qsizetype at = platform.indexOf(prefix); at >= 0)
        platform.remove(at, prefix.size());
    // BuildString is taken as it stands, so Module1::MakeBuildString() has to run before, as
    // VariListBox_Open() sees to.
    return PrintingLanguage::langAppName() + QLatin1Char('|') + Module1::BuildString +
           QLatin1Char('|') + platform;
}

// Two equal rows, so that the even and the odd row colour can both be judged in the preview.
void SettingsAllgemein::VariListBox_Open() {
    Module1::MakeBuildString(0);
    VariListBox->setRows({{previewRowText(), 0}, {previewRowText(), 0}});
    RefreshLB();
}

// The slider's address picks which of the preview's three sizes to set; the label and the setting
// come as arguments. As the slider tracks, a drag runs all of this, the save included, for each
// value it reports.
void SettingsAllgemein::sliderChanged(QSlider *slider, QLabel *label, qint64 &setting,
                                      int value) {
    if (slider == SliderTitle)
        VariListBox->TextSizeTitle = value;
    else if (slider == SliderDetails)
        VariListBox->TextSizeSubTitle = value;
    else
        VariListBox->TextSizeName = value;
    label->setText(QString::number(value));
    VariListBox->InitDefaultRowHeight();
    // Stored before RefreshLB(), which is handed no value and would otherwise restyle the lists
    // with the old size.
    setting = value;
    RefreshLB();
    if (!Module1::SettingsWindowLoading)
        Module1::writePrefs();
}

// The reference leads to the Module1 flag paired with the box in CreateControls(). It is set
// before the refresh for the same reason as in sliderChanged().
void SettingsAllgemein::checkBoxChanged(bool &setting, bool checked) {
    setting = checked;
    RefreshLB();
    if (!Module1::SettingsWindowLoading)
        Module1::writePrefs();
}

void SettingsAllgemein::colorPressed(ColorRectangle *swatch, quint32 &setting) {
    QColor color = swatch->FillColor;
    // Cancel keeps the start colour, and the steps below run with it all the same.
    const QColor chosen = Dialogs::chooseColor(color, QStringLiteral("SelectColor"));
    // An invalid colour is how a cancelled choice arrives; taking it over would store a colour the
    // user never picked.
    if (chosen.isValid())
        color = chosen;
    swatch->setFillColor(color);
    // rgb() carries the alpha in its top byte, which the setting does not keep: 0xFF3A87C9 is
    // stored as 0x3A87C9.
    setting = color.rgb() & 0xFFFFFF;
    RefreshLB();
    // There is no loading check, since Open() fills the swatches through setFillColor() and only a
    // press leads here. WritePrefFile() is called in addition; the other handlers stop at
    // writePrefs().
    Module1::writePrefs();
    EasyPrefs::WritePrefFile();
}

// Inside the class the bare name finds this member, which hides the free function of the same
// name; the leading :: reaches the free one.
void SettingsAllgemein::RefreshLB() {
    ::RefreshLB(VariListBox);
    // Reached anew each time: the main window may have been closed and made again. A new one
    // takes the settings when it opens.
    if (Window2 *main = Window2::existing())
        ::RefreshLB(main->ContMenu1()->LBVertrag());
}
