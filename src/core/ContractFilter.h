#pragma once

#include <QString>
#include <QVariant>
#include <optional>

#include "core/Module1.h"

// The filter query of the contract list: four filter states in, the WHERE part of the list
// statement and of the print filter out, every value bound at a "?".
namespace ContractFilter {

// Which column names a contract's partner.
enum class PartnerColumn { AddressBook, PartnerTable };

enum class CategoryState { All, Inactive, Category };

struct Input {
    CategoryState category = CategoryState::All;
    qint64 categoryId = 0;          // with CategoryState::Category, or Inactive with partner/person
    QVariant partner;               // invalid: no partner filter; a uid text or a partner id
    std::optional<QString> person;  // nullopt: no person filter; "" lists the empty person
    QString type;                   // "", "Einnahmen" or "Ausgaben"; anything else counts as ""
    PartnerColumn column = PartnerColumn::PartnerTable;
};

struct Query {
    int row = 0;        // the decision row 1..26; 0 when no filter is on
    SqlFragment list;   // after the common head, with its ORDER BY
    SqlFragment print;  // the WHERE part for the report queries
};

// "SELECT vertrag.vID, vertrag.vpartner_id, ... FROM vertrag"
QString listHead();

// No filter at all: row 0 with empty fragments.
Query build(const Input &input);

}  // namespace ContractFilter
