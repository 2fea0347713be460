// velmora-calc: the loan calculation without windows.
//
//   calc --summa N --stavka R --srok M --data DD.MM.YYYY [--name TEXT]
//        [--dir DIR] [--calendar FILE | --weekends] [--bank-rounding]
//        [--dosr DD.MM.YYYY:AMOUNT:platez|srok[:test]]... [--json]
//   list [--dir DIR]
//   show N [--dir DIR] [--json]
//
// Exit status: 0 success, 2 bad input (nothing stored), 1 any other failure.
// The whole run is one transaction, so a failure stores nothing.

#include "cli/calccommand.h"

#include "app/progdir.h"
#include "app/session.h"
#include "core/errors.h"
#include "core/textforms.h"
#include "exchange/csvexport.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace {

// Collects the log; questions are answered OK, as the tool promises.
class tCliView : public IKreditView {
public:
    QStringList Log;
    void LogClear() override { Log.clear(); }
    void LogOut(const QString& line) override { Log << line; }
    bool AskOkCancel(const QString&) override { return true; }
};

struct tDosrArg {
    TDateTime Data;
    QString Summa;
    int Metod = 0;
    bool Test = false;
};

struct tArgs {
    QString Command;
    QString Dir;
    QString Summa, Stavka, Srok, Data, Name;
    bool HaveName = false;
    QString Calendar;
    bool Weekends = false;
    bool BankRounding = false;
    bool Json = false;
    QStringList Dosr;
    QString ShowNum;
};

const char* kUsage =
    "usage:\n"
    "  velmora-calc calc --summa N --stavka R --srok M --data DD.MM.YYYY [--name TEXT]\n"
    "                    [--dir DIR] [--calendar FILE | --weekends] [--bank-rounding]\n"
    "                    [--dosr DD.MM.YYYY:AMOUNT:platez|srok[:test]]... [--json]\n"
    "  velmora-calc list [--dir DIR]\n"
    "  velmora-calc show N [--dir DIR] [--json]\n";

[[noreturn]] void Bad(const QString& message)
{
    throw tInputError(message);
}

tArgs ParseArgs(const QStringList& args)
{
    tArgs a;
    if (args.isEmpty()) Bad(QString::fromLatin1(kUsage).trimmed());
    a.Command = args[0];
    if (a.Command != QLatin1String("calc") && a.Command != QLatin1String("list") && a.Command != QLatin1String("show"))
        Bad(QStringLiteral("Неизвестная команда: %1\n").arg(a.Command) + QString::fromLatin1(kUsage).trimmed());
    const bool calc = a.Command == QLatin1String("calc");
    for (int i = 1; i < args.size(); ++i) {
        const QString& o = args[i];
        auto value = [&]() -> QString {
            if (i + 1 >= args.size()) Bad(QStringLiteral("Не задано значение параметра %1").arg(o));
            return args[++i];
        };
        if (o == QLatin1String("--dir")) a.Dir = value();
        else if (o == QLatin1String("--json") && a.Command != QLatin1String("list")) a.Json = true;
        else if (calc && o == QLatin1String("--summa")) a.Summa = value();
        else if (calc && o == QLatin1String("--stavka")) a.Stavka = value();
        else if (calc && o == QLatin1String("--srok")) a.Srok = value();
        else if (calc && o == QLatin1String("--data")) a.Data = value();
        else if (calc && o == QLatin1String("--name")) { a.Name = value(); a.HaveName = true; }
        else if (calc && o == QLatin1String("--calendar")) a.Calendar = value();
        else if (calc && o == QLatin1String("--weekends")) a.Weekends = true;
        else if (calc && o == QLatin1String("--bank-rounding")) a.BankRounding = true;
        else if (calc && o == QLatin1String("--dosr")) a.Dosr << value();
        else if (a.Command == QLatin1String("show") && a.ShowNum.isEmpty() && !o.startsWith(QLatin1String("--"))) a.ShowNum = o;
        else Bad(QStringLiteral("Неизвестный параметр: %1\n").arg(o) + QString::fromLatin1(kUsage).trimmed());
    }
    if (calc) {
        if (a.Summa.isNull() || a.Stavka.isNull() || a.Srok.isNull() || a.Data.isNull())
            Bad(QStringLiteral("Нужны --summa, --stavka, --srok и --data\n") + QString::fromLatin1(kUsage).trimmed());
        if (!a.Calendar.isEmpty() && a.Weekends)
            Bad(QStringLiteral("--calendar и --weekends нельзя задать вместе"));
    }
    if (a.Command == QLatin1String("show") && a.ShowNum.isEmpty())
        Bad(QStringLiteral("Не задан номер кредита\n") + QString::fromLatin1(kUsage).trimmed());
    return a;
}

