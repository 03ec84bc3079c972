#include "conthist/ui/FileProgress.h"

namespace vdm::conthist {
namespace {

constexpr int kSteps = 1000;

}  // namespace

FileProgress::FileProgress(QWidget* parent, const QString& label) : dialog_(parent) {
    dialog_.setObjectName(QStringLiteral("FileProgress"));
    dialog_.setWindowTitle(QStringLiteral("Ведомир"));
    dialog_.setLabelText(label);
    dialog_.setCancelButtonText(QStringLiteral("Прервать"));
    dialog_.setWindowModality(Qt::WindowModal);
    dialog_.setMinimumDuration(500);
    dialog_.setAutoClose(false);
    dialog_.setAutoReset(false);
    dialog_.setRange(0, kSteps);
}

FileProgress::~FileProgress() { dialog_.close(); }

db::BlobProgress FileProgress::callback() {
    return [this](qint64 done, qint64 total) {
        if (total > 0) dialog_.setValue(static_cast<int>(std::min<qint64>(kSteps, done * kSteps / total)));
        return !dialog_.wasCanceled();
    };
}

}  // namespace vdm::conthist
