#include "vcl/forms.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QDynamicPropertyChangeEvent>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QWindow>
#include <QtMath>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "vcl/sysutils.h"

#ifdef FRACTION_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif
#ifdef FRACTION_SESSION_BUS
#include <QDBusConnection>
#endif

namespace {

TApplication applicationObject;

// The button face of the classic light palette; Qt derives the rest (black
// text, white edit boxes, lighter and darker shades) from it.
const QColor kClassicButtonFace(239, 239, 239);

// What a screen reader is told of a form: a window (not a plain panel), with
// the controls marked Decorative left out.
class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(QWidget* form) : QAccessibleWidget(form, QAccessible::Window) {}

    int childCount() const override { return static_cast<int>(Read().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> read = Read();
        return index >= 0 && index < read.size() ? QAccessible::queryAccessibleInterface(read.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child != nullptr ? static_cast<int>(Read().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }

private:
    QList<QWidget*> Read() const
    {
        QList<QWidget*> read;
        for (QObject* object : widget()->children()) {
            auto* control = qobject_cast<QWidget*>(object);
            if (control != nullptr && !control->isWindow() && !control->property("Decorative").toBool())
                read.append(control);
        }
        return read;
    }
};

QAccessibleInterface* FormAccessibleFactory(const QString& /*className*/, QObject* object)
{
    auto* form = qobject_cast<TForm*>(object);
    return form != nullptr ? new FormAccessible(form) : nullptr;
}

// Qt tries a family itself before its substitutes, so a system that has the
// real face draws it.
void InstallFontStandIns(const TProgramInfo& program)
{
    for (const auto& [family, standIn] : program.fontStandIns)
        QFont::insertSubstitution(QString::fromStdString(family), QString::fromStdString(standIn));
}

// Reads the picture at `path` (a Qt resource) in `format`, by default the
// one its suffix names, and on a denser screen also the picture drawn for
// it beside it, PATH@2x for twice the density and so on (before the suffix,
// as in notebook@2x.xpm). Told the format, Qt reads it straight away; told
// nothing, it first loads every picture plugin it has to ask each whether
// it reads the file.
QIcon ReadIcon(const QString& path, QByteArray format = {})
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    const bool suffixed = dot > path.lastIndexOf(QLatin1Char('/'));
    if (format.isEmpty() && suffixed) format = path.mid(dot + 1).toLower().toLatin1();
    QIcon icon;
    const auto add = [&](const QString& file) {
        QImageReader reader(file, format);
        reader.setAutoDetectImageFormat(false);
        QImage picture;
        if (!reader.read(&picture)) return false;
        icon.addPixmap(QPixmap::fromImage(std::move(picture)));
        return true;
    };
    // A picture Qt does not read by itself is left to its plugins.
    if (format.isEmpty() || !add(path)) return QIcon(path);
    for (int times = qCeil(qApp->devicePixelRatio()); times >= 2; --times) {
        QString dense = path;
        dense.insert(suffixed ? dot : path.size(), QStringLiteral("@%1x").arg(times));
        if (QFile::exists(dense)) {
            add(dense);
            break;
        }
    }
    return icon;
}

// Without a display Qt would abort with a message about platform plugins;
// say plainly what is missing instead.
void RequireGraphicalSession(const TProgramInfo& program)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS) && !defined(Q_OS_ANDROID)
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    if (set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY")) return;
    std::fprintf(stderr, "%s: no graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set).\n%s",
                 program.name.c_str(), program.noDisplayHint.c_str());
    std::exit(1);
#else
    static_cast<void>(program);
#endif
}

// While the toolkit starts: Qt ends the process with a fatal message about
// platform plugins when it cannot open the display it was given. Say plainly
// which display could not be opened, and end with 1, instead. Other messages
// are held back until the start is known to have worked, so that the
// plugins' own complaints do not come before the plain one.
struct StartWatch {
    const TProgramInfo* program = nullptr;
    QtMessageHandler previous = nullptr;
    std::vector<std::tuple<QtMsgType, std::string, QString>> held;  // type, category, text
};
StartWatch startWatch;

// Ends the watch: Qt's own handler again, and the messages held until now.
void EndWatch()
{
    qInstallMessageHandler(startWatch.previous);
    for (const auto& [type, category, text] : startWatch.held)
        qt_message_output(type, QMessageLogContext(nullptr, 0, nullptr, category.c_str()), text);
    startWatch = {};
}

void WatchStart(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        startWatch.held.emplace_back(type, context.category != nullptr ? context.category : "", message);
        return;
    }
    if (!message.contains(QLatin1String("platform plugin"))) {
        // Some other fault: Qt's own words, and what came before them.
        EndWatch();
        qt_message_output(type, context, message);
        return;
    }
    std::string named;
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') continue;
        if (!named.empty()) named += " or ";
        named += std::string(variable) + " (\"" + value + "\")";
    }
    std::fprintf(stderr, "%s: cannot open the display named in %s: no display server answers there.\n",
                 startWatch.program->name.c_str(), named.empty() ? "the environment" : named.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

TApplication* Application = &applicationObject;

// ---------------------------------------------------------------- layout properties

namespace {

// "bold italic 24px "Family"": every part but the size and family may be left out.
QFont LayoutFont(const QString& described)
{
    QFont font;
    font.setBold(false);
    font.setItalic(false);
    QString family;
    const QStringList words = described.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words.at(i);
        if (word == QLatin1String("bold")) {
            font.setBold(true);
        } else if (word == QLatin1String("italic")) {
            font.setItalic(true);
        } else if (word.endsWith(QLatin1String("px")) && word.chopped(2).toInt() > 0) {
            font.setPixelSize(word.chopped(2).toInt());
        } else {
            family = words.mid(i).join(QLatin1Char(' '));
            break;
        }
    }
    if (family.startsWith(QLatin1Char('"')) && family.endsWith(QLatin1Char('"')) && family.size() >= 2)
        family = family.mid(1, family.size() - 2);
    font.setFamilies({Application->DrawnFamily(family)});
    return font;
}

void SetColour(QWidget* widget, QPalette::ColorRole role, const QString& colour)
{
    QPalette palette = widget->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, role, QColor(colour));
    widget->setPalette(palette);
}

}  // namespace

