// 0 % instalment plans: equal payments raised to a kopeck with the remainder
// last, no interest anywhere, early repayments by both methods, and the
// stored loan shown and exported like any other. Figures are worked by hand
// in the comments.

#include "core/textforms.h"
#include "engine/psk.h"
#include "tests/memoryloan.h"
#include "tests/testsupport.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

struct tPlan {
    tMemorySession s;
    explicit tPlan(const char* summa = "100000", const char* srok = "12") { s.Raschet(summa, "0", srok, "15.01.2019"); }
    tKredit& k() { return s.Kredit; }
    void Vnesti(const char* data, const char* summa, int metod) { s.Commands().VnestiDosr(D(data), QString::fromLatin1(summa), metod, false); }
    // The rows after the issue: "date payment", the payment to kopecks.
    QStringList Rows()
    {
        QStringList out;
        for (int i = 1; i < k().PlatezCount(); ++i)
            out << FormatDate(k().GetDataWS(i)) + QLatin1Char(' ') + FormatFixed(k().GetEzemesPlatez(i), 2);
        return out;
    }
    Currency Paid()
    {
        Currency sum;
        for (int i = 1; i < k().PlatezCount(); ++i) sum += k().GetEzemesPlatez(i);
        return sum;
    }
    bool NoInterest()
    {
        for (int i = 0; i < k().PlatezCount(); ++i)
            if (!k().GetProcent(i).IsZero() || !k().GetNachislProc(i).IsZero()) return false;
        return true;
    }
    QStringList Tail(int n) const { return s.View.Log.mid(s.View.Log.size() - n); }
};

QString Rub(const char* grouped)
{
    return QString::fromUtf8(grouped).replace(QLatin1Char(' '), QChar(0x00A0)) + QChar(0x00A0) + QStringLiteral("₽");
}

// The payment dates of a loan issued on 15.01.2019, weekends moved.
const QStringList kDates = {"15.02.2019", "15.03.2019", "15.04.2019", "15.05.2019", "17.06.2019", "15.07.2019",
                            "15.08.2019", "16.09.2019", "15.10.2019", "15.11.2019", "16.12.2019", "15.01.2020"};

} // namespace

class TestRassrochka : public QObject {
    Q_OBJECT

private slots:
    void the_amount_is_paid_in_kopecks_raised_and_the_remainder_last_data()
    {
        QTest::addColumn<QString>("summa");
        QTest::addColumn<QString>("srok");
        QTest::addColumn<QString>("platez");
        QTest::addColumn<QString>("last");
        // 100 000 / 12 = 8 333,333… → 8 333,34; 100 000 − 11 × 8 333,34 = 8 333,26.
        QTest::newRow("100 000 over 12 months") << "100000" << "12" << "8333.34" << "8333.26";
        // 1 000 / 7 = 142,857… → 142,86; 1 000 − 6 × 142,86 = 142,84.
        QTest::newRow("1 000 over 7 months") << "1000" << "7" << "142.86" << "142.84";
        // 10 / 3 = 3,333… → 3,34; 10 − 2 × 3,34 = 3,32.
        QTest::newRow("10 over 3 months") << "10" << "3" << "3.34" << "3.32";
        // An amount the term divides: every payment the same.
        QTest::newRow("120 000 over 12 months") << "120000" << "12" << "10000.00" << "10000.00";
        QTest::newRow("one month") << "5000" << "1" << "5000.00" << "5000.00";
    }
    void the_amount_is_paid_in_kopecks_raised_and_the_remainder_last()
    {
        QFETCH(QString, summa);
        QFETCH(QString, srok);
        QFETCH(QString, platez);
        QFETCH(QString, last);
        tPlan p(qPrintable(summa), qPrintable(srok));
        const int n = srok.toInt();
        QCOMPARE(p.k().PlatezCount(), n + 1);
        QCOMPARE(FormatFixed(p.k().GetSa(), 2), platez);
        for (int i = 1; i < n; ++i) QCOMPARE(FormatFixed(p.k().GetEzemesPlatez(i), 2), platez);
        QCOMPARE(FormatFixed(p.k().GetEzemesPlatez(n), 2), last);
        QCOMPARE(p.Paid(), Currency::FromUnits(summa.toLongLong()));
        QVERIFY(p.NoInterest());
        QCOMPARE(p.k().GetOstatok(n), Currency());
    }

