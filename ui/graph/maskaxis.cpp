#include "ui/graph/maskaxis.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace {

// Qt Charts lays labels out as rich text, which would swallow the leading
// blanks of a padded mask: they are shown as no-break spaces. A percent
// sign stands a blank after its number, as Russian writes it ("10 %"); the
// blank is taken from the padding, so the labels keep their width.
QString Shown(QString label)
{
    if (label.endsWith(QLatin1Char('%')) && label.size() >= 2 && label[label.size() - 2] != QLatin1Char(' ')) {
        label.insert(label.size() - 1, QLatin1Char(' '));
        if (label.startsWith(QLatin1Char(' '))) label.remove(0, 1);
    }
    for (qsizetype i = 0; i < label.size() && label[i] == QLatin1Char(' '); ++i) label[i] = QChar(0x00A0);
    label.replace(QStringLiteral(" %"), QStringLiteral("\u00A0%"));
    return label;
}

// The label at zero reads "0" ("0 %" on a percent axis) with the mask's
// padding: the masks print no digit there ("%", ",00").
QString ZeroLabel(const QString& mask)
{
    const bool percent = mask.trimmed().endsWith(QLatin1Char('%'));
    return QString(MaskPadding(mask), QLatin1Char(' ')) + (percent ? QStringLiteral("0%") : QStringLiteral("0"));
}

} // namespace

tMaskAxis::tMaskAxis(Qt::Orientation orientation, const QString& mask, QObject* parent)
    : QCategoryAxis(parent), fOrientation(orientation), fMask(mask)
{
    setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
}

void tMaskAxis::SetMask(const QString& mask)
{
    if (mask == fMask) return;
    fMask = mask;
    Relabel();
}

void tMaskAxis::SetBounds(double min, double max)
{
    fMin = min;
    fMax = max;
    Relabel();
}

void tMaskAxis::SetRoom(double pixels)
{
    if (pixels <= 0) return;
    const int before = LabelCount();
    fRoom = pixels;
    if (LabelCount() != before) Relabel();
}

double tMaskAxis::NiceStep(double range, int count)
{
    if (!(range > 0) || count < 1) return 1;
    const double raw = range / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 5.0})
        if (f * power >= raw * (1 - 1e-9)) return f * power;
    return 10 * power;
}

int tMaskAxis::LabelCount() const
{
    const QFontMetricsF fm(labelsFont());
    // Vertical labels want a line and a half each; horizontal ones twice
    // the widest label (Qt Charts cuts a label longer than its share).
    double each = fm.height() * 1.6;
    if (fOrientation == Qt::Horizontal) {
        const tValueMask mask(fMask);
        const double widest = std::max(fm.horizontalAdvance(mask.Format(fMin, fLocale)),
                                       fm.horizontalAdvance(mask.Format(fMax, fLocale)));
        each = 2 * widest;
    }
    return std::max(1, int(fRoom / std::max(each, 1.0)));
}

void tMaskAxis::Relabel()
{
    for (const QString& label : categoriesLabels()) remove(label);
    if (fMax > fMin) {
        const tValueMask mask(fMask);
        double step = NiceStep(fMax - fMin, LabelCount());
        // A mask without decimals would print two labels alike.
        if (mask.MaxDec() == 0) step = std::max(step, 1.0);
        const double eps = step * 1e-9;
        const double first = std::ceil(fMin / step - 1e-9) * step;
        // A label sits at the end of its category: the first one starts
        // below the range.
        setStartValue(first - step);
        QString previous;
        for (int k = 0;; ++k) {
            double v = first + k * step;
            if (v > fMax + eps) break;
            if (std::fabs(v) < eps) v = 0;
            const QString label = Shown(v == 0 ? ZeroLabel(fMask) : mask.Format(v, fLocale));
            if (label == previous) continue;
            append(label, v);
            previous = label;
        }
    }
    setRange(fMin, fMax);
}
