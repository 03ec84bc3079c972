#pragma once

#include <memory>

namespace vdm::ui {
class ContactReferencePicker;
}

namespace vdm::conthist {

class ContactHistoryWindow;
class ContactEditor;
class HistoryFileWindow;

// The four windows of one run of the module, created in this order (the
// main window first: the others work on its connection) and released in the
// same order. The module has no message window: its messages are plain
// message boxes.
struct ConthistWindows {
    ConthistWindows();
    ~ConthistWindows();
    ConthistWindows(const ConthistWindows&) = delete;
    ConthistWindows& operator=(const ConthistWindows&) = delete;

    std::unique_ptr<ContactHistoryWindow> main;
    std::unique_ptr<ContactEditor> editor;
    std::unique_ptr<ui::ContactReferencePicker> referencePicker;
    std::unique_ptr<HistoryFileWindow> fileWindow;
};

}  // namespace vdm::conthist
