#include <QFile>
#include <QUrlQuery>
#include <QtTest/QtTest>

#include "core/Config.h"
#include "core/SupportMail.h"
#include "core/WebLinks.h"
#include "support/TestSupport.h"

using Pairs = QList<QPair<QString, QString>>;

using testsupport::UrlCatcher;

namespace {
QString shortLink() {
    return QString::fromLatin1(Config::ProductShortURL);
}
}  // namespace

class WebLinksTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The link column only selects a branch in the test below; a name not listed there would end
    // up at FollowOnTwitter, so a new row needs a new branch.
    void linksOpenTheirAddress_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("address");
        QTest::newRow("app store") << "ShowAllAppsFromAppStore" << Config::AppStoreURL;
        QTest::newRow("like") << "LikeOnFacebook" << Config::FacebookPageURL;
        QTest::newRow("follow") << "FollowOnTwitter" << Config::TwitterPageURL;
    }
    void linksOpenTheirAddress() {
        QFETCH(QString, link);
        QFETCH(QString, address);
        // Must exist before the link is called, as it records the URL that the call hands out.
        UrlCatcher catcher;
        if (link == QLatin1String("ShowAllAppsFromAppStore"))
            Module1::ShowAllAppsFromAppStore();
        else if (link == QLatin1String("LikeOnFacebook"))
            Module1::LikeOnFacebook();
        else
            Module1::FollowOnTwitter();
        QCOMPARE(catcher.urls.size(), 1);
        QCOMPARE(catcher.urls.first(), QUrl(address));
    }

    // Calling with a language and calling without one have to give the same address.
    void homePageIsTheSameInEveryLanguage() {
        QCOMPARE(Module1::AppURL(), QString::fromLatin1(Config::HomePageURL));
        QCOMPARE(Module1::AppURL(QStringLiteral("de")), Module1::AppURL());
    }

    void twitterShareCarriesTheShortLinkTwice() {
        UrlCatcher catcher;
        Module1::ShareOnTwitter();
        QCOMPARE(catcher.urls.size(), 1);
        const QUrl url = catcher.urls.first();
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        QCOMPARE(url.host(), QUrl(QString::fromLatin1(Config::TwitterShareBase)).host());
        QCOMPARE(url.path(), QStringLiteral("/intent/tweet"));
        // The lists are compared in order, so the sequence of the query keys is fixed as well.
        // FullyDecoded undoes the percent-encoding, which lets the short link be compared as plain
        // text.
        const Pairs expected{{"original_referer", shortLink()},
                             {"ref_src", "twsrc^tfw"},
                             {"text", "Pactilo"},
                             {"tw_p", "tweetbutton"},
                             {"url", shortLink()}};
        QCOMPARE(QUrlQuery(url).queryItems(QUrl::FullyDecoded), expected);
    }

    void facebookShareCarriesTheShortLink() {
        UrlCatcher catcher;
        Module1::ShareOnFacebook();
        QCOMPARE(catcher.urls.size(), 1);
        const QUrl url = catcher.urls.first();
        QCOMPARE(url.host(), QUrl(QString::fromLatin1(Config::FacebookShareBase)).host());
        // The path is spelled out, while the host is taken from the configured base, so another
        // host there needs no change here.
        QCOMPARE(url.path(), QStringLiteral("/sharer/sharer.php"));
        QCOMPARE(QUrlQuery(url).queryItems(QUrl::FullyDecoded), (Pairs{{"u", shortLink()}}));
    }

    void shareTemplateGetsTheLinkAtEveryPlace_data() {
        QTest::addColumn<QString>("shareTemplate");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("filled");
        QTest::newRow("two places") << "https://x.example/?a=##URL##&b=##URL##"
                                    << "https://s.example/p"
                                    << "https://x.example/?a=https%3A%2F%2Fs.example%2Fp"
                                       "&b=https%3A%2F%2Fs.example%2Fp";
        QTest::newRow("no place-holder") << "https://x.example/?a=1"
                                         << "https://s.example/p"
                                         << "https://x.example/?a=1";
        // A link can never add query keys of its own.
        QTest::newRow("link with query")
            << "https://x.example/?u=##URL##"
            << "https://s.example/?x=1&text=spam"
            << "https://x.example/?u=https%3A%2F%2Fs.example%2F%3Fx%3D1"
               "%26text%3Dspam";
    }
    void shareTemplateGetsTheLinkAtEveryPlace() {
        QFETCH(QString, shareTemplate);
        QFETCH(QString, link);
        QFETCH(QString, filled);
        QCOMPARE(Module1::FillShareTemplate(shareTemplate, link), filled);
    }

    void onlyWebAddressesOpen_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://www.pactilo.example/a?b=c" << true;
        QTest::newRow("http") << "http://www.pactilo.example/" << true;
        QTest::newRow("scheme in capitals") << "HTTPS://www.pactilo.example/" << true;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("mail") << "mailto:someone@pactilo.example" << false;
        QTest::newRow("ftp") << "ftp://ftp.pactilo.example/" << false;
        QTest::newRow("no host") << "https://" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("relative") << "www.pactilo.example" << false;
    }
    void onlyWebAddressesOpen() {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        UrlCatcher catcher;
        testsupport::DialogCatcher dialogs;
        QCOMPARE(Module1::OpenWebAddress(QUrl(address)), opens);
        // A refused address must not reach the opener, and the refusal shows in the return value
        // alone, without a dialog.
        QCOMPARE(catcher.urls.size(), opens ? 1 : 0);
        QCOMPARE(dialogs.messages, QStringList());
    }

    // A link no program takes says so, naming the link (a mail link without its text).
    void linkNoProgramTakesIsReported_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("shown");
        QTest::newRow("web page") << "follow" << QString::fromLatin1(Config::TwitterPageURL);
        QTest::newRow("help page") << "help"
                                   << "/opt/help/index.html";
        // The mail handed to the opener has more behind the address, but the message is expected
        // to end with the address.
        QTest::newRow("mail") << "mail"
                              << "mailto:" + QString::fromLatin1(Config::SupportMailAddress);
    }
    void linkNoProgramTakesIsReported() {
        QFETCH(QString, link);
        QFETCH(QString, shown);
        QList<QUrl> handed;
        // Returning false plays the part of a desktop without a suitable program, while the URL is
        // still recorded.
        Module1::setUrlOpener([&handed](const QUrl &url) {
            handed << url;
            return false;
        });
        testsupport::DialogCatcher dialogs;
        bool result = false;
        if (link == QLatin1String("follow"))
            Module1::FollowOnTwitter();
        else if (link == QLatin1String("help"))
            result = Module1::OpenOwnFile(QStringLiteral("/opt/help/index.html"));
        else
            Module1::SendFeatureRequest();
        // The opener refers to the local list, so it is taken out before the first check: a
        // failing QCOMPARE leaves the function at once and would otherwise leave a dangling
        // reference behind for later tests.
        Module1::setUrlOpener({});
        QCOMPARE(handed.size(), 1);
        // Only OpenOwnFile passes its outcome back here; the other two calls are judged by their
        // dialog.
        if (link == QLatin1String("help"))
            QVERIFY(!result);
        QCOMPARE(dialogs.messages,
                 QStringList{QStringLiteral("No program could be found to open «%1»").arg(shown)});
    }

    // Links go to the desktop's xdg-open as one argument, without a shell; one that xdg-open
    // cannot start for or ends in failure for is reported, web pages and mails alike.
    void linksGoToXdgOpen_data() {
        QTest::addColumn<QString>("link");    // web or mail
        QTest::addColumn<QString>("script");  // the body of xdg-open; "" for none on PATH
        QTest::addColumn<bool>("reported");
        // The scripts cover three ways to fail: a non-zero exit code, an end by signal ($$ is the
        // shell's own process id), and no program to start at all.
        QTest::newRow("web page, handed on") << "web"
                                             << "exit 0" << false;
        QTest::newRow("web page, no program") << "web"
                                              << "exit 3" << true;
        QTest::newRow("web page, xdg-open killed") << "web"
                                                   << "kill -9 $$" << true;
        QTest::newRow("web page, no xdg-open") << "web"
                                               << "" << true;
        QTest::newRow("mail, handed on") << "mail"
                                         << "exit 0" << false;
        QTest::newRow("mail, no program") << "mail"
                                          << "exit 4" << true;
        QTest::newRow("mail, no xdg-open") << "mail"
                                           << "" << true;
    }
    void linksGoToXdgOpen() {
        QFETCH(QString, link);
        QFETCH(QString, script);
        QFETCH(bool, reported);
        const QString bin = testsupport::freshDir(QStringLiteral("bin"));
        const QString handed = bin + QStringLiteral("/handed");
        // Without a script no file is written, and the folder stays empty so that the lookup finds
        // nothing. printf repeats its format for each argument, so one URL leaves the two lines
        // "1" and the URL in the file.
        if (!script.isEmpty()) {
            // Each argument on a line of its own, behind their count.
            testsupport::writeFile(
                bin + QStringLiteral("/xdg-open"),
                ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + handed + "'\n" + script + "\n")
                    .toUtf8());
            // Without the execute bit the script could not be started, and each case would look
            // like a missing xdg-open.
            QVERIFY(QFile::setPermissions(bin + QStringLiteral("/xdg-open"),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        const QByteArray path = qgetenv("PATH");
        // The script still runs under this PATH because its first line names the shell by full
        // path.
        qputenv("PATH", QFile::encodeName(bin));  // only this folder: "none" means none
        testsupport::DialogCatcher dialogs;
        QString shown;
        if (link == QLatin1String("web")) {
            Module1::FollowOnTwitter();
            shown = QString::fromLatin1(Config::TwitterPageURL);
        } else {
            Module1::SendFeatureRequest();
            shown = QStringLiteral("mailto:") + QString::fromLatin1(Config::SupportMailAddress);
        }
        // Restored before any further check, since a failing one would return early and leave the
        // process with the narrow PATH. The lookup of xdg-open therefore has to happen within the
        // calls above.
        qputenv("PATH", path);

        if (!script.isEmpty()) {
            // Reads the file anew on each call and gives empty text as long as the script has not
            // created it.
            const auto arguments = [&handed] {
                QFile file(handed);
                return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                                      : QString();
            };
            // The script runs beside the test, so this polls until both line ends are there: one
            // after the count, one after the URL.
            QTRY_VERIFY(arguments().count(QLatin1Char('\n')) >= 2);
            const QStringList lines = arguments().split(QLatin1Char('\n'));
            // A count of 1 shows that the URL arrived whole, not split at blanks or special
            // characters.
            QCOMPARE(lines.first(), QStringLiteral("1"));
            // The web address must match exactly; for the mail only the address and the start of
            // the subject are compared.
            if (link == QLatin1String("web"))
                QCOMPARE(lines.at(1), shown);
            else
                QVERIFY2(lines.at(1).startsWith(shown + QStringLiteral("?subject=Feature")),
                         qPrintable(lines.at(1)));
        }
        const QStringList expected{
            QStringLiteral("No program could be found to open «%1»").arg(shown)};
        // A failure may become known only once the script has ended, so the expected message is
        // polled for. Where none is expected, a fixed wait gives a late one time to appear before
        // the list is checked.
        if (reported) {
            QTRY_COMPARE(dialogs.messages, expected);
        } else {
            QTest::qWait(300);  // past xdg-open's end
            QCOMPARE(dialogs.messages, QStringList());
        }
    }
};

PACTILO_TEST_CLASS(WebLinksTest)
#include "WebLinksTest.moc"
