#pragma once

#include <memory>

namespace vdm::ui {
class TQMes;
class TQDialog;
class TFindSelAgents;
}  // namespace vdm::ui

namespace vdm::vacplan {

class TForm1;
class TCreateOrEditGraf;
class TAddUnoSotr;
class TEditOtp;
class TAddManySotr;
class TCheckGraf;
class TFormSelect;
class TFormImportExcel;
class TSelectOtpusk;

// The twelve windows of one run of the module, created in this order (the
// message window first, since the main window's create step may need it;
// the main window before every window that works on its connection) and
// released main window first, then the others in the order of creation.
struct Windows {
    Windows();
    ~Windows();
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    std::unique_ptr<ui::TQMes> QMes;
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TCreateOrEditGraf> CreateOrEditGraf;
    std::unique_ptr<TAddUnoSotr> AddUnoSotr;
    std::unique_ptr<ui::TFindSelAgents> FindSelAgents;
    std::unique_ptr<TEditOtp> EditOtp;
    std::unique_ptr<TAddManySotr> AddManySotr;
    std::unique_ptr<TCheckGraf> CheckGraf;
    std::unique_ptr<TFormSelect> FormSelect;
    std::unique_ptr<TFormImportExcel> FormImportExcel;
    std::unique_ptr<ui::TQDialog> QDialog;
    std::unique_ptr<TSelectOtpusk> SelectOtpusk;
};

}  // namespace vdm::vacplan
