#pragma once

#include <QWidget>

class QButtonGroup;
class QPushButton;

// Two segments of which at most one is chosen; clicking one, also the chosen one, is its action.
class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    SegmentedControl(const QString &first, const QString &second, QWidget *parent);

    // -1 when none is chosen.
    int selectedIndex() const;
    void setSelectedIndex(int index);
    QPushButton *segment(int index) const;

Q_SIGNALS:
    void action(int index);

private:
    QButtonGroup *m_group = nullptr;
};