    // Nothing is paid above the amount: the effective rate, the overpayment
    // and the ПСК are all 0, and the shadow account has nothing to round.
    void the_log_shows_no_cost_at_all()
    {
        tPlan p;
        QCOMPARE(p.s.View.Log, QStringList({QStringLiteral("Эффективная процентная ставка: 0"),
                                            QStringLiteral("Полная стоимость кредита (ПСК): 0,000 % годовых"),
                                            QStringLiteral("Коэффициент процентной ставки: 0"),
                                            QStringLiteral("Аннуитетный коэффициент: 0,0833"),
                                            QStringLiteral("Ежемесячный платеж: ") + Rub("8 333,34"),
                                            QStringLiteral("Полная стоимость кредита: ") + Rub("100 000,00"),
                                            QStringLiteral("Переплата: ") + Rub("0,00")}));
        QCOMPARE(p.k().GetEfProcent(), Currency());
        QCOMPARE(p.k().GetSp(), Currency());
        tPortScope scope(*p.s.Store);
        QCOMPARE(p.s.Store->ReadTenevoy(1).size(), size_t(1));   // the reset row alone
    }

    // 15 000 with the payment of 15.04.2019, reducing the payment. After
    // three payments the reference balance is 100 000 − 3 × 8 333,34 =
    // 74 999,98; the repayment leaves 59 999,98. The payment becomes
    // 8 333,34 × 59 999,98 / 74 999,98 = 6 666,6715… raised, like the first
    // one, to 6 666,68 (not rounded to 6 666,67) for the eight months to
    // 16.12.2019, and the last one takes the rest: 59 999,98 − 8 × 6 666,68
    // = 6 666,54.
    void a_repayment_reduces_the_payment()
    {
        tPlan p;
        p.Vnesti("15.04.2019", "15000", 0);
        QStringList expected;
        for (int i = 0; i < 12; ++i)
            expected << kDates[i] + QLatin1Char(' ')
                    + (i < 2 ? "8333.34" : i == 2 ? "23333.34" : i < 11 ? "6666.68" : "6666.54");
        QCOMPARE(p.Rows(), expected);
        QVERIFY(p.NoInterest());
        QCOMPARE(p.Paid(), C("100000"));
        QCOMPARE(p.Tail(7), QStringList({QStringLiteral(">> Ежемесячный платеж пересчитан: ") + Rub("6 666,68"),
                                         QStringLiteral("---------------------------------"),
                                         QStringLiteral("Дата перерасчета: 15.04.2019"),
                                         QStringLiteral("Новая полная стоимость кредита: ") + Rub("100 000,00"),
                                         QStringLiteral("Новое значение переплаты: ") + Rub("0,00"),
                                         QStringLiteral("Экономия: ") + Rub("0,00"),
                                         QStringLiteral("Полная стоимость кредита (ПСК): 0,000 % годовых")}));
    }

    // The same 20 000 reducing the term: 54 999,98 left after 15.04.2019
    // takes six more payments of 8 333,34 (50 000,04) and 4 999,94 on
    // 15.11.2019, the tenth month.
    void a_repayment_shortens_the_term()
    {
        tPlan p;
        p.Vnesti("15.04.2019", "20000", 1);
        QStringList expected;
        for (int i = 0; i < 10; ++i)
            expected << kDates[i] + QLatin1Char(' ') + (i == 2 ? "28333.34" : i < 9 ? "8333.34" : "4999.94");
        QCOMPARE(p.Rows(), expected);
        QCOMPARE(int(p.k().GetTekSrok()), 10);
        QVERIFY(p.NoInterest());
        QCOMPARE(p.Paid(), C("100000"));
        QCOMPARE(p.Tail(1), QStringList{QStringLiteral("Полная стоимость кредита (ПСК): 0,000 % годовых")});
    }

