#include "cli/calcargs.h"

#include "core/errors.h"
#include "core/platezitem.h"
#include "engine/kredit.h"
#include "engine/kreditrange.h"
#include "exchange/calendarinstall.h"
#include "core/textforms.h"
#include "core/kreditrules.h"

#include <QRegularExpression>

#include <map>

const char* const kCalcUsage =
    "usage:\n"
    "  velmora-calc calc --summa N --stavka R --srok M --data DD.MM.YYYY [--name TEXT]\n"
    "                    [--dir DIR] [--calendar FILE | --weekends] [--bank-rounding | --no-bank-rounding]\n"
    "                    [--dosr DD.MM.YYYY:AMOUNT:platez|srok[:test]]...\n"
    "                    [--dosr-every month|quarter|year:DD.MM.YYYY:AMOUNT:platez|srok[:DD.MM.YYYY][:test]]...\n"
    "                    [--json]\n"
    "  velmora-calc list [--dir DIR]\n"
    "  velmora-calc show N [--dir DIR] [--json]\n"
    "  velmora-calc export N FILE [--dir DIR]\n"
    "  velmora-calc pdf N FILE [--dir DIR]\n"
    "  velmora-calc import FILE [--dir DIR]\n"
    "  velmora-calc update [--site URL] [--dir DIR]\n"
    "  velmora-calc calendar FILE [--dir DIR]\n"
    "  velmora-calc payoff N DD.MM.YYYY [--dir DIR] [--json]\n"
    "  velmora-calc years N [--dir DIR] [--json]\n"
    "  velmora-calc compare N DD.MM.YYYY AMOUNT [--dir DIR] [--json]\n"
    "  velmora-calc explain N ROW [--dir DIR]\n"
    "  velmora-calc goal N --by DD.MM.YYYY | --payment AMOUNT [--date DD.MM.YYYY] [--dir DIR] [--json]\n"
    "\n"
    "--dosr-every enters a repayment on the date and again every month, quarter or year\n"
    "up to the second date (by default the schedule's end), each as --dosr does, after\n"
    "the --dosr ones; the series stops when the loan is paid off and says so. Started\n"
    "on a payment's date, it goes with the payments: each later one on the day that\n"
    "payment is paid (moved off a day off as the schedule moves it).\n"
    "goal: --by, the monthly amount from --date that pays loan N off by the date (the\n"
    "term reduced); --payment, the single repayment on --date after which the monthly\n"
    "payment is at most AMOUNT. --date defaults to the first payment's date.\n"
    "\n"
    "payoff: the sum that closes stored loan N on the date (on a payment date the\n"
    "payment due that day besides, and the total); years: the interest, principal\n"
    "and total paid in each calendar year; compare: a planned repayment by both\n"
    "methods. None of them, nor goal, changes anything stored.\n"
    "\n"
    "explain: how the interest of one line of stored loan N came about (the\n"
    "tooltip of its \"Проценты\" cell): ROW is the payment number the grid shows\n"
    "or the line's date DD.MM.YYYY (a separate early payment, shown as \"*\").\n"
    "\n"
    "export writes the schedule of stored loan N, the bytes of the program's CSV export;\n"
    "pdf writes it as an A4 PDF file with the loan's parameters and summary, as the\n"
    "program's File menu does;\n"
    "import stores a new loan from the first line of a parameter file and prints\n"
    "its number; update runs the update check and downloads a newer production\n"
    "calendar; calendar installs a production calendar file.\n"
    "\n"
    "--calendar, --weekends and --(no-)bank-rounding change the folder's settings\n"
    "(config.ini, the calendar copied into Data/Calend), as the settings window\n"
    "would: later commands and the program compute the loan the same way.\n"
    "Without them calc uses the folder's settings. show and list change nothing.\n"
    "Exit status: 0 success, 2 bad input (nothing stored), 1 any other failure.\n";

