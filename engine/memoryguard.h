#pragma once
// Puts the engine's state in memory back as it was when a command fails
// halfway: the command's transaction undoes what it stored, this undoes the
// rest (the loan with its number, and whatever else the command names).

#include <exception>
#include <tuple>

template <class... T>
class tMemoryGuard {
public:
    explicit tMemoryGuard(T&... state) : fState(state...), fSaved(state...) {}
    ~tMemoryGuard()
    {
        if (std::uncaught_exceptions() > fUncaught) fState = fSaved;
    }
    tMemoryGuard(const tMemoryGuard&) = delete;
    tMemoryGuard& operator=(const tMemoryGuard&) = delete;

private:
    std::tuple<T&...> fState;
    std::tuple<T...> fSaved;
    int fUncaught = std::uncaught_exceptions();
};
