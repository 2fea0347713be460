// The printed schedule as a PDF: read back with poppler's pdftotext and
// pdfinfo, as a person's viewer would show it; its pages as the layout's
// measures predict them; the file written whole; and velmora-calc pdf.

#include "core/errors.h"
#include "core/smallfile.h"
#include "core/textforms.h"
#include "engine/psk.h"
#include "exchange/scheduleprint.h"
#include "tests/memoryloan.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// What a poppler tool prints for the file (UTF-8); the tests are skipped
// when the tools are missing (poppler-utils, scripts/install-deps.sh).
QString Poppler(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(tool), qPrintable(p.errorString() + QString::fromUtf8(p.readAllStandardError())));
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of each page (pdftotext ends a page with a form feed), each line
// with its blanks, no-break ones included, run together.
QList<QStringList> PdfPagesText(const QString& path)
{
    QStringList pages = Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    QList<QStringList> out;
    for (QString page : pages) {
        page.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
        QStringList lines;
        for (const QString& l : page.split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty()) lines << l.simplified();
        out << lines;
    }
    return out;
}

QStringList PdfLines(const QString& path)
{
    QStringList all;
    for (const QStringList& page : PdfPagesText(path)) all << page;
    return all;
}

// A text written as the program writes money: grouping and the ruble sign
// after a no-break space, here as plain blanks like the lines above.
QString Flat(QString s)
{
    return s.replace(QChar(0x00A0), QLatin1Char(' ')).simplified();
}

