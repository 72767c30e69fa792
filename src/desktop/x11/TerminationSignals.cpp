// A signal handler may only do async-signal-safe things: it writes the signal number into a pipe,
// and the event loop reads it from there.
#include "desktop/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Holds the pipe's write end for OnSignal, which cannot reach the object; it is -1 while no
// TerminationSignals has a working pipe.
int writeEnd = -1;

void OnSignal(int signalNumber)
{
    // The interrupted code may be reading errno, and a failing write would change it, so it is put
    // back before returning.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // The pipe is non-blocking, so a full pipe drops the byte instead of stalling inside the
    // handler.
    [[maybe_unused]] const ssize_t n = ::write(writeEnd, &byte, 1);
    errno = saved;
}

void SetAction(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by these signals resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}
} // namespace

struct TerminationSignals::Watch
{
    int pipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier;
};

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent), watch(std::make_unique<Watch>())
{
    // On failure the descriptors stay -1, no handler is installed, and the destructor returns
    // early.
    if (::pipe2(watch->pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    writeEnd = watch->pipe[1];
    watch->notifier = std::make_unique<QSocketNotifier>(watch->pipe[0], QSocketNotifier::Read);
    connect(watch->notifier.get(), &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        // Reads until the non-blocking pipe is empty, so two signals caught before one activation
        // still emit Received twice.
        while (::read(watch->pipe[0], &byte, 1) == 1)
            emit Received(byte);
    });
    SetAction(OnSignal);
}

TerminationSignals::~TerminationSignals()
{
    if (watch->pipe[0] < 0)
        return;
    // The default action comes back before the pipe closes, so a late signal cannot write into a
    // descriptor number reused after close.
    SetAction(SIG_DFL);
    writeEnd = -1;
    watch->notifier.reset();
    ::close(watch->pipe[0]);
    ::close(watch->pipe[1]);
}
