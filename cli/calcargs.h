#pragma once
// velmora-calc's command line: the options, and every check of the input
// that can be made before anything is created on disk. Each refusal is a
// tInputError with a Russian message that names the option.

#include "calendar/calendar.h"
#include "core/currency.h"
#include "core/datetime.h"
#include "engine/dosrseries.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct tDosrArg {
    QString Text;     // the option's value as given
    TDateTime Data;
    Currency Summa;
    int Metod = 0;    // DosrMetod
    bool Test = false;
};

// --dosr-every: a series of regular repayments; Until nothing: the
// schedule's end.
struct tDosrEveryArg {
    QString Text;
    tDosrSeries Series;
    bool HaveUntil = false;
};

struct tCalcArgs {
    QString Command;              // calc, list, show, export, pdf, import, update, calendar, goal, ...
    std::optional<QString> Dir;   // --dir; nothing: the program's own folder
    bool Json = false;
    // calc
    QString Summa, Stavka, Srok, Data, Name;
    std::optional<QString> Calendar;
    bool Weekends = false;
    std::optional<bool> BankRounding;
    QStringList DosrText;
    QStringList DosrEveryText;
    // goal N: --by DATE or --payment AMOUNT, from --date
    std::optional<QString> By, Payment, GoalDate;
    // show
    QString ShowText;
    // export N FILE, pdf N FILE, import FILE, calendar FILE: the words after the command.
    QStringList Words;
    // update --site
    std::optional<QString> Site;
};

// The checked input of calc.
struct tCalcInput {
    QString Summa;      // digits, as the engine reads them
    QString Stavka;
    QString Srok;
    TDateTime Data;
    QString Name;
    std::vector<tDosrArg> Dosr;
    std::vector<tDosrEveryArg> DosrEvery;
    // --calendar: the file's name, bytes and what they hold.
    QString CalendarName;
    QByteArray CalendarBytes;
    tCalendar Calendar;
};

extern const char* const kCalcUsage;
// The usage text as printed (the text is UTF-8: it quotes a Russian caption).
QString CalcUsage();

tCalcArgs ParseCalcArgs(const QStringList& args);
tCalcInput CheckCalcInput(const tCalcArgs& a);
// goal's checked options.
struct tGoalInput {
    int Number = 0;
    std::optional<TDateTime> By;
    std::optional<Currency> Payment;
    std::optional<TDateTime> Data;
};
tGoalInput CheckGoalInput(const tCalcArgs& a);

// The loan number of show (and of export: command names it in messages).
int CheckShowNumber(const QString& text, const char* command = "show");