// Every --dosr is checked against the loan's own inputs before anything is stored.
std::vector<tDosrArg> ParseDosr(const tArgs& a)
{
    std::vector<tDosrArg> out;
    if (a.Dosr.isEmpty()) return out;
    const TDateTime data = ParseDate(a.Data);
    const int64_t srok = ParseInteger(a.Srok);
    if (srok < 1 || srok > 32767) return out;   // the loan's own check reports it
    const TDateTime closing = IncMonth(data, static_cast<int>(srok));
    for (const QString& dosr : a.Dosr) {
        const QStringList parts = dosr.split(QLatin1Char(':'));
        if (parts.size() < 3 || parts.size() > 4 || (parts.size() == 4 && parts[3] != QLatin1String("test")))
            Bad(QStringLiteral("Неверный досрочный платеж «%1»: нужен вид ДД.ММ.ГГГГ:СУММА:platez|srok[:test]").arg(dosr));
        tDosrArg d;
        d.Data = ParseDate(parts[0]);
        if (d.Data <= data) Bad(QStringLiteral("Дата погашения раньше даты открытия кредита"));
        if (d.Data >= closing) Bad(QStringLiteral("Дата погашения позже даты закрытия кредита"));
        QString amount = parts[1];
        amount.replace(QLatin1Char('.'), QLatin1Char(','));
        if (ParseDecimal(amount, QLatin1Char(',')).Raw() <= 0)
            Bad(QStringLiteral("Сумма досрочного платежа должна быть больше нуля: «%1»").arg(parts[1]));
        d.Summa = amount;
        if (parts[2] == QLatin1String("platez")) d.Metod = 0;
        else if (parts[2] == QLatin1String("srok")) d.Metod = 1;
        else Bad(QStringLiteral("Метод досрочного платежа должен быть platez или srok, а не «%1»").arg(parts[2]));
        d.Test = parts.size() == 4;
        out.push_back(d);
    }
    return out;
}

QString JsonString(const QString& s)
{
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20) out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else out += c;
        }
    }
    return out + QLatin1Char('"');
}

