// The charts' picture masks: optional and required digits, thousands
// grouping, literal signs and padding, in the Russian locale the program
// uses (decimal comma, no-break space between thousands).

#include "core/textforms.h"
#include "tests/testsupport.h"
#include "ui/graph/valueformat.h"

#include <QTest>

namespace {

const QLocale kRu(QLocale::Russian, QLocale::Russia);

// Expected texts are written with '_' for the no-break space of grouping.
QString Ru(const char* text)
{
    return QString::fromUtf8(text).replace(QLatin1Char('_'), QChar(0x00A0));
}

} // namespace

class TestValueFormat : public QObject {
    Q_OBJECT

private slots:
    void masks_print_numbers_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // "#,###%": grouped whole numbers and a plain percent sign.
        QTest::newRow("#,###%: rounds to whole") << "#,###%" << 12.6 << Ru("13%");
        QTest::newRow("#,###%: zero prints no digit") << "#,###%" << 0.0 << Ru("%");
        QTest::newRow("#,###%: the percent sign does not scale") << "#,###%" << 0.25 << Ru("%");
        QTest::newRow("#,###%: a half rounds away from zero") << "#,###%" << 0.5 << Ru("1%");
        QTest::newRow("#,###%: grouped") << "#,###%" << 1234.0 << Ru("1_234%");
        QTest::newRow("#,###%: negative") << "#,###%" << -1.0 << Ru("-1%");
        QTest::newRow("#,###%: a negative that rounds to nothing") << "#,###%" << -0.4 << Ru("%");
        // "#.###%": up to three optional decimals.
        QTest::newRow("#.###%: three decimals") << "#.###%" << 12.3456 << Ru("12,346%");
        QTest::newRow("#.###%: trailing zeros dropped") << "#.###%" << 2.5 << Ru("2,5%");
        QTest::newRow("#.###%: whole") << "#.###%" << 100.0 << Ru("100%");
        QTest::newRow("#.###%: no leading zero") << "#.###%" << 0.5 << Ru(",5%");
        QTest::newRow("#.###%: not grouped") << "#.###%" << 1234.0 << Ru("1234%");
        QTest::newRow("#.###%: the written half rounds up") << "#.###%" << 1.0005 << Ru("1,001%");
        // "#.00": two required decimals, no grouping.
        QTest::newRow("#.00: balance axis end") << "#.00" << 100010.0 << Ru("100010,00");
        QTest::newRow("#.00: zero") << "#.00" << 0.0 << Ru(",00");
        QTest::newRow("#.00: one decimal filled") << "#.00" << 922.3 << Ru("922,30");
        QTest::newRow("#.00: 2.675 as written") << "#.00" << 2.675 << Ru("2,68");
        QTest::newRow("#.00: carry into the whole part") << "#.00" << 99.999 << Ru("100,00");
        // "#,00": grouping and two required whole digits, no decimals.
        QTest::newRow("#,00: two digits at least") << "#,00" << 5.0 << Ru("05");
        QTest::newRow("#,00: zero") << "#,00" << 0.0 << Ru("00");
        QTest::newRow("#,00: decimals rounded away") << "#,00" << 90.02 << Ru("90");
        QTest::newRow("#,00: grouped") << "#,00" << 1234567.0 << Ru("1_234_567");
        QTest::newRow("#,00: never a decimal comma") << "#,00" << 72.016 << Ru("72");
        // Padding and the other masks of the window.
        QTest::newRow("padded percent") << "      #,###%" << 50.0 << Ru("      50%");
        QTest::newRow("the minus after the padding") << "   #,###%" << -1.0 << Ru("   -1%");
        QTest::newRow("padded payment") << "   #,00" << 9002.0 << Ru("   9_002");
        QTest::newRow("months") << "#,##0" << 0.0 << Ru("0");
        QTest::newRow("months grouped") << "#,##0" << 12000.0 << Ru("12_000");
        QTest::newRow("a mask without digits") << "abc" << 5.0 << Ru("abc");
    }
    void masks_print_numbers()
    {
        QFETCH(QString, mask);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(tValueMask(mask).Format(value, kRu), expected);
    }

    void money_is_printed_from_its_exact_digits_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a written half rounds up") << "1080.275" << Ru("1_080,28");
        QTest::newRow("below the half") << "80.2749" << Ru("80,27");
        QTest::newRow("zero") << "0" << Ru("0,00");
        QTest::newRow("negative") << "-5.5" << Ru("-5,50");
        QTest::newRow("a negative that rounds to zero") << "-0.004" << Ru("0,00");
    }
    void money_is_printed_from_its_exact_digits()
    {
        QFETCH(QString, amount);
        QFETCH(QString, expected);
        QCOMPARE(tValueMask(QStringLiteral("#,##0.00")).Format(ParseDecimal(amount, QLatin1Char('.')), kRu), expected);
    }

    void the_mask_reads_its_digits()
    {
        const tValueMask m(QStringLiteral("  #,#00.0##%"));
        QCOMPARE(m.MinInt(), 2);
        QCOMPARE(m.MinDec(), 1);
        QCOMPARE(m.MaxDec(), 3);
        QVERIFY(m.Grouping());
        QVERIFY(!tValueMask(QStringLiteral("#.###%")).Grouping());
        // A comma after the point groups nothing.
        QVERIFY(!tValueMask(QStringLiteral("#.0,0")).Grouping());
    }

    void padding_and_widths()
    {
        QCOMPARE(PadMask(QStringLiteral("#,###%"), 6), QStringLiteral("      #,###%"));
        QCOMPARE(PadMask(QStringLiteral("#,###%"), -2), QStringLiteral("#,###%"));
        QCOMPARE(MaskPadding(QStringLiteral("     #,###%")), 5);
        QCOMPARE(MaskPadding(QStringLiteral("#,00")), 0);
        QCOMPARE(FixedWidth2(100010), 9);
        QCOMPARE(FixedWidth2(1000), 7);
        QCOMPARE(FixedWidth2(-0.5), 5);
    }
};

QTEST_GUILESS_MAIN(TestValueFormat)
#include "tst_valueformat_ui.moc"
