#include "app/settingsfile.h"

#include "core/errors.h"
#include "core/smallfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QStringDecoder>

#include <optional>
#include <utility>

namespace {

const QString& kSettings = kSettingsSection;
const QString kDatabase = QStringLiteral("Database");

// config.ini as its lines. Each line keeps its exact bytes (line end
// included), so a write can replace one line and leave every other byte of
// the file alone, also lines that are not INI at all.
class tIniText {
public:
    explicit tIniText(const QByteArray& data);

    std::optional<QString> Value(const QString& section, const QString& key) const;
    // The first line that is no INI (1-based number and its text), or 0.
    std::pair<qsizetype, QString> FirstBadLine() const;
    // Replaces the key's line, or adds the key at the end of its section, or
    // adds the section at the end of the file.
    void Set(const QString& section, const QString& key, const QString& value);
    QByteArray Bytes() const;

private:
    enum class tKind { Other, Section, Key };
    struct tLine {
        QByteArray raw;  // exactly as in the file, line end included
        tKind kind = tKind::Other;
        QString name;    // section or key name
        QString value;   // key lines: the value, trimmed and unquoted
        bool bad = false; // not UTF-8, or neither blank, a comment, a section nor a key
    };

    void Parse(tLine& line, bool first) const;
    // Index of the key's line, or -1.
    qsizetype Find(const QString& section, const QString& key) const;
    QByteArray LineEnd() const;
    void Terminate(qsizetype index);

    QList<tLine> fLines;
};

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QByteArray Body(const QByteArray& raw)
{
    if (raw.endsWith("\r\n")) return raw.chopped(2);
    if (raw.endsWith('\n')) return raw.chopped(1);
    return raw;
}

tIniText::tIniText(const QByteArray& data)
{
    qsizetype start = 0;
    while (start < data.size()) {
        const qsizetype nl = data.indexOf('\n', start);
        const qsizetype end = nl < 0 ? data.size() : nl + 1;
        tLine line;
        line.raw = data.mid(start, end - start);
        Parse(line, start == 0);
        fLines << line;
        start = end;
    }
}

void tIniText::Parse(tLine& line, bool first) const
{
    QByteArray body = Body(line.raw);
    if (first && body.startsWith("\xEF\xBB\xBF")) body.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = QString(utf8.decode(body)).trimmed();
    line.bad = utf8.hasError();
    if (text.isEmpty() || text.startsWith(QLatin1Char(';')) || text.startsWith(QLatin1Char('#')))
        return;
    // Until it proves to be a section or a key.
    const bool wasBad = line.bad;
    line.bad = true;
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close < 0) return;
        line.kind = tKind::Section;
        line.bad = wasBad;
        line.name = text.mid(1, close - 1).trimmed();
        return;
    }
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq <= 0) return;
    line.kind = tKind::Key;
    line.bad = wasBad;
    line.name = text.left(eq).trimmed();
    QString value = text.mid(eq + 1).trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    line.value = value;
}

qsizetype tIniText::Find(const QString& section, const QString& key) const
{
    bool inSection = false;
    for (qsizetype i = 0; i < fLines.size(); ++i) {
        const tLine& l = fLines[i];
        if (l.kind == tKind::Section) inSection = SameName(l.name, section);
        else if (inSection && l.kind == tKind::Key && SameName(l.name, key)) return i;
    }
    return -1;
}

std::pair<qsizetype, QString> tIniText::FirstBadLine() const
{
    for (qsizetype i = 0; i < fLines.size(); ++i)
        if (fLines[i].bad)
            return {i + 1, QString::fromUtf8(Body(fLines[i].raw)).trimmed()};
    return {0, QString()};
}

std::optional<QString> tIniText::Value(const QString& section, const QString& key) const
{
    const qsizetype i = Find(section, key);
    if (i < 0) return std::nullopt;
    return fLines[i].value;
}

QByteArray tIniText::LineEnd() const
{
    for (const tLine& l : fLines)
        if (l.raw.endsWith("\r\n")) return QByteArrayLiteral("\r\n");
    return QByteArrayLiteral("\n");
}

// A line gets a line end before another is added after it.
void tIniText::Terminate(qsizetype index)
{
    if (index >= 0 && !fLines[index].raw.endsWith('\n')) fLines[index].raw += LineEnd();
}

