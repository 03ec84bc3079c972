#pragma once

#include "common/ui/ModuleWindow.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace vdm::db {
class Row;
}
namespace vdm::ui {
class FilterGrid;
}

namespace vdm::orgs {

struct OrgsWindows;

// "Загрузка данных организации": finds organisations by INN in the DaData
// service; the card takes the row accepted with "Загрузить".
class DaDataLoadWindow : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit DaDataLoadWindow(OrgsWindows& windows);

    bool Loaded = false;  // a row was accepted with "Загрузить"
    // How long a search waits for the service.
    int searchTimeoutMs = 10000;

    // The row "Загрузить" accepted (the grid's current row); nullptr when none.
    const db::Row* acceptedRow() const;

    QToolButton* searchButton;  // "Найти"
    QToolButton* loadButton;    // "Загрузить"
    QToolButton* closeButton;   // "Закрыть"
    QLineEdit* INNSTR;          // "Введите ИНН"
    ui::FilterGrid* grid;
    QPlainTextEdit* Memo1;  // the service's answer, shown when a search fails on it
    QLabel* filterHint;
    QLabel* serviceNote;

private:
    void FormShow() override;
    void search();
    void acceptCurrent();

    OrgsWindows& windows_;
    bool answered_ = false;  // the last search brought organisations
};

}  // namespace vdm::orgs