namespace {

[[noreturn]] void Bad(const QString& message)
{
    throw tInputError(message);
}

void NotEmpty(const char* option, const QString& value)
{
    if (value.trimmed().isEmpty()) Bad(QStringLiteral("%1: пустое значение").arg(QLatin1String(option)));
}

// A whole number; blanks and no-break spaces may group its digits ("100 000").
int64_t Integer(const char* option, const QString& text, int64_t min, int64_t max, const QString& what)
{
    NotEmpty(option, text);
    QString t = text;
    t.remove(QChar(0x00A0)).remove(QChar(0x202F)).remove(QLatin1Char(' '));
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    static const QRegularExpression fraction(QStringLiteral("^[+-]?[0-9]*[.,][0-9]*$"));
    if (!digits.match(t).hasMatch()) {
        const bool number = fraction.match(t).hasMatch() && t.contains(QRegularExpression(QStringLiteral("[0-9]")));
        Bad(QStringLiteral("%1: %2 — %3").arg(QLatin1String(option), Quoted(text),
                                             number ? QStringLiteral("не целое число") : QStringLiteral("не число")));
    }
    bool fits = false;
    const int64_t v = t.toLongLong(&fits);
    if (!fits || v < min || v > max)
        Bad(QStringLiteral("%1: %2 — %3 от %4 до %5")
                .arg(QLatin1String(option), Quoted(text), what, FormatGroupedInteger(min), FormatGroupedInteger(max)));
    return v;
}

// A decimal number with '.' or ',' and at most two decimals; in a grouped
// one blanks and no-break spaces may group the digits ("2 000,50").
Currency Amount(const QString& option, const QString& text, int maxWhole, bool grouped)
{
    QString t = text.trimmed();
    if (grouped) t.remove(QChar(0x00A0)).remove(QChar(0x202F)).remove(QLatin1Char(' '));
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    static const QRegularExpression number(QStringLiteral("^[0-9]+(,[0-9]*)?$"));
    if (!number.match(t).hasMatch())
        Bad(QStringLiteral("%1: %2 — не число").arg(option, Quoted(text)));
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    const QString whole = comma < 0 ? t : t.left(comma);
    if (comma >= 0 && t.size() - comma - 1 > 2)
        Bad(QStringLiteral("%1: %2 — не более двух знаков после запятой").arg(option, Quoted(text)));
    QString significant = whole;
    while (significant.size() > 1 && significant.startsWith(QLatin1Char('0'))) significant.remove(0, 1);
    if (significant.size() > maxWhole)
        Bad(QStringLiteral("%1: %2 — слишком большое число (не более %3 цифр до запятой)")
                .arg(option, Quoted(text)).arg(maxWhole));
    return ParseDecimal(t, QLatin1Char(','));
}

TDateTime Date(const QString& option, const QString& text)
{
    try {
        return ParseDate(text);
    } catch (const tError&) {
        Bad(QStringLiteral("%1: %2 — не дата вида ДД.ММ.ГГГГ").arg(option, Quoted(text)));
    }
}

// A repayment's date inside the loan, or a refusal naming the day allowed,
// as the program's dialog words it.
void CheckDosrDate(const QString& option, TDateTime d, TDateTime data, TDateTime closing)
{
    if (d <= data)
        Bad(option + (d < data ? QStringLiteral(": Дата погашения раньше даты открытия кредита")
                               : QStringLiteral(": Дата погашения совпадает с датой открытия кредита"))
            + QStringLiteral(": досрочный платеж можно внести начиная с ") + FormatDate(IncDay(data, 1)));
    if (d >= closing)
        Bad(option + QStringLiteral(": Дата погашения позже даты закрытия кредита: досрочный платеж можно внести не позже ")
            + FormatDate(IncDay(closing, -1)));
}

std::vector<tDosrArg> CheckDosr(const QStringList& texts, TDateTime data, int srok)
{
    std::vector<tDosrArg> out;
    const TDateTime closing = IncMonth(data, srok);
    for (const QString& text : texts) {
        const QString option = QStringLiteral("--dosr ") + text;
        const QStringList parts = text.split(QLatin1Char(':'));
        if (parts.size() < 3 || parts.size() > 4 || (parts.size() == 4 && parts[3] != QLatin1String("test")))
            Bad(QStringLiteral("%1: нужен вид ДД.ММ.ГГГГ:СУММА:platez|srok[:test]").arg(option));
        tDosrArg d;
        d.Text = text;
        d.Data = Date(option, parts[0]);
        CheckDosrDate(option, d.Data, data, closing);
        // More than the largest loan could ever owe is refused, not reduced.
        d.Summa = Amount(option, parts[1], 12, true);
        if (d.Summa.Raw() <= 0)
            Bad(QStringLiteral("%1: Сумма досрочного платежа должна быть больше нуля").arg(option));
        if (parts[2] == QLatin1String("platez")) d.Metod = DosrMetod::Platez;
        else if (parts[2] == QLatin1String("srok")) d.Metod = DosrMetod::Srok;
        else Bad(QStringLiteral("%1: метод досрочного платежа должен быть platez или srok, а не %2")
                     .arg(option, Quoted(parts[2])));
        d.Test = parts.size() == 4;
        out.push_back(d);
    }
    // A test payment and a stored one never share a date: the schedule row
    // of that date would be both.
    std::map<int32_t, const tDosrArg*> first;
    for (const tDosrArg& d : out) {
        const auto [it, added] = first.emplace(d.Data.Days(), &d);
        if (added || it->second->Test == d.Test) continue;
        Bad(QStringLiteral("--dosr ") + d.Text + QStringLiteral(": ")
            + (d.Test ? QStringLiteral("На эту дату уже внесен досрочный платеж. Пробный платеж внесите на другую дату.")
                      : QStringLiteral("На эту дату уже внесен пробный платеж. Удалите его или сделайте постоянным, "
                                       "затем внесите платеж.")));
    }
    return out;
}

std::vector<tDosrEveryArg> CheckDosrEvery(const QStringList& texts, TDateTime data, int srok)
{
    std::vector<tDosrEveryArg> out;
    const TDateTime closing = IncMonth(data, srok);
    for (const QString& text : texts) {
        const QString option = QStringLiteral("--dosr-every ") + text;
        QStringList parts = text.split(QLatin1Char(':'));
        tDosrEveryArg e;
        e.Text = text;
        tDosrSeries& s = e.Series;
        if (parts.size() >= 5 && parts.last() == QLatin1String("test")) {
            s.Test = true;
            parts.removeLast();
        }
        if (parts.size() < 4 || parts.size() > 5)
            Bad(QStringLiteral("%1: нужен вид month|quarter|year:ДД.ММ.ГГГГ:СУММА:platez|srok[:ДД.ММ.ГГГГ][:test]").arg(option));
        if (parts[0] == QLatin1String("month")) s.Povtor = tPovtor::Mesyac;
        else if (parts[0] == QLatin1String("quarter")) s.Povtor = tPovtor::Kvartal;
        else if (parts[0] == QLatin1String("year")) s.Povtor = tPovtor::God;
        else Bad(QStringLiteral("%1: повтор должен быть month, quarter или year, а не %2").arg(option, Quoted(parts[0])));
        s.Start = Date(option, parts[1]);
        CheckDosrDate(option, s.Start, data, closing);
        s.Summa = Amount(option, parts[2], 12, true);
        if (s.Summa.Raw() <= 0)
            Bad(QStringLiteral("%1: Сумма досрочного платежа должна быть больше нуля").arg(option));
        if (parts[3] == QLatin1String("platez")) s.Metod = DosrMetod::Platez;
        else if (parts[3] == QLatin1String("srok")) s.Metod = DosrMetod::Srok;
        else Bad(QStringLiteral("%1: метод досрочного платежа должен быть platez или srok, а не %2")
                     .arg(option, Quoted(parts[3])));
        if (parts.size() == 5) {
            s.Until = Date(option, parts[4]);
            e.HaveUntil = true;
            if (s.Until < s.Start) Bad(option + QStringLiteral(": Дата «до» раньше даты первого досрочного платежа"));
            if (s.Until >= closing) Bad(option + QStringLiteral(": Дата «до» позже даты закрытия кредита"));
        }
        out.push_back(e);
    }
    return out;
}

void CheckMoneyRange(const tCalcInput& in)
{
    if (!KreditFitsMoneyRange(static_cast<uint32_t>(in.Summa.toLongLong()), ParseStavka(in.Stavka),
                              static_cast<uint16_t>(in.Srok.toInt())))
        Bad(QStringLiteral("--summa, --stavka, --srok: график платежей такого кредита не помещается "
                           "в допустимый диапазон сумм; уменьшите ставку или срок"));
}

// The same file and the same checks as "calendar FILE": whatever that
// refuses never reaches the settings through a calculation either.
void LoadCalendarArg(const QString& path, tCalcInput& in)
{
    NotEmpty("--calendar", path);
    try {
        tCalendarFile file = ReadCalendarFile(path);
        in.CalendarName = file.Name;
        in.CalendarBytes = std::move(file.Bytes);
        in.Calendar = std::move(file.Calendar);
    } catch (const tError& e) {
        Bad(QStringLiteral("--calendar: ") + e.Message());
    }
}

} // namespace