    // A repayment of its own on 01.04.2019 leaves the next month owing only
    // its interest, which is nothing: 15.04.2019 pays 0,00. The payment
    // after it is 8 333,34 × 63 333,32 / 74 999,98 = 7 037,0488… → 7 037,05.
    // A later payoff must still find the loan open past that empty month:
    // on 03.06.2019 the debt is 63 333,32 − 7 037,05 = 56 296,27.
    void a_month_that_owes_nothing_does_not_end_the_loan()
    {
        tPlan p;
        p.Vnesti("01.04.2019", "20000", 0);
        p.Vnesti("03.06.2019", "56296.27", 1);
        QCOMPARE(p.Rows(), QStringList({"15.02.2019 8333.34", "15.03.2019 8333.34", "01.04.2019 20000.00",
                                        "15.04.2019 0.00", "15.05.2019 7037.05", "03.06.2019 56296.27"}));
        QVERIFY(p.k().GetPogashen());
        QCOMPARE(p.k().LastPlatez(), 6);
        QCOMPARE(p.Paid(), C("100000"));
        QCOMPARE(CalcPsk(KreditFlows(p.k())), std::optional<Currency>(Currency()));
    }

    // Stored, shown again and exported through the tool, as any loan.
    void a_plan_is_stored_shown_and_exported_like_any_loan()
    {
        QTemporaryDir dir;
        const tCalcRun calc = RunVelmoraCalc({QStringLiteral("calc"), QStringLiteral("--summa"), QStringLiteral("100000"),
                                              QStringLiteral("--stavka"), QStringLiteral("0"), QStringLiteral("--srok"),
                                              QStringLiteral("12"), QStringLiteral("--data"), QStringLiteral("15.01.2019"),
                                              QStringLiteral("--dosr"), QStringLiteral("15.04.2019:20000:platez"),
                                              QStringLiteral("--dir"), dir.path()});
        QVERIFY2(calc.Status == 0, qPrintable(calc.Err));
        const tCalcRun show = RunVelmoraCalc({QStringLiteral("show"), QStringLiteral("1"), QStringLiteral("--dir"), dir.path()});
        QVERIFY2(show.Status == 0, qPrintable(show.Err));
        const QString rows = calc.Out.mid(calc.Out.indexOf(QStringLiteral("Номер,")));
        QCOMPARE(show.Out.mid(show.Out.indexOf(QStringLiteral("Номер,"))), rows);
        QVERIFY(rows.contains(QStringLiteral("11,16.12.2019,\"6\u00A0111,12\",\"0,00\",\"6\u00A0111,12\",\"6\u00A0111,02\"")));
        const QString file = dir.filePath(QStringLiteral("plan.csv"));
        const tCalcRun exp = RunVelmoraCalc({QStringLiteral("export"), QStringLiteral("1"), file, QStringLiteral("--dir"), dir.path()});
        QVERIFY2(exp.Status == 0, qPrintable(exp.Err));
        const QByteArray bytes = FileBytes(file);
        QVERIFY(bytes.endsWith("\r\n12,15.01.2020,\"6\xA0" "111,02\",\"0,00\",\"6\xA0" "111,02\",\"0,00\"\r\n"));
        const QList<QByteArray> lines = bytes.trimmed().split('\n');
        QCOMPARE(lines.size(), 14);   // the header and rows 0 … 12
        for (int i = 1; i < lines.size(); ++i)
            QCOMPARE(QString::fromLatin1(lines[i]).split(QStringLiteral("\",\"")).at(1), QStringLiteral("0,00"));   // interest
    }
};

QTEST_GUILESS_MAIN(TestRassrochka)
#include "tst_rassrochka.moc"
