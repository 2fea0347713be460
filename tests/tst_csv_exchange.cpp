// The CSV export's bytes and the reading of the import's parameter file.

#include "core/cp1251.h"
#include "core/errors.h"
#include "core/smallfile.h"
#include "core/textforms.h"
#include "exchange/csvexport.h"
#include "exchange/csvimport.h"
#include "tests/memoryloan.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {


QByteArray Hex(const char* spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

QByteArray Cp1251(const QString& s)
{
    QByteArray out;
    for (QChar c : s) {
        const ushort u = c.unicode();
        if (u < 0x80) out += char(u);
        else if (u >= 0x410 && u <= 0x44F) out += char(0xC0 + (u - 0x410));
        else if (u == 0xA0) out += char(0xA0);
        // The signs of Russian typography, from the code page's table.
        else if (u == 0x401) out += char(0xA8);   // Ё
        else if (u == 0x451) out += char(0xB8);   // ё
        else if (u == 0xAB) out += char(0xAB);    // «
        else if (u == 0xBB) out += char(0xBB);    // »
        else if (u == 0x2116) out += char(0xB9);  // №
        else if (u == 0x2014) out += char(0x97);  // —
        else qFatal("test text outside the Cyrillic letters");
    }
    return out;
}

} // namespace

class tCsvExchange : public QObject {
    Q_OBJECT

private slots:
    // The worked loan: 1000 at 14,5 % for 12 months from 15.01.2019, the
    // figures from an independent model of the schedule.
    void the_worked_loan_exports_byte_for_byte()
    {
        tMemorySession m;
        m.Raschet("1000", "14,5", "12", "15.01.2019");
        const QByteArray file = CsvExportBytes(m.Kredit);
        QCOMPARE(file.size(), 652);
        QCOMPARE(file.count("\r\n"), 14);
        QVERIFY(file.endsWith("\r\n"));
        QVERIFY(!file.contains('\x1a'));
        QVERIFY(!file.contains('?'));
        const QList<QByteArray> lines = file.chopped(2).split('\n');
        QCOMPARE(lines.size(), 14);
        QCOMPARE(lines[0] + '\n', Hex("cd ee ec e5 f0 2c c4 e0 f2 e0 2c d2 e5 eb ee 20 ea f0 e5 e4 e8 f2 e0 2c cf f0 ee f6 "
                                      "e5 ed f2 fb 2c ca 20 ee ef eb e0 f2 e5 2c ce f1 f2 e0 f2 ee ea 0d 0a"));
        QCOMPARE(lines[1] + '\n', Hex("30 2c 31 35 2e 30 31 2e 32 30 31 39 2c 22 30 2c 30 30 22 2c 22 30 2c 30 30 22 2c 22 "
                                      "30 2c 30 30 22 2c 22 31 a0 30 30 30 2c 30 30 22 0d 0a"));
        QCOMPARE(lines[1], QByteArray("0,15.01.2019,\"0,00\",\"0,00\",\"0,00\",\"1\xA0" "000,00\"\r"));
        QCOMPARE(lines[2], QByteArray("1,15.02.2019,\"77,70\",\"12,32\",\"90,02\",\"922,30\"\r"));
        QCOMPARE(lines[3], QByteArray("2,15.03.2019,\"79,76\",\"10,26\",\"90,02\",\"842,54\"\r"));
        QCOMPARE(lines[4], QByteArray("3,15.04.2019,\"79,64\",\"10,38\",\"90,02\",\"762,90\"\r"));
        QCOMPARE(lines[5], QByteArray("4,15.05.2019,\"80,93\",\"9,09\",\"90,02\",\"681,97\"\r"));
        QCOMPARE(lines[6], QByteArray("5,17.06.2019,\"81,62\",\"8,40\",\"90,02\",\"600,35\"\r"));
        QCOMPARE(lines[12], QByteArray("11,16.12.2019,\"87,92\",\"2,10\",\"90,02\",\"88,59\"\r"));
        QCOMPARE(lines[13], QByteArray("12,15.01.2020,\"88,59\",\"1,09\",\"89,68\",\"0,00\""));
    }