bool PolishLater(const QWidget* widget, const QEvent* event)
{
    return event->type() == QEvent::PolishRequest && !widget->window()->isVisible();
}

void ApplyLayoutProperty(QWidget* widget, QEvent* event)
{
    if (event->type() != QEvent::DynamicPropertyChange) return;
    const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName();
    const QString value = widget->property(name.constData()).toString();
    if (name == "Font") {
        widget->setFont(LayoutFont(value));
    } else if (name == "Color") {
        SetColour(widget, widget->foregroundRole(), value);
    } else if (name == "Background") {
        SetColour(widget, widget->backgroundRole(), value);
        widget->setAutoFillBackground(true);
    } else if (name == "Icon") {
        if (widget->isWindow())
            widget->setWindowIcon(ReadIcon(value));
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setIcon(ReadIcon(value));
    }
}

// ---------------------------------------------------------------- TForm

TForm::TForm(QWidget* parent) : QWidget(parent) {}

TForm::~TForm() = default;

int TForm::Left() const { return x(); }
int TForm::Top() const { return y(); }
void TForm::SetLeft(int left) { move(left, y()); }
void TForm::SetTop(int top) { move(x(), top); }
void TForm::Show()
{
    if (keepAbove_) StayAbove(Application->OwnerForBox());
    // A window shown again comes to the front; the first showing needs no help.
    const bool again = shownBefore_;
    shownBefore_ = true;
    show();
    if (again) raise();
    if (!keepAbove_) Application->FormShown(this);
}

void TForm::StayAbove(TForm* owner)
{
    if (owner == nullptr || owner == this || owner == above_) return;
    above_ = owner;
    winId();  // both need their native windows to be related
    owner->winId();
    windowHandle()->setTransientParent(owner->windowHandle());
    // The window system learns of the new owner when the box is mapped.
    if (isVisible()) {
        hide();
        show();
    }
}
void TForm::Hide() { hide(); }

