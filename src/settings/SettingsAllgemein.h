#pragma once

#include <QColor>

#include "settings/SettingsPane.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QSlider;
class VariableListBox;

// A colour swatch of the view pane: its fill in a 1-px black frame; a press reports itself.
class ColorRectangle : public QWidget {
    Q_OBJECT
public:
    explicit ColorRectangle(QWidget *parent = nullptr);
    QColor FillColor{Qt::white};
    void setFillColor(const QColor &color);

Q_SIGNALS:
    void mouseDown(int x, int y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};

// The settings window's view pane: the look of the contract list's rows, with a preview list;
// every change restyles the preview and the main window's contract list at once.
class SettingsAllgemein : public SettingsPane {
    Q_OBJECT
public:
    explicit SettingsAllgemein(QWidget *parent = nullptr);
    void Open() override;

    // Applies the list settings to the preview list and then to the main window's contract list.
    void RefreshLB();

    VariableListBox *VariListBox = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QLabel *LabelNameTextsize = nullptr;
    QLabel *LabelName = nullptr;
    QSlider *SliderName = nullptr;
    QLabel *LabelDetailsTextsize = nullptr;
    QLabel *LabelDetails = nullptr;
    QSlider *SliderDetails = nullptr;
    QLabel *LabelTitleTextsize = nullptr;
    QLabel *LabelTitle = nullptr;
    QSlider *SliderTitle = nullptr;
    QCheckBox *CheckBoxBoldTitle = nullptr;
    QCheckBox *CheckBoxItalicTitle = nullptr;
    QCheckBox *CheckBoxBoldDetails = nullptr;
    QCheckBox *CheckBoxItalicDetails = nullptr;
    QCheckBox *CheckBoxBoldName = nullptr;
    QCheckBox *CheckBoxItalicName = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QCheckBox *CheckBoxGridLineVisible = nullptr;
    ColorRectangle *RectangleColorName = nullptr;
    QLabel *Label5 = nullptr;
    ColorRectangle *RectangleColorDetails = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label1 = nullptr;
    ColorRectangle *RectangleColorTitle = nullptr;
    ColorRectangle *RectangleColorEven = nullptr;
    ColorRectangle *RectangleColorOdd = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label6 = nullptr;

    // The preview's row: product name, short version text, platform text without its first
    // "Platform: ".
    static QString previewRowText();

private:
    void CreateControls();
    void VariListBox_Open();
    void sliderChanged(QSlider *slider, QLabel *label, qint64 &setting, int value);
    void checkBoxChanged(bool &setting, bool checked);
    void colorPressed(ColorRectangle *swatch, quint32 &setting);
};
