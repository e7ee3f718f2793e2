#pragma once

#include <QAbstractTableModel>
#include <QStringList>

namespace testsupport {

// A list of four columns whose cells are made as they are read, as long as any the program
// shows; names with umlauts and an ampersand, amounts with the euro sign.
class GeneratedRows : public QAbstractTableModel {
public:
    explicit GeneratedRows(int rows) : m_rows(rows) {}

    static const QStringList &headings() {
        static const QStringList texts{"Contract", "Number", "Contract Partner", "Fee/Year"};
        return texts;
    }
    static QString cell(int row, int column) {
        switch (column) {
            case 0:
                return QStringLiteral("Contract %1").arg(row);
            case 1:
                return QStringLiteral("N-%1").arg(row * 7);
            case 2:
                return QStringLiteral("Müller & Söhne %1").arg(row % 97);
            default:
                return QStringLiteral("%1.50 €").arg(row * 3);
        }
    }
    // The cells of the first n rows, as a workbook takes them.
    static QList<QStringList> rows(int n) {
        QList<QStringList> all;
        all.reserve(n);
        for (int r = 0; r < n; ++r)
            all.append({cell(r, 0), cell(r, 1), cell(r, 2), cell(r, 3)});
        return all;
    }

    int rowCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : m_rows;
    }
    int columnCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : int(headings().size());
    }
    QVariant data(const QModelIndex &index, int role) const override {
        return role == Qt::DisplayRole ? QVariant(cell(index.row(), index.column())) : QVariant();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        return orientation == Qt::Horizontal && role == Qt::DisplayRole
                   ? QVariant(headings().value(section))
                   : QVariant();
    }

private:
    int m_rows;
};

}  // namespace testsupport
