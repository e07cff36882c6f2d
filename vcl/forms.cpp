#include "vcl/forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDynamicPropertyChangeEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <utility>

#include "vcl/accessibility.h"
#include "vcl/activation.h"
#include "vcl/fontset.h"
#include "vcl/graphics.h"
#include "vcl/placement.h"
#include "vcl/stacking.h"
#include "arith/errors.h"

namespace {

TApplication applicationObject;

// An error box that stays inside its screen's free area. Qt sizes a message
// box to its text whenever its layout changes, at most as wide as the free
// area without counting the window's frame, so a long text that has to wrap
// anywhere gives a box that sticks out by the frame. After each of Qt's
// sizings the box is narrowed to the free area, its text wrapped again at
// that width; a box taller than the free area is made as wide as it, and if
// it is still too tall, on a small screen, shows less of the quoted text,
// its start kept and the rest marked by "...", until it fits. Then the box
// is moved back inside the free area.
class ErrorBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    void Fit()
    {
        if (fitting_ || !isVisible() || screen() == nullptr) return;
        fitting_ = true;
        const QRect area = screen()->availableGeometry();
        const QSize frameExtra = frameGeometry().size() - size();
        const QSize largest = area.size() - frameExtra;
        Reflow(largest);
        while (height() > largest.height() && ShortenQuote()) Reflow(largest);
        const QRect frame = frameGeometry();
        const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
        const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
        if (x != frame.left() || y != frame.top()) move(pos() + QPoint(x - frame.left(), y - frame.top()));
        fitting_ = false;
    }

protected:
    bool event(QEvent* e) override
    {
        const bool handled = QMessageBox::event(e);
        if (e->type() == QEvent::LayoutRequest) Fit();
        return handled;
    }

private:
    // Qt's width, if it fits the free area, or else the free area's; and the
    // free area's width too when the text is too tall at Qt's, where more of
    // it fits on each line.
    void Reflow(QSize largest)
    {
        if (largest.width() <= 0 || layout() == nullptr || !layout()->hasHeightForWidth()) return;
        layout()->activate();
        int wide = std::min(width(), largest.width());
        if (layout()->totalHeightForWidth(wide) > largest.height()) wide = largest.width();
        const QSize fitted(wide, layout()->totalHeightForWidth(wide));
        if (fitted != size()) setFixedSize(fitted);
    }

    // The text less the quote's last character (a code such as <U+000A> is
    // one), between the first and the last single quote of the message; the
    // message's own words are never shortened. False when nothing is left to
    // take away.
    bool ShortenQuote()
    {
        static const QString kMore = QStringLiteral("...");
        QString shown = text();
        const qsizetype open = shown.indexOf(u'\'');
        const qsizetype close = shown.lastIndexOf(u'\'');
        if (open < 0 || close <= open) return false;
        QString quote = shown.mid(open + 1, close - open - 1);
        if (quote.endsWith(kMore)) quote.chop(kMore.size());
        static const QRegularExpression kCodeAtEnd(QStringLiteral("<U\\+[0-9A-F]{4,6}>$"));
        if (const QRegularExpressionMatch code = kCodeAtEnd.match(quote); code.hasMatch()) {
            quote.chop(code.capturedLength());
        } else {
            QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, quote);
            characters.toEnd();
            const qsizetype last = characters.toPreviousBoundary();
            if (last < 0) return false;
            quote.truncate(last);
        }
        if (quote.isEmpty()) return false;
        shown.replace(open + 1, close - open - 1, quote + kMore);
        setText(shown);
        return true;
    }

    bool fitting_ = false;
};

}  // namespace

TApplication* Application = &applicationObject;

// ---------------------------------------------------------------- TForm

TForm::TForm(QWidget* parent) : QWidget(parent) { UseLayoutProperties(this); }

TForm::~TForm() = default;

int TForm::Left() const { return x(); }
int TForm::Top() const { return y(); }
void TForm::SetLeft(int left) { move(left, y()); }
void TForm::SetTop(int top) { move(x(), top); }
void TForm::Hide() { hide(); }

void TForm::Show()
{
    if (isVisible())
        TWindowStack::BringToFront(this);
    else
        show();
    // Qt shows the focus mark only once a key has moved the focus in a
    // window, and forgets that a window had one when it is shown.
    if (property("KeepAbove").toBool()) setAttribute(Qt::WA_KeyboardFocusChange);
}

