// Deleting a contract, its attachment folder, the portal buttons and the fee field's menu.

#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QAbstractItemModel>

#include "contracts/ContDetails.h"
#include "contracts/ContMenu.h"
#include "core/media/ProjectPictures.h"
#include "core/ContractEditing.h"
#include "core/Dialogs.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/PreisHistorie.h"
#include "core/StatusLine.h"
#include "core/WebLinks.h"
#include "attachments/WindowAttachments.h"
#include "mainwindow/SingleWindow.h"
#include "prices/wPreisHistory.h"
#include "mainwindow/Window2.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

// Deleting

QString ContDetails::shownPartnerName() const {
    // The field of the other source keeps what it showed last, another contract's partner.
    if (Module1::UsemacOSContacts && Module1::AllowContactsAccess)
        return tfContractor->text();
    return cbVPartner->currentIndex() > 0 ? cbVPartner->currentText() : QString();
}

void ContDetails::DeleteVertrag() {
    // The id is read once here, so the questions, the folder path, the row delete and the messages
    // all name the same contract, even if the global changes while a dialog is open. Both answers
    // are collected before anything is removed. After that the order is row, reminder, folder,
    // list entry and fields.
    const qint64 id = Module1::VertragID;
    const QString idText = QString::number(id);

    // Both questions explain with the partner and the number; Yes is the default.
    Dialogs::Question question;
    question.text = Texts::fillXX(LanguageModule::langDeleteEntryFirst(), tfVertrag->text());
    // A reminder of a contract that no longer exists would be wrong every year: ours goes with
    // the contract.
    const bool reminder = hasOwnTermin();
    if (reminder)
        question.text += QLatin1Char(' ') + LanguageModule::langDeleteEntryTermin();
    question.detail = shownPartnerName() + QStringLiteral(":\n") + tfVNummer->text();
    question.title = LanguageModule::langDeleteVertrag() + idText;
    question.defaultAnswer = Dialogs::Answer::Yes;
    question.icon = Dialogs::Question::Icon::Question;
    if (Dialogs::ask(question) != Dialogs::Answer::Yes)
        return;

    // Obtaining the attachments window opens it when it is closed, listing the contract's files.
    QPointer<WindowAttachments> attachments = WindowAttachments::instance();
    const QString folder = ContractEditing::contractFolderPath(id);
    bool deleteFolder = false;
    // An empty list needs no second question: the window is closed again, deleteFolder stays false
    // and the folder is left alone. The same holds when files are listed but the contract's folder
    // does not exist.
    if (attachments->ListboxAnlagen()->model()->rowCount() == 0) {
        attachments->close();
    } else if (QFileInfo(folder).isDir()) {
        // The same box once more: its icon and explanation stay.
        question.text = LanguageModule::langDeleteEntryFilesAvailable();
        question.title = LanguageModule::langDeleteEntryFilesAvailableTitel() + idText;
        deleteFolder = Dialogs::ask(question) == Dialogs::Answer::Yes;
    }

    // The folder goes only after the row: a failed delete never costs the files.
    platform::Database *db = Module1::MyDB.get();
    // A missing database is caught before it is dereferenced, and the message then has no detail
    // text. Returning here leaves the reminder, the folder, the list entry and the shown fields as
    // they were.
    if (!db || !ContractEditing::deleteContractRow(*db, id)) {
        Module1::ShowInfoLine(QStringLiteral("DB Error:") + (db ? db->errorMessage() : QString()));
        return;
    }

    // DeleteTermin removes whatever event the contract's identifier names, without asking whose it
    // is. This flag, taken from hasOwnTermin before the question, is what keeps another program's
    // event in the calendar. The user was told about the reminder under the same condition.
    if (reminder)
        DeleteTermin();

    if (deleteFolder) {
        if (DeleteAnything(folder)) {
            Module1::InfoText =
                Texts::fillXX(LanguageModule::langDeleteEntryFiles(), idText) + folder;
            // The question boxes give the user time to close the attachments window. The QPointer
            // turns null when the window is destroyed, so both tests are needed before its list,
            // whose files are now gone, is emptied.
            if (Module1::WindowAttachmentsOpen && attachments) {
                QAbstractItemModel *rows = attachments->ListboxAnlagen()->model();
                rows->removeRows(0, rows->rowCount());
                attachments->CheckListboxAnlagen();
            }
        } else {
            Module1::InfoText =
                Texts::fillXX(LanguageModule::langDeleteEntryFilesKept(), idText) + folder;
        }
        Module1::ShowInfoLine(Module1::InfoText);
    }

    if (m_window)
        m_window->ContMenu1()->removeSelectedRow();
    Module1::InfoText = Texts::fillXX(LanguageModule::langDeleteEntryFilesOne(), idText);
    Module1::ShowInfoLine(Module1::InfoText);

    // While DataLoaded is false, DateControlKDate_ValueChanged returns at once. Without this
    // bracket, clearing the notice-date picker could run its handler, which saves the contract and
    // removes its event as if the user had unticked the date.
    Module1::DataLoaded = false;
    ClearAllFields();
    EnableAllFields(false);
    Module1::DataLoaded = true;
}

