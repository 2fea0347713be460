#pragma once
// Shared pieces of the test programs: a fake view of the engine, temporary
// program folders and the real data files that sit beside the clone.

#include "core/datetime.h"
#include "engine/chartseries.h"
#include "engine/kreditview.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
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
    // What the charts window drew from the calls.
    tChartSeries Shown;
    void GraphClear() override { GraphCodes.push_back(200); Shown = tChartSeries{Shown.Srok, {}, {}, {}, {}, {}, {}}; }
    void GraphObsch(const tGraphObsch& v) override { GraphCodes.push_back(10); LastObsch = v; Shown.Obsch = {v.Summa, v.Pereplata}; }
    void GraphObschPogash(const tGraphObsch& v) override { GraphCodes.push_back(30); LastObschPogash = v; Shown.ObschPogash = {v.Summa, v.Pereplata}; }
    void GraphSrok(int srok) override { GraphCodes.push_back(22); LastSrok = srok; Shown.Srok = srok; }
    void GraphProcentFull(const tMessGraphProcent& g) override
    {
        GraphCodes.push_back(20);
        LastFull = g;
        if (g.Procent.empty() || g.Ostatok.empty() || g.Platez.empty()) return;
        Shown.Procent = g.Procent;
        Shown.Ostatok = g.Ostatok;
        Shown.Platez = g.Platez;
    }
    void GraphProcentDosr(const tMessGraphProcent& g) override
    {
        GraphCodes.push_back(23);
        LastDosr = g;
        Shown.OstatokDosr = g.OstatokDosr;
        if (!g.Platez.empty()) Shown.Platez = g.Platez;
    }
    void GraphMarker(int) override { GraphCodes.push_back(21); }
};

// The path of a file in the shared data folder beside the clone, or an empty
// string when that folder is absent (a user's checkout): callers QSKIP then.
QString SharedDataFile(const QString& name);
// A fixture shipped with the tests.
QString FixtureFile(const QString& name);

// A file's bytes ("<missing>" when it cannot be read), and a file written
// with its folders.
QByteArray FileBytes(const QString& path);
void PutFile(const QString& path, const QByteArray& data);
// The production calendar the program ships (data/Calend/).
QByteArray ShippedCalendar();

// velmora-calc run to its end with these arguments: its exit status (-1
// when it crashed or hung) and what it wrote.
struct tCalcRun {
    int Status = -1;
    QString Out;
    QString Err;
};
tCalcRun RunVelmoraCalc(const QStringList& args);

// A small tmpfs mounted on a folder of the test's own, for the behaviour
// of a really full disk. Only root may mount: otherwise Mounted() is false
// and Why() says why (the test skips with it). Unmounted on destruction.
class tSmallTmpfs {
public:
    explicit tSmallTmpfs(qint64 bytes);
    ~tSmallTmpfs();
    tSmallTmpfs(const tSmallTmpfs&) = delete;
    tSmallTmpfs& operator=(const tSmallTmpfs&) = delete;
    bool Mounted() const { return fMounted; }
    const QString& Why() const { return fWhy; }
    // The mounted folder, with a trailing '/'.
    QString Path() const { return fPath + QLatin1Char('/'); }
    // Fills the disk with a file until not one byte more fits.
    void Fill();

private:
    QString fPath;
    QString fWhy;
    bool fMounted = false;
};

// Money and dates written as in the examples: "1080.27", "15.01.2019".
Currency C(const char* text);
TDateTime D(const char* text);

// A seeded random sequence that is the same on every platform and standard
// library (SplitMix64; the standard's distributions differ between
// libraries, so a failing seed could not be replayed elsewhere).
class tTestRandom {
public:
    explicit tTestRandom(uint64_t seed) : fState(seed) {}
    uint64_t Next()
    {
        uint64_t z = (fState += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // A whole number from a to b, both included (a <= b).
    int Between(int a, int b)
    {
        const uint64_t span = uint64_t(int64_t(b) - int64_t(a)) + 1;
        return int(int64_t(a) + int64_t(Next() % span));
    }

private:
    uint64_t fState;
};
