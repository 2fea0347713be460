#pragma once
// What Qt's QIBASE driver cannot do: creating a database file, and the
// environment the embedded engine needs before it first attaches.
// Internal to storage/ and its tests.

#include "storage/database.h"

#include <QString>

// Points FIREBIRD_LOCK at a folder of this user (unless it is set already),
// so the engine does not keep its lock files in the shared /tmp/firebird,
// which belongs to whoever used Firebird first. Runs once per process.
void PrepareFirebirdEnvironment();

// What killed runs left in the lock folder (each leaves a lock and a
// monitor file of 1 MiB per database, and a trace file): every "fb*" file
// but fb_init that no process holds open or locked is removed, so the
// folder does not grow without bound. Files a living engine uses stay.
// PrepareFirebirdEnvironment runs it on the folder it chose.
void CleanFirebirdLockFolder(const QString& folder);

// Creates an empty database file, readable and writable by its owner only:
// SQL dialect 3, PAGE_SIZE 16384, default character set WIN1251. Every page
// the engine writes is a synchronous write (forced writes), and a command
// that stores a schedule writes its rows and index entries on several times
// fewer pages of 16 KiB than of 4. Throws tDbError with a Russian message;
// the file does not exist afterwards then.
void CreateFirebirdDatabase(const QString& path, const tDbCredentials& credentials);