void TForm::ApplyBorderStyle()
{
    const QString border = property("BorderStyle").toString();
    const bool tool = border == QLatin1String("bsToolWindow") || border == QLatin1String("bsSizeToolWin");
    // The window type follows the form's part rather than its frame: desktops
    // list only normal windows in their taskbar, pager and window switcher,
    // and keep utility windows out of them and unfocused. A box is a dialog,
    // transient for the window it belongs to (stacking.h); every other form,
    // the main form first, is a normal window. A tool frame keeps what it
    // means, a close control only, where a desktop draws no small title bar.
    Qt::WindowFlags flags = Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;
    flags |= property("KeepAbove").toBool() ? Qt::Dialog : Qt::Window;
    if (!tool) flags |= Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint;
    setWindowFlags(flags);
    frameApplied_ = true;
}

bool TForm::event(QEvent* event)
{
    // The layout gives the frame and the form's part before any control
    // exists. Changing a window's flags later makes Qt work through every
    // control again, so the frame is set at once.
    if (event->type() == QEvent::DynamicPropertyChange) {
        const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName();
        if (name == "BorderStyle" || name == "KeepAbove") ApplyBorderStyle();
    }
    if (event->type() == QEvent::Show) {
        KeepFrameState();
        KeepSizeSteps();
    }
    return QWidget::event(event);
}

void TForm::KeepSizeSteps()
{
    // Told before the window is mapped. At a scale other than 1, Qt tells
    // the window manager a resize step of one pixel of the program's,
    // rounded, from a base size of minus one pixel, scaled too: a window
    // manager that keeps to the steps computes a window's size from that
    // base, and made one 32767 pixels wide. Counted from the form's least
    // size, its own for a fixed one, the steps keep the size it opens at.
    QWindow* window = windowHandle();
    if (window == nullptr) return;
    const QSize base = minimumSize();
    if (window->baseSize() != base) window->setBaseSize(base);
}

void TForm::KeepFrameState()
{
    // Where a Wayland compositor draws no frames, Qt draws its own, and they
    // offer maximise on every window whatever its flags say. A form whose
    // frame offers no maximise (a tool frame, whose size may be fixed) is
    // put back at once when maximised, so that it keeps its size and the
    // frame keeps offering maximise rather than restore. The window may be
    // made anew while the form is hidden, so it is looked at on each show.
    QWindow* window = windowHandle();
    if (window == nullptr || window == frameStateWindow_) return;
    frameStateWindow_ = window;
    connect(window, &QWindow::windowStateChanged, this, [this, window] {
        if (!window->windowStates().testFlag(Qt::WindowMaximized) || windowFlags().testFlag(Qt::WindowMaximizeButtonHint))
            return;
        activation::TakeBackMaximise(window);
        window->setWindowStates(window->windowStates() & ~Qt::WindowMaximized);
    });
}

