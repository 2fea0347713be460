// The early repayment dialog: its date range, warnings and amounts, Enter,
// the test payment and the saving of its position on every way out.

#include "uitestsupport.h"

#include "core/textforms.h"
#include "engine/engine.h"
#include "ui/common/datefield.h"
#include "ui/dosr/formdosr.h"
#include "ui/common/gridstyle.h"
#include "ui/dosr/formgoal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextDocumentFragment>

namespace {

// Opens the dialog with "+ Досрочный платеж" and runs f inside it; a dialog
// f leaves open is closed with Esc afterwards.
void RunDialog(tUiFixture& fx, const std::function<void(TFormDosr*)>& f, bool escAfter = true)
{
    bool ran = false;
    fx.OnModal([&](QWidget* w) {
        auto* d = qobject_cast<TFormDosr*>(w);
        QVERIFY(d);
        ran = true;
        f(d);
        if (escAfter && d->isVisible()) QTest::keyClick(d, Qt::Key_Escape);
    });
    QTest::mouseClick(fx.Get<QPushButton>("ButtonAddDosr"), Qt::LeftButton);
    QVERIFY(ran);
}

void Vnesti(TFormDosr* d, const QDate& date, const QString& summa)
{
    d->EditData()->SetDate(date);
    d->EditSumma()->setText(summa);
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("ButtonVnesti")), Qt::LeftButton);
}

// A label's rich text as a person reads it: "\n" for a line break, plain
// blanks for the no-break ones.
QString Plain(const QString& html)
{
    QString t = QTextDocumentFragment::fromHtml(html).toPlainText();
    return t.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar::LineSeparator, QLatin1Char('\n'));
}

