#pragma once

#include "common/db/BlobStream.h"

#include <QProgressDialog>

namespace vdm::conthist {

// The progress of a file going into or out of the database: a window that
// appears when the copy takes a while, with a button that stops it.
class FileProgress {
public:
    FileProgress(QWidget* parent, const QString& label);
    ~FileProgress();
    FileProgress(const FileProgress&) = delete;
    FileProgress& operator=(const FileProgress&) = delete;

    // To pass to the copy: moves the bar, false once the user stopped it.
    db::BlobProgress callback();

private:
    QProgressDialog dialog_;
};

}  // namespace vdm::conthist
