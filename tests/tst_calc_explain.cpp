// velmora-calc explain N ROW: one line's interest explained, the line named
// by its payment number or its date; nothing stored changes.

#include "tests/testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList Loan(const QString& dir, const QStringList& more = {})
{
    return QStringList{QStringLiteral("calc"), QStringLiteral("--summa"), QStringLiteral("1000"),
                       QStringLiteral("--stavka"), QStringLiteral("14.5"), QStringLiteral("--srok"),
                       QStringLiteral("12"), QStringLiteral("--data"), QStringLiteral("15.01.2019"),
                       QStringLiteral("--weekends"), QStringLiteral("--dir"), dir}
        + more;
}

tCalcRun Explain(const QString& dir, const QString& loan, const QString& row)
{
    return RunVelmoraCalc({QStringLiteral("explain"), loan, row, QStringLiteral("--dir"), dir});
}

} // namespace

class tCalcExplain : public QObject {
    Q_OBJECT

private slots:
    // The worked loan with 100,00 paid on 01.03.2019, reducing the term.
    //
    // Payment 2 (15.03.2019), reached by its number and by its date, follows
    // the repayment, which was larger than a payment: it pays interest
    // only, accrued from the repayment on the balance it left. Row 1 paid
    // 90,02 - 12,3151 -> 77,70 of principal (922,30 left), the repayment
    // 100 - 5,1295 (below) -> 94,87: 827,43 for the 14 days of March,
    // 827,43 × 14,5 × 14 / 36 500 = 4,60187… -> 4,6019. Rounding it to
    // kopecks goes down, to 4,60: nothing is booked, the 0,0009 the
    // schedule had left on 15.03 (see the worked loan's row 2 in
    // tst_procentexplain) stays, and 4,6019 is paid as 4,60.
    //
    // The repayment's own line ("*") is reached by its date. It accrues on
    // 922,30 for 13 February days and 1 March day: 4,7631 +
    // [922,30 × 14,5 × 1 / 36 500 = 0,36639…] 0,3664 = 5,1295, which rounding
    // would raise by 0,0005. The debt on that date was computed first for
    // the same period (the amount is checked against it) and booked that
    // gain on the 0,0049 of 15.02: half a kopeck out, 0,0004 left on
    // 01.03. The line's own accrual then finds 0,0004, adds 0,0005: 0,0009,
    // nothing released; 5,1295 is paid as 5,13.
    void a_line_named_by_number_or_date_is_explained()
    {
        QTemporaryDir dir;
        const tCalcRun calc = RunVelmoraCalc(Loan(dir.path(), {QStringLiteral("--dosr"), QStringLiteral("01.03.2019:100:srok")}));
        QCOMPARE(calc.Status, 0);
        const QString row2 = QStringLiteral(
            "Платеж 2 от 15.03.2019, проценты 4,60\u00A0₽\n"
            "Период с 02.03.2019 по 15.03.2019: 14 дн.\n"
            "Остаток 827,43\u00A0₽ × 14,5\u00A0% × 14 / 365 = 4,6019…\n"
            "из теневого счета +0,0000 (было 0,0009, округление до копеек +0,0000, стало 0,0009)\n"
            "к оплате процентов 4,60\u00A0₽ (4,6019 до копеек)\n");
        for (const char* row : {"2", "15.03.2019"}) {
            const tCalcRun r = Explain(dir.path(), QStringLiteral("1"), QString::fromLatin1(row));
            QCOMPARE(r.Status, 0);
            QCOMPARE(r.Out, row2);
        }
        const tCalcRun early = Explain(dir.path(), QStringLiteral("1"), QStringLiteral("01.03.2019"));
        QCOMPARE(early.Status, 0);
        QCOMPARE(early.Out, QStringLiteral(
            "Досрочный платеж от 01.03.2019, проценты 5,13\u00A0₽\n"
            "Период с 16.02.2019 по 01.03.2019: 14 дн.\n"
            "Остаток 922,30\u00A0₽ × 14,5\u00A0% × (13 / 365 + 1 / 365) = 4,7631… + 0,3664… = 5,1295\n"
            "из теневого счета +0,0000 (было 0,0004, округление до копеек +0,0005, стало 0,0009)\n"
            "к оплате процентов 5,13\u00A0₽ (5,1295 до копеек)\n"));
    }

    void a_line_the_schedule_lacks_is_refused_data()
    {
        QTest::addColumn<QString>("loan");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("message");
        QTest::newRow("number past the term") << "1" << "13" << "explain: в графике кредита 1 нет платежа номер 13";
        QTest::newRow("date without a payment") << "1" << "02.03.2019"
                                                << "explain: в графике кредита 1 нет платежа на 02.03.2019";
        QTest::newRow("neither") << "1" << "abc" << "explain: «abc» — не номер платежа и не дата вида ДД.ММ.ГГГГ";
        QTest::newRow("no such day") << "1" << "30.02.2019" << "explain: «30.02.2019» — не дата вида ДД.ММ.ГГГГ";
        QTest::newRow("no such loan") << "2" << "1" << "Кредит 2 не найден";
    }
    void a_line_the_schedule_lacks_is_refused()
    {
        QFETCH(QString, loan);
        QFETCH(QString, row);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QCOMPARE(RunVelmoraCalc(Loan(dir.path())).Status, 0);
        const tCalcRun r = Explain(dir.path(), loan, row);
        QCOMPARE(r.Status, 2);
        QCOMPARE(r.Out, QString());
        QCOMPARE(r.Err.trimmed(), message);
    }
};

QTEST_GUILESS_MAIN(tCalcExplain)
#include "tst_calc_explain.moc"
