/*
 * Creates the windows of one run, ties them together and takes them down in a fixed order. The
 * windows reach each other through the shared Windows object, so a constructor may use only the
 * members created before it.
 */
#include "Windows.h"

#include "TAddManySotr.h"
#include "TAddUnoSotr.h"
#include "TCheckGraf.h"
#include "TCreateOrEditGraf.h"
#include "TEditOtp.h"
#include "TForm1.h"
#include "TFormImportExcel.h"
#include "TFormSelect.h"
#include "TSelectOtpusk.h"
#include "ui/TFindSelAgents.h"
#include "ui/TQDialog.h"
#include "ui/TQMes.h"

namespace vdm::vacplan {

Windows::Windows() {
    QMes = std::make_unique<ui::TQMes>();
    Form1 = std::make_unique<TForm1>(*this);
    CreateOrEditGraf = std::make_unique<TCreateOrEditGraf>(*this);
    AddUnoSotr = std::make_unique<TAddUnoSotr>(*this);
    // Dereferences both Form1 and QMes, so neither may be created after this point.
    FindSelAgents = std::make_unique<ui::TFindSelAgents>(ui::TFindSelAgents::Variant::VacationSchedule,
                                                         Form1->connection, *QMes);
    EditOtp = std::make_unique<TEditOtp>(*this);
    AddManySotr = std::make_unique<TAddManySotr>(*this);
    CheckGraf = std::make_unique<TCheckGraf>(*this);
    FormSelect = std::make_unique<TFormSelect>(*this);
    FormImportExcel = std::make_unique<TFormImportExcel>(*this);
    // The lambda looks Form1 up when help is requested, so it may run only while the main window
    // exists.
    QDialog = std::make_unique<ui::TQDialog>(ui::TQDialog::Variant::ClearsLines,
                                             [this](const QString& topic) { Form1->ShowHelpTopic(topic); });
    SelectOtpusk = std::make_unique<TSelectOtpusk>(*this);
    // Form1 is left out of the list because it is the window the others are centred over.
    for (ui::ModuleWindow* w : std::initializer_list<ui::ModuleWindow*>{
             QMes.get(), CreateOrEditGraf.get(), AddUnoSotr.get(), FindSelAgents.get(), EditOtp.get(),
             AddManySotr.get(), CheckGraf.get(), FormSelect.get(), FormImportExcel.get(), QDialog.get(),
             SelectOtpusk.get()}) {
        w->setCentreOver(Form1.get());
    }
}

Windows::~Windows() {
    // The main window first (it closes the connection), then the others.
    Form1.reset();
    QMes.reset();
    CreateOrEditGraf.reset();
    AddUnoSotr.reset();
    FindSelAgents.reset();
    EditOtp.reset();
    AddManySotr.reset();
    CheckGraf.reset();
    FormSelect.reset();
    FormImportExcel.reset();
    QDialog.reset();
    SelectOtpusk.reset();
}

}  // namespace vdm::vacplan
