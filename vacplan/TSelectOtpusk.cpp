/*
 * Lists the vacation orders of a chosen period and passes them to fillScheduleFromOrders for one
 * schedule. The caller sets ScheduleID and may preset the dates with setPeriodFor, which loads
 * nothing by itself. Refreshing reads the orders into the grid, and the create button then works
 * from those grid rows, not from the dates.
 */
#include "TSelectOtpusk.h"

#include "OrdersFill.h"
#include "TForm1.h"
#include "Windows.h"
#include "db/DbError.h"
#include "frame/ErrorReporter.h"
#include "ui/DateField.h"
#include "ui/FilterGrid.h"
#include "ui/TQMes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vdm::vacplan {
namespace {

// Column order here is the display order; each entry pairs a field name with its title, and the
// kind is given where the column holds dates or numbers.
QList<ui::FilterGrid::Column> orderColumns() {
    using Kind = ui::FilterGrid::Kind;
    return {{QString(), QStringLiteral("№")},
            {QStringLiteral("DOC_NUM"), QStringLiteral("Номер приказа")},
            {QStringLiteral("DOC_DATE"), QStringLiteral("Дата приказа"), Kind::Date},
            {QStringLiteral("FIO"), QStringLiteral("ФИО")},
            {QStringLiteral("NEW_DOLJN"), QStringLiteral("Должность")},
            {QStringLiteral("NEW_PODRAZD"), QStringLiteral("Подразделение")},
            {QStringLiteral("OTPUSK_WORK_START"), QStringLiteral("(А) период с"), Kind::Date},
            {QStringLiteral("OTPUSK_WORK_END"), QStringLiteral("(А) период по"), Kind::Date},
            {QStringLiteral("OTP_OSN_DAY"), QStringLiteral("(А) Кол. дней"), Kind::Number},
            {QStringLiteral("OTP_OSN_START"), QStringLiteral("(А) с"), Kind::Date},
            {QStringLiteral("OTP_OSN_END"), QStringLiteral("(А) по"), Kind::Date},
            {QStringLiteral("OTP_DOP_VID_TEXT"), QStringLiteral("(Б) Наименование")},
            {QStringLiteral("OTP_DOP_DAY"), QStringLiteral("(Б) Кол. дней"), Kind::Number},
            {QStringLiteral("OTP_DOP_START"), QStringLiteral("(Б) с"), Kind::Date},
            {QStringLiteral("OTP_DOP_END"), QStringLiteral("(Б) по"), Kind::Date},
            {QStringLiteral("OTP_ALL_DAY"), QStringLiteral("(В) Всего дней"), Kind::Number},
            {QStringLiteral("OTP_ALL_START"), QStringLiteral("(В) с"), Kind::Date},
            {QStringLiteral("OTP_ALL_END"), QStringLiteral("(В) по"), Kind::Date}};
}

}  // namespace

TSelectOtpusk::TSelectOtpusk(Windows& windows)
    : ModuleWindow(QStringLiteral("SelectOtpusk"), QStringLiteral("Создание на основании приказов")),
      windows_(windows) {
    auto* bar = new QToolBar(this);
    BtnLastRecord = ui::makeToolButton(bar, QStringLiteral("BtnLastRecord"), QStringLiteral("Выбрать/Создать"));
    BtnRefresh = ui::makeToolButton(bar, QStringLiteral("BtnRefresh"), QStringLiteral("Обновить"));
    BtnError = ui::makeToolButton(bar, QStringLiteral("BtnError"), QStringLiteral("Закрыть"));
    cxDateEdit1 = ui::named(new ui::DateField(this), "cxDateEdit1");
    cxDateEdit2 = ui::named(new ui::DateField(this), "cxDateEdit2");
    cxGrid1 = ui::named(new ui::FilterGrid(this), "cxGrid1");
    cxGrid1->setColumns(orderColumns());

    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("Период с "), this));
    period->addWidget(cxDateEdit1);
    period->addWidget(new QLabel(QStringLiteral("по"), this));
    period->addWidget(cxDateEdit2);
    period->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addLayout(period);
    layout->addWidget(cxGrid1, 1);
    resize(1100, 600);

    // Both handlers that reach the database run through guard, while closing is a plain reject().
    connect(BtnRefresh, &QToolButton::clicked, this, guard([this] { BtnRefreshClick(); }));
    connect(BtnLastRecord, &QToolButton::clicked, this, guard([this] { BtnLastRecordClick(); }));
    connect(BtnError, &QToolButton::clicked, this, &QDialog::reject);
}

// With " 2024 " the fields become 01.01.2024 and 31.12.2024. With a month name the number
// conversion fails, so on 10 May 2025 they become 01.01.2025 and 10.05.2025.
void TSelectOtpusk::setPeriodFor(const QString& forYear) {
    const QDate today = QDate::currentDate();
    bool isYear = false;
    const int year = forYear.trimmed().toInt(&isYear);
    // A monthly schedule names a month, not a year: the current year's
    // period is offered then.
    cxDateEdit1->setDate(isYear ? QDate(year, 1, 1) : QDate(today.year(), 1, 1));
    cxDateEdit2->setDate(isYear ? QDate(year, 12, 31) : today);
}

void TSelectOtpusk::BtnRefreshClick() {
    // Both ends are required; if either is missing, the grid keeps the rows it had.
    if (!cxDateEdit1->hasDate() || !cxDateEdit2->hasDate()) {
        windows_.QMes->showMessage(QStringLiteral("Не задан период!"));
        return;
    }
    const TForm1& main = *windows_.Form1;
    cxGrid1->setRows(
        loadVacationOrders(windows_.Form1->db(), main.CurrentOrgID, cxDateEdit1->date(), cxDateEdit2->date()));
    // This is the number of order rows, so a person with two orders in the period counts twice.
    cxGrid1->setFooterText(QStringLiteral("ФИО: %1").arg(cxGrid1->rows().size()));
}

void TSelectOtpusk::BtnLastRecordClick() {
    // Without loaded orders or without a target schedule (0) the click does nothing and the window
    // stays open.
    if (cxGrid1->rows().empty() || ScheduleID == 0) return;
    // The grid's rows are passed together, without asking for a selected row. If the dates were
    // edited after the last refresh, the rows of the earlier period are still the ones used.
    fillScheduleFromOrders(windows_.Form1->db(), ScheduleID, cxGrid1->rows());
    // The accepted result comes after the fill, so a fill that throws doesn't end the dialog as
    // accepted.
    accept();
}

}  // namespace vdm::vacplan
