/*
 * Lists the vacation orders of a period in a grid and hands the listed rows over to be written
 * into one schedule. fill() stores the schedule and offers a period, then the user loads orders
 * with refreshOrders() and adds them with fillSchedule(), which closes the window as accepted.
 * Every change of the list goes through showOrders(), so the grid, its footer count and the
 * remembered period listedFrom_/listedTo_ move together. Editing either date field runs
 * periodEdited(), which drops a list that no longer matches the fields.
 */
#include "vacplan/ui/OrdersFillWindow.h"

#include "common/db/DbError.h"
#include "common/frame/ErrorReporter.h"
#include "common/frame/RunContext.h"
#include "common/ui/DateField.h"
#include "common/ui/DateInput.h"
#include "common/ui/FilterGrid.h"
#include "vacplan/data/OrdersFill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vdm::vacplan {
namespace {

// An index into orderColumns(), counted from 0: "№" is 0, DOC_NUM 1, DOC_DATE 2 and FIO 3. It must
// be changed along with the list when a column is put in before "ФИО".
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

OrdersFillWindow::OrdersFillWindow(RunContext& context)
    : ModuleWindow(QStringLiteral("SelectOtpusk"), QStringLiteral("Создание на основании приказов")),
      context_(context) {
    auto* bar = new QToolBar(this);
    chooseButton_ = ui::makeToolButton(bar, QStringLiteral("BtnLastRecord"), QStringLiteral("Выбрать/Создать"));
    refreshButton_ = ui::makeToolButton(bar, QStringLiteral("BtnRefresh"), QStringLiteral("Обновить"));
    closeButton_ = ui::makeToolButton(bar, QStringLiteral("BtnError"), QStringLiteral("Закрыть"));
    periodStartField_ = ui::named(new ui::DateField(this), "cxDateEdit1");
    periodEndField_ = ui::named(new ui::DateField(this), "cxDateEdit2");
    ordersGrid_ = ui::named(new ui::FilterGrid(this), "cxGrid1");
    ordersGrid_->setColumns(orderColumns());
    ordersGrid_->setWrapsText(true);
    ordersGrid_->setColumnsHideable(true);
    ordersGrid_->setFooterColumn(kFioColumn);

    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("Период с "), this));
    period->addWidget(periodStartField_);
    period->addWidget(new QLabel(QStringLiteral("по"), this));
    period->addWidget(periodEndField_);
    period->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addLayout(period);
    layout->addWidget(ordersGrid_, 1);
    resize(1100, 600);

    connect(refreshButton_, &QToolButton::clicked, this, guard([this] { refreshOrders(); }));
    connect(chooseButton_, &QToolButton::clicked, this, guard([this] { fillSchedule(); }));
    connect(closeButton_, &QToolButton::clicked, this, &QDialog::reject);
    // Connected after the grid is made, since periodEdited() reads its rows. textChanged, unlike
    // textEdited, also reports text set by code, so a period put in by setPeriodFor() is checked
    // against the list too.
    for (ui::DateField* field : {periodStartField_, periodEndField_})
        connect(field, &QLineEdit::textChanged, this, [this] { periodEdited(); });
}

bool OrdersFillWindow::fill(int scheduleId, const QString& forYear) {
    scheduleId_ = scheduleId;
    setPeriodFor(forYear);
    return showModal() == QDialog::Accepted;
}

void OrdersFillWindow::prepareToShow() {
    // The orders are still listed for a user who may only look, but added nowhere.
    if (context_.viewOnly) chooseButton_->setEnabled(false);
}

void OrdersFillWindow::setPeriodFor(const QString& forYear) {
    const QDate today = QDate::currentDate();
    bool isYear = false;
    // "2026" gives 01.01.2026 to 31.12.2026. A month's name fails toInt(), so isYear stays false
    // and the period runs from 1 January of the current year to today.
    const int year = forYear.trimmed().toInt(&isYear);
    // A monthly schedule names a month, not a year: the current year's
    // period is offered then.
    periodStartField_->setDate(isYear ? QDate(year, 1, 1) : QDate(today.year(), 1, 1));
    periodEndField_->setDate(isYear ? QDate(year, 12, 31) : today);
}

void OrdersFillWindow::refreshOrders() {
    // Blank means neither a date nor unreadable text. The two cases are told apart because they
    // get different messages: an empty field is reported here, while typed text that is no date is
    // named by the check below, which also moves the focus to it.
    auto blank = [](const ui::DateField* field) { return !field->hasDate() && !ui::holdsNoDate(*field); };
    if (blank(periodStartField_) || blank(periodEndField_)) {
        context_.tell(QStringLiteral("Не задан период!"));
        return;
    }
    if (!ui::dateFieldsHoldDates(
            {{periodStartField_, QStringLiteral("Период с")}, {periodEndField_, QStringLiteral("по")}},
            [this](const QString& m) { context_.tell(m); })) {
        // Orders listed earlier belong to no period the fields can name now, so they are dropped
        // and can't be added.
        showOrders(db::Rows());
        return;
    }
    const QDate from = periodStartField_->date();
    const QDate to = periodEndField_->date();
    // The orders are loaded before the remembered period is changed: if the load throws, the old
    // list stays together with the old listedFrom_ and listedTo_.
    db::Rows orders = loadVacationOrders(context_.db(), context_.organisationId, from, to);
    listedFrom_ = from;
    listedTo_ = to;
    showOrders(std::move(orders));
}

void OrdersFillWindow::showOrders(db::Rows orders) {
    // An empty list belongs to no period. This also undoes the dates refreshOrders() has just set
    // when the period turned out to hold no orders.
    if (orders.empty()) listedFrom_ = listedTo_ = QDate();
    ordersGrid_->setRows(std::move(orders));
    ordersGrid_->setFooterText(QStringLiteral("ФИО: %1").arg(ordersGrid_->rows().size()));
}

void OrdersFillWindow::periodEdited() {
    if (ordersGrid_->rows().empty()) return;
    // With orders listed for 01.01.2026 to 31.12.2026, changing the end to 30.06.2026 empties the
    // grid at once, and the user has to refresh before adding anything.
    if (periodStartField_->date() != listedFrom_ || periodEndField_->date() != listedTo_) showOrders(db::Rows());
}

void OrdersFillWindow::fillSchedule() {
    // A view-only user changes no schedule (the button is locked for them too).
    if (ordersGrid_->rows().empty() || scheduleId_ == 0 || context_.viewOnly) return;
    // The grid's rows are passed as a whole, not just a selected one. accept() is reached only
    // when this call didn't throw, so fill() returns true only after the rows were handed over;
    // after an error the window stays open with its list.
    fillScheduleFromOrders(context_.db(), scheduleId_, ordersGrid_->rows());
    accept();
}

}  // namespace vdm::vacplan
