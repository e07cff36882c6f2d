#pragma once
// The application object and the window base class of the windowing layer,
// over Qt 6 Widgets.
//
// A form is a top-level window whose layout (controls, geometry, captions,
// fonts, colours, tab order) comes from its Qt Designer file. These dynamic
// properties of the form's own widget in that file are read when the form is
// created:
//   BorderStyle  "bsSizeable" (default): ordinary resizable window with
//                minimise, maximise and close controls;
//                "bsToolWindow": small title bar, close control only, fixed size;
//                "bsSizeToolWin": as bsToolWindow, but resizable.
//   Visible      true when the form is shown as soon as it is created.
//   KeepAbove    true for a box that, while shown, stays above the program's
//                other forms (a confirmation box).
// and these of its controls:
//   Cancel       on a button: Escape anywhere in the form clicks it.
//   Decorative   on any control: left out of what a screen reader reads.
// Fonts and colours, of the form and of its controls, are layout data too:
//   Font         "[bold] [italic] <size>px "<family>"", as in "bold 24px "Technical"";
//                a family the system lacks is drawn in the program's stand-in.
//                A form's font is its controls' unless they name their own.
//   Color        "#rrggbb": the text colour.
//   Background   "#rrggbb": a background of the control's own.
// So are pictures:
//   Icon         the Qt resource path of a form's window icon or of a button's
//                picture, in a format its suffix names ("notebook.xpm"). A
//                picture drawn for a denser screen lies beside it with @2x
//                before the suffix ("notebook@2x.xpm").
// A form whose layout gives its own window colour draws on it with the
// classic light palette (black text, white edit boxes, light buttons)
// whatever the desktop's colour theme, so that its texts stay readable; a
// form without one follows the theme.
// A form binds its events to its handlers in its constructor (TForm::Bind).
// The layer raises every bound event, the form's OnCreate and OnClose and the
// controls' OnClick, through TApplication::Dispatch, so that an error raised
// in a handler is shown to the user and never travels through a Qt frame.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class QApplication;
class QCloseEvent;
class QKeyEvent;

using TObject = QObject;
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TForm : public QWidget {
    Q_OBJECT

public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    int Left() const;
    int Top() const;
    void SetLeft(int left);
    void SetTop(int top);
    void Show();
    void Hide();

    // Runs once the layout is loaded, while the application creates the form.
    TNotifyEvent OnCreate;
    // Runs when the user closes the window with its own close control, before
    // it is hidden. Closing the application's main form ends the program.
    TNotifyEvent OnClose;

    // Applies the layout's frame and reads whether the form starts visible;
    // called by TApplication::CreateForm.
    void Loaded();
    bool VisibleAtCreation() const { return visibleAtCreation_; }
    bool KeepAbove() const { return keepAbove_; }
    // Makes this box stay above `owner` (a desktop keeps a transient window
    // above the one it belongs to).
    void StayAbove(TForm* owner);

protected:
    // Binds one event of this form or of one of its controls to a handler
    // of the derived form.
    template <class Form>
    void Bind(TNotifyEvent& event, void (Form::*handler)(TObject*))
    {
        Form* form = static_cast<Form*>(this);
        event = [form, handler](TObject* sender) { (form->*handler)(sender); };
    }

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static void UseClassicPalette(QWidget* widget);
    void ApplyBorderStyle();

    bool frameApplied_ = false;
    bool loaded_ = false;
    bool visibleAtCreation_ = false;
    bool keepAbove_ = false;
    bool shownBefore_ = false;
    TForm* above_ = nullptr;  // the form this box stays above
};

// What a program tells the layer about itself before the toolkit starts.
struct TProgramInfo {
    // The name the toolkit knows the program by, and the one its messages start with.
    std::string name = "application";
    // Qt resource path of the application icon; empty for none.
    std::string icon;
    // The icon's picture format ("xpm", "png"), for a path without a file
    // suffix: told nothing, Qt loads every picture plugin it has to find one
    // that reads the file.
    std::string iconFormat;
    // The id of the program's desktop entry (its file name without
    // ".desktop"), by which a desktop matches the windows to their launcher.
    std::string desktopFileName;
    // Font families the layouts name, each with the family drawn in its place
    // where a system lacks it. A system that has the named family draws it.
    std::vector<std::pair<std::string, std::string>> fontStandIns;
    // Printed after the layer's own line when there is no graphical session.
    std::string noDisplayHint;
};

