// The files that make Velmora a desktop program: the desktop entry and the
// AppStream metainfo the build makes, checked by the desktop's own
// validators, and an install tree as a package would lay it out.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kAppId = QStringLiteral(VELMORA_APP_ID);

QString Built(const QString& name)
{
    return QStringLiteral(BUILD_DIR "/packaging/") + name;
}

struct tTool {
    int Status = -1;
    QString Output;
};

tTool Run(const QString& program, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    p.closeWriteChannel();
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        return {-1, QStringLiteral("%1 did not finish").arg(program)};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// The tool's path, or a skip naming the Debian package that has it.
#define REQUIRE_TOOL(var, name, package)                                                                  \
    const QString var = QStandardPaths::findExecutable(QStringLiteral(name));                              \
    if (var.isEmpty()) QSKIP(name " is not installed (Debian package " package ")");

// Width and height from a PNG's header chunk.
QSize PngSize(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray head = f.read(24);
    if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR") return {};
    auto be32 = [&](int at) {
        return int((uchar(head[at]) << 24) | (uchar(head[at + 1]) << 16) | (uchar(head[at + 2]) << 8) | uchar(head[at + 3]));
    };
    return QSize(be32(16), be32(20));
}

QString ReadText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class tst_Install : public QObject {
    Q_OBJECT
private slots:
    void the_desktop_entry_passes_desktop_file_validate();
    void the_metainfo_passes_appstreamcli_validate();
    void an_install_tree_is_complete_and_passes_appstreamcli_validate_tree();
    void every_picture_is_made_by_the_screenshot_script_and_named_in_the_readme();
};

void tst_Install::the_desktop_entry_passes_desktop_file_validate()
{
    REQUIRE_TOOL(tool, "desktop-file-validate", "desktop-file-utils");
    const tTool r = Run(tool, {Built(kAppId + QStringLiteral(".desktop"))});
    // Hints and warnings are printed with a zero status: the entry must draw none.
    QVERIFY2(r.Status == 0 && r.Output.trimmed().isEmpty(), qPrintable(r.Output));
}

void tst_Install::the_metainfo_passes_appstreamcli_validate()
{
    REQUIRE_TOOL(tool, "appstreamcli", "appstream");
    const tTool r = Run(tool, {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--explain"),
                               Built(kAppId + QStringLiteral(".metainfo.xml"))});
    QVERIFY2(r.Status == 0, qPrintable(r.Output));
}

void tst_Install::an_install_tree_is_complete_and_passes_appstreamcli_validate_tree()
{
    for (const char* exe : {"velmora", "velmora-calc"})
        if (!QFileInfo::exists(QStringLiteral(BUILD_DIR "/") + QLatin1String(exe)))
            QSKIP("build velmora and velmora-calc first: the install takes them from the build folder");
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DESTDIR"), root.path());
    const tTool install = Run(QStringLiteral(CMAKE_COMMAND_PATH),
                              {QStringLiteral("--install"), QStringLiteral(BUILD_DIR), QStringLiteral("--prefix"),
                               QStringLiteral("/usr")},
                              env);
    QVERIFY2(install.Status == 0, qPrintable(install.Output));
    const QString usr = root.path() + QStringLiteral("/usr/");

    for (const QString& f : {QStringLiteral("bin/velmora"), QStringLiteral("bin/velmora-calc"),
                             QStringLiteral("share/applications/") + kAppId + QStringLiteral(".desktop"),
                             QStringLiteral("share/metainfo/") + kAppId + QStringLiteral(".metainfo.xml"),
                             QStringLiteral("share/icons/hicolor/scalable/apps/") + kAppId + QStringLiteral(".svg"),
                             QStringLiteral("share/doc/velmora/copyright")})
        QVERIFY2(QFileInfo(usr + f).isFile(), qPrintable(f));
    // An installed copy knows itself by this folder.
    QVERIFY(QFileInfo(usr + QStringLiteral("share/velmora")).isDir());

    // Each PNG is drawn at the size its folder names; the menus pick by it.
    int pngs = 0;
    static const QRegularExpression sizeDir(QStringLiteral("/hicolor/(\\d+)x(\\d+)/apps/([^/]+)$"));
    QDirIterator it(usr + QStringLiteral("share/icons"), {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QRegularExpressionMatch m = sizeDir.match(path);
        QVERIFY2(m.hasMatch(), qPrintable(path));
        QCOMPARE(m.captured(3), kAppId + QStringLiteral(".png"));
        QCOMPARE(PngSize(path), QSize(m.captured(1).toInt(), m.captured(2).toInt()));
        ++pngs;
    }
    QVERIFY2(pngs >= 4, "the menus need PNG sizes besides the SVG");

    // The entry names the installed program and icon; the metainfo the release built.
    const QString desktop = ReadText(usr + QStringLiteral("share/applications/") + kAppId + QStringLiteral(".desktop"));
    QVERIFY(desktop.contains(QStringLiteral("\nExec=velmora\n")));
    QVERIFY(desktop.contains(QStringLiteral("\nIcon=") + kAppId + QLatin1Char('\n')));
    QVERIFY(desktop.contains(QStringLiteral("\nName[ru]=Кредитный калькулятор Вельмора\n")));
    const QString metainfo = ReadText(usr + QStringLiteral("share/metainfo/") + kAppId + QStringLiteral(".metainfo.xml"));
    QVERIFY(metainfo.contains(QStringLiteral("<release version=\"" VELMORA_VERSION "\"")));
    // The pictures the metainfo promises are the ones the repository keeps.
    static const QRegularExpression image(QStringLiteral("<image>[^<]*/([^/<]+)</image>"));
    auto images = image.globalMatch(metainfo);
    int shots = 0;
    for (; images.hasNext(); ++shots) {
        const QString name = images.next().captured(1);
        QVERIFY2(QFileInfo::exists(QStringLiteral(SOURCE_DIR "/docs/screenshots/") + name), qPrintable(name));
    }
    QVERIFY(shots > 0);

    REQUIRE_TOOL(tool, "appstreamcli", "appstream");
    // The tree as a software centre reads it: metainfo, desktop entry and icon together.
    const tTool r = Run(tool, {QStringLiteral("validate-tree"), QStringLiteral("--no-net"), QStringLiteral("--explain"), root.path()});
    QVERIFY2(r.Status == 0, qPrintable(r.Output));
}

// A picture put in by hand goes stale when the windows change: each one is
// the script's output, and the README tells what it shows; a picture the
// README shows is kept.
void tst_Install::every_picture_is_made_by_the_screenshot_script_and_named_in_the_readme()
{
    const QString script = ReadText(QStringLiteral(SOURCE_DIR "/scripts/screenshots.sh"));
    const QString readme = ReadText(QStringLiteral(SOURCE_DIR "/README.md"));
    QVERIFY(!script.isEmpty() && !readme.isEmpty());
    const QDir shots(QStringLiteral(SOURCE_DIR "/docs/screenshots"));
    const QStringList pictures = shots.entryList({QStringLiteral("*.png")}, QDir::Files);
    QVERIFY(!pictures.isEmpty());
    for (const QString& name : pictures) {
        QVERIFY2(script.contains(QStringLiteral("\"$out/") + name + QLatin1Char('"')), qPrintable(name + " has no step in screenshots.sh"));
        QVERIFY2(readme.contains(QLatin1Char('`') + name + QLatin1Char('`')), qPrintable(name + " is not described in README.md"));
    }
    static const QRegularExpression shown(QStringLiteral("\\]\\(docs/screenshots/([^)]+)\\)"));
    for (auto it = shown.globalMatch(readme); it.hasNext();) {
        const QString name = it.next().captured(1);
        QVERIFY2(pictures.contains(name), qPrintable(name + " is shown in README.md but missing"));
    }
}

QTEST_GUILESS_MAIN(tst_Install)
#include "tst_install.moc"
