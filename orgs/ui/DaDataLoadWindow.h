#pragma once

#include "common/db/Rows.h"
#include "common/ui/ModuleWindow.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace vdm {
struct RunContext;
}
namespace vdm::ui {
class FilterGrid;
}

namespace vdm::orgs {

struct ApiKeys;

// "Загрузка данных организации": finds organisations by INN in the DaData
// service; the card takes the row accepted with "Загрузить".
class DaDataLoadWindow : public ui::ModuleWindow {
    Q_OBJECT
public:
    // `apiKeys`: the service's address and key as the list last read them.
    DaDataLoadWindow(RunContext& context, const ApiKeys& apiKeys);

    // Opens with `inn` to search for and waits: the row accepted with
    // "Загрузить"; none when the window closed otherwise. The rows of the
    // last search stay for the next opening.
    std::optional<db::Row> load(const QString& inn);

    // How long a search waits for the service.
    int searchTimeoutMs = 10000;

private:
    void prepareToShow() override;
    void search();
    void acceptCurrent();

    RunContext& context_;
    const ApiKeys& apiKeys_;
    bool answered_ = false;  // the last search brought organisations
    bool accepted_ = false;  // a row was accepted with "Загрузить"

    QToolButton* searchButton_;  // "Найти"
    QToolButton* loadButton_;    // "Загрузить"
    QToolButton* closeButton_;   // "Закрыть"
    QLineEdit* innEdit_;         // "Введите ИНН"
    ui::FilterGrid* grid_;
    QPlainTextEdit* answerEdit_;  // the service's answer, shown when a search fails on it
    QLabel* filterHint_;
    QLabel* serviceNote_;
};

}  // namespace vdm::orgs