// Values are written so that reading gives them back: surrounding blanks
// and surrounding quotes would be lost otherwise.
QByteArray EncodeValue(const QString& value)
{
    if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
        throw tError(QStringLiteral("Значение настройки не может содержать перевод строки"));
    const bool quoted = value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'));
    if (value != value.trimmed() || quoted) return '"' + value.toUtf8() + '"';
    return value.toUtf8();
}

void tIniText::Set(const QString& section, const QString& key, const QString& value)
{
    const QByteArray encoded = EncodeValue(value);
    const qsizetype found = Find(section, key);
    if (found >= 0) {
        // Keep the line's own spelling of the key and its line end.
        tLine& l = fLines[found];
        const QByteArray body = Body(l.raw);
        const QByteArray end = l.raw.mid(body.size());
        l.raw = body.left(body.indexOf('=') + 1) + encoded + end;
        l.value = value;
        return;
    }

    tLine line;
    line.kind = tKind::Key;
    line.name = key;
    line.value = value;
    const QByteArray end = LineEnd();
    line.raw = key.toUtf8() + '=' + encoded + end;

    // After the last key of the section's first occurrence.
    qsizetype header = -1;
    for (qsizetype i = 0; i < fLines.size(); ++i)
        if (fLines[i].kind == tKind::Section && SameName(fLines[i].name, section)) { header = i; break; }
    if (header >= 0) {
        qsizetype after = header;
        for (qsizetype i = header + 1; i < fLines.size() && fLines[i].kind != tKind::Section; ++i)
            if (fLines[i].kind == tKind::Key) after = i;
        Terminate(after);
        fLines.insert(after + 1, line);
        return;
    }

    Terminate(fLines.size() - 1);
    if (!fLines.isEmpty() && !Body(fLines.last().raw).trimmed().isEmpty()) {
        tLine blank;
        blank.raw = end;
        fLines << blank;
    }
    tLine head;
    head.kind = tKind::Section;
    head.name = section;
    head.raw = '[' + section.toUtf8() + ']' + end;
    fLines << head << line;
}

QByteArray tIniText::Bytes() const
{
    QByteArray out;
    for (const tLine& l : fLines) out += l.raw;
    return out;
}

[[noreturn]] void TooLarge(const QString& path)
{
    throw tError(QStringLiteral("Файл настроек \"%1\" больше %2 МиБ: это не файл настроек программы.")
                     .arg(QDir::toNativeSeparators(path)).arg(kSmallFileCap / (1024 * 1024)));
}

// A FIFO or a device in the place of config.ini would block the start or
// never end: refused, whatever the caller meant to do with it.
void RefuseNotRegular(const QString& path, bool writing = false)
{
    const QString kind = NotRegularFile(path);
    if (!kind.isEmpty())
        throw tError(QStringLiteral("Не удалось %1 файл настроек \"%2\": на его месте %3, а не обычный файл; "
                                    "программа его не читает и не перезаписывает. Удалите или переименуйте его.")
                         .arg(writing ? QStringLiteral("записать") : QStringLiteral("прочитать"),
                              QDir::toNativeSeparators(path), kind));
}

// A file that is missing or cannot be read (a folder in its place) gives no
// keys: every read then takes its default.
tIniText ReadIniText(const QString& path)
{
    if (!QFileInfo(path).isDir()) RefuseNotRegular(path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return tIniText(QByteArray());
    QByteArray data;
    if (!ReadSmallFile(f, data)) {
        if (data.size() > kSmallFileCap) TooLarge(path);
        return tIniText(QByteArray());
    }
    return tIniText(data);
}

std::optional<int> ParseIniInteger(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return v;
}

int IntegerOf(const tIniText& ini, const QString& section, const QString& key, int def)
{
    const std::optional<QString> text = ini.Value(section, key);
    if (!text) return def;
    return ParseIniInteger(*text).value_or(def);
}

bool BoolOf(const tIniText& ini, const QString& section, const QString& key, bool def)
{
    return IntegerOf(ini, section, key, def ? 1 : 0) != 0;
}

void ReadPosition(const tIniText& ini, const QString& section, tWinPos& pos, bool withSize)
{
    if (withSize) {
        pos.mww = IntegerOf(ini, section, QStringLiteral("mww"), -1);
        pos.mwh = IntegerOf(ini, section, QStringLiteral("mwh"), -1);
    }
    pos.mwhp = IntegerOf(ini, section, QStringLiteral("mwhp"), -1);
    pos.mwvp = IntegerOf(ini, section, QStringLiteral("mwvp"), -1);
}

// The file's text with the kept writes of a batch over it.
tIniText TextOf(const QString& path, const QList<tIniValue>& pending)
{
    tIniText ini = ReadIniText(path);
    for (const tIniValue& v : pending) ini.Set(v.Section, v.Key, v.Value);
    return ini;
}

} // namespace

