#include "tests/testsupport.h"

#include "core/textforms.h"

#include <QFileInfo>
#include <QProcess>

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

tCalcRun RunVelmoraCalc(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(VELMORA_CALC_PATH), args);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

Currency C(const char* text)
{
    return ParseDecimal(QString::fromLatin1(text), QLatin1Char('.'));
}

TDateTime D(const char* text)
{
    return ParseDate(QString::fromLatin1(text));
}
