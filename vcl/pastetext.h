#pragma once
// The text a paste brings, read without the window waiting for it.
//
// Under X11 the clipboard's text, and the selection's, belong to the program
// that holds them, which sends them when asked; Qt asks and waits for the
// answer with the whole window stopped, up to five seconds, and an owner
// that sends a megabyte slowly stops it for as long as the transfer lasts.
// Here, where another program holds the text, it is asked for on a
// connection and a thread of its own, and the window answers meanwhile. An
// owner that sends nothing within kPatience of a request (it hangs, or it
// has gone) gives no text. Where the program holds the text itself, and on
// other window systems, Qt's own text is given at once.

#include <QClipboard>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

namespace pastetext {

// How long an owner may keep the program waiting between two of its
// answers: Qt's own bound.
inline constexpr std::chrono::milliseconds kPatience{5000};

// Calls `done` on the main thread with the text of `mode`, empty where its
// owner gives none, once it has come whole; at once where nothing need be
// waited for. Nothing is called once `receiver` is gone.
void Read(QClipboard::Mode mode, QObject* receiver, std::function<void(const QString& text)> done);

}  // namespace pastetext