QString CalcUsage()
{
    return QString::fromUtf8(kCalcUsage).trimmed();
}

tCalcArgs ParseCalcArgs(const QStringList& args)
{
    tCalcArgs a;
    if (args.isEmpty()) Bad(CalcUsage());
    a.Command = args[0];
    const bool calc = a.Command == QLatin1String("calc");
    const bool show = a.Command == QLatin1String("show");
    const bool update = a.Command == QLatin1String("update");
    // The words each command takes after its name.
    const int words = a.Command == QLatin1String("compare") ? 3
        : (a.Command == QLatin1String("export") || a.Command == QLatin1String("pdf")
           || a.Command == QLatin1String("payoff") || a.Command == QLatin1String("explain")) ? 2
        : (a.Command == QLatin1String("import") || a.Command == QLatin1String("calendar")
           || a.Command == QLatin1String("years") || a.Command == QLatin1String("goal")) ? 1 : 0;
    const bool goal = a.Command == QLatin1String("goal");
    const bool answer = a.Command == QLatin1String("payoff") || a.Command == QLatin1String("years")
        || a.Command == QLatin1String("compare") || goal;
    if (!calc && !show && !update && words == 0 && a.Command != QLatin1String("list"))
        Bad(QStringLiteral("Неизвестная команда: %1\n").arg(a.Command) + CalcUsage());
    bool haveShow = false;
    QStringList given;   // an empty value is still given
    for (int i = 1; i < args.size(); ++i) {
        const QString& o = args[i];
        auto value = [&]() -> QString {
            if (i + 1 >= args.size()) Bad(QStringLiteral("Не задано значение параметра %1").arg(o));
            given << o;
            return args[++i];
        };
        if (o == QLatin1String("--dir")) a.Dir = value();
        else if (o == QLatin1String("--json") && (calc || show || answer)) a.Json = true;
        else if (update && o == QLatin1String("--site")) a.Site = value();
        else if (a.Words.size() < words && !o.startsWith(QLatin1String("--"))) a.Words << o;
        else if (calc && o == QLatin1String("--summa")) a.Summa = value();
        else if (calc && o == QLatin1String("--stavka")) a.Stavka = value();
        else if (calc && o == QLatin1String("--srok")) a.Srok = value();
        else if (calc && o == QLatin1String("--data")) a.Data = value();
        else if (calc && o == QLatin1String("--name")) a.Name = value();
        else if (calc && o == QLatin1String("--calendar")) a.Calendar = value();
        else if (calc && o == QLatin1String("--weekends")) a.Weekends = true;
        else if (calc && o == QLatin1String("--bank-rounding")) a.BankRounding = true;
        else if (calc && o == QLatin1String("--no-bank-rounding")) a.BankRounding = false;
        else if (calc && o == QLatin1String("--dosr")) a.DosrText << value();
        else if (calc && o == QLatin1String("--dosr-every")) a.DosrEveryText << value();
        else if (goal && o == QLatin1String("--by")) a.By = value();
        else if (goal && o == QLatin1String("--payment")) a.Payment = value();
        else if (goal && o == QLatin1String("--date")) a.GoalDate = value();
        else if (show && !haveShow && !o.startsWith(QLatin1String("--"))) { a.ShowText = o; haveShow = true; }
        else Bad(QStringLiteral("Неизвестный параметр: %1\n").arg(o) + CalcUsage());
    }
    if (a.Dir && a.Dir->trimmed().isEmpty()) Bad(QStringLiteral("--dir: пустое значение"));
    if (calc) {
        for (const char* required : {"--summa", "--stavka", "--srok", "--data"})
            if (!given.contains(QLatin1String(required)))
                Bad(QStringLiteral("Нужны --summa, --stavka, --srok и --data\n") + CalcUsage());
        if (a.Calendar && a.Weekends)
            Bad(QStringLiteral("--calendar и --weekends нельзя задать вместе"));
    }
    if (goal && a.By.has_value() == a.Payment.has_value())
        Bad(QStringLiteral("goal: нужен один из параметров --by или --payment\n") + CalcUsage());
    if (show && !haveShow)
        Bad(QStringLiteral("Не задан номер кредита\n") + CalcUsage());
    if (a.Words.size() < words)
        Bad(QStringLiteral("%1: не хватает параметров\n").arg(a.Command) + CalcUsage());
    for (const QString& w : a.Words)
        if (w.trimmed().isEmpty()) Bad(QStringLiteral("%1: пустое значение").arg(a.Command));
    if (a.Site && a.Site->trimmed().isEmpty()) Bad(QStringLiteral("--site: пустое значение"));
    return a;
}

