/*
 * Repeats short writes from where the last one stopped, until all bytes are taken or a write makes
 * no progress.
 */
#include "common/files/WriteAll.h"

#include <cerrno>
#include <cstring>

namespace vdm::files {

bool writeAll(QIODevice& device, QByteArrayView bytes, QString* cause) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        // Cleared so that a value left by an earlier call can't be reported as this write's cause.
        errno = 0;
        const qint64 written = device.write(bytes.data() + done, bytes.size() - done);
        if (written <= 0) {
            const int systemError = errno;
            QString text = device.errorString();
            if ((text.isEmpty() || text == QStringLiteral("Unknown error")) && systemError != 0)
                text = QString::fromLocal8Bit(std::strerror(systemError));
            if (cause) *cause = text;
            return false;
        }
        done += written;
    }
    return true;
}

}  // namespace vdm::files
