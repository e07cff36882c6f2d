// Pastes in a real X11 session from a clipboard whose owner gives no text:
// one that never answers, as a program that hangs does, and one that
// refuses every request; and from owners that answer late, or send a large
// text in pieces. Run on a private Xvfb display (under_xvfb.sh).

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QtTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/select.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/context_menu_paste.h"
#include "vcl/controls.h"
#include "vcl/forms.h"

namespace {

// The next event of `display`, where one comes within 20 ms.
bool NextEvent(Display* display, XEvent* event)
{
    if (XPending(display) == 0) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(ConnectionNumber(display), &readable);
        timeval wait{0, 20000};
        select(ConnectionNumber(display) + 1, &readable, nullptr, nullptr, &wait);
        if (XPending(display) == 0) return false;
    }
    XNextEvent(display, event);
    return true;
}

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
            XEvent event;
            if (!NextEvent(display_, &event)) continue;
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

// Owns the clipboard on a connection of its own and, once released, sends
// `text` as UTF-8 to whoever asks, and the forms it has (TARGETS): whole, or
// in pieces of `piece` bytes (X11's incremental transfer), as owners send
// large texts.
class TextOwner {
public:
    TextOwner(QByteArray text, int piece) : display_(XOpenDisplay(nullptr)), text_(std::move(text)), piece_(piece)
    {
        if (display_ == nullptr) qFatal("no X display");
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
        utf8_ = XInternAtom(display_, "UTF8_STRING", False);
        targets_ = XInternAtom(display_, "TARGETS", False);
        incremental_ = XInternAtom(display_, "INCR", False);
        XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
        XSync(display_, False);
        serving_ = std::thread([this] { Serve(); });
    }

    ~TextOwner()
    {
        stop_ = true;
        serving_.join();
        XCloseDisplay(display_);
    }

    TextOwner(const TextOwner&) = delete;
    TextOwner& operator=(const TextOwner&) = delete;

    void Release() { released_ = true; }

private:
    void Serve()
    {
        std::vector<XSelectionRequestEvent> waiting;
        // The transfer in pieces under way: to whom, and how far.
        Window to = 0;
        Atom property = None;
        int sent = 0;
        while (!stop_) {
            if (released_) {
                for (const XSelectionRequestEvent& request : waiting) Answer(request, to, property, sent);
                waiting.clear();
            }
            XEvent event;
            if (!NextEvent(display_, &event)) continue;
            if (event.type == SelectionRequest) {
                waiting.push_back(event.xselectionrequest);
            } else if (event.type == PropertyNotify && event.xproperty.window == to &&
                       event.xproperty.atom == property && event.xproperty.state == PropertyDelete && to != 0) {
                // The requestor took the last piece: the next one, or an
                // empty one to end.
                const int length = std::min(piece_, static_cast<int>(text_.size()) - sent);
                XChangeProperty(display_, to, property, utf8_, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(text_.constData() + sent), length);
                XFlush(display_);
                sent += length;
                if (length == 0) to = 0;
            }
        }
    }

    void Answer(const XSelectionRequestEvent& request, Window& to, Atom& property, int& sent)
    {
        XEvent notify{};
        notify.xselection.type = SelectionNotify;
        notify.xselection.requestor = request.requestor;
        notify.xselection.selection = request.selection;
        notify.xselection.target = request.target;
        notify.xselection.time = request.time;
        notify.xselection.property = None;
        if (request.target == targets_ && request.property != None) {
            notify.xselection.property = request.property;
            const Atom forms[] = {targets_, utf8_};
            XChangeProperty(display_, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(forms), 2);
        } else if (request.target == utf8_ && request.property != None) {
            notify.xselection.property = request.property;
            if (text_.size() <= piece_) {
                XChangeProperty(display_, request.requestor, request.property, utf8_, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(text_.constData()),
                                static_cast<int>(text_.size()));
            } else {
                XSelectInput(display_, request.requestor, PropertyChangeMask);
                const long size = static_cast<long>(text_.size());
                XChangeProperty(display_, request.requestor, request.property, incremental_, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(&size), 1);
                to = request.requestor;
                property = request.property;
                sent = 0;
            }
        }
        XSendEvent(display_, request.requestor, False, NoEventMask, &notify);
        XFlush(display_);
    }

