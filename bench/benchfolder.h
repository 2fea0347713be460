#pragma once
// What the benchmarks that run the whole program share: a view that accepts
// every question, a fresh program folder per run, and the median of runs.

#include "app/session.h"

#include <QTemporaryDir>
#include <algorithm>
#include <vector>

// Accepts every question, as a user pressing OK would.
struct tOkView : IKreditView {
    bool AskOkCancel(const QString&) override { return true; }
};

// A fresh program folder for each run, weekends for days off.
struct tFresh {
    QTemporaryDir Dir;
    tOkView View;
    tSession S{View};
    tFresh()
    {
        S.Start(Dir.path());
        S.Settings.UseCalendar = false;
    }
};

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
