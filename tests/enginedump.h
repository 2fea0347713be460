#pragma once
// Everything the engine computes, as text: for seeded random loans with
// repayments, after every command, every field of every row, the totals and
// coefficients, the shadow account, the log, the chart series (as the
// charts window draws them), the questions asked and the rows the store
// holds. Two builds that compute the same write the same
// bytes; velmora-dump prints it, tst_enginedump checks its hash.
//
// Loans are numbered by seed; a seed always gives the same loan, the same
// repayments and the same commands.

#include <QByteArray>
#include <QString>
#include <functional>

struct tDumpOptions {
    int FirstSeed = 1;
    int Count = 300;
    // All loans in one Firebird database in a temporary program folder
    // (every stored table of every loan dumped at the end), instead of one
    // in-memory store per loan.
    bool Database = false;
};

// Calls out(line) for each line of the dump, in order. Throws tError when
// the temporary database cannot be opened.
void WriteEngineDump(const tDumpOptions& options, const std::function<void(const QByteArray&)>& out);
