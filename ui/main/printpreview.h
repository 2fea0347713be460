#pragma once
// Qt's print preview made to fit the program: its zoom box writes and reads
// the zoom with a decimal point ("24.4%"), and on a small or scaled screen
// (1366x768 at 150 %) its toolbar hid the print and page buttons behind a
// "»" list.

class QPrintPreviewDialog;

void FitPrintPreview(QPrintPreviewDialog& dialog);
