/*
 * Keeps one replaceable function that opens files; it starts as the desktop's opener.
 */
#include "conthist/ui/FileOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace vdm::conthist {
namespace {

void openOnDesktop(const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

FileOpener& currentOpener() {
    static FileOpener opener = openOnDesktop;
    return opener;
}

}  // namespace

void openWithAssociatedProgram(const QString& path) { currentOpener()(path); }

FileOpener setFileOpener(FileOpener opener) {
    FileOpener previous = std::move(currentOpener());
    // Calling an empty std::function throws std::bad_function_call, so an empty argument becomes
    // the desktop opener and the slot stays callable.
    currentOpener() = opener ? std::move(opener) : FileOpener(openOnDesktop);
    return previous;
}

}  // namespace vdm::conthist
