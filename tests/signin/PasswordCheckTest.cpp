/*
 * Runs passwordAccepted over pairs of stored and typed passwords: A to Z match in either case, and
 * everything else must be equal.
 */
#include "signin/PasswordCheck.h"

#include <gtest/gtest.h>

using solbargo::passwordAccepted;

TEST(PasswordCheck, LettersAToZInEitherCaseOnly)
{
    const struct {
        const char *stored;
        const char *typed;
        bool accepted;
    } cases[] = {
        {"Secret42", "Secret42", true},
        {"Secret42", "sECRET42", true},
        {"SECRET", "secret", true},
        {"", "", true},
        {"été", "ÉTÉ", false}, // accented letters keep their case
        {"été", "éTé", true},
        {"Secret42", "Secret4", false},
        {"Secret42", "Secret42 ", false}, // nothing is trimmed
        {"Secret42", "", false},
        {"", "x", false},
        {"Secret42", "Xecret42", false},
        {"Secret42", "Secret43", false},
    };
    // fromUtf8 makes each accented letter one character, so the check sees letters and not their
    // separate bytes.
    for (const auto &c : cases)
        EXPECT_EQ(passwordAccepted(QString::fromUtf8(c.stored), QString::fromUtf8(c.typed)), c.accepted)
            << c.stored << " / " << c.typed;
}
