#pragma once

#include "mainwindow/SingleWindow.h"
#include "prices/ChartWindow.h"

// The year chart: a bar per active contract of Module1::ContractType with its yearly amount,
// under the yearly total of all of them. One window at a time.
class wChartYear : public ChartWindow {
    Q_OBJECT
public:
    static wChartYear *instance() { return SingleWindow<wChartYear>::instance(); }
    static wChartYear *existing() { return SingleWindow<wChartYear>::existing(); }
    void Show() { showInFront(this); }

    // The total in the title, over every charted contract, whichever page is on view.
    double Summe = 0;

    bool MakeChart(bool save, const QString &format) override;

    // A bar label: the name, cut to 12 characters and ".." when longer.
    static QString barLabel(const QString &name);

protected:
    void backgroundChosen() override;
    void closing() override;

private:
    friend class SingleWindow<wChartYear>;
    wChartYear();
    void Open();
};
