// The main window: start-up, the worked loan, the enabled states through a
// run, the layout figures, failures and shutdown. Each test starts the
// program in a program folder of its own.

#include "uitestsupport.h"

#include "core/smallfile.h"

#include "app/session.h"
#include "ui/common/datefield.h"
#include "ui/dosr/formdosr.h"
#include "ui/graph/formgraph.h"
#include "ui/kreditsettings/formks.h"
#include "ui/main/formmain.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

namespace {

const QString kNbsp = QStringLiteral("\u00A0");

QString Rub(const char* amount)
{
    return QString::fromUtf8(amount).replace(QLatin1Char(' '), kNbsp) + kNbsp + QStringLiteral("₽");
}

QString ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

void WriteFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

struct tStates {
    bool ButtonAddDosr;
    bool NAddDosr;
    bool NToCSV;
};

tStates States(const tUiFixture& fx)
{
    return {fx.Get<QPushButton>("ButtonAddDosr")->isEnabled(), fx.Action("NAddDosr")->isEnabled(),
            fx.Action("NToCSV")->isEnabled()};
}

} // namespace

class TestFormMain : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetupLookAndFeel(*qApp); }

    void a_first_start_creates_the_folders_settings_and_database()
    {
        QTemporaryDir dir;
        TFormMain w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Кредитный калькулятор  Вельмора"));
        QCOMPARE(w.Start(dir.path()), QString());
        for (const char* path : {"config.ini", "Data", "Data/Calend", "Data/DB/dw.FDB"})
            QVERIFY2(QFile::exists(dir.filePath(QString::fromLatin1(path))), path);
        QVERIFY(w.Session()->FirstStart);
    }

    // The first start leaves the loan's fields empty: each says what goes
    // in, whole within the field as the window is laid out.
    void empty_loan_fields_say_what_goes_in()
    {
        tUiFixture fx;
        fx.Start();
        fx.Main->show();
        QVERIFY(QTest::qWaitForWindowExposed(fx.Main.get()));
        for (const char* name : {"EditSumm", "EditGodStavka", "EditSrok"}) {
            auto* e = fx.Get<QLineEdit>(name);
            QVERIFY2(e->text().isEmpty(), name);
            QVERIFY2(!e->placeholderText().isEmpty() && !e->toolTip().isEmpty(), name);
            QStyleOptionFrame option;
            option.initFrom(e);
            const QRect room = e->style()->subElementRect(QStyle::SE_LineEditContents, &option, e);
            QVERIFY2(e->fontMetrics().horizontalAdvance(e->placeholderText()) <= room.width() - 4, name);
        }
        VERIFY_NO_SURPRISES(fx);
    }

    void a_broken_database_is_reported_and_the_window_still_opens()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("Data/DB"))));
        QFile f(dir.filePath(QStringLiteral("Data/DB/dw.FDB")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a database");
        f.close();
        TFormMain w;
        const QString error = w.Start(dir.path());
        QVERIFY(!error.isEmpty());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }

    void the_windows_menus_and_captions_are_as_designed()
    {
        tUiFixture fx;
        QCOMPARE(fx.Start(), QString());
        QCOMPARE(fx.Main->windowTitle(), QStringLiteral("Кредитный калькулятор  Вельмора"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());
        // Qt's own buttons speak Russian.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
        const struct {
            const char* name;
            const char* text;
            bool enabled;
        } items[] = {
            {"NToCSV", "Экспорт в CSV", false}, {"NFromCSV", "Импорт из CSV", true},
            {"NExit", "Выход", true}, {"NRaschet", "Рассчитать кредит", true},
            {"NAddDosr", "Добавить досрочное погашение", false}, {"NShowGraphics", "Отображать графики", true},
            {"NProgSettings", "Настройки программы", true}, {"NRebuildDB", "Перестроить БД", true},
            {"NCreditSettings", "Управление кредитами", true}, {"NHelp", "Как это работает", true},
            {"NCheckObn", "Проверить обновления", true}, {"NAbout", "О программе", true},
            {"NDeletePlatez", "Удалить досрочный платеж", true},
            {"NConvertToPost", "Преобразовать в постоянный", true},
        };
        for (const auto& i : items) {
            QAction* a = fx.Action(i.name);
            QCOMPARE(Shown(a->text()), QString::fromUtf8(i.text));
            QVERIFY2(a->isEnabled() == i.enabled, i.name);
        }
        const QStringList menus = {QStringLiteral("Файл"), QStringLiteral("Расчет"), QStringLiteral("Настройки"),
                                   QStringLiteral("Помощь")};
        QStringList shown;
        for (QAction* a : fx.Main->menuBar()->actions()) shown << Shown(a->text());
        QCOMPARE(shown, menus);
        for (const char* n : {"NMFile", "NmRaschet", "NmSettings", "NmHelp"}) QVERIFY(fx.Main->findChild<QMenu*>(QString::fromLatin1(n)));
        QCOMPARE(fx.Get<QComboBox>("ComboBoxSelKredit")->currentIndex(), -1);
        QCOMPARE(fx.Get<QComboBox>("ComboBoxSelKredit")->currentText(), QString());
        QCOMPARE(fx.Get<QComboBox>("ComboBoxSelKredit")->placeholderText(), QStringLiteral("Создать новый кредит"));
        QCOMPARE(fx.Get<QComboBox>("ComboBoxSelKredit")->itemText(0), QStringLiteral("Создать новый кредит"));
        // A new loan is issued today; nothing else is filled in for it.
        QCOMPARE(fx.Get<TDateField>("EditDataOform")->Date(), fx.Today);
        for (const char* n : {"EditSumm", "EditGodStavka", "EditSrok"}) QVERIFY2(fx.Get<QLineEdit>(n)->text().isEmpty(), n);
        QCOMPARE(fx.Main->Grid()->model()->columnCount(), 6);
        // The other windows exist from start-up, hidden, with their captions.
        const struct {
            const char* name;
            const char* title;
        } windows[] = {{"FormDosr", "Досрочный платеж"}, {"FormAbout", "О программе"}, {"FormNastr", "Настройки"},
                       {"FormGraph", "Графики"}, {"FormKS", "Управление кредитами"}};
        for (const auto& w : windows) {
            QWidget* win = fx.Get<QWidget>(w.name);
            QCOMPARE(win->windowTitle(), QString::fromUtf8(w.title));
            QVERIFY(!win->isVisible());
        }
        // Every fixed-size control holds its caption in the font found.
        for (const char* n : {"ButtonRaschet", "ButtonAddDosr"}) {
            QPushButton* b = fx.Get<QPushButton>(n);
            QVERIFY2(b->width() >= b->sizeHint().width(), n);
        }
        QCheckBox* copy = fx.Get<QCheckBox>("CheckBoxCopyKredit");
        QVERIFY(copy->width() >= copy->sizeHint().width());
        VERIFY_NO_SURPRISES(fx);
    }

    void the_worked_loan_fills_the_grid_the_log_and_the_list()
    {
        tUiFixture fx;
        QCOMPARE(fx.Start(), QString());
        fx.WorkedLoan();
        QVERIFY(fx.BoxList.empty());
        const QStringList line1 = {QStringLiteral("1"), QStringLiteral("15.02.2019"), Rub("77,70"), Rub("12,32"),
                                   Rub("90,02"), Rub("922,30")};
        for (int c = 0; c < 6; ++c) QCOMPARE(fx.Text(1, c), line1[c]);
        // Raw values for readers that compute: 1/10000 counts.
        QCOMPARE(fx.Model()->index(0, 4).data(RoleId(tScheduleRole::Raw)).toLongLong(), 900200);
        QCOMPARE(fx.Model()->index(0, 1).data(RoleId(tScheduleRole::Raw)).toDate(), QDate(2019, 2, 15));
        QVERIFY(fx.Text(12, 4) != Rub("90,02"));
        QCOMPARE(fx.Text(13, 1), QString());
        QCOMPARE(fx.LogLines(),
                 QStringList({QStringLiteral("Эффективная процентная ставка: 15,5"),
                              // 90,02 on 15.02, 15.03, 15.04, 15.05, 17.06, 15.07, 15.08, 16.09,
                              // 15.10, 15.11, 16.12.2019 and 89,68 on 15.01.2020, against 1 000
                              // on 15.01.2019: 14,41343… by an independent solution.
                              QStringLiteral("Полная стоимость кредита (ПСК): 14,413 % годовых"),
                              QStringLiteral("Коэффициент процентной ставки: 0,0121"),
                              QStringLiteral("Аннуитетный коэффициент: 0,09"),
                              QStringLiteral("Ежемесячный платеж: ") + Rub("90,02"),
                              QStringLiteral("Полная стоимость кредита: ") + Rub("1 080,27"),
                              QStringLiteral("Переплата: ") + Rub("80,27")}));
        QComboBox* list = fx.Get<QComboBox>("ComboBoxSelKredit");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->currentIndex(), 1);
        QCOMPARE(list->itemText(1), QStringLiteral("1: 15.01.2019 - 1\u00A0000 - 14,50%"));
        QCOMPARE(fx.Get<QLabel>("StatusPanel0")->text(), QStringLiteral("Кредит в процессе погашения"));
        const tStates s = States(fx);
        QVERIFY(s.ButtonAddDosr && s.NAddDosr && s.NToCSV);
        QVERIFY(!fx.Get<TDateField>("EditDataOform")->isEnabled());
        QVERIFY(fx.Get<QCheckBox>("CheckBoxCopyKredit")->isEnabled());
        // The loan just stored keeps the parameters of its schedule.
        for (const char* n : {"EditSumm", "EditGodStavka", "EditSrok"}) QVERIFY2(!fx.Get<QLineEdit>(n)->isEnabled(), n);
        QVERIFY(fx.Get<QLineEdit>("EditKreditName")->isEnabled());
        // Today is 20.01.2019: the first payment lies ahead, line 1 is current.
        QCOMPARE(fx.Main->Grid()->currentIndex().row(), 0);
        QCOMPARE(fx.Main->FormGraph()->LastMarker(), 1);
        VERIFY_NO_SURPRISES(fx);
    }

    void a_stored_loan_is_copied_only_with_the_copy_box_ticked()
    {
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();
        QCheckBox* copy = fx.Get<QCheckBox>("CheckBoxCopyKredit");
        QTest::mouseClick(copy, Qt::LeftButton);
        QVERIFY(copy->isChecked());
        QVERIFY(fx.Get<QLineEdit>("EditSumm")->isEnabled());
        QVERIFY(fx.Get<TDateField>("EditDataOform")->isEnabled());
        fx.Get<QLineEdit>("EditSumm")->setText(QStringLiteral("2000"));
        QTest::mouseClick(fx.Get<QPushButton>("ButtonRaschet"), Qt::LeftButton);
        QComboBox* list = fx.Get<QComboBox>("ComboBoxSelKredit");
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->currentIndex(), 2);
        QCOMPARE(fx.Engine().SelNumKredit, 2);
        // The copy is stored: the box is unticked and the copy, now the
        // selected loan, keeps its parameters; the next "Расчет"
        // recalculates it and stores nothing more.
        QVERIFY(!copy->isChecked());
        QVERIFY(copy->isEnabled());
        QVERIFY(!fx.Get<QLineEdit>("EditSumm")->isEnabled());
        QVERIFY(!fx.Get<TDateField>("EditDataOform")->isEnabled());
        QTest::mouseClick(fx.Get<QPushButton>("ButtonRaschet"), Qt::LeftButton);
        QCOMPARE(list->count(), 3);
        QCOMPARE(fx.Main->Session()->Store->CountKredit(), 2);
        QCOMPARE(fx.Engine().SelNumKredit, 2);
        // Ticked again, the inputs open for another copy.
        QTest::mouseClick(copy, Qt::LeftButton);
        QVERIFY(fx.Get<QLineEdit>("EditSumm")->isEnabled());
        VERIFY_NO_SURPRISES(fx);
    }

    // "Расчет" with a field left empty or not a number: the message names
    // the field, and nothing is stored or listed.
    void an_empty_or_wrong_field_stores_no_loan_data()
    {
        QTest::addColumn<QString>("summa");
        QTest::addColumn<QString>("stavka");
        QTest::addColumn<QString>("srok");
        QTest::addColumn<QString>("message");
        QTest::newRow("amount empty") << "" << "14,5" << "12" << "Не заполнено поле «Сумма кредита»";
        QTest::newRow("rate empty") << "1000" << "" << "12" << "Не заполнено поле «Годовая ставка»";
        QTest::newRow("term blank") << "1000" << "14,5" << " " << "Не заполнено поле «Срок кредита»";
        QTest::newRow("letters in the amount") << "abc" << "14,5" << "12" << "Сумма кредита: «abc» — не число";
        QTest::newRow("letters in the rate") << "1000" << "14,5 пр" << "12" << "Годовая ставка: «14,5 пр» — не число";
        QTest::newRow("a unit alone") << "1000" << "14,5" << "мес" << "Срок кредита: «мес» — не число";
        QTest::newRow("a fraction for the term") << "1000" << "14,5" << "12,5" << "Срок кредита: «12,5» — не целое число";
        // Part of a year counts when it is whole months: 1,3 years is not.
        QTest::newRow("a fraction of years") << "1000" << "14,5" << "1,3 года" << "Срок кредита: «1,3 года» — не число";
        // "годовых" only after a percent sign.
        QTest::newRow("a rate's words without the sign") << "1000" << "14,5 годовых" << "12"
                                                         << "Годовая ставка: «14,5 годовых» — не число";
    }
    void an_empty_or_wrong_field_stores_no_loan()
    {
        QFETCH(QString, summa);
        QFETCH(QString, stavka);
        QFETCH(QString, srok);
        QFETCH(QString, message);
        tUiFixture fx;
        fx.Start();
        fx.Raschet(summa, stavka, srok, QDate(2019, 1, 15));
        QCOMPARE(fx.BoxTexts(), QStringList{message});
        QCOMPARE(fx.BoxList[0].Kind, Boxes::tKind::Error);
        QCOMPARE(fx.Main->Session()->Store->CountKredit(), 0);
        QCOMPARE(fx.Get<QComboBox>("ComboBoxSelKredit")->count(), 1);
        QCOMPARE(fx.Model()->ShownCount(), 0);
        // The fields keep what was typed, for the user to correct.
        QCOMPARE(fx.Get<QLineEdit>("EditSumm")->text(), summa);
        QCOMPARE(fx.Get<QLineEdit>("EditSrok")->text(), srok);
        // A new loan's defaults, when chosen, read as a person writes them.
        fx.Select(0);
        QCOMPARE(fx.Get<QLineEdit>("EditGodStavka")->text(), QStringLiteral("14,5"));
        // ... issued today (the window's today, not the machine's clock).
        QCOMPARE(fx.Get<TDateField>("EditDataOform")->Date(), fx.Today);
        VERIFY_NO_SURPRISES(fx);
    }

    // Enter in any of the loan's fields computes it, as "Расчет" does; a
    // hurried second Enter stores no second loan (the fields are locked
    // once the loan is stored, and the name field's Enter recalculates the
    // same loan).
    void enter_in_a_field_computes_the_loan_data()
    {
        QTest::addColumn<QString>("field");
        for (const char* f : {"EditKreditName", "EditSumm", "EditGodStavka", "EditDataOform", "EditSrok"})
            QTest::newRow(f) << QString::fromLatin1(f);
    }
    void enter_in_a_field_computes_the_loan()
    {
        QFETCH(QString, field);
        tUiFixture fx;
        fx.Start();
        QTest::keyClicks(fx.Get<QLineEdit>("EditSumm"), QStringLiteral("1 000"));
        QTest::keyClicks(fx.Get<QLineEdit>("EditGodStavka"), QStringLiteral("14,5"));
        QTest::keyClicks(fx.Get<QLineEdit>("EditSrok"), QStringLiteral("12"));
        auto* target = fx.Main->findChild<QLineEdit*>(field);
        QVERIFY(target);
        QTest::keyClick(target, Qt::Key_Return);
        QVERIFY2(fx.BoxList.empty(), qPrintable(fx.BoxTexts().join(QLatin1Char('\n'))));
        QCOMPARE(fx.Main->Session()->Store->CountKredit(), 1);
        // The worked loan's first row, issued on the fixture's today
        // (20.01.2019): the payment of 1000 at 14,5 % for 12 months.
        QCOMPARE(fx.Text(1, 4), QStringLiteral("90,02\u00A0₽"));
        fx.Answers.push_back(false);   // a question, if one comes, is refused
        QTest::keyClick(fx.Get<QLineEdit>("EditKreditName"), Qt::Key_Return);
        QCOMPARE(fx.Main->Session()->Store->CountKredit(), 1);
        QCOMPARE(fx.Get<QComboBox>("ComboBoxSelKredit")->count(), 2);
        VERIFY_NO_SURPRISES(fx);
    }

    // A borrower starts the program and types the amount at once: the keys
    // go to "Сумма кредита", not to the loan list, where "1" opened loan 1.
    void the_first_keys_after_the_start_are_the_amount()
    {
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();
        fx.Restart();
        QVERIFY(QTest::qWaitForWindowActive(fx.Main.get()));
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClicks(focus, QStringLiteral("150000"));
        QCOMPARE(fx.Get<QLineEdit>("EditSumm")->text(), QStringLiteral("150000"));
        QCOMPARE(fx.Get<QComboBox>("ComboBoxSelKredit")->currentIndex(), -1);
        QCOMPARE(fx.Engine().SelNumKredit, 0);
        VERIFY_NO_SURPRISES(fx);
    }

    // F10, the usual key for a menu, opens "Файл" from any field, its
    // first command that can run lit; the arrows go on to the next menu.
    void f10_opens_the_menus_from_the_keyboard()
    {
        tUiFixture fx;
        fx.Start();
        QVERIFY(QTest::qWaitForWindowActive(fx.Main.get()));
        QMenu* file = fx.Main->findChild<QMenu*>(QStringLiteral("NMFile"));
        QMenu* raschet = fx.Main->findChild<QMenu*>(QStringLiteral("NmRaschet"));
        QVERIFY(file && raschet);
        QVERIFY(!file->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
        QVERIFY(file->isVisible());
        QCOMPARE(QApplication::activePopupWidget(), file);
        // Nothing is calculated: the first command that can run is lit.
        QCOMPARE(file->activeAction(), fx.Action("NFromCSV"));
        QTest::keyClick(file, Qt::Key_Right);
        QVERIFY(raschet->isVisible());
        QVERIFY(!file->isVisible());
        QTest::keyClick(raschet, Qt::Key_Escape);
        QVERIFY(!raschet->isVisible());
        VERIFY_NO_SURPRISES(fx);
    }

    // Alt and a menu's underlined letter open it, the command's letter
    // runs it: Alt+Р, then Р computes the loan typed. A letter shared by two
    // commands of one menu would only move between them, so each is one
    // command's in its menu, and one menu's in the bar.
    void alt_and_the_underlined_letters_reach_the_commands()
    {
        tUiFixture fx;
        fx.Start();
        QVERIFY(QTest::qWaitForWindowActive(fx.Main.get()));
        const auto letter = [](const QAction* a) { return QKeySequence::mnemonic(a->text()); };
        QList<QKeySequence> bar;
        for (QAction* m : fx.Main->menuBar()->actions()) {
            QVERIFY2(!letter(m).isEmpty(), qPrintable(m->text()));
            QVERIFY2(!bar.contains(letter(m)), qPrintable(m->text()));
            bar << letter(m);
        }
        for (const char* name : {"NMFile", "NmRaschet", "NmSettings", "NmHelp", "PopupMenuStringGrid"}) {
            QList<QKeySequence> seen;
            for (QAction* a : fx.Get<QMenu>(name)->actions()) {
                if (a->isSeparator()) continue;
                QVERIFY2(!letter(a).isEmpty(), qPrintable(a->text()));
                QVERIFY2(!seen.contains(letter(a)), qPrintable(a->text()));
                seen << letter(a);
            }
        }

        fx.Get<QLineEdit>("EditSumm")->setText(QStringLiteral("1000"));
        fx.Get<QLineEdit>("EditGodStavka")->setText(QStringLiteral("14,5"));
        fx.Get<QLineEdit>("EditSrok")->setText(QStringLiteral("12"));
        fx.Get<TDateField>("EditDataOform")->SetDate(QDate(2019, 1, 15));
        QMenu* raschet = fx.Get<QMenu>("NmRaschet");
        // Р (U+0420) as a Russian keyboard sends it.
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(0x0420), QStringLiteral("р"),
                            Qt::AltModifier);
        QVERIFY(raschet->isVisible());
        QTest::sendKeyEvent(QTest::Click, raschet, Qt::Key(0x0420), QStringLiteral("р"), Qt::NoModifier);
        QVERIFY(!raschet->isVisible());
        QCOMPARE(fx.Model()->rowCount(), 12);
        VERIFY_NO_SURPRISES(fx);
    }

    // A wheel turn over the loan list on the way elsewhere leaves the
    // list and the amount typed for a new loan alone; in the list (by a
    // click or Tab) the wheel turns it as before.
    void the_wheel_turns_the_loan_list_only_from_inside()
    {
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();
        fx.Select(0);
        auto* summ = fx.Get<QLineEdit>("EditSumm");
        summ->setFocus();
        summ->setText(QStringLiteral("250000"));
        QComboBox* list = fx.Get<QComboBox>("ComboBoxSelKredit");
        const auto turn = [list] {
            const QPoint at = list->rect().center();
            QWheelEvent down(at, list->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                             Qt::NoScrollPhase, false);
            QApplication::sendEvent(list, &down);
        };
        turn();
        QCOMPARE(list->currentIndex(), 0);
        QCOMPARE(summ->text(), QStringLiteral("250000"));
        QCOMPARE(fx.Engine().SelNumKredit, 0);
        list->setFocus(Qt::TabFocusReason);
        turn();
        QCOMPARE(list->currentIndex(), 1);
        QCOMPARE(fx.Engine().SelNumKredit, 1);
        VERIFY_NO_SURPRISES(fx);
    }

    // "1 000 руб.", "14.5 %", "12 мес" or "1 год": read as the worked loan,
    // and the stored loan's fields show the numbers as the loan reads when
    // opened again (the rate with its decimal comma, the term in months).
    void units_typed_after_the_numbers_are_understood_data()
    {
        // The payment by the annuity formula, 1000 * i / (1 - (1 + i)^-n)
        // with i = 0,145 / 12: 90,0225 for 12 months, 48,2494 for 24, 23,5283
        // for 60.
        QTest::addColumn<QString>("stavka");
        QTest::addColumn<QString>("srok");
        QTest::addColumn<int>("months");
        QTest::addColumn<QString>("payment");
        QTest::newRow("months") << "14.5 %" << "12 мес" << 12 << "90,02";
        QTest::newRow("a year") << "14.5 %" << "1 год" << 12 << "90,02";
        QTest::newRow("a year, short") << "14.5 %" << "1 г." << 12 << "90,02";
        QTest::newRow("two years") << "14.5 %" << "2 года" << 24 << "48,25";
        QTest::newRow("five years") << "14.5 %" << "5 лет" << 60 << "23,53";
        QTest::newRow("two and a half years") << "14.5 %" << "2,5 года" << 30 << "39,94";
        QTest::newRow("a year and a half, with a point") << "14.5 %" << "1.5 года" << 18 << "62,15";
        QTest::newRow("a rate as a contract writes it") << "14,5% годовых" << "12" << 12 << "90,02";
    }
    void units_typed_after_the_numbers_are_understood()
    {
        QFETCH(QString, stavka);
        QFETCH(QString, srok);
        QFETCH(int, months);
        QFETCH(QString, payment);
        tUiFixture fx;
        fx.Start();
        fx.Raschet(QStringLiteral("1 000 руб."), stavka, srok, QDate(2019, 1, 15));
        QVERIFY2(fx.BoxList.empty(), qPrintable(fx.BoxTexts().join(QLatin1Char('\n'))));
        QCOMPARE(fx.Main->Session()->Store->CountKredit(), 1);
        QCOMPARE(fx.Model()->ShownCount(), months);
        QCOMPARE(fx.Text(1, 4), payment + QStringLiteral("\u00A0₽"));
        QCOMPARE(fx.Get<QComboBox>("ComboBoxSelKredit")->itemText(1),
                 QStringLiteral("1: 15.01.2019 - 1\u00A0000 - 14,50%"));
        QCOMPARE(fx.Get<QLineEdit>("EditGodStavka")->text(), QStringLiteral("14,5"));
        QCOMPARE(fx.Get<QLineEdit>("EditSrok")->text(), QString::number(months));
        QCOMPARE(fx.Get<QLineEdit>("EditSumm")->text(), QStringLiteral("1 000"));
        // Not an edit: the stored loan's issue date stays locked.
        QVERIFY(!fx.Get<TDateField>("EditDataOform")->isEnabled());
        VERIFY_NO_SURPRISES(fx);
    }

    // Beside the loan's state, when its schedule ends and how much sooner
    // than without early repayments. 1 000 at 14,5 % for 12 months from
    // 15.01.2019 ends on 15.01.2020; 300 on 01.03.2019 shortening the term
    // leaves 627,43 after it, and the 90,02 payments from 15.04.2019 pay
    // that in 7,6 months at 14,5 % / 12 a month: the last on 15.11.2019.
    void the_status_bar_tells_when_the_loan_ends()
    {
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();
        QLabel* end = fx.Get<QLabel>("StatusPanelEnd");
        QCOMPARE(end->text(), QStringLiteral("Последний платеж: 15.01.2020"));
        fx.Engine().VnestiDosr(Day(2019, 3, 1), QStringLiteral("300"), 1, false);
        QCOMPARE(end->text(), QStringLiteral("Последний платеж: 15.11.2019, на 2 мес. раньше"));
        fx.Select(0);
        QCOMPARE(end->text(), QString());
        fx.Select(1);
        QCOMPARE(end->text(), QStringLiteral("Последний платеж: 15.11.2019, на 2 мес. раньше"));
        VERIFY_NO_SURPRISES(fx);
    }

    // "1,5 млн" as a borrower writes a loan: read as 1 500 000 and shown so.
    void an_amount_in_millions_is_the_whole_amount()
    {
        tUiFixture fx;
        fx.Start();
        fx.Raschet(QStringLiteral("1,5 млн"), QStringLiteral("12"), QStringLiteral("12"), QDate(2019, 1, 15));
        QVERIFY2(fx.BoxList.empty(), qPrintable(fx.BoxTexts().join(QLatin1Char('\n'))));
        // 1 500 000 * 0,01 / (1 - 1,01^-12) = 133 273,18
        QCOMPARE(fx.Text(1, 4), QStringLiteral("133\u00A0273,18\u00A0₽"));
        QCOMPARE(fx.Get<QComboBox>("ComboBoxSelKredit")->itemText(1),
                 QStringLiteral("1: 15.01.2019 - 1\u00A0500\u00A0000 - 12,00%"));
        QCOMPARE(fx.Get<QLineEdit>("EditSumm")->text(), QStringLiteral("1 500 000"));
        VERIFY_NO_SURPRISES(fx);
    }

    // The issue date typed as a borrower types it: the field reached by Tab
    // holds today's date, selected, and the keys replace it whole. A date
    // that does not exist, or is not finished, is refused by name.
    void a_typed_issue_date_is_the_loans_date_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("enter");   // Enter in the date instead of the button
        QTest::addColumn<QString>("message");
        const QString unfinished = QStringLiteral("Дата оформления введена не полностью: нужна дата вида ДД.ММ.ГГГГ");
        QTest::newRow("with full stops") << "15.01.2019" << false << "";
        QTest::newRow("digits only") << "15012019" << false << "";
        QTest::newRow("digits only, Enter") << "15012019" << true << "";
        QTest::newRow("no such day") << "31.02.2019" << false
                                     << "Дата оформления «31.02.2019» — такой даты нет";
        QTest::newRow("no such day, Enter") << "31.02.2019" << true
                                            << "Дата оформления «31.02.2019» — такой даты нет";
        QTest::newRow("year unfinished") << "15.01.20" << false << unfinished;
        // The masked line kept this Enter to itself: nothing happened at all.
        QTest::newRow("year unfinished, Enter") << "15.01.20" << true << unfinished;
        QTest::newRow("two digits, Enter") << "36" << true << unfinished;
        QTest::newRow("before 1900") << "31.12.1899" << false << "Дата оформления должна быть от 01.01.1900 до 31.12.9999";
    }
    void a_typed_issue_date_is_the_loans_date()
    {
        QFETCH(QString, keys);
        QFETCH(bool, enter);
        QFETCH(QString, message);
        tUiFixture fx;
        fx.Start();
        fx.Get<QLineEdit>("EditSumm")->setText(QStringLiteral("1 000"));
        fx.Get<QLineEdit>("EditGodStavka")->setText(QStringLiteral("14,5"));
        fx.Get<QLineEdit>("EditSrok")->setText(QStringLiteral("12"));
        auto* date = fx.Get<TDateField>("EditDataOform");
        QCOMPARE(date->text(), QStringLiteral("20.01.2019"));
        date->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(date, keys);
        if (enter) QTest::keyClick(date, Qt::Key_Return);
        else QTest::mouseClick(fx.Get<QPushButton>("ButtonRaschet"), Qt::LeftButton);
        tKreditStore& store = *fx.Main->Session()->Store;
        if (message.isEmpty()) {
            QVERIFY2(fx.BoxList.empty(), qPrintable(fx.BoxTexts().join(QLatin1Char('\n'))));
            QCOMPARE(store.CountKredit(), 1);
            QCOMPARE(ToQDate(store.ReadKredit(1)->lData), QDate(2019, 1, 15));
            QCOMPARE(fx.Text(1, 1), QStringLiteral("15.02.2019"));
            QCOMPARE(fx.Text(12, 1), QStringLiteral("15.01.2020"));
            QCOMPARE(fx.Get<QComboBox>("ComboBoxSelKredit")->itemText(1),
                     QStringLiteral("1: 15.01.2019 - 1\u00A0000 - 14,50%"));
            // Shown as a stored loan's date: read-only; the loan is being
            // repaid, so the dialog starts at today.
            QVERIFY(!date->isEnabled());
            QCOMPARE(fx.Main->FormDosr()->EditData()->Date(), QDate(2019, 1, 20));
        } else {
            QCOMPARE(fx.BoxTexts(), QStringList{message});
            QCOMPARE(store.CountKredit(), 0);
            QCOMPARE(fx.Get<QComboBox>("ComboBoxSelKredit")->count(), 1);
            QCOMPARE(fx.Model()->ShownCount(), 0);
            // Kept as typed, for the user to correct.
            QVERIFY(date->isEnabled());
            QVERIFY(date->text().startsWith(keys));
        }
        VERIFY_NO_SURPRISES(fx);
    }

    // Dates as people write them, typed into a field whose old date is
    // selected (as Tab or a click leaves it): a single-digit day or month
    // before its separator gets its leading zero; a comma or a slash
    // serves as the dot.
    void a_date_is_typed_as_written_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QDate>("date");   // invalid: refused as unfinished
        QTest::newRow("full") << "10.01.2027" << QDate(2027, 1, 10);
        QTest::newRow("digits only") << "10012027" << QDate(2027, 1, 10);
        QTest::newRow("one-digit day and month") << "1.3.2027" << QDate(2027, 3, 1);
        QTest::newRow("one-digit day") << "5.11.2027" << QDate(2027, 11, 5);
        QTest::newRow("one-digit month") << "25.6.2027" << QDate(2027, 6, 25);
        QTest::newRow("commas") << "1,3,2027" << QDate(2027, 3, 1);
        QTest::newRow("slashes") << "15/03/2027" << QDate(2027, 3, 15);
        QTest::newRow("two-digit year") << "1.3.27" << QDate();
    }
    void a_date_is_typed_as_written()
    {
        QFETCH(QString, keys);
        QFETCH(QDate, date);
        TDateField field;
        field.SetDate(QDate(2026, 12, 15));
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        field.setFocus(Qt::TabFocusReason);
        QVERIFY(field.hasSelectedText());
        QTest::keyClicks(&field, keys);
        QCOMPARE(field.Date(), date);
        QCOMPARE(field.Complete(), date.isValid());
        // With the cursor after the whole date and nothing selected (a
        // window that got the keys before it was activated) the same keys
        // give the same date; they were dropped.
        field.SetDate(QDate(2026, 12, 15));
        field.deselect();
        field.end(false);
        QTest::keyClicks(&field, keys);
        QCOMPARE(field.Date(), date);
    }

    // The calendar behind a date field opens under it, left edges in line;
    // a field at the screen's right edge (the issue date of a maximised
    // window) lines up the right edges instead, and one at the bottom opens
    // the calendar above it. Cut off by the screen it hid its last days.
    void the_calendar_stays_on_the_screen_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("bottom");
        QTest::newRow("top left") << false << false;
        QTest::newRow("right edge") << true << false;
        QTest::newRow("bottom right corner") << true << true;
    }
    void the_calendar_stays_on_the_screen()
    {
        QFETCH(bool, right);
        QFETCH(bool, bottom);
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget host;
        host.setWindowFlags(Qt::FramelessWindowHint);
        const QSize hostSize(140, 31);
        host.setGeometry(right ? room.right() + 1 - hostSize.width() : room.left(),
                         bottom ? room.bottom() + 1 - hostSize.height() : room.top(), hostSize.width(), hostSize.height());
        auto* field = new TDateField(&host);
        field->setGeometry(10, 5, 120, 21);
        field->SetCalendarRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
        field->SetDate(QDate(2027, 1, 10));
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        field->ShowCalendar();
        const QRect shown = field->Calendar()->frameGeometry();
        const QRect at(field->mapToGlobal(QPoint(0, 0)), field->size());
        QVERIFY2(room.contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                     .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
        QCOMPARE(right ? shown.right() : shown.left(), right ? at.right() : at.left());
        QCOMPARE(bottom ? shown.bottom() + 1 : shown.top(), bottom ? at.top() : at.bottom() + 1);
        field->Calendar()->hide();
    }

    // A hurried user clicks somewhere in the date and types all of it.
    void a_click_into_the_date_then_eight_digits_give_that_date()
    {
        tUiFixture fx;
        fx.Start();
        auto* date = fx.Get<TDateField>("EditDataOform");
        fx.Get<QLineEdit>("EditSumm")->setFocus(Qt::TabFocusReason);
        QCOMPARE(date->text(), QStringLiteral("20.01.2019"));
        const QPoint middle(date->width() / 3, date->height() / 2);
        QTest::mouseClick(date, Qt::LeftButton, {}, middle);
        QVERIFY(date->hasFocus());
        QTest::keyClicks(date, QStringLiteral("15032021"));
        QCOMPARE(date->Date(), QDate(2021, 3, 15));
        // A second click places the cursor: one digit corrected in place.
        const int dayEnd = date->cursorPositionAt(QPoint(1, middle.y()));
        QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(1, middle.y()));
        QVERIFY(!date->hasSelectedText());
        QCOMPARE(date->cursorPosition(), dayEnd);
        VERIFY_NO_SURPRISES(fx);
    }

    void the_repayment_commands_follow_the_schedule_on_screen()
    {
        tUiFixture fx;
        fx.Start();
        tStates s = States(fx);
        QVERIFY(!s.ButtonAddDosr && !s.NAddDosr && !s.NToCSV);
        QVERIFY(fx.Get<TDateField>("EditDataOform")->isEnabled());

        fx.WorkedLoan();
        s = States(fx);
        QVERIFY(s.ButtonAddDosr && s.NAddDosr && s.NToCSV);
        // The loan management window lists the loan.
        fx.Action("NCreditSettings")->trigger();
        QVERIFY(fx.Main->FormKS()->isVisible());
        QCOMPARE(fx.Main->FormKS()->findChild<QListWidget*>(QStringLiteral("ListBoxKredits"))->item(0)->text(),
                 QStringLiteral("1: 15.01.2019 - 1\u00A0000 - 14,50%"));

        // A second loan: "Создать новый кредит" leaves nothing to add to.
        fx.Select(0);
        s = States(fx);
        QVERIFY(!s.ButtonAddDosr && !s.NAddDosr && !s.NToCSV);
        QCOMPARE(fx.Get<QLineEdit>("EditSumm")->text(), QStringLiteral("1 000"));
        // The menu item is disabled too, so the dialog cannot open.
        fx.Main->ButtonAddDosrClick();
        fx.Raschet(QStringLiteral("5000"), QStringLiteral("10"), QStringLiteral("6"), QDate(2019, 1, 15));
        QCOMPARE(fx.Get<QComboBox>("ComboBoxSelKredit")->count(), 3);
        QCOMPARE(fx.Model()->ShownCount(), 6);
        // Back to the first: its own schedule is shown, and repayments go
        // to it.
        fx.Select(1);
        s = States(fx);
        QVERIFY(s.ButtonAddDosr && s.NAddDosr && s.NToCSV);
        QCOMPARE(fx.Engine().SelNumKredit, 1);
        QCOMPARE(fx.Get<QLineEdit>("EditSumm")->text(), QStringLiteral("1 000"));
        QCOMPARE(fx.Get<QLineEdit>("EditGodStavka")->text(), QStringLiteral("14,50"));
        QVERIFY(!fx.Get<QLineEdit>("EditSumm")->isEnabled());
        QCOMPARE(fx.Model()->ShownCount(), 12);
        QCOMPARE(fx.Text(1, 4), Rub("90,02"));

        // Back to loan 1 with "Расчет", then paid off by one repayment.
        QTest::mouseClick(fx.Get<QPushButton>("ButtonRaschet"), Qt::LeftButton);
        QVERIFY(States(fx).ButtonAddDosr);
        // "Уменьшить до ...?": the engine asks again when its recalculation
        // replays the repayment.
        fx.Answers = {true, true};
        fx.OnModal([](QWidget* dialog) {
            dialog->findChild<TDateField*>(QStringLiteral("EditData"))->SetDate(QDate(2019, 3, 1));
            dialog->findChild<QLineEdit*>(QStringLiteral("EditSumma"))->setText(QStringLiteral("2000"));
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ButtonVnesti")), Qt::LeftButton);
        });
        QTest::mouseClick(fx.Get<QPushButton>("ButtonAddDosr"), Qt::LeftButton);
        QCOMPARE(fx.Get<QLabel>("StatusPanel0")->text(), QStringLiteral("Кредит погашен"));
        s = States(fx);
        QVERIFY(!s.ButtonAddDosr && s.NAddDosr && s.NToCSV);

        // Rebuilding the database forgets every loan number; the open loan
        // management window lists nothing any more.
        const int rebuilds = fx.Main->FormKS()->RebuildCount();
        fx.Answers.push_back(true);
        fx.Action("NRebuildDB")->trigger();
        QCOMPARE(fx.BoxList.back().Kind, Boxes::tKind::Destructive);
        QCOMPARE(fx.BoxList.back().Text, QStringLiteral("Все ранее введенные данные будут безвозвратно утеряны"));
        s = States(fx);
        QVERIFY(!s.ButtonAddDosr && !s.NAddDosr && !s.NToCSV);
        QCOMPARE(fx.Engine().SelNumKredit, 0);
        QCOMPARE(fx.Engine().Kredit().fNumKredit, 0);
        QCOMPARE(fx.Get<QComboBox>("ComboBoxSelKredit")->count(), 1);
        QCOMPARE(fx.Main->FormKS()->RebuildCount(), rebuilds + 1);
        QCOMPARE(fx.Main->FormKS()->findChild<QListWidget*>(QStringLiteral("ListBoxKredits"))->count(), 0);
        // The next loan is number 1 again.
        QTest::mouseClick(fx.Get<QPushButton>("ButtonRaschet"), Qt::LeftButton);
        QCOMPARE(fx.Engine().SelNumKredit, 1);
        VERIFY_NO_SURPRISES(fx);
    }

    void a_rebuild_answered_cancel_changes_nothing()
    {
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();
        fx.Answers.push_back(false);
        fx.Action("NRebuildDB")->trigger();
        QCOMPARE(fx.Get<QComboBox>("ComboBoxSelKredit")->count(), 2);
        QVERIFY(States(fx).ButtonAddDosr);
        QCOMPARE(fx.Engine().SelNumKredit, 1);
        VERIFY_NO_SURPRISES(fx);
    }

    void the_layout_follows_the_window_size()
    {
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();
        TStringGridGrafic* grid = fx.Main->Grid();
        // A grid 472 pixels high: the model holds the 12 rows whatever the
        // size; below them the grid paints the totals line (3 pixels apart)
        // and empty lines down to its bottom edge, 12 × 15 + 3 + 15 = 198
        // pixels below the viewport's top.
        QSignalSpy resets(fx.Model(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(fx.Model(), &QAbstractItemModel::rowsInserted);
        fx.Main->resize(577, fx.Main->height() + 472 - grid->height());
        QCOMPARE(grid->height(), 472);
        QCOMPARE(fx.Model()->rowCount(), 12);
        QCOMPARE(fx.Text(12, 0), QStringLiteral("12"));
        QCOMPARE(grid->EmptyLineRect(0, 1).top(), 198);
        const int viewH = 472 - 2 * grid->frameWidth() - 15;
        QCOMPARE(grid->EmptyLinesShown(), (viewH - 198 + 14) / 15);
        QVERIFY(grid->EmptyLineRect(grid->EmptyLinesShown() - 1, 1).top() < viewH);
        // 567 pixels wide, no scroll bar: six columns of 567 / 6 - 1 = 93.
        QCOMPARE(grid->width(), 567);
        for (int c = 0; c < 6; ++c) QCOMPARE(grid->columnWidth(c), 93);
        for (int r = 0; r < 3; ++r) QCOMPARE(grid->rowHeight(r), 15);
        QCOMPARE(grid->horizontalHeader()->height(), 15);

        // Right-anchored controls at a width of 800.
        fx.Main->resize(800, fx.Main->height());
        const int W = fx.Main->centralWidget()->width();
        QCOMPARE(W, 800);
        QWidget* date = fx.Get<QWidget>("EditDataOform");
        QCOMPARE(date->x(), 800 - date->width() - 5);
        QCOMPARE(fx.Get<QWidget>("EditSrok")->x(), date->x());
        QWidget* add = fx.Get<QWidget>("ButtonAddDosr");
        QCOMPARE(add->x(), 800 - add->width() - 5);
        QWidget* copy = fx.Get<QWidget>("CheckBoxCopyKredit");
        QWidget* combo = fx.Get<QWidget>("ComboBoxSelKredit");
        QCOMPARE(combo->width(), copy->x() - combo->x() - 5);
        QWidget* labelDate = fx.Get<QWidget>("LabelDataOform");
        QCOMPARE(labelDate->x(), date->x() - labelDate->width() - 5);
        QWidget* name = fx.Get<QWidget>("EditKreditName");
        QCOMPARE(name->x() + name->width(), 795);
        QCOMPARE(grid->x() + grid->width(), 795);
        // Labels centred on their fields.
        QWidget* summ = fx.Get<QWidget>("EditSumm");
        QWidget* labelSumm = fx.Get<QWidget>("LabelSumm");
        QCOMPARE(labelSumm->y(), summ->y() + (summ->height() - labelSumm->height()) / 2);
        // Taller: the buttons move down, the grid grows and shows more empty
        // lines; the model stays as it was.
        const int rowsBefore = fx.Model()->rowCount();
        const int emptyBefore = grid->EmptyLinesShown();
        fx.Main->resize(800, fx.Main->height() + 150);
        QWidget* raschet = fx.Get<QWidget>("ButtonRaschet");
        const int H = fx.Main->centralWidget()->height() + fx.Main->statusBar()->height();
        QCOMPARE(raschet->y(), H - raschet->height() - fx.Main->statusBar()->height() - 5);
        QCOMPARE(add->y(), raschet->y());
        QCOMPARE(grid->y() + grid->height(), raschet->y() - 5);
        QCOMPARE(grid->EmptyLinesShown(), emptyBefore + 10);
        QCOMPARE(fx.Model()->rowCount(), rowsBefore);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(inserted.count(), 0);
        VERIFY_NO_SURPRISES(fx);
    }

    void a_long_schedule_gets_a_scroll_bar_and_narrower_columns()
    {
        tUiFixture fx;
        fx.Start();
        fx.Raschet(QStringLiteral("100000"), QStringLiteral("12"), QStringLiteral("120"), QDate(2019, 1, 15));
        TStringGridGrafic* grid = fx.Main->Grid();
        QCOMPARE(fx.Model()->rowCount(), 120);
        QTRY_VERIFY(grid->verticalScrollBar()->isVisible());
        const int s = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
        QCOMPARE(grid->columnWidth(2), (grid->width() - s) / 6 - 1);
        VERIFY_NO_SURPRISES(fx);
    }

    void a_failed_database_command_leaves_the_window_as_it_was()
    {
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();
        QTest::mouseClick(fx.Get<QCheckBox>("CheckBoxCopyKredit"), Qt::LeftButton);
        // The copy's catalogue row cannot be stored.
        QVERIFY(fx.DropTable(QStringLiteral("gKreditRaschet")));
        const QStringList log = fx.LogLines();
        QStringList texts;
        for (const char* n : {"EditSumm", "EditGodStavka", "EditSrok", "EditKreditName"}) texts << fx.Get<QLineEdit>(n)->text();
        QTest::mouseClick(fx.Get<QPushButton>("ButtonRaschet"), Qt::LeftButton);
        QCOMPARE(fx.BoxList.size(), size_t(1));
        QCOMPARE(fx.BoxList[0].Kind, Boxes::tKind::Error);
        QCOMPARE(fx.Get<QComboBox>("ComboBoxSelKredit")->count(), 2);
        QCOMPARE(fx.Get<QComboBox>("ComboBoxSelKredit")->currentIndex(), 1);
        QStringList textsAfter;
        for (const char* n : {"EditSumm", "EditGodStavka", "EditSrok", "EditKreditName"}) textsAfter << fx.Get<QLineEdit>(n)->text();
        QCOMPARE(textsAfter, texts);
        QCOMPARE(fx.Get<QLabel>("StatusPanel0")->text(), QStringLiteral("Кредит в процессе погашения"));
        QCOMPARE(fx.LogLines(), log);
        QVERIFY(States(fx).ButtonAddDosr);
        QCOMPARE(fx.Engine().SelNumKredit, 1);
        QCOMPARE(fx.Engine().Kredit().fNumKredit, 1);
        QCOMPARE(fx.Text(1, 5), Rub("922,30"));
        VERIFY_NO_SURPRISES(fx);
    }

    void after_a_failed_start_every_database_command_repeats_the_error()
    {
        tUiFixture fx;
        WriteFile(fx.Dir.filePath(QStringLiteral("Data/DB/dw.FDB")), "not a database");
        const QString error = fx.Start();
        QVERIFY(!error.isEmpty());
        QComboBox* list = fx.Get<QComboBox>("ComboBoxSelKredit");
        QCOMPARE(list->count(), 1);
        QVERIFY(!fx.Get<QPushButton>("ButtonAddDosr")->isEnabled());
        fx.WorkedLoan();
        fx.Action("NCreditSettings")->trigger();
        fx.Select(0);
        QCOMPARE(fx.BoxTexts(), QStringList({error, error, error}));
        QVERIFY(!fx.Main->FormKS()->isVisible());
        QCOMPARE(list->count(), 1);
        QCOMPARE(fx.Text(1, 0), QString());
        // The program still ends in order.
        fx.Main->close();
        QVERIFY(!fx.Main->isVisible());
        VERIFY_NO_SURPRISES(fx);
    }

    void a_settings_file_that_cannot_be_written_shows_errors_and_the_program_goes_on()
    {
        tUiFixture fx;
        // A folder in place of config.ini: read as empty, never writable.
        QVERIFY(QDir().mkpath(fx.Dir.filePath(QStringLiteral("config.ini"))));
        QCOMPARE(fx.Start(), QString());
        fx.Action("NShowGraphics")->trigger();
        QCOMPARE(fx.BoxList.size(), size_t(1));
        QCOMPARE(fx.BoxList[0].Kind, Boxes::tKind::Error);
        QVERIFY(fx.BoxList[0].Text.startsWith(QStringLiteral("Не удалось")));
        // Commands still run.
        fx.WorkedLoan();
        QCOMPARE(fx.Text(1, 0), QStringLiteral("1"));
        // Every shutdown step runs although each write fails, and the
        // failure is told once, not once per window.
        fx.BoxList.clear();
        fx.Main->close();
        QVERIFY(!fx.Main->isVisible());
        QCOMPARE(fx.BoxList.size(), size_t(1));
        QVERIFY(fx.BoxList[0].Text.startsWith(QStringLiteral("Не удалось записать файл настроек")));
        QVERIFY(!fx.Main->Session()->EngineReady());
        VERIFY_NO_SURPRISES(fx);
    }

    void a_full_disk_at_exit_keeps_config_ini_and_gives_one_box()
    {
        tUiFixture fx;
        fx.Start();
        fx.Action("NShowGraphics")->trigger();
        const QString ini = fx.Dir.filePath(QStringLiteral("config.ini"));
        const QString before = ReadFile(ini);
        QVERIFY(before.contains(QStringLiteral("ShowGraphics=1")));
        fx.Main->move(fx.Main->pos() + QPoint(7, 9));
        FailWholeFileWritesAfter(0);
        fx.Main->close();
        FailWholeFileWritesAfter(-1);
        QCOMPARE(fx.BoxList.size(), size_t(1));
        QVERIFY2(fx.BoxList[0].Text.contains(QStringLiteral("на диске нет места")), qPrintable(fx.BoxList[0].Text));
        // Nothing half-written: the file as it was before the exit.
        QCOMPARE(ReadFile(ini), before);
        VERIFY_NO_SURPRISES(fx);
    }

    void the_charts_window_follows_its_menu_item()
    {
        tUiFixture fx;
        fx.Start();
        const QString ini = fx.Dir.filePath(QStringLiteral("config.ini"));
        QAction* show = fx.Action("NShowGraphics");
        show->trigger();
        QVERIFY(show->isChecked());
        QVERIFY(fx.Main->FormGraph()->isVisible());
        QVERIFY(ReadFile(ini).contains(QStringLiteral("ShowGraphics=1")));
        show->trigger();
        QVERIFY(!show->isChecked());
        QVERIFY(!fx.Main->FormGraph()->isVisible());
        QVERIFY(ReadFile(ini).contains(QStringLiteral("ShowGraphics=0")));
        // Its own close button takes the mark away as well.
        show->trigger();
        QTest::mouseClick(fx.Main->FormGraph()->findChild<QPushButton*>(QStringLiteral("ButtonClose")), Qt::LeftButton);
        QVERIFY(!show->isChecked());
        QVERIFY(ReadFile(ini).contains(QStringLiteral("ShowGraphics=0")));
        QVERIFY(ReadFile(ini).contains(QStringLiteral("[MainG]")));
        // And Escape, as in the program's dialogs.
        show->trigger();
        QVERIFY(QTest::qWaitForWindowActive(fx.Main->FormGraph()));
        // (to the control that holds the window's focus, as a key goes)
        QWidget* focus = fx.Main->FormGraph()->focusWidget();
        QTest::keyClick(focus ? focus : fx.Main->FormGraph(), Qt::Key_Escape);
        QVERIFY(!fx.Main->FormGraph()->isVisible());
        QVERIFY(!show->isChecked());
        // The hidden window is fed all the same.
        fx.WorkedLoan();
        QCOMPARE(int(fx.Main->FormGraph()->Series().Platez.size()), 12);
        VERIFY_NO_SURPRISES(fx);
    }

    void a_calendar_name_with_a_folder_part_loads_nothing()
    {
        tUiFixture fx;
        WriteFile(fx.Dir.filePath(QStringLiteral("config.ini")),
                  "[Settings]\nUseCalendar=1\nCalendar=../../etc/passwd\n");
        QCOMPARE(fx.Start(), QString());
        QVERIFY(fx.Main->Session()->CalendarRefused);
        QVERIFY(fx.Main->Session()->Calendar.empty());
        // Nor is the refused name replaced by the shipped calendar.
        QVERIFY(QDir(fx.Dir.filePath(QStringLiteral("Data/Calend"))).isEmpty());
        QVERIFY(fx.Get<QLabel>("StatusPanel0")->text().contains(QStringLiteral("календарь не загружен")));
        VERIFY_NO_SURPRISES(fx);
    }

    void shutdown_writes_the_placement_of_every_window()
    {
        tUiFixture fx;
        fx.Start();
        fx.Main->close();
        const QString ini = ReadFile(fx.Dir.filePath(QStringLiteral("config.ini")));
        for (const char* section : {"[MainW]", "[MainDP]", "[MainKS]", "[MainS]", "[MainA]", "[MainG]"})
            QVERIFY2(ini.contains(QString::fromLatin1(section)), section);
        QVERIFY(ini.contains(QStringLiteral("State=1")));
        QVERIFY(ini.contains(QStringLiteral("ShowGraphics=0")));
        // The settings window was never shown: its switches stay as the
        // first start wrote them.
        QVERIFY(ini.contains(QStringLiteral("BankOkrugl=0")));
        QVERIFY(ini.contains(QStringLiteral("CheckUpdateOnStart=1")));
        QStringList keys;
        const QStringList lines = ini.mid(ini.indexOf(QStringLiteral("[MainW]"))).split(QLatin1Char('\n'));
        for (int i = 1; i < lines.size() && !lines[i].startsWith(QLatin1Char('[')) && !lines[i].isEmpty(); ++i)
            keys << lines[i].section(QLatin1Char('='), 0, 0);
        QCOMPARE(keys, QStringList({QStringLiteral("mwh"), QStringLiteral("mww"), QStringLiteral("mwhp"),
                                    QStringLiteral("mwvp"), QStringLiteral("State")}));
        VERIFY_NO_SURPRISES(fx);
    }
};

QTEST_MAIN(TestFormMain)
#include "tst_formmain_ui.moc"
