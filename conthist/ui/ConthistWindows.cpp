/*
 * Builds the windows of one run and centres the secondary ones over the main one. The destructor
 * resets the pointers explicitly because members would otherwise be destroyed in reverse order of
 * declaration.
 */
#include "conthist/ui/ConthistWindows.h"

#include "common/ui/ReferencePicker.h"
#include "conthist/ui/ContactEditor.h"
#include "conthist/ui/ContactHistoryWindow.h"
#include "conthist/ui/HistoryFileWindow.h"

namespace vdm::conthist {

ConthistWindows::ConthistWindows() {
    main = std::make_unique<ContactHistoryWindow>(*this);
    editor = std::make_unique<ContactEditor>(*this);
    // Takes the connection from the main window, which therefore has to exist by now.
    referencePicker = std::make_unique<ui::ContactReferencePicker>(main->connection);
    fileWindow = std::make_unique<HistoryFileWindow>(*this);
    for (ui::ModuleWindow* w :
         std::initializer_list<ui::ModuleWindow*>{editor.get(), referencePicker.get(), fileWindow.get()}) {
        w->setCentreOver(main.get());
    }
}

ConthistWindows::~ConthistWindows() {
    main.reset();
    editor.reset();
    referencePicker.reset();
    fileWindow.reset();
}

}  // namespace vdm::conthist
