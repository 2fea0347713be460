// velmora-calc end to end: the real program in a temporary program folder.

#include "core/textforms.h"
#include "tests/testsupport.h"

#include "app/settingsfile.h"
#include "core/settings.h"
#include "storage/database.h"
#include "storage/kreditstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

#include <cstdio>
#include <iostream>
#include <sys/stat.h>

namespace {

using tRun = tCalcRun;

tRun Calc(const QStringList& args)
{
    return RunVelmoraCalc(args);
}

QStringList Loan(const QString& dir, const QStringList& more = {})
{
    return QStringList{QStringLiteral("calc"), QStringLiteral("--summa"), QStringLiteral("100000"),
                       QStringLiteral("--stavka"), QStringLiteral("14.5"), QStringLiteral("--srok"),
                       QStringLiteral("12"), QStringLiteral("--data"), QStringLiteral("15.01.2019"),
                       QStringLiteral("--weekends"), QStringLiteral("--dir"), dir}
        + more;
}

// The loan of Loan() without the day-off option: the folder's settings decide.
QStringList Plain(const QString& dir, const QStringList& more = {})
{
    QStringList args = Loan(dir, more);
    args.removeOne(QStringLiteral("--weekends"));
    return args;
}

QStringList List(const QString& dir)
{
    return {QStringLiteral("list"), QStringLiteral("--dir"), dir};
}

QStringList Show(const QString& dir, const QString& n)
{
    return {QStringLiteral("show"), n, QStringLiteral("--dir"), dir, QStringLiteral("--json")};
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A statement on the folder's database, for what no command of the
// program does (renumbering, an old layout).
void Exec(tDatabase& db, const QString& sql)
{
    db.Begin();
    QSqlQuery q(db.Db());
    QVERIFY2(q.exec(sql), qPrintable(sql + QLatin1Char(' ') + q.lastError().text()));
    db.Commit();
}

const char* const kHoldAsChild = "VELMORA_TST_CALC_HOLD";

// Another running copy of the program: a process of its own that holds
// the folder's database until its input closes.
class tHolder {
public:
    explicit tHolder(const QString& dir)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kHoldAsChild), dir);
        fProcess.setProcessEnvironment(env);
        fProcess.start(QCoreApplication::applicationFilePath(), {});
        while (!fOut.contains("held") && fProcess.state() != QProcess::NotRunning && fProcess.waitForReadyRead(60000))
            fOut += fProcess.readAllStandardOutput();
    }
    ~tHolder() { Release(); }
    bool Holds() const { return fOut.contains("held"); }
    void Release()
    {
        fProcess.closeWriteChannel();
        fProcess.waitForFinished(60000);
    }

private:
    QProcess fProcess;
    QByteArray fOut;
};

QJsonObject Json(const tRun& r)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(r.Out.toUtf8(), &err);
    if (err.error != QJsonParseError::NoError) qWarning() << err.errorString() << r.Out.left(400);
    return doc.object();
}

} // namespace