    void early_rows_carry_their_method_label()
    {
        tMemorySession m;
        m.Raschet("100000", "14,5", "12", "15.01.2019");
        m.Commands().VnestiDosr(D("10.02.2019"), QStringLiteral("2000,50"), 1, false);   // the term
        m.Commands().VnestiDosr(D("17.06.2019"), QStringLiteral("5000"), 0, false);      // the payment
        const QStringList lines = QString::fromLatin1(CsvExportBytes(m.Kredit)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 16);   // 15 lines and the empty text after the last line end
        QVERIFY2(lines.filter(QStringLiteral("*(")).size() == 2, qPrintable(lines.join('\n')));
        const QByteArray file = CsvExportBytes(m.Kredit);
        QVERIFY(file.contains(Cp1251(QStringLiteral("\r\n*(УС),10.02.2019,"))));
        QVERIFY(file.contains(Cp1251(QStringLiteral("\"2\u00A0000,50\""))));
        QVERIFY(file.contains(Cp1251(QStringLiteral("\r\n5*(УП),17.06.2019,"))));
    }

    void proposed_file_names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("plain") << "Ипотека" << "Ипотека.csv";
        QTest::newRow("forbidden characters") << "a/b\\c:d*e?f\"g<h>i|j" << "a_b_c_d_e_f_g_h_i_j.csv";
        QTest::newRow("control character") << "a\tb" << "a_b.csv";
        QTest::newRow("dots and blanks at the ends") << " ..x.. " << "x.csv";
        QTest::newRow("empty") << "" << "График.csv";
        QTest::newRow("only dots") << ".." << "График.csv";
    }
    void proposed_file_names()
    {
        QFETCH(QString, name);
        QFETCH(QString, proposed);
        QCOMPARE(ProposedCsvName(name), proposed);
    }

    void a_failed_write_keeps_the_old_file()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.csv"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old bytes");
        old.close();
        // A folder where the file's temporary sibling cannot be made.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        // A user who writes anywhere (root) meets a disk that fills up instead.
        if (QFileInfo(dir.path()).isWritable()) FailWholeFileWritesAfter(3);
        try {
            WriteWholeFile(path, "new bytes");
            FailWholeFileWritesAfter(-1);
            QFAIL("the write did not fail");
        } catch (const tError& e) {
            FailWholeFileWritesAfter(-1);
            QVERIFY2(e.Message().contains(QDir::toNativeSeparators(path)), qPrintable(e.Message()));
        }
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(FileBytes(path), QByteArray("old bytes"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.csv")});
        // A folder in the file's place.
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("folder.csv"))));
        QVERIFY_THROWS_EXCEPTION(tError, WriteWholeFile(dir.filePath(QStringLiteral("folder.csv")), "x"));
    }

    void a_character_the_code_page_lacks_fails_the_export()
    {
        try {
            ToCp1251(QStringLiteral("1 000,00 ₽"), QStringLiteral("Экспорт в CSV"));
            QFAIL("encoded");
        } catch (const tError& e) {
            QVERIFY2(e.Message().contains(QStringLiteral("₽")) && e.Message().contains(QStringLiteral("U+20BD")),
                     qPrintable(e.Message()));
        }
    }

    void import_reads_the_first_line_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");       // a part of the message; empty: read
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("summa");
        QTest::addColumn<QString>("stavka");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("srok");
        const QByteArray remontCp = Hex("D0 E5 EC EE ED F2");
        const QByteArray remontUtf = QStringLiteral("Ремонт").toUtf8();
        const QString R = QStringLiteral("Ремонт");
        QTest::newRow("cp1251") << remontCp + ",9000,9.9,01.02.2019,12\r\n" << "" << R << "9000" << "9.9" << "01.02.2019" << "12";
        QTest::newRow("UTF-8") << remontUtf + ",9000,9.9,01.02.2019,12\n" << "" << R << "9000" << "9.9" << "01.02.2019" << "12";
        QTest::newRow("UTF-8 with BOM, quoted")
            << "\xEF\xBB\xBF\"" + remontUtf + "\",9000,9.9,01.02.2019,12" << "" << R << "9000" << "9.9" << "01.02.2019" << "12";
        QTest::newRow("semicolons") << remontCp + ";9000;9,9;01.02.2019;12\r\n" << "" << R << "9000" << "9,9" << "01.02.2019" << "12";
        QTest::newRow("quoted comma and quote")
            << QByteArray("\"Ремонт, \"\"2019\"\"\",9000,9.9,01.02.2019,12") << "" << "Ремонт, \"2019\"" << "9000" << "9.9"
            << "01.02.2019" << "12";
        QTest::newRow("blanks, short date, a sixth field")
            << QByteArray(" Ремонт , 9000 ,9.9, 1.2.2019 ,12,extra") << "" << R << "9000" << "9.9" << "01.02.2019" << "12";
        QTest::newRow("a lone CR ends the line") << QByteArray("x,9000,9.9,01.02.2019,12\rnext,1") << "" << "x" << "9000"
                                                 << "9.9" << "01.02.2019" << "12";
        QTest::newRow("empty name") << QByteArray(",9000,9.9,01.02.2019,12") << "" << "" << "9000" << "9.9" << "01.02.2019" << "12";
        QTest::newRow("empty file") << QByteArray() << "нет строки параметров" << "" << "" << "" << "" << "";
        QTest::newRow("line end only") << QByteArray("\r\n") << "нет строки параметров" << "" << "" << "" << "" << "";
        QTest::newRow("four fields") << QByteArray("Ремонт,9000,9.9,01.02.2019") << "поле 5" << "" << "" << "" << "" << "";
        QTest::newRow("decimal comma unquoted") << QByteArray("Ремонт,9000,9,9,01.02.2019,12") << "поле 4 (дата оформления) «9»"
                                                << "" << "" << "" << "" << "";
        QTest::newRow("unclosed quote") << QByteArray("\"Ремонт,9000,9.9,01.02.2019,12") << "незакрытая кавычка" << "" << ""
                                        << "" << "" << "";
        QTest::newRow("text after a quote") << QByteArray("\"ab\"cd,9000,9.9,01.02.2019,12") << "после закрывающей кавычки"
                                            << "" << "" << "" << "" << "";
        QTest::newRow("bad name") << QByteArray("Ремонт ₽,9000,9.9,01.02.2019,12") << "поле 1" << "" << "" << "" << "" << "";
        QTest::newRow("bad amount") << QByteArray("x,9000р,9.9,01.02.2019,12") << "поле 2 (сумма кредита) «9000р»: не число" << ""
                                    << "" << "" << "" << "";
        QTest::newRow("amount zero") << QByteArray("x,0,9.9,01.02.2019,12") << "поле 2" << "" << "" << "" << "" << "";
        QTest::newRow("bad rate") << QByteArray("x,9000,abc,01.02.2019,12") << "поле 3 (годовая ставка) «abc»: не число" << "" << ""
                                  << "" << "" << "";
        QTest::newRow("rate zero: an instalment plan") << QByteArray("x,9000,0,01.02.2019,12") << "" << "x" << "9000" << "0"
                                                     << "01.02.2019" << "12";
        QTest::newRow("negative rate") << QByteArray("x,9000,-0.5,01.02.2019,12") << "поле 3 (годовая ставка) «-0.5»" << ""
                                       << "" << "" << "" << "";
        QTest::newRow("rate too high") << QByteArray("x,9000,1000,01.02.2019,12") << "поле 3" << "" << "" << "" << "" << "";
        QTest::newRow("31 February") << QByteArray("x,9000,9.9,31.02.2019,12") << "поле 4 (дата оформления) «31.02.2019»"
                                     << "" << "" << "" << "" << "";
        QTest::newRow("before 1900") << QByteArray("x,9000,9.9,31.12.1899,12") << "поле 4 (дата оформления) «31.12.1899»"
                                     << "" << "" << "" << "" << "";
        QTest::newRow("bad term") << QByteArray("x,9000,9.9,01.02.2019,12.5") << "поле 5 (срок кредита) «12.5»: не целое число" << "" << ""
                                  << "" << "" << "";
        QTest::newRow("term zero") << QByteArray("x,9000,9.9,01.02.2019,0") << "поле 5" << "" << "" << "" << "" << "";
        // A name in another code page is refused, never stored garbled.
        const QString E = QString();
        QTest::newRow("KOI8-R") << Hex("F2 C5 CD CF CE D4") + ",9000,9.9,01.02.2019,12\r\n"
                                << "поле 1 (название кредита) «тЕНПОФ»: слово начинается с «тЕ»" << E << E << E << E << E;
        QTest::newRow("DOS 866") << Hex("90 A5 AC AE AD E2") + ",9000,9.9,01.02.2019,12\r\n"
                                 << "знак «ђ» (U+0452) не буква русского или латинского алфавита" << E << E << E << E << E;
        QTest::newRow("UTF-8 with one bad byte") << remontUtf + "\xFF,9000,9.9,01.02.2019,12\n"
                                                 << "текст UTF-8 с недопустимым байтом 0xFF (байт 13 файла)" << E << E << E << E << E;
        QTest::newRow("cp1251 typography and capitals")
            << Cp1251(QStringLiteral("ВСЁ «Дом» №2 — Car")) + ",9000,9.9,01.02.2019,12\r\n" << "" << "ВСЁ «Дом» №2 — Car"
            << "9000" << "9.9" << "01.02.2019" << "12";
        QTest::newRow("cp1251 with words in mixed case") << Cp1251(QStringLiteral("СберБанк iPhone")) + ",9000,9.9,01.02.2019,12"
                                                         << "" << "СберБанк iPhone" << "9000" << "9.9" << "01.02.2019" << "12";
        // Each field is in range, the loan is not: its annuity leaves the money range.
        QTest::newRow("sums past the money range") << QByteArray("x,2147483647,999.99,01.01.1900,32767")
                                                   << "поля 2, 3 и 5 (сумма, ставка, срок)" << E << E << E << E << E;
        // A spreadsheet's file: headings above the values, a money cell's
        // ",00" and the percent format. Only zero kopecks go: the loan is
        // whole rubles.
        QTest::newRow("spreadsheet money and percent cells")
            << Cp1251(QStringLiteral("Ипотека;1\u00A0500\u00A0000,00;11,90%;15.01.2019;240\r\n")) << "" << "Ипотека"
            << "1\u00A0500\u00A0000" << "11,90" << "15.01.2019" << "240";
        QTest::newRow("kopecks in the amount") << QByteArray("x;9000,50;9,9;01.02.2019;12")
                                               << "поле 2 (сумма кредита) «9000,50»: не целое число" << E << E << E << E << E;
        QTest::newRow("headings above the values")
            << Cp1251(QStringLiteral("Название;Сумма;Ставка, %;Дата оформления;Срок\r\n\r\nРемонт;9000;9,9;01.02.2019;12\r\n"))
            << "" << R << "9000" << "9,9" << "01.02.2019" << "12";
        QTest::newRow("UTF-8 headings with a BOM")
            << "\xEF\xBB\xBF" + QStringLiteral("Название,Сумма,Ставка,Дата,Срок\nРемонт,9000,9.9,01.02.2019,12\n").toUtf8()
            << "" << R << "9000" << "9.9" << "01.02.2019" << "12";
        QTest::newRow("headings alone") << Cp1251(QStringLiteral("Название;Сумма;Ставка;Дата;Срок\r\n"))
                                        << "в файле только строка заголовков «Название;Сумма;Ставка;Дата;Срок»" << E << E << E
                                        << E << E;
        // Headings are passed over once: a second line of them is refused.
        QTest::newRow("two lines of headings") << QByteArray("a,b,c,d,e\nf,g,h,i,j\n")
                                               << "поле 2 (сумма кредита) «g»: не число" << E << E << E << E << E;
        QTest::newRow("an exported schedule") << Cp1251(QStringLiteral("Номер,Дата,Тело кредита,Проценты,К оплате,Остаток\r\n"))
                                              << "в файле график платежей (его пишет «Экспорт в CSV»), а импорт читает "
                                                 "параметры кредита — одну строку «название,сумма,ставка,дата оформления,срок»"
                                              << "" << "" << "" << "" << "";
        QTest::newRow("exported interest by year")
            << Cp1251(QStringLiteral("Год,Проценты,Тело кредита,Всего уплачено,Пробных платежей (не учтены)\r\n"))
            << "в файле проценты по годам, а импорт читает параметры кредита" << "" << "" << "" << "" << "";
    }
    void import_reads_the_first_line()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        try {
            const tCsvParams p = ParseCsvParams(bytes);
            QVERIFY2(error.isEmpty(), "read a file that should fail");
            QTEST(p.Name, "name");
            QTEST(p.Summa, "summa");
            QTEST(p.GodStavka, "stavka");
            QTEST(FormatDate(p.Data), "data");
            QTEST(p.Srok, "srok");
        } catch (const tInputError& e) {
            QVERIFY2(!error.isEmpty() && e.Message().contains(error), qPrintable(e.Message()));
        }
    }

    void import_refuses_a_fifo_without_waiting()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.csv"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        try {
            ReadCsvParamsFile(path);
            QFAIL("read");
        } catch (const tInputError& e) {
            QVERIFY2(e.Message().contains(QStringLiteral("именованный канал (FIFO), а не файл")), qPrintable(e.Message()));
        }
    }

    void import_reads_at_most_64_KiB()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.csv"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(10 * 1024 * 1024, 'x'));
        f.close();
        try {
            ReadCsvParamsFile(path);
            QFAIL("read");
        } catch (const tInputError& e) {
            QVERIFY2(e.Message().contains(QStringLiteral("не похож на файл параметров")), qPrintable(e.Message()));
        }
        // A long first line inside the cap is still read.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("x,9000,9.9,01.02.2019,12,") + QByteArray(60000, 'y'));
        f.close();
        QCOMPARE(ReadCsvParamsFile(path).Summa, QStringLiteral("9000"));
    }
};

QTEST_GUILESS_MAIN(tCsvExchange)
#include "tst_csv_exchange.moc"
