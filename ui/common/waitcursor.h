#pragma once
// The wait cursor for the length of a scope: a command that recalculates
// the loan many times over (a series' what-if, a goal's search).

#include <QGuiApplication>

class tWaitCursor {
public:
    tWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~tWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    tWaitCursor(const tWaitCursor&) = delete;
    tWaitCursor& operator=(const tWaitCursor&) = delete;
};
