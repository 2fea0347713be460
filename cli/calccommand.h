#pragma once

#include <QStringList>
#include <QTextStream>

// Runs one velmora-calc command (args without the program name); returns
// the exit status: 0 success, 2 bad input, 1 any other failure.
int RunCalcTool(const QStringList& args, QTextStream& out, QTextStream& err);