QString Money(Currency v) { return JsonString(FormatFixed(v, 4)); }
QString Date(TDateTime d) { return JsonString(FormatDate(d)); }
QString Bool(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
QString Num(double d) { return QString::number(d, 'g', 17); }

QString Json(tKredit& k, tKreditStore& store, const QStringList& log)
{
    QStringList loan;
    loan << QStringLiteral("\"numKredit\": %1").arg(k.fNumKredit)
         << QStringLiteral("\"summa\": %1").arg(k.GetSumma())
         << QStringLiteral("\"srok\": %1").arg(k.GetSrok())
         << QStringLiteral("\"tekSrok\": %1").arg(k.GetTekSrok())
         << QStringLiteral("\"data\": ") + Date(k.GetData())
         << QStringLiteral("\"godStavka\": ") + Money(k.GetGodStavka())
         << QStringLiteral("\"efProcent\": ") + Money(k.GetEfProcent())
         << QStringLiteral("\"p\": ") + Num(k.GetP())
         << QStringLiteral("\"a\": ") + Num(k.GetA())
         << QStringLiteral("\"sa\": ") + Money(k.GetSa())
         << QStringLiteral("\"s\": ") + Money(k.GetS())
         << QStringLiteral("\"sp\": ") + Money(k.GetSp())
         << QStringLiteral("\"novS\": ") + Money(k.GetNovS())
         << QStringLiteral("\"novSp\": ") + Money(k.GetNovSp())
         << QStringLiteral("\"pogashen\": ") + Bool(k.GetPogashen());
    QStringList rows;
    const int last = std::min(k.LastPlatez(), k.PlatezCount() - 1);
    for (int i = 0; i <= last; ++i) {
        QStringList r;
        r << QStringLiteral("\"num\": %1").arg(k.GetNum(i))
          << QStringLiteral("\"dosroch\": %1").arg(k.GetDosroch(i))
          << QStringLiteral("\"test\": ") + Bool(k.GetTest(i))
          << QStringLiteral("\"dataWS\": ") + Date(k.GetDataWS(i))
          << QStringLiteral("\"dataNS\": ") + Date(k.GetDataNS(i))
          << QStringLiteral("\"ostatok\": ") + Money(k.GetOstatok(i))
          << QStringLiteral("\"ostatokKonec\": ") + Money(k.GetOstatokKonec(i))
          << QStringLiteral("\"procent\": ") + Money(k.GetProcent(i))
          << QStringLiteral("\"teloKr\": ") + Money(k.TeloKr(i))
          << QStringLiteral("\"ezemesPlatez\": ") + Money(k.GetEzemesPlatez(i))
          << QStringLiteral("\"ezemesPlatezDo\": ") + Money(k.GetEzemesPlatezDo(i))
          << QStringLiteral("\"nachislProc\": ") + Money(k.GetNachislProc(i))
          << QStringLiteral("\"neoplProc\": ") + Money(k.GetNeoplProc(i))
          << QStringLiteral("\"dopoln\": ") + JsonString(k.GetDopoln(i));
        rows << QStringLiteral("{") + r.join(QStringLiteral(", ")) + QStringLiteral("}");
    }
    QStringList shadow;
    for (const tTenevoyRow& t : store.ReadTenevoy(k.fNumKredit))
        shadow << QStringLiteral("{\"data\": ") + Date(t.lData) + QStringLiteral(", \"ostatok\": ") + Money(t.lOstatok)
                      + QStringLiteral("}");
    QStringList logs;
    for (const QString& l : log) logs << JsonString(l);
    return QStringLiteral("{\"loan\": {") + loan.join(QStringLiteral(", ")) + QStringLiteral("},\n \"rows\": [\n  ")
        + rows.join(QStringLiteral(",\n  ")) + QStringLiteral("],\n \"shadow\": [") + shadow.join(QStringLiteral(", "))
        + QStringLiteral("],\n \"log\": [") + logs.join(QStringLiteral(", ")) + QStringLiteral("]}\n");
}

void PrintResult(QTextStream& out, tSession& s, const tCliView& view, bool json)
{
    if (json) {
        out << Json(s.Kredit, *s.Store, view.Log);
        return;
    }
    for (const QString& l : view.Log) out << l << '\n';
    out << '\n';
    for (const QString& l : CsvExportLines(s.Kredit)) out << l << '\n';
}

int Run(const tArgs& a, QTextStream& out)
{
    tCliView view;
    tSession s(view);
    const bool calc = a.Command == QLatin1String("calc");
    const std::vector<tDosrArg> dosr = calc ? ParseDosr(a) : std::vector<tDosrArg>{};
    tKreditInput input;
    if (calc) {
        input.Summa = a.Summa;
        input.GodStavka = a.Stavka;
        input.Srok = a.Srok;
        input.Data = ParseDate(a.Data);
        input.Name = a.Name;
    }

    if (!a.Calendar.isEmpty() && !QFileInfo::exists(a.Calendar))
        Bad(QStringLiteral("Файл производственного календаря не найден: %1").arg(a.Calendar));
    s.Start(a.Dir.isEmpty() ? DefaultProgDir() : a.Dir, calc ? a.Calendar.isEmpty() && !a.Weekends : true);
    if (calc) {
        if (!a.Calendar.isEmpty()) {
            LoadCalendarFile(a.Calendar, s.Calendar);
            s.Settings.UseCalendar = true;
        } else if (a.Weekends) {
            s.Settings.UseCalendar = false;
        }
        if (a.BankRounding) s.Settings.BankOkrugl = true;
    }
    tEngine& e = *s.Engine;

    if (a.Command == QLatin1String("list")) {
        tCommandScope scope(*s.Db);
        for (const tKreditRow& row : s.Store->ReadAllKredit())
            out << LoanListItemText(row, QLatin1Char(',')) << '\n';
        scope.Commit();
        return 0;
    }

    tCommandScope scope(*s.Db);
    if (calc) {
        input.SelIndex = 0;
        e.SelectKredit(0, input);
        input.Summa = a.Summa;
        input.GodStavka = a.Stavka;
        input.Srok = a.Srok;
        input.Data = ParseDate(a.Data);
        input.Name = a.Name;
        e.ButtonRaschet(input);
        for (const tDosrArg& d : dosr)
            e.VnestiDosr(d.Data, d.Summa, d.Metod, d.Test);
    } else {
        const int64_t n = ParseInteger(a.ShowNum);
        if (n < 1 || n > s.Store->CountKredit())
            Bad(QStringLiteral("Кредит %1 не найден").arg(a.ShowNum));
        e.SelectKredit(static_cast<int>(n), input);
        e.ButtonRaschet(input);
    }
    scope.Commit();
    PrintResult(out, s, view, a.Json);
    return 0;
}

} // namespace

int RunCalcTool(const QStringList& args, QTextStream& out, QTextStream& err)
{
    try {
        return Run(ParseArgs(args), out);
    } catch (const tInputError& e) {
        err << e.Message() << '\n';
        return 2;
    } catch (const tError& e) {
        err << e.Message() << '\n';
        return 1;
    } catch (const std::exception& e) {
        err << QString::fromLocal8Bit(e.what()) << '\n';
        return 1;
    }
}
