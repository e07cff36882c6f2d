#include "vcl/forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

#include "vcl/sysutils.h"

namespace {

TApplication applicationObject;

// Faces the layouts name that a Linux desktop seldom has, and the free faces
// drawn in their place (installed with the program's fonts).
struct StandIn {
    const char* family;
    const char* standIn;
};
constexpr StandIn kStandIns[] = {
    {"MS Sans Serif", "Liberation Sans"},  // same metrics
    {"Times New Roman", "Liberation Serif"},  // same metrics
    {"Verdana", "DejaVu Sans"},
    {"Fixedsys", "DejaVu Sans Mono"},  // drawn bold by the layouts, as the bitmap face is heavy
    {"Technical", "Routed Gothic Narrow Half Italic"},  // drafting lettering
    {"BinnerD", "League Spartan"},  // display face of nearly the same widths
};

// Qt tries a family itself before its substitutes, so a system that has the
// real face draws it.
void InstallFontStandIns()
{
    for (const StandIn& s : kStandIns)
        QFont::insertSubstitution(QString::fromLatin1(s.family), QString::fromLatin1(s.standIn));
}

// Without a display Qt would abort with a message about platform plugins;
// say plainly what is missing instead.
void RequireGraphicalSession()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS) && !defined(Q_OS_ANDROID)
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    if (set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY")) return;
    std::fputs("fraction-calculator: no graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
               "The calculator shows its windows on a desktop; to try it without one, run it under\n"
               "xvfb-run, for example: xvfb-run -a build/app/fraction-calculator\n",
               stderr);
    std::exit(1);
#endif
}

}  // namespace

TApplication* Application = &applicationObject;

// ---------------------------------------------------------------- TForm

TForm::TForm(QWidget* parent) : QWidget(parent) {}

TForm::~TForm() = default;

int TForm::Left() const { return x(); }
int TForm::Top() const { return y(); }
void TForm::SetLeft(int left) { move(left, y()); }
void TForm::SetTop(int top) { move(x(), top); }
void TForm::Show()
{
    // A window shown again comes to the front; the first showing needs no help.
    const bool again = shownBefore_;
    shownBefore_ = true;
    show();
    if (again) raise();
}
void TForm::Hide() { hide(); }
bool TForm::Visible() const { return isVisible(); }

void TForm::Loaded()
{
    const QString border = property("BorderStyle").toString();
    const bool tool = border == QLatin1String("bsToolWindow") || border == QLatin1String("bsSizeToolWin");
    Qt::WindowFlags flags = Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;
    if (tool)
        flags |= Qt::Tool;
    else
        flags |= Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint;
    setWindowFlags(flags);
    if (border == QLatin1String("bsToolWindow")) setFixedSize(size());
    visibleAtCreation_ = property("Visible").toBool();
    // A hidden form settles its style sheets (fonts, colours, label sizes)
    // when it is first shown, which keeps start-up short.
    if (visibleAtCreation_) ensurePolished();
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
    for (auto& form : forms_) static_cast<void>(form.release());
    static_cast<void>(ownApplication_.release());
}

void TApplication::Initialize()
{
    if (QCoreApplication::instance() == nullptr) {
        RequireGraphicalSession();
        // The toolkit gets the program's name only; the user's arguments are
        // not the toolkit's to read.
        static int argc = 1;
        static char name[] = "fraction-calculator";
        static char* argv[] = {name, nullptr};
        ownApplication_ = std::make_unique<QApplication>(argc, argv);
    }
    // The main form decides when the program ends, not the last visible window.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallFontStandIns();
    if (QFile::exists(QStringLiteral(":/MAINICON"))) QApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
}

void TApplication::Adopt(std::unique_ptr<TForm> form)
{
    TForm* created = form.get();
    forms_.push_back(std::move(form));
    if (mainForm_ == nullptr) mainForm_ = created;
    created->Loaded();
    if (created->OnCreate) created->OnCreate(created);
    if (created->VisibleAtCreation()) created->Show();
}

void TApplication::Run()
{
    if (mainForm_ == nullptr || terminated_) return;
    QApplication::exec();
    if (ownApplication_) {
        DestroyComponents();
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
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(Title), QString::fromUtf8(error.what()),
                    QMessageBox::Ok);
    box.exec();
}

void TApplication::Dispatch(const std::function<void()>& handler) noexcept
{
    try {
        handler();
    } catch (const std::exception& error) {
        HandleException(error);
    } catch (...) {
        HandleException(Exception("An unknown error occurred."));
    }
}

void TApplication::Dispatch(const TNotifyEvent& event, TObject* sender) noexcept
{
    if (event) Dispatch([&] { event(sender); });
}

void TApplication::HandleException(const std::exception& error) noexcept
{
    try {
        if (OnException)
            OnException(error);
        else
            ShowException(error);
    } catch (...) {
        // Nothing is left to report with; the event loop must carry on.
    }
}

void TApplication::DestroyComponents()
{
    while (!forms_.empty()) forms_.pop_back();
    mainForm_ = nullptr;
    terminated_ = false;
}