int PdfPageCount(const QString& path)
{
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption);
    const auto m = pages.match(Poppler(QStringLiteral("pdfinfo"), {path}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString WritePdf(const QTemporaryDir& dir, const tPrintedSchedule& doc, const char* name = "out.pdf")
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    WriteSchedulePdf(path, doc);
    return path;
}

// The log line that begins with label, its value after ": ".
QString LogValue(const QStringList& log, const QString& label)
{
    QString value;
    for (const QString& l : log)
        if (l.startsWith(label + QStringLiteral(": "))) value = l.mid(label.size() + 2);
    return value;
}

// The worked loan, 1000 at 14,5 % for 12 months from 15.01.2019, by hand:
// each month's interest is the balance × 0,145 × days / 365 between the
// nominal dates (the 15th), rounded to kopecks; the payment 90,02 less it is
// the principal. Payment dates on a weekend move to Monday (15.06, 15.09,
// 15.12.2019). The last month counts 16 days of 2019 at 365 and 15 of 2020
// at 366: 88,59 × 0,145 × (16/365 + 15/366) = 1,0896, paid as 1,09 with the
// balance: 89,68.
const char* const kWorkedRows[] = {
    "1 15.02.2019 77,70 ₽ 12,32 ₽ 90,02 ₽ 922,30 ₽",   // 1000 × 0,145 × 31/365 = 12,3151
    "2 15.03.2019 79,76 ₽ 10,26 ₽ 90,02 ₽ 842,54 ₽",   // 922,30 × 28 days = 10,2585
    "3 15.04.2019 79,64 ₽ 10,38 ₽ 90,02 ₽ 762,90 ₽",   // 842,54 × 31 = 10,3755
    "4 15.05.2019 80,93 ₽ 9,09 ₽ 90,02 ₽ 681,97 ₽",    // 762,90 × 30 = 9,0921
    "5 17.06.2019 81,62 ₽ 8,40 ₽ 90,02 ₽ 600,35 ₽",    // 681,97 × 31 = 8,3987
    "6 15.07.2019 82,87 ₽ 7,15 ₽ 90,02 ₽ 517,48 ₽",    // 600,35 × 30 = 7,1549
    "7 15.08.2019 83,65 ₽ 6,37 ₽ 90,02 ₽ 433,83 ₽",    // 517,48 × 31 = 6,3729
    "8 16.09.2019 84,68 ₽ 5,34 ₽ 90,02 ₽ 349,15 ₽",    // 433,83 × 31 = 5,3426
    "9 15.10.2019 85,86 ₽ 4,16 ₽ 90,02 ₽ 263,29 ₽",    // 349,15 × 30 = 4,1611
    "10 15.11.2019 86,78 ₽ 3,24 ₽ 90,02 ₽ 176,51 ₽",   // 263,29 × 31 = 3,2424
    "11 16.12.2019 87,92 ₽ 2,10 ₽ 90,02 ₽ 88,59 ₽",    // 176,51 × 30 = 2,1037
    "12 15.01.2020 88,59 ₽ 1,09 ₽ 89,68 ₽ 0,00 ₽",
};
// The columns' sums: the principal is the amount; the interest 12,32 + ...
// + 1,09 = 79,90; the payments 11 × 90,02 + 89,68 = 1 079,90. (The log's
// overpayment, 80,27, is the annuity formula's 12 × 90,0225 − 1000: the
// schedule by days pays 0,37 less, all of it in the last payment.)
const char* const kWorkedTotals = "Итого 1 000,00 ₽ 79,90 ₽ 1 079,90 ₽";

QStringList WorkedRows()
{
    QStringList rows;
    for (const char* r : kWorkedRows) rows << QString::fromUtf8(r);
    return rows;
}

// The schedule lines of a page: a number (maybe "*", "7 *", "тест") and a
// date open them.
QStringList ScheduleLinesOf(const QStringList& lines)
{
    static const QRegularExpression row(QStringLiteral("^(\\d+ \\*|\\*|\\d+)( тест)? \\d\\d\\.\\d\\d\\.\\d{4} "));
    return lines.filter(row);
}

// Pages the layout gives: the first holds the title, four parameters and
// `summary` lines above the table; every page its header and page number.
int PredictedPages(int lines, int summary)
{
    using namespace PrintLayout;
    const double area = (297.0 - 2 * kMarginMm) / 25.4 * 72.0;   // A4's height less the margins, in points
    const double intro = kTitlePt + 4 * kFieldPt + kGapPt + summary * kFieldPt + kGapPt;
    const int first = int(std::floor((area - kFooterPt - intro - kHeadPt) / kRowPt));
    const int next = int(std::floor((area - kFooterPt - kHeadPt) / kRowPt));
    const int items = lines + 1;   // the totals line too
    return items <= first ? 1 : 1 + int(std::ceil(double(items - first) / next));
}

// velmora-calc's worked loan in a folder, with a name.
QStringList WorkedLoanArgs(const QString& dir)
{
    return {QStringLiteral("calc"), QStringLiteral("--summa"), QStringLiteral("1000"), QStringLiteral("--stavka"),
            QStringLiteral("14,5"), QStringLiteral("--srok"), QStringLiteral("12"), QStringLiteral("--data"),
            QStringLiteral("15.01.2019"), QStringLiteral("--name"), QStringLiteral("Ремонт: кухня"),
            QStringLiteral("--dir"), dir};
}

} // namespace

