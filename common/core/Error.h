#pragma once

#include <QString>

#include <exception>
#include <string>
#include <utility>

namespace vdm {

// The one base of this system's errors: a message for the user, in the
// user's words, and a detail for whoever reads further (the engine's own
// text, the system's cause); empty when the message is all there is. what()
// is the message, so the error reporter shows every error the same way.
class Error : public std::exception {
public:
    explicit Error(QString message, QString detail = {})
        : message_(std::move(message)), detail_(std::move(detail)), utf8_(message_.toStdString()) {}

    const QString& message() const { return message_; }
    const QString& detail() const { return detail_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    QString detail_;
    std::string utf8_;
};

}  // namespace vdm
