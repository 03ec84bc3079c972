// The help file built from help/ and the viewer that shows it.

#include "common/help/ChmFile.h"
#include "common/help/HelpViewer.h"
#include "common/settings/KeyValueFile.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <map>

using namespace vdm;
using namespace vdm::help;

namespace {

// VDM_BIN_DIR must be a string literal supplied by the build; Help.chm and help.ini are both
// looked up directly in that folder.
const QString kBinDir = QStringLiteral(VDM_BIN_DIR);
const QString kChmPath = kBinDir + QStringLiteral("/Help.chm");
// helpWindows() finds viewer windows by this exact title, so a changed window title makes them
// invisible to the tests and to closeAll().
const QString kWindowTitle = QStringLiteral("Справка Ведомир");

// Topic keys the modules ask for, with the heading their page must carry.
const std::map<QString, QString>& expectedTopics() {
    static const std::map<QString, QString> topics{
        {QStringLiteral("ГрафикОтпусков"), QStringLiteral("График отпусков")},
        {QStringLiteral("СправкаУведомления"), QStringLiteral("Уведомления об отпуске")},
        {QStringLiteral("Организации"), QStringLiteral("Организации")},
        {QStringLiteral("ВоинскийУчет1"), QStringLiteral("Воинский учёт")},
        {QStringLiteral("Тарификация"), QStringLiteral("Тарификация")},
        {QStringLiteral("ИсторияКонтактов"), QStringLiteral("История контактов")},
    };
    return topics;
}

// A page that is not in the file gives an empty string, so a later text check fails instead of
// dereferencing an empty result.
QString pageText(const ChmFile& chm, const QString& path) {
    const auto bytes = chm.read(path);
    return bytes ? HelpViewer::decodeHtml(*bytes) : QString();
}

// Collects link and picture targets exactly as written, in page order and with repeats. Only
// double-quoted values match: `<a href="orgs.htm">` gives `orgs.htm`. The raw string needs its
// `re` delimiter because the pattern itself contains `)"`, which would end a plain one.
QStringList hrefsOf(const QString& html) {
    static const QRegularExpression re(QStringLiteral(R"re((?:href|src)\s*=\s*"([^"]*)")re"),
                                       QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (auto it = re.globalMatch(html); it.hasNext();) out << it.next().captured(1);
    return out;
}

QList<QWidget*> helpWindows() {
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == kWindowTitle) out << w;
    return out;
}

// With WA_DeleteOnClose, close() only schedules the deletion. No event loop runs in the tests, so
// the pending deletions are delivered by hand; otherwise the windows would still exist after this
// returns.
void closeAll(const QList<QWidget*>& windows) {
    for (QWidget* w : windows) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// Checks both directions: each key in help.ini must be known to expectedTopics() and lead to a
// page with its heading, and each expected key must occur in help.ini.
TEST(HelpFile, EveryTopicOfHelpIniIsAPageWithItsHeading) {
    const auto ini = KeyValueFile::load(kBinDir + QStringLiteral("/help.ini"));
    ASSERT_TRUE(ini) << "help.ini is not beside the host";
    ChmFile chm(kChmPath);
    ASSERT_TRUE(chm.isOpen()) << kChmPath.toStdString();

    QSet<QString> keys;
    for (const QString& line : ini->lines()) {
        if (line.trimmed().isEmpty()) continue;
        // The first '=' splits the line. Requiring a position above 0 rejects both a line without
        // '=' (-1) and one with an empty key (0). The key is not trimmed, so a space before '='
        // makes it an unknown topic.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        ASSERT_GT(eq, 0) << "not a key=value line: " << line.toStdString();
        const QString key = line.left(eq);
        const QString page = line.mid(eq + 1);
        keys.insert(key);
        // help.ini holds the page name without folder or extension: `vacplan` becomes
        // `/vacplan.htm`.
        const QString path = QLatin1Char('/') + page + QStringLiteral(".htm");
        ASSERT_TRUE(chm.contains(path)) << key.toStdString() << " -> " << path.toStdString();
        const auto expected = expectedTopics().find(key);
        // Has to stop the test here, because expected->second is read below.
        ASSERT_NE(expected, expectedTopics().end()) << "unknown topic key " << key.toStdString();
        const QString html = pageText(chm, path);
        EXPECT_TRUE(html.contains(QStringLiteral("<h1>") + expected->second + QStringLiteral("</h1>")))
            << path.toStdString();
        EXPECT_TRUE(html.contains(QStringLiteral("<title>") + expected->second + QStringLiteral("</title>")))
            << path.toStdString();
    }
    for (const auto& [key, heading] : expectedTopics())
        EXPECT_TRUE(keys.contains(key)) << "help.ini lacks " << key.toStdString();
}

TEST(HelpFile, StartPageIsTheIndexAndNoLinkIsBroken) {
    ChmFile chm(kChmPath);
    ASSERT_TRUE(chm.isOpen());
    EXPECT_EQ(chm.defaultTopic(), QStringLiteral("/index.htm"));
    const QString index = pageText(chm, chm.defaultTopic());
    ASSERT_TRUE(index.contains(QStringLiteral("<h1>Справка Ведомир</h1>")));

    const auto ini = KeyValueFile::load(kBinDir + QStringLiteral("/help.ini"));
    ASSERT_TRUE(ini);
    const QStringList fromIndex = hrefsOf(index);
    for (const auto& [key, heading] : expectedTopics()) {
        const QString page = ini->value(key) + QStringLiteral(".htm");
        // The comparison is on the literal href, so the start page has to write `orgs.htm`;
        // `/orgs.htm` or `./orgs.htm` would not count.
        EXPECT_TRUE(fromIndex.contains(page)) << "the start page does not link to " << page.toStdString();
    }

    // Every link and picture of every page leads to something inside the file.
    HelpViewer viewer(ChmFile{kChmPath});
    // Only the start page and the expected topics are opened. Other link targets are checked for
    // existence, but their own links are not followed.
    QStringList pages{QStringLiteral("/index.htm")};
    for (const auto& [key, heading] : expectedTopics())
        pages << QLatin1Char('/') + ini->value(key) + QStringLiteral(".htm");
    for (const QString& page : pages) {
        viewer.setSource(QUrl(page));
        // The viewer must really be on this page before the loop below, since resolve() gets only
        // the href and relative links depend on the current page.
        ASSERT_EQ(viewer.source(), QUrl(page));
        // help.css reached the page (Qt reads <link> only with type="text/css").
        EXPECT_TRUE(viewer.toHtml().contains(QStringLiteral("#1f3f6f"))) << page.toStdString();
        // Links are taken from the stored page, not from toHtml(), which returns markup
        // regenerated by Qt.
        for (const QString& href : hrefsOf(pageText(viewer.chm(), page))) {
            const QUrl target = viewer.resolve(QUrl(href));
            // A scheme left after resolving means the link goes outside the help file. For the
            // rest, path() drops any `#fragment`, so the page is checked but not the anchor.
            if (!target.scheme().isEmpty()) continue;
            EXPECT_TRUE(viewer.chm().contains(target.path())) << page.toStdString() << ": " << href.toStdString();
        }
    }
}

TEST(HelpViewer, ShowHelpPageOpensAMaximisedWindowOnThePage) {
    // Later window counts assume none are open at the start, so a test that shows help must also
    // close it.
    ASSERT_TRUE(helpWindows().isEmpty());
    ASSERT_TRUE(showHelpPage(kChmPath, QStringLiteral("vacplan.htm")));
    const QList<QWidget*> windows = helpWindows();
    ASSERT_EQ(windows.size(), 1);
    QWidget* window = windows.front();
    EXPECT_TRUE(window->isWindow());
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(window->windowModality(), Qt::NonModal);
    // showHelpPage() reports only success or failure, so the caller has no window to delete;
    // closing it must free it.
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));

    auto* viewer = window->findChild<HelpViewer*>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->source(), QUrl(QStringLiteral("/vacplan.htm")));
    EXPECT_EQ(viewer->documentTitle(), QStringLiteral("График отпусков"));
    EXPECT_TRUE(viewer->toPlainText().contains(QStringLiteral("График отпусков")));

    // A relative link from the page, then back.
    viewer->setSource(QUrl(QStringLiteral("orgs.htm")));
    // `orgs.htm` is resolved against `/vacplan.htm`, the page being shown, which gives
    // `/orgs.htm`.
    EXPECT_EQ(viewer->source(), QUrl(QStringLiteral("/orgs.htm")));
    EXPECT_TRUE(viewer->toPlainText().startsWith(QStringLiteral("Содержание")));
    EXPECT_TRUE(viewer->toPlainText().contains(QStringLiteral("Загрузка реквизитов по ИНН")));
    viewer->backward();
    EXPECT_EQ(viewer->documentTitle(), QStringLiteral("График отпусков"));
    viewer->showStartPage();
    EXPECT_EQ(viewer->documentTitle(), QStringLiteral("Справка Ведомир"));

    // A second call opens a second window; both go away when closed.
    ASSERT_TRUE(showHelpPage(kChmPath, QStringLiteral("conthist.htm#x")));
    EXPECT_EQ(helpWindows().size(), 2);
    // Becomes null when the window is destroyed. The raw `window` and `viewer` pointers dangle
    // after closeAll() and must not be used past it.
    QPointer<QWidget> first(window);
    closeAll(helpWindows());
    EXPECT_TRUE(first.isNull());

    // An empty page is the start page.
    ASSERT_TRUE(showHelpPage(kChmPath, QString()));
    ASSERT_EQ(helpWindows().size(), 1);
    EXPECT_EQ(helpWindows().front()->findChild<HelpViewer*>()->source(), QUrl(QStringLiteral("/index.htm")));
    closeAll(helpWindows());

    // A missing page, a missing file and a file of another format must each return false and leave
    // no visible window behind.
    EXPECT_FALSE(showHelpPage(kChmPath, QStringLiteral("nosuchpage.htm")));
    EXPECT_FALSE(showHelpPage(kBinDir + QStringLiteral("/NoSuchHelp.chm"), QStringLiteral("vacplan.htm")));
    EXPECT_FALSE(showHelpPage(kBinDir + QStringLiteral("/help.ini"), QString()));  // not a CHM
    EXPECT_TRUE(helpWindows().isEmpty());
}

// A file made here: a Windows-1251 page in a subfolder with a picture and a
// link up, named as the start page with a backslash as Windows tools write it.
TEST(HelpViewer, DecodesWindows1251AndResolvesRelativePathsInSubfolders) {
    // Searches PATH. Without the tool the test fails; it is not skipped.
    const QString chmcmd = QStandardPaths::findExecutable(QStringLiteral("chmcmd"));
    ASSERT_FALSE(chmcmd.isEmpty()) << "chmcmd (fp-utils) is needed to build the help";
    // Declared before the viewer, so the folder is removed only after the viewer using a file in
    // it has been destroyed.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("src/sub")) && root.mkpath(QStringLiteral("src/img")) &&
                root.mkpath(QStringLiteral("out")));
    // ASSERT_TRUE inside the lambda leaves only the lambda: the test is marked failed but carries
    // on. The file is closed when `f` goes out of scope, so the data is complete before chmcmd
    // runs.
    auto write = [&](const QString& name, const QByteArray& data) {
        QFile f(root.filePath(QStringLiteral("src/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    };
    write(QStringLiteral("t.hhp"),
          "[OPTIONS]\r\nCompiled file=t.chm\r\nDefault topic=sub\\page.htm\r\nTitle=T\r\n\r\n"
          "[FILES]\r\nindex.htm\r\nsub\\page.htm\r\nimg\\dot.png\r\n");
    write(QStringLiteral("index.htm"), QStringLiteral("<html><head><meta charset=\"utf-8\"><title>Начало</title></head>"
                                                      "<body><a href=\"sub/page.htm\">Страница</a></body></html>")
                                           .toUtf8());
    QStringEncoder toCp1251("windows-1251");
    // Whether Qt knows this encoding depends on how it was built, hence the check before encoding.
    ASSERT_TRUE(toCp1251.isValid());
    // The charset is declared only inside the page, so decoding has to find it there. The letter ё
    // is a useful probe: in Windows-1251 it lies apart from the А–я block.
    const QByteArray cp1251Page = toCp1251.encode(
        QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
                       "<title>Отпуск ёжика</title></head><body><h1>Отпуск ёжика</h1>"
                       "<img src=\"../img/dot.png\"><a href=\"../index.htm\">Назад</a></body></html>"));
    write(QStringLiteral("sub/page.htm"), cp1251Page);
    // Unequal sides, 3 by 2, let the size check further down notice swapped dimensions.
    QImage dot(3, 2, QImage::Format_RGB32);
    dot.fill(Qt::red);
    ASSERT_TRUE(dot.save(root.filePath(QStringLiteral("src/img/dot.png"))));

    QProcess proc;
    // The project names its output as plain `t.chm`, so the working directory decides that it
    // lands in `out`.
    proc.setWorkingDirectory(root.filePath(QStringLiteral("out")));
    proc.start(chmcmd, {root.filePath(QStringLiteral("src/t.hhp"))});
    // Also false when the process could not start or ran over 60 seconds; the exit code means
    // something only after this succeeds.
    ASSERT_TRUE(proc.waitForFinished(60000));
    ASSERT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().toStdString();
    const QString chmPath = root.filePath(QStringLiteral("out/t.chm"));

    ChmFile chm(chmPath);
    ASSERT_TRUE(chm.isOpen());
    EXPECT_EQ(chm.defaultTopic(), QStringLiteral("/sub/page.htm"));
    // read() accepts a path without the leading slash and returns the stored bytes undecoded.
    EXPECT_EQ(chm.read(QStringLiteral("sub/page.htm")), cp1251Page);
    EXPECT_FALSE(chm.read(QStringLiteral("/sub/missing.htm")));

    HelpViewer viewer(std::move(chm));
    EXPECT_FALSE(chm.isOpen());  // moved into the viewer
    viewer.showStartPage();
    EXPECT_EQ(viewer.source(), QUrl(QStringLiteral("/sub/page.htm")));
    EXPECT_EQ(viewer.documentTitle(), QStringLiteral("Отпуск ёжика"));
    EXPECT_TRUE(viewer.toPlainText().contains(QStringLiteral("Отпуск ёжика")));

    // From `/sub/page.htm`, `../img/dot.png` leads to `/img/dot.png`. The result is the encoded
    // file as bytes, so the test decodes it itself.
    const QVariant picture = viewer.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("../img/dot.png")));
    ASSERT_EQ(picture.typeId(), QMetaType::QByteArray);
    EXPECT_EQ(QImage::fromData(picture.toByteArray()).size(), QSize(3, 2));

    viewer.setSource(QUrl(QStringLiteral("../index.htm")));
    EXPECT_EQ(viewer.source(), QUrl(QStringLiteral("/index.htm")));
    EXPECT_EQ(viewer.documentTitle(), QStringLiteral("Начало"));
    viewer.setSource(QUrl(QStringLiteral("ms-its:t.chm::/sub/page.htm")));
    // Only the part after `::` remains as the source; the `ms-its:` prefix and file name are
    // dropped.
    EXPECT_EQ(viewer.source(), QUrl(QStringLiteral("/sub/page.htm")));

    // A link to nothing shows a page saying so instead of an empty one.
    viewer.setSource(QUrl(QStringLiteral("gone.htm")));
    // Unlike showHelpPage(), which refuses a missing page, a viewer already open replaces it with
    // a message.
    EXPECT_TRUE(viewer.toPlainText().contains(QStringLiteral("Страница не найдена")));
}

int main(int argc, char** argv) {
    // Must come before QApplication, which loads the platform plugin in its constructor. Offscreen
    // lets the window tests run without a display; a value already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
