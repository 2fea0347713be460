// Enter on a button that has the focus presses that button, in every window,
// as Space does: Qt presses only a default button on Enter, and the
// program's buttons are kept from being defaults, so Enter on a tabbed-to
// button did nothing or pressed another one.

#include "uitestsupport.h"

#include "ui/dosr/formdosr.h"
#include "ui/dosr/formgoal.h"
#include "ui/graph/formgraph.h"
#include "ui/nastr/formnastr.h"
#include "ui/years/formyears.h"

#include <QSignalSpy>

#include <memory>
#include <vector>

namespace {

// Every button of the window cut off from its handler, then Enter on the
// named one with the focus: the names of the buttons that were pressed.
QStringList PressedByEnter(QWidget* window, const char* name)
{
    const QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QPushButton* b : buttons) {
        QObject::disconnect(b, &QPushButton::clicked, nullptr, nullptr);
        spies.push_back(std::make_unique<QSignalSpy>(b, &QPushButton::clicked));
    }
    QPushButton* target = window->findChild<QPushButton*>(QString::fromLatin1(name));
    if (!target) return {QStringLiteral("no button ") + QString::fromLatin1(name)};
    target->setFocus(Qt::TabFocusReason);
    QTest::keyClick(target, Qt::Key_Return);
    QStringList pressed;
    for (qsizetype i = 0; i < buttons.size(); ++i)
        if (!spies[size_t(i)]->isEmpty()) pressed << buttons[i]->objectName();
    return pressed;
}

} // namespace

class TestEnterKey : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetupLookAndFeel(*qApp); }

    // The main window's two buttons do their work: the loan typed is
    // computed (12 payments for a 12-month term) and the repayment dialog
    // opens, where Enter on «Внести» stores the repayment.
    void the_main_window_and_the_repayment_dialog()
    {
        tUiFixture fx;
        fx.Start();
        fx.Get<QLineEdit>("EditSumm")->setText(QStringLiteral("1000"));
        fx.Get<QLineEdit>("EditGodStavka")->setText(QStringLiteral("14,5"));
        fx.Get<QLineEdit>("EditSrok")->setText(QStringLiteral("12"));
        fx.Get<TDateField>("EditDataOform")->SetDate(QDate(2019, 1, 15));
        auto* raschet = fx.Get<QPushButton>("ButtonRaschet");
        raschet->setFocus(Qt::TabFocusReason);
        QTest::keyClick(raschet, Qt::Key_Return);
        QCOMPARE(fx.Model()->rowCount(), 12);
        QCOMPARE(fx.Get<QComboBox>("ComboBoxSelKredit")->count(), 2);

        bool opened = false;
        fx.OnModal([&](QWidget* w) {
            auto* d = qobject_cast<TFormDosr*>(w);
            QVERIFY(d);
            opened = true;
            d->EditData()->SetDate(QDate(2019, 3, 1));
            d->EditSumma()->setText(QStringLiteral("100"));
            auto* vnesti = d->findChild<QPushButton*>(QStringLiteral("ButtonVnesti"));
            vnesti->setFocus(Qt::TabFocusReason);
            QTest::keyClick(vnesti, Qt::Key_Return);
            if (d->isVisible()) QTest::keyClick(d, Qt::Key_Escape);
        });
        auto* add = fx.Get<QPushButton>("ButtonAddDosr");
        add->setFocus(Qt::TabFocusReason);
        QTest::keyClick(add, Qt::Key_Return);
        QVERIFY(opened);
        QCOMPARE(fx.StoredDosr(1), 1);
        VERIFY_NO_SURPRISES(fx);
    }

    // Enter on the goal dialog's «Отмена» cancels: it pressed «Подобрать»,
    // the dialog's default, and asked to put an answer into the dialog.
    void cancel_in_the_goal_dialog_cancels()
    {
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();
        bool ran = false;
        fx.OnModal([&](QWidget* w) {
            auto* d = qobject_cast<TFormDosr*>(w);
            QVERIFY(d);
            QTimer::singleShot(0, d, [&] {
                auto* g = qobject_cast<TFormGoal*>(QApplication::activeModalWidget());
                QVERIFY(g);
                ran = true;
                auto* cancel = g->findChild<QPushButton*>(QStringLiteral("ButtonCancel"));
                cancel->setFocus(Qt::TabFocusReason);
                QTest::keyClick(cancel, Qt::Key_Return);
                QVERIFY(!g->isVisible());
            });
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("ButtonGoal")), Qt::LeftButton);
            QTest::keyClick(d, Qt::Key_Escape);
        });
        QTest::mouseClick(fx.Get<QPushButton>("ButtonAddDosr"), Qt::LeftButton);
        QVERIFY(ran);
        QVERIFY2(fx.BoxList.empty(), qPrintable(fx.BoxTexts().join(QLatin1Char('\n'))));
        VERIFY_NO_SURPRISES(fx);
    }

    // In the other windows Enter presses the focused button and no other.
    void the_other_windows_buttons()
    {
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();

        TFormNastr* nastr = fx.Main->FormNastr();
        nastr->show();
        QCOMPARE(PressedByEnter(nastr, "ButtonSave"), QStringList {QStringLiteral("ButtonSave")});
        QCOMPARE(PressedByEnter(nastr, "ButtonCancel"), QStringList {QStringLiteral("ButtonCancel")});
        nastr->hide();

        fx.Action("NShowGraphics")->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(fx.Main->FormGraph()));
        QCOMPARE(PressedByEnter(fx.Main->FormGraph(), "ButtonClose"), QStringList {QStringLiteral("ButtonClose")});

        // Enter on «Сохранить в CSV» closed the table: «Закрыть» was its default.
        bool ran = false;
        fx.OnModal([&](QWidget* w) {
            auto* form = qobject_cast<TFormYears*>(w);
            QVERIFY(form);
            ran = true;
            QCOMPARE(PressedByEnter(form, "ButtonSaveYears"), QStringList {QStringLiteral("ButtonSaveYears")});
            QVERIFY(form->isVisible());
            QTest::keyClick(form, Qt::Key_Escape);
        });
        fx.Action("NYears")->trigger();
        QVERIFY(ran);
        VERIFY_NO_SURPRISES(fx);
    }
};

QTEST_MAIN(TestEnterKey)
#include "tst_enterkey_ui.moc"
