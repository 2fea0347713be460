#pragma once
// The schedule on paper: the loan's name and parameters, its summary, and
// every line of the schedule with the grid's six columns and texts, a
// totals line under the last one, the column header on every page and
// "стр. N из M" at the foot of each. One layout routine paints a printer
// (the print preview) and a PDF alike; the PDF is rendered in memory and
// written as one whole file, so a failed write keeps the old file.
//
// The layout is measured in points (1/72 inch) and turned into the
// device's pixels when painted, so a printer of any resolution and the PDF
// get the same pages. Fonts: DejaVu Sans, which holds Cyrillic and "₽";
// the PDF embeds the glyphs it uses.

#include "core/currency.h"
#include "engine/schedulelines.h"

#include <QByteArray>
#include <QPageLayout>
#include <QString>
#include <vector>

class QPagedPaintDevice;
class tKredit;

// One line of the parameters or the summary: "Сумма кредита: 1 000,00 ₽".
struct tPrintField {
    QString Label;
    QString Value;
};

// Everything the pages show, read from the loan once: the preview may
// repaint it at any time without touching the engine.
struct tPrintedSchedule {
    QString Title;
    std::vector<tPrintField> Params;
    std::vector<tPrintField> Summary;
    std::vector<tScheduleLine> Lines;
    tScheduleTotals Totals;
};

// The loan on screen under its name (empty: unnamed).
tPrintedSchedule PrintedSchedule(const tKredit& k, const QString& name);

// The texts of a schedule line in the grid's columns, a test payment marked
// "тест" after its number; and of the totals line.
QStringList PrintedCells(const tScheduleLine& line);
QStringList PrintedTotals(const tScheduleTotals& totals);
QStringList PrintedHeader();

// The layout's measures, in points. A line of the schedule and the totals
// line are kRowPt high; the first page puts the title, the parameters and
// the summary above the table.
namespace PrintLayout {
// The grid's columns: number, date, principal, interest, payment, balance.
inline constexpr int kColumns = 6;
// Margins that a home printer's unprintable edge stays inside of.
inline constexpr double kMarginMm = 15;
inline constexpr double kTitlePt = 24;
inline constexpr double kFieldPt = 13;
// After the parameters and after the summary.
inline constexpr double kGapPt = 8;
// The column header: two lines of text ("Номер / платежа").
inline constexpr double kHeadPt = 26;
inline constexpr double kRowPt = 13;
// The page number's line at the foot.
inline constexpr double kFooterPt = 18;
inline constexpr double kFontPt = 9;
inline constexpr double kTitleFontPt = 13;
inline constexpr double kFooterFontPt = 8;
// The smallest the table's text is shrunk to when a sum is too wide.
inline constexpr double kMinFontPt = 5;
} // namespace PrintLayout

// A4 portrait with PrintLayout::kMarginMm on every side.
QPageLayout SchedulePageLayout();

// The lines a page holds: Lines[First .. First + Count - 1], and the totals
// line after them on the last page.
struct tPrintPage {
    int First = 0;
    int Count = 0;
    bool Totals = false;
};

// The pages of doc on a printable area areaHeightPt high.
std::vector<tPrintPage> SchedulePages(const tPrintedSchedule& doc, double areaHeightPt);

// Paints every page of doc on device (a printer or a PDF writer) with the
// page layout it has. Throws tError when the device cannot be painted on.
void PaintSchedule(QPagedPaintDevice& device, const tPrintedSchedule& doc);

// The PDF file's bytes, A4 portrait.
QByteArray SchedulePdfBytes(const tPrintedSchedule& doc);
// ... written as the whole file at path (tError when it fails; an existing
// file then stays as it was).
void WriteSchedulePdf(const QString& path, const tPrintedSchedule& doc);

// The file name the save dialog proposes, as for the CSV export.
QString ProposedPdfName(const QString& kreditName);