void TForm::ApplyBorderStyle()
{
    const QString border = property("BorderStyle").toString();
    const bool tool = border == QLatin1String("bsToolWindow") || border == QLatin1String("bsSizeToolWin");
    Qt::WindowFlags flags = Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;
    if (tool)
        flags |= Qt::Tool;
    else
        flags |= Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint;
    setWindowFlags(flags);
    frameApplied_ = true;
}

bool TForm::event(QEvent* event)
{
    // The layout gives the frame before any control exists. Changing a
    // window's flags later makes Qt work through every control again, so the
    // frame is set at once.
    if (event->type() == QEvent::DynamicPropertyChange) {
        const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName();
        if (name == "BorderStyle") ApplyBorderStyle();
        if (name == "Font" && !loaded_) return QWidget::event(event);  // see Loaded
    }
    ApplyLayoutProperty(this, event);
    if (PolishLater(this, event)) return true;
    return QWidget::event(event);
}

void TForm::Loaded()
{
    // The form takes its own font once its controls exist rather than when
    // the layout names it: a line edit lays out its empty text as it is made,
    // in the font it inherits then, and a form's font that no control draws
    // would cost loading a face for that alone. Qt passes the font on to the
    // controls that name none of their own.
    loaded_ = true;
    if (const QVariant font = property("Font"); font.isValid()) setFont(LayoutFont(font.toString()));
    if (!frameApplied_) ApplyBorderStyle();
    if (property("BorderStyle").toString() == QLatin1String("bsToolWindow")) setFixedSize(size());
    visibleAtCreation_ = property("Visible").toBool();
    keepAbove_ = property("KeepAbove").toBool();
    // The layout fixes this form's background, so the colours drawn on it
    // are fixed too: the controls take the classic palette from the form.
    if (palette().isBrushSet(QPalette::Active, QPalette::Window)) {
        UseClassicPalette(this);
        // The controls take their frames' shades from the classic window
        // colour, not from the form's own.
        for (QWidget* control : findChildren<QWidget*>()) {
            if (control->isWindow() || control->palette().isBrushSet(QPalette::Active, QPalette::Window)) continue;
            QPalette shades = control->palette();
            shades.setColor(QPalette::Window, kClassicButtonFace);
            control->setPalette(shades);
        }
    }
    // A hidden form settles its label sizes when it is first shown, which
    // keeps start-up short.
    if (visibleAtCreation_) ensurePolished();
}

void TForm::UseClassicPalette(QWidget* widget)
{
    const QPalette classic(kClassicButtonFace);
    QPalette fixed = widget->palette();
    // Role by role, keeping what the layout set itself (the form's window
    // colour): only a role set so counts as the form's own rather than
    // inherited from the desktop's palette, and so reaches its controls.
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = static_cast<QPalette::ColorGroup>(group);
            const auto r = static_cast<QPalette::ColorRole>(role);
            if (!fixed.isBrushSet(g, r)) fixed.setBrush(g, r, classic.brush(g, r));
        }
    }
    widget->setPalette(fixed);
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
    for (auto& owned : forms_) static_cast<void>(owned.form.release());
    static_cast<void>(ownApplication_.release());
}

