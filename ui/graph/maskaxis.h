#pragma once
// A value axis whose labels follow a picture mask (valueformat.h). Qt's
// value axis only knows printf formats, so the labels are the categories
// of a category axis: one at each multiple of a round step (1, 2 or 5
// times a power of ten) that fits the room the plot gives the axis, each
// printed by the mask at its own value ("10 %": a blank before a percent
// sign); the one at zero reads "0" (or "0 %"), whatever the mask would
// print there.

#include "ui/graph/valueformat.h"

#include <QCategoryAxis>
#include <QLocale>

class tMaskAxis : public QCategoryAxis {
    Q_OBJECT

public:
    tMaskAxis(Qt::Orientation orientation, const QString& mask, QObject* parent = nullptr);

    const QString& Mask() const { return fMask; }
    void SetMask(const QString& mask);
    // The fixed range; a range with max <= min keeps the axis unlabelled.
    void SetBounds(double min, double max);
    void SetMaximum(double max) { SetBounds(fMin, max); }
    double Minimum() const { return fMin; }
    double Maximum() const { return fMax; }

    // The length of the axis on screen, in pixels: decides how many labels
    // fit.
    void SetRoom(double pixels);

    // The step between labels for a range and a wished-for label count:
    // the smallest round step that gives no more than `count` steps.
    static double NiceStep(double range, int count);

private:
    void Relabel();
    int LabelCount() const;

    Qt::Orientation fOrientation;
    QString fMask;
    double fMin = 0;
    double fMax = 0;
    double fRoom = 100;
    QLocale fLocale;
};
