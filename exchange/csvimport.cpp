#include "exchange/csvimport.h"

#include "core/cp1251.h"
#include "core/currency.h"
#include "core/errors.h"
#include "core/kreditrules.h"
#include "core/smallfile.h"
#include "core/textforms.h"
#include "engine/kreditrange.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <utility>

namespace {

const char* const kFieldNames[] = {"название кредита", "сумма кредита", "годовая ставка", "дата оформления",
                                   "срок кредита"};

[[noreturn]] void BadField(int field, const QString& text, const QString& why)
{
    const QString shown = text.size() > 60 ? text.left(60) + QStringLiteral("…") : text;
    throw tInputError(QStringLiteral("Импорт из CSV: поле %1 (%2) «%3»: %4")
                          .arg(field).arg(QString::fromUtf8(kFieldNames[field - 1]), shown, why));
}

struct tDecoded {
    QString Text;
    bool Cp1251 = false;
    // UTF-8 with a byte that is not (a damaged file): the byte's offset.
    qsizetype BadUtf8Byte = -1;
};

// Valid multi-byte UTF-8 sequences in bytes, and the offset of the first
// byte that belongs to none (-1 when every byte does).
std::pair<int, qsizetype> Utf8Census(const QByteArray& bytes)
{
    int sequences = 0;
    qsizetype bad = -1;
    for (qsizetype i = 0; i < bytes.size();) {
        const uchar c = uchar(bytes[i]);
        const int len = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3 : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
        bool ok = len > 0 && i + len <= bytes.size();
        for (int k = 1; ok && k < len; ++k) ok = (uchar(bytes[i + k]) & 0xC0) == 0x80;
        if (!ok) {
            if (bad < 0) bad = i;
            ++i;
            continue;
        }
        if (len > 1) ++sequences;
        i += len;
    }
    return {sequences, bad};
}

tDecoded Decode(const QByteArray& bytes)
{
    tDecoded d;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        d.Text = QString::fromUtf8(bytes.mid(3));
        d.BadUtf8Byte = Utf8Census(bytes.mid(3)).second;
        if (d.BadUtf8Byte >= 0) d.BadUtf8Byte += 3;
        return d;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    bool ascii = true;
    for (char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (!ascii && !utf8.hasError()) {
        d.Text = text;
        return d;
    }
    // Mostly good UTF-8 with a bad byte or two is a damaged UTF-8 file, not
    // code page 1251 (whose Russian letters rarely pair up as UTF-8 does).
    const auto [sequences, bad] = Utf8Census(bytes);
    if (bad >= 0 && sequences > 0) {
        int badBytes = 0;
        for (qsizetype i = bad; i < bytes.size(); ++i) badBytes += uchar(bytes[i]) >= 0x80 ? 1 : 0;
        if (sequences * 2 > badBytes) {
            d.Text = text;
            d.BadUtf8Byte = bad;
            return d;
        }
    }
    d.Text = FromCp1251(bytes);
    d.Cp1251 = true;
    return d;
}

// What a person types in code page 1251: Russian and Latin letters,
// digits, blanks and the punctuation of the keyboard and of Russian
// typography. Text of another code page read as 1251 shows letters of
// other alphabets and signs (DOS 866), or Russian words whose first letter
// alone is small ("тЕНПОФ", KOI8-R, where the two cases are swapped).
// Returns why the text is not such text, or an empty string.
QString Cp1251Problem(const QString& text)
{
    static const QString kTypography = QStringLiteral("\u00A0«»–—№“”„‘’…");
    for (const QChar c : text) {
        const ushort u = c.unicode();
        const bool russian = (u >= 0x0410 && u <= 0x044F) || u == 0x0401 || u == 0x0451;
        if (u >= 0x20 && u < 0x7F) continue;
        if (russian || kTypography.contains(c)) continue;
        return QStringLiteral("знак «%1» (U+%2) не буква русского или латинского алфавита: файл не в кодировке "
                              "UTF-8 и не в Windows-1251; сохраните его в UTF-8")
            .arg(c, QString::number(u, 16).toUpper().rightJustified(4, QLatin1Char('0')));
    }
    static const QRegularExpression swapped(QStringLiteral("(?<![\\x{0401}\\x{0410}-\\x{044F}\\x{0451}])"
                                                           "[\\x{0430}-\\x{044F}\\x{0451}][\\x{0401}\\x{0410}-\\x{042F}]"));
    const QRegularExpressionMatch m = swapped.match(text);
    if (m.hasMatch())
        return QStringLiteral("слово начинается с «%1»: строчная буква перед прописными — похоже на кодировку KOI8-R; "
                              "сохраните файл в UTF-8 или Windows-1251").arg(m.captured(0));
    return QString();
}

// Blanks and control characters at both ends.
QString Trimmed(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && (s[b].isSpace() || s[b].category() == QChar::Other_Control || s[b] == QChar(0xFEFF))) ++b;
    while (e > b && (s[e - 1].isSpace() || s[e - 1].category() == QChar::Other_Control)) --e;
    return s.mid(b, e - b);
}

template <class F>
auto Checked(int field, const QString& text, F&& f)
{
    try {
        return f();
    } catch (const tConversionError& e) {
        // The field's text is quoted once: «abc»: не число.
        BadField(field, text, e.Why());
    } catch (const tInputError& e) {
        BadField(field, text, e.Message());
    }
}

} // namespace

