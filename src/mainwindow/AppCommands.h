#pragma once

#include <QString>
#include <memory>

class QWidget;
class MyNSTouchBarMBS;
class WindowMenuItem;

// The application's own menu commands, the Window-menu bookkeeping and the touch bar.
namespace AppCommands {

// Menu handlers of the application; each returns true when it handled the command.
bool _MnuSettings_Action();
bool _MnuKategrorien_Action();
bool _MnuNewInThisRelease_Action();
bool _MnuWindow1_Action();
bool _MnuShareFacebook_Action();
bool _MnuShareTwitter_Action();
bool _MnuFollowOnTwitter_Action();
bool _MnuLikeOnFacebook_Action();

// Appends the window's Window-menu entry with its title; called from the window's opening.
WindowMenuItem *AppendWindowMenuEntry(QWidget *w, const QString &title);
// Takes the window's entry out of the Window menu, closes the window (unless it is closing
// already), renumbers the shortcuts of the entries left and shows "MnuWindow1" again when no
// entry is left.
void CloseThisWindow(QWidget *w);

// The folder of the help pages: ":/help" in the resources; tests point it elsewhere. An empty
// folder restores the resources.
QString HelpRoot();
void setHelpRoot(const QString &folder);
// Shows a page of the help book in the help window. A failure naming the page when the help
// folder has no such page (or the name is not a plain file name).
void OpenHelpPage(const QString &page);
// Shows the help book at its start page; false, with nothing shown, when the book has none.
bool ShowHelpBook();

// The application touch bar, made and configured but not installed.
std::unique_ptr<MyNSTouchBarMBS> MakeAppTouchBar();
// Makes the touch bar, installs it for the application and keeps it. Where the system offers no
// touch bar nothing is made.
void BuildAppTouchBar();
// The kept touch bar, or nullptr.
MyNSTouchBarMBS *myTouchBar();

}  // namespace AppCommands
