#pragma once

#include "settings/SettingsPane.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The settings window's print pane: page format (the unit of the margins), the three margins
// and the logo and footer switches. Each change is saved at once, except while the window
// loads; a margin is taken when its field is left.
class SettingsPrinting : public SettingsPane {
    Q_OBJECT
public:
    explicit SettingsPrinting(QWidget *parent = nullptr);
    void Open() override;

    QComboBox *PopupMenu1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *TextFieldLeft = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *TextFieldRight = nullptr;
    QLineEdit *TextFieldBottom = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label9 = nullptr;
    QCheckBox *cbPrintLogo = nullptr;
    QCheckBox *cbPrintDefaultLogo = nullptr;
    QCheckBox *cbPrintFooter = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PopupMenu1_Change(int index);
    void marginTextChange();
    void marginLostFocus(QLineEdit *field, double &margin);
    void boxAction(bool &property, bool value);
};
