#include "vacplan/ui/OrdersFillWindow.h"

#include "common/db/DbError.h"
#include "common/frame/ErrorReporter.h"
#include "common/ui/DateField.h"
#include "common/ui/DateInput.h"
#include "common/ui/FilterGrid.h"
#include "common/ui/MessageWindow.h"
#include "vacplan/data/OrdersFill.h"
#include "vacplan/ui/ScheduleWorkspace.h"
#include "vacplan/ui/VacplanWindows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vdm::vacplan {
namespace {

constexpr int kFioColumn = 3;  // "ФИО", under which the footer counts the listed rows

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

OrdersFillWindow::OrdersFillWindow(VacplanWindows& windows)
    : ModuleWindow(QStringLiteral("SelectOtpusk"), QStringLiteral("Создание на основании приказов")),
      windows_(windows) {
    auto* bar = new QToolBar(this);
    chooseButton = ui::makeToolButton(bar, QStringLiteral("BtnLastRecord"), QStringLiteral("Выбрать/Создать"));
    refreshButton = ui::makeToolButton(bar, QStringLiteral("BtnRefresh"), QStringLiteral("Обновить"));
    closeButton = ui::makeToolButton(bar, QStringLiteral("BtnError"), QStringLiteral("Закрыть"));
    periodStartField = ui::named(new ui::DateField(this), "cxDateEdit1");
    periodEndField = ui::named(new ui::DateField(this), "cxDateEdit2");
    ordersGrid = ui::named(new ui::FilterGrid(this), "cxGrid1");
    ordersGrid->setColumns(orderColumns());
    ordersGrid->setWrapsText(true);
    ordersGrid->setColumnsHideable(true);
    ordersGrid->setFooterColumn(kFioColumn);

    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("Период с "), this));
    period->addWidget(periodStartField);
    period->addWidget(new QLabel(QStringLiteral("по"), this));
    period->addWidget(periodEndField);
    period->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addLayout(period);
    layout->addWidget(ordersGrid, 1);
    resize(1100, 600);

    connect(refreshButton, &QToolButton::clicked, this, guard([this] { refreshOrders(); }));
    connect(chooseButton, &QToolButton::clicked, this, guard([this] { fillSchedule(); }));
    connect(closeButton, &QToolButton::clicked, this, &QDialog::reject);
    for (ui::DateField* field : {periodStartField, periodEndField})
        connect(field, &QLineEdit::textChanged, this, [this] { periodEdited(); });
}

void OrdersFillWindow::setPeriodFor(const QString& forYear) {
    const QDate today = QDate::currentDate();
    bool isYear = false;
    const int year = forYear.trimmed().toInt(&isYear);
    // A monthly schedule names a month, not a year: the current year's
    // period is offered then.
    periodStartField->setDate(isYear ? QDate(year, 1, 1) : QDate(today.year(), 1, 1));
    periodEndField->setDate(isYear ? QDate(year, 12, 31) : today);
}

void OrdersFillWindow::refreshOrders() {
    auto blank = [](const ui::DateField* field) { return !field->hasDate() && !ui::holdsNoDate(*field); };
    if (blank(periodStartField) || blank(periodEndField)) {
        windows_.messageWindow->showMessage(QStringLiteral("Не задан период!"));
        return;
    }
    if (!ui::dateFieldsHoldDates(
            {{periodStartField, QStringLiteral("Период с")}, {periodEndField, QStringLiteral("по")}},
            [this](const QString& m) { windows_.messageWindow->showMessage(m); })) {
        showOrders(db::Rows());
        return;
    }
    const ScheduleWorkspace& main = *windows_.workspace;
    const QDate from = periodStartField->date();
    const QDate to = periodEndField->date();
    db::Rows orders = loadVacationOrders(windows_.workspace->db(), main.CurrentOrgID, from, to);
    listedFrom_ = from;
    listedTo_ = to;
    showOrders(std::move(orders));
}

void OrdersFillWindow::showOrders(db::Rows orders) {
    if (orders.empty()) listedFrom_ = listedTo_ = QDate();
    ordersGrid->setRows(std::move(orders));
    ordersGrid->setFooterText(QStringLiteral("ФИО: %1").arg(ordersGrid->rows().size()));
}

void OrdersFillWindow::periodEdited() {
    if (ordersGrid->rows().empty()) return;
    if (periodStartField->date() != listedFrom_ || periodEndField->date() != listedTo_) showOrders(db::Rows());
}

void OrdersFillWindow::fillSchedule() {
    // A view-only user changes no schedule (the button is locked for them too).
    if (ordersGrid->rows().empty() || ScheduleID == 0 || windows_.workspace->ViewOnly == 1) return;
    fillScheduleFromOrders(windows_.workspace->db(), ScheduleID, ordersGrid->rows());
    accept();
}

}  // namespace vdm::vacplan
