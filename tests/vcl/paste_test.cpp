// Pastes in a real X11 session from a clipboard whose owner gives no text:
// one that never answers, as a program that hangs does, and one that
// refuses every request. Run on a private Xvfb display (under_xvfb.sh).

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QtTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/select.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "vcl/controls.h"
#include "vcl/forms.h"

namespace {

// Owns the clipboard and X11's selection on a connection of its own, and
// answers no request for their text: never, or with a refusal.
class SilentOwner {
public:
    enum class Answer { Never, Refusal };

    explicit SilentOwner(Answer answer) : display_(XOpenDisplay(nullptr))
    {
        if (display_ == nullptr) qFatal("no X display");
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        for (const Atom selection : {XInternAtom(display_, "CLIPBOARD", False), XA_PRIMARY})
            XSetSelectionOwner(display_, selection, window_, CurrentTime);
        XSync(display_, False);
        if (answer == Answer::Refusal) serving_ = std::thread([this] { Refuse(); });
    }

    ~SilentOwner()
    {
        stop_ = true;
        if (serving_.joinable()) serving_.join();
        XCloseDisplay(display_);
    }

    SilentOwner(const SilentOwner&) = delete;
    SilentOwner& operator=(const SilentOwner&) = delete;

private:
    void Refuse()
    {
        while (!stop_) {
            if (XPending(display_) == 0) {
                fd_set readable;
                FD_ZERO(&readable);
                FD_SET(ConnectionNumber(display_), &readable);
                timeval wait{0, 20000};
                select(ConnectionNumber(display_) + 1, &readable, nullptr, nullptr, &wait);
                continue;
            }
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type != SelectionRequest) continue;
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XEvent refusal{};
            refusal.xselection.type = SelectionNotify;
            refusal.xselection.requestor = request.requestor;
            refusal.xselection.selection = request.selection;
            refusal.xselection.target = request.target;
            refusal.xselection.property = None;
            refusal.xselection.time = request.time;
            XSendEvent(display_, request.requestor, False, NoEventMask, &refusal);
            XFlush(display_);
        }
    }

    Display* display_;
    Window window_ = 0;
    std::thread serving_;
    std::atomic<bool> stop_ = false;
};

}  // namespace

class PasteTest : public QObject {
    Q_OBJECT

    std::vector<std::string> shown_;

private slots:
    void init()
    {
        Application->Initialize();
        shown_.clear();
        Application->OnException = [this](const std::exception& e) { shown_.emplace_back(e.what()); };
    }

    void cleanup() { Application->OnException = nullptr; }

    void pasteWithoutTextKeepsTheBoxAndItsSelection_data()
    {
        QTest::addColumn<bool>("refuses");
        QTest::addColumn<QString>("road");
        // An owner that never answers costs Qt's wait for it each time.
        QTest::newRow("never answers, Ctrl+V") << false << "Ctrl+V";
        for (const char* road : {"Ctrl+V", "context menu", "middle click"})
            QTest::newRow(qPrintable(QStringLiteral("refuses, %1").arg(QLatin1String(road))))
                << true << road;
    }

    void pasteWithoutTextKeepsTheBoxAndItsSelection()
    {
        QFETCH(bool, refuses);
        QFETCH(QString, road);
        QWidget window;
        auto* edit = new TEdit(&window);
        edit->setGeometry(10, 10, 120, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        edit->setText(QStringLiteral("1/2 + 3/4"));
        edit->setSelection(6, 3);
        edit->setFocus();
        SilentOwner owner(refuses ? SilentOwner::Answer::Refusal : SilentOwner::Answer::Never);
        // Qt learns of the new owner from the X server.
        QTRY_VERIFY(!QApplication::clipboard()->ownsClipboard());
        QTest::qWait(100);
        if (road == "Ctrl+V") {
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        } else if (road == "context menu") {
            QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(edit, &menuEvent);
            QMenu* menu = nullptr;
            QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
            QAction* pasteAction = nullptr;
            for (QAction* action : menu->actions())
                if (action->text().startsWith(QLatin1String("&Paste"))) pasteAction = action;
            QVERIFY(pasteAction != nullptr);
            pasteAction->trigger();
            menu->close();
        } else {
            QTest::mouseClick(edit, Qt::MiddleButton, Qt::NoModifier, QPoint(60, 15));
        }
        QCOMPARE(edit->text(), QStringLiteral("1/2 + 3/4"));
        QCOMPARE(edit->selectedText(), QStringLiteral("3/4"));
        QCOMPARE(edit->selectionStart(), 6);
        QTest::qWait(0);
        QVERIFY(shown_.empty());
    }

    // X11's selection, when it holds a text, goes where the middle button
    // was clicked, past the box's own selection.
    void middleClickPastesTheSelectionWhereClicked()
    {
        QWidget window;
        auto* edit = new TEdit(&window);
        edit->setGeometry(10, 10, 120, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        edit->setText(QStringLiteral("1/2 + 3/4"));
        const QPoint at(60, 15);
        const int position = edit->cursorPositionAt(at);
        edit->setSelection(0, 3);
        QApplication::clipboard()->setText(QStringLiteral("5/6"), QClipboard::Selection);
        QTest::mouseClick(edit, Qt::MiddleButton, Qt::NoModifier, at);
        QCOMPARE(edit->text(), QStringLiteral("1/2 + 3/4").insert(position, QStringLiteral("5/6")));
        QCOMPARE(edit->cursorPosition(), position + 3);
    }
};

QTEST_MAIN(PasteTest)
#include "paste_test.moc"
