#include "core/progfiles.h"

QString SettingsFilePath(const QString& progDir)
{
    return progDir + QStringLiteral("config.ini");
}

QString DataDir(const QString& progDir)
{
    return progDir + QStringLiteral("Data/");
}

QString CalendarDir(const QString& progDir)
{
    return DataDir(progDir) + QStringLiteral("Calend/");
}

QString CalendarPath(const QString& progDir, const QString& name)
{
    return CalendarDir(progDir) + name;
}

QString DatabaseDir(const QString& progDir)
{
    return DataDir(progDir) + QStringLiteral("DB/");
}

QString DatabasePath(const QString& progDir)
{
    return DatabaseDir(progDir) + QStringLiteral("dw.FDB");
}
