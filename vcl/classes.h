#pragma once
// The event types of the windowing layer: who raised an event, and the
// handler a form binds to it.

#include <QObject>

#include <functional>

using TObject = QObject;
using TNotifyEvent = std::function<void(TObject* Sender)>;
