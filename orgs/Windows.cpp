/*
 * Creates the windows of one run, connects them to each other and releases them in a fixed order.
 * Form1 comes first because the pickers take its connection and read their IDs from it through
 * callbacks.
 */
#include "Windows.h"

#include "TForm1.h"
#include "TForm2.h"
#include "TLoadAgent.h"
#include "ui/SpravPicker.h"
#include "ui/TFindSelAgents.h"
#include "ui/TQDialog.h"
#include "ui/TQMes.h"

namespace vdm::orgs {

Windows::Windows() {
    Form1 = std::make_unique<TForm1>(*this);
    Form2 = std::make_unique<TForm2>(*this);
    QDialog = std::make_unique<ui::TQDialog>(ui::TQDialog::Variant::KeepsLines);
    // The message window comes sixth, but the pickers only use it once shown.
    QMes = std::make_unique<ui::TQMes>();
    // The callback reads CurrentUserID when it is called, so an ID assigned to Form1 after
    // construction is still seen. QMes is dereferenced here, so it has to be created before both
    // pickers.
    SpravSelectForm = std::make_unique<ui::TSpravSelectForm>(Form1->connection, *QMes,
                                                             [this] { return Form1->CurrentUserID; });
    FindSelAgents = std::make_unique<ui::TFindSelAgents>(ui::TFindSelAgents::Variant::Organizations,
                                                         Form1->connection, *QMes,
                                                         [this] { return Form1->CurrentOrgID; });
    LoadAgent = std::make_unique<TLoadAgent>(*this);
    // Form1 is left out of this list, being the window the others are centred over.
    for (ui::ModuleWindow* w : std::initializer_list<ui::ModuleWindow*>{Form2.get(), QDialog.get(), SpravSelectForm.get(),
                                                                        FindSelAgents.get(), QMes.get(), LoadAgent.get()}) {
        w->setCentreOver(Form1.get());
    }
}

Windows::~Windows() {
    Form1.reset();
    Form2.reset();
    QDialog.reset();
    SpravSelectForm.reset();
    FindSelAgents.reset();
    QMes.reset();
    LoadAgent.reset();
}

}  // namespace vdm::orgs
