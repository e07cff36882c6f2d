#pragma once
// The calculator's three windows as a test meets them: started as the
// program starts them, their controls found by name.

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QWidget>
#include <QtTest>

#include <exception>
#include <string>
#include <vector>

#include "tests/offscreen_noise.h"
#include "ui/AboutMe.h"
#include "ui/ExitForm.h"
#include "ui/prog6.h"
#include "ui/program.h"
#include "vcl/forms.h"

namespace fixture {

// Prepares the application as the program does; once per test program.
// The offscreen platform's warnings about what it cannot do stay out of the
// test log.
inline void Initialize()
{
    offscreen::LeaveOutNoise();
    Application->Title = "Fraction Calculator";
    Application->Initialize(FractionCalculatorProgram());
}

// The three windows, made as the program makes them.
inline void StartWindows() { CreateFractionCalculatorForms(); }

// For one test: the application prepared and the three windows started, the
// errors it would have shown in a box kept in `shown` instead (emptied first).
inline void StartWindowsKeepingErrors(std::vector<std::string>& shown)
{
    Initialize();
    shown.clear();
    Application->OnException = [&shown](const std::exception& e) { shown.emplace_back(e.what()); };
    StartWindows();
}

// Ends what StartWindowsKeepingErrors began: the windows gone, errors shown
// in a box again.
inline void EndWindowsKeepingErrors()
{
    Application->Reset();
    Application->OnException = nullptr;
}

inline QList<TForm*> Forms() { return {FractionForm.data(), AboutAuthor.data(), ExitBox.data()}; }

// The window called `name`; a missing one ends the test program.
inline TForm* Form(const QString& name)
{
    for (TForm* form : Forms())
        if (form != nullptr && form->objectName() == name) return form;
    qFatal("no window %s", qPrintable(name));
    return nullptr;
}

// The control of `form` with that name; a missing one ends the test program.
template <class Control = QWidget>
Control* Find(QWidget* form, const QString& name)
{
    auto* control = form->findChild<Control*>(name);
    if (control == nullptr) qFatal("no control %s in %s", qPrintable(name), qPrintable(form->objectName()));
    return control;
}

// The caption of the label that names the control of `form` called `name`.
inline QString CaptionOf(QWidget* form, const QString& name)
{
    const QWidget* control = Find(form, name);
    for (const QLabel* label : form->findChildren<QLabel*>())
        if (label->buddy() == control) return label->text();
    qFatal("no label names %s in %s", qPrintable(name), qPrintable(form->objectName()));
    return {};
}

// A click on the button of `form` with that name, as the mouse gives it.
inline void Click(QWidget* form, const QString& name)
{
    QTest::mouseClick(Find<QPushButton>(form, name), Qt::LeftButton);
}

// The forms on screen, by name, in the order the program makes them.
inline QString VisibleWindows()
{
    QStringList visible;
    for (TForm* form : Forms())
        if (form->isVisible()) visible << form->objectName();
    return visible.join(QLatin1Char(','));
}

}  // namespace fixture
