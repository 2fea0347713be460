// velmora-calc end to end: the real program in a temporary program folder.

#include "tests/testsupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct tRun {
    int Status = -1;
    QString Out;
    QString Err;
};

tRun Calc(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(VELMORA_CALC_PATH), args);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) {
        p.kill();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QStringList Loan(const QString& dir, const QStringList& more = {})
{
    return QStringList{QStringLiteral("calc"), QStringLiteral("--summa"), QStringLiteral("100000"),
                       QStringLiteral("--stavka"), QStringLiteral("14.5"), QStringLiteral("--srok"),
                       QStringLiteral("12"), QStringLiteral("--data"), QStringLiteral("15.01.2019"),
                       QStringLiteral("--weekends"), QStringLiteral("--dir"), dir}
        + more;
}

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
    void calc_prints_the_log_and_the_schedule()
    {
        QTemporaryDir dir;
        const tRun r = Calc(Loan(dir.path(), {QStringLiteral("--name"), QStringLiteral("Машина, 2019")}));
        QCOMPARE(r.Status, 0);
        const QStringList lines = r.Out.split(QLatin1Char('\n'));
        QCOMPARE(lines[0], QStringLiteral("Эффективная процентная ставка: 15,5"));
        QCOMPARE(lines[6], QString());
        QCOMPARE(lines[7], QStringLiteral("Номер,Дата,Тело кредита,Проценты,К оплате,Остаток"));
        QVERIFY(lines[8].startsWith(QStringLiteral("0,15.01.2019,\"0,00")));
        QCOMPARE(lines.size(), 8 + 13 + 1);   // 13 rows and the final line end
        const tRun list = Calc({QStringLiteral("list"), QStringLiteral("--dir"), dir.path()});
        QCOMPARE(list.Status, 0);
        QCOMPARE(list.Out, QStringLiteral("1: Машина&zapyataya; 2019\n"));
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
        QCOMPARE(o[QStringLiteral("log")].toArray().size(), 6);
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
        QCOMPARE(Json(show)[QStringLiteral("log")].toArray().last().toString().left(9), QStringLiteral("Экономия:"));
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
        QTest::newRow("amount zero")
            << QStringList{QStringLiteral("--dosr"), QStringLiteral("10.02.2019:0:srok")} << "больше нуля";
        QTest::newRow("amount not a number")
            << QStringList{QStringLiteral("--dosr"), QStringLiteral("10.02.2019:x:srok")} << "not a valid floating point value";
        QTest::newRow("unknown method")
            << QStringList{QStringLiteral("--dosr"), QStringLiteral("10.02.2019:100:fast")} << "platez или srok";
        QTest::newRow("bad second repayment after a good one")
            << QStringList{QStringLiteral("--dosr"), QStringLiteral("10.02.2019:100:srok"), QStringLiteral("--dosr"),
                           QStringLiteral("31.02.2019:100:srok")}
            << "не дата";
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--fast")} << "Неизвестный параметр";
        QTest::newRow("calendar and weekends")
            << QStringList{QStringLiteral("--calendar"), QStringLiteral("x.csv")} << "нельзя задать вместе";
    }
    void bad_input_stores_nothing()
    {
        QFETCH(QStringList, extra);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const tRun r = Calc(Loan(dir.path(), extra));
        QCOMPARE(r.Status, 2);
        QVERIFY2(r.Err.contains(message), qPrintable(r.Err));
        QCOMPARE(r.Out, QString());
        const tRun list = Calc({QStringLiteral("list"), QStringLiteral("--dir"), dir.path()});
        QCOMPARE(list.Out, QString());
    }

    void a_loan_that_does_not_exist_is_bad_input()
    {
        QTemporaryDir dir;
        const tRun r = Calc({QStringLiteral("show"), QStringLiteral("3"), QStringLiteral("--dir"), dir.path()});
        QCOMPARE(r.Status, 2);
        QVERIFY(r.Err.contains(QStringLiteral("Кредит 3 не найден")));
        QCOMPARE(Calc({QStringLiteral("frobnicate")}).Status, 2);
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

QTEST_GUILESS_MAIN(TestCalcTool)
#include "tst_calc_tool.moc"
