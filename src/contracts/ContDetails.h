#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "controls/DateControl.h"
#include "controls/IconCanvas.h"
#include "controls/NumericField.h"
#include "controls/SegmentedControl.h"
#include "controls/tfChangeContractBezeichnung.h"
#include "platform/calendar/CalendarStore.h"

class QMenu;
class QAction;
class QPainter;
class Window2;
class MyCalCalendarStoreMBS;

// A text field of the details form that reports leaving it after its own focus-out handling.
class DetailsTextField : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

Q_SIGNALS:
    void lostFocus();

protected:
    void focusOutEvent(QFocusEvent *event) override;
};

// The fee field: numeric keys only, reports leaving it, and lets the form add its own items to
// the standard context menu before it shows.
class DetailsNumberField : public EditFieldDoubleAndInteger {
    Q_OBJECT
public:
    using EditFieldDoubleAndInteger::EditFieldDoubleAndInteger;

Q_SIGNALS:
    void lostFocus();
    // The standard menu, about to be shown; items added to it are offered too.
    void constructContextualMenu(QMenu *menu);

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};

// A combo box of the form. The focus-out reaches the box (not its line edit); the box first picks
// the row matching a text typed while it had the focus, then reports leaving. Also reports the
// pointer leaving it.
class DetailsComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    // Makes the box editable as setEditable(true) does, but leaves its popup list to be made
    // when it first opens, and its completer to take the box's rows at the first key typed in
    // it: the form holds several typed boxes, and the start opens none and types in none.
    void makeEditable();
    void showPopup() override;

    // Makes the completers of `count` typed boxes to come, for makeEditable() to take: a
    // completer measures no text, so the start makes them while it waits for the fonts.
    static void prepareCompleters(int count);

Q_SIGNALS:
    void lostFocus();
    void mouseExit();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // setEditable(true) made the list in the popup style of a box not yet editable: the list
    // scrolls when its rows need it and, until the box's palette changes, has a menu's colours.
    bool m_popupStyleList = false;
    bool m_paletteChanged = false;
};

// The notes area: reports leaving it after its own focus-out handling.
class DetailsTextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

Q_SIGNALS:
    void lostFocus();

protected:
    void focusOutEvent(QFocusEvent *event) override;
};

// A scroll hint of the details form: an arrow that reports presses and hovering.
class ScrollHintLabel : public QLabel {
    Q_OBJECT
public:
    ScrollHintLabel(const QString &arrow, QWidget *parent);

    void setColour(const QColor &colour);
    QColor colour() const { return m_colour; }

Q_SIGNALS:
    void mouseDown(int x, int y);
    void mouseEnter();
    void mouseExit();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QColor m_colour;
};

// The details form of one contract: every field of the current contract, edited in place.
class ContDetails : public QWidget {
    Q_OBJECT
public:
    ContDetails(Window2 *window, QWidget *parent);
    ~ContDetails() override;

    Window2 *window2() const;

    // Customer number, person and category.
    static constexpr int TypedBoxes = 3;

