#pragma once

#include "ui/ModuleWindow.h"

class QToolButton;

namespace vdm::ui {
class DateField;
class FilterGrid;
}  // namespace vdm::ui

namespace vdm::vacplan {

struct Windows;

// "Создание на основании приказов": lists the vacation orders of a period and
// turns them into rows of the current schedule.
class TSelectOtpusk : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit TSelectOtpusk(Windows& windows);

    int ScheduleID = 0;  // the schedule the rows go to; set by the caller
    // The period for a schedule: its year when FOR_YEAR is one, else from
    // the first day of this year to today.
    void setPeriodFor(const QString& forYear);

    ui::DateField* cxDateEdit1;  // "Период с "
    ui::DateField* cxDateEdit2;  // "по"
    QToolButton* BtnLastRecord;  // "Выбрать/Создать"
    QToolButton* BtnRefresh;     // "Обновить"
    QToolButton* BtnError;       // "Закрыть"
    ui::FilterGrid* cxGrid1;

private:
    void BtnRefreshClick();
    void BtnLastRecordClick();

    Windows& windows_;
};

}  // namespace vdm::vacplan