tCalcInput CheckCalcInput(const tCalcArgs& a)
{
    tCalcInput in;
    const int64_t summa = Integer("--summa", a.Summa, 1, 2147483647, QStringLiteral("сумма кредита должна быть"));
    in.Summa = QString::number(summa);
    NotEmpty("--stavka", a.Stavka);
    const QString stavkaRange = QStringLiteral("--stavka: %1 — процентная ставка должна быть от 0 до 999,99").arg(Quoted(a.Stavka));
    // A negative rate is a number, only not a rate: say so, not "не число".
    if (a.Stavka.trimmed().startsWith(QLatin1Char('-'))) Bad(stavkaRange);
    const Currency stavka = Amount(QStringLiteral("--stavka"), a.Stavka, 12, false);
    if (stavka > Currency::FromRaw(9999900)) Bad(stavkaRange);
    in.Stavka = FormatFixedLocale(stavka, 2);
    const int64_t srok = Integer("--srok", a.Srok, 1, 32767, QStringLiteral("срок кредита в месяцах должен быть"));
    in.Srok = QString::number(srok);
    NotEmpty("--data", a.Data);
    in.Data = Date(QStringLiteral("--data"), a.Data);
    const tYMD d = DecodeDate(in.Data);
    if (d.year < 1900)
        Bad(QStringLiteral("--data: %1 — дата оформления должна быть от 01.01.1900 до 31.12.9999").arg(Quoted(a.Data)));
    // The last payment may still move a few days onto a working day.
    const int64_t lastMonth = int64_t(d.year) * 12 + d.month - 1 + srok;
    if (lastMonth > int64_t(9999) * 12 + 11 || (lastMonth == int64_t(9999) * 12 + 11 && d.day > 20))
        Bad(QStringLiteral("--data, --srok: график платежей выходит за 31.12.9999: уменьшите срок или дату оформления"));
    in.Name = a.Name;
    try {
        CheckTypedKreditName(a.Name);
    } catch (const tError& e) {
        Bad(QStringLiteral("--name: ") + e.Message());
    }
    CheckMoneyRange(in);
    in.Dosr = CheckDosr(a.DosrText, in.Data, static_cast<int>(srok));
    in.DosrEvery = CheckDosrEvery(a.DosrEveryText, in.Data, static_cast<int>(srok));
    if (a.Calendar) LoadCalendarArg(*a.Calendar, in);
    return in;
}

tGoalInput CheckGoalInput(const tCalcArgs& a)
{
    tGoalInput g;
    g.Number = CheckShowNumber(a.Words[0], "goal");
    if (a.By) g.By = Date(QStringLiteral("--by"), *a.By);
    if (a.Payment) {
        g.Payment = Amount(QStringLiteral("--payment"), *a.Payment, 12, true);
        if (g.Payment->Raw() <= 0) Bad(QStringLiteral("--payment: желаемый ежемесячный платеж должен быть больше нуля"));
    }
    if (a.GoalDate) g.Data = Date(QStringLiteral("--date"), *a.GoalDate);
    return g;
}

int CheckShowNumber(const QString& text, const char* command)
{
    return static_cast<int>(Integer(command, text, 1, 2147483647, QStringLiteral("номер кредита должен быть")));
}
