#pragma once

#include "ui/ModuleWindow.h"

#include <cstdint>

class QToolButton;

namespace vdm::orgs {

struct Windows;

// The organisation card "Организация".
class TForm2 : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit TForm2(Windows& windows);

    std::int32_t CardMode = 0;     // 11: a new organisation; 0: an existing one
    std::int32_t EditedOrgID = 0;  // 0 until a new organisation is saved

    QToolButton* RzToolButton3;  // "Сохранить"
    QToolButton* RzToolButton4;  // "Сохранить и закрыть"
    QToolButton* BtnImport;      // "Загрузить данные по ИНН"
    QToolButton* BitBtn2;        // "Закрыть"

private:
    Windows& windows_;
};

}  // namespace vdm::orgs
