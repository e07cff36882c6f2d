// What a screen reader is told of the windows, read the way a screen reader
// reads it: through the accessibility tree. Whether Orca speaks it is
// tests/app/screen_reader_test.sh's question.

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <string>
#include <vector>

#include "tests/numeric_locale.h"
#include "tests/status_messages.h"
#include "tests/ui/window_fixture.h"
#include "vcl/controls.h"

using fixture::Find;

namespace {

QAccessibleInterface* Accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

// The notification a form has last put out, as "message | detail", or
// nothing when it has put out none.
QString Notification(QWidget* form)
{
    QAccessibleInterface* window = Accessible(form);
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        if (child != nullptr && child->role() == QAccessible::Notification) {
            if (child->parent() == nullptr || child->parent()->object() != form) return "not the form's own";
            return child->text(QAccessible::Name) + " | " + child->text(QAccessible::Description);
        }
    }
    return {};
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

    ScopedNumericLocale locale_{"C"};
    std::vector<std::string> shown_;  // errors the application would have shown

    static TEdit* Box(const char* name) { return Find<TEdit>(FractionForm, name); }
    static QPushButton* Button(QWidget* form, const char* name) { return Find<QPushButton>(form, name); }

    // A click by the keyboard, on the focused button, as a screen reader's
    // user gives it.
    static void Press(QWidget* form, const char* button)
    {
        QPushButton* pressed = Button(form, button);
        pressed->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pressed, Qt::Key_Space);
    }

    static void Activate(QWidget* form)
    {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
    }

