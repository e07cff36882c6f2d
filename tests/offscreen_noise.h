#pragma once
// The offscreen platform, on which the window tests run, has no window
// system to pass some requests on to, and answers each such request with the
// same warning: raising a window, passing its size hints on, grabbing the
// keyboard. A run of the window tests gathers hundreds of them, and a failing
// check's own lines get lost among them. LeaveOutNoise keeps exactly those
// messages, and only on that platform, out of the test log; every other
// message reaches QtTest as before.

#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>

namespace offscreen {

// The warnings of a platform that does without a window system, word for word.
inline bool IsNoise(QtMsgType type, const QString& message)
{
    static const QStringList noise = {
        QStringLiteral("This plugin does not support propagateSizeHints()"),
        QStringLiteral("This plugin does not support raise()"),
        QStringLiteral("This plugin does not support lower()"),
        QStringLiteral("This plugin does not support setParent!"),
        QStringLiteral("This plugin does not support setting window opacity"),
        QStringLiteral("This plugin does not support setting window masks"),
        QStringLiteral("This plugin does not support grabbing the keyboard"),
        QStringLiteral("This plugin does not support grabbing the mouse"),
        QStringLiteral("This plugin does not support QCursor::setPos(); emulating movement within the application."),
    };
    return type == QtWarningMsg && noise.contains(message);
}

// The handler the messages go on to: QtTest's, once its log has started.
inline QtMessageHandler& NextHandler()
{
    static QtMessageHandler next = nullptr;
    return next;
}

inline void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (IsNoise(type, message)) return;
    if (NextHandler() != nullptr)
        NextHandler()(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// Call once the application exists and QtTest has started its log (from
// initTestCase, init or a test function); calling it again changes nothing.
inline void LeaveOutNoise()
{
    static bool installed = false;
    if (installed || QGuiApplication::platformName() != QLatin1String("offscreen")) return;
    installed = true;
    NextHandler() = qInstallMessageHandler(Filter);
}

}  // namespace offscreen