class tSchedulePdf : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        for (const char* tool : {"pdftotext", "pdfinfo", "pdffonts"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 не найден: установите poppler-utils (scripts/install-deps.sh), "
                                                "чтобы прочитать PDF").arg(QString::fromLatin1(tool))));
    }

    void the_worked_loan_reads_back_row_by_row_with_its_totals()
    {
        tMemorySession m;
        m.Raschet("1000", "14,5", "12", "15.01.2019");
        QTemporaryDir dir;
        const QString path = WritePdf(dir, PrintedSchedule(m.Kredit, QStringLiteral("Ремонт: кухня")));
        QVERIFY(FileBytes(path).startsWith("%PDF-"));
        QCOMPARE(PdfPageCount(path), 1);
        const QStringList lines = PdfLines(path);
        const QString text = lines.join(QLatin1Char('\n'));

        QCOMPARE(ScheduleLinesOf(lines), WorkedRows());
        QVERIFY2(lines.contains(QString::fromUtf8(kWorkedTotals)), qPrintable(text));
        // The totals come after the last row.
        QCOMPARE(lines.indexOf(QString::fromUtf8(kWorkedTotals)), lines.indexOf(WorkedRows().last()) + 1);

        // The name, the parameters and the summary as the log tells them.
        QVERIFY2(lines.first() == QStringLiteral("График платежей: Ремонт: кухня"), qPrintable(text));
        const QString psk = LogValue(m.View.Log, QStringLiteral("Полная стоимость кредита (ПСК)"));
        QVERIFY(psk.endsWith(QStringLiteral(" % годовых")));
        for (const QString& l : {QStringLiteral("Сумма кредита: 1 000,00 ₽"), QStringLiteral("Годовая ставка: 14,5 %"),
                                 QStringLiteral("Срок кредита: 12 мес."), QStringLiteral("Дата оформления: 15.01.2019"),
                                 QStringLiteral("Ежемесячный платеж: 90,02 ₽"),
                                 QStringLiteral("Полная стоимость кредита: 1 080,27 ₽"), QStringLiteral("Переплата: 80,27 ₽"),
                                 QStringLiteral("Полная стоимость кредита (ПСК): ") + Flat(psk),
                                 QStringLiteral("Состояние: Кредит в процессе погашения")})
            QVERIFY2(lines.contains(l), qPrintable(l + QStringLiteral("\n---\n") + text));
        QVERIFY2(!text.contains(QStringLiteral("Экономия")), qPrintable(text));
        // The column header, and the page's number at its foot.
        QVERIFY2(text.contains(QStringLiteral("Тело кредита")) && text.contains(QStringLiteral("Остаток")), qPrintable(text));
        QVERIFY2(lines.last().endsWith(QStringLiteral("стр. 1 из 1")), qPrintable(lines.last()));

        // A4 portrait, and the font that holds Cyrillic and "₽" travels with
        // the file.
        const QString info = Poppler(QStringLiteral("pdfinfo"), {path});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"))),
                 qPrintable(info));
        const QStringList fonts = Poppler(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n')).filter(QStringLiteral("DejaVuSans"));
        QVERIFY2(!fonts.isEmpty(), "DejaVu Sans is not in the PDF");
        for (const QString& f : fonts) QVERIFY2(f.contains(QRegularExpression(QStringLiteral("\\byes\\b"))), qPrintable(f));
    }

    void after_repayments_the_summary_tells_what_the_log_and_the_status_bar_tell_data()
    {
        QTest::addColumn<bool>("payoff");
        QTest::newRow("a stored and a test repayment") << false;
        QTest::newRow("paid off") << true;
    }
    void after_repayments_the_summary_tells_what_the_log_and_the_status_bar_tell()
    {
        QFETCH(bool, payoff);
        tMemorySession m;
        m.Raschet("1000", "14,5", "12", "15.01.2019");
        if (payoff) {
            const Currency all = m.Commands().PayoffOn(D("20.02.2019")).Summa;
            m.Commands().VnestiDosr(D("20.02.2019"), FormatFixedLocale(all, 2), 1, false);
        } else {
            m.Commands().VnestiDosr(D("12.02.2019"), QStringLiteral("100"), 1, false);   // the term, a row of its own
            m.Commands().VnestiDosr(D("17.06.2019"), QStringLiteral("50"), 0, true);     // the payment, a test on row 5
        }
        QTemporaryDir dir;
        const tPrintedSchedule doc = PrintedSchedule(m.Kredit, QString());
        const QStringList lines = PdfLines(WritePdf(dir, doc));
        const QString text = lines.join(QLatin1Char('\n'));
        QCOMPARE(lines.first(), QStringLiteral("График платежей"));
        for (const char* label : {"Новая полная стоимость кредита", "Новое значение переплаты", "Экономия",
                                  "Полная стоимость кредита (ПСК)"}) {
            const QString l = QString::fromUtf8(label);
            const QString value = LogValue(m.View.Log, l);
            QVERIFY2(!value.isEmpty(), label);
            QVERIFY2(lines.contains(l + QStringLiteral(": ") + Flat(value)), qPrintable(l + QStringLiteral("\n---\n") + text));
        }
        // The saving is not "Переплата" (80,27, the annuity formula's) less
        // the new overpayment: it is counted from the worked schedule's rows,
        // whose interest adds up to 79,90. The summary shows that figure, so
        // a reader can subtract it on paper.
        QVERIFY2(lines.contains(QStringLiteral("Переплата: 80,27 ₽")), qPrintable(text));
        QVERIFY2(lines.contains(QStringLiteral("Переплата по графику без досрочных: 79,90 ₽")), qPrintable(text));
        const auto logged = [&](const char* label) {
            return ParseSumma2(LogValue(m.View.Log, QString::fromUtf8(label)).remove(QStringLiteral("₽")).trimmed());
        };
        QCOMPARE((logged("Новое значение переплаты") + logged("Экономия")).Raw(), Currency::FromRaw(799000).Raw());
        QVERIFY2(lines.indexOf(QStringLiteral("Переплата по графику без досрочных: 79,90 ₽"))
                     < lines.indexOf(QStringLiteral("Новое значение переплаты: ") + Flat(LogValue(m.View.Log, QStringLiteral("Новое значение переплаты")))),
                 qPrintable(text));
        QVERIFY2(lines.contains(QStringLiteral("Состояние: ") + m.View.Status), qPrintable(text));
        QCOMPARE(m.View.Status, payoff ? QStringLiteral("Кредит погашен") : QStringLiteral("Кредит в процессе погашения"));

        const QStringList rows = ScheduleLinesOf(lines);
        QCOMPARE(rows.size(), int(doc.Lines.size()));
        if (payoff) {
            QCOMPARE(rows.size(), 2);
            QVERIFY2(rows[1].startsWith(QStringLiteral("* 20.02.2019 922,30 ₽ ")), qPrintable(rows[1]));
        } else {
            // The separate row comes before payment 1 (15.02), so payment 5
            // is the sixth line.
            QVERIFY2(rows[0].startsWith(QStringLiteral("* 12.02.2019 ")), qPrintable(rows[0]));
            QVERIFY2(rows[5].startsWith(QStringLiteral("5 * тест 17.06.2019 ")), qPrintable(rows[5]));
            QCOMPARE(rows.filter(QStringLiteral("тест")).size(), 1);
        }
        // The principal column still adds up to the amount.
        QVERIFY2(!lines.filter(QRegularExpression(QStringLiteral("^Итого 1 000,00 ₽ "))).isEmpty(), qPrintable(text));
    }

    // 30 years: the header on every page, the page number "стр. N из M" on
    // each, every month once and in order, and as many pages as the
    // layout's measures give.
    void a_thirty_year_loan_takes_the_pages_the_layout_predicts()
    {
        tMemorySession m;
        m.Raschet("1500000", "11,9", "360", "15.01.2019");
        const tPrintedSchedule doc = PrintedSchedule(m.Kredit, QStringLiteral("Ипотека"));
        QCOMPARE(int(doc.Lines.size()), 360);
        // Payment, full cost, overpayment, ПСК and the status.
        QCOMPARE(int(doc.Summary.size()), 5);
        const int predicted = PredictedPages(360, 5);
        QCOMPARE(predicted, 7);   // 42 lines on the first page, 54 on each next

        QTemporaryDir dir;
        const QString path = WritePdf(dir, doc);
        QCOMPARE(PdfPageCount(path), predicted);
        const QList<QStringList> pages = PdfPagesText(path);
        QCOMPARE(int(pages.size()), predicted);
        QStringList numbers;
        for (int p = 0; p < int(pages.size()); ++p) {
            const QString page = pages[p].join(QLatin1Char('\n'));
            QVERIFY2(page.contains(QStringLiteral("Тело кредита")), qPrintable(QString::number(p + 1)));
            QVERIFY2(pages[p].last().endsWith(QStringLiteral("стр. %1 из %2").arg(p + 1).arg(predicted)), qPrintable(pages[p].last()));
            for (const QString& l : ScheduleLinesOf(pages[p])) numbers << l.section(QLatin1Char(' '), 0, 0);
            QCOMPARE(page.contains(QStringLiteral("Итого")), p + 1 == predicted);
        }
        QStringList expected;
        for (int n = 1; n <= 360; ++n) expected << QString::number(n);
        QCOMPARE(numbers, expected);
    }

    // Where the pages break: the totals line stays under the last line
    // when it fits and opens a page of its own when it does not.
    void the_pages_break_at_the_layouts_measures_data()
    {
        using namespace PrintLayout;
        const double area = (297.0 - 2 * kMarginMm) / 25.4 * 72.0;
        const double intro = kTitlePt + 4 * kFieldPt + kGapPt + 5 * kFieldPt + kGapPt;
        const int first = int(std::floor((area - kFooterPt - intro - kHeadPt) / kRowPt));
        const int next = int(std::floor((area - kFooterPt - kHeadPt) / kRowPt));
        QTest::addColumn<int>("lines");
        QTest::addColumn<QList<int>>("counts");   // lines on each page
        QTest::addColumn<int>("totalsPage");
        QTest::newRow("one line") << 1 << QList<int>{1} << 1;
        QTest::newRow("room left for the totals") << first - 1 << QList<int>{first - 1} << 1;
        QTest::newRow("first page full") << first << QList<int>{first, 0} << 2;
        QTest::newRow("second page full") << first + next << QList<int>{first, next, 0} << 3;
        QTest::newRow("one over") << first + next + 1 << QList<int>{first, next, 1} << 3;
    }
    void the_pages_break_at_the_layouts_measures()
    {
        QFETCH(int, lines);
        QFETCH(QList<int>, counts);
        QFETCH(int, totalsPage);
        tPrintedSchedule doc;
        doc.Params.resize(4);
        doc.Summary.resize(5);
        doc.Lines.resize(size_t(lines));
        const double area = (297.0 - 2 * PrintLayout::kMarginMm) / 25.4 * 72.0;
        const std::vector<tPrintPage> pages = SchedulePages(doc, area);
        QList<int> got;
        int first = 0;
        for (const tPrintPage& p : pages) {
            QCOMPARE(p.First, first);
            first += p.Count;
            got << p.Count;
        }
        QCOMPARE(got, counts);
        QVERIFY(pages.back().Totals);
        QCOMPARE(int(pages.size()), totalsPage);
        QCOMPARE(PredictedPages(lines, 5), totalsPage);
    }

    void a_failed_write_keeps_the_old_file()
    {
        tMemorySession m;
        m.Raschet("1000", "14,5", "12", "15.01.2019");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Ремонт.pdf"));
        PutFile(path, "old");
        FailWholeFileWritesAfter(1000);
        QString error;
        try {
            WriteSchedulePdf(path, PrintedSchedule(m.Kredit, QString()));
        } catch (const tError& e) {
            error = e.Message();
        }
        FailWholeFileWritesAfter(-1);
        QVERIFY2(error.startsWith(QStringLiteral("Не удалось записать файл ")) && error.contains(QStringLiteral("на диске нет места")),
                 qPrintable(error));
        QCOMPARE(FileBytes(path), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Ремонт.pdf")});
    }

    void sums_of_billions_stay_whole()
    {
        // The widest sums the program allows at a rate that doubles them:
        // the table's text shrinks rather than cutting or overlapping them.
        tMemorySession m;
        m.Raschet("2147483647", "99,99", "120", "15.01.2019");
        const tPrintedSchedule doc = PrintedSchedule(m.Kredit, QString());
        QTemporaryDir dir;
        const QStringList lines = PdfLines(WritePdf(dir, doc));
        const QStringList totals = lines.filter(QRegularExpression(QStringLiteral("^Итого ")));
        QCOMPARE(totals.size(), 1);
        const QStringList cells = PrintedTotals(doc.Totals);
        QCOMPARE(totals.first(), Flat(QStringLiteral("Итого ") + cells[2] + QLatin1Char(' ') + cells[3] + QLatin1Char(' ') + cells[4]));
        QVERIFY(cells[4].size() >= QStringLiteral("10 000 000 000,00 ₽").size());
        // At such a rate the interest by days runs ahead of the annuity's and
        // the schedule ends before its term: every line it has is there.
        QCOMPARE(ScheduleLinesOf(lines).size(), int(doc.Lines.size()));
        QCOMPARE(ScheduleLinesOf(lines).first(), Flat(PrintedCells(doc.Lines.front()).join(QLatin1Char(' '))));
    }

    void proposed_file_names()
    {
        QCOMPARE(ProposedPdfName(QStringLiteral("Ремонт: кухня")), QStringLiteral("Ремонт_ кухня.pdf"));
        QCOMPARE(ProposedPdfName(QString()), QStringLiteral("График.pdf"));
        QCOMPARE(ProposedPdfName(QStringLiteral("a.csv")), QStringLiteral("a.csv.pdf"));
    }

    // velmora-calc pdf N FILE: the same pages for stored loan N, nothing
    // stored changed; refusals by the tool's exit codes.
    void the_tool_writes_the_pdf_of_a_stored_loan()
    {
        QTemporaryDir dir;
        QCOMPARE(RunVelmoraCalc(WorkedLoanArgs(dir.path())).Status, 0);
        // What is stored, as the tool reads it back: the catalogue and the
        // loan (the database file's own header counts every transaction).
        const auto stored = [&] {
            return RunVelmoraCalc({QStringLiteral("list"), QStringLiteral("--dir"), dir.path()}).Out
                + RunVelmoraCalc({QStringLiteral("show"), QStringLiteral("1"), QStringLiteral("--json"), QStringLiteral("--dir"), dir.path()}).Out;
        };
        const QString before = stored();
        QVERIFY(before.contains(QStringLiteral("Ремонт: кухня")));
        const QString file = dir.filePath(QStringLiteral("График.pdf"));
        const tCalcRun r = RunVelmoraCalc({QStringLiteral("pdf"), QStringLiteral("1"), file, QStringLiteral("--dir"), dir.path()});
        QVERIFY2(r.Status == 0, qPrintable(r.Err));
        QCOMPARE(r.Out, QString());
        QCOMPARE(r.Err, QString());
        const QStringList lines = PdfLines(file);
        QCOMPARE(lines.first(), QStringLiteral("График платежей: Ремонт: кухня"));
        QCOMPARE(ScheduleLinesOf(lines), WorkedRows());
        QVERIFY(lines.contains(QString::fromUtf8(kWorkedTotals)));
        QCOMPARE(stored(), before);
    }

    void the_tool_refuses_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("no such loan") << QStringList{QStringLiteral("7"), QStringLiteral("out.pdf")} << 2 << "Кредит 7 не найден";
        QTest::newRow("not a number") << QStringList{QStringLiteral("x"), QStringLiteral("out.pdf")} << 2 << "pdf: «x» — не число";
        QTest::newRow("no file") << QStringList{QStringLiteral("1")} << 2 << "pdf: не хватает параметров";
        QTest::newRow("a folder as the file") << QStringList{QStringLiteral("1"), QStringLiteral("folder")} << 1
                                              << "Не удалось записать файл";
    }
    void the_tool_refuses()
    {
        QFETCH(QStringList, words);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QCOMPARE(RunVelmoraCalc(WorkedLoanArgs(dir.path())).Status, 0);
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        QStringList args{QStringLiteral("pdf")};
        for (const QString& w : words) args << (w.endsWith(QStringLiteral(".pdf")) || w == QLatin1String("folder") ? dir.filePath(w) : w);
        const tCalcRun r = RunVelmoraCalc(args << QStringLiteral("--dir") << dir.path());
        QCOMPARE(r.Status, status);
        QVERIFY2(r.Err.contains(message), qPrintable(r.Err));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("out.pdf"))));
    }

    void on_a_full_disk_the_tool_keeps_the_old_file()
    {
        QTemporaryDir dir;
        tSmallTmpfs disk(512 * 1024);
        if (!disk.Mounted()) QSKIP(qPrintable(disk.Why()));
        QCOMPARE(RunVelmoraCalc(WorkedLoanArgs(dir.path())).Status, 0);
        const QString file = disk.Path() + QStringLiteral("out.pdf");
        PutFile(file, "old");
        disk.Fill();
        const tCalcRun r = RunVelmoraCalc({QStringLiteral("pdf"), QStringLiteral("1"), file, QStringLiteral("--dir"), dir.path()});
        QCOMPARE(r.Status, 1);
        QVERIFY2(r.Err.contains(QStringLiteral("Не удалось записать")) && r.Err.contains(QStringLiteral("на диске нет места")),
                 qPrintable(r.Err));
        QCOMPARE(FileBytes(file), QByteArray("old"));
    }
};

QTEST_MAIN(tSchedulePdf)
#include "tst_schedule_pdf.moc"
