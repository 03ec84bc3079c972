#include "conthist/ui/FileProgress.h"

#include <QCoreApplication>
#include <QLocale>

namespace vdm::conthist {
namespace {

constexpr int kSteps = 1000;

}  // namespace

FileProgress::FileProgress(QWidget* parent, const QString& label, int showAfterMs) : dialog_(parent), label_(label) {
    dialog_.setObjectName(QStringLiteral("FileProgress"));
    dialog_.setWindowTitle(QStringLiteral("Ведомир"));
    dialog_.setLabelText(label);
    dialog_.setCancelButtonText(QStringLiteral("Прервать"));
    dialog_.setWindowModality(Qt::WindowModal);
    dialog_.setMinimumDuration(showAfterMs);
    dialog_.setAutoClose(false);
    dialog_.setAutoReset(false);
    dialog_.setRange(0, kSteps);
    started_.start();
}

FileProgress::~FileProgress() { dialog_.close(); }

Progress FileProgress::callback() {
    return [this](qint64 done, qint64 total) {
        if (total > 0 && done <= total) {
            if (dialog_.maximum() != kSteps) dialog_.setRange(0, kSteps);
            dialog_.setValue(static_cast<int>(done * kSteps / total));
        } else {
            // No end to measure against: a busy bar and the amount so far,
            // shown once the copy takes a while; "Прервать" is answered
            // while events are handled between segments.
            if (dialog_.maximum() != 0) dialog_.setRange(0, 0);
            dialog_.setLabelText(label_ + QLatin1Char('\n') + QLocale().formattedDataSize(done));
            if (!dialog_.isVisible() && !dialog_.wasCanceled() && started_.elapsed() >= dialog_.minimumDuration())
                dialog_.show();
            QCoreApplication::processEvents();
        }
        return !dialog_.wasCanceled();
    };
}

}  // namespace vdm::conthist
