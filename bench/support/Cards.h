#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace benchsupport {

// How the address book's cards are laid out.
struct CardShape {
    bool formattedName = true;       // an FN line, or only the N line to build the name from
    bool everyFourthInWork = false;  // every fourth card in the subfolder "work"
};

// `count` vCard 3.0 cards in `folder`, one file each, with 97 given names, 50 companies, 7 mail
// domains, and a 6 kB photo on every tenth.
inline void writeCards(const QString &folder, int count, CardShape shape = {}) {
    const QByteArray photo = QByteArray(6000, '\x7f').toBase64();
    for (int i = 0; i < count; ++i) {
        const QString sub =
            folder + (shape.everyFourthInWork && i % 4 == 0 ? QStringLiteral("/work") : QString());
        QDir().mkpath(sub);
        QFile file(sub + QStringLiteral("/card-%1.vcf").arg(i));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the card %s", qPrintable(file.fileName()));
        QByteArray card =
            "BEGIN:VCARD\r\nVERSION:3.0\r\n" + QStringLiteral("UID:card-%1\r\n").arg(i).toUtf8();
        if (shape.formattedName)
            card += QStringLiteral("FN:Given %2 Family %1\r\n").arg(i).arg(i % 97).toUtf8();
        card += QStringLiteral(
                    "N:Family %1;Given %2;;;\r\nORG:Company %3\r\nEMAIL;TYPE=pref:"
                    "mail%1@x%4.example\r\nTEL:030 %1\r\n")
                    .arg(i)
                    .arg(i % 97)
                    .arg(i % 50)
                    .arg(i % 7)
                    .toUtf8();
        if (i % 10 == 0)
            card += "PHOTO;ENCODING=b;TYPE=JPEG:" + photo + "\r\n";
        card += "END:VCARD\r\n";
        file.write(card);
    }
}

}  // namespace benchsupport
