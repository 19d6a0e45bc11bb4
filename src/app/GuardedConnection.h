#pragma once

#include <QObject>

#include <exception>
#include <utility>

namespace solbargo {

// Connects `handler` to the signal for as long as `context` lives. Whatever the handler
// throws goes to `onError` on the spot and never reaches Qt's event loop: a failing handler
// shows its error and the application goes on.
template <typename Sender, typename Signal, typename Handler, typename OnError>
QMetaObject::Connection connectGuarded(QObject *context, Sender *sender, Signal signal, Handler handler,
                                       OnError onError)
{
    return QObject::connect(sender, signal, context,
                            [handler = std::move(handler), onError = std::move(onError)](auto &&...arguments) {
                                try {
                                    handler(std::forward<decltype(arguments)>(arguments)...);
                                } catch (...) {
                                    onError(std::current_exception());
                                }
                            });
}

} // namespace solbargo