// Attachment folders

bool ContDetails::DeleteAnything(const QString &path) {
    return ContractEditing::deleteAnything(path);
}

void ContDetails::CopyFileOrFolder(const QString &source, const QString &destinationFolder) {
    ContractEditing::copyFileOrFolder(source, destinationFolder);
}

void ContDetails::SaveAnlagen() {
    const QString root =
        Module1::AttachmentFolder.isEmpty() ? Module1::DataFolderPath() : Module1::AttachmentFolder;
    QDir().mkpath(root);
    // The attachment root is created even without a contract. Copying needs an id of at least 1,
    // because the target folder is derived from it.
    if (Module1::VertragID < 1)
        return;
    // Obtaining the attachments window opens it when it is closed.
    const QAbstractItemModel *rows = WindowAttachments::instance()->ListboxAnlagen()->model();
    QStringList listed;
    for (int row = 0; row < rows->rowCount(); ++row)
        listed << rows->index(row, 0).data(WindowAttachments::PathRole).toString();
    ContractEditing::copyIntoContractFolder(listed, Module1::VertragID);
}

// Portal buttons

void ContDetails::cvShowPW_Open() {
    // In the dark appearance the button starts with the "On" picture and keeps it:
    // cvShowPW_MouseDown swaps pictures only in the light appearance, so there the tooltip alone
    // tells the two states apart.
    cvShowPW->setPicture(Window2::isDarkAppearance() ? QuickLookOn24() : QuickLookOff24());
}

bool ContDetails::cvShowPW_MouseDown(int, int) {
    if (tfKennwort->text().isEmpty())
        return true;
    const bool dark = Window2::isDarkAppearance();
    // The field's echo mode is the only record of whether the password is visible, so there is no
    // separate flag to keep in step. The tooltip names what the next click will do, not the
    // present state.
    if (tfKennwort->echoMode() == QLineEdit::Password) {
        tfKennwort->setEchoMode(QLineEdit::Normal);
        if (!dark)
            cvShowPW->setPicture(QuickLookOn24());
        cvShowPW->setToolTip(LanguageModule::langHidePassword());
    } else {
        tfKennwort->setEchoMode(QLineEdit::Password);
        if (!dark)
            cvShowPW->setPicture(QuickLookOff24());
        cvShowPW->setToolTip(LanguageModule::langShowPassword());
    }
    return true;
}

bool ContDetails::cvOpenURL_MouseDown(int, int) {
    const QString address = ContractEditing::portalAddress(tfPortalURL->text());
    // An empty result means there is nothing to open, and the click is still reported as handled.
    // TolerantMode lets QUrl correct small slips in a typed address, such as a space, instead of
    // rejecting it.
    if (!address.isEmpty())
        Module1::OpenWebAddress(QUrl(address, QUrl::TolerantMode));
    return true;
}

// The fee field's menu

void ContDetails::tfBeitrag_ConstructContextualMenu(QMenu *menu) {
    if (tfBeitrag->text().isEmpty())
        return;
    menu->addSeparator();
    QAction *show = menu->addAction(LanguageModule::langShowPreisHistory());
    // The object names are the keys that tfBeitrag_ContextualMenuAction compares. The visible
    // texts come from the language module and cannot serve for that, so a name changed here must
    // change there too.
    show->setObjectName(QStringLiteral("ShowPreisHistory"));
    QAction *add = menu->addAction(LanguageModule::langAddToPreisHistory());
    add->setObjectName(QStringLiteral("AddPreisHistory"));
    for (QAction *item : {show, add})
        connect(item, &QAction::triggered, this,
                [this, item] { tfBeitrag_ContextualMenuAction(item); });
}

bool ContDetails::tfBeitrag_ContextualMenuAction(QAction *item) {
    // A null action yields an empty name, which matches neither entry and returns false.
    const QString name = item ? item->objectName() : QString();
    if (name == QLatin1String("ShowPreisHistory")) {
        wPreisHistory::instance()->Show();
        return true;
    }
    if (name == QLatin1String("AddPreisHistory")) {
        AddToPreisHistory();
        return true;
    }
    return false;
}

void ContDetails::AddToPreisHistory() {
    const QDateTime now = QDateTime::currentDateTime();
    PreisHistorie entry;
    entry.vertrag_id = Module1::VertragID;
    // The amount is parsed from the field as it stands now, not taken from the contract record.
    // The status line below repeats the typed text, so it can look different from the parsed
    // number that is stored.
    entry.preis = ContractEditing::parseAmount(tfBeitrag->text());
    entry.datum = now;
    // A failed insert has shown its own message.
    if (!entry.Add())
        return;
    Module1::ShowInfoLine(LanguageModule::langPreisAddedToHistory() + QStringLiteral(": «") +
                          tfBeitrag->text() + QLatin1Char(' ') + Module1::DefaultCurrency +
                          QStringLiteral("» ") + Texts::shortDate(now.date()));
}
