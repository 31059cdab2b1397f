#pragma once

// Every command handler of the windows runs inside one wrapper: an error that the
// command throws is shown in an error box and never leaves the slot, and the window
// is then redrawn from the application's state, so that it shows what is stored
// rather than what the command left half done.

#include <QObject>
#include <functional>

// Runs command; an exception it throws is shown in an error box, and redraw (if any) runs.
void RunCommand(const std::function<void()>& command, const std::function<void()>& redraw = {});

// Connects signal to a handler of receiver that runs inside RunCommand; redraw is a
// member of receiver (or nullptr) run after the handler failed.
template <typename Sender, typename Signal, typename Receiver>
QMetaObject::Connection ConnectCommand(Sender* sender, Signal signal, Receiver* receiver,
                                       void (Receiver::*handler)(),
                                       void (Receiver::*redraw)() = nullptr) {
  return QObject::connect(sender, signal, receiver, [receiver, handler, redraw] {
    RunCommand([receiver, handler] { (receiver->*handler)(); },
               redraw != nullptr
                   ? std::function<void()>([receiver, redraw] { (receiver->*redraw)(); })
                   : std::function<void()>());
  });
}