    // The controls, named as their objectName.
    QWidget *CanvasDetails = nullptr;
    QGroupBox *gbDetails = nullptr;
    QLabel *lbContractPeriodOfNotice = nullptr;
    DetailsTextField *tfKuendigungsfrist = nullptr;
    QLabel *lbContractPayment = nullptr;
    QLabel *lbContractSBS = nullptr;
    DetailsTextField *tfSelbstbeteiligung = nullptr;
    QLabel *lbContractFee = nullptr;
    QComboBox *pmZahlungsweise = nullptr;
    DetailsNumberField *tfBeitrag = nullptr;
    QLabel *lbContractPeriod = nullptr;
    DetailsTextField *tfLaufzeit = nullptr;
    QLabel *lbContractStart = nullptr;
    IconCanvas *cvCalender = nullptr;
    QComboBox *pmLaufzeit = nullptr;
    QComboBox *pmKuendigungsfrist = nullptr;
    QLabel *lbKTermin = nullptr;
    QLabel *lbTermin = nullptr;
    QLabel *lbContractCurrency = nullptr;
    QLabel *lbContractCurrency1 = nullptr;
    QCheckBox *cbVerlaengerung = nullptr;
    QLabel *lbVertragsEnde = nullptr;
    DateControl *DateControlBeginnDate = nullptr;
    DateControl *DateControlEndeDate = nullptr;
    DateControl *DateControlKDate = nullptr;
    SegmentedControl *SegmentedControl1 = nullptr;
    QPushButton *PushButton2 = nullptr;
    QGroupBox *gbNotes = nullptr;
    DetailsTextArea *taBemerkung = nullptr;
    QGroupBox *gbGenerally = nullptr;
    IconCanvas *cvVPartner = nullptr;
    QLabel *lbVertragspartner = nullptr;
    DetailsComboBox *cbKundenNR = nullptr;
    QLabel *lbKundenNR = nullptr;
    DetailsComboBox *cbVPerson = nullptr;
    QLabel *lbVertragsPerson = nullptr;
    QLabel *lbKat = nullptr;
    QLabel *lbID = nullptr;
    DetailsComboBox *cbKategorie = nullptr;
    tfChangeContractBezeichnung *tfVertrag = nullptr;
    DetailsTextField *tfVNummer = nullptr;
    IconCanvas *cvAttachment = nullptr;
    QLabel *lbVertrag = nullptr;
    QLabel *lbVertragNr = nullptr;
    DetailsTextField *tfContractor = nullptr;
    IconCanvas *cvKategorien = nullptr;
    IconCanvas *cvRemoveContact = nullptr;
    IconCanvas *cvEmail = nullptr;
    QGroupBox *gbPortal = nullptr;
    QLabel *lbPortalUser = nullptr;
    QLabel *lbPortalPassword = nullptr;
    DetailsTextField *tfBenutzer = nullptr;
    DetailsTextField *tfKennwort = nullptr;
    IconCanvas *cvShowPW = nullptr;
    DetailsTextField *tfPortalURL = nullptr;
    QLabel *lbPortalURL = nullptr;
    IconCanvas *cvOpenURL = nullptr;
    QCheckBox *CheckBoxInactive = nullptr;
    QPushButton *PushButton1 = nullptr;
    ScrollHintLabel *lbDown = nullptr;
    ScrollHintLabel *lbUp = nullptr;
    ScrollHintLabel *lbDown1 = nullptr;
    QTimer *Timer1 = nullptr;
    DetailsComboBox *cbVPartner = nullptr;

    // Runs once, when the main window first opens.
    void Event_Open();

    // Category box
    void Check4NewKategorie();
    // Inserts the category; false when the insert failed (shown), with the new id in *id.
    bool Add2Kategorie(const QString &name, qint64 *id = nullptr);
    void GetKategorien();
    // The id of the category of exactly that name; 0 when there is none.
    qint64 GetKategorieID(const QString &name);

    // Clearing and enabling
    void ClearAllFields();
    void EnableAllFields(bool enabled);
    void CheckVertragsCount();
    // The count label's text for that many listed contracts.
    static QString countText(int rows);

    // Person and customer-number lists
    void GetVPerson();
    void GetKundenNR();

    // Icons and scroll labels
    bool cvAttachment_MouseDown(int x, int y);
    bool cvKategorien_MouseDown(int x, int y);
    bool lbDown_MouseDown(int x, int y);
    void lbDown_MouseExit();
    void lbDown_MouseEnter();
    bool lbUp_MouseDown(int x, int y);
    void lbUp_MouseEnter();
    void lbUp_MouseExit();
    bool lbDown1_MouseDown(int x, int y);
    void lbDown1_MouseExit();
    void lbDown1_MouseEnter();
    void GetAllContractsDD();

    // Loads the contract into the form, whole and enabled, also when the list does not show
    // it; the record becomes Module1::CurrentContract.
    void ShowContract(qint64 id);

