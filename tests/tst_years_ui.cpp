// "Проценты по годам…": the years of the loan on screen in a table, and
// their CSV file in the schedule export's conventions.

#include "uitestsupport.h"

#include "ui/years/formyears.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QTableWidget>

class TestYears : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetupLookAndFeel(*qApp); }

    // The worked loan's 2020 is its last payment: 88,59 of principal and
    // 1,09 of interest, 89,68 in all; the total principal is the 1000.
    void the_worked_loan_by_year_and_its_file()
    {
        tUiFixture fx;
        fx.Start();
        QVERIFY(!fx.Action("NYears")->isEnabled());   // nothing computed yet
        fx.WorkedLoan();
        QVERIFY(fx.Action("NYears")->isEnabled());
        const QString path = fx.Dir.filePath(QStringLiteral("years.csv"));
        fx.Main->SetFileChooser([&](bool save, const QString&, const QString& proposed) {
            return save && proposed == QStringLiteral("Проценты по годам.csv") ? path : QString();
        });
        bool ran = false;
        fx.OnModal([&](QWidget* w) {
            auto* form = qobject_cast<TFormYears*>(w);
            QVERIFY(form);
            ran = true;
            QCOMPARE(form->windowTitle(), QStringLiteral("Проценты по годам"));
            QTableWidget* t = form->Table();
            QCOMPARE(t->rowCount(), 3);
            QCOMPARE(t->item(1, 0)->text(), QStringLiteral("2020"));
            QCOMPARE(t->item(1, 1)->text(), QStringLiteral("1,09\u00A0₽"));
            QCOMPARE(t->item(1, 2)->text(), QStringLiteral("88,59\u00A0₽"));
            QCOMPARE(t->item(1, 3)->text(), QStringLiteral("89,68\u00A0₽"));
            QCOMPARE(t->item(2, 0)->text(), QStringLiteral("Итого"));
            QCOMPARE(t->item(2, 2)->text(), QStringLiteral("1\u00A0000,00\u00A0₽"));
            auto* saved = form->findChild<QLabel*>(QStringLiteral("LabelYearsSaved"));
            const int tableHeight = t->viewport()->height();
            QVERIFY(saved && saved->isHidden());
            QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("ButtonSaveYears")), Qt::LeftButton);
            // Where the file went, in the window the borrower is looking at.
            QCOMPARE(saved->text(), QStringLiteral("Проценты по годам сохранены в файл ") + QDir::toNativeSeparators(path));
            QVERIFY(saved->isVisible());
            // The note takes no room from the table: the total line stays in
            // view (it was cut off under the system's larger font).
            QApplication::processEvents();
            QVERIFY(t->viewport()->height() >= tableHeight);
            QVERIFY(t->visualItemRect(t->item(2, 0)).bottom() < t->viewport()->height());
            QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("ButtonCloseYears")), Qt::LeftButton);
        });
        fx.Action("NYears")->trigger();
        QVERIFY(ran);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Code page 1251, CR LF, money with a no-break space (0xA0) and no sign.
        QVERIFY2(bytes.contains("2020,\"1,09\",\"88,59\",\"89,68\",0\r\n"), bytes.constData());
        QVERIFY(bytes.contains(",\"1\xA0" "000,00\","));
        QVERIFY(bytes.endsWith("\r\n"));
        VERIFY_NO_SURPRISES(fx);
    }
};

QTEST_MAIN(TestYears)
#include "tst_years_ui.moc"
