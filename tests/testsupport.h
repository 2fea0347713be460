#pragma once
// Shared pieces of the test programs: a fake view of the engine, temporary
// program folders and the real data files that sit beside the clone.

#include "core/datetime.h"
#include "engine/kreditview.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

// Records what the engine shows; answers questions from a queue (OK when empty)
// and fails the test on a question it did not expect when strict.
class tFakeView : public IKreditView {
public:
    QStringList Log;
    QString Status;
    bool DosrEnabled = false;
    QStringList Questions;
    std::deque<bool> Answers;
    std::vector<int> GraphCodes;
    tGraphObsch LastObsch;
    tGraphObsch LastObschPogash;
    tMessGraphProcent LastFull;
    tMessGraphProcent LastDosr;
    int LastSrok = 0;

    void LogClear() override { Log.clear(); }
    void LogOut(const QString& line) override { Log << line; }
    void SetStatusText(const QString& text) override { Status = text; }
    void SetDosrEnabled(bool enabled) override { DosrEnabled = enabled; }
    bool AskOkCancel(const QString& text) override;
    void GraphClear() override { GraphCodes.push_back(200); }
    void GraphObsch(const tGraphObsch& v) override { GraphCodes.push_back(10); LastObsch = v; }
    void GraphObschPogash(const tGraphObsch& v) override { GraphCodes.push_back(30); LastObschPogash = v; }
    void GraphSrok(int srok) override { GraphCodes.push_back(22); LastSrok = srok; }
    void GraphProcentFull(const tMessGraphProcent& g) override { GraphCodes.push_back(20); LastFull = g; }
    void GraphProcentDosr(const tMessGraphProcent& g) override { GraphCodes.push_back(23); LastDosr = g; }
    void GraphMarker(int) override { GraphCodes.push_back(21); }
};

// The path of a file in the shared data folder beside the clone, or an empty
// string when that folder is absent (a user's checkout): callers QSKIP then.
QString SharedDataFile(const QString& name);
// A fixture shipped with the tests.
QString FixtureFile(const QString& name);

// Money and dates written as in the examples: "1080.27", "15.01.2019".
Currency C(const char* text);
TDateTime D(const char* text);
