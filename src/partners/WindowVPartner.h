#pragma once

#include <QAbstractTableModel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <memory>

#include "controls/ARListBox.h"
#include "controls/TextFieldChangeVPartner.h"
#include "core/VPartner.h"
#include "mainwindow/SingleWindow.h"
#include "partners/PartnerControls.h"

class Canvas;
class InfoStrip;
class QAction;
class QGroupBox;
class QLabel;
class SmallSplitter;
class ToolbarVPartner;

using PartnerField = PartnerControl<TextFieldChangeVPartner>;
using PartnerNameField = PartnerControl<QLineEdit>;
using PartnerNotes = PartnerControl<QPlainTextEdit>;

// The partner list: one row per partner in the order read, the name as cell text and the
// partner's record as row tag. Even rows near-white text, odd rows yellow, selected or not.
class VPartnerListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Replaces every row in one reset.
    void setRows(QStringList names, QList<std::shared_ptr<VPartner>> tags);
    std::shared_ptr<VPartner> RowTag(int row) const { return m_tags.value(row); }
    void setRowTag(int row, std::shared_ptr<VPartner> tag);
    QString CellText(int row) const { return m_names.value(row); }
    void setCellText(int row, const QString &text);

private:
    QStringList m_names;
    QList<std::shared_ptr<VPartner>> m_tags;
};

// The contract partners window: the partners by name on the left, the one on show on the right.
// Every field is stored when it is left; leaving the notes with the mouse stores the whole row
// and refreshes the main window's contract list.
class WindowVPartner : public QMainWindow, public ContentsChangedHost {
    Q_OBJECT
public:
    static WindowVPartner *instance() { return SingleWindow<WindowVPartner>::instance(); }
    static WindowVPartner *existing() { return SingleWindow<WindowVPartner>::existing(); }
    void Show() { showInFront(this); }

    static constexpr int ContentWidth = 790;
    static constexpr int ContentHeight = 616;

    bool ContentsChanged() const { return m_contentsChanged; }
    void setContentsChanged(bool changed) override { m_contentsChanged = changed; }

    // Controls
    SmallSplitter *SmallSplitter1 = nullptr;
    InfoStrip *cvInfoLine = nullptr;
    QLabel *InfoLine = nullptr;
    QWidget *CanvasDetails = nullptr;
    PartnerField *tfURL = nullptr;
    PartnerField *tfMail = nullptr;
    PartnerField *tfFax = nullptr;
    PartnerField *tfPhone = nullptr;
    QLabel *lbOrt = nullptr;
    PartnerField *tfOrt = nullptr;
    QLabel *lbPLZ = nullptr;
    PartnerField *tfPLZ = nullptr;
    PartnerField *tfStrasse = nullptr;
    QLabel *lbName = nullptr;
    PartnerNameField *tfName = nullptr;
    QLabel *lbStrasse = nullptr;
    Canvas *cvURL = nullptr;
    Canvas *cvMail = nullptr;
    QLabel *lbFax = nullptr;
    QLabel *lbPhone = nullptr;
    QLabel *lbMail = nullptr;
    QLabel *lbURL = nullptr;
    QLabel *lbLand = nullptr;
    PartnerField *tfLand = nullptr;
    QGroupBox *GroupBoxAgent = nullptr;
    PartnerField *tfBeraterName = nullptr;
    QLabel *lbAgentName = nullptr;
    PartnerField *tfTelefon = nullptr;
    QLabel *lbAgentTelefon = nullptr;
    PartnerField *tfTelefax = nullptr;
    QLabel *lbAgentFax = nullptr;
    PartnerField *tfBeraterMail = nullptr;
    QLabel *lbAgentMail = nullptr;
    Canvas *cvMail1 = nullptr;
    QLabel *lbAgentMobil = nullptr;
    PartnerField *tfMobiltelefon = nullptr;
    Canvas *CanvasVPartner = nullptr;
    ARListBox *ARListBoxVPartner = nullptr;
    QGroupBox *GroupBoxNotes = nullptr;
    PartnerNotes *taNotes = nullptr;
    ToolbarVPartner *ToolbarVPartner1 = nullptr;

    VPartnerListModel *rows() const { return m_rows; }

    // List and display
    void GetAllVPartner();
    void GetVPartnerDetails(const std::shared_ptr<VPartner> &partner);
    void ClearAllFields();
    void ClearAllFieldsPartner();
    void ARListBoxVPartner_Change();

    // Editing and saving
    void SaveVPartner();
    void Save();
    // Copies the fields into the partner on show and stores it; false when nothing was stored.
    bool UpdateVPartner();
    void RefreshSelectedVertrag();
    void tfName_KeyUp();
    void taNotes_MouseExit();
    void cvURL_MouseDown();
    void cvMail_MouseDown();
    void cvMail1_MouseDown();

    // Add, duplicate, delete
    void ToolbarVPartner1_Action(QAction *item);
    void AddVPartner();
    void DuplicateAndSaveVPartner();
    void DeleteVPartner(qint64 id);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class SingleWindow<WindowVPartner>;
    WindowVPartner();
    void Open();
    void buildControls(QWidget *content);
    int selectedRow() const;
    void selectRow(int row);
    // The leave-save of one control: its text into the partner on show, then the row stored.
    void leaveSave(QWidget *control);
    // The leave-save of the control that has the focus, if it is one of the fields.
    void saveFocusedField();
    // Puts a text into a field as the program does: no completion, no changed mark.
    void fill(QWidget *control, const QString &text);
    // The address, agent and notes blocks: usable only while a partner is on show.
    void enablePartnerFields(bool enable);

    VPartnerListModel *m_rows = nullptr;
    bool m_contentsChanged = false;
    bool m_filling = false;
};
