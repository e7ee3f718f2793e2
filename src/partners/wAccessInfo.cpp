/*
 * Shows a help page from the program's help folder in a dialog of fixed width, above a bar with a
 * confirm button and a tick box. The constructor only builds and connects the controls; Open()
 * then sets the tick and loads the page, so it has to be called as well. The tick is kept in
 * Module1::DontShowThisAccess and written to the preferences when the user clicks it.
 */
#include "partners/wAccessInfo.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPalette>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>

#include "core/Formatting.h"
#include "core/Module1.h"
#include "core/Preferences.h"
#include "core/WebLinks.h"
#include "mainwindow/AnchorLayout.h"
#include "mainwindow/AppCommands.h"
#include "mainwindow/Window2.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {
using A = AnchorLayout;
constexpr int StartHeight = 580;
// This QColor constructor ignores the alpha byte, so the grey is opaque although none is given.
const QColor BarColour(0x666666);
}  // namespace

// The match is exact: "de-AT" gives the German folder, while "fr-FR" or a German code not listed
// gives the English one.
QString wAccessInfo::languageFolder(const QString &country) {
    static const QStringList german = {QStringLiteral("de-AT"), QStringLiteral("de-CH"),
                                       QStringLiteral("de-DE"), QStringLiteral("de")};
    return german.contains(country) ? QStringLiteral("de.lproj") : QStringLiteral("en.lproj");
}

// Falls back to the English page when the chosen folder has no 04.html. The fallback path itself
// is returned unchecked.
QString wAccessInfo::pagePath(const QString &country) {
    const QString resources =
        AppCommands::HelpRoot() + QStringLiteral("/Pactilo.help/Contents/Resources/");
    const QString page = resources + languageFolder(country) + QStringLiteral("/04.html");
    if (QFileInfo(page).isFile())
        return page;
    return resources + QStringLiteral("en.lproj/04.html");
}

wAccessInfo::wAccessInfo()
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    // done() and close() both delete the dialog through this attribute, so it must be created with
    // new.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("wAccessInfo"));
    setWindowTitle(LanguageModule::langAccess());
    // Equal minimum and maximum widths leave only the height free to change.
    setMinimumSize(FixedWidth, 64);
    setMaximumSize(FixedWidth, 32000);
    resize(FixedWidth, StartHeight);
    auto *anchors = new AnchorLayout(this);

    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("Rectangle1"));
    // A plain QWidget does not paint its palette's background unless told to.
    m_bar->setAutoFillBackground(true);
    QPalette bar = m_bar->palette();
    bar.setColor(QPalette::Window, BarColour);
    // Light text on the dark bar, in either appearance.
    bar.setColor(QPalette::WindowText, Qt::white);
    bar.setColor(QPalette::Text, Qt::white);
    m_bar->setPalette(bar);
    anchors->add(m_bar, QRect(0, 529, FixedWidth, 51), A::Left | A::Right | A::Bottom);

    m_button = new QPushButton(Texts::mnemonicForm(LanguageModule::langVerstanden()), m_bar);
    m_button->setObjectName(QStringLiteral("PushButton1"));
    m_button->setDefault(true);
    m_button->setAutoDefault(true);
    // The button is a child of the bar, so the bar's top is subtracted: 549 - 529 puts it 20 below
    // the bar's upper edge.
    m_button->setGeometry(400, 549 - 529, 200, 20);
    connect(m_button, &QPushButton::clicked, this, &wAccessInfo::PushButton1_Action);

    m_check = new QCheckBox(Texts::mnemonicForm(LanguageModule::langDontShowThis()), m_bar);
    m_check->setObjectName(QStringLiteral("CheckBox1"));
    m_check->setGeometry(9, 551 - 529, 379, 20);
    // clicked: the user's tick only, never the value set when the box opens.
    connect(m_check, &QCheckBox::clicked, this, &wAccessInfo::CheckBox1_Action);
    auto *barAnchors = new AnchorLayout(m_bar);
    barAnchors->add(m_button, m_button->geometry(), A::Right | A::Bottom);
    barAnchors->add(m_check, m_check->geometry(), A::Left | A::Right | A::Bottom);

    m_viewer = new QTextBrowser(this);
    m_viewer->setObjectName(QStringLiteral("HTMLViewer1"));
    // Stops the browser from following links itself; anchorClicked is still emitted.
    m_viewer->setOpenLinks(false);
    m_viewer->setFrameShape(QFrame::NoFrame);
    // Links leave through the program's opener: http and https only.
    connect(m_viewer, &QTextBrowser::anchorClicked, this,
            [](const QUrl &url) { Module1::OpenWebAddress(url); });
    anchors->add(m_viewer, QRect(0, 0, FixedWidth, 531), A::All);
    // The viewer reaches down to 531 while the bar starts at 529, and the viewer was created
    // later, so it would cover the bar's top two pixels.
    m_bar->raise();
    // Tab as the window reads: the text, then the bar below it from the left.
    setTabOrder(m_viewer, m_check);
    setTabOrder(m_check, m_button);

    // The button, Escape and a close by the window manager all end here: the window goes and
    // the main window comes to the front.
    connect(this, &QDialog::finished, this, [] {
        if (Window2 *main = Window2::existing())
            main->Show();
    });
}

void wAccessInfo::Open() {
    CheckBox1_Open();
    HTMLViewer1_Open();
}

void wAccessInfo::CheckBox1_Open() {
    m_check->setChecked(Module1::DontShowThisAccess);
}

// The country is refreshed first because pagePath depends on it.
void wAccessInfo::HTMLViewer1_Open() {
    Module1::GetCurrentCountry();
    const QString page = pagePath(Module1::CurrentCountry);
    // A path beginning with a colon is a Qt resource and needs the qrc scheme: ":/x" becomes
    // "qrc:/x". Others are files on disk.
    const QUrl url = page.startsWith(QLatin1Char(':')) ? QUrl(QStringLiteral("qrc") + page)
                                                       : QUrl::fromLocalFile(page);
    m_viewer->setSource(url);
}

void wAccessInfo::CheckBox1_Action() {
    Module1::DontShowThisAccess = m_check->isChecked();
    Module1::writePrefs();
}

void wAccessInfo::PushButton1_Action() {
    // done() emits finished, which brings the main window forward; merely hiding the dialog would
    // not.
    done(QDialog::Accepted);
}

void wAccessInfo::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    // The inner resize may trigger this event again; the width then matches, so it ends there.
    if (width() != FixedWidth)
        resize(FixedWidth, height());
}
