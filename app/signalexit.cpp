/*
 * One handler serves SIGTERM, SIGINT and SIGHUP in either of two modes. It ends the process at
 * once after writing a prepared message, or it passes the signal number as one byte through a
 * socket pair to a QSocketNotifier in the event loop. Each install sets the message, status, pipe
 * and mode before Assert sets the handler, so the handler never sees them half set. The gPending
 * flag records any arrival, and Pending also counts signals held back by Block.
 */
#include "app/signalexit.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace SignalExit {

namespace {

// With kNone no handler was set, and Reassert does nothing.
enum tMode : int { kNone, kImmediate, kEventLoop };

volatile sig_atomic_t gMode = kNone;
// Set on every arrival in both modes and never cleared, so Pending stays true from then on.
volatile sig_atomic_t gPending = 0;
int gPipe[2] = {-1, -1};
// Message plus its line end: a 300-byte message keeps 255 bytes, then '\n', for a length of 256.
char gMessage[256];
size_t gMessageLength = 0;
int gStatus = 1;

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Only async-signal-safe calls in here.
void Handler(int signal)
{
    // write may change errno; the event-loop path restores it for the interrupted code.
    const int saved = errno;
    gPending = 1;
    if (gMode == kImmediate) {
        if (gMessageLength > 0) {
            [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, gMessage, gMessageLength);
        }
        ::_exit(gStatus);
    }
    const unsigned char byte = static_cast<unsigned char>(signal);
    // With the nonblocking write end, a full pipe drops the byte instead of blocking; gPending is
    // already set.
    [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &byte, 1);
    errno = saved;
}

void Assert()
{
    // All three signals are masked while the handler runs, so one cannot interrupt another.
    struct sigaction sa {};
    sa.sa_handler = Handler;
    sigemptyset(&sa.sa_mask);
    for (int s : kSignals) sigaddset(&sa.sa_mask, s);
    sa.sa_flags = SA_RESTART;
    for (int s : kSignals) ::sigaction(s, &sa, nullptr);
}

} // namespace

void InstallForEventLoop(std::function<void(int)> onSignal)
{
    if (gPipe[0] < 0) {
        // On failure nothing is installed and the mode stays as before.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gPipe) != 0) return;
        // A full pipe must never block the handler.
        ::fcntl(gPipe[1], F_SETFL, ::fcntl(gPipe[1], F_GETFL) | O_NONBLOCK);
        ::fcntl(gPipe[0], F_SETFL, ::fcntl(gPipe[0], F_GETFL) | O_NONBLOCK);
    }
    // One receiver at a time: a later install replaces the earlier one.
    static QPointer<QSocketNotifier> current;
    delete current.data();
    auto* notifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    current = notifier;
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [onSignal = std::move(onSignal)] {
        unsigned char bytes[16];
        ssize_t n;
        // Reads until the nonblocking read returns no more bytes, so each queued signal reaches
        // onSignal once.
        while ((n = ::read(gPipe[0], bytes, sizeof bytes)) > 0)
            for (ssize_t i = 0; i < n; ++i) onSignal(bytes[i]);
    });
    // The mode is set only once the notifier exists.
    gMode = kEventLoop;
    Assert();
}

void InstallImmediate(const char* message, int status)
{
    gMessageLength = 0;
    if (message && *message) {
        gMessageLength = std::min(std::strlen(message), sizeof gMessage - 1);
        std::memcpy(gMessage, message, gMessageLength);
        gMessage[gMessageLength++] = '\n';
    }
    gStatus = status;
    gMode = kImmediate;
    Assert();
}

void Reassert()
{
    if (gMode != kNone) Assert();
}

void Block()
{
    sigset_t set;
    sigemptyset(&set);
    for (int s : kSignals) sigaddset(&set, s);
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void Unblock()
{
    sigset_t set;
    sigemptyset(&set);
    for (int s : kSignals) sigaddset(&set, s);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

bool Pending()
{
    if (gPending != 0) return true;
    // Signals blocked by Block wait here without having run the handler.
    sigset_t waiting;
    sigemptyset(&waiting);
    ::sigpending(&waiting);
    for (int s : kSignals)
        if (sigismember(&waiting, s)) return true;
    return false;
}

} // namespace SignalExit
