#pragma once
// Puts the loan in memory back as it was when a command fails halfway: the
// command's transaction undoes what it stored, this undoes the rest.

#include "engine/kredit.h"

#include <exception>

class tMemoryGuard {
public:
    explicit tMemoryGuard(tKredit& k) : fK(k), fSaved(k) {}
    ~tMemoryGuard() { if (std::uncaught_exceptions() > fUncaught) fK = fSaved; }
    tMemoryGuard(const tMemoryGuard&) = delete;
    tMemoryGuard& operator=(const tMemoryGuard&) = delete;

private:
    tKredit& fK;
    tKredit fSaved;
    int fUncaught = std::uncaught_exceptions();
};
