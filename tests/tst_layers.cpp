// The layers, from the bottom: core <- calendar <- storage <- engine <-
// exchange <- app <- ui, with cli/ and bench/ on top; the window program's
// entry is ui's own.
// A file may include its own layer and those below it, never one above.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

const QStringList kLayers = {"core", "calendar", "storage", "engine", "exchange", "app", "ui"};

// The layer of a file by its folder; the programs' folders (cli/, bench/)
// sit above every layer.
int LayerOf(const QString& relPath)
{
    const QString top = relPath.section(QLatin1Char('/'), 0, 0);
    const int i = int(kLayers.indexOf(top));
    return i >= 0 ? i : int(kLayers.size());
}

} // namespace

class tLayers : public QObject {
    Q_OBJECT

private slots:
    void no_file_includes_a_layer_above_its_own()
    {
        const QString root = QStringLiteral(SOURCE_DIR);
        const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([a-z]+)/[^\"]+\""));
        QStringList violations;
        int checked = 0;
        for (const QString& layer : kLayers) {
            QDirIterator it(root + QLatin1Char('/') + layer, {"*.h", "*.cpp"}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                const QString rel = path.mid(root.size() + 1);
                const int own = LayerOf(rel);
                QFile f(path);
                QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
                int lineNo = 0;
                while (!f.atEnd()) {
                    const QString line = QString::fromUtf8(f.readLine());
                    ++lineNo;
                    const auto m = include.match(line);
                    if (!m.hasMatch()) continue;
                    const int target = int(kLayers.indexOf(m.captured(1)));
                    if (target > own)
                        violations << QStringLiteral("%1:%2 includes %3").arg(rel).arg(lineNo).arg(line.trimmed());
                }
                ++checked;
            }
        }
        QVERIFY2(checked > 20, "the source folders were not found");
        QVERIFY2(violations.isEmpty(), qPrintable(violations.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(tLayers)
#include "tst_layers.moc"