QStringList SplitCsvLine(const QString& line, QChar separator)
{
    QStringList fields;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (true) {
        QString field;
        qsizetype j = i;
        while (j < n && line[j].isSpace() && line[j] != separator) ++j;
        if (j < n && line[j] == QLatin1Char('"')) {
            ++j;
            bool closed = false;
            while (j < n) {
                if (line[j] == QLatin1Char('"')) {
                    if (j + 1 < n && line[j + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                field += line[j++];
            }
            if (!closed)
                throw tInputError(QStringLiteral("Импорт из CSV: в поле %1 незакрытая кавычка").arg(fields.size() + 1));
            while (j < n && line[j] != separator && line[j].isSpace()) ++j;
            if (j < n && line[j] != separator)
                throw tInputError(QStringLiteral("Импорт из CSV: в поле %1 текст после закрывающей кавычки")
                                      .arg(fields.size() + 1));
        } else {
            while (j < n && line[j] != separator) field += line[j++];
        }
        fields << field;
        if (j >= n) break;
        i = j + 1;   // past the separator; a separator at the end adds an empty field
    }
    return fields;
}

namespace {

tDecoded FirstLine(const QByteArray& data, bool whole)
{
    qsizetype end = 0;
    while (end < data.size() && data[end] != '\r' && data[end] != '\n') ++end;
    if (end == data.size() && !whole)
        throw tInputError(QStringLiteral("Импорт из CSV: файл не похож на файл параметров: в первых 64 КиБ нет конца строки"));
    tDecoded line = Decode(data.left(end));
    if (Trimmed(line.Text).isEmpty())
        throw tInputError(QStringLiteral("Импорт из CSV: в файле нет строки параметров (первая строка пуста)"));
    if (line.BadUtf8Byte >= 0)
        throw tInputError(QStringLiteral("Импорт из CSV: первая строка — текст UTF-8 с недопустимым байтом 0x%1 "
                                         "(байт %2 файла); название кредита из неё было бы искажено. "
                                         "Сохраните файл заново в UTF-8 или Windows-1251")
                              .arg(QString::number(uchar(data[line.BadUtf8Byte]), 16).toUpper())
                              .arg(line.BadUtf8Byte + 1));
    return line;
}

} // namespace

QString FirstCsvLine(const QByteArray& data, bool whole)
{
    return FirstLine(data, whole).Text;
}

namespace {

// A line of headings a spreadsheet puts above the values
// ("Название;Сумма;Ставка;Дата;Срок"): no digit in any of the four fields
// that hold numbers.
bool IsHeading(const QStringList& f)
{
    for (int i = 1; i < 5; ++i)
        for (const QChar c : f[i])
            if (c.isDigit()) return false;
    return true;
}

// Where the next line with text begins, or -1.
qsizetype NextLine(const QByteArray& data)
{
    qsizetype i = 0;
    while (i < data.size() && data[i] != '\r' && data[i] != '\n') ++i;
    while (i < data.size() && (data[i] == '\r' || data[i] == '\n' || data[i] == ' ' || data[i] == '\t')) ++i;
    return i < data.size() ? i : -1;
}

// An amount as a spreadsheet shows a money cell: "1 500 000,00" is the
// whole 1 500 000; kopecks other than zero stay and are refused as such.
QString SpreadsheetSumma(const QString& text)
{
    QString t = text;
    static const QRegularExpression zeroKopecks(QStringLiteral("(?<=\\d)[,.]0{1,2}$"));
    t.remove(zeroKopecks);
    return t;
}

tCsvParams ParseParams(const QByteArray& data, bool whole, bool headingAllowed);

} // namespace

tCsvParams ParseCsvParams(const QByteArray& data, bool whole)
{
    return ParseParams(data, whole, true);
}

namespace {

tCsvParams ParseParams(const QByteArray& data, bool whole, bool headingAllowed)
{
    const tDecoded decoded = FirstLine(data, whole);
    const QString& line = decoded.Text;
    QStringList f = SplitCsvLine(line, QLatin1Char(','));
    if (f.size() < 5) {
        // A Russian spreadsheet separates by ';' (the comma is its decimal point).
        try {
            const QStringList semi = SplitCsvLine(line, QLatin1Char(';'));
            if (semi.size() >= 5) f = semi;
        } catch (const tInputError&) {
        }
    }
    if (f.size() < 5)
        throw tInputError(QStringLiteral("Импорт из CSV: в первой строке %1 пол(я/ей), нужно пять: название, сумма, "
                                         "ставка, дата оформления, срок; поле %2 (%3) отсутствует")
                              .arg(f.size()).arg(f.size() + 1).arg(QString::fromUtf8(kFieldNames[f.size()])));
    for (QString& s : f) s = Trimmed(s);
    // The program's own exports are the files a borrower has at hand: say
    // what the import reads instead of refusing their header's "Дата" as
    // an amount.
    const bool schedule = f[0] == QStringLiteral("Номер") && f[1] == QStringLiteral("Дата");
    if (schedule || (f[0] == QStringLiteral("Год") && f[1] == QStringLiteral("Проценты")))
        throw tInputError(QStringLiteral("Импорт из CSV: в файле %1, а импорт читает параметры кредита — одну строку "
                                         "«название,сумма,ставка,дата оформления,срок», например "
                                         "«Ипотека,1500000,11.9,15.01.2019,240»")
                              .arg(schedule ? QStringLiteral("график платежей (его пишет «Экспорт в CSV»)")
                                            : QStringLiteral("проценты по годам")));
    if (headingAllowed && IsHeading(f)) {
        const qsizetype next = NextLine(data);
        if (next < 0)
            throw tInputError(QStringLiteral("Импорт из CSV: в файле только строка заголовков «%1»; под ней нужна строка "
                                             "параметров, например «Ипотека;1500000;11,9;15.01.2019;240»")
                                  .arg(line.size() > 60 ? line.left(60) + QStringLiteral("…") : line));
        return ParseParams(data.mid(next), whole, false);
    }
    // What a spreadsheet adds to the numbers: a money cell's ",00", the
    // percent format's sign.
    f[1] = SpreadsheetSumma(f[1]);
    f[2] = WithoutUnit(f[2], PercentUnits());

    tCsvParams p;
    p.Name = f[0];
    Checked(1, f[0], [&] {
        // Only a name read in code page 1251 can be text of another one.
        const QString problem = decoded.Cp1251 ? Cp1251Problem(f[0]) : QString();
        if (!problem.isEmpty()) throw tInputError(problem);
        CheckTypedKreditName(f[0]);
        return 0;
    });
    p.Summa = f[1];
    Checked(2, f[1], [&] {
        if (f[1].isEmpty()) throw tInputError(QStringLiteral("пустое значение"));
        CheckKreditSumma(ParseGroupedInteger(f[1]));
        return 0;
    });
    p.GodStavka = f[2];
    Checked(3, f[2], [&] {
        if (f[2].isEmpty()) throw tInputError(QStringLiteral("пустое значение"));
        CheckKreditStavka(ParseStavka(f[2]));
        return 0;
    });
    p.Data = Checked(4, f[3], [&] {
        const TDateTime d = ParseDate(f[3]);
        if (DecodeDate(d).year < 1900)
            throw tInputError(QStringLiteral("Дата оформления должна быть от 01.01.1900 до 31.12.9999"));
        return d;
    });
    p.Srok = f[4];
    Checked(5, f[4], [&] {
        if (f[4].isEmpty()) throw tInputError(QStringLiteral("пустое значение"));
        CheckKreditSrok(ParseInteger(f[4]));
        return 0;
    });
    if (!KreditFitsMoneyRange(static_cast<uint32_t>(ParseGroupedInteger(f[1])), ParseStavka(f[2]),
                              static_cast<uint16_t>(ParseInteger(f[4]))))
        throw tInputError(QStringLiteral("Импорт из CSV: поля 2, 3 и 5 (сумма, ставка, срок): график платежей такого "
                                         "кредита не помещается в допустимый диапазон сумм; уменьшите ставку или срок"));
    return p;
}

} // namespace

tCsvParams ReadCsvParamsFile(const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    // A FIFO would keep the import waiting for a writer.
    const QString kind = NotRegularFile(path);
    if (!kind.isEmpty()) throw tInputError(QStringLiteral("Импорт из CSV: %1 — %2, а не файл").arg(shown, kind));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw tInputError(QStringLiteral("Не удалось открыть файл %1: %2").arg(shown, FileErrorText(f.errorString())));
    const QByteArray data = f.read(kCsvImportCap);
    if (f.error() != QFileDevice::NoError)
        throw tError(QStringLiteral("Не удалось прочитать файл %1: %2").arg(shown, FileErrorText(f.errorString())));
    const bool whole = f.atEnd();
    return ParseCsvParams(data, whole);
}