QString ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TestFormDosr : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetupLookAndFeel(*qApp); }

    void the_picker_offers_the_days_of_the_term_data()
    {
        QTest::addColumn<QDate>("issue");
        QTest::addColumn<QString>("srok");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QDate>("opens");
        // The fixture's today is 20.01.2019: a loan being repaid opens the
        // dialog there, one issued later or already over at its first day.
        QTest::newRow("worked loan") << QDate(2019, 1, 15) << "12" << QDate(2019, 1, 16) << QDate(2020, 1, 14)
                                     << QDate(2019, 1, 20);
        QTest::newRow("issued today") << QDate(2019, 1, 20) << "12" << QDate(2019, 1, 21) << QDate(2020, 1, 19)
                                      << QDate(2019, 1, 21);
        QTest::newRow("over before today") << QDate(2017, 1, 15) << "12" << QDate(2017, 1, 16)
                                           << QDate(2018, 1, 14) << QDate(2017, 1, 16);
        QTest::newRow("month end") << QDate(2019, 1, 31) << "1" << QDate(2019, 2, 1) << QDate(2019, 2, 27)
                                   << QDate(2019, 2, 1);
        QTest::newRow("month end, leap year") << QDate(2020, 1, 31) << "1" << QDate(2020, 2, 1) << QDate(2020, 2, 28)
                                              << QDate(2020, 2, 1);
    }
    void the_picker_offers_the_days_of_the_term()
    {
        QFETCH(QDate, issue);
        QFETCH(QString, srok);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QDate, opens);
        tUiFixture fx;
        fx.Start();
        fx.Raschet(QStringLiteral("1000"), QStringLiteral("14,5"), srok, issue);
        RunDialog(fx, [&](TFormDosr* d) {
            QCOMPARE(d->EditData()->CalendarFirst(), first);
            QCOMPARE(d->EditData()->CalendarLast(), last);
            QCOMPARE(d->EditData()->Date(), opens);
        });
        VERIFY_NO_SURPRISES(fx);
    }

    void the_dialog_is_laid_out_as_designed()
    {
        tUiFixture fx;
        fx.Start();
        TFormDosr* d = fx.Main->FormDosr();
        QCOMPARE(d->windowTitle(), QStringLiteral("Досрочный платеж"));
        // The designed 180 x 185 grows by the payoff line (four lines of
        // its font, for a payment date) and "Сравнить"; below the line the
        // designed controls keep their sizes and distances.
        auto* payoff = d->findChild<QLabel*>(QStringLiteral("LabelPayoff"));
        const int lineH = payoff->fontMetrics().lineSpacing();
        QCOMPARE(payoff->geometry().topLeft(), QPoint(8, 58));
        QCOMPARE(payoff->width(), 164);
        QVERIFY(payoff->height() >= 4 * lineH);
        const int y = payoff->geometry().bottom() + 1 + 2;
        const struct {
            const char* name;
            QRect rect;
        } controls[] = {{"EditData", QRect(8, 8, 164, 21)},           {"EditSumma", QRect(8, 35, 164, 21)},
                        {"RadioGroupMetod", QRect(8, y, 164, 61)},     {"CheckBoxTestPlatez", QRect(8, y + 67, 164, 17)},
                        {"ComboBoxPovtor", QRect(72, y + 88, 100, 21)}, {"EditDataDo", QRect(72, y + 113, 100, 21)},
                        {"ButtonVnesti", QRect(8, y + 140, 164, 25)},  {"ButtonCompare", QRect(8, y + 168, 164, 25)},
                        {"ButtonGoal", QRect(8, y + 196, 164, 25)}};
        for (const auto& c : controls) QCOMPARE(d->findChild<QWidget*>(QString::fromLatin1(c.name))->geometry(), c.rect);
        QCOMPARE(d->size(), QSize(180, y + 229));
        // "Повторять" starts at "нет", with "до" greyed out until a repeat
        // is picked.
        QCOMPARE(d->ComboBoxPovtor()->currentText(), QStringLiteral("нет"));
        QCOMPARE(d->ComboBoxPovtor()->count(), 4);
        QVERIFY(!d->EditDataDo()->isEnabled());
        d->ComboBoxPovtor()->setCurrentIndex(1);
        QCOMPARE(d->ComboBoxPovtor()->currentText(), QStringLiteral("каждый месяц"));
        QVERIFY(d->EditDataDo()->isEnabled());
        d->ComboBoxPovtor()->setCurrentIndex(0);
        QCOMPARE(d->EditSumma()->text(), QStringLiteral("5000"));
        QCOMPARE(d->findChild<QGroupBox*>(QStringLiteral("RadioGroupMetod"))->title(), QStringLiteral("Метод погашения"));
        // Both methods' captions fit in the group with the font found.
        for (const char* n : {"RadioMetod0", "RadioMetod1"}) {
            auto* r = d->findChild<QRadioButton*>(QString::fromLatin1(n));
            QVERIFY2(r->width() >= r->sizeHint().width(), qPrintable(r->text()));
            QVERIFY(r->geometry().bottom() < 61);
        }
        QVERIFY(d->findChild<QRadioButton*>(QStringLiteral("RadioMetod0"))->isChecked());
        QCOMPARE(d->findChild<QRadioButton*>(QStringLiteral("RadioMetod0"))->text(), QStringLiteral("Уменьш. ежемес. платежа"));
        auto* test = d->findChild<QCheckBox*>(QStringLiteral("CheckBoxTestPlatez"));
        QVERIFY(test->width() >= test->sizeHint().width());
        VERIFY_NO_SURPRISES(fx);
    }

    // The payoff line of a 1000 loan at 14,5 % for 12 months, whose
    // payment is 90,02; the figures are worked out by hand in
    // tst_answers (the_payoff_on_a_payment_date_adds_the_payment_of_the_day):
    // on a payment date the payment is due besides the 922,30 that closes
    // the loan; the day after, only what closes it; a payment moved from
    // Saturday 15.06.2019 is due on Monday 17.06.2019, not on the Saturday.
    void the_payoff_line_tells_the_whole_sum_of_the_day_data()
    {
        QTest::addColumn<QDate>("issue");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("early");
        QTest::newRow("a payment date") << QDate(2019, 1, 15) << QDate(2019, 2, 15)
            << "К оплате в этот день: 1 012,32 ₽, из них платеж по графику 90,02 ₽ и досрочно 922,30 ₽" << "922,30";
        QTest::newRow("the day after") << QDate(2019, 1, 15) << QDate(2019, 2, 16)
            << "Погасить полностью:\n922,68 ₽ (проценты 0,37 ₽)" << "922,68";
        QTest::newRow("Monday, the payment moved from Saturday") << QDate(2019, 5, 15) << QDate(2019, 6, 17)
            << "К оплате в этот день: 1 013,12 ₽, из них платеж по графику 90,02 ₽ и досрочно 923,10 ₽" << "923,10";
        QTest::newRow("that Saturday") << QDate(2019, 5, 15) << QDate(2019, 6, 15)
            << "Погасить полностью:\n1 012,33 ₽ (проценты 12,32 ₽)" << "1 012,33";
    }
    void the_payoff_line_tells_the_whole_sum_of_the_day()
    {
        QFETCH(QDate, issue);
        QFETCH(QDate, date);
        QFETCH(QString, line);
        QFETCH(QString, early);
        tUiFixture fx;
        fx.Start();
        fx.Raschet(QStringLiteral("1000"), QStringLiteral("14,5"), QStringLiteral("12"), issue);
        RunDialog(fx, [&](TFormDosr* d) {
            auto* label = d->findChild<QLabel*>(QStringLiteral("LabelPayoff"));
            d->EditData()->SetDate(date);
            QCOMPARE(Plain(label->text()), line);
            // The whole line shows in the dialog's width.
            QVERIFY(label->heightForWidth(label->width()) <= label->height());
            // A click enters the early part; the payment is paid as
            // scheduled.
            emit label->linkActivated(QStringLiteral("payoff"));
            QCOMPARE(d->EditSumma()->text(), early);
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("ButtonVnesti")), Qt::LeftButton);
            QVERIFY(!d->isVisible());
        });
        // That closes the loan, with no question to reduce anything.
        QVERIFY(fx.Engine().Kredit().GetPogashen());
        QCOMPARE(fx.BoxList.size(), size_t(0));
        VERIFY_NO_SURPRISES(fx);
    }

    // Typed as a person types it after tabbing into the field, dots and
    // all, the date is stored exactly: a loan issued 01.12.2026 takes
    // repayments from 02.12.2026 to 30.11.2027, and no part of a typed date
    // is held against that range while it is typed.
    void a_typed_date_is_stored_as_typed_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("keys");   // Enter after the date, the amount typed, Enter
        QTest::addColumn<QDate>("stored");
        QTest::newRow("10.01.2027") << "10.01.2027" << false << QDate(2027, 1, 10);
        QTest::newRow("15.11.2027") << "15.11.2027" << false << QDate(2027, 11, 15);
        QTest::newRow("digits only") << "10012027" << false << QDate(2027, 1, 10);
        QTest::newRow("one-digit day and month") << "5.3.2027" << false << QDate(2027, 3, 5);
        QTest::newRow("keys only") << "15.11.2027" << true << QDate(2027, 11, 15);
    }
    void a_typed_date_is_stored_as_typed()
    {
        QFETCH(QString, typed);
        QFETCH(bool, keys);
        QFETCH(QDate, stored);
        tUiFixture fx;
        fx.Start();
        fx.Raschet(QStringLiteral("100000"), QStringLiteral("14,5"), QStringLiteral("12"), QDate(2026, 12, 1));
        RunDialog(fx, [&](TFormDosr* d) {
            d->EditData()->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(d->EditData(), typed);
            QCOMPARE(d->EditData()->Date(), stored);
            if (keys) {
                // Enter in the date stores nothing: it goes on to the
                // amount, selected for the keys that follow.
                QTest::keyClick(d->EditData(), Qt::Key_Return);
                QVERIFY(d->isVisible());
                QCOMPARE(fx.StoredDosr(1), 0);
                QCOMPARE(d->focusWidget(), d->EditSumma());
                QTest::keyClicks(d->EditSumma(), QStringLiteral("1000"));
                QCOMPARE(d->EditSumma()->text(), QStringLiteral("1000"));
                QTest::keyClick(d->EditSumma(), Qt::Key_Return);
            } else {
                d->EditSumma()->setText(QStringLiteral("1000"));
                QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("ButtonVnesti")), Qt::LeftButton);
            }
            QVERIFY(!d->isVisible());
        });
        QVERIFY2(fx.BoxList.empty(), qPrintable(fx.BoxTexts().join('\n')));
        tCommandScope scope(*fx.Main->Session()->Db);
        const std::vector<tStoredPlatez> rows = fx.Main->Session()->Store->ReadDosrPlatez(1);
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(ToQDate(rows[0].Item.lDataNS), stored);
        QCOMPARE(rows[0].Item.lEzemesPlatez, Currency::FromUnits(1000));
        VERIFY_NO_SURPRISES(fx);
    }

    // A typed date the loan does not take, or no date at all: the dialog's
    // own words, the dialog and the typed text stay, nothing is stored.
    void a_typed_date_outside_the_loan_is_refused_in_words_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("before the issue") << "30.11.2026"
                                         << "Дата погашения раньше даты открытия кредита: досрочный платеж можно внести начиная с 02.12.2026";
        QTest::newRow("the issue day") << "01.12.2026"
                                      << "Дата погашения совпадает с датой открытия кредита: досрочный платеж можно внести начиная с 02.12.2026";
        QTest::newRow("the end of the term") << "01.12.2027"
                                            << "Дата погашения позже даты закрытия кредита: досрочный платеж можно внести не позже 30.11.2027";
        QTest::newRow("no such day") << "31.02.2027" << "Дата погашения «31.02.2027» — такой даты нет";
        QTest::newRow("not all digits") << "1002" << "Дата погашения введена не полностью: нужна дата вида ДД.ММ.ГГГГ";
    }
    void a_typed_date_outside_the_loan_is_refused_in_words()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        tUiFixture fx;
        fx.Start();
        fx.Raschet(QStringLiteral("100000"), QStringLiteral("14,5"), QStringLiteral("12"), QDate(2026, 12, 1));
        for (const char* button : {"ButtonVnesti", "ButtonCompare"}) {
            fx.BoxList.clear();
            RunDialog(fx, [&](TFormDosr* d) {
                d->EditData()->setFocus(Qt::TabFocusReason);
                QTest::keyClicks(d->EditData(), typed);
                const QString shown = d->EditData()->displayText();
                QTest::mouseClick(d->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
                QVERIFY(d->isVisible());
                QCOMPARE(d->EditData()->displayText(), shown);
            });
            QCOMPARE(fx.BoxTexts(), QStringList{message});
            QCOMPARE(fx.BoxList[0].Kind, Boxes::tKind::Warning);
        }
        QCOMPARE(fx.StoredDosr(1), 0);
        QCOMPARE(fx.Model()->ShownCount(), 12);
        VERIFY_NO_SURPRISES(fx);
    }

    // Half the loan repaid early by the term ends its schedule months early;
    // a later date inside the term is refused with words that tell the last
    // payment, and the dialog stays open.
    void a_repayment_after_a_shortened_schedule_is_refused_in_words()
    {
        tUiFixture fx;
        fx.Start();
        fx.Raschet(QStringLiteral("100000"), QStringLiteral("14,5"), QStringLiteral("12"), QDate(2019, 1, 15));
        fx.Engine().VnestiDosr(Day(2019, 2, 10), QStringLiteral("50000"), 1, false);
        const int lines = fx.Model()->ShownCount();
        const QString last = fx.Text(lines, 1);
        RunDialog(fx, [&](TFormDosr* d) {
            Vnesti(d, QDate(2019, 12, 16), QStringLiteral("100"));
            QVERIFY(d->isVisible());
        });
        QCOMPARE(fx.BoxList.size(), size_t(1));
        QVERIFY2(fx.BoxList[0].Text.startsWith(QStringLiteral("Последний платеж по графику — ") + last),
                 qPrintable(fx.BoxList[0].Text));
        QCOMPARE(fx.StoredDosr(1), 1);
        QCOMPARE(fx.Model()->ShownCount(), lines);
        VERIFY_NO_SURPRISES(fx);
    }

    // "Сравнить" shows both methods and changes nothing: the reduced payment
    // of 5000 on 17.06.2019 against 100000 at 14,5 % is 8 260,60.
    void compare_shows_both_methods_and_changes_nothing()
    {
        tUiFixture fx;
        fx.Start();
        fx.Raschet(QStringLiteral("100000"), QStringLiteral("14,5"), QStringLiteral("12"), QDate(2019, 1, 15));
        const QString log = fx.Get<QPlainTextEdit>("LogOut")->toPlainText();
        const int rows = fx.Engine().Kredit().PlatezCount();
        RunDialog(fx, [&](TFormDosr* d) {
            d->EditData()->SetDate(QDate(2019, 6, 17));
            d->EditSumma()->setText(QStringLiteral("5000"));
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("ButtonCompare")), Qt::LeftButton);
            QVERIFY(d->isVisible());
        });
        QCOMPARE(fx.BoxList.size(), size_t(1));
        QCOMPARE(fx.BoxList[0].Kind, Boxes::tKind::Information);
        QVERIFY2(fx.BoxList[0].Text.contains(QStringLiteral("8\u00A0260,60")), qPrintable(fx.BoxList[0].Text));
        QVERIFY(fx.BoxList[0].Text.contains(QStringLiteral("Уменьшение срока кредита")));
        QCOMPARE(fx.Get<QPlainTextEdit>("LogOut")->toPlainText(), log);
        QCOMPARE(fx.Engine().Kredit().PlatezCount(), rows);
        VERIFY_NO_SURPRISES(fx);
    }

    // With a repayment already entered, the box says what the planned one
    // adds: the savings it shows count the earlier one too.
    void compare_after_a_repayment_tells_the_planned_ones_own_saving()
    {
        tUiFixture fx;
        fx.Start();
        fx.Raschet(QStringLiteral("100000"), QStringLiteral("14,5"), QStringLiteral("12"), QDate(2019, 1, 15));
        fx.Engine().VnestiDosr(Day(2019, 6, 17), QStringLiteral("5000"), 1, false);
        const QString saved = fx.LogLines().filter(QStringLiteral("Экономия: ")).last().mid(10);
        RunDialog(fx, [&](TFormDosr* d) {
            d->EditData()->SetDate(QDate(2019, 8, 20));
            d->EditSumma()->setText(QStringLiteral("3000"));
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("ButtonCompare")), Qt::LeftButton);
        });
        QCOMPARE(fx.BoxList.size(), size_t(1));
        QVERIFY2(fx.BoxList[0].Text.contains(QStringLiteral("Досрочные платежи, уже внесенные в график, экономят ") + saved),
                 qPrintable(fx.BoxList[0].Text));
        QVERIFY(fx.BoxList[0].Text.contains(QStringLiteral("Этот платеж добавит к экономии")));
        VERIFY_NO_SURPRISES(fx);
    }

    // 100 000 at 14,5 % for 12 months pays about 9 000 a month. A
    // repayment between two payments that is smaller than the next payment
    // only makes that payment smaller, whichever the method: the two equal
    // answers say so. A larger one, or one that closes the loan, gets no
    // such note.
    void compare_tells_why_both_methods_agree_data()
    {
        QTest::addColumn<QString>("summa");   // "payoff": the sum that closes the loan
        QTest::addColumn<bool>("note");
        QTest::newRow("below the next payment") << "5000" << true;
        QTest::newRow("above a payment") << "20000" << false;
        QTest::newRow("the whole debt") << "payoff" << false;
    }
    void compare_tells_why_both_methods_agree()
    {
        QFETCH(QString, summa);
        QFETCH(bool, note);
        tUiFixture fx;
        fx.Start();
        fx.Raschet(QStringLiteral("100000"), QStringLiteral("14,5"), QStringLiteral("12"), QDate(2019, 1, 15));
        if (summa == QStringLiteral("payoff"))
            summa = FormatFixedLocale(fx.Engine().PayoffOn(Day(2019, 2, 20)).Summa, 2);
        RunDialog(fx, [&](TFormDosr* d) {
            d->EditData()->SetDate(QDate(2019, 2, 20));
            d->EditSumma()->setText(summa);
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("ButtonCompare")), Qt::LeftButton);
        });
        QCOMPARE(fx.BoxList.size(), size_t(1));
        const QString text = fx.BoxList[0].Text;
        QCOMPARE(text.contains(QStringLiteral("Оба способа дают одно и то же: сумма меньше ближайшего платежа по графику")),
                 note);
        VERIFY_NO_SURPRISES(fx);
    }

    // 100 000 at 12 % for 12 months, 30 000 more every month from 15.02
    // shortening the term: by hand (tst_dosr_series) the third pays the
    // loan off on 15.04.2019, reduced to the debt, and the eight dates left
    // of the eleven up to 14.01.2020, the day before the last payment, are
    // not entered.
    void a_series_is_shown_first_and_entered_as_one_command()
    {
        tUiFixture fx;
        fx.Start();
        fx.Raschet(QStringLiteral("100000"), QStringLiteral("12"), QStringLiteral("12"), QDate(2019, 1, 15));
        const QStringList log = fx.LogLines();
        RunDialog(fx, [&](TFormDosr* d) {
            d->findChild<QRadioButton*>(QStringLiteral("RadioMetod1"))->setChecked(true);
            d->ComboBoxPovtor()->setCurrentIndex(1);
            // "до" offers the schedule's end.
            QCOMPARE(d->EditDataDo()->Date(), QDate(2020, 1, 14));
            fx.Answers = {false};
            Vnesti(d, QDate(2019, 2, 15), QStringLiteral("30000"));
            QVERIFY(d->isVisible());
            QCOMPARE(fx.Engine().Kredit().LastPlatez(), 12);
            fx.Answers = {true};
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("ButtonVnesti")), Qt::LeftButton);
            QVERIFY(!d->isVisible());
        });
        QCOMPARE(fx.BoxList.size(), size_t(2));
        QCOMPARE(fx.BoxList[0].Kind, Boxes::tKind::Question);
        QCOMPARE(fx.BoxList[1].Text, fx.BoxList[0].Text);
        const QString asked = QString(fx.BoxList[0].Text).replace(QChar(0x00A0), QLatin1Char(' '));
        QVERIFY2(asked.startsWith(QStringLiteral("Досрочных платежей: 3 по 30 000,00 ₽, каждый месяц с 15.02.2019 по 15.04.2019 "
                                                 "(уменьшение срока)\nКредит погашается досрочно: 15.04.2019\nЭкономия: ")),
                 qPrintable(asked));
        QVERIFY2(asked.contains(QStringLiteral("Кредит погашается 15.04.2019: из 11 досрочных платежей серии вносится 3")), qPrintable(asked));
        QVERIFY(asked.endsWith(QStringLiteral("Внести?")));
        // Three merged rows, each an ordinary repayment of the grid.
        QCOMPARE(fx.Model()->ShownCount(), 3);
        for (int line = 1; line <= 3; ++line) QCOMPARE(fx.Text(line, 0), QStringLiteral("%1 *").arg(line));
        QCOMPARE(fx.Text(3, 4).replace(QChar(0x00A0), QLatin1Char(' ')), QStringLiteral("24 064,18 ₽"));
        QCOMPARE(fx.StoredDosr(1), 3);
        QCOMPARE(fx.Get<QLabel>("StatusPanel0")->text(), QStringLiteral("Кредит погашен"));
        // The log tells each repayment's recalculation, as "Внести" does.
        const QStringList now = fx.LogLines();
        QCOMPARE(now.mid(0, log.size()), log);
        QCOMPARE(now.mid(log.size()).filter(QStringLiteral("Дата перерасчета: ")).size(), 3);
        VERIFY_NO_SURPRISES(fx);
    }

    // "до" follows the loan on screen: a 12-month loan from 15.01.2019 ends
    // with the payment of 15.01.2020, a 24-month one with 15.01.2021 (both
    // working days), and a series may run to the day before.
    void the_series_end_follows_the_loan_on_screen()
    {
        tUiFixture fx;
        fx.Start();
        fx.Raschet(QStringLiteral("100000"), QStringLiteral("12"), QStringLiteral("12"), QDate(2019, 1, 15));
        RunDialog(fx, [&](TFormDosr* d) { QCOMPARE(d->EditDataDo()->Date(), QDate(2020, 1, 14)); });
        fx.Select(0);
        fx.Raschet(QStringLiteral("100000"), QStringLiteral("12"), QStringLiteral("24"), QDate(2019, 1, 15));
        RunDialog(fx, [&](TFormDosr* d) { QCOMPARE(d->EditDataDo()->Date(), QDate(2021, 1, 14)); });
        // Back to the first loan from the list: its own end again.
        fx.Select(1);
        RunDialog(fx, [&](TFormDosr* d) { QCOMPARE(d->EditDataDo()->Date(), QDate(2020, 1, 14)); });
        VERIFY_NO_SURPRISES(fx);
    }

    // "Подобрать…" from the dialog's date: the monthly amount that pays the
    // loan off by 15.06.2019 goes into the dialog as a series, which
    // "Внести" then enters; the loan ends by that day.
    void the_goal_fills_the_dialog_and_its_answer_reaches_the_goal()
    {
        tUiFixture fx;
        fx.Start();
        fx.Raschet(QStringLiteral("100000"), QStringLiteral("12"), QStringLiteral("12"), QDate(2019, 1, 15));
        QString amount;
        RunDialog(fx, [&](TFormDosr* d) {
            d->EditData()->SetDate(QDate(2019, 2, 15));
            bool asked = false;
            // The fixture's watchdog is busy with this dialog: the one it
            // opens is answered by a timer of its own.
            QTimer::singleShot(0, d, [&] {
                auto* g = qobject_cast<TFormGoal*>(QApplication::activeModalWidget());
                QVERIFY(g);
                asked = true;
                QCOMPARE(g->windowTitle(), QStringLiteral("Подобрать досрочный платеж"));
                QCOMPARE(g->findChild<QLabel*>(QStringLiteral("LabelStart"))->text(), QStringLiteral("Досрочные платежи с 15.02.2019"));
                g->findChild<TDateField*>(QStringLiteral("EditGoalData"))->SetDate(QDate(2019, 6, 15));
                fx.Answers = {true};
                QTest::mouseClick(g->findChild<QPushButton*>(QStringLiteral("ButtonPodobrat")), Qt::LeftButton);
            });
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("ButtonGoal")), Qt::LeftButton);
            QVERIFY(asked);
            QCOMPARE(d->ComboBoxPovtor()->currentText(), QStringLiteral("каждый месяц"));
            QCOMPARE(d->EditDataDo()->Date(), QDate(2019, 6, 15));
            QVERIFY(d->findChild<QRadioButton*>(QStringLiteral("RadioMetod1"))->isChecked());
            QCOMPARE(d->EditData()->Date(), QDate(2019, 2, 15));
            amount = d->EditSumma()->text();
            fx.Answers = {true};
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("ButtonVnesti")), Qt::LeftButton);
        });
        QCOMPARE(fx.BoxList.size(), size_t(2));
        QVERIFY2(fx.BoxList[0].Text.startsWith(QStringLiteral("Чтобы погасить кредит к 15.06.2019, вносите ")), qPrintable(fx.BoxList[0].Text));
        QVERIFY(fx.BoxList[0].Text.endsWith(QStringLiteral("Подставить в окно досрочного платежа?")));
        const tKredit& k = fx.Engine().Kredit();
        QVERIFY2(k.GetDataWS(k.LastPlatez()) <= FromQDate(QDate(2019, 6, 15)), qPrintable(amount));
        QVERIFY(k.GetPogashen());
        VERIFY_NO_SURPRISES(fx);
    }

    void refused_input_keeps_the_dialog_open_and_stores_nothing_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("summa");
        QTest::addColumn<QString>("message");
        QTest::newRow("issue day") << QDate(2019, 1, 15) << "5000"
                                   << "Дата погашения совпадает с датой открытия кредита: досрочный платеж можно внести начиная с 16.01.2019";
        QTest::newRow("end of term") << QDate(2020, 1, 15) << "5000"
                                    << "Дата погашения позже даты закрытия кредита: досрочный платеж можно внести не позже 14.01.2020";
        QTest::newRow("not a number") << QDate(2019, 3, 1) << "abc" << "";
        QTest::newRow("zero") << QDate(2019, 3, 1) << "0" << "Сумма досрочного платежа должна быть больше нуля";
        QTest::newRow("negative") << QDate(2019, 3, 1) << "-1" << "Сумма досрочного платежа должна быть больше нуля";
    }
    void refused_input_keeps_the_dialog_open_and_stores_nothing()
    {
        QFETCH(QDate, date);
        QFETCH(QString, summa);
        QFETCH(QString, message);
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();
        RunDialog(fx, [&](TFormDosr* d) {
            Vnesti(d, date, summa);
            QVERIFY(d->isVisible());
        });
        QCOMPARE(fx.BoxList.size(), size_t(1));
        QCOMPARE(fx.BoxList[0].Kind, Boxes::tKind::Warning);
        if (!message.isEmpty()) QCOMPARE(fx.BoxList[0].Text, message);
        QCOMPARE(fx.StoredDosr(1), 0);
        QCOMPARE(fx.Model()->ShownCount(), 12);
        VERIFY_NO_SURPRISES(fx);
    }

    // ... and a ruble unit after the number.
    void amounts_take_a_comma_or_a_full_stop_data()
    {
        QTest::addColumn<QString>("summa");
        QTest::addColumn<qint64>("raw");
        QTest::newRow("whole") << "100" << qint64(1000000);
        QTest::newRow("comma") << "100,5" << qint64(1005000);
        QTest::newRow("full stop") << "100.5" << qint64(1005000);
        QTest::newRow("blanks") << "1 00" << qint64(1000000);
        QTest::newRow("ruble sign") << "100,5 ₽" << qint64(1005000);
        QTest::newRow("rubles abbreviated") << "100 руб." << qint64(1000000);
        QTest::newRow("thousands") << "0,1005 тыс. руб." << qint64(1005000);
    }
    void amounts_take_a_comma_or_a_full_stop()
    {
        QFETCH(QString, summa);
        QFETCH(qint64, raw);
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();
        RunDialog(fx, [&](TFormDosr* d) {
            Vnesti(d, QDate(2019, 3, 1), summa);
            QVERIFY(!d->isVisible());
        });
        QCOMPARE(fx.Text(2, 0), QStringLiteral("*"));
        QCOMPARE(fx.Model()->index(1, 4).data(RoleId(tScheduleRole::Raw)).toLongLong(), raw);
        QCOMPARE(fx.StoredDosr(1), 1);
        VERIFY_NO_SURPRISES(fx);
    }

    void enter_in_the_amount_presses_vnesti_once()
    {
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();
        RunDialog(fx, [&](TFormDosr* d) {
            d->EditData()->SetDate(QDate(2019, 3, 1));
            d->EditSumma()->setText(QStringLiteral("100"));
            d->EditSumma()->setFocus();
            // Two Enter presses queued before the first is handled.
            for (int i = 0; i < 2; ++i) {
                QCoreApplication::postEvent(d->EditSumma(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
                QCoreApplication::postEvent(d->EditSumma(), new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
            }
        }, false);
        QTest::qWait(50);
        QVERIFY(!fx.Main->FormDosr()->isVisible());
        QCOMPARE(fx.StoredDosr(1), 1);
        QCOMPARE(fx.Model()->ShownCount(), 13);
        // A second "Внести" would have merged into the same line: 200.
        QCOMPARE(fx.Text(2, 0), QStringLiteral("*"));
        QCOMPARE(fx.Model()->index(1, 4).data(RoleId(tScheduleRole::Raw)).toLongLong(), 1000000);
        VERIFY_NO_SURPRISES(fx);
    }

    // The method picked with the arrows, then Enter: the repayment goes in
    // as Enter in the amount puts it (it did nothing). The same on the test
    // box and the repeat list.
    void enter_on_the_choices_enters_the_repayment_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("the method") << "RadioMetod1";
        QTest::newRow("the test box") << "CheckBoxTestPlatez";
        QTest::newRow("the repeat list") << "ComboBoxPovtor";
    }
    void enter_on_the_choices_enters_the_repayment()
    {
        QFETCH(QString, focus);
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();
        RunDialog(fx, [&](TFormDosr* d) {
            d->EditData()->SetDate(QDate(2019, 3, 1));
            d->EditSumma()->setText(QStringLiteral("100"));
            QWidget* w = d->findChild<QWidget*>(focus);
            QVERIFY(w);
            w->setFocus();
            if (focus == QLatin1String("RadioMetod1")) QTest::keyClick(w, Qt::Key_Down);
            QTest::keyClick(d->focusWidget(), Qt::Key_Return);
            QVERIFY(!d->isVisible());
        });
        QCOMPARE(fx.StoredDosr(1), 1);
        QCOMPARE(fx.Text(2, 0), QStringLiteral("*"));
        VERIFY_NO_SURPRISES(fx);
    }

    void a_test_payment_is_shown_in_italics_and_never_stored()
    {
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();
        RunDialog(fx, [&](TFormDosr* d) {
            d->findChild<QRadioButton*>(QStringLiteral("RadioMetod1"))->setChecked(true);
            d->findChild<QCheckBox*>(QStringLiteral("CheckBoxTestPlatez"))->setChecked(true);
            Vnesti(d, QDate(2019, 3, 1), QStringLiteral("100"));
        });
        QCOMPARE(fx.StoredDosr(1), 0);
        const QModelIndex cell = fx.Model()->index(1, 3);
        QVERIFY(cell.data(RoleId(tScheduleRole::Test)).toBool());
        // Method 1 shortens the term: kind 1.
        QCOMPARE(cell.data(RoleId(tScheduleRole::Kind)).toInt(), 1);
        QVERIFY(CellStyle(false, true, false, 1, cell.data(RoleId(tScheduleRole::Test)).toBool()).Italic);

        // The next opening has the test box clear, so the real repayment
        // that follows a what-if is stored; the amount and method stay.
        RunDialog(fx, [&](TFormDosr* d) {
            QVERIFY(!d->findChild<QCheckBox*>(QStringLiteral("CheckBoxTestPlatez"))->isChecked());
            QVERIFY(d->findChild<QRadioButton*>(QStringLiteral("RadioMetod1"))->isChecked());
            QCOMPARE(d->EditSumma()->text(), QStringLiteral("100"));
            Vnesti(d, QDate(2019, 4, 1), QStringLiteral("100"));
        });
        QCOMPARE(fx.StoredDosr(1), 1);
        VERIFY_NO_SURPRISES(fx);
    }

    void after_a_payoff_a_later_repayment_is_refused()
    {
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();
        fx.Answers = {true, true};   // reduce to the debt
        RunDialog(fx, [&](TFormDosr* d) { Vnesti(d, QDate(2019, 3, 1), QStringLiteral("2000")); });
        QCOMPARE(fx.Get<QLabel>("StatusPanel0")->text(), QStringLiteral("Кредит погашен"));
        const int lines = fx.Model()->ShownCount();
        fx.BoxList.clear();
        // The menu item still opens the dialog; a date after the payoff is
        // told, not silently dropped.
        fx.OnModal([&](QWidget* w) {
            auto* d = qobject_cast<TFormDosr*>(w);
            QCOMPARE(d->EditData()->CalendarLast(), QDate(2020, 1, 14));
            Vnesti(d, QDate(2019, 6, 3), QStringLiteral("100"));
            QVERIFY(d->isVisible());
            QTest::keyClick(d, Qt::Key_Escape);
        });
        fx.Action("NAddDosr")->trigger();
        QCOMPARE(fx.BoxList.size(), size_t(1));
        QCOMPARE(fx.BoxList[0].Kind, Boxes::tKind::Warning);
        QVERIFY(fx.BoxList[0].Text.startsWith(QStringLiteral("Кредит погашен 01.03.2019")));
        QCOMPARE(fx.Model()->ShownCount(), lines);
        QCOMPARE(fx.StoredDosr(1), 1);
        VERIFY_NO_SURPRISES(fx);
    }

    void a_failing_database_leaves_the_dialog_open_and_the_window_as_it_was()
    {
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();
        QVERIFY(fx.DropTable(QStringLiteral("gPlatez")));
        const QStringList log = fx.LogLines();
        RunDialog(fx, [&](TFormDosr* d) {
            Vnesti(d, QDate(2019, 3, 1), QStringLiteral("100"));
            QVERIFY(d->isVisible());
        });
        QCOMPARE(fx.BoxList.size(), size_t(1));
        QCOMPARE(fx.BoxList[0].Kind, Boxes::tKind::Error);
        QCOMPARE(fx.Model()->ShownCount(), 12);
        QCOMPARE(fx.Text(2, 0), QStringLiteral("2"));
        QCOMPARE(fx.LogLines(), log);
        QCOMPARE(fx.Get<QLabel>("StatusPanel0")->text(), QStringLiteral("Кредит в процессе погашения"));
        QVERIFY(fx.Get<QPushButton>("ButtonAddDosr")->isEnabled());
        QCOMPARE(fx.Engine().Kredit().PlatezCount(), 13);
        VERIFY_NO_SURPRISES(fx);
    }

    void the_schedule_shows_what_was_entered_data()
    {
        QTest::addColumn<QDate>("typed");
        QTest::addColumn<QDate>("line");
        QTest::addColumn<int>("metod");
        // Weekdays by the calendar: 12.03.2030 Tuesday, 15.03.2030 Friday,
        // 15.06.2030 Saturday: its payment is made on Monday 17.06.2030.
        QTest::newRow("between payments") << QDate(2030, 3, 12) << QDate(2030, 3, 12) << RowClass::Separate;
        QTest::newRow("with a payment") << QDate(2030, 3, 15) << QDate(2030, 3, 15) << RowClass::Merged;
        QTest::newRow("with a moved payment") << QDate(2030, 6, 17) << QDate(2030, 6, 17) << RowClass::Merged;
    }
    void the_schedule_shows_what_was_entered()
    {
        QFETCH(QDate, typed);
        QFETCH(QDate, line);
        QFETCH(int, metod);
        // A 20-year loan viewed on 20.01.2019: today's line is the first; a
        // repayment eleven years on lies far below the view.
        tUiFixture fx;
        fx.Start();
        fx.Raschet(QStringLiteral("1000000"), QStringLiteral("12"), QStringLiteral("240"), QDate(2019, 1, 15));
        QCOMPARE(fx.Main->Grid()->currentIndex().row(), 0);
        RunDialog(fx, [&](TFormDosr* d) { Vnesti(d, typed, QStringLiteral("50000")); });
        const QModelIndex current = fx.Main->Grid()->currentIndex();
        QCOMPARE(current.sibling(current.row(), ColumnIndex(tScheduleColumn::Data)).data(RoleId(tScheduleRole::Raw)).toDate(),
                 line);
        QCOMPARE(current.data(RoleId(tScheduleRole::Metod)).toInt(), metod);
        QVERIFY(fx.Main->Grid()->visualRect(current).intersects(fx.Main->Grid()->viewport()->rect()));
        // Leaving the dialog without entering keeps the line where it is.
        RunDialog(fx, [&](TFormDosr* d) { d->EditData()->SetDate(QDate(2021, 5, 5)); });
        QCOMPARE(fx.Main->Grid()->currentIndex(), current);
        VERIFY_NO_SURPRISES(fx);
    }

    void every_way_out_saves_the_position_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Esc") << 0;
        QTest::newRow("title-bar button") << 1;
        QTest::newRow("Внести") << 2;
    }
    void every_way_out_saves_the_position()
    {
        QFETCH(int, way);
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();
        const QString ini = fx.Dir.filePath(QStringLiteral("config.ini"));
        QVERIFY(!ReadFile(ini).contains(QStringLiteral("[MainDP]")));
        RunDialog(fx, [&](TFormDosr* d) {
            d->move(40, 30);
            if (way == 0) QTest::keyClick(d, Qt::Key_Escape);
            else if (way == 1) d->close();
            else Vnesti(d, QDate(2019, 3, 1), QStringLiteral("100"));
            QVERIFY(!d->isVisible());
        });
        const QString text = ReadFile(ini);
        QVERIFY(text.contains(QStringLiteral("[MainDP]\nmwhp=40\nmwvp=30")));
        VERIFY_NO_SURPRISES(fx);
    }
};

QTEST_MAIN(TestFormDosr)
#include "tst_formdosr_ui.moc"
