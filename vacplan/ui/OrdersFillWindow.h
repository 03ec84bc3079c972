#pragma once

#include "common/db/Rows.h"
#include "common/ui/ModuleWindow.h"

#include <QDate>

class QToolButton;

namespace vdm::ui {
class DateField;
class FilterGrid;
}  // namespace vdm::ui

namespace vdm::vacplan {

struct VacplanWindows;

// "Создание на основании приказов": lists the vacation orders of a period and
// turns them into rows of the current schedule.
class OrdersFillWindow : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit OrdersFillWindow(VacplanWindows& windows);

    int ScheduleID = 0;  // the schedule the rows go to; set by the caller
    // The period for a schedule: its year when FOR_YEAR is one, else from
    // the first day of this year to today.
    void setPeriodFor(const QString& forYear);

    ui::DateField* periodStartField;  // "Период с "
    ui::DateField* periodEndField;    // "по"
    QToolButton* chooseButton;        // "Выбрать/Создать"
    QToolButton* refreshButton;       // "Обновить"
    QToolButton* closeButton;         // "Закрыть"
    ui::FilterGrid* ordersGrid;

private:
    void refreshOrders();
    void fillSchedule();
    void periodEdited();
    void showOrders(db::Rows orders);

    // The period the listed orders belong to. The list is emptied as soon as
    // the period fields show another one, so that "Выбрать/Создать" only ever
    // adds the orders of the period shown.
    QDate listedFrom_;
    QDate listedTo_;

    VacplanWindows& windows_;
};

}  // namespace vdm::vacplan
