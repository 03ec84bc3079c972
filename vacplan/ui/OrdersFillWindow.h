#pragma once

#include "common/db/Rows.h"
#include "common/ui/ModuleWindow.h"

#include <QDate>

class QToolButton;

namespace vdm {
struct RunContext;
}
namespace vdm::ui {
class DateField;
class FilterGrid;
}  // namespace vdm::ui

namespace vdm::vacplan {

// "Создание на основании приказов": lists the vacation orders of a period and
// turns them into rows of a schedule.
class OrdersFillWindow : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit OrdersFillWindow(RunContext& context);

    // Shows the window for schedule `scheduleId` (0 = none: orders are
    // listed but added nowhere) whose FOR_YEAR is `forYear`; the period
    // offered is its year when FOR_YEAR is one, else from the first day of
    // this year to today. True when rows were added.
    bool fill(int scheduleId, const QString& forYear);

protected:
    void prepareToShow() override;

private:
    void setPeriodFor(const QString& forYear);
    void refreshOrders();
    void fillSchedule();
    void periodEdited();
    void showOrders(db::Rows orders);

    RunContext& context_;
    int scheduleId_ = 0;
    // The period the listed orders belong to. The list is emptied as soon as
    // the period fields show another one, so that "Выбрать/Создать" only ever
    // adds the orders of the period shown.
    QDate listedFrom_;
    QDate listedTo_;

    ui::DateField* periodStartField_;  // "Период с "
    ui::DateField* periodEndField_;    // "по"
    QToolButton* chooseButton_;        // "Выбрать/Создать"
    QToolButton* refreshButton_;       // "Обновить"
    QToolButton* closeButton_;         // "Закрыть"
    ui::FilterGrid* ordersGrid_;
};

}  // namespace vdm::vacplan
