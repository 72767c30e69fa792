// A signal handler may only do async-signal-safe things: it writes the signal number into a pipe,
// and the event loop reads it from there.
#include "app/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
// At file scope because the handler cannot reach the object; -1 while no instance is catching
// signals.
int writeEnd = -1;

void OnSignal(int signalNumber)
{
    // write can change errno under the interrupted code, so it is saved and put back.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // The pipe is non-blocking, so a full pipe drops the byte instead of stalling the handler.
    [[maybe_unused]] const ssize_t n = ::write(writeEnd, &byte, 1);
    errno = saved;
}

void SetAction(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}
} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    // If the pipe fails, no handler is installed and the destructor sees pipe[0] still at -1.
    if (::pipe2(pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    writeEnd = pipe[1];
    notifier = new QSocketNotifier(pipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationSignals::OnReadable);
    SetAction(OnSignal);
}

TerminationSignals::~TerminationSignals()
{
    if (pipe[0] < 0)
        return;
    // Handlers are reset before the pipe closes, so a late signal cannot write to a closed
    // descriptor.
    SetAction(SIG_DFL);
    writeEnd = -1;
    delete notifier;
    ::close(pipe[0]);
    ::close(pipe[1]);
}

void TerminationSignals::OnReadable()
{
    unsigned char byte = 0;
    // Drains every queued byte; on the non-blocking pipe, read fails once it is empty and the loop
    // ends.
    while (::read(pipe[0], &byte, 1) == 1)
        emit Received(byte);
}
