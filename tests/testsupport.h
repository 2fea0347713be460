#pragma once
// Shared pieces of the test programs: a fake view of the engine, temporary
// program folders and the real data files that sit beside the clone.

#include "core/currency.h"
#include "core/datetime.h"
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

    void LogClear() override { Log.clear(); }
    void LogOut(const QString& line) override { Log << line; }
    void SetStatusText(const QString& text) override { Status = text; }
    void SetDosrEnabled(bool enabled) override { DosrEnabled = enabled; }
    bool AskOkCancel(const QString& text) override;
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
