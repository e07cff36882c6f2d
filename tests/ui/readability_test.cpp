// What a person meets beyond the arithmetic: every text readable under a
// light and a dark desktop palette, status messages shown whole, the
// keyboard alone enough, a screen reader told what each thing is, and the
// windows kept in a sensible order.

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QScopeGuard>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <map>

#include "tests/numeric_locale.h"
#include "tests/status_messages.h"
#include "tests/ui/window_fixture.h"
#include "vcl/controls.h"

using fixture::Find;

namespace {

// Relative luminance and contrast ratio as WCAG 2 defines them.
double Luminance(QRgb c)
{
    // Maps 0 to 0 and 255 to 1: low values go through the straight line, the rest through the
    // power curve. Black thus has luminance 0 and white 0.2126 + 0.7152 + 0.0722 = 1.
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double Contrast(QRgb a, QRgb b)
{
    const double x = Luminance(a), y = Luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The contrast of the text in a part of a window's picture: the commonest
// colour there is what the text is drawn on, and the colour furthest from it
// is the text's own.
double TextContrast(const QImage& picture, const QRect& area)
{
    // Alpha is forced to opaque when counting, so that pixels differing only in alpha are one
    // colour. bottom() and right() are the last row and column inside the rectangle, hence the <=
    // in both loops.
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[picture.pixel(x, y) | 0xFF000000u];
    // The area must hold at least one pixel, or there is no entry to take the colour from. In a
    // tie the lowest colour value wins, as the map is walked in key order.
    const QRgb ground = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                            return a.second < b.second;
                        })->first;
    // Starts at 1, the ground against itself, so an area of one flat colour, such as an empty box,
    // gives 1 and fails either limit in everyTextIsReadable.
    double best = 1;
    for (const auto& [colour, count] : counts) best = std::max(best, Contrast(colour, ground));
    return best;
}

// The constructor derives the remaining roles from the button and window colours given here. Text
// of 240 on 53 comes to about 10.8:1, and on Base at 42 to about 12.6:1, so the palette alone is
// well above the 4.5 asked for.
QPalette DarkPalette()
{
    QPalette dark(QColor(53, 53, 53), QColor(53, 53, 53));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(role, QColor(240, 240, 240));
    dark.setColor(QPalette::Base, QColor(42, 42, 42));
    return dark;
}

// The rightmost column of a picture holding a pixel of `ink`'s colour, in
// device pixels, or -1.
int RightmostInk(const QImage& picture, QRgb ink)
{
    // Ink is matched by luminance and not by hue, which lets in softened edge pixels close to the
    // ink's colour. Red against white is about 4:1 and against silver (192) about 2.2:1, so
    // neither ground is taken for red ink at the limit of 1.5.
    for (int x = picture.width() - 1; x >= 0; --x)
        for (int y = 0; y < picture.height(); ++y)
            if (Contrast(picture.pixel(x, y), ink) < 1.5) return x;
    return -1;
}

// The leftmost such column, or -1.
int LeftmostInk(const QImage& picture, QRgb ink)
{
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            if (Contrast(picture.pixel(x, y), ink) < 1.5) return x;
    return -1;
}

}  // namespace

// Qt Test runs each private slot as a test, once for every row of the matching _data slot, and
// cleanup after every run. The numeric locale is held for as long as the test object lives.
class ReadabilityTest : public QObject {
    Q_OBJECT

    ScopedNumericLocale locale_{"C"};
    // The palette found before the first test, put back after each one.
    QPalette desktop_;

    // Each test calls this itself instead of leaving it to an init slot, so that
    // everyTextIsReadable can set its palette first.
    static void Start() { fixture::StartWindows(); }

private slots:
    void initTestCase()
    {
        fixture::Initialize();
        desktop_ = QApplication::palette();
    }

    // Qt Test calls this after a failed check too, so neither the windows nor the dark palette of
    // one row reach the next.
    void cleanup()
    {
        Application->Reset();
        QApplication::setPalette(desktop_);
    }

