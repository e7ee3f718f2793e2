#include "contracts/ContDetailsReminders.h"

#include <QPainter>
#include <QSignalBlocker>

#include "contracts/ContMenu.h"
#include "core/Contract.h"
#include "core/Module1.h"
#include "mainwindow/Window2.h"
#include "texts/Texts.h"

void ContDetails::CheckmacOSContactsUsing() {
    const bool addressBook = Module1::UsemacOSContacts;
    cbVPartner->setVisible(!addressBook);
    tfContractor->setVisible(addressBook);
    cvRemoveContact->setVisible(addressBook);
}

void ContDetails::CheckAllowedElements() {
    const bool allowed = Module1::AllowCalendarAccess;
    cvCalender->setEnabled(allowed);
    cvCalender->setToolTip(allowed ? QString() : LanguageModule::langAccessCalendarDisabled());
    lbTermin->setEnabled(allowed);
}

void ContDetails::cvCalender_Paint(QPainter &g) {
    if (Module1::CurrentTerminDay <= 0)
        return;
    // The day sits on the page below the picture's coloured top band.
    const QRectF area = QRectF(cvCalender->rect()).adjusted(0, cvCalender->height() / 4.0, 0, 0);
    QFont font = g.font();
    font.setPixelSize(qMax(8, int(area.height() / 1.7)));
    font.setBold(true);
    g.setFont(font);
    g.setPen(QColor(0x33, 0x33, 0x33));
    g.drawText(area, Qt::AlignCenter, QString::number(Module1::CurrentTerminDay));
}

void ContDetails::DateControlKDate_ValueChanged() {
    if (!Module1::DataLoaded || !Module1::CurrentContract)
        return;
    Module1::CurrentContract->setKterminDate(DateControlKDate->dateValue());
    if (m_window)
        m_window->setContentsChanged(true);
    SaveVertrag();
}

void ContDetails::cbVPartner_Change() {
    if (!Module1::DataLoaded)
        return;
    if (cbVPartner->currentIndex() >= 0)
        Module1::VPartnerID = cbVPartner->currentData().toLongLong();
    if (Module1::CurrentContract)
        Module1::CurrentContract->vpartner_id = Module1::VPartnerID;
    if (m_window)
        m_window->setContentsChanged(true);
    SaveVertrag();
}

void ContDetails::cbVPartner_MouseExit() {
    if (m_window && m_window->ContentsChanged())
        SaveVertrag();
}

bool ContDetails::cvRemoveContact_MouseDown(int, int) {
    Module1::ABid.clear();
    tfContractor->clear();
    if (m_window)
        m_window->setContentsChanged(true);
    cvRemoveContact->setVisible(false);
    SaveVertrag();
    return true;
}

void ContDetails::GetVPartner() {
    if (!ConnectForList())
        return;
    QStringList names;
    QList<qint64> ids;
    platform::Statement st = Module1::db().prepare(
        QStringLiteral("SELECT vpartner_id, vpartner_name FROM vpartner ORDER BY vpartner_name"));
    while (st.isValid() && st.step()) {
        ids.append(st.int64(0));
        names.append(st.text(1));
    }
    const QSignalBlocker blocker(cbVPartner);
    cbVPartner->clear();
    cbVPartner->addItem(LanguageModule::langKeiner(), qint64(0));
    for (qsizetype i = 0; i < names.size(); ++i)
        cbVPartner->addItem(names[i], ids[i]);
}

// These need the desktop's calendar or contacts; until then they do nothing.

bool ContDetails::cvCalender_ConstructContextualMenu(QMenu *, int, int) {
    return false;
}
bool ContDetails::cvCalender_ContextualMenuAction(QAction *) {
    return false;
}
void ContDetails::cvCalender_MouseExit() {}
void ContDetails::PushButton2_Action() {}
bool ContDetails::cvVPartner_MouseDown(int, int) {
    return false;
}
void ContDetails::cvVPartner_MouseEnter() {}
void ContDetails::cvVPartner_MouseExit() {}
void ContDetails::tfContractor_Open() {}
void ContDetails::tfContractor_DropObject(const QString &, Qt::DropAction) {}
bool ContDetails::tfContractor_MouseDown(int, int) {
    return false;
}
bool ContDetails::tfContractor_DragOver(int, int, const QString &, Qt::DropAction) {
    return false;
}
void ContDetails::tfContractor_MouseExit() {}
void ContDetails::tfContractor_MouseEnter() {}
bool ContDetails::cvEmail_ContextualMenuAction(QAction *) {
    return false;
}
bool ContDetails::cvEmail_ConstructContextualMenu(QMenu *, int, int) {
    return false;
}
void ContDetails::cvEmail_MouseEnter() {}
void ContDetails::cvEmail_MouseExit() {}
void ContDetails::PushButton1_Action() {}
void ContDetails::Timer1_Action() {}
void ContDetails::GetVpartnerDetails(const QString &) {}
qint64 ContDetails::GetPartnerID(const QString &) {
    return 0;
}
bool ContDetails::CheckTerminExists() {
    return false;
}
void ContDetails::CreateNewTermin() {}
void ContDetails::ShowTermin() {}
void ContDetails::DeleteTerminOnDate(const QDateTime &) {}
void ContDetails::DeleteTermin() {}
void ContDetails::CreateNewTerminOnDate(const QDateTime &) {}
void ContDetails::ShowTerminOnDate(const QDateTime &) {}
void ContDetails::AddTermin() {}
void ContDetails::UpdateTerminOnDate(const QDateTime &) {}
void ContDetails::ShowTerminOnDate1(const QDateTime &) {}
void ContDetails::CalculateKTermin() {}
void ContDetails::CheckTerminExistsInCalendar() {}
bool ContDetails::CheckTerminExistsOnDate(const QDateTime &) {
    return false;
}
void ContDetails::UpdateTerminTitleOLD() {}
void ContDetails::UpdateTermin() {}
bool ContDetails::CheckTerminExistsOLD() {
    return false;
}
void ContDetails::DeleteTermin1() {}
void ContDetails::CreateNewTermin1() {}
void ContDetails::ShowTerminInCalendar() {}
void ContDetails::SendEmail() {}
void ContDetails::SendEmailChange() {}
void ContDetails::SendEmailTermination() {}
QString ContDetails::GetMyAddress() {
    return {};
}
QString ContDetails::GetEmailFromVPartner(qint64) {
    return {};
}
void ContDetails::UpdateVPartnerList() {}
