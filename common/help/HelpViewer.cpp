/*
 * Shows CHM pages in a QTextBrowser by answering its requests for resources from the archive.
 * doSetSource() turns each new address into an absolute path with resolve(), and loadResource()
 * does the same for what a page refers to, reads the bytes and decodes them by type. Resolving
 * twice does no harm, since an absolute path without a scheme comes back unchanged. showHelpPage()
 * checks the file and the page first and only then builds a window around the viewer, which takes
 * over the open file.
 */
#include "common/help/HelpViewer.h"

#include <QAction>
#include <QKeySequence>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

namespace vdm::help {
namespace {

const QString kWindowTitle = QStringLiteral("Справка Ведомир");

// "ms-its:C:\\x\\Help.chm::/page.htm" and "mk:@MSITStore:...::/page.htm".
bool isChmStoreUrl(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("ms-its") || scheme == QLatin1String("mk") || scheme == QLatin1String("its");
}

QString notFoundPage(const QString& path) {
    return QStringLiteral(
               "<html><head><title>Страница не найдена</title></head><body>"
               "<h1>Страница не найдена</h1><p>В файле справки нет страницы «%1».</p>"
               "</body></html>")
        .arg(path.toHtmlEscaped());
}

}  // namespace

HelpViewer::HelpViewer(ChmFile chm, QWidget* parent) : QTextBrowser(parent), chm_(std::move(chm)) {
    setOpenLinks(true);
    setOpenExternalLinks(true);
}

// With "/dir/page.htm" shown, "pic.gif" becomes "/dir/pic.gif", and "#a", whose path is empty,
// becomes "/dir/page.htm#a".
QUrl HelpViewer::resolve(const QUrl& link) const {
    QUrl url = link;
    if (isChmStoreUrl(url)) {
        const QString whole = url.toString();
        // What follows the "::" is the path inside the file: "ms-its:Help.chm::/page.htm" leaves
        // "/page.htm". The name of the help file before it is dropped, so the path is looked up in
        // the file already open.
        const qsizetype at = whole.indexOf(QLatin1String("::"));
        if (at < 0) return link;
        url = QUrl(whole.mid(at + 2));
    }
    if (!url.scheme().isEmpty()) return url;
    if (url.path().contains(QLatin1Char('\\'))) url.setPath(url.path().replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (!url.path().startsWith(QLatin1Char('/'))) {
        QUrl base = source();
        // Before the first page is shown source() is empty, so links are then taken from the root.
        if (base.path().isEmpty()) base = QUrl(QStringLiteral("/"));
        url = base.resolved(url);
    }
    if (!url.path().startsWith(QLatin1Char('/'))) url.setPath(QLatin1Char('/') + url.path());
    return url;
}

void HelpViewer::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
    QTextBrowser::doSetSource(resolve(name), type);
}

void HelpViewer::showStartPage() { setSource(QUrl(chm_.defaultTopic())); }

QString HelpViewer::decodeHtml(const QByteArray& page) {
    static const QRegularExpression charsetRe(
        QStringLiteral(R"(<meta\b[^>]*?charset\s*=\s*["']?\s*([A-Za-z0-9._:\-]+))"),
        QRegularExpression::CaseInsensitiveOption);
    // Latin-1 maps each byte to one character, so the ASCII text of a <meta> can be matched before
    // the page's encoding is known. Only the first 4096 bytes are searched.
    const QRegularExpressionMatch m = charsetRe.match(QString::fromLatin1(page.left(4096)));
    if (m.hasMatch()) {
        const QByteArray name = m.captured(1).toLatin1().toLower();
        if (name != "utf-8" && name != "utf8") {
            QStringDecoder decoder(name.constData());
            if (decoder.isValid()) {
                QString text = decoder.decode(page);
                // A page whose bytes do not fit the charset it names is decoded as UTF-8 instead,
                // as is one whose charset Qt does not know.
                if (!decoder.hasError()) return text;
            }
        }
    }
    return QString(QStringDecoder(QStringDecoder::Utf8).decode(page));
}

QVariant HelpViewer::loadResource(int type, const QUrl& name) {
    const QUrl url = resolve(name);
    if (!url.scheme().isEmpty()) return QTextBrowser::loadResource(type, url);
    const QString path = url.path();
    const std::optional<QByteArray> data = chm_.read(path);
    // A missing page yields a readable message in its place, while a missing style sheet or
    // picture yields an empty QVariant. Style sheets are taken as UTF-8, and other types are
    // passed on as raw bytes.
    switch (type) {
        case QTextDocument::HtmlResource:
            return data ? decodeHtml(*data) : notFoundPage(path);
        case QTextDocument::StyleSheetResource:
            if (!data) return {};
            return QString(QStringDecoder(QStringDecoder::Utf8).decode(*data));
        default:
            if (!data) return {};
            return *data;
    }
}

bool showHelpPage(const QString& chmPath, const QString& page) {
    ChmFile chm(chmPath);
    if (!chm.isOpen()) return false;

    QString target = page.trimmed();
    QString fragment;
    // The anchor is split off because the archive is searched by path alone: "page.htm#a" is
    // looked up as "/page.htm", and "a" is put back on the URL below. "#a" alone means that anchor
    // on the start page.
    if (const qsizetype hash = target.indexOf(QLatin1Char('#')); hash >= 0) {
        fragment = target.mid(hash + 1);
        target.truncate(hash);
    }
    target = target.isEmpty() ? chm.defaultTopic() : ChmFile::normalizePath(target);
    if (!chm.contains(target)) return false;

    auto* window = new QWidget(nullptr, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(kWindowTitle);

    // The viewer takes over the handle here, so questions to chm have to come before this line.
    // The window owns the viewer and is deleted on closing, which closes the file too.
    auto* viewer = new HelpViewer(std::move(chm), window);
    auto* tools = new QToolBar(window);
    QAction* back = tools->addAction(QStringLiteral("Назад"), viewer, &QTextBrowser::backward);
    back->setShortcut(QKeySequence::Back);
    back->setEnabled(false);
    QAction* forward = tools->addAction(QStringLiteral("Вперёд"), viewer, &QTextBrowser::forward);
    forward->setShortcut(QKeySequence::Forward);
    forward->setEnabled(false);
    tools->addAction(QStringLiteral("Содержание"), viewer, &HelpViewer::showStartPage);
    // Connected before the first setSource(), so that the buttons follow the history from the
    // first page on.
    QObject::connect(viewer, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    QObject::connect(viewer, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(viewer);

    QUrl url(target);
    if (!fragment.isEmpty()) url.setFragment(fragment);
    viewer->setSource(url);
    viewer->setFocus();
    window->showMaximized();
    return true;
}

}  // namespace vdm::help