    // Calendar, partner and contact actions (ContDetailsReminders.cpp)
    void CheckmacOSContactsUsing();
    void CheckAllowedElements();
    bool cvCalender_ConstructContextualMenu(QMenu *menu, int x, int y);
    bool cvCalender_ContextualMenuAction(QAction *item);
    void cvCalender_Paint(QPainter &g);
    void cvCalender_MouseExit();
    void DateControlKDate_ValueChanged();
    void PushButton2_Action();
    bool cvVPartner_MouseDown(int x, int y);
    void cvVPartner_MouseEnter();
    void cvVPartner_MouseExit();
    void tfContractor_Open();
    void tfContractor_DropObject(const QString &item, Qt::DropAction action);
    bool tfContractor_MouseDown(int x, int y);
    bool tfContractor_DragOver(int x, int y, const QString &item, Qt::DropAction action);
    void tfContractor_MouseExit();
    void tfContractor_MouseEnter();
    bool cvRemoveContact_MouseDown(int x, int y);
    bool cvEmail_ContextualMenuAction(QAction *item);
    bool cvEmail_ConstructContextualMenu(QMenu *menu, int x, int y);
    void cvEmail_MouseEnter();
    void cvEmail_MouseExit();
    void PushButton1_Action();
    void Timer1_Action();
    void cbVPartner_Change();
    void cbVPartner_MouseExit();
    void GetVpartnerDetails(const QString &name);
    qint64 GetPartnerID(const QString &name);
    bool CheckTerminExists();
    void CreateNewTermin();
    void ShowTermin();
    void DeleteTerminOnDate(const QDateTime &date);
    // True when no event of the record's identifier is left in the calendar; false while
    // calendar access is off, so the identifier stays with the event.
    bool DeleteTermin();
    // The record's event, found by its identifier, is one this program wrote into the chosen
    // calendar: the one a delete of the contract takes with it.
    bool hasOwnTermin();
    void CreateNewTerminOnDate(const QDateTime &date);
    void ShowTerminOnDate(const QDateTime &date);
    void AddTermin();
    void UpdateTerminOnDate(const QDateTime &date);
    void ShowTerminOnDate1(const QDateTime &date);
    void CalculateKTermin();
    void CheckTerminExistsInCalendar();
    bool CheckTerminExistsOnDate(const QDateTime &date);
    void UpdateTerminTitleOLD();
    void UpdateTermin();
    bool CheckTerminExistsOLD();
    void DeleteTermin1();
    void CreateNewTermin1();
    void ShowTerminInCalendar();
    // Lets the next failure of each cause and calendar show its message box again (tests).
    static void forgetReportedCalendarFailures();
    void SendEmail();
    void SendEmailChange();
    void SendEmailTermination();
    QString GetMyAddress();
    void GetVPartner();
    QString GetEmailFromVPartner(qint64 partnerId);
    void UpdateVPartnerList();

    // Editing and saving (ContDetailsEditing.cpp, ContDetailsActions.cpp)
    bool AddNewVertrag();
    // True when the new contract was inserted.
    bool AddVertrag();
    void DeleteVertrag();

    // Runs the set-up handlers of the edited controls and binds their events; the constructor
    // calls it once, after the controls exist.
    void connectEditingHandlers();