// Applies one of the layout properties above (Font, Color, Background, Icon) to
// `widget` when `event` reports that it was set; the forms and controls of
// the layer call it from their event handlers.
void ApplyLayoutProperty(QWidget* widget, QEvent* event);

// Whether `event` is Qt's request, sent to every widget once the event loop
// starts, to settle a widget of a window that is not on screen; the forms and
// controls of the layer ignore it, because showing the window settles it
// anyway, and measuring the texts of windows no one sees yet only delays the
// first one.
bool PolishLater(const QWidget* widget, const QEvent* event);

class TApplication {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Title of the application: the caption of its error boxes.
    std::string Title;

    // When set, errors raised in handlers go here instead of to ShowException;
    // tests use it to see what would have been shown.
    std::function<void(const std::exception&)> OnException;

    // Prepares the toolkit: given only the program's name, never the user's
    // arguments; reuses a QApplication that already exists. Installs the
    // program's font stand-ins and application icon. Ends the process with a
    // message when there is no graphical session to show windows on.
    void Initialize(const TProgramInfo& program = {});

    // Makes a form and takes ownership of it, stores it in `reference`, runs
    // its OnCreate and shows it when its layout says it is visible. The first
    // form made is the main form. `reference` is set back to null when the
    // form is destroyed.
    template <class Form>
    void CreateForm(Form*& reference)
    {
        Form* form = static_cast<Form*>(Own(std::make_unique<Form>(), [&reference] { reference = nullptr; }));
        reference = form;
        Start(form);
    }

    // Runs the event loop until Terminate or until the main form is closed.
    // When this object made the toolkit, the forms and the toolkit are
    // destroyed once the loop ends.
    void Run();
    // Asks the event loop to end after the current event.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // A modal error box: critical icon, the message as plain text, Title as
    // caption. It belongs to the form whose handler raised the error (no
    // taskbar entry of its own, centred on that form), or to the active one.
    void ShowException(const std::exception& error);

    // Calls `handler` inside the guard: an error raised there goes to
    // OnException or ShowException, and the call returns normally.
    void Dispatch(const std::function<void()>& handler) noexcept;
    // Calls a bound event, if any, inside the guard.
    void Dispatch(const TNotifyEvent& event, TObject* sender) noexcept;

    TForm* MainForm() const { return mainForm_; }

    // The family to draw a layout's font family in: the family itself where
    // the system has it, else the program's stand-in for it.
    QString DrawnFamily(const QString& family);

    // Called by TForm::Show: keeps every shown KeepAbove box above `shown`.
    void FormShown(TForm* shown);
    // The form a KeepAbove box shown now belongs to: the one shown last that
    // is still on screen, or the main form.
    TForm* OwnerForBox() const;

    // Destroys every form this object owns, newest first, and sets each
    // form's reference back to null.
    void DestroyComponents();

    // Destroys every form and forgets an earlier Terminate: the application
    // as Initialize left it, so that a process can start its windows afresh
    // (the tests do, once per case).
    void Reset();

private:
    struct OwnedForm {
        std::unique_ptr<TForm> form;
        std::function<void()> forget;  // clears the reference CreateForm set
    };

    TForm* Own(std::unique_ptr<TForm> form, std::function<void()> forget);
    void Start(TForm* form);
    void ConnectSessionBusMeanwhile();
    void HandleException(const std::exception& error) noexcept;

    std::unique_ptr<QApplication> ownApplication_;
    // Ends before the application above, which it connects through.
    std::jthread sessionBus_;
    std::vector<std::pair<std::string, std::string>> fontStandIns_;
    std::vector<std::pair<QString, QString>> drawnFamilies_;  // looked up already
    QStringList installedFamilies_;
    std::vector<OwnedForm> forms_;
    TForm* mainForm_ = nullptr;
    TForm* lastShown_ = nullptr;
    QWidget* reportingFor_ = nullptr;  // the window whose handler is running
    bool terminated_ = false;
};

extern TApplication* Application;