void TApplication::Initialize(const TProgramInfo& program)
{
    if (QCoreApplication::instance() == nullptr) {
        RequireGraphicalSession(program);
        // The toolkit gets the program's name only; the user's arguments are
        // not the toolkit's to read. QApplication keeps these for its lifetime.
        static std::string name;
        static int argc = 1;
        static char* argv[] = {nullptr, nullptr};
        name = program.name;
        argv[0] = name.data();
        startWatch.program = &program;
        startWatch.previous = qInstallMessageHandler(WatchStart);
        {
#ifdef FRACTION_FONTCONFIG
            // Qt reads the system's font configuration (its files and the
            // font caches) when the first window asks for a font. That takes
            // about as long as connecting to the display, so a second thread
            // reads it meanwhile, and the toolkit finds it read.
            const std::jthread fontConfiguration([] { FcInit(); });
#endif
            ownApplication_ = std::make_unique<QApplication>(argc, argv);
        }
        EndWatch();
        ConnectSessionBusMeanwhile();
    }
    // The main form decides when the program ends, not the last visible window.
    QApplication::setQuitOnLastWindowClosed(false);
    static const bool accessible = [] {
        QAccessible::installFactory(FormAccessibleFactory);
        return true;
    }();
    static_cast<void>(accessible);
    InstallFontStandIns(program);
    fontStandIns_ = program.fontStandIns;
    drawnFamilies_.clear();
    installedFamilies_.clear();
    if (!program.desktopFileName.empty())
        QGuiApplication::setDesktopFileName(QString::fromStdString(program.desktopFileName));
    if (!program.icon.empty())
        QApplication::setWindowIcon(
            ReadIcon(QString::fromStdString(program.icon), QByteArray::fromStdString(program.iconFormat)));
}

QString TApplication::DrawnFamily(const QString& family)
{
    for (const auto& [named, drawn] : drawnFamilies_)
        if (named == family) return drawn;
    // Asking Qt for a family the system lacks makes it search every installed
    // font for the nearest one, for each style and size; naming the stand-in
    // straight away skips that search.
    // The installed families, as listed: asking about each by name instead
    // would have fontconfig resolve it as an alias, at a cost every time.
    if (installedFamilies_.isEmpty()) installedFamilies_ = QFontDatabase::families();
    QString drawn = family;
    if (!installedFamilies_.contains(family, Qt::CaseInsensitive)) {
        for (const auto& [named, standIn] : fontStandIns_)
            if (QString::fromStdString(named) == family) drawn = QString::fromStdString(standIn);
    }
    drawnFamilies_.emplace_back(family, drawn);
    return drawn;
}

TForm* TApplication::Own(std::unique_ptr<TForm> form, std::function<void()> forget)
{
    TForm* owned = form.get();
    forms_.push_back({std::move(form), std::move(forget)});
    if (mainForm_ == nullptr) mainForm_ = owned;
    return owned;
}

void TApplication::Start(TForm* form)
{
    form->Loaded();
    Dispatch(form->OnCreate, form);
    if (form->VisibleAtCreation()) form->Show();
}

void TApplication::FormShown(TForm* shown)
{
    lastShown_ = shown;
    for (const OwnedForm& owned : forms_)
        if (owned.form->KeepAbove() && owned.form->isVisible()) owned.form->StayAbove(shown);
}

TForm* TApplication::OwnerForBox() const
{
    if (lastShown_ != nullptr && lastShown_->isVisible()) return lastShown_;
    return mainForm_;
}

void TApplication::ConnectSessionBusMeanwhile()
{
#ifdef FRACTION_SESSION_BUS
    // On X11 and Wayland, Qt's accessibility bridge connects to the session
    // bus when the first control reports a change, and the main thread waits
    // for that connection: a while where the bus must first be started. A
    // second thread connects while the main thread builds the windows, and
    // the bridge finds the connection made.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")))
        sessionBus_ = std::jthread([] { QDBusConnection::sessionBus(); });
#endif
}

void TApplication::Run()
{
    if (mainForm_ == nullptr || terminated_) return;
    QApplication::exec();
    if (ownApplication_) {
        DestroyComponents();
        if (sessionBus_.joinable()) sessionBus_.join();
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
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(Title), message, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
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
    if (!event) return;
    auto* widget = qobject_cast<QWidget*>(sender);
    QWidget* const outer = reportingFor_;
    reportingFor_ = widget != nullptr ? widget->window() : outer;
    Dispatch([&] { event(sender); });
    reportingFor_ = outer;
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
    mainForm_ = nullptr;
    lastShown_ = nullptr;
    while (!forms_.empty()) {
        OwnedForm last = std::move(forms_.back());
        forms_.pop_back();
        if (last.forget) last.forget();
    }
}

void TApplication::Reset()
{
    DestroyComponents();
    terminated_ = false;
}
