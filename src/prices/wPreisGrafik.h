#pragma once

#include "prices/ChartWindow.h"

// The price chart of one contract: a bar per recorded price in date order, labelled by date.
// A new window for every request; it keeps the contract it was opened with.
class wPreisGrafik : public ChartWindow {
    Q_OBJECT
public:
    // Opens a new chart of the contract of Module1::CurrentPH; without a current entry it beeps
    // and opens nothing.
    static wPreisGrafik *open();

    qint64 contractId() const { return m_contractId; }
    QString contractName() const { return m_contractName; }

    bool MakeChart(bool save, const QString &format) override;

protected:
    void backgroundChosen() override;

private:
    wPreisGrafik(qint64 contractId, const QString &contractName);
    qint64 m_contractId;
    QString m_contractName;
};