    void tfKuendigungsfrist_TextChange();
    void tfKuendigungsfrist_LostFocus();
    void tfSelbstbeteiligung_TextChange();
    void tfSelbstbeteiligung_LostFocus();
    void pmZahlungsweise_Open();
    void pmZahlungsweise_Change();
    void tfBeitrag_ConstructContextualMenu(QMenu *menu);
    bool tfBeitrag_ContextualMenuAction(QAction *item);
    void tfBeitrag_TextChange();
    void tfBeitrag_LostFocus();
    void tfLaufzeit_TextChange();
    void tfLaufzeit_LostFocus();
    void pmLaufzeit_Open();
    void pmLaufzeit_Change();
    void pmKuendigungsfrist_Open();
    void pmKuendigungsfrist_Change();
    void lbKTermin_Open();
    void lbContractCurrency_Open();
    void lbContractCurrency1_Open();
    void cbVerlaengerung_Action();
    void DateControlBeginnDate_ValueChanged();
    void DateControlEndeDate_ValueChanged();
    void SegmentedControl1_Action(int index);
    void taBemerkung_TextChange();
    void taBemerkung_LostFocus();
    void cbKundenNR_TextChanged();
    void cbKundenNR_Open();
    void cbKundenNR_LostFocus();
    void cbKundenNR_Change();
    void cbVPerson_TextChanged();
    void cbVPerson_Open();
    void cbVPerson_LostFocus();
    void cbVPerson_Change();
    void cbKategorie_TextChanged();
    void cbKategorie_Change();
    void cbKategorie_LostFocus();
    void tfVertrag_Open();
    void tfVNummer_TextChange();
    void tfVNummer_LostFocus();
    void tfBenutzer_TextChange();
    void tfBenutzer_LostFocus();
    void tfKennwort_TextChange();
    void tfKennwort_LostFocus();
    void cvShowPW_Open();
    bool cvShowPW_MouseDown(int x, int y);
    void tfPortalURL_TextChange();
    void tfPortalURL_LostFocus();
    bool cvOpenURL_MouseDown(int x, int y);
    void CheckBoxInactive_Open();
    void CheckBoxInactive_Action();

    // Stores the shown contract when it changed; true only when a row was written. A write the
    // database refuses is told in a message box with the file and the cause; the form keeps the
    // edit, marked changed, for the next leave or move to try again.
    bool SaveVertrag();
    // Before the form moves on (another contract shown, a command, closing, quitting): takes the
    // name being typed into the record and stores the contract. When the database refuses, the
    // user chooses to try again, to discard the edit (the stored contract is shown again), or to
    // stay with it: false, and nothing may move on.
    bool commitEdit();
    // True while an edit that the database refused is waiting in the form.
    bool saveFailed() const;
    // Gives the name field the keyboard focus with its text selected, in the front window: where
    // the name of a contract just made is typed.
    void editName();
    // Inserts the contract shown as a new row; true when it was inserted.
    bool SaveNewContract();
    // Lets the shown contract copy itself into a new row.
    void CopyContract();
    void AddToPreisHistory();
    // A file or a folder with everything in it; true when nothing is left at the path.
    bool DeleteAnything(const QString &path);
    void CopyFileOrFolder(const QString &source, const QString &destinationFolder);
    void SaveAnlagen();

private:
    void markChanged();
    // The day the calendar button shows, redrawn.
    void setTerminDay(int day);
    // The first event of the day whose location is the old marker text of the contract.
    std::optional<platform::CalendarEvent> markedEventOn(const QDateTime &date);
    void showEventFile(const platform::CalendarEvent &event);
    // Opens the mail of that ContractMail::Kind.
    void sendPartnerMail(int kind);
    // The shown contract's partner as the form shows it from the partner source in use; empty
    // for none.
    QString shownPartnerName() const;
    // The loaded flag is on and there is a record to edit; marks the window changed.
    bool beginEdit();
    enum class SaveResult { Saved, Nothing, Refused, Failed };
    // The save itself, without its messages for a refusal of the database.
    SaveResult writeContract();
    // The file and the cause of the write the database refused last.
    QString saveFailureDetail() const;
    // Drops the edit the database refused: the stored contract is shown again.
    void discardEdit();
    // Whether the control (or the field it is part of) tries a refused save when it is left.
    bool leavesByItself(const QWidget *control) const;
    bool m_saving = false;
    bool m_saveFailed = false;
    bool m_editingConnected = false;
    std::unique_ptr<NameFieldHost> m_nameHost;

public:
    // End of editing and saving

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    void _CreateControls2();

    QPointer<Window2> m_window;
    bool m_opened = false;

public:
    // The store of the by-date check; each check puts a new one here.
    std::shared_ptr<MyCalCalendarStoreMBS> Cal;
};
