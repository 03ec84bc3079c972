#pragma once

#include <QString>

namespace vdm {

// A yes/no question to the user: the window's title and up to three lines
// (the third one is shown as a warning).
struct Question {
    QString title;
    QString line1;
    QString line2;
    QString line3;
};

}  // namespace vdm
