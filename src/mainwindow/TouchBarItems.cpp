/*
 * Builds touch bar items with coloured buttons and, when one is pressed, runs the matching
 * contract command on the main window. The caption is the key throughout: makeItemForIdentifier
 * compares the identifier with the LanguageModule texts and hands it to the button as its title,
 * and Action compares that title with the same texts again. A caption changed in only one of these
 * places would leave its button without a command.
 */
#include "mainwindow/TouchBarItems.h"

#include "core/MainWindowHost.h"
#include "core/Module1.h"
#include "core/StatusLine.h"
#include "texts/Texts.h"

using platform::TouchBarColor;
using platform::TouchBarItem;

TouchBarItem *MyNSTouchBarMBS::makeItemForIdentifier(const QString &identifier) {
    const bool isApp = identifier == QLatin1String("Pactilo");
    const bool isAdd = identifier == LanguageModule::langAddVertrag();
    const bool isCopy = identifier == LanguageModule::langCopyVertrag();
    const bool isDelete = identifier == LanguageModule::langDeleteVertrag();
    if (!isApp && !isAdd && !isCopy && !isDelete)
        return nullptr;

    auto item = std::make_unique<MyNSCustomTouchBarItemMBS>(identifier);
    auto button = std::make_unique<MyNSButtonMBS>(identifier);
    if (isApp) {
        item->setCustomizationLabel(QStringLiteral("Test Item"));
        item->setVisibilityPriority(TouchBarItem::PriorityHigh);
    } else {
        // Only the add button gets the green background; the others only their bezel.
        if (isAdd) {
            const TouchBarColor green = TouchBarColor::deviceRGB(0.35, 1.0, 0.2, 0.9);
            button->setBackgroundColor(green);
            button->setBezelColor(green);
        } else {
            // Only copy and delete get here, so whatever is not copy is delete and turns red.
            button->setBezelColor(isCopy ? TouchBarColor::systemBlue()
                                         : TouchBarColor::systemRed());
        }
        item->setCustomizationLabel(identifier);
        item->setVisibilityPriority(TouchBarItem::PriorityNormal);
    }
    // The button goes in first, because item is empty once it has been moved into appendItem.
    item->setButton(std::move(button));
    return appendItem(std::move(item));
}

MyNSButtonMBS *MyNSCustomTouchBarItemMBS::Button() const {
    // The cast is unchecked and holds only while the view was set through setButton.
    return static_cast<MyNSButtonMBS *>(view());
}

void MyNSCustomTouchBarItemMBS::setButton(std::unique_ptr<MyNSButtonMBS> button) {
    setView(std::move(button));
}

void MyNSButtonMBS::Action() {
    // The buttons act on the main window's list and form; without a main window they do nothing.
    MainWindowHost *main = Module1::existingMainWindow();
    // A false commitEdit ends the press before any command runs.
    if (!main || !main->commitEdit())
        return;
    const QString t = title();
    if (t == LanguageModule::langAddVertrag()) {
        // The sound follows the insert that worked.
        if (main->AddVertrag())
            Module1::SoundPlay(QStringLiteral("Add"));
        return;
    }
    const bool isCopy = t == LanguageModule::langCopyVertrag();
    const bool isDelete = t == LanguageModule::langDeleteVertrag();
    // Without a current contract, copy and delete end silently. The sound and message below are
    // for a positive VertragID with a selection other than one row, such as ID 7 with two rows
    // selected.
    if ((!isCopy && !isDelete) || Module1::VertragID <= 0)
        return;

    MainWindowHost &window = *main;
    if (window.selectedRowCount() != 1) {
        Module1::SoundPlay(QStringLiteral("Wrong"));
        Module1::ShowInfoLine(LanguageModule::langNoContractorSelected());
        return;
    }
    if (isCopy) {
        if (window.CopyVertrag())
            Module1::SoundPlay(QStringLiteral("Add"));
        return;
    }
    // Deleting plays the same sound as adding, before its question.
    Module1::SoundPlay(QStringLiteral("Add"));
    window.DeleteVertrag();
}
