#pragma once
// SIGTERM (logout, shutdown), SIGINT (Ctrl+C) and SIGHUP (a closed
// terminal) end the program through its own shutdown.
//
// Firebird's client library installs SIGTERM and SIGINT handlers of its own
// at the first attach of a process: they shut the engine down and leave the
// program running on a dead connection. So the program's handlers are
// asserted again after every open of the database (Reassert), which
// replaces the engine's; before that attach the engine would chain to ours.

#include <functional>

namespace SignalExit {

// The window program: a signal becomes a call of onSignal(signal) in the
// event loop, through a self-pipe watched by a QSocketNotifier; the handler
// itself only writes one byte. Needs a QCoreApplication.
void InstallForEventLoop(std::function<void(int)> onSignal);

// velmora-calc, which runs no event loop during a command: a signal writes
// message and a line end to standard error and ends the process at once
// with status. An unfinished transaction is rolled back by the engine at
// the next attach, as after any crash.
void InstallImmediate(const char* message, int status);

// Asserts the handlers again; nothing when none were installed.
void Reassert();

// The three signals held back in the calling thread, and so in every
// thread it starts from now on: Qt's, and Firebird's, which start at the
// attach. A signal that reaches one of Firebird's threads interrupts its
// wait, and the engine's detach at the shutdown then never ends. The main
// thread blocks them first thing and unblocks them (Unblock) once the
// database is open: from then on they reach the main thread.
void Block();
void Unblock();

// A signal arrived (handled, or held back and waiting).
bool Pending();

} // namespace SignalExit
