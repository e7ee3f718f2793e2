/*
 * Fills a Dialogs::Question, has App::questionBox() turn it into a QMessageBox and reads the box's
 * properties back. The test itself never shows the box, so nobody has to answer it.
 */
#include <QMessageBox>
#include <QPushButton>
#include <QtTest/QtTest>

#include "app/App.h"
#include "support/TestSupport.h"

// Makes the enum known to Qt's meta-type system, through which test columns and QFETCH pass their
// values. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Dialogs::Question::Icon)

// The box that asks a question shows the icon and the title its caller gives.
class QuestionBoxTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void iconAndTitleAreTheQuestions_data() {
        QTest::addColumn<Dialogs::Question::Icon>("icon");
        QTest::addColumn<QString>("title");
        // Held as int, so the expected QMessageBox icon is cast in each row and compared as a
        // number.
        QTest::addColumn<int>("shown");
        using I = Dialogs::Question::Icon;
        QTest::newRow("question, no title of its own")
            << I::Question << QString() << int(QMessageBox::Question);
        QTest::newRow("warning") << I::Warning << QStringLiteral("Restore")
                                 << int(QMessageBox::Warning);
        QTest::newRow("none") << I::None << QStringLiteral("Delete row?")
                              << int(QMessageBox::NoIcon);
    }
    void iconAndTitleAreTheQuestions() {
        QFETCH(Dialogs::Question::Icon, icon);
        QFETCH(QString, title);
        QFETCH(int, shown);
        Dialogs::Question question;
        question.text = QStringLiteral("Should the entry be deleted?");
        question.detail = QStringLiteral("This action can not be undone!");
        question.title = title;
        question.icon = icon;
        question.yesText = QStringLiteral("Delete");
        question.defaultAnswer = Dialogs::Answer::Yes;
        const std::unique_ptr<QMessageBox> box = App::questionBox(question);
        QCOMPARE(int(box->icon()), shown);
        QCOMPARE(box->windowTitle(), title);
        QCOMPARE(box->text(), question.text);
        QCOMPARE(box->informativeText(), question.detail);
        // Found by its standard role although its text is replaced, so the box must keep Yes as a
        // standard button.
        QCOMPARE(box->button(QMessageBox::Yes)->text(), QStringLiteral("Delete"));
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Yes));
    }
};

PACTILO_TEST_CLASS(QuestionBoxTest)
#include "QuestionBoxTest.moc"
