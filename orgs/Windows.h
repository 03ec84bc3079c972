#pragma once

#include <memory>

namespace vdm::ui {
class TQMes;
class TQDialog;
class TFindSelAgents;
class TSpravSelectForm;
}  // namespace vdm::ui

namespace vdm::orgs {

class TForm1;
class TForm2;
class TLoadAgent;

// The seven windows of one run of the organizations module, created in this
// order (the list window first: every other window works on its connection)
// and released in the same order.
struct Windows {
    Windows();
    ~Windows();
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TForm2> Form2;
    std::unique_ptr<ui::TQDialog> QDialog;
    std::unique_ptr<ui::TSpravSelectForm> SpravSelectForm;
    std::unique_ptr<ui::TFindSelAgents> FindSelAgents;
    std::unique_ptr<ui::TQMes> QMes;
    std::unique_ptr<TLoadAgent> LoadAgent;
};

}  // namespace vdm::orgs
