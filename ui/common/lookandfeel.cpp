#include "ui/common/lookandfeel.h"

#include "app/progdir.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

const char* const kWineFonts[] = {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"};

// Qt 6 names file kinds in the file dialogs under a context its Russian
// catalogue of 6.4 does not have yet, so "Folder" showed in English there.
class tFileKindTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation = nullptr,
                      int n = -1) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0 || source == nullptr) return QString();
        static const struct {
            const char* Source;
            const char* Russian;
        } kinds[] = {{"Folder", "Папка"}, {"File Folder", "Папка"}, {"Drive", "Диск"},
                     {"Alias", "Ярлык"},  {"Shortcut", "Ярлык"},    {"Unknown", "Неизвестно"}};
        for (const auto& k : kinds)
            if (qstrcmp(source, k.Source) == 0) return QString::fromUtf8(k.Russian);
        return QString();
    }
};

} // namespace

void SetupLookAndFeel(QApplication& app)
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    for (const char* path : kWineFonts)
        if (QFile::exists(QString::fromLatin1(path))) QFontDatabase::addApplicationFont(QString::fromLatin1(path));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    app.setFont(font);

    // Qt's own catalogue matches the Qt the program runs on; an installed
    // copy also ships the one it was built with, for a system without it.
    auto* translator = new QTranslator(&app);
    for (const QString& dir : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                               SharedDataDir() + QStringLiteral("translations")}) {
        if (translator->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"), dir)) {
            QCoreApplication::installTranslator(translator);
            break;
        }
    }
    QCoreApplication::installTranslator(new tFileKindTranslator(&app));
}

QString ResolvedFontFamily()
{
    return QFontInfo(QApplication::font()).family();
}
