#pragma once
// The files the program keeps under its program folder (ProgDir, which
// ends in '/'), each name spelled here once: the settings file, and the
// data folder with the production calendars and the database.

#include <QString>

QString SettingsFilePath(const QString& progDir);   // config.ini
QString DataDir(const QString& progDir);            // Data/
QString CalendarDir(const QString& progDir);        // Data/Calend/
// A calendar file by its plain name, in CalendarDir.
QString CalendarPath(const QString& progDir, const QString& name);
QString DatabaseDir(const QString& progDir);        // Data/DB/
QString DatabasePath(const QString& progDir);       // Data/DB/dw.FDB
