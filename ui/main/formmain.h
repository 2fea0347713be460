#pragma once
// The main window. It owns everything that lives for the whole run; for now
// it is an empty window with the program's title.

#include <QMainWindow>

class TFormMain : public QMainWindow {
    Q_OBJECT

public:
    explicit TFormMain(QWidget* parent = nullptr);

    // "Кредитный калькулятор  Вельмора": two blanks before the last word.
    static QString Title();
};