tSettingsFile::tSettingsFile(const QString& path)
    : fPath(path)
{
}

bool tSettingsFile::Open(tProgramSettings& settings)
{
    if (QFileInfo::exists(fPath)) {
        Read(settings);
        return true;
    }
    // First start: the record stays as it is for this run.
    QList<tIniValue> first;
    for (int i = 0; i < KeyCount<tSwitch>(); ++i) {
        const tSwitchKey& k = SwitchKey(static_cast<tSwitch>(i));
        if (k.FirstStart) first.append({kSettings, QLatin1String(k.Name), k.Default ? QStringLiteral("1") : QStringLiteral("0")});
    }
    WriteValues(first);
    return false;
}

void tSettingsFile::Read(tProgramSettings& settings) const
{
    const tIniText ini = TextOf(fPath, fPending);
    for (int i = 0; i < KeyCount<tWindowKey>(); ++i) {
        const tWindowKeyInfo& w = WindowKey(static_cast<tWindowKey>(i));
        ReadPosition(ini, QLatin1String(w.Section), settings.*w.Record, w.WithSize);
    }
    const QString mainW = QLatin1String(WindowKey(tWindowKey::MainW).Section);
    const int state = IntegerOf(ini, mainW, QStringLiteral("State"), 1);
    settings.MainW.State = state >= 0 && state <= 255 ? static_cast<uint8_t>(state) : 1;
    for (int i = 0; i < KeyCount<tSwitch>(); ++i) {
        const tSwitchKey& k = SwitchKey(static_cast<tSwitch>(i));
        settings.*k.Field = BoolOf(ini, kSettings, QLatin1String(k.Name), k.Default);
    }
    settings.Calendar = ini.Value(kSettings, QLatin1String(TextKeyName(tTextKey::Calendar)))
                            .value_or(TextKeyDefault(tTextKey::Calendar));
}


bool tSettingsFile::ReadSwitch(tSwitch s) const
{
    const tSwitchKey& k = SwitchKey(s);
    return BoolOf(TextOf(fPath, fPending), kSettings, QLatin1String(k.Name), k.Default);
}

void tSettingsFile::WriteSwitch(tSwitch s, bool on)
{
    WriteBool(kSettings, QLatin1String(SwitchKey(s).Name), on);
}

QString tSettingsFile::ReadText(tTextKey k) const
{
    return TextOf(fPath, fPending).Value(kSettings, QLatin1String(TextKeyName(k))).value_or(TextKeyDefault(k));
}

void tSettingsFile::WriteText(tTextKey k, const QString& value)
{
    WriteString(kSettings, QLatin1String(TextKeyName(k)), value);
}

void tSettingsFile::BeginBatch()
{
    ++fBatch;
}

void tSettingsFile::EndBatch()
{
    // A batch inside another writes with the outer one.
    if (fBatch == 0 || --fBatch > 0) return;
    const QList<tIniValue> values = std::exchange(fPending, {});
    if (!values.isEmpty()) WriteValues(values);
}

void tSettingsFile::Check() const
{
    const QString shown = QDir::toNativeSeparators(fPath);
    RefuseNotRegular(fPath);
    QFile f(fPath);
    if (!f.exists()) return;
    QByteArray data;
    if (!f.open(QIODevice::ReadOnly) || !ReadSmallFile(f, data)) {
        if (data.size() > kSmallFileCap) TooLarge(fPath);
        throw tError(QStringLiteral("Не удалось прочитать файл настроек \"%1\": %2").arg(shown, FileErrorText(f.errorString())));
    }
    const tIniText ini(data);
    const auto [line, text] = ini.FirstBadLine();
    if (line > 0)
        throw tError(QStringLiteral("Файл настроек \"%1\" не разобран: строка %2 «%3» не раздел, не ключ=значение "
                                    "и не комментарий (или не текст UTF-8).")
                         .arg(shown).arg(line).arg(text.left(60)));
    for (int i = 0; i < KeyCount<tSwitch>(); ++i) {
        const QLatin1String key(SwitchKey(static_cast<tSwitch>(i)).Name);
        const std::optional<QString> value = ini.Value(kSettings, key);
        if (value && !ParseIniInteger(*value))
            throw tError(QStringLiteral("Файл настроек \"%1\": значение «%2» ключа %3 раздела [%4] не целое число.")
                             .arg(shown, value->left(60), key, kSettings));
    }
}

