// Pastes in a real X11 session from a clipboard whose owner gives no text:
// one that never answers, as a program that hangs does, and one that
// refuses every request. Run on a private Xvfb display (under_xvfb.sh).

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QtTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/select.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/context_menu_paste.h"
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
