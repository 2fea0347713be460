#pragma once
// The calendar file named in config.ini is loaded from "Data/Calend/" only
// when the name is a plain file name: the name can come from the network
// (the update check), and a folder part would read outside that folder.

#include <QString>

bool IsPlainFileName(const QString& name);