void TForm::Loaded()
{
    if (!frameApplied_) ApplyBorderStyle();
    if (property("BorderStyle").toString() == QLatin1String("bsToolWindow")) setFixedSize(size());
    visibleAtCreation_ = property("Visible").toBool();
    // The layout fixes this form's background, so the colours drawn on it
    // are fixed too.
    if (palette().isBrushSet(QPalette::Active, QPalette::Window)) UseClassicPalette(this);
    // A hidden form settles its label sizes when it is first shown
    // (DeferredUntilShown in graphics.cpp).
    if (visibleAtCreation_) ensurePolished();
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        for (QPushButton* button : findChildren<QPushButton*>()) {
            if (button->property("Cancel").toBool() && button->isEnabled() && button->isVisible()) {
                button->click();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

void TForm::closeEvent(QCloseEvent* event)
{
    Application->Dispatch(OnClose, this);
    event->accept();  // hides the window
    if (Application->MainForm() == this) Application->Terminate();
}

// ---------------------------------------------------------------- TApplication

TApplication::TApplication() = default;

TApplication::~TApplication()
{
    // Reached only after main has returned, when Qt's own globals may already
    // be gone: leave what is left to the ending process rather than tear it
    // down against a half-destroyed toolkit. Run destroys everything in order
    // when the loop ends normally.
    // The window stack and placement are destroyed with this object: they
    // hold only weak pointers to the forms, and no event reaches them any more.
    for (auto& form : forms_) static_cast<void>(form.release());
    static_cast<void>(ownApplication_.release());
}

void TApplication::Initialize(const TProgramInfo& program)
{
    if (QCoreApplication::instance() == nullptr) {
        ownApplication_ = StartToolkit(program);
    }
    // Before any text is measured: how long Qt takes to find its first face
    // grows with the fonts installed, unless it is given only those it can
    // draw here. Once a process: by a later call Qt has read the fonts it
    // goes on drawing from, and choosing them again (the tests start their
    // windows afresh for each case) would read the system's whole font
    // configuration again to the same end.
    if (!fontsNarrowed_) {
        NarrowInstalledFonts(program.fontStandIns, program.anyTextFamilies);
        fontsNarrowed_ = true;
    }
    // The main form decides when the program ends, not the last visible window.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallFormAccessibility();
    SetFontStandIns(program.fontStandIns);
    if (!program.desktopFileName.empty())
        QGuiApplication::setDesktopFileName(QString::fromStdString(program.desktopFileName));
    if (!program.icon.empty())
        QApplication::setWindowIcon(
            ReadIcon(QString::fromStdString(program.icon), QByteArray::fromStdString(program.iconFormat)));
    if (!stack_) stack_ = std::make_unique<TWindowStack>();
    if (!placement_) placement_ = std::make_unique<TWindowPlacement>();
}

TForm* TApplication::Own(std::unique_ptr<TForm> form)
{
    TForm* owned = form.get();
    forms_.push_back(std::move(form));
    if (mainForm_ == nullptr) mainForm_ = owned;
    stack_->Watch(owned);
    // Installed last, placement sees a form's showing first: a form is put
    // where it opens before its native window is related to others.
    placement_->Watch(owned);
    return owned;
}

void TApplication::Start(TForm* form)
{
    form->Loaded();
    Dispatch(form->OnCreate, form);
    placement_->Created(form);
    if (form->VisibleAtCreation()) form->Show();
}

void TApplication::Run()
{
    if (mainForm_ == nullptr || Terminated()) return;
    QApplication::exec();
    if (ownApplication_) {
        DestroyComponents();
        placement_.reset();
        stack_.reset();
        ownApplication_.reset();
    }
}

void TApplication::Terminate()
{
    terminated_ = true;
    QCoreApplication::exit(0);
}

void TApplication::ShowException(const std::exception& error)
{
    // The whole message, NULs and all, and as plain text: a quoted fraction
    // text is the user's, never markup.
    const auto* own = dynamic_cast<const Exception*>(&error);
    const QString message = own != nullptr ? QString::fromStdString(own->Message()) : QString::fromUtf8(error.what());
    QWidget* owner = reportingFor_ != nullptr && reportingFor_->isVisible() ? reportingFor_ : QApplication::activeWindow();
    ErrorBox box(QMessageBox::Critical, QString::fromStdString(Title), message, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    // Qt sizes the box as it shows it, after it has put it over its window,
    // and its frame is known once it is shown.
    QTimer::singleShot(0, &box, [&box] { box.Fit(); });
    box.exec();
}

void TApplication::Dispatch(const std::function<void()>& handler) noexcept
{
    try {
        handler();
        focusAfterError_ = nullptr;
    } catch (const std::exception& error) {
        HandleException(error);
    } catch (...) {
        HandleException(Exception("An unknown error occurred."));
    }
}

void TApplication::Dispatch(const TNotifyEvent& event, TObject* sender) noexcept
{
    if (!event) return;
    auto* widget = qobject_cast<QWidget*>(sender);
    QWidget* const outer = reportingFor_;
    reportingFor_ = widget != nullptr ? widget->window() : outer;
    Dispatch([&] { event(sender); });
    reportingFor_ = outer;
}

void TApplication::FocusAfterError(QWidget* control) { focusAfterError_ = control; }

void TApplication::HandleException(const std::exception& error) noexcept
{
    const QPointer<QWidget> focus = std::exchange(focusAfterError_, nullptr);
    try {
        if (OnException)
            OnException(error);
        else
            ShowException(error);
    } catch (...) {
        // Nothing is left to report with; the event loop must carry on.
    }
    if (focus != nullptr && focus->isVisible()) {
        // Given to the control's window too, where it comes back to once the
        // error box has gone.
        focus->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(focus.data())) edit->selectAll();
    }
}

void TApplication::DestroyComponents()
{
    while (!forms_.empty()) forms_.pop_back();
}

void TApplication::Reset()
{
    DestroyComponents();
    terminated_ = false;
}
