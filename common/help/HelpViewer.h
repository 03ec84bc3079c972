#pragma once

#include "common/help/ChmFile.h"

#include <QTextBrowser>

namespace vdm::help {

// Shows the pages of a compiled help file. Links and pictures without a
// scheme are paths inside the file, resolved against the page shown; links
// with a scheme (http:, mailto:) go to the desktop.
class HelpViewer : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpViewer(ChmFile chm, QWidget* parent = nullptr);

    const ChmFile& chm() const { return chm_; }

    // The absolute path inside the file ("/dir/page.htm#anchor") that a link
    // on the page shown refers to; a URL with another scheme comes back as
    // it is. "ms-its:Help.chm::/page.htm" links are understood too.
    QUrl resolve(const QUrl& link) const;

    QVariant loadResource(int type, const QUrl& name) override;

    // Text of an HTML page: the charset of its <meta> (UTF-8 when it names
    // none or one that is not known).
    static QString decodeHtml(const QByteArray& page);

public slots:
    // Goes to the start page of the file.
    void showStartPage();

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

private:
    ChmFile chm_;
};

// Opens a new help window (not modal, maximised, deleted when closed) on a
// page of the help file: "page.htm", optionally with "#anchor"; an empty page
// opens the start page. False, and no window, when the file cannot be opened
// or has no such page.
bool showHelpPage(const QString& chmPath, const QString& page);

}  // namespace vdm::help
