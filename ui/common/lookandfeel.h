#pragma once
// The program's look: Russian everywhere (Qt's own buttons through
// qtbase_ru, dates and numbers in the Russian locale) and the designed font,
// Tahoma 8 pt. Debian's fonts-wine ships a free Tahoma outside fontconfig's
// folders; it is loaded from there when present, otherwise the closest
// installed sans-serif font stands in.

#include <QString>

class QApplication;

void SetupLookAndFeel(QApplication& app);
// The family the program's font resolved to ("Tahoma", "DejaVu Sans", ...).
QString ResolvedFontFamily();
