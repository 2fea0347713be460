// velmora-calc: the loan calculation without windows (usage in calcargs.cpp).
//
// The input is checked in full before anything is created on disk. A calc
// is one transaction, committed only when the output is written, so a
// failure stores nothing; show (like every command on a stored loan) opens
// the loan as the program's list does, in a transaction that is rolled
// back, so reading never changes the database.

#include "cli/calccommand.h"

#include "app/progdir.h"
#include "app/session.h"
#include "exchange/answertext.h"
#include "exchange/seriestext.h"
#include "cli/calcargs.h"
#include "cli/calcjson.h"
#include "cli/calcnotices.h"
#include "cli/explainrow.h"
#include "core/errors.h"
#include "core/progfiles.h"
#include "core/smallfile.h"
#include "core/textforms.h"
#include "app/calendaruse.h"
#include "app/updaterun.h"
#include "exchange/calendarinstall.h"
#include "exchange/csvexport.h"
#include "exchange/csvimport.h"
#include "exchange/scheduleprint.h"
#include "exchange/updatedescriptor.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QFileInfo>
#include <QStringList>

namespace {

// A second copy waits this long for the database before it gives up.
constexpr int kBusyWaitMs = 10000;

// Collects the log; questions are answered OK, as the tool promises.
class tCliView : public IKreditView {
public:
    QStringList Log;
    void LogClear() override { Log.clear(); }
    void LogOut(const QString& line) override { Log << line; }
    bool AskOkCancel(const QString&) override { return true; }
};

[[noreturn]] void Bad(const QString& message)
{
    throw tInputError(message);
}

void Flush(QTextStream& out)
{
    out.flush();
    if (out.status() != QTextStream::Ok)
        throw tError(QStringLiteral("Не удалось вывести результат: ошибка записи в стандартный вывод"));
}

// The notices go to stderr, and with --json into the output as well.
void PrintResult(QTextStream& out, QTextStream& err, tSession& s, const tCliView& view, bool json,
                 const std::vector<tDosrNotice>& notices)
{
    const tCalendarNotice calendar = CalendarNotice(s.Kredit);
    for (const tDosrNotice& n : notices) err << n.Text << '\n';
    if (!calendar.Text.isEmpty()) err << calendar.Text << '\n';
    err.flush();
    if (json) {
        out << CalcJson(s.Kredit, *s.Store, view.Log, notices, calendar);
    } else {
        for (const QString& l : view.Log) out << l << '\n';
        out << '\n';
        for (const QString& l : CsvExportLines(s.Kredit)) out << l << '\n';
    }
    Flush(out);
}

tStartOptions ToolStart(QTextStream& err, bool calc)
{
    tStartOptions o;
    o.LoadCalendar = true;
    // Reading changes nothing; a calculation on a new folder gets the
    // program's own calendar, as the program's first start does.
    o.InstallShippedCalendar = calc;
    o.CreateSettings = calc;
    o.SettingsAsFiled = true;
    o.BusyWaitMs = kBusyWaitMs;
    o.OnBusyWait = [&err] {
        err << QStringLiteral("База данных занята другой копией программы, ожидание до %1 с…\n").arg(kBusyWaitMs / 1000);
        err.flush();
    };
    return o;
}

// Runs a calculation of checked input. A schedule that cannot be computed
// because its sums leave the money range is bad input (the transaction is
// rolled back, nothing is stored), not a failure of the tool.
template <class F>
void ComputeOrRefuse(F&& calculation)
{
    try {
        calculation();
    } catch (const tDbError&) {
        throw;
    } catch (const tInputError&) {
        throw;
    } catch (const tError& ex) {
        Bad(QStringLiteral("График платежей такого кредита не помещается в допустимый диапазон сумм; "
                           "уменьшите сумму, ставку или срок (%1)").arg(ex.Message()));
    }
}

void AnnounceRebuild(const tSession& s, QTextStream& err)
{
    const QString backup = s.Db->BackupPath();
    if (backup.isEmpty()) return;
    err << QStringLiteral("База данных %1 была старого формата и создана заново, прежние кредиты в ней не сохранились; "
                          "её копия: %2\n")
               .arg(QDir::toNativeSeparators(s.Db->FilePath()), QDir::toNativeSeparators(backup));
}

// The folder's settings as the options ask, in memory for this run.
void ApplyOptions(const tCalcArgs& a, tCalcInput& in, tSession& s)
{
    if (a.Calendar) {
        s.Settings.UseCalendar = true;
        s.Settings.Calendar = in.CalendarName;
        s.Calendar = in.Calendar;
    } else if (a.Weekends) {
        s.Settings.UseCalendar = false;
    }
    if (a.BankRounding) s.Settings.BankOkrugl = *a.BankRounding;
}

// ... and written to the folder, as the settings window would, so that
// every later command and the program compute the same loan.
void SaveOptions(const tCalcArgs& a, const tCalcInput& in, const tSettings& filed, tSession& s)
{
    if (a.Calendar) {
        InstallCalendarBytes(s.ProgDir, in.CalendarName, in.CalendarBytes);
        if (filed.Calendar != in.CalendarName)
            s.IniFile->WriteText(tTextKey::Calendar, in.CalendarName);
    }
    if (s.Settings.UseCalendar != filed.UseCalendar)
        s.IniFile->WriteSwitch(tSwitch::UseCalendar, s.Settings.UseCalendar);
    if (s.Settings.BankOkrugl != filed.BankOkrugl)
        s.IniFile->WriteSwitch(tSwitch::BankOkrugl, s.Settings.BankOkrugl);
}

int RunCalc(const tCalcArgs& a, const QString& dir, QTextStream& out, QTextStream& err)
{
    tCalcInput in = CheckCalcInput(a);
    tCliView view;
    tSession s(view);
    tStartOptions start = ToolStart(err, true);
    start.LoadCalendar = !a.Calendar;
    start.InstallShippedCalendar = !a.Calendar;
    s.Start(dir, start);
    AnnounceRebuild(s, err);
    const tSettings filed = s.Settings;
    ApplyOptions(a, in, s);

    tEngine& e = s.Commands();
    tCommandScope scope(*s.Db);
    std::vector<tDosrOutcome> outcomes;
    std::vector<tDosrNotice> seriesNotices;
    ComputeOrRefuse([&] {
        const tKreditInput input{in.Summa, in.Stavka, in.Srok, in.Data, in.Name};
        e.NewKredit(e.ReadParams(input), input.Name);
        // An amount above the debt is reduced to it, as the tool promises;
        // what each repayment became is told among the notices.
        for (const tDosrArg& d : in.Dosr)
            outcomes.push_back(e.AddRepayment(d.Data, d.Summa, d.Metod, d.Test, tAboveDebt::Reduce));
        for (tDosrEveryArg& d : in.DosrEvery) {
            tDosrSeries& series = d.Series;
            if (!d.HaveUntil) series.Until = e.DosrLastDate();
            series.Until = std::min(series.Until, e.DosrMaxDate());
            // A series whose first date an earlier repayment left without
            // a payment after it enters nothing, and says so.
            const std::vector<TDateTime> dates = e.SeriesPlan(series);
            const tSeriesAnswer r = e.AfterLastPlatez(series.Start) ? tSeriesAnswer{} : e.VnestiSeries(series);
            if (r.Count == static_cast<int>(dates.size())) continue;
            tDosrNotice n;
            n.Data = dates[size_t(r.Count)];
            n.Zadano = Currency::FromRaw(series.Summa.Raw() * int64_t(dates.size() - size_t(r.Count)));
            n.Dropped = true;
            n.Text = QStringLiteral("--dosr-every ") + d.Text + QStringLiteral(": ")
                + (r.Notice.isEmpty() ? QStringLiteral("к первой дате кредит уже погашен, платежи не внесены") : r.Notice);
            seriesNotices.push_back(n);
        }
    });
    // The last recalculation replayed every repayment: the dates it no
    // longer reached are the final word.
    std::vector<tDosrNotice> notices = DosrNotices(in.Dosr, outcomes, e.UnreachedDosr());
    notices.insert(notices.end(), seriesNotices.begin(), seriesNotices.end());
    SaveOptions(a, in, filed, s);
    PrintResult(out, err, s, view, a.Json, notices);
    scope.Commit();
    return 0;
}

// A folder without a calendar setting, or with an older calendar than the
// shipped one: reading commands change nothing, yet compute as the
// program, which installs the shipped calendar, would.
void UseShippedInMemory(tSession& s)
{
    if (ShippedCalendarWanted(s.Settings, s.ProgDir)) s.Calendar = LoadShippedCalendar();
}

int RunRead(const tCalcArgs& a, const QString& dir, QTextStream& out, QTextStream& err)
{
    const bool show = a.Command == QLatin1String("show");
    const int n = show ? CheckShowNumber(a.ShowText) : 0;
    // Reading creates nothing: a folder without a database has no loans.
    if (!QFileInfo::exists(DatabasePath(dir))) {
        if (show) Bad(QStringLiteral("Кредит %1 не найден").arg(n));
        return 0;
    }
    tCliView view;
    tSession s(view);
    s.Start(dir, ToolStart(err, false));
    AnnounceRebuild(s, err);
    if (!show) {
        for (const QString& item : s.KreditListItems()) out << item << '\n';
        Flush(out);
        return 0;
    }
    UseShippedInMemory(s);
    s.Commands().OpenKredit(n);
    PrintResult(out, err, s, view, a.Json, {});
    return 0;
}

// Starts the session on dir and opens stored loan n as "show" does: only
// memory holds its recalculation. Returns the loan's inputs (its name).
tKreditInput StartAndLoad(tSession& s, int n, const QString& dir, QTextStream& err)
{
    if (!QFileInfo::exists(DatabasePath(dir))) Bad(QStringLiteral("Кредит %1 не найден").arg(n));
    s.Start(dir, ToolStart(err, false));
    AnnounceRebuild(s, err);
    UseShippedInMemory(s);
    return s.Commands().OpenKredit(n);
}

// export N FILE: the bytes of the program's "Экспорт в CSV" for loan N as
// recalculated now; the database is not changed.
int RunExport(const tCalcArgs& a, const QString& dir, QTextStream& err)
{
    const int n = CheckShowNumber(a.Words[0], "export");
    tCliView view;
    tSession s(view);
    StartAndLoad(s, n, dir, err);
    WriteWholeFile(a.Words[1], CsvExportBytes(s.Kredit));
    return 0;
}

// pdf N FILE: the program's "Сохранить в PDF…" for loan N as recalculated
// now, written whole; the database is not changed.
int RunPdf(const tCalcArgs& a, const QString& dir, QTextStream& err)
{
    const int n = CheckShowNumber(a.Words[0], "pdf");
    // Fonts need the GUI's font database (main() makes one for pdf).
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw tError(QStringLiteral("pdf: нет доступа к шрифтам (программа запущена без графической подсистемы)"));
    tCliView view;
    tSession s(view);
    const tKreditInput input = StartAndLoad(s, n, dir, err);
    WriteSchedulePdf(a.Words[1], PrintedSchedule(s.Kredit, input.Name));
    return 0;
}

// payoff N DATE, years N, compare N DATE AMOUNT, goal N ...: the engine's answers on
// stored loan N, in text or JSON; nothing stored changes.
int RunAnswer(const tCalcArgs& a, const QString& dir, QTextStream& out, QTextStream& err)
{
    const QByteArray command = a.Command.toLatin1();
    const int n = CheckShowNumber(a.Words[0], command.constData());
    TDateTime date;
    if (a.Words.size() > 1) {
        try {
            date = ParseDate(a.Words[1]);
        } catch (const tError&) {
            Bad(QStringLiteral("%1: «%2» — не дата вида ДД.ММ.ГГГГ").arg(a.Command, a.Words[1]));
        }
    }
    tCliView view;
    tSession s(view);
    StartAndLoad(s, n, dir, err);
    tEngine& e = s.Commands();
    if (a.Command == QLatin1String("payoff")) {
        const tPayoffAnswer p = e.PayoffOn(date);
        out << (a.Json ? PayoffJson(p) : PayoffText(p));
    } else if (a.Command == QLatin1String("years")) {
        const std::vector<tYearLine> y = WithTotal(e.InterestByYear());
        out << (a.Json ? YearsJson(y) : YearsText(y));
    } else if (a.Command == QLatin1String("goal")) {
        const tGoalInput g = CheckGoalInput(a);
        // From the first payment unless told otherwise.
        const TDateTime from = g.Data.value_or(s.Kredit.PlatezCount() > 1 ? s.Kredit.GetDataWS(1) : TDateTime());
        if (g.By) {
            const tGoalAnswer r = e.GoalByDate(from, *g.By);
            out << (a.Json ? GoalJson(r) : GoalByDateText(r, *g.By));
        } else {
            const tGoalAnswer r = e.GoalPayment(from, *g.Payment);
            out << (a.Json ? GoalJson(r) : GoalPaymentText(r, *g.Payment));
        }
    } else {
        const tCompareAnswer c = e.CompareMethods(date, a.Words[2]);
        const QString own = CompareOwnSavingText(c);
        out << (a.Json ? CompareJson(c) : CompareText(c) + (own.isEmpty() ? QString() : QLatin1Char('\n') + own));
    }
    Flush(out);
    return 0;
}

// explain N ROW: why line ROW of stored loan N has the interest it has;
// nothing stored changes.
int RunExplain(const tCalcArgs& a, const QString& dir, QTextStream& out, QTextStream& err)
{
    const int n = CheckShowNumber(a.Words[0], "explain");
    tCliView view;
    tSession s(view);
    StartAndLoad(s, n, dir, err);
    out << ExplainRowText(s.Kredit, ExplainRowIndex(s.Kredit, n, a.Words[1]));
    Flush(out);
    return 0;
}

// import FILE: a new loan from the file's first line, as the program's
// "Импорт из CSV"; prints its number.
int RunImport(const tCalcArgs& a, const QString& dir, QTextStream& out, QTextStream& err)
{
    const tCsvParams p = ReadCsvParamsFile(a.Words[0]);
    tCliView view;
    tSession s(view);
    s.Start(dir, ToolStart(err, true));
    AnnounceRebuild(s, err);
    tCommandScope scope(*s.Db);
    tRaschetResult r;
    ComputeOrRefuse([&] {
        const tKreditInput input{p.Summa, p.GodStavka, p.Srok, p.Data, p.Name};
        r = s.Commands().NewKredit(s.Commands().ReadParams(input), input.Name);
    });
    out << r.Number << '\n';
    Flush(out);
    scope.Commit();
    return 0;
}

// The folder's settings for update and calendar: a config.ini that cannot
// be read is refused before anything changes.
void ReadToolSettings(tSettingsFile& ini, tProgramSettings& settings)
{
    ini.Check();
    ini.Read(settings);
}

int RunUpdate(const tCalcArgs& a, const QString& dir, QTextStream& out)
{
    QString why;
    QUrl site;
    if (a.Site) {
        site = SiteUrl(*a.Site, &why);
        if (site.isEmpty()) Bad(QStringLiteral("--site: ") + why);
    }
    QDir().mkpath(dir);
    tSettingsFile ini(SettingsFilePath(dir));
    tProgramSettings settings;
    ReadToolSettings(ini, settings);
    if (!a.Site) {
        site = ConfiguredSite(ini, why);
        if (site.isEmpty())
            throw tError(QStringLiteral("Не удалось проверить обновления: %1 (укажите --site или адрес в окне "
                                        "«Настройки программы», ключ SiteUrl в config.ini)").arg(why));
    }
    tCalendar cal;
    tVerResult r = RunUpdateCheck(site, dir, VersionText(), settings);
    if (!r.Ok) throw tError(QStringLiteral("Не удалось проверить обновления: ") + r.Error);
    const QString name = r.CalendarName;
    const QString note = ApplyUpdateResult(r, ini, settings, cal);
    if (r.Announce) out << AnnouncementText(r.LastVer, r.LastVerData, site) << '\n';
    else if (r.Problem.isEmpty()) out << QStringLiteral("Вы используете самую свежую версию") << '\n';
    if (r.CalendDownloaded) out << QStringLiteral("Установлен производственный календарь %1").arg(name) << '\n';
    Flush(out);
    if (!r.Problem.isEmpty()) throw tError(QStringLiteral("Не удалось проверить обновления: ") + r.Problem);
    if (!r.CalendarError.isEmpty()) throw tError(QStringLiteral("Производственный календарь не обновлён: ") + r.CalendarError);
    if (!note.isEmpty()) throw tError(note);
    return 0;
}

int RunCalendar(const tCalcArgs& a, const QString& dir, QTextStream& out)
{
    tSettingsFile ini(SettingsFilePath(dir));
    tProgramSettings settings;
    ReadToolSettings(ini, settings);
    tCalendar fresh;
    tCalendar cal;
    const QString name = InstallCalendarFile(dir, a.Words[0], fresh);
    const QString note = UseNewCalendar(ini, settings, cal, name, std::move(fresh));
    if (!note.isEmpty()) throw tError(note);
    out << QStringLiteral("Установлен производственный календарь %1").arg(name) << '\n';
    Flush(out);
    return 0;
}

int Run(const tCalcArgs& a, QTextStream& out, QTextStream& err)
{
    // Checked before the folder is made: a bad --dir creates nothing.
    const QString dir = NormalizeProgDir(a.Dir ? *a.Dir : DefaultProgDir());
    // A read-only portable copy works elsewhere than beside itself: say so.
    if (!a.Dir) {
        const QString note = ProgDirNote(QCoreApplication::applicationDirPath());
        if (!note.isEmpty()) err << note << '\n';
    }
    if (a.Command == QLatin1String("calc")) return RunCalc(a, dir, out, err);
    if (a.Command == QLatin1String("export")) return RunExport(a, dir, err);
    if (a.Command == QLatin1String("pdf")) return RunPdf(a, dir, err);
    if (a.Command == QLatin1String("explain")) return RunExplain(a, dir, out, err);
    if (a.Command == QLatin1String("import")) return RunImport(a, dir, out, err);
    if (a.Command == QLatin1String("update")) return RunUpdate(a, dir, out);
    if (a.Command == QLatin1String("calendar")) return RunCalendar(a, dir, out);
    if (a.Command == QLatin1String("payoff") || a.Command == QLatin1String("years")
        || a.Command == QLatin1String("compare") || a.Command == QLatin1String("goal"))
        return RunAnswer(a, dir, out, err);
    return RunRead(a, dir, out, err);
}

} // namespace

int RunCalcTool(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // Asked for, the usage is an answer, not an error.
    if (args.size() == 1 && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h")
                             || args[0] == QLatin1String("help"))) {
        out << CalcUsage() << '\n';
        return 0;
    }
    try {
        return Run(ParseCalcArgs(args), out, err);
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
