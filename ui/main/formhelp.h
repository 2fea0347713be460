#pragma once
// TFormHelp, "Как это работает": the HTML manual in the program's own
// window. It needs no browser on the desktop and opens the same way on
// every system. Links inside the manual (pages, "#anchors") are followed in
// the window; any other address goes to the desktop, and when no program
// takes it the user gets the address in a box to copy.

#include <QWidget>

class QTextBrowser;
class QUrl;

class TFormHelp : public QWidget {
    Q_OBJECT

public:
    explicit TFormHelp(QWidget* parent);

    // Shows the manual file, raised over the main window.
    void ShowManual(const QString& path);
    QTextBrowser* Browser() const { return fBrowser; }

    // A link was clicked (or followed by the keyboard).
    void LinkClicked(const QUrl& url);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTextBrowser* fBrowser;
};
