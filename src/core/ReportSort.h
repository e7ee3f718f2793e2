#pragma once

#include <QString>

// The order of the next all-contracts report, chosen by a heading press in the overview: one of
// a fixed set of stored columns and a direction, or none (the report's name order).
struct ReportSort {
    enum class Column {
        None,
        ContractNumber,
        Category,
        Partner,
        Person,
        CustomerNumber,
        StartDate,
        NoticeDate,
        Renewal,
        Fee,
        Deductible,
        Payment,
    };
    Column column = Column::None;
    bool descending = false;

    bool isEmpty() const { return column == Column::None; }
    // The ORDER BY fragment with its direction word; "" for none. Only fixed texts.
    QString text() const;
    bool operator==(const ReportSort &) const = default;
};
