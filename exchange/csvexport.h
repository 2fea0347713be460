#pragma once
// The schedule in the CSV export layout: a header line, then rows 0 to
// LastPlatez with the row label, the working-day date and four money fields,
// each quoted. The file is code page 1251 with CR LF line ends; money is
// written as "1 000,00" (no-break space, decimal comma) without a currency
// sign, which that code page cannot hold.

#include <QByteArray>
#include <QString>
#include <QStringList>

class tKredit;
struct tScheduleLine;

QString CsvHeader();
// "5", "*(УС)", "5*(УП)", ...: the payment number and the method mark.
QString CsvRowLabel(const tScheduleLine& line);
QString CsvRowLine(const tKredit& k, int i);
// The header and every row line, without line ends.
QStringList CsvExportLines(const tKredit& k);
// The whole file: every line in code page 1251 ending in CR LF. Throws
// tError naming a character the code page cannot hold.
QByteArray CsvExportBytes(const tKredit& k);

// The file name the save dialog proposes for a loan name: characters no
// file name may hold become '_', dots and blanks at the ends go;
// "График.csv" when nothing is left.
QString ProposedCsvName(const QString& kreditName);
