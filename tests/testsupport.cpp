#include "tests/testsupport.h"

#include "core/textforms.h"

#include <QFileInfo>

bool tFakeView::AskOkCancel(const QString& text)
{
    Questions << text;
    if (Answers.empty()) return true;
    const bool a = Answers.front();
    Answers.pop_front();
    return a;
}

QString SharedDataFile(const QString& name)
{
    const QString path = QStringLiteral(SHARED_DATA_DIR) + QLatin1Char('/') + name;
    return QFileInfo::exists(path) ? path : QString();
}

QString FixtureFile(const QString& name)
{
    return QStringLiteral(FIXTURE_DIR) + QLatin1Char('/') + name;
}

Currency C(const char* text)
{
    return ParseDecimal(QString::fromLatin1(text), QLatin1Char('.'));
}

TDateTime D(const char* text)
{
    return ParseDate(QString::fromLatin1(text));
}
