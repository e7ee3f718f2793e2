/*
 * Installs Qt's translation through App::installQtTranslations() and reads the texts back from
 * widgets made afterwards. The order matters, because such widgets take their texts when they are
 * made.
 */
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QtTest/QtTest>

#include "app/App.h"
#include "mainwindow/MainMenuBar.h"
#include "support/TestSupport.h"

// Qt's own texts (standard buttons, shortcut names, the text fields' context menu, the quit
// item) follow the user's language once the program loaded Qt's translation for it.
class QtTranslationsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void qtTextsInTheLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("undo");
        QTest::newRow("German") << QStringLiteral("de") << true << QStringLiteral("&Ja")
                                << QStringLiteral("Strg+Entf") << QStringLiteral("&Rückgängig");
        QTest::newRow("English") << QStringLiteral("en") << true << QStringLiteral("&Yes")
                                 << QStringLiteral("Ctrl+Del") << QStringLiteral("&Undo");
        // The expected texts equal the English row's, since Qt falls back to its source texts;
        // only the loaded column tells the two rows apart.
        QTest::newRow("no translation of Qt's")
            << QStringLiteral("xx") << false << QStringLiteral("&Yes") << QStringLiteral("Ctrl+Del")
            << QStringLiteral("&Undo");
    }
    void qtTextsInTheLanguage() {
        QFETCH(QString, language);
        QFETCH(bool, loaded);
        QFETCH(QString, yes);
        QFETCH(QString, shortcut);
        QFETCH(QString, undo);
        // Deleting a QTranslator also removes it from the application, so each row starts without
        // the language of the row before.
        std::unique_ptr<QTranslator> translator(App::installQtTranslations(language));
        QCOMPARE(translator != nullptr, loaded);

        QMessageBox box(QMessageBox::Warning, QString(), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), yes);
        QCOMPARE(QKeySequence(Qt::CTRL | Qt::Key_Delete).toString(QKeySequence::NativeText),
                 shortcut);
        QLineEdit field;
        std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QVERIFY(!menu->actions().isEmpty());
        // Only the start is compared, because Qt appends a tab and the shortcut to the entry, as
        // in "&Undo\tCtrl+Z". Undo must be the menu's first entry.
        QVERIFY2(menu->actions().first()->text().startsWith(undo),
                 qPrintable(menu->actions().first()->text()));
    }

    void quitItemInTheLanguage() {
        std::unique_ptr<QTranslator> translator(App::installQtTranslations(QStringLiteral("de")));
        QVERIFY(translator);
        // The menu bar is made once, after the translation (as the program does).
        QCOMPARE(MainMenuBar::instance()->item(QStringLiteral("FileQuit"))->text(),
                 QStringLiteral("&Beenden"));
        // Compared as keys rather than as text, so it holds although the shortcut reads "Strg+Q"
        // in German.
        QCOMPARE(MainMenuBar::instance()->item(QStringLiteral("FileQuit"))->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_Q));
    }
};

PACTILO_TEST_CLASS(QtTranslationsTest)
#include "QtTranslationsTest.moc"