private slots:
    void init() { fixture::StartWindowsKeepingErrors(shown_); }

    void cleanup() { fixture::EndWindowsKeepingErrors(); }

    void everyClickIsTold_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("told");

        const QString d = QString::fromStdString(status::kResultShown);
        QTest::newRow("both empty") << "" << "" << "AddButton" << QString::fromStdString(status::kBothEmpty) + " | ";
        QTest::newRow("left empty") << "" << "1/2" << "SubButton" << QString::fromStdString(status::kLeftEmpty) + " | ";
        QTest::newRow("right empty") << "1/2" << "" << "MultButton"
                                     << QString::fromStdString(status::kRightEmpty) + " | ";
        QTest::newRow("3/4 + 1/2") << "3/4" << "1/2" << "AddButton" << d + " | 5 / 4, 1.25";
        QTest::newRow("1/2 / 1/3") << "1/2" << "1/3" << "DivButton" << d + " | 3 / 2, 1.5";
        // CLEAR keeps the status line, and empties the answer.
        QTest::newRow("3/4 + 1/2, CLEAR") << "3/4" << "1/2" << "AddButton,ClearButton" << d + " | ";
    }

    void everyClickIsTold()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, button);
        QFETCH(QString, told);

        Activate(FractionForm);
        Box("LeftBox")->setText(left);
        Box("RightBox")->setText(right);
        QCOMPARE(Notification(FractionForm), QString());
        for (const QString& name : button.split(',')) {
            Press(FractionForm, qPrintable(name));
            QVERIFY(Button(FractionForm, qPrintable(name))->hasFocus());  // telling moves no focus
        }
        QCOMPARE(Notification(FractionForm), told);
        QVERIFY(shown_.empty());
    }

    void clearBeforeAnyMessageTellsNothing()
    {
        Activate(FractionForm);
        Press(FractionForm, "ClearButton");
        QCOMPARE(Notification(FractionForm), QString());
    }

    void refusalLeadsBackToTheBox_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("focus");

        QTest::newRow("left refused") << "5/" << "1/2" << "LeftBox";
        QTest::newRow("right refused") << "1/2" << "1.5" << "RightBox";
        QTest::newRow("both refused: the first read") << "x" << "y" << "RightBox";
        // Errors of computation are not about a box.
        QTest::newRow("overflow") << "2147483647" << "1" << "AddButton";
        QTest::newRow("zero denominator") << "1/0" << "1/2" << "AddButton";
    }

    void refusalLeadsBackToTheBox()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, focus);

        Activate(FractionForm);
        Box("LeftBox")->setText(left);
        Box("RightBox")->setText(right);
        Press(FractionForm, "AddButton");
        QCOMPARE(shown_.size(), std::size_t{1});
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        if (auto* box = qobject_cast<TEdit*>(QApplication::focusWidget())) {
            QVERIFY(box->hasSelectedText());
            QCOMPARE(box->selectedText(), box->text());
        }
        // An error box is what is heard of a failed click.
        QCOMPARE(Notification(FractionForm), QString());
    }

    void windowsAndTheirText()
    {
        QCOMPARE(Accessible(FractionForm)->role(), QAccessible::Window);
        // The other two are read as dialogs: their titles, then their text.
        for (TForm* form : {static_cast<TForm*>(ExitBox), static_cast<TForm*>(AboutAuthor)}) {
            QAccessibleInterface* window = Accessible(form);
            QCOMPARE(window->role(), QAccessible::Dialog);
            QCOMPARE(window->text(QAccessible::Name), form->windowTitle());
        }
        QCOMPARE(Accessible(ExitBox)->text(QAccessible::Description), QStringLiteral("Are you Sure?"));
        // The author window's lines in reading order, from the name framed at
        // the top to the line at the bottom; the frame of hyphens is not read.
        const QString page = Accessible(AboutAuthor)->text(QAccessible::Description);
        QVERIFY2(page.startsWith("Quenlor   Zentherby Enjoying the unique experience"), qPrintable(page));
        QVERIFY2(page.contains("TIDBITS: * Has always had a strange fascination with water. * Seems"), qPrintable(page));
        QVERIFY2(page.endsWith("* Loves his family without measure. ((( Fraction Calculator finished on November 19th, "
                               "1998 ))) "),
                 qPrintable(page));
        QVERIFY(!page.contains("--"));
        // Its lines are text to read, each whole, not the names of controls.
        auto* name = Find<QLabel>(AboutAuthor, "Label1");
        QAccessibleInterface* line = Accessible(name);
        QCOMPARE(line->role(), QAccessible::Paragraph);
        QCOMPARE(line->textInterface()->text(0, line->textInterface()->characterCount()), name->text());
        // The calculator's own labels name its controls, and it has no page text.
        QCOMPARE(Accessible(Find<QLabel>(FractionForm, "Label1"))->role(), QAccessible::StaticText);
        QCOMPARE(Accessible(FractionForm)->text(QAccessible::Description), QString());
    }

    // Whether `focused` looks otherwise than as it looks without the focus.
    static bool FocusMarked(QPushButton* focused, QPushButton* other)
    {
        const QImage marked = focused->grab().toImage();
        other->setFocus(Qt::OtherFocusReason);
        const QImage unfocused = focused->grab().toImage();
        focused->setFocus(Qt::OtherFocusReason);
        return marked != unfocused;
    }

    void exitBoxShowsWhichButtonReturnPresses()
    {
        QPushButton* yes = Button(ExitBox, "ButtonYES");
        QPushButton* no = Button(ExitBox, "ExitNO");
        Activate(FractionForm);
        Press(FractionForm, "ExitButton");
        QVERIFY(QTest::qWaitForWindowActive(ExitBox));
        QTRY_VERIFY(yes->hasFocus());
        QVERIFY(FocusMarked(yes, no));
        // Opened again after a click of the mouse in it, which hides the
        // mark, it opens with the button that had the focus marked.
        QTest::mouseClick(no, Qt::LeftButton);
        QVERIFY(!ExitBox->isVisible());
        Activate(FractionForm);
        QTest::mouseClick(Button(FractionForm, "ExitButton"), Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(ExitBox));
        QTRY_VERIFY(no->hasFocus());
        QVERIFY(FocusMarked(no, yes));
    }

    void boxTextIsOneRunAndWrittenAsTyped_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("after");

        QTest::newRow("left box") << "LeftBox" << "5 / 4" << "-" << "-5 / 4";
        QTest::newRow("empty box") << "RightBox" << "" << "1/2" << "1/2";
        QTest::newRow("answer box, read-only") << "AnswerBox" << "5 / 4" << "9" << "5 / 4";
    }

    void boxTextIsOneRunAndWrittenAsTyped()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, written);
        QFETCH(QString, after);

        TEdit* edit = Box(qPrintable(box));
        edit->setText(text);
        QAccessibleInterface* accessible = Accessible(edit);
        QAccessibleTextInterface* read = accessible->textInterface();
        QVERIFY(read != nullptr);
        QCOMPARE(read->text(0, read->characterCount()), text);
        QCOMPARE(accessible->text(QAccessible::Value), text);
        // Every offset, the end included, lies in one run over the whole text.
        for (int offset = 0; offset <= text.size(); ++offset) {
            int start = -2;
            int end = -2;
            read->attributes(offset, &start, &end);
            QCOMPARE(start, 0);
            QCOMPARE(end, static_cast<int>(text.size()));
        }
        QCOMPARE(accessible->state().readOnly, edit->isReadOnly());

        accessible->editableTextInterface()->insertText(0, written);
        QCOMPARE(edit->text(), after);
        QVERIFY(shown_.empty());
    }

    // What a paste may not bring into a box, a screen reader may not write
    // into it either, by inserting or by setting the whole value.
    void refusedFromAScreenReaderAsFromAPaste_data()
    {
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QString>("written");
        const QString tooLong(TEdit::kMaxLength, QLatin1Char('0'));
        const QString marks = QStringLiteral("1") + QString(TEdit::kMostMarksInARow + 1, QChar(0x0301));
        const QString slow(TEdit::kMostSlowCharacters + 1, QChar(0x0378));
        QTest::newRow("too long, inserted") << false << tooLong;
        QTest::newRow("too long, as the value") << true << tooLong + QLatin1Char('1');
        QTest::newRow("a run of marks, inserted") << false << marks;
        QTest::newRow("slow to draw, as the value") << true << slow;
    }

    void refusedFromAScreenReaderAsFromAPaste()
    {
        QFETCH(bool, whole);
        QFETCH(QString, written);

        TEdit* edit = Box("LeftBox");
        edit->setText("1/2");
        QAccessibleInterface* accessible = Accessible(edit);
        if (whole)
            accessible->setText(QAccessible::Value, written);
        else
            accessible->editableTextInterface()->insertText(3, written);
        QTRY_COMPARE(shown_.size(), std::size_t{1});
        QCOMPARE(edit->text(), QStringLiteral("1/2"));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
