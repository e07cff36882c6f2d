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
//                "bsToolWindow": close control only, fixed size (no maximise);
//                "bsSizeToolWin": as bsToolWindow, but resizable.
//                Where Qt draws the frame itself (a Wayland compositor that
//                draws none), it offers maximise on every window; a form
//                whose style has none takes a maximise back at once.
//                The style gives the controls of the frame, not the window's
//                type: a box (KeepAbove, stacking.h) is a dialog, every other
//                form a normal window that the taskbar, the pager and the
//                window switcher list, the main form included.
//   Visible      true when the form is shown as soon as it is created.
// and this of its controls:
//   Cancel       on a button: Escape anywhere in the form clicks it.
// Fonts, colours and pictures are layout properties too (graphics.h), as are
// which box stays above which window (stacking.h), where a window opens
// (placement.h) and what a screen reader
// leaves out (accessibility.h).
// A form binds its events to its handlers in its constructor (TForm::Bind).
// The layer raises every bound event, the form's OnCreate and OnClose and the
// controls' OnClick, through TApplication::Dispatch, so that an error raised
// in a handler is shown to the user and never travels through a Qt frame.

#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/classes.h"
#include "vcl/startup.h"

class QApplication;
class QCloseEvent;
class QKeyEvent;
class QWindow;
class TWindowPlacement;
class TWindowStack;

class TForm : public QWidget {
    Q_OBJECT

public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    int Left() const;
    int Top() const;
    void SetLeft(int left);
    void SetTop(int top);
    // Shows the form, or brings it to the front when it is on screen already.
    // A box shows the focus mark on its focused button at once, since Return
    // presses that button.
    void Show();
    void Hide();

    // Runs once the layout is loaded, while the application creates the form.
    TNotifyEvent OnCreate;
    // Runs when the user closes the window with its own close control, before
    // it is hidden. Closing the application's main form ends the program.
    TNotifyEvent OnClose;

    // Applies the layout's font and frame and reads whether the form starts
    // visible; called by TApplication::CreateForm.
    void Loaded();
    bool VisibleAtCreation() const { return visibleAtCreation_; }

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
    void ApplyBorderStyle();
    void KeepFrameState();
    void KeepSizeSteps();

    QPointer<QWindow> frameStateWindow_;
    bool frameApplied_ = false;
    bool visibleAtCreation_ = false;
};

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

    // Prepares the toolkit (StartToolkit) unless a QApplication exists
    // already, narrows the fonts the process draws from (the first time),
    // and installs the program's font stand-ins and application icon.
    void Initialize(const TProgramInfo& program = {});

    // Makes a form and takes ownership of it, stores it in `reference`, runs
    // its OnCreate and shows it when its layout says it is visible. The first
    // form made is the main form. `reference` becomes null when the form is
    // destroyed.
    template <class Form>
    void CreateForm(QPointer<Form>& reference)
    {
        auto form = std::make_unique<Form>();
        reference = form.get();
        Start(Own(std::move(form)));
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
    // Said by a handler about to raise an error about what `control` holds:
    // once the error is shown (its box dismissed), the focus is on `control`,
    // its text selected, so that it can be put right at once. Any other error
    // leaves the focus where it was.
    void FocusAfterError(QWidget* control);
    // Calls a bound event, if any, inside the guard.
    void Dispatch(const TNotifyEvent& event, TObject* sender) noexcept;

    TForm* MainForm() const { return mainForm_; }

    // Destroys every form this object owns, newest first.
    void DestroyComponents();

    // Destroys every form and forgets an earlier Terminate: the application
    // as Initialize left it, so that a process can start its windows afresh
    // (the tests do, once per case).
    void Reset();

private:
    TForm* Own(std::unique_ptr<TForm> form);
    void Start(TForm* form);
    void HandleException(const std::exception& error) noexcept;

    std::unique_ptr<QApplication> ownApplication_;
    std::unique_ptr<TWindowStack> stack_;
    std::unique_ptr<TWindowPlacement> placement_;
    std::vector<std::unique_ptr<TForm>> forms_;
    QPointer<TForm> mainForm_;
    QWidget* reportingFor_ = nullptr;  // the window whose handler is running
    QPointer<QWidget> focusAfterError_;
    bool terminated_ = false;
    bool fontsNarrowed_ = false;  // by the first Initialize
};

extern TApplication* Application;
