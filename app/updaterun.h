#pragma once
// The update check as the program and velmora-calc run it: the maker's site
// from config.ini or the build, and a downloaded calendar put into use.

#include "exchange/updatecheck.h"

#include <QString>
#include <QUrl>

class tSettingsFile;
struct tSettings;

// The build's site address (VELMORA_SITE_URL at configure time; empty when
// the build names none).
QString DefaultSiteText();

// "Settings"/"SiteUrl" of config.ini, else the build's default. An empty
// QUrl, with the reason in why, when no usable address is configured (the
// caller says where the address is set).
QUrl ConfiguredSite(const tSettingsFile& ini, QString& why);

// Puts a calendar the check installed into use (config.ini, the record,
// the calendar in memory). Returns why config.ini could not be written
// (the calendar is used for this run all the same), or an empty text.
QString ApplyUpdateResult(tVerResult& result, tSettingsFile& ini, tSettings& settings, tCalendar& cal);
