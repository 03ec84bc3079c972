#pragma once

#include <QString>

#include <stdexcept>

namespace vdm::print {

// A document that cannot be made, with the clerk's message naming why (the
// schedule, employee or form that does not exist, the file not written).
class DocumentError : public std::runtime_error {
public:
    explicit DocumentError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

}  // namespace vdm::print
