#pragma once

#include "common/db/BlobStream.h"

#include <QElapsedTimer>
#include <QProgressDialog>

namespace vdm::conthist {

// The progress of a file going into or out of the database: a window that
// appears when the copy takes a while (`showAfterMs`), with a button that
// stops it. When the size is not known, the bar moves without an end and
// the label tells the amount copied so far.
class FileProgress {
public:
    FileProgress(QWidget* parent, const QString& label, int showAfterMs = 500);
    ~FileProgress();
    FileProgress(const FileProgress&) = delete;
    FileProgress& operator=(const FileProgress&) = delete;

    // To pass to the copy: moves the bar, false once the user stopped it.
    Progress callback();

private:
    QProgressDialog dialog_;
    QString label_;
    QElapsedTimer started_;
};

}  // namespace vdm::conthist
