/*
 * Records SIGINT, SIGTERM or SIGHUP in a flag that the handler only sets, so the converter polls
 * it between chunks; endAsInterrupted later restores that signal's default action and raises it,
 * so the process ends as the interrupt would have ended it.
 */
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>

#include "tools/interrupt.hpp"

namespace karvelo {
namespace {

volatile sig_atomic_t caught = 0;

void note(int signal) {
    caught = signal;
}

}  // namespace

void catchInterrupts() {
    struct sigaction action {};
    action.sa_handler = note;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocking read returns early, so the interrupt is seen soon.
    action.sa_flags = 0;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool interrupted() {
    return caught != 0;
}

void endAsInterrupted() {
    const int signal = caught != 0 ? static_cast<int>(caught) : SIGTERM;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);
    // Reached only if the raised signal did not end the process, e.g. 128 + 2 = 130 after SIGINT.
    _exit(128 + signal);
}

}  // namespace karvelo
