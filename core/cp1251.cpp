#include "core/cp1251.h"

#include "core/errors.h"

#include <algorithm>
#include <array>

namespace {

// The characters of bytes 0x80..0xFF of code page 1251; 0x98 has none.
constexpr std::array<char16_t, 128> kUpper = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

bool InCp1251(char16_t c)
{
    if (c < 0x80) return true;
    return std::find(kUpper.begin(), kUpper.end(), c) != kUpper.end();
}

} // namespace

void CheckCp1251Text(const QString& text, int maxBytes, const QString& what, const QString& note)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (InCp1251(c)) continue;
        char32_t code = c;
        QString shown = text.at(i);
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            shown = text.mid(i, 2);
        }
        throw tInputError(QStringLiteral("Поле «%1» содержит символ «%2» (U+%3), которого нет в кодировке "
                                         "Windows-1251; такой текст сохранить нельзя. Замените или удалите этот символ.")
                              .arg(what, shown, QString::number(uint(code), 16).toUpper().rightJustified(4, QLatin1Char('0'))));
    }
    // Every accepted character is one byte of code page 1251.
    if (text.size() > maxBytes)
        throw tInputError(QStringLiteral("Поле «%1» слишком длинное: %2 зн., а поместится не более %3.%4")
                              .arg(what).arg(text.size()).arg(maxBytes).arg(note));
}

QByteArray ToCp1251(const QString& text, const QString& what)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80) {
            out += char(c);
            continue;
        }
        const auto it = std::find(kUpper.begin(), kUpper.end(), c);
        if (c == 0 || it == kUpper.end())
            throw tError(QStringLiteral("%1: символ «%2» (U+%3) нельзя записать в кодировке Windows-1251")
                             .arg(what, text.mid(i, text.at(i).isHighSurrogate() ? 2 : 1),
                                  QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0'))));
        out += char(0x80 + (it - kUpper.begin()));
    }
    return out;
}

QString FromCp1251(const QByteArray& bytes)
{
    QString s;
    s.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        const char16_t u = b < 0x80 ? char16_t(b) : kUpper[b - 0x80];
        s += QChar(u == 0 ? char16_t(0xFFFD) : u);
    }
    return s;
}

void CheckKreditName(const QString& escapedName)
{
    CheckCp1251Text(escapedName, 255, QStringLiteral("Название кредита"),
                    QStringLiteral(" Знаки & < > \" ' , и переводы строк хранятся длиннее: каждый занимает от 4 до 11 знаков."));
}
