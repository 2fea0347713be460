#pragma once
// config.ini under ProgDir: window placements, the program's switches and
// the database credentials. Reading takes defaults for missing keys and for
// values that are not integers; every write goes to the file at once and
// changes only the line of that key, so a file the program cannot parse is
// never rewritten as a whole. A file larger than a few MiB, a FIFO or a
// device in its place is not read at all (tError): it is not a settings
// file. A write that fails (a full disk) leaves the old file whole.

#include "app/settingskeys.h"
#include "app/windowsettings.h"
#include "storage/database.h"

#include <QList>
#include <QString>

struct tIniValue {
    QString Section;
    QString Key;
    QString Value;
};

class tSettingsFile {
public:
    explicit tSettingsFile(const QString& path);

    // Start-up: when the file exists, read every key into settings (with the
    // defaults) and return true. Otherwise create it, write "BankOkrugl" = 0,
    // "UseCalendar" = 1, "CheckUpdateOnStart" = 1 into "Settings", leave
    // settings untouched, and return false (the first start).
    // Throws tError when the file cannot be created.
    bool Open(tProgramSettings& settings);

    // Reads every key into settings with its default.
    void Read(tProgramSettings& settings) const;
    // For a caller that must not guess what the user meant (the
    // command-line tool): throws tError naming the file and the line when
    // the file exists but cannot be read, is not UTF-8 text, holds a line
    // that is neither a section, a key, a comment nor blank, or gives a
    // switch of "Settings" a value that is not an integer. A missing file
    // passes.
    void Check() const;
    // Section "Database", keys "User" and "Password" (SYSDBA and the default
    // password when missing). Never logged or shown.
    tDbCredentials ReadCredentials() const;

    // The keys of the table (app/settingskeys.h), with their defaults.
    bool ReadSwitch(tSwitch s) const;
    void WriteSwitch(tSwitch s, bool on);
    QString ReadText(tTextKey k) const;
    void WriteText(tTextKey k, const QString& value);

    // Writes made between BeginBatch and EndBatch are kept and go to the
    // file in one rewrite at EndBatch (the shutdown: every window saves
    // itself, the file is written once). Reads in between see them.
    // Batches nest: the outermost EndBatch writes. EndBatch throws tError
    // when the file cannot be written; the kept writes are dropped either
    // way.
    void BeginBatch();
    void EndBatch();

    int ReadInteger(const QString& section, const QString& key, int def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void WriteString(const QString& section, const QString& key, const QString& value);
    // Several keys in one rewrite of the file, in this order; nothing is
    // written when the file already holds them all.
    void WriteValues(const QList<tIniValue>& values);
    // Start-up: removes the temporary files a killed write left beside
    // config.ini.
    void RemoveStrayTemporaries() const;

    // The saving rule of the windows: "mwhp" then "mwvp" (with size: "mww",
    // "mwh", "mwhp", "mwvp").
    void WritePosition(tWindowKey window, const tWinPos& pos);
    // The main window at shutdown: "mwh", "mww", "mwhp", "mwvp", "State".
    void WriteMainWindow(const tWinPos& pos);

    const QString& Path() const { return fPath; }

private:
    QString fPath;
    int fBatch = 0;   // open batches
    QList<tIniValue> fPending;
};
