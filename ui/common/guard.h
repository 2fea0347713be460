#pragma once
// One guard around every handler: an exception that leaves a command is
// shown in the standard error box and the program carries on. Qt itself
// would end the program on an exception leaving a slot.

#include "core/errors.h"
#include "ui/common/boxes.h"

#include <exception>
#include <utility>

// Runs f; returns the message of the error that ended it, empty when none.
template <class F>
QString ErrorOf(F&& f)
{
    try {
        f();
        return QString();
    } catch (const tError& e) {
        return e.Message();
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Недостаточно памяти для выполнения команды");
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Неизвестная ошибка");
    }
}

// Runs f; on an error shows it and returns false.
template <class F>
bool Guarded(QWidget* parent, F&& f)
{
    const QString error = ErrorOf(std::forward<F>(f));
    if (error.isEmpty()) return true;
    Boxes::Error(parent, error);
    return false;
}

// Marks a command as running; a second command that arrives meanwhile
// (a queued Enter, a double click) is ignored.
class tBusy {
public:
    explicit tBusy(bool& flag) : fFlag(flag), fOwner(!flag) { fFlag = true; }
    ~tBusy() { if (fOwner) fFlag = false; }
    tBusy(const tBusy&) = delete;
    tBusy& operator=(const tBusy&) = delete;
    // False when another command was already running.
    bool Owner() const { return fOwner; }

private:
    bool& fFlag;
    bool fOwner;
};
