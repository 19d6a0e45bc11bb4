#pragma once

#include "app/GuardedConnection.h"
#include "app/Page.h"
#include "app/dialogs/MessageDialogs.h"
#include "server/wire/Failure.h"

#include <functional>

namespace solbargo {

// What the window gives those who wire its pages: moving between pages, and telling the user.
// Handlers connected through on() have whatever they throw shown as an error; it never
// reaches Qt's event loop.
class Shell {
public:
    virtual ~Shell() = default;

    virtual Page currentPage() const = 0;
    virtual void showPage(Page page) = 0;
    // Slides to the page, then runs `then` (at once when the slide is refused).
    virtual void slideTo(Page page, std::function<void()> then = {}) = 0;
    virtual MessageDialogs &dialogs() = 0;
    virtual void showError(const Failure &failure) = 0;

    template <typename Sender, typename Signal, typename Handler>
    void on(QObject *context, Sender *sender, Signal signal, Handler handler)
    {
        connectGuarded(context, sender, signal, std::move(handler),
                       [this](std::exception_ptr error) { showError(describeFailure(error)); });
    }

    // What a flow reports going wrong: the server's own words as a plain message, any other
    // failure as an error.
    template <typename Flow> void showProblemsOf(QObject *context, Flow *flow)
    {
        if constexpr (requires { &Flow::serverErrorReported; })
            on(context, flow, &Flow::serverErrorReported, [this](const QString &text) { dialogs().showMessage(text); });
        if constexpr (requires { &Flow::failed; })
            on(context, flow, &Flow::failed, [this](const Failure &failure) { showError(failure); });
    }
};

} // namespace solbargo
