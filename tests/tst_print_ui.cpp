// "Файл → Печать…" and "Файл → Сохранить в PDF…": offered with the loan's
// schedule on screen, the PDF through the save dialog with the export's
// overwrite question and the grid's own texts, the print preview with the
// same pages.

#include "uitestsupport.h"

#include "core/smallfile.h"
#include "tests/testsupport.h"
#include "ui/common/placedwindow.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QToolBar>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// The PDF's text as pdftotext reads it, blanks run together per line.
QStringList PdfLines(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {QStringLiteral("pdftotext failed")};
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    QStringList lines;
    for (const QString& l : text.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty()) lines << l.simplified();
    return lines;
}

} // namespace

class TestPrintUi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetupLookAndFeel(*qApp); }

    void the_menu_offers_both_with_a_schedule_on_screen()
    {
        tUiFixture fx;
        QCOMPARE(fx.Start(), QString());
        QStringList file;
        for (QAction* a : fx.Get<QMenu>("NMFile")->actions())
            if (!a->isSeparator()) file << Shown(a->text());
        QCOMPARE(file, (QStringList{QStringLiteral("Экспорт в CSV"), QStringLiteral("Импорт из CSV"),
                                    QStringLiteral("Сохранить в PDF…"), QStringLiteral("Печать…"), QStringLiteral("Выход")}));
        QVERIFY(!fx.Action("NToPDF")->isEnabled());
        QVERIFY(!fx.Action("NPrint")->isEnabled());
        fx.WorkedLoan();
        QVERIFY(fx.Action("NToPDF")->isEnabled());
        QVERIFY(fx.Action("NPrint")->isEnabled());
        VERIFY_NO_SURPRISES(fx);
    }

    void the_pdf_holds_the_grids_texts_and_asks_before_overwriting()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext не найден: установите poppler-utils (scripts/install-deps.sh), чтобы прочитать PDF");
        tUiFixture fx;
        QCOMPARE(fx.Start(), QString());
        fx.Get<QLineEdit>("EditKreditName")->setText(QStringLiteral("Ремонт: кухня"));
        fx.WorkedLoan();
        // A stored and a test repayment: the grid's marks for both.
        fx.Engine().VnestiDosr(D("12.02.2019"), QStringLiteral("100"), 1, false);
        fx.Engine().VnestiDosr(D("17.06.2019"), QStringLiteral("50"), 0, true);
        QStringList asked;
        const QString path = fx.Dir.filePath(QStringLiteral("out.pdf"));
        fx.Main->SetFileChooser([&](bool save, const QString& folder, const QString& proposed) {
            asked << QStringLiteral("%1 %2 %3").arg(save).arg(folder, proposed);
            return path;
        });
        fx.Action("NToPDF")->trigger();
        QCOMPARE(asked, QStringList{QStringLiteral("1 %1/Data/ Ремонт_ кухня.pdf").arg(fx.Dir.path())});
        QVERIFY(fx.BoxList.empty());

        // Every line of the grid, cell by cell as the grid shows it, is a
        // line of the PDF (a test payment marked besides).
        const QStringList lines = PdfLines(path);
        const QString text = lines.join(QLatin1Char('\n'));
        QCOMPARE(lines.first(), QStringLiteral("График платежей: Ремонт: кухня"));
        tScheduleModel* model = fx.Model();
        const int shown = model->ShownCount();
        QVERIFY(shown >= 12);
        int tests = 0;
        for (int r = 0; r < shown; ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c) cells << model->index(r, c).data().toString();
            if (model->index(r, 0).data(RoleId(tScheduleRole::Test)).toBool()) {
                cells[0] += QStringLiteral(" тест");
                ++tests;
            }
            const QString line = cells.join(QLatin1Char(' ')).replace(QChar(0x00A0), QLatin1Char(' ')).simplified();
            QVERIFY2(lines.contains(line), qPrintable(line + QStringLiteral("\n---\n") + text));
        }
        QCOMPARE(tests, 1);
        QVERIFY2(lines.contains(QStringLiteral("Состояние: ") + fx.Get<QLabel>("StatusPanel0")->text()), qPrintable(text));

        // The file exists: Cancel keeps it, "Перезаписать" replaces it.
        PutFile(path, "old");
        fx.Answers = {false};
        fx.Action("NToPDF")->trigger();
        QCOMPARE(fx.BoxTexts(), QStringList{QStringLiteral("Файл уже существует. Перезаписать?")});
        QCOMPARE(int(fx.BoxList.front().Kind), int(Boxes::tKind::Destructive));
        QCOMPARE(FileBytes(path), QByteArray("old"));
        fx.Answers = {true};
        fx.Action("NToPDF")->trigger();
        QVERIFY(FileBytes(path).startsWith("%PDF-"));
        VERIFY_NO_SURPRISES(fx);
    }

    void a_failed_save_tells_why_and_keeps_the_old_file()
    {
        tUiFixture fx;
        QCOMPARE(fx.Start(), QString());
        fx.WorkedLoan();
        const QString path = fx.Dir.filePath(QStringLiteral("out.pdf"));
        PutFile(path, "old");
        fx.Main->SetFileChooser([&](bool, const QString&, const QString&) { return path; });
        fx.Answers = {true};
        FailWholeFileWritesAfter(100);
        fx.Action("NToPDF")->trigger();
        FailWholeFileWritesAfter(-1);
        QCOMPARE(fx.BoxList.size(), size_t(2));
        QCOMPARE(int(fx.BoxList.back().Kind), int(Boxes::tKind::Error));
        QVERIFY2(fx.BoxList.back().Text.startsWith(QStringLiteral("Не удалось записать файл ")), qPrintable(fx.BoxList.back().Text));
        QCOMPARE(FileBytes(path), QByteArray("old"));
        VERIFY_NO_SURPRISES(fx);
    }

    void the_print_preview_shows_the_pages()
    {
        tUiFixture fx;
        QCOMPARE(fx.Start(), QString());
        fx.Raschet(QStringLiteral("1500000"), QStringLiteral("11,9"), QStringLiteral("360"), QDate(2019, 1, 15));
        int pages = -1;
        QString title;
        QPageLayout layout;
        fx.OnModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(w);
            QVERIFY(dialog);
            title = dialog->windowTitle();
            if (auto* preview = dialog->findChild<QPrintPreviewWidget*>()) pages = preview->pageCount();
            layout = dialog->printer()->pageLayout();
            dialog->reject();
        });
        fx.Action("NPrint")->trigger();
        QCOMPARE(title, QStringLiteral("Печать графика платежей"));
        QCOMPARE(layout.pageSize().id(), QPageSize::A4);
        QCOMPARE(layout.orientation(), QPageLayout::Portrait);
        // The PDF's pages (tst_schedule_pdf): the same routine paints both.
        QCOMPARE(pages, 7);
        VERIFY_NO_SURPRISES(fx);
    }

    // The preview's zoom is written with the decimal comma and read with it
    // (Qt wrote "24.4%" and ignored a typed "12,5"), and the whole toolbar
    // shows, the print button included: at 2/3 of a small screen's width it
    // hid its last buttons behind a "»" list.
    void the_preview_zoom_has_a_decimal_comma_and_the_toolbar_shows_whole()
    {
        tUiFixture fx;
        QCOMPARE(fx.Start(), QString());
        fx.WorkedLoan();
        bool ran = false;
        fx.OnModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(w);
            QVERIFY(dialog);
            ran = true;
            auto* bar = dialog->findChild<QToolBar*>();
            auto* box = dialog->findChild<QComboBox*>();
            auto* preview = dialog->findChild<QPrintPreviewWidget*>();
            QVERIFY(bar && box && box->lineEdit() && preview);
            QVERIFY2(bar->width() >= bar->sizeHint().width(),
                     qPrintable(QStringLiteral("%1 < %2").arg(bar->width()).arg(bar->sizeHint().width())));
            QVERIFY(ScreenArea().contains(dialog->geometry()));
            QStringList items;
            for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
            QVERIFY(items.contains(QStringLiteral("12,5%")));
            QVERIFY2(!items.join(QLatin1Char(' ')).contains(QLatin1Char('.')), qPrintable(items.join(QLatin1Char(' '))));
            // The page fitted to the window: a zoom such as "38,8%".
            const QString fitted = box->lineEdit()->text();
            QVERIFY2(QRegularExpression(QStringLiteral("^\\d+,\\d%$")).match(fitted).hasMatch(), qPrintable(fitted));
            box->lineEdit()->selectAll();
            QTest::keyClicks(box->lineEdit(), QStringLiteral("12,5"));
            QTest::keyClick(box->lineEdit(), Qt::Key_Return);
            QCOMPARE(preview->zoomFactor(), 0.125);
            QCOMPARE(box->lineEdit()->text(), QStringLiteral("12,5%"));
            dialog->reject();
        });
        fx.Action("NPrint")->trigger();
        QVERIFY(ran);
        VERIFY_NO_SURPRISES(fx);
    }
};

QTEST_MAIN(TestPrintUi)
#include "tst_print_ui.moc"
