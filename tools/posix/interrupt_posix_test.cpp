/*
 * For SIGINT and SIGTERM, a death-test child checks that the signal is only noted (exit 3 or 4
 * mark a flag set too early or never), then that endAsInterrupted kills it by that same signal.
 */
#include <signal.h>

#include <gtest/gtest.h>

#include "tools/interrupt.hpp"

namespace karvelo {
namespace {

TEST(Interrupts, AreNotedAndEndTheProcessOnlyWhenAsked) {
    for (const int signal : {SIGINT, SIGTERM}) {
        EXPECT_EXIT(
            {
                catchInterrupts();
                if (interrupted()) _exit(3);
                raise(signal);
                // Still running: the signal was only noted.
                if (!interrupted()) _exit(4);
                endAsInterrupted();
            },
            ::testing::KilledBySignal(signal), "")
            << signal;
    }
}

}  // namespace
}  // namespace karvelo