    void everyTextIsReadable_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light desktop") << false;
        QTest::newRow("dark desktop") << true;
    }

    void everyTextIsReadable()
    {
        QFETCH(bool, dark);
        if (dark) QApplication::setPalette(DarkPalette());
        Start();
        // The sum gives the result boxes something to draw: an empty box would measure 1:1 and
        // fail.
        Find<TEdit>(FractionForm, "LeftBox")->setText("1/2");
        Find<TEdit>(FractionForm, "RightBox")->setText("1/3");
        fixture::Click(FractionForm, "AddButton");
        QCOMPARE(Find<TEdit>(FractionForm, "AnswerBox")->text(), QStringLiteral("5 / 6"));
        AboutAuthor->Show();
        ExitBox->Show();

        for (TForm* form : fixture::Forms()) {
            const QImage picture = form->grab().toImage();
            // Geometry is in logical pixels and the picture in device pixels: at scale 1.5 a
            // control at (10, 20) is looked up from pixel (15, 30).
            const qreal scale = picture.devicePixelRatio();
            for (QWidget* control : form->findChildren<QWidget*>()) {
                const QString name = control->objectName();
                // The status line keeps its laid-out red on silver, and the
                // picture button has no text.
                if (name == "ErrorBar" || name == "BitBtn1" || name.isEmpty()) continue;
                // The two result boxes are held to WCAG 2's 3:1 for large text, every other text
                // to its 4.5:1.
                const bool large = name == "AnswerBox" || name == "floatBox";
                // geometry() is relative to the control's parent, so this finds the right part of
                // the picture for controls lying directly on the form. The intersection below
                // keeps pixel() from being asked for a place outside the picture, which rounding
                // at a fractional scale could do.
                const QRect area(control->geometry().topLeft() * scale, control->geometry().size() * scale);
                const double contrast = TextContrast(picture, area.intersected(picture.rect()));
                QVERIFY2(contrast >= (large ? 3.0 : 4.5),
                         qPrintable(QStringLiteral("%1 in %2 at %3:1").arg(name, form->objectName()).arg(contrast)));
            }
        }
    }

    void statusMessagesShowWhole_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("both empty") << "" << "";
        QTest::newRow("left empty") << "" << "1/2";
        QTest::newRow("right empty") << "1/2" << "";
        QTest::newRow("a result") << "1/2" << "1/3";
    }

    // Run again by CTest at scales 1.25, 1.5 and 2.
    void statusMessagesShowWhole()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        Start();
        Find<TEdit>(FractionForm, "LeftBox")->setText(left);
        Find<TEdit>(FractionForm, "RightBox")->setText(right);
        fixture::Click(FractionForm, "AddButton");
        auto* bar = Find<TStatusBar>(FractionForm, "ErrorBar");
        const QString message = bar->currentMessage();
        // Every row must lead to a message, the successful sum included, or there is nothing to
        // compare.
        QVERIFY(!message.isEmpty());

        // The bar as drawn, and the same message drawn where nothing can cut it.
        const QImage shown = bar->grab().toImage();
        const qreal scale = shown.devicePixelRatio();
        QImage free(QSize(bar->width() * 2, bar->height()) * scale, QImage::Format_RGB32);
        // Set before the painter is opened, so that it draws in logical pixels and its columns
        // compare directly with those of the grabbed bar.
        free.setDevicePixelRatio(scale);
        free.fill(Qt::white);
        {
            // The block closes the painter before the picture is read.
            QPainter painter(&free);
            painter.setFont(bar->font());
            painter.setPen(Qt::red);
            // This check compares end columns, not widths, so the 6 px start here has to agree
            // with where the bar starts its text.
            painter.drawText(QRect(6, 0, bar->width() * 2, bar->height()), Qt::AlignLeft | Qt::AlignVCenter, message);
        }
        // A cut message has its ink up to the edge the bar cuts at, or ends
        // short of where it would end uncut.
        const int whole = RightmostInk(free, qRgb(255, 0, 0));
        const int drawn = RightmostInk(shown, qRgb(255, 0, 0));
        // For a bar 400 px wide at scale 1.5 this is (400 - 12) * 1.5 - 1 = 581, and the ink must
        // stop before that column.
        const int edge = static_cast<int>((bar->width() - 12) * scale) - 1;
        // Two pictures without ink would both give -1 and pass the checks below, so the free
        // drawing must be shown to hold some.
        QVERIFY2(whole > 0, "the message drew nothing");
        QVERIFY2(drawn < edge, qPrintable(QStringLiteral("drawn up to the edge, %1 of %2").arg(drawn).arg(edge)));
        // Two logical pixels are allowed for rounding, which is 3 device columns at scale 1.5.
        QVERIFY2(drawn >= whole - 2 * scale, qPrintable(QStringLiteral("drawn to %1, whole to %2").arg(drawn).arg(whole)));
    }

    void resultsShowWhole_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("button");
        // The longest answers and decimals there are, and ordinary ones.
        QTest::newRow("-2147483648 / -2147483647") << "-2147483648/2147483647" << "-1" << "DivButton";
        QTest::newRow("-2147483647 / 2147483646") << "-2147483647/2147483646" << "0/1" << "AddButton";
        // 1 / -2147483648 to fifteen significant digits; with its sign and exponent the decimal is
        // 21 characters long.
        QTest::newRow("-4.65661287307739E-10") << "1/-2147483648" << "0" << "AddButton";
        QTest::newRow("-1.99999999906868") << "-2147483647/1073741824" << "0" << "SubButton";
        QTest::newRow("12345 / 67891") << "12345/67891" << "0" << "AddButton";
        QTest::newRow("1/3") << "1/3" << "0" << "AddButton";
        // resultsShowWhole looks for this tag to check the font size of a short answer. Under
        // another tag that check would be skipped without a failure.
        QTest::newRow("5 / 6") << "1/2" << "1/3" << "AddButton";
    }

    // Run again by CTest at scales 1.25, 1.5 and 2.
    void resultsShowWhole()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, button);
        Start();
        Find<TEdit>(FractionForm, "LeftBox")->setText(left);
        Find<TEdit>(FractionForm, "RightBox")->setText(right);
        // The temporary byte array lives until the call returns, so the pointer into it is good
        // for the whole click.
        fixture::Click(FractionForm, button.toLatin1().constData());
        for (const char* name : {"AnswerBox", "floatBox"}) {
            auto* box = Find<TEdit>(FractionForm, name);
            const QString text = box->text();
            QVERIFY2(!text.isEmpty(), name);
            // Drawn in the box, and drawn again in its font where nothing can cut it.
            const QRgb ink = box->palette().color(QPalette::Text).rgb();
            const QImage shown = box->grab().toImage();
            const qreal scale = shown.devicePixelRatio();
            QImage free(QSize(box->width() * 4, box->height()) * scale, QImage::Format_RGB32);
            free.setDevicePixelRatio(scale);
            free.fill(Qt::white);
            {
                QPainter painter(&free);
                painter.setFont(box->font());
                painter.setPen(QColor(ink));
                // Starting 8 px in leaves room for a glyph that reaches left of its origin. Only
                // widths are compared here, so the start need not match the box's.
                painter.drawText(QRect(8, 0, box->width() * 4, box->height()), Qt::AlignLeft | Qt::AlignVCenter, text);
            }
            const int drawnFrom = LeftmostInk(shown, ink), drawnTo = RightmostInk(shown, ink);
            const int wholeFrom = LeftmostInk(free, ink), wholeTo = RightmostInk(free, ink);
            const QString what = QStringLiteral("%1 '%2' in %3 px: drawn %4 to %5 of %6, whole %7 wide")
                                     .arg(QLatin1String(name), text)
                                     .arg(QFontInfo(box->font()).pixelSize())
                                     .arg(drawnFrom)
                                     .arg(drawnTo)
                                     .arg(shown.width())
                                     .arg(wholeTo - wholeFrom);
            // Either search gives -1 when it finds no ink, and the widths would then mean nothing.
            QVERIFY2(wholeFrom >= 0 && drawnFrom >= 0, qPrintable(what));
            // Cut at an edge, the text would lose ink there, or end at the frame.
            QVERIFY2(drawnTo - drawnFrom >= wholeTo - wholeFrom - 2 * scale, qPrintable(what));
            // Ink must keep clear of both sides by more than two logical pixels. In a box 200 px
            // wide at scale 1.5, so 300 device pixels, it has to start after column 3 and end
            // before column 296.
            QVERIFY2(drawnFrom > 2 * scale && drawnTo < shown.width() - 1 - 2 * scale, qPrintable(what));
            // Whole text could also be had by shrinking the font without end, so the size is held
            // to the box's own lower limit.
            QVERIFY2(QFontInfo(box->font()).pixelSize() >= TEdit::kSmallestPixels, qPrintable(what));
            // A screen reader reads the same whole text.
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
            QVERIFY(accessible != nullptr);
            QCOMPARE(accessible->text(QAccessible::Value), text);
        }
        // A short answer keeps the layout's size.
        if (QTest::currentDataTag() == QLatin1String("5 / 6"))
            QCOMPARE(QFontInfo(Find<TEdit>(FractionForm, "AnswerBox")->font()).pixelSize(), 35);
    }

    // A font given from outside (a style, a desktop's font settings) while a
    // long answer is drawn small leaves the layout's size for the next,
    // short answer.
    void fittedBoxGrowsBackAfterAFontChange()
    {
        Start();
        auto* answer = Find<TEdit>(FractionForm, "AnswerBox");
        Find<TEdit>(FractionForm, "LeftBox")->setText("-2147483648/2147483647");
        Find<TEdit>(FractionForm, "RightBox")->setText("-1");
        fixture::Click(FractionForm, "DivButton");
        // The long answer must really be drawn smaller than the layout's 35 px, or the rest of the
        // test proves nothing.
        QVERIFY(QFontInfo(answer->font()).pixelSize() < 35);
        // The copy carries the small size along with the new hinting. The box must take over the
        // hinting but not mistake that size for the one to grow back to.
        QFont changed = answer->font();
        changed.setHintingPreference(QFont::PreferNoHinting);
        answer->setFont(changed);
        Find<TEdit>(FractionForm, "LeftBox")->setText("1/2");
        Find<TEdit>(FractionForm, "RightBox")->setText("1/3");
        fixture::Click(FractionForm, "AddButton");
        QCOMPARE(answer->text(), QStringLiteral("5 / 6"));
        QCOMPARE(QFontInfo(answer->font()).pixelSize(), 35);
        QCOMPARE(answer->font().hintingPreference(), QFont::PreferNoHinting);
    }

    void returnClicksTheFocusedButton_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("visibleAfter");
        QTest::newRow("Addition") << "FractionForm" << "AddButton" << "FractionForm";
        QTest::newRow("picture button") << "FractionForm" << "BitBtn1" << "AboutAuthor";
        QTest::newRow("EXIT") << "FractionForm" << "ExitButton" << "FractionForm,ExitBox";
        QTest::newRow("Fizzle") << "AboutAuthor" << "Return" << "FractionForm";
        QTest::newRow("NO") << "ExitBox" << "ExitNO" << "FractionForm";
    }

    void returnClicksTheFocusedButton()
    {
        QFETCH(QString, window);
        QFETCH(QString, button);
        QFETCH(QString, visibleAfter);
        Start();
        TForm* form = nullptr;
        // The row's window must be the object name of one of the forms, as the pointer is used
        // below without a check.
        for (TForm* f : fixture::Forms())
            if (f->objectName() == window) form = f;
        // The author window is reached through the picture button because that also hides the
        // calculator, so that its return after Fizzle is something the test can see.
        if (form == AboutAuthor) fixture::Click(FractionForm, "BitBtn1");
        form->Show();
        auto* target = Find<QPushButton>(form, button.toLatin1().constData());
        // The key is sent to the button itself, so the test does not depend on the desktop giving
        // the window the focus.
        QTest::keyClick(target, Qt::Key_Return);
        QCOMPARE(fixture::VisibleWindows(), visibleAfter);
        // Addition changes no window, so its click is seen by the message for two empty boxes.
        if (button == "AddButton")
            QCOMPARE(Find<TStatusBar>(FractionForm, "ErrorBar")->currentMessage(),
                     QString::fromStdString(status::kBothEmpty));
    }

    void returnInAFractionBoxDoesNothing()
    {
        Start();
        auto* left = Find<TEdit>(FractionForm, "LeftBox");
        // Both boxes hold good fractions, so if Return set off the addition, the answer would be 5
        // / 6 and not empty.
        left->setText("1/2");
        Find<TEdit>(FractionForm, "RightBox")->setText("1/3");
        QTest::keyClick(left, Qt::Key_Return);
        // The keypad's Enter is a key code of its own in Qt and has to be tried apart from Return.
        QTest::keyClick(left, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(Find<TEdit>(FractionForm, "AnswerBox")->text(), QString());
        QCOMPARE(Find<TStatusBar>(FractionForm, "ErrorBar")->currentMessage(), QString());
        QCOMPARE(left->text(), QStringLiteral("1/2"));
    }

    void escapePutsTheExitBoxAway()
    {
        Start();
        fixture::Click(FractionForm, "ExitButton");
        QVERIFY(ExitBox->isVisible());
        // Escape is sent to the YES button, so the checks after it tell putting the box away from
        // answering it: the application must not be terminated and the calculator must stay.
        QTest::keyClick(Find<QPushButton>(ExitBox, "ButtonYES"), Qt::Key_Escape);
        QVERIFY(!ExitBox->isVisible());
        QVERIFY(!Application->Terminated());
        QVERIFY(FractionForm->isVisible());
    }

    void pictureButtonShowsItsFocus()
    {
        Start();
        auto* picture = Find<TBitBtn>(FractionForm, "BitBtn1");
        auto* clear = Find<QPushButton>(FractionForm, "ClearButton");
        FractionForm->activateWindow();
        // A widget has the focus only while its window is active, so hasFocus() below would fail
        // without this wait.
        QVERIFY(QTest::qWaitForWindowActive(FractionForm));
        // Puts the focus on another control first, so that the first picture surely shows the
        // button without it. The Tab reason matters because some styles mark the focus only when
        // it came from the keyboard.
        clear->setFocus(Qt::TabFocusReason);
        const QImage without = picture->grab().toImage();
        picture->setFocus(Qt::TabFocusReason);
        QVERIFY(picture->hasFocus());
        const QImage with = picture->grab().toImage();
        int changed = 0;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x) changed += with.pixel(x, y) != without.pixel(x, y);
        // A frame around the picture, not a pixel or two.
        QVERIFY2(changed >= with.width() + with.height(), qPrintable(QString::number(changed)));
    }

    void screenReaderNamesAndRoles()
    {
        Start();
        QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(Find<TBitBtn>(FractionForm, "BitBtn1"));
        QVERIFY(picture != nullptr);
        QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("About Me!"));
        QCOMPARE(picture->text(QAccessible::Description), QStringLiteral("Who's the Author?!"));

        for (TForm* form : fixture::Forms()) {
            QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form);
            QVERIFY(window != nullptr);
            QCOMPARE(window->role(), QAccessible::Window);
            QCOMPARE(window->text(QAccessible::Name), form->windowTitle());
        }

        // The author window's hyphen rows are decoration: not read out.
        QAccessibleInterface* author = QAccessible::queryAccessibleInterface(AboutAuthor);
        QStringList read;
        // Leaving the rows out must not leave holes in the numbering: every index up to
        // childCount() gives a child, and indexOfChild() leads back to the same index.
        for (int i = 0; i < author->childCount(); ++i) {
            QAccessibleInterface* child = author->child(i);
            QVERIFY(child != nullptr);
            QCOMPARE(author->indexOfChild(child), i);
            read << child->object()->objectName();
        }
        QVERIFY(!read.contains("Label12"));
        QVERIFY(!read.contains("Label13"));
        QVERIFY(read.contains("Label1"));
        QVERIFY(read.contains("Return"));
        QCOMPARE(read.size(), 12);  // eleven lines of text and Fizzle
    }

    void exitBoxStaysAboveTheWindowOnScreen()
    {
        Start();
        fixture::Click(FractionForm, "ExitButton");
        // The transient parent is what tells the window system which window the box is to stay
        // above.
        QCOMPARE(ExitBox->windowHandle()->transientParent(), FractionForm->windowHandle());
        fixture::Click(FractionForm, "BitBtn1");
        QVERIFY(ExitBox->isVisible());
        QVERIFY(!FractionForm->isVisible());
        // The calculator is hidden now, so the box must have moved to the window that took its
        // place, while staying visible and at its position.
        QCOMPARE(ExitBox->windowHandle()->transientParent(), AboutAuthor->windowHandle());
        QCOMPARE(ExitBox->pos(), QPoint(322, 276));
        fixture::Click(AboutAuthor, "Return");
        QVERIFY(ExitBox->isVisible());
        QCOMPARE(ExitBox->windowHandle()->transientParent(), FractionForm->windowHandle());
        // Qt's own show() follows the same order as the layer's Show().
        AboutAuthor->show();
        QCOMPARE(ExitBox->windowHandle()->transientParent(), AboutAuthor->windowHandle());
    }

    void errorBoxBelongsToItsWindow()
    {
        Start();
        QWidget* parent = nullptr;
        QPoint boxCentre;
        // The click on DivButton does not return while the modal error box is open, so the look at
        // it is queued beforehand and runs in the box's own event loop. The locals taken by
        // reference outlive it for the same reason.
        QTimer::singleShot(0, [&] {
            // Closes the box on every way out. QTRY_VERIFY returns from the lambda when it fails,
            // and a box left open would keep the click from ever returning.
            const auto dismiss = qScopeGuard([] {
                if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
            });
            QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
            parent = QApplication::activeModalWidget()->parentWidget();
            boxCentre = QApplication::activeModalWidget()->frameGeometry().center();
        });
        Find<TEdit>(FractionForm, "LeftBox")->setText("1/2");
        // A right side of zero makes the division fail, which brings up the error box.
        Find<TEdit>(FractionForm, "RightBox")->setText("0/1");
        fixture::Click(FractionForm, "DivButton");
        QCOMPARE(parent, FractionForm);
        // The small allowance covers the rounding of halved sizes: a box off by (3, 1) passes and
        // one off by (3, 2) does not.
        QVERIFY2((boxCentre - FractionForm->frameGeometry().center()).manhattanLength() <= 4,
                 "the error box is not centred on the calculator");
    }

    void authorWindowKeepsItsLaidOutSize()
    {
        Start();
        const QSize laidOut = AboutAuthor->size();
        QCOMPARE(AboutAuthor->minimumSize(), laidOut);
        // Room above and none below: the window may grow, but Qt holds the resize to half back to
        // the minimum size.
        QVERIFY(AboutAuthor->maximumSize().width() > laidOut.width());
        AboutAuthor->resize(laidOut / 2);
        QCOMPARE(AboutAuthor->size(), laidOut);
    }

    void picturesForDenseScreens()
    {
        // A picture absent from the resources loads as a null image of size 0 by 0, so comparing
        // sizes also proves that it is there.
        QCOMPARE(QImage(QStringLiteral(":/res/author@2x.png")).size(), QSize(152, 210));
        // The icons, at every size the windows offer, in every density.
        const QList<QSize> offered{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
        for (const QSize& size : offered)
            for (const QString& icon : {QStringLiteral(":/res/notebook/%1.png"), QStringLiteral(":/MAINICON/%1.png")})
                QCOMPARE(QImage(icon.arg(size.width())).size(), size);
        Start();
        // Run again by CTest at scale 2, where the portrait must come from the
        // picture drawn at twice the size.
        const auto sizesOf = [](const QIcon& icon) {
            QList<QSize> sizes = icon.availableSizes();
            // Sorted by width, so that the comparison with the offered sizes does not hang on the
            // order in which the icon lists its pictures.
            std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
            return sizes;
        };
        const QList<QSize> iconSizes = sizesOf(QApplication::windowIcon());
        const QList<QSize> windowIconSizes = sizesOf(FractionForm->windowIcon());
        if (qApp->devicePixelRatio() == 2) {
            // QIcon does not enlarge a picture beyond its own size, so an icon with only the 76 by
            // 105 picture would fall short of 152 by 210 here.
            const QPixmap drawn = Find<TBitBtn>(FractionForm, "BitBtn1")->icon().pixmap(QSize(76, 105), 2.0);
            QCOMPARE(drawn.size(), QSize(152, 210));

        } else if (qApp->devicePixelRatio() > 1) {
            // Between the two sizes: the picture drawn for dense screens,
            // scaled down, not the plain one scaled up.
            const qreal ratio = qApp->devicePixelRatio();
            const QImage drawn =
                Find<TBitBtn>(FractionForm, "BitBtn1")->icon().pixmap(QSize(76, 105), ratio).toImage();
            const QSize device = drawn.size();
            // At ratio 1.5 this asks for at least 114 - 1 = 113 device pixels, which the plain
            // picture left at its 76 would not reach.
            QVERIFY2(device.width() >= qFloor(76 * ratio) - 1, qPrintable(QStringLiteral("%1 wide").arg(device.width())));
            const auto distance = [&](const QString& path) {
                // Each source is scaled to the size of the drawn picture, so the two are compared
                // pixel by pixel on equal terms. The result is the mean difference over the three
                // channels together, from 0 to 765.
                const QImage from = QImage(path).scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                double sum = 0;
                for (int y = 0; y < device.height(); ++y)
                    for (int x = 0; x < device.width(); ++x) {
                        const QRgb a = drawn.pixel(x, y), b = from.pixel(x, y);
                        sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
                    }
                return sum / (device.width() * device.height());
            };
            const double fromDense = distance(QStringLiteral(":/res/author@2x.png"));
            const double fromPlain = distance(QStringLiteral(":/res/author.png"));
            // Scaling methods differ in detail, so no exact match is asked for, only that the
            // dense picture is the nearer one.
            QVERIFY2(fromDense < fromPlain, qPrintable(QStringLiteral("%1 from the 2x, %2 from the 1x").arg(fromDense).arg(fromPlain)));
        }
        // The lists must be equal, so a size too many fails as well as one too few.
        QCOMPARE(iconSizes, offered);
        QCOMPARE(windowIconSizes, offered);
    }
};

// Makes a main() with a QApplication, which widgets need. The .moc file is included below because
// the Q_OBJECT class is defined in a .cpp file and not in a header.
QTEST_MAIN(ReadabilityTest)
#include "readability_test.moc"
