#pragma once
// TFormAbout, the about box "О программе": the version from the build and a
// close button. The author and links come with the box's own work.

#include "ui/common/placeddialog.h"

class QLabel;
class QPushButton;

class TFormAbout : public TPlacedDialog {
    Q_OBJECT

public:
    TFormAbout(QWidget* parent, tSession* session);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* fLabelVer;
    QPushButton* fButtonClose;
};