    Display* display_;
    QByteArray text_;
    int piece_;
    Window window_ = 0;
    Atom clipboard_ = None;
    Atom utf8_ = None;
    Atom targets_ = None;
    Atom incremental_ = None;
    std::thread serving_;
    std::atomic<bool> stop_ = false;
    std::atomic<bool> released_ = false;
};

}  // namespace

class PasteTest : public QObject {
    Q_OBJECT

    std::vector<std::string> shown_;
    std::unique_ptr<QWidget> window_;
    TEdit* edit_ = nullptr;

private slots:
    void init()
    {
        Application->Initialize();
        shown_.clear();
        Application->OnException = [this](const std::exception& e) { shown_.emplace_back(e.what()); };
        // A box holding a sum, in a window on screen.
        window_ = std::make_unique<QWidget>();
        edit_ = new TEdit(window_.get());
        edit_->setGeometry(10, 10, 120, 30);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        edit_->setText(QStringLiteral("1/2 + 3/4"));
    }

    void cleanup()
    {
        window_.reset();
        Application->OnException = nullptr;
    }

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
        edit_->setSelection(6, 3);
        edit_->setFocus();
        SilentOwner owner(refuses ? SilentOwner::Answer::Refusal : SilentOwner::Answer::Never);
        // Qt learns of the new owner from the X server.
        QTRY_VERIFY(!QApplication::clipboard()->ownsClipboard());
        QTest::qWait(100);
        if (road == "Ctrl+V") {
            QTest::keyClick(edit_, Qt::Key_V, Qt::ControlModifier);
        } else if (road == "context menu") {
            PasteFromContextMenu(edit_);
            if (QTest::currentTestFailed()) return;
        } else {
            QTest::mouseClick(edit_, Qt::MiddleButton, Qt::NoModifier, QPoint(60, 15));
        }
        QCOMPARE(edit_->text(), QStringLiteral("1/2 + 3/4"));
        QCOMPARE(edit_->selectedText(), QStringLiteral("3/4"));
        QCOMPARE(edit_->selectionStart(), 6);
        QTest::qWait(0);
        QVERIFY(shown_.empty());
    }

    // The window does not wait for the clipboard's owner: a paste whose
    // owner answers only later lands when it answers.
    void pasteLandsWhenItsOwnerAnswers()
    {
        edit_->setSelection(6, 3);
        edit_->setFocus();
        TextOwner owner("5/6", 1 << 16);
        QTRY_VERIFY(!QApplication::clipboard()->ownsClipboard());
        QTest::keyClick(edit_, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit_->text(), QStringLiteral("1/2 + 3/4"));
        owner.Release();
        QTRY_COMPARE(edit_->text(), QStringLiteral("1/2 + 5/6"));
        QVERIFY(shown_.empty());
    }

    // A text sent in pieces, as large texts are, lands whole.
    void largePasteLandsWhole()
    {
        edit_->setSelection(6, 3);
        edit_->setFocus();
        const QByteArray pasted = QByteArray(999997, ' ') + "5/6";
        TextOwner owner(pasted, 1 << 16);
        owner.Release();
        QTRY_VERIFY(!QApplication::clipboard()->ownsClipboard());
        QTest::keyClick(edit_, Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(edit_->text().size(), 6 + pasted.size(), 20000);
        QCOMPARE(edit_->text(), QStringLiteral("1/2 + ") + QString::fromLatin1(pasted));
    }

    // X11's selection, when it holds a text, goes where the middle button
    // was clicked, past the box's own selection.
    void middleClickPastesTheSelectionWhereClicked()
    {
        const QPoint at(60, 15);
        const int position = edit_->cursorPositionAt(at);
        edit_->setSelection(0, 3);
        QApplication::clipboard()->setText(QStringLiteral("5/6"), QClipboard::Selection);
        QTest::mouseClick(edit_, Qt::MiddleButton, Qt::NoModifier, at);
        QCOMPARE(edit_->text(), QStringLiteral("1/2 + 3/4").insert(position, QStringLiteral("5/6")));
        QCOMPARE(edit_->cursorPosition(), position + 3);
    }
};

QTEST_MAIN(PasteTest)
#include "paste_test.moc"
