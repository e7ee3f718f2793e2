#include "core/Contract.h"

void Contract::Save() {}
void Contract::Copy() {}
void Contract::Add() {}

QString ContractRowText(const QString &name, const QString &partner, const QString &number,
                        const QString &person) {
    return name + QLatin1Char('|') + partner + QStringLiteral(": ") + number + QLatin1Char('|') +
           person;
}