tDbCredentials tSettingsFile::ReadCredentials() const
{
    const tIniText ini = ReadIniText(fPath);
    tDbCredentials c;
    // An empty value cannot open the database either: take the default.
    const QString user = ini.Value(kDatabase, QStringLiteral("User")).value_or(QString());
    const QString password = ini.Value(kDatabase, QStringLiteral("Password")).value_or(QString());
    if (!user.isEmpty()) c.User = user;
    if (!password.isEmpty()) c.Password = password;
    return c;
}

int tSettingsFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    return IntegerOf(TextOf(fPath, fPending), section, key, def);
}

bool tSettingsFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    return BoolOf(TextOf(fPath, fPending), section, key, def);
}

QString tSettingsFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    return TextOf(fPath, fPending).Value(section, key).value_or(def);
}

void tSettingsFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void tSettingsFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void tSettingsFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    WriteValues({{section, key, value}});
}

void tSettingsFile::WriteValues(const QList<tIniValue>& values)
{
    // The encoding is checked at once, so a bad value fails where it is set.
    for (const tIniValue& v : values) EncodeValue(v.Value);
    if (fBatch > 0) {
        fPending += values;
        return;
    }
    const QString shown = QDir::toNativeSeparators(fPath);
    RefuseNotRegular(fPath, true);
    // Read afresh: the file is never rewritten from a stale or empty copy.
    QByteArray data;
    QFile in(fPath);
    if (in.exists()) {
        if (!in.open(QIODevice::ReadOnly))
            throw tError(QStringLiteral("Не удалось прочитать файл настроек \"%1\": %2").arg(shown, FileErrorText(in.errorString())));
        if (!ReadSmallFile(in, data)) {
            if (data.size() > kSmallFileCap) TooLarge(fPath);
            throw tError(QStringLiteral("Не удалось прочитать файл настроек \"%1\": %2").arg(shown, FileErrorText(in.errorString())));
        }
        in.close();
    }

    tIniText ini(data);
    for (const tIniValue& v : values) ini.Set(v.Section, v.Key, v.Value);
    const QByteArray out = ini.Bytes();
    if (out == data && in.exists()) return;
    WriteWholeFile(fPath, out, QStringLiteral("файл настроек"));
}

void tSettingsFile::RemoveStrayTemporaries() const
{
    // A write that was killed between naming its temporary file and the
    // rename leaves "config.ini.XXXXXX" (six letters and digits) behind.
    // A suffix of lower-case letters alone reads like a word a person chose
    // ("config.ini.backup"): that one is left alone.
    const QFileInfo info(fPath);
    static const QRegularExpression stray(QStringLiteral("\\A\\.[A-Za-z0-9]{6}\\z"));
    static const QRegularExpression word(QStringLiteral("\\A\\.[a-z]{6}\\z"));
    const QDir dir = info.absoluteDir();
    for (const QString& name : dir.entryList({info.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden)) {
        const QString suffix = name.mid(info.fileName().size());
        if (stray.match(suffix).hasMatch() && !word.match(suffix).hasMatch()) QFile::remove(dir.filePath(name));
    }
}

void tSettingsFile::WritePosition(tWindowKey window, const tWinPos& pos)
{
    const tWindowKeyInfo& w = WindowKey(window);
    const QString section = QLatin1String(w.Section);
    QList<tIniValue> values;
    if (w.WithSize) {
        values.append({section, QStringLiteral("mww"), QString::number(pos.mww)});
        values.append({section, QStringLiteral("mwh"), QString::number(pos.mwh)});
    }
    values.append({section, QStringLiteral("mwhp"), QString::number(pos.mwhp)});
    values.append({section, QStringLiteral("mwvp"), QString::number(pos.mwvp)});
    WriteValues(values);
}

void tSettingsFile::WriteMainWindow(const tWinPos& pos)
{
    const QString s = QLatin1String(WindowKey(tWindowKey::MainW).Section);
    WriteValues({{s, QStringLiteral("mwh"), QString::number(pos.mwh)},
                 {s, QStringLiteral("mww"), QString::number(pos.mww)},
                 {s, QStringLiteral("mwhp"), QString::number(pos.mwhp)},
                 {s, QStringLiteral("mwvp"), QString::number(pos.mwvp)},
                 {s, QStringLiteral("State"), QString::number(pos.State)}});
}
