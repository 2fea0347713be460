#pragma once
// The schedule in the CSV export layout: a header line, then rows 0 to
// LastPlatez with the row label, the working-day date and four money fields
// in the Russian currency form, each quoted.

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
