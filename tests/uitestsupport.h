#pragma once
// The fixture of the widget tests: the program started on a temporary
// program folder of its own, every message box answered from a queue and
// recorded, and a watchdog that fails the test on a modal window it did not
// expect instead of hanging.

#include "app/session.h"
#include "storage/database.h"
#include "ui/common/boxes.h"
#include "ui/common/datefield.h"
#include "ui/common/lookandfeel.h"
#include "ui/main/formmain.h"
#include "ui/main/schedulegrid.h"
#include "ui/main/schedulemodel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

struct tBox {
    Boxes::tKind Kind;
    QString Text;
};

// A menu's or button's caption as shown: without the '&' that underlines
// its letter.
inline QString Shown(QString caption) { return caption.remove(QLatin1Char('&')); }

// A date as the engine takes it.
inline TDateTime Day(int y, int m, int d) { return FromQDate(QDate(y, m, d)); }

class tUiFixture {
public:
    tUiFixture()
    {
        Boxes::SetHook([this](Boxes::tKind kind, const QString& text) {
            BoxList.push_back({kind, text});
            if (Answers.empty()) {
                // Errors and warnings are told, questions must be expected.
                if (kind == Boxes::tKind::Question || kind == Boxes::tKind::Destructive)
                    Unexpected << QStringLiteral("box: ") + text;
                return true;
            }
            const bool a = Answers.front();
            Answers.pop_front();
            return a;
        });
        fWatchdog.setInterval(20);
        QObject::connect(&fWatchdog, &QTimer::timeout, [this] { Watch(); });
        fWatchdog.start();
    }

    ~tUiFixture()
    {
        fWatchdog.stop();
        if (Main) Main->FormClose();
        Main.reset();
        Boxes::SetHook({});
    }

    // Start-up as the program does it; returns the start-up error.
    QString Start(const QString& folder = QString())
    {
        Main = std::make_unique<TFormMain>();
        // Payments from February 2019 on lie in the future.
        Main->SetToday([this] { return Today; });
        if (Prepare) Prepare(*Main);
        const QString error = Main->Start(folder.isEmpty() ? Dir.path() : folder);
        Main->FormShow();
        if (!QTest::qWaitForWindowExposed(Main.get())) Unexpected << QStringLiteral("main window not shown");
        return error;
    }
    // The program closed as the user closes it and started again on the
    // same folder.
    QString Restart()
    {
        Main->FormClose();
        Main.reset();
        return Start();
    }

    template <class T>
    T* Get(const char* name) const
    {
        T* w = Main->findChild<T*>(QString::fromLatin1(name));
        if (!w) qFatal("no control %s", name);
        return w;
    }
    QAction* Action(const char* name) const { return Get<QAction>(name); }

    // Types the loan and presses "Расчет".
    void Raschet(const QString& summa, const QString& stavka, const QString& srok, const QDate& date)
    {
        Get<QLineEdit>("EditSumm")->setText(summa);
        Get<QLineEdit>("EditGodStavka")->setText(stavka);
        Get<QLineEdit>("EditSrok")->setText(srok);
        Get<TDateField>("EditDataOform")->SetDate(date);
        QTest::mouseClick(Get<QPushButton>("ButtonRaschet"), Qt::LeftButton);
    }
    void WorkedLoan() { Raschet(QStringLiteral("1000"), QStringLiteral("14,5"), QStringLiteral("12"), QDate(2019, 1, 15)); }

    // Selects list item `index` as the user does.
    void Select(int index)
    {
        QComboBox* c = Get<QComboBox>("ComboBoxSelKredit");
        c->setCurrentIndex(index);
        emit c->activated(index);
    }

    tScheduleModel* Model() const { return Main->ScheduleModel(); }
    QString Text(int line, int column) const
    {
        return Model()->index(line - 1, column).data().toString();
    }
    tEngine& Engine() const { return Main->Session()->Commands(); }
    int StoredDosr(int loan) const { return Main->Session()->Store->CountDosrPlatez(loan); }

    // A database failure for the commands that follow: the table is gone.
    bool DropTable(const QString& table) const
    {
        tDatabase& db = *Main->Session()->Db;
        db.Commit();
        QSqlQuery q(db.Db());
        const bool ok = q.exec(QStringLiteral("DROP TABLE ") + table);
        db.Db().commit();
        return ok;
    }

    // The next modal window is handled by f (inside its own event loop).
    void OnModal(std::function<void(QWidget*)> f) { fModal.push_back(std::move(f)); }

    // The log's lines as written (no-break spaces kept).
    QStringList LogLines() const
    {
        const QString raw = Get<QPlainTextEdit>("LogOut")->document()->toRawText();
        return raw.isEmpty() ? QStringList() : raw.split(QChar::ParagraphSeparator);
    }

    QStringList BoxTexts() const
    {
        QStringList l;
        for (const tBox& b : BoxList) l << b.Text;
        return l;
    }

    QTemporaryDir Dir;
    std::unique_ptr<TFormMain> Main;
    // Runs on the new window before its start-up (limits, hooks).
    std::function<void(TFormMain&)> Prepare;
    QDate Today = QDate(2019, 1, 20);
    std::deque<bool> Answers;
    std::vector<tBox> BoxList;
    QStringList Unexpected;

private:
    void Watch()
    {
        QWidget* m = QApplication::activeModalWidget();
        // A window already handed to its handler stays its handler's while
        // it is open: a progress box that outlives one tick on a busy
        // machine is not a second, unexpected window.
        if (!m || m == fHandling || m == fHandled) return;
        if (fModal.empty()) {
            Unexpected << QStringLiteral("modal window: ") + m->windowTitle();
            m->close();
            return;
        }
        auto f = std::move(fModal.front());
        fModal.pop_front();
        fHandling = m;
        f(m);
        fHandling = nullptr;
        // Until it hides: a window shown again later is a new window for the
        // next handler.
        if (m->isVisible()) {
            fHandled = m;
            m->installEventFilter(&fHideWatch);
        }
    }

    QTimer fWatchdog;
    std::deque<std::function<void(QWidget*)>> fModal;
    QWidget* fHandling = nullptr;
    QPointer<QWidget> fHandled;
    struct tHideWatch : QObject {
        QPointer<QWidget>& Handled;
        explicit tHideWatch(QPointer<QWidget>& handled) : Handled(handled) {}
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Hide && o == Handled) {
                Handled = nullptr;
                o->removeEventFilter(this);
            }
            return false;
        }
    } fHideWatch{fHandled};
};

// In every test's cleanup: nothing unexpected showed up.
#define VERIFY_NO_SURPRISES(fx) QVERIFY2((fx).Unexpected.isEmpty(), qPrintable((fx).Unexpected.join(QLatin1Char('\n'))))
