#pragma once

#include <QMetaType>
#include <QString>

#include <exception>

namespace solbargo {

// What a failure tells the user: a short French sentence that says what to do, and the
// technical text (a library's own words among them) kept apart for a "Détails" part.
struct Failure {
    QString text;
    QString details;
};

Failure describeFailure(std::exception_ptr error);

// Whether the failure is one of reaching the server (refused, not found, silent, cut off),
// as opposed to a reply that came and was wrong.
bool isUnreachable(std::exception_ptr error);

} // namespace solbargo

Q_DECLARE_METATYPE(solbargo::Failure)