class TestCalcTool : public QObject {
    Q_OBJECT

private slots:
    // Scripts read calc --json: every field, its name, its place and its
    // form stay as they are, byte for byte. The worked loan with a
    // repayment of its own row, a test payment merged into a payment date
    // and a repayment larger than the debt (reduced, with its notice).
    // Checked by hand: row 1's interest 1 000 × 0,145 × 31 / 365 =
    // 12,3150685 → "12.3151", rounded 12,32, principal 90,02 − 12,32 =
    // 77,70, balance 922,30; the row of 01.03.2019 accrues 922,30 × 0,145 ×
    // 14 / 365 = 5,1295 and its 100,00 pays 94,87 of principal, leaving
    // 827,43; the full cost 12 × 90,0225… = 1 080,27. Without repayments the
    // rows pay 11 × 90,02 + 89,68, 79,90 over the amount lent, so the savings
    // against the new overpayments 78,37, 73,27 and 49,30 are 1,53, 6,63 and
    // 30,60. Money is text with four decimals, "p" and "a" numbers with 17
    // digits, "psk" three decimals.
    void calc_json_keeps_every_byte()
    {
        QTemporaryDir dir;
        const tCalcRun r = RunVelmoraCalc(
            {QStringLiteral("calc"), QStringLiteral("--summa"), QStringLiteral("1000"), QStringLiteral("--stavka"),
             QStringLiteral("14,5"), QStringLiteral("--srok"), QStringLiteral("12"), QStringLiteral("--data"),
             QStringLiteral("15.01.2019"), QStringLiteral("--weekends"), QStringLiteral("--dir"), dir.path(),
             QStringLiteral("--json"), QStringLiteral("--dosr"), QStringLiteral("01.03.2019:100:platez"),
             QStringLiteral("--dosr"), QStringLiteral("15.05.2019:50:srok:test"), QStringLiteral("--dosr"),
             QStringLiteral("17.06.2019:5000:srok"), QStringLiteral("--name"), QStringLiteral("Тест \"кавычки\"")});
        QCOMPARE(r.Status, 0);
        const QByteArray expected = FileBytes(FixtureFile(QStringLiteral("calc-json-worked-loan.json")));
        const QByteArray out = r.Out.toUtf8();
        if (out != expected) {
            // The first line that differs, whole.
            const QList<QByteArray> a = out.split('\n');
            const QList<QByteArray> b = expected.split('\n');
            for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) QCOMPARE(a[i], b[i]);
            QCOMPARE(a.size(), b.size());
        }
        QCOMPARE(out, expected);
        const QJsonObject loan = QJsonDocument::fromJson(out).object()[QStringLiteral("loan")].toObject();
        QCOMPARE(loan[QStringLiteral("sa")].toString(), QStringLiteral("90.0200"));
        QCOMPARE(loan[QStringLiteral("s")].toString(), QStringLiteral("1080.2700"));
    }

    void calc_prints_the_log_and_the_schedule()
    {
        QTemporaryDir dir;
        const tRun r = Calc(Loan(dir.path(), {QStringLiteral("--name"), QStringLiteral("Машина, 2019")}));
        QCOMPARE(r.Status, 0);
        const QStringList lines = r.Out.split(QLatin1Char('\n'));
        QCOMPARE(lines[0], QStringLiteral("Эффективная процентная ставка: 15,5"));
        QVERIFY(lines[1].startsWith(QStringLiteral("Полная стоимость кредита (ПСК): ")));
        QCOMPARE(lines[7], QString());
        QCOMPARE(lines[8], QStringLiteral("Номер,Дата,Тело кредита,Проценты,К оплате,Остаток"));
        QVERIFY(lines[9].startsWith(QStringLiteral("0,15.01.2019,\"0,00")));
        QCOMPARE(lines.size(), 9 + 13 + 1);   // 13 rows and the final line end
        const tRun list = Calc({QStringLiteral("list"), QStringLiteral("--dir"), dir.path()});
        QCOMPARE(list.Status, 0);
        // The name as typed: the escaped form stays in the database.
        QCOMPARE(list.Out, QStringLiteral("1: Машина, 2019\n"));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Data/DB/dw.FDB"))));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("config.ini"))));
    }

    void json_carries_the_loan_rows_shadow_and_log()
    {
        QTemporaryDir dir;
        const tRun r = Calc(Loan(dir.path(), {QStringLiteral("--json")}));
        QCOMPARE(r.Status, 0);
        const QJsonObject o = Json(r);
        const QJsonObject loan = o[QStringLiteral("loan")].toObject();
        QCOMPARE(loan[QStringLiteral("numKredit")].toInt(), 1);
        QCOMPARE(loan[QStringLiteral("sa")].toString(), QStringLiteral("9002.2500"));
        QCOMPARE(loan[QStringLiteral("godStavka")].toString(), QStringLiteral("14.5000"));
        QCOMPARE(loan[QStringLiteral("efProcent")].toString(), QStringLiteral("15.5000"));
        QVERIFY(qAbs(loan[QStringLiteral("p")].toDouble() - 0.0120833333333333) < 1e-15);
        QVERIFY(r.Out.contains(QStringLiteral("\"p\": 0.012083333333333333")));
        QCOMPARE(loan[QStringLiteral("pogashen")].toBool(), false);
        const QJsonArray rows = o[QStringLiteral("rows")].toArray();
        QCOMPARE(rows.size(), 13);
        QCOMPARE(rows[0].toObject()[QStringLiteral("dataWS")].toString(), QStringLiteral("15.01.2019"));
        QCOMPARE(rows[1].toObject()[QStringLiteral("procent")].toString(), QStringLiteral("1231.5068"));
        QCOMPARE(rows[12].toObject()[QStringLiteral("num")].toInt(), 12);
        const QJsonArray shadow = o[QStringLiteral("shadow")].toArray();
        QCOMPARE(shadow.size(), 13);
        QCOMPARE(shadow[0].toObject()[QStringLiteral("data")].toString(), QStringLiteral("15.01.2019"));
        QCOMPARE(o[QStringLiteral("log")].toArray().size(), 7);
        // The ПСК of these rows' payments on their working-day dates
        // (9 002,25 on 15.02, 15.03, 15.04, 15.05, 17.06, 15.07, 15.08,
        // 16.09, 15.10, 15.11, 16.12.2019 and 8 965,78 on 15.01.2020), solved
        // independently in exact fractions: 14,41464… → 14,415. A number with
        // three decimals, beside the effective rate.
        QVERIFY(r.Out.contains(QStringLiteral("\"psk\": 14.415,")));
        QCOMPARE(loan[QStringLiteral("psk")].toDouble(), 14.415);
        QCOMPARE(o[QStringLiteral("log")].toArray()[1].toString(),
                 QStringLiteral("Полная стоимость кредита (ПСК): 14,415 % годовых"));
    }

    // The text output's schedule and the JSON rows come from one read model:
    // line by line they show the same date and money.
    void text_and_json_show_the_same_lines()
    {
        const QStringList dosr = {QStringLiteral("--dosr"), QStringLiteral("01.03.2019:5000:srok"),
                                  QStringLiteral("--dosr"), QStringLiteral("15.05.2019:3000:platez")};
        QTemporaryDir textDir;
        QTemporaryDir jsonDir;
        const tRun text = Calc(Loan(textDir.path(), dosr));
        const tRun json = Calc(Loan(jsonDir.path(), dosr + QStringList{QStringLiteral("--json")}));
        QCOMPARE(text.Status, 0);
        QCOMPARE(json.Status, 0);
        const QStringList lines = text.Out.split(QLatin1Char('\n'));
        const int header = int(lines.indexOf(QStringLiteral("Номер,Дата,Тело кредита,Проценты,К оплате,Остаток")));
        QVERIFY(header > 0);
        const QJsonArray rows = Json(json)[QStringLiteral("rows")].toArray();
        QCOMPARE(rows.size(), 14);   // the issue row, 12 payments (one carrying the 3000) and the separate row
        const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
        for (int i = 0; i < int(rows.size()); ++i) {
            const QJsonObject r = rows[i].toObject();
            const QString line = lines[header + 1 + i];
            QStringList money;
            for (auto it = quoted.globalMatch(line); it.hasNext();) money << it.next().captured(1);
            // The text output carries the CSV file's lines: money without the sign.
            const auto shown = [&](const char* key) {
                return FormatGrouped2(ParseDecimal(r[QLatin1String(key)].toString(), QLatin1Char('.')));
            };
            QCOMPARE(line.section(QLatin1Char(','), 1, 1), r[QStringLiteral("dataWS")].toString());
            QCOMPARE(money, (QStringList{shown("teloKr"), shown("procentOkr"), shown("ezemesPlatez"), shown("ostatokOkr")}));
        }
    }

    void repayments_are_stored_and_shown_again()
    {
        QTemporaryDir dir;
        // show takes the folder's settings: weekends, as calc is told here.
        QFile ini(dir.filePath(QStringLiteral("config.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Settings]\nUseCalendar=0\n");
        ini.close();
        const tRun r = Calc(Loan(dir.path(), {QStringLiteral("--dosr"), QStringLiteral("17.06.2019:5000:platez"),
                                              QStringLiteral("--dosr"), QStringLiteral("10.02.2019:2000,50:srok"),
                                              QStringLiteral("--dosr"), QStringLiteral("10.03.2019:700:srok:test"),
                                              QStringLiteral("--json")}));
        QCOMPARE(r.Status, 0);
        const QJsonArray rows = Json(r)[QStringLiteral("rows")].toArray();
        QCOMPARE(rows.size(), 15);
        int merged = 0, separate = 0, test = 0;
        for (const QJsonValue& v : rows) {
            const QJsonObject row = v.toObject();
            const int kind = row[QStringLiteral("dosroch")].toInt();
            if (kind == 6) ++merged;
            if (kind == 1 || kind == 5) ++separate;
            if (row[QStringLiteral("test")].toBool()) ++test;
        }
        QCOMPARE(merged, 1);
        QCOMPARE(separate, 2);
        QCOMPARE(test, 1);
        // The test payment is gone after a reload; the stored ones come back.
        const tRun show = Calc({QStringLiteral("show"), QStringLiteral("1"), QStringLiteral("--dir"), dir.path(),
                                QStringLiteral("--json")});
        QCOMPARE(show.Status, 0);
        const QJsonArray again = Json(show)[QStringLiteral("rows")].toArray();
        QCOMPARE(again.size(), 14);
        // The summary ends with the saving and the ПСК of the schedule as it now stands.
        const QJsonArray log = Json(show)[QStringLiteral("log")].toArray();
        QCOMPARE(log[log.size() - 2].toString().left(9), QStringLiteral("Экономия:"));
        QVERIFY(log.last().toString().startsWith(QStringLiteral("Полная стоимость кредита (ПСК): ")));
    }

    void the_production_calendar_moves_new_year_payments()
    {
        const QString calendar = SharedDataFile(QStringLiteral("calendar-20191112T1252.csv"));
        if (calendar.isEmpty()) QSKIP("the shared calendar file is not beside this checkout");
        QTemporaryDir dir;
        const tRun r = Calc({QStringLiteral("calc"), QStringLiteral("--summa"), QStringLiteral("50000"),
                             QStringLiteral("--stavka"), QStringLiteral("12"), QStringLiteral("--srok"),
                             QStringLiteral("6"), QStringLiteral("--data"), QStringLiteral("01.12.2018"),
                             QStringLiteral("--calendar"), calendar, QStringLiteral("--dir"), dir.path(),
                             QStringLiteral("--json")});
        QCOMPARE(r.Status, 0);
        const QJsonArray rows = Json(r)[QStringLiteral("rows")].toArray();
        QCOMPARE(rows[1].toObject()[QStringLiteral("dataNS")].toString(), QStringLiteral("01.01.2019"));
        QCOMPARE(rows[1].toObject()[QStringLiteral("dataWS")].toString(), QStringLiteral("09.01.2019"));
        // Interest follows the nominal dates, not the moved ones.
        QCOMPARE(rows[1].toObject()[QStringLiteral("procent")].toString(), QStringLiteral("509.5891"));
    }

    void bad_input_stores_nothing_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("message");
        QTest::newRow("repayment before the issue")
            << QStringList{QStringLiteral("--dosr"), QStringLiteral("10.01.2019:100:srok")} << "раньше даты открытия";
        QTest::newRow("repayment after the term")
            << QStringList{QStringLiteral("--dosr"), QStringLiteral("15.01.2020:100:srok")} << "позже даты закрытия";
        // The loan of these tests is issued 15.01.2019 for 12 months: the
        // first day allowed is 16.01.2019, the last 14.01.2020.
        QTest::newRow("repayment on the issue day")
            << QStringList{QStringLiteral("--dosr"), QStringLiteral("15.01.2019:100:srok")}
            << "Дата погашения совпадает с датой открытия кредита: досрочный платеж можно внести начиная с 16.01.2019";
        QTest::newRow("series after the term")
            << QStringList{QStringLiteral("--dosr-every"), QStringLiteral("month:15.01.2020:100:srok")}
            << "Дата погашения позже даты закрытия кредита: досрочный платеж можно внести не позже 14.01.2020";
        QTest::newRow("amount zero")
            << QStringList{QStringLiteral("--dosr"), QStringLiteral("10.02.2019:0:srok")} << "больше нуля";
        QTest::newRow("amount not a number")
            << QStringList{QStringLiteral("--dosr"), QStringLiteral("10.02.2019:x:srok")} << "10.02.2019:x:srok: «x» — не число";
        QTest::newRow("unknown method")
            << QStringList{QStringLiteral("--dosr"), QStringLiteral("10.02.2019:100:fast")} << "platez или srok";
        QTest::newRow("bad second repayment after a good one")
            << QStringList{QStringLiteral("--dosr"), QStringLiteral("10.02.2019:100:srok"), QStringLiteral("--dosr"),
                           QStringLiteral("31.02.2019:100:srok")}
            << "«31.02.2019» — не дата вида ДД.ММ.ГГГГ";
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--fast")} << "Неизвестный параметр";
        QTest::newRow("calendar and weekends")
            << QStringList{QStringLiteral("--calendar"), QStringLiteral("x.csv")} << "нельзя задать вместе";
        // An empty value never becomes a default.
        QTest::newRow("empty amount") << QStringList{QStringLiteral("--summa"), QString()} << "--summa: пустое значение";
        QTest::newRow("empty rate") << QStringList{QStringLiteral("--stavka"), QString()} << "--stavka: пустое значение";
        QTest::newRow("empty term") << QStringList{QStringLiteral("--srok"), QStringLiteral(" ")} << "--srok: пустое значение";
        QTest::newRow("empty folder") << QStringList{QStringLiteral("--dir"), QString()} << "--dir: пустое значение";
        QTest::newRow("amount not an integer")
            << QStringList{QStringLiteral("--summa"), QStringLiteral("abc")} << "--summa: «abc» — не число";
        QTest::newRow("term not whole")
            << QStringList{QStringLiteral("--srok"), QStringLiteral("1.5")} << "--srok: «1.5» — не целое число";
        // The limits as a person reads numbers: grouped by thousands.
        QTest::newRow("amount beyond 32 bits")
            << QStringList{QStringLiteral("--summa"), QStringLiteral("2147483648")}
            << "--summa: «2147483648» — сумма кредита должна быть от 1 до 2\u00A0147\u00A0483\u00A0647";
        QTest::newRow("rate with three decimals")
            << QStringList{QStringLiteral("--stavka"), QStringLiteral("14.555")}
            << "--stavka: «14.555» — не более двух знаков после запятой";
        QTest::newRow("negative rate") << QStringList{QStringLiteral("--stavka"), QStringLiteral("-1")}
                                       << "--stavka: «-1» — процентная ставка должна быть от 0 до 999,99";
        QTest::newRow("term beyond 16 bits")
            << QStringList{QStringLiteral("--srok"), QStringLiteral("32768")} << "--srok: «32768» — срок";
        QTest::newRow("issue date not a date")
            << QStringList{QStringLiteral("--data"), QStringLiteral("15.13.2019")} << "--data: «15.13.2019» — не дата";
        QTest::newRow("schedule past the year 9999")
            << QStringList{QStringLiteral("--data"), QStringLiteral("15.06.9999"), QStringLiteral("--dosr"),
                           QStringLiteral("20.06.9999:100:srok")}
            << "31.12.9999";
        QTest::newRow("schedule beyond the money range")
            << QStringList{QStringLiteral("--summa"), QStringLiteral("5000000"), QStringLiteral("--stavka"),
                           QStringLiteral("999.99"), QStringLiteral("--srok"), QStringLiteral("32767")}
            << "не помещается в допустимый диапазон сумм";
        QTest::newRow("repayment with three decimals")
            << QStringList{QStringLiteral("--dosr"), QStringLiteral("10.02.2019:100.005:srok")} << "не более двух знаков";
        QTest::newRow("repayment past the money range")
            << QStringList{QStringLiteral("--dosr"), QStringLiteral("10.02.2019:922337203685478:srok")}
            << "слишком большое число";
        // A test payment and a stored one on one date: refused whichever comes first.
        QTest::newRow("test payment on the date of a stored one")
            << QStringList{QStringLiteral("--dosr"), QStringLiteral("01.03.2019:1000:platez"), QStringLiteral("--dosr"),
                           QStringLiteral("01.03.2019:500:srok:test"), QStringLiteral("--dosr"),
                           QStringLiteral("15.05.2019:1000000:srok")}
            << "--dosr 01.03.2019:500:srok:test: На эту дату уже внесен досрочный платеж. Пробный платеж внесите на другую дату.";
        QTest::newRow("stored payment on the date of a test one")
            << QStringList{QStringLiteral("--dosr"), QStringLiteral("15.02.2019:500:srok:test"), QStringLiteral("--dosr"),
                           QStringLiteral("15.02.2019:1000:platez")}
            << "--dosr 15.02.2019:1000:platez: На эту дату уже внесен пробный платеж. Удалите его или сделайте "
               "постоянным, затем внесите платеж.";
    }
    void bad_input_stores_nothing()
    {
        QFETCH(QStringList, extra);
        QFETCH(QString, message);
        QTemporaryDir tmp;
        // Input is checked before the folder is made.
        const QString dir = tmp.filePath(QStringLiteral("loans"));
        const tRun r = Calc(Loan(dir, extra));
        QCOMPARE(r.Status, 2);
        QVERIFY2(r.Err.contains(message), qPrintable(r.Err));
        QCOMPARE(r.Out, QString());
        QVERIFY(!QFileInfo::exists(dir));
        const tRun list = Calc(List(dir));
        QCOMPARE(list.Status, 0);
        QCOMPARE(list.Out, QString());
        QVERIFY(!QFileInfo::exists(dir));   // reading makes nothing either
    }

    void the_options_become_the_folders_settings_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("useCalendar");
        QTest::addColumn<bool>("bankOkrugl");
        // The public calendar under a stamp later than the shipped one's,
        // which would otherwise replace it at the next start.
        static QTemporaryDir later;
        const QString calendar = later.filePath(QStringLiteral("calendar-20301112T1252.csv"));
        const QString shared = SharedDataFile(QStringLiteral("calendar-20191112T1252.csv"));
        if (!shared.isEmpty() && !QFile::exists(calendar)) QFile::copy(shared, calendar);
        QTest::newRow("none: a new folder's own settings") << QStringList{} << true << false;
        QTest::newRow("weekends") << QStringList{QStringLiteral("--weekends")} << false << false;
        QTest::newRow("bank rounding") << QStringList{QStringLiteral("--bank-rounding")} << true << true;
        if (!shared.isEmpty())
            QTest::newRow("production calendar") << QStringList{QStringLiteral("--calendar"), calendar} << true << false;
    }
    void the_options_become_the_folders_settings()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, useCalendar);
        QFETCH(bool, bankOkrugl);
        QTemporaryDir dir;
        // 24 months from 15.01.2019: several payment dates fall on weekends
        // and on the holidays of the calendar.
        const QStringList term = {QStringLiteral("--srok"), QStringLiteral("24"), QStringLiteral("--json")};
        const tRun calc = Calc(Plain(dir.path(), term + options));
        QCOMPARE(calc.Status, 0);
        const tRun show = Calc(Show(dir.path(), QStringLiteral("1")));
        QCOMPARE(show.Status, 0);
        QCOMPARE(Json(show)[QStringLiteral("rows")], Json(calc)[QStringLiteral("rows")]);
        QCOMPARE(Json(show)[QStringLiteral("loan")], Json(calc)[QStringLiteral("loan")]);
        QCOMPARE(Json(show)[QStringLiteral("shadow")], Json(calc)[QStringLiteral("shadow")]);

        // The next calc without options computes the same loan.
        const tRun again = Calc(Plain(dir.path(), term));
        QCOMPARE(again.Status, 0);
        const tRun second = Calc(Show(dir.path(), QStringLiteral("2")));
        QCOMPARE(Json(second)[QStringLiteral("rows")], Json(calc)[QStringLiteral("rows")]);

        // As the settings window writes them: the program sees them too.
        tSettingsFile ini(dir.filePath(QStringLiteral("config.ini")));
        tProgramSettings s;
        ini.Read(s);
        QCOMPARE(s.UseCalendar, useCalendar);
        QCOMPARE(s.BankOkrugl, bankOkrugl);
        if (options.contains(QStringLiteral("--calendar"))) {
            QCOMPARE(s.Calendar, QStringLiteral("calendar-20301112T1252.csv"));
            QFile copy(dir.filePath(QStringLiteral("Data/Calend/calendar-20301112T1252.csv")));
            QFile original(options.last());
            QVERIFY(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), original.readAll());
        }
    }

    void amounts_may_be_grouped_by_blanks()
    {
        QTemporaryDir dir;
        QStringList args = Loan(dir.path(), {QStringLiteral("--dosr"), QStringLiteral("10.02.2019:2\u00A0000,50:srok"),
                                             QStringLiteral("--json")});
        args[args.indexOf(QStringLiteral("100000"))] = QStringLiteral("100 000");
        const tRun r = Calc(args);
        QCOMPARE(r.Status, 0);
        QCOMPARE(Json(r)[QStringLiteral("loan")].toObject()[QStringLiteral("summa")].toInt(), 100000);
        QCOMPARE(Json(r)[QStringLiteral("rows")].toArray()[1].toObject()[QStringLiteral("ezemesPlatez")].toString(),
                 QStringLiteral("2000.5000"));
    }

    void show_and_list_change_nothing()
    {
        QTemporaryDir dir;
        QCOMPARE(Calc(Loan(dir.path(), {QStringLiteral("--dosr"), QStringLiteral("10.03.2019:1000:srok")})).Status, 0);
        // Marks a recalculation would overwrite: a shadow balance and the
        // balance of a scheduled row.
        const TDateTime issued = D("15.01.2019");
        {
            tDatabase db;
            db.Open(dir.path());
            tKreditStore store(db);
            tCommandScope scope(db);
            store.TenevoyUpdate(1, issued, C("0.0777"));
            store.UpdatePlatezOstatok(1, 3, C("0.0001"));
            scope.Commit();
        }
        QCOMPARE(Calc(List(dir.path())).Status, 0);
        const tRun show = Calc(Show(dir.path(), QStringLiteral("1")));
        QCOMPARE(show.Status, 0);
        QCOMPARE(Json(show)[QStringLiteral("rows")].toArray().size(), 14);
        tDatabase db;
        db.Open(dir.path());
        tKreditStore store(db);
        tCommandScope scope(db);
        QCOMPARE(store.ReadTenevoy(1).front().lOstatok, C("0.0777"));
        QCOMPARE(store.ReadPlatezOstatok(1, 3), std::optional<Currency>(C("0.0001")));
        QCOMPARE(store.CountKredit(), 1);
    }

    void a_loan_number_beyond_16_bits_is_the_same_loan()
    {
        QTemporaryDir dir;
        QCOMPARE(Calc(Loan(dir.path(), {QStringLiteral("--dosr"), QStringLiteral("10.03.2019:1000:srok")})).Status, 0);
        const QJsonArray rows = Json(Calc(Show(dir.path(), QStringLiteral("1"))))[QStringLiteral("rows")].toArray();
        {
            tDatabase db;
            db.Open(dir.path());
            for (const char* table : {"gKredit", "gKreditRaschet", "gKreditPereRaschet", "gPlatez", "gTenevoySchet"})
                Exec(db, QStringLiteral("UPDATE %1 SET lNumKredit=65536").arg(QLatin1String(table)));
        }
        const tRun show = Calc(Show(dir.path(), QStringLiteral("65536")));
        QCOMPARE(show.Status, 0);
        QCOMPARE(Json(show)[QStringLiteral("rows")].toArray(), rows);
        QCOMPARE(Json(show)[QStringLiteral("loan")].toObject()[QStringLiteral("numKredit")].toInt(), 65536);
        QCOMPARE(Calc(List(dir.path())).Out, QStringLiteral("65536: 15.01.2019 - 100\u00A0000 - 14,50%\n"));
        const tRun missing = Calc(Show(dir.path(), QStringLiteral("1")));
        QCOMPARE(missing.Status, 2);
        QVERIFY(missing.Err.contains(QStringLiteral("Кредит 1 не найден")));
    }

    void reduced_and_dropped_repayments_are_reported()
    {
        QTemporaryDir dir;
        // The million pays the loan off on 10.05.2019; nothing is left to
        // repay on 01.06.2019.
        const tRun r = Calc(Loan(dir.path(), {QStringLiteral("--dosr"), QStringLiteral("10.05.2019:1000000:srok"),
                                              QStringLiteral("--dosr"), QStringLiteral("01.06.2019:100:platez"),
                                              QStringLiteral("--json")}));
        QCOMPARE(r.Status, 0);
        const QJsonObject o = Json(r);
        QVERIFY(o[QStringLiteral("loan")].toObject()[QStringLiteral("pogashen")].toBool());
        const QJsonArray notices = o[QStringLiteral("notices")].toArray();
        QCOMPARE(notices.size(), 2);
        const QJsonObject reduced = notices[0].toObject();
        QCOMPARE(reduced[QStringLiteral("kind")].toString(), QStringLiteral("reduced"));
        QCOMPARE(reduced[QStringLiteral("data")].toString(), QStringLiteral("10.05.2019"));
        QCOMPARE(reduced[QStringLiteral("zadano")].toString(), QStringLiteral("1000000.0000"));
        // Reduced to the debt: what the payoff row pays.
        QString paid;
        for (const QJsonValue& v : o[QStringLiteral("rows")].toArray())
            if (v.toObject()[QStringLiteral("dataNS")].toString() == QLatin1String("10.05.2019"))
                paid = v.toObject()[QStringLiteral("ezemesPlatez")].toString();
        QCOMPARE(reduced[QStringLiteral("vneseno")].toString(), paid);
        QVERIFY(paid.toDouble() > 30000 && paid.toDouble() < 100000);
        const QJsonObject dropped = notices[1].toObject();
        QCOMPARE(dropped[QStringLiteral("kind")].toString(), QStringLiteral("dropped"));
        QCOMPARE(dropped[QStringLiteral("data")].toString(), QStringLiteral("01.06.2019"));
        QCOMPARE(dropped[QStringLiteral("vneseno")].toString(), QStringLiteral("0.0000"));
        QVERIFY2(r.Err.contains(QStringLiteral("Досрочный платеж на 10.05.2019 уменьшен до оставшегося долга")), qPrintable(r.Err));
        QVERIFY2(r.Err.contains(QStringLiteral("Досрочный платеж на 01.06.2019 (100,00\u00A0₽) не внесен: к этой дате "
                                               "кредит уже погашен")), qPrintable(r.Err));
        // Repayments the schedule holds in full are not mentioned.
        const tRun quiet = Calc(Loan(dir.path(), {QStringLiteral("--dosr"), QStringLiteral("15.05.2019:1000:srok")}));
        QCOMPARE(quiet.Status, 0);
        QCOMPARE(quiet.Err, QString());
    }

    void dates_after_the_calendars_last_year_are_noticed()
    {
        const QString notice = QStringLiteral(
            "Даты платежей после 2026: праздники по Трудовому кодексу, без переносов, которые правительство "
            "утвердит позже. Загрузите новый производственный календарь, когда он выйдет.");
        QTemporaryDir dir;
        // A fresh folder computes with the shipped calendar, 1999-2026.
        const auto loan = [&dir](const char* data, const char* srok) {
            return QStringList{QStringLiteral("calc"), QStringLiteral("--summa"), QStringLiteral("100000"),
                               QStringLiteral("--stavka"), QStringLiteral("14,5"), QStringLiteral("--srok"),
                               QString::fromLatin1(srok), QStringLiteral("--data"), QString::fromLatin1(data),
                               QStringLiteral("--dir"), dir.path(), QStringLiteral("--json")};
        };
        const tRun r = Calc(loan("01.12.2026", "12"));
        QCOMPARE(r.Status, 0);
        QCOMPARE(r.Err, notice + QLatin1Char('\n'));
        const QJsonObject o = Json(r);
        const QJsonArray notices = o[QStringLiteral("notices")].toArray();
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices[0].toObject()[QStringLiteral("kind")].toString(), QStringLiteral("calendar"));
        QCOMPARE(notices[0].toObject()[QStringLiteral("god")].toInt(), 2026);
        QCOMPARE(notices[0].toObject()[QStringLiteral("text")].toString(), notice);
        QCOMPARE(o[QStringLiteral("log")].toArray().last().toString(), notice);
        // 1-8 January 2027 by the Labor Code, then a weekend.
        QCOMPARE(o[QStringLiteral("rows")].toArray()[1].toObject()[QStringLiteral("dataWS")].toString(),
                 QStringLiteral("11.01.2027"));
        // Reading the stored loan tells the same.
        const tRun show = Calc(Show(dir.path(), QStringLiteral("1")));
        QCOMPARE(show.Status, 0);
        QCOMPARE(show.Err, notice + QLatin1Char('\n'));
        QCOMPARE(Json(show)[QStringLiteral("notices")], o[QStringLiteral("notices")]);

        // Every date within the calendar: nothing to tell.
        const tRun within = Calc(loan("15.01.2026", "11"));
        QCOMPARE(within.Status, 0);
        QCOMPARE(within.Err, QString());
        QCOMPARE(Json(within)[QStringLiteral("notices")].toArray().size(), 0);
    }

    void a_failed_write_of_the_output_stores_nothing()
    {
        if (!QFileInfo::exists(QStringLiteral("/dev/full"))) QSKIP("needs /dev/full");
        QTemporaryDir dir;
        QProcess p;
        p.setStandardOutputFile(QStringLiteral("/dev/full"));
        p.start(QStringLiteral(VELMORA_CALC_PATH), Loan(dir.path()));
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("Не удалось вывести результат")));
        QCOMPARE(Calc(List(dir.path())).Out, QString());
    }

    void broken_settings_or_calendar_files_are_reported_data()
    {
        QTest::addColumn<QString>("file");        // written into the folder before the run
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // 5 MiB of comments after a valid file: too long to be one.
        const QByteArray longFile = QByteArray("[Settings]\nUseCalendar=0\n") + QByteArray(5 * 1024 * 1024, ';');
        QTest::newRow("config.ini past the size cap") << "config.ini" << longFile << QStringList{} << 1 << "больше 4 МиБ";
        QTest::newRow("config.ini with a line that is no INI")
            << "config.ini" << QByteArray("[Settings]\nUseCalendar=0\nBankOkrugl 1\n") << QStringList{} << 1
            << "строка 3 «BankOkrugl 1»";
        QTest::newRow("config.ini with a switch that is no integer")
            << "config.ini" << QByteArray("[Settings]\nUseCalendar=yes\n") << QStringList{} << 1 << "«yes» ключа UseCalendar";
        QTest::newRow("config.ini that is a folder") << "config.ini/x" << QByteArray() << QStringList{} << 1
                                                     << "папка, а не обычный файл";
        // Valid calendar lines, far too many of them.
        QByteArray calendar("year,jan\n");
        while (calendar.size() <= 5 * 1024 * 1024) calendar += "2019,\"1,2,3\",\"\",\"\"\n";
        // Reading a FIFO would wait for a writer for ever.
        QTest::newRow("config.ini that is a FIFO") << "config.ini" << QByteArray("<fifo>") << QStringList{} << 1
                                                   << "именованный канал (FIFO), а не обычный файл";
        QTest::newRow("calendar past the size cap") << "calendar-20190101.csv" << calendar << QStringList{QStringLiteral("--calendar")}
                                                    << 2 << "--calendar: Файл календаря «calendar-20190101.csv» больше 1 МиБ";
    }
    void broken_settings_or_calendar_files_are_reported()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, options);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(QFileInfo(dir.filePath(file)).absolutePath()));
        if (content == "<fifo>") QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(file)).constData(), 0600), 0);
        else if (!file.endsWith(QLatin1String("/x"))) WriteFile(dir.filePath(file), content);
        if (!options.isEmpty()) options << dir.filePath(file);
        const tRun r = Calc(Plain(dir.path(), options));
        QCOMPARE(r.Status, status);
        QVERIFY2(r.Err.contains(message), qPrintable(r.Err));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("Data/DB/dw.FDB"))));
        if (file.startsWith(QLatin1String("config.ini")) && !file.endsWith(QLatin1String("/x")) && content != "<fifo>") {
            QFile f(dir.filePath(file));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), content);   // never replaced by defaults
        }
    }

    void a_second_copy_waits_for_the_database()
    {
        QTemporaryDir dir;
        QCOMPARE(Calc(Loan(dir.path())).Status, 0);
        tHolder other(dir.path());
        QVERIFY(other.Holds());
        QProcess p;
        p.setReadChannel(QProcess::StandardError);
        p.start(QStringLiteral(VELMORA_CALC_PATH), Loan(dir.path()));
        QString err;
        while (!err.contains(QStringLiteral("занята другой копией")) && p.state() != QProcess::NotRunning) {
            p.waitForReadyRead(1000);
            err += QString::fromUtf8(p.readAllStandardError());
        }
        QVERIFY2(err.contains(QStringLiteral("База данных занята другой копией программы, ожидание")), qPrintable(err));
        other.Release();   // the other copy ends
        QVERIFY(p.waitForFinished(120000));
        QVERIFY2(p.exitCode() == 0, qPrintable(err + QString::fromUtf8(p.readAllStandardError())));
        QCOMPARE(Calc(List(dir.path())).Out.count(QLatin1Char('\n')), 2);
    }

    void a_second_copy_gives_up_on_a_database_that_stays_busy()
    {
        QTemporaryDir dir;
        QCOMPARE(Calc(Loan(dir.path())).Status, 0);
        tHolder other(dir.path());
        QVERIFY(other.Holds());
        const tRun r = Calc(Loan(dir.path()));
        QCOMPARE(r.Status, 1);
        QVERIFY2(r.Err.contains(QStringLiteral("занята другой копией программы и не освободилась за 10 с")), qPrintable(r.Err));
    }

    void copies_creating_a_new_database_at_once_each_store_their_loan()
    {
        QTemporaryDir dir;
        std::vector<std::unique_ptr<QProcess>> copies;
        for (int i = 0; i < 2; ++i) {
            copies.push_back(std::make_unique<QProcess>());
            copies.back()->start(QStringLiteral(VELMORA_CALC_PATH), Loan(dir.path()));
        }
        for (auto& p : copies) {
            QVERIFY(p->waitForFinished(120000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        }
        QCOMPARE(Calc(List(dir.path())).Out.count(QLatin1Char('\n')), 2);
        // No copy's temporary file is left behind.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("Data/DB"))).entryList(QDir::Files), QStringList{QStringLiteral("dw.FDB")});
    }

    void a_rebuilt_old_layout_is_announced_with_its_backup()
    {
        QTemporaryDir dir;
        QCOMPARE(Calc(Loan(dir.path())).Status, 0);
        {
            // The layout of a version before the version column.
            tDatabase db;
            db.Open(dir.path());
            Exec(db, QStringLiteral("ALTER TABLE gKredit DROP lVER"));
        }
        const tRun list = Calc(List(dir.path()));
        QCOMPARE(list.Status, 0);
        QCOMPARE(list.Out, QString());
        const QStringList backups =
            QDir(dir.filePath(QStringLiteral("Data/DB"))).entryList({QStringLiteral("dw-backup-*.FDB")}, QDir::Files);
        QCOMPARE(backups.size(), 1);
        QVERIFY2(list.Err.contains(QStringLiteral("старого формата")), qPrintable(list.Err));
        QVERIFY2(list.Err.contains(QDir::toNativeSeparators(dir.filePath(QStringLiteral("Data/DB/")) + backups.first())),
                 qPrintable(list.Err));
        // Announced once: the next start finds the current layout.
        QCOMPARE(Calc(List(dir.path())).Err, QString());
    }

    void a_loan_that_does_not_exist_is_bad_input()
    {
        QTemporaryDir dir;
        const tRun r = Calc({QStringLiteral("show"), QStringLiteral("3"), QStringLiteral("--dir"), dir.path()});
        QCOMPARE(r.Status, 2);
        QVERIFY(r.Err.contains(QStringLiteral("Кредит 3 не найден")));
        QCOMPARE(Calc({QStringLiteral("frobnicate")}).Status, 2);
    }

    void the_usage_is_an_answer_when_asked_and_reads_in_russian()
    {
        for (const char* ask : {"--help", "-h", "help"}) {
            const tRun r = Calc({QString::fromLatin1(ask)});
            QCOMPARE(r.Status, 0);
            QVERIFY2(r.Out.startsWith(QStringLiteral("usage:")), qPrintable(r.Out));
            QVERIFY(r.Out.contains(QStringLiteral("\"Проценты\" cell")));
        }
        const tRun wrong = Calc({QStringLiteral("frobnicate")});
        QCOMPARE(wrong.Status, 2);
        QVERIFY2(wrong.Err.contains(QStringLiteral("\"Проценты\" cell")), qPrintable(wrong.Err));
    }

    void a_broken_database_file_is_a_failure()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("Data/DB"))));
        QFile f(dir.filePath(QStringLiteral("Data/DB/dw.FDB")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("this is not a database");
        f.close();
        const tRun r = Calc(Loan(dir.path()));
        QCOMPARE(r.Status, 1);
        QVERIFY(!r.Err.isEmpty());
        QFile again(dir.filePath(QStringLiteral("Data/DB/dw.FDB")));
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), QByteArray("this is not a database"));   // left as it was
    }
};

// The holder of tHolder: opens the database of the folder given and keeps
// it until its input ends.
static int HoldAsChild(const QString& dir)
{
    tDatabase db;
    try {
        db.Open(dir);
    } catch (const tError& e) {
        std::fputs(e.Message().toUtf8().constData(), stdout);
        return 3;
    }
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {}
    return 0;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kHoldAsChild)) return HoldAsChild(qEnvironmentVariable(kHoldAsChild));
    TestCalcTool test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_calc_tool.moc"
