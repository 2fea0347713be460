#pragma once
// The main window. It owns everything that lives for the whole run: the
// settings, the database, the calendar, the loan and its engine (tSession).
// For now it shows only the program's title; the controls come later.

#include "engine/kreditview.h"

#include <QMainWindow>
#include <memory>

class tSession;

class TFormMain : public QMainWindow, public IKreditView {
    Q_OBJECT

public:
    explicit TFormMain(QWidget* parent = nullptr);
    ~TFormMain() override;

    // "Кредитный калькулятор  Вельмора": two blanks before the last word.
    static QString Title();

    // The start-up: folders, settings file, database and calendar under
    // progDir. Returns the error that stopped it (empty when none); the
    // window stays usable either way and the caller shows the error.
    QString Start(const QString& progDir);

    tSession* Session() { return fSession.get(); }

    bool AskOkCancel(const QString& text) override;

private:
    std::unique_ptr<tSession> fSession;
};
