// Times the contacts window's full load and its searches over 5,000 generated cards (some with
// photos, cache warm) against a bare loop over the same snapshot with the same test into a bare
// model, and the book's open() of an unchanged folder after the one-second window against a bare
// listing with stat, and its first read of a folder against reading and parsing each file bare.
// Run on demand, offscreen:
//   cmake --build <build> --target bench_contacts && QT_QPA_PLATFORM=offscreen
//   <build>/bench/bench_contacts
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>

#include "core/Module1.h"
#include "partners/wVPartnerAB.h"
#include "platform/addressbook/AddressBook.h"
#include "support/Cards.h"

namespace {

constexpr int Cards = 5000;
constexpr int Runs = 7;

double millis(const std::function<void()> &work, const std::function<void()> &before = {}) {
    double best = 1e300;
    for (int i = 0; i < Runs; ++i) {
        if (before)
            before();
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

void report(const char *what, double ours, double baseline) {
    const double ratio = ours / baseline;
    std::printf("%-36s %8.2f ms   baseline %8.2f ms   ratio %.2f %s\n", what, ours, baseline, ratio,
                ratio <= 2.0 ? "ok" : "TOO SLOW");
}

void makeCards(const QString &folder) {
    benchsupport::writeCards(folder, Cards, {.formattedName = false, .everyFourthInWork = true});
}

}  // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QTemporaryDir folder;
    makeCards(folder.path());
    qputenv("PACTILO_CONTACTS_DIR", QFile::encodeName(folder.path()));
    Module1::AllowContactsAccess = true;
    Module1::UsemacOSContacts = true;
    Module1::PlaySound = false;
    QThread::msleep(1100);
    platform::AddressBook &book = platform::AddressBook::shared();
    book.open();  // warm

    wVPartnerAB *w = wVPartnerAB::instance();
    const auto bare = [&](const QString *filter) {
        const auto snapshot = book.open().book;
        ContactListModel model;
        QList<ContactListModel::Row> rows;
        for (const platform::ContactCard &c : snapshot->cards) {
            if (!c.isPerson())
                continue;
            const QString mail = platform::primaryEmail(c);
            if (filter && !c.organization.contains(*filter, Qt::CaseInsensitive) &&
                !c.givenName.contains(*filter, Qt::CaseInsensitive) &&
                !mail.contains(*filter, Qt::CaseInsensitive))
                continue;
            rows.append(ContactListModel::Row{{c.organization, c.givenName, c.familyName, mail},
                                              c.personId});
        }
        model.setRows(std::move(rows));
    };
    report("LoadAB", millis([w] { w->LoadAB(); }), millis([&] { bare(nullptr); }));
    for (const QString &text : {QStringLiteral("y"), QStringLiteral("n 1")}) {
        const QByteArray what = "FilterAB '" + text.toUtf8() + "'";
        report(what.constData(), millis([w, &text] { w->FilterAB(text); }),
               millis([&] { bare(&text); }));
    }

    // An unchanged folder, each time once the one-second window has passed.
    const double open = millis([&] { book.open(); }, [] { QThread::msleep(1100); });
    const double listing = millis([&] {
        qint64 sum = 0;
        QList<QFileInfo> dirs{QFileInfo(folder.path())};
        dirs += QDir(folder.path()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QFileInfo &d : dirs) {
            sum += d.lastModified().toMSecsSinceEpoch();
            for (const QFileInfo &f :
                 QDir(d.absoluteFilePath()).entryInfoList({QStringLiteral("*.vcf")}, QDir::Files))
                sum += f.size() + f.lastModified().toMSecsSinceEpoch();
        }
        if (sum == 42)
            std::puts("");
    });
    report("open() of an unchanged folder", open, listing);

    // A folder not read before, each time: the book moves between two of the same cards.
    QTemporaryDir other;
    makeCards(other.path());
    bool atOther = false;
    const auto moveFolder = [&] {
        atOther = !atOther;
        qputenv("PACTILO_CONTACTS_DIR", QFile::encodeName(atOther ? other.path() : folder.path()));
    };
    const double firstRead = millis([&] { book.open(); }, moveFolder);
    const double bareRead = millis([&] {
        qsizetype cards = 0;
        QDirIterator it(other.path(), {QStringLiteral("*.vcf")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                cards += platform::parseVCards(file.readAll()).size();
        }
        if (cards == 42)
            std::puts("");
    });
    report("open() of a folder read first", firstRead, bareRead);
    return 0;
}
