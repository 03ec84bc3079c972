/*
 * Runs the checks of one schedule for simultaneous leave and shows the result as read-only text in
 * a modal window. check() stores the schedule id and opens the window; prepareToShow() then puts
 * the limit kept in options.ini into the controls and fills the report. The check button saves the
 * limit and runs the report again. limit() and showLimit() translate between the controls and a
 * DepartmentLimit, and runCheck() takes the limit from the controls, not from the file.
 */
#include "vacplan/ui/VacationCheckWindow.h"

#include "common/core/Error.h"
#include "common/frame/ErrorReporter.h"
#include "common/frame/HostFolder.h"
#include "common/frame/RunContext.h"
#include "vacplan/data/CheckLimitSetting.h"
#include "vacplan/data/VacationCheck.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vdm::vacplan {

VacationCheckWindow::VacationCheckWindow(RunContext& context)
    : ModuleWindow(QStringLiteral("CheckGraf"),
                   QStringLiteral("Проверка на одновременный отпуск всех сотрудников отдела")),
      context_(context) {
    limitBox_ = ui::named(new QCheckBox(QStringLiteral("Ограничение по подразделению"), this), "LimitCheckBox");
    limitValue_ = ui::named(new QSpinBox(this), "LimitValueSpin");
    limitValue_->setRange(0, 99999);
    // showLimit() leaves the number alone when no limit is stored, so 1 is what the user finds on
    // first ticking the box.
    limitValue_->setValue(1);
    limitUnit_ = ui::named(new QComboBox(this), "LimitUnitCombo");
    // The item data carries the enum value that limit() casts back and showLimit() searches for,
    // so the captions and their order can change freely.
    limitUnit_->addItem(QStringLiteral("чел."), static_cast<int>(DepartmentLimit::Kind::People));
    limitUnit_->addItem(QStringLiteral("%"), static_cast<int>(DepartmentLimit::Kind::Percent));
    checkButton_ = ui::makeButton(this, QStringLiteral("CheckLimitButton"), QStringLiteral("Проверить"));
    reportEdit_ = ui::named(new QPlainTextEdit(this), "cxRichEdit1");
    reportEdit_->setReadOnly(true);
    reportEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    copyButton_ = ui::makeButton(this, QStringLiteral("cxButton2"), QStringLiteral("Скопировать текст"));
    closeButton_ = ui::makeButton(this, QStringLiteral("cxButton1"), QStringLiteral("Закрыть"));
    auto* limitRow = new QHBoxLayout;
    limitRow->addWidget(limitBox_);
    limitRow->addWidget(limitValue_);
    limitRow->addWidget(limitUnit_);
    limitRow->addStretch(1);
    limitRow->addWidget(checkButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(limitRow);
    layout->addWidget(reportEdit_, 1);
    layout->addLayout(ui::buttonRow({copyButton_, closeButton_}));
    resize(720, 520);
    connect(limitBox_, &QCheckBox::toggled, this, [this](bool on) {
        limitValue_->setEnabled(on);
        limitUnit_->setEnabled(on);
    });
    // Connected after the items are added, so selecting the first one does not run the handler.
    // The range set above already suits it, as it counts people.
    connect(limitUnit_, &QComboBox::currentIndexChanged, this, [this] { limitUnitChanged(); });
    connect(checkButton_, &QPushButton::clicked, this, guard([this] { checkAgain(); }));
    connect(copyButton_, &QPushButton::clicked, this, guard([this] { copyReport(); }));
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void VacationCheckWindow::check(int scheduleId) {
    // Stored before the window opens, because the first report is made while it is being prepared.
    scheduleId_ = scheduleId;
    showModal();
}

void VacationCheckWindow::prepareToShow() {
    // The controls are filled first, since runCheck() reads the limit from them.
    showLimit(loadCheckLimit(hostFile(QStringLiteral("options.ini"))));
    runCheck();
}

void VacationCheckWindow::checkAgain() {
    try {
        // A failed save only costs the remembered limit: the user is told, and the check below
        // still uses what the controls hold.
        saveCheckLimit(hostFile(QStringLiteral("options.ini")), limit());
    } catch (const Error& notSaved) {
        context_.tell(notSaved.message() + QStringLiteral(". Ограничение не запомнено; проверка выполняется."));
    }
    runCheck();
}

void VacationCheckWindow::runCheck() {
    reportEdit_->clear();
    VacationCheckReport report = checkSimultaneousVacations(context_.db(), context_.organisationId, scheduleId_);
    if (report.error.isEmpty() && limit().isSet()) {
        // Needs a non-empty list, so a report without an error must hold at least its closing
        // line. With lines A, B, closing and a limit line L, the result is A, B, L, closing.
        const QString closing = report.lines.takeLast();  // the limit's lines go before it
        try {
            // If this query throws, nothing has been appended yet. A and B stay, and the closing
            // line is left out because the check did not finish.
            report.lines << departmentLimitReport(context_.db(), context_.organisationId, scheduleId_, limit())
                         << closing;
        } catch (const db::DbError& e) {
            report.error = e.message();
        }
    }
    if (!report.error.isEmpty()) {
        // What was checked stays in view, followed by the reason it stopped.
        report.lines << QStringLiteral("Проверка прервана из-за ошибки базы данных:") << report.error;
        logError(report.error);
    }
    reportEdit_->setPlainText(report.lines.join(QLatin1Char('\n')));
}

// An unticked box gives the default DepartmentLimit, which stands for no limit. Ticked with 50 and
// "%", it gives {Percent, 50}.
DepartmentLimit VacationCheckWindow::limit() const {
    if (!limitBox_->isChecked()) return {};
    return {static_cast<DepartmentLimit::Kind>(limitUnit_->currentData().toInt()), limitValue_->value()};
}

void VacationCheckWindow::showLimit(const DepartmentLimit& limit) {
    limitBox_->setChecked(limit.isSet());
    // Set here as well as in the toggled handler, because setChecked() emits nothing when the box
    // already has that state, as on first showing without a limit.
    limitValue_->setEnabled(limit.isSet());
    limitUnit_->setEnabled(limit.isSet());
    if (!limit.isSet()) return;
    // The unit goes before the value, because changing it moves the maximum. Going from percent to
    // 250 people the other way round would cut 250 to 100.
    limitUnit_->setCurrentIndex(limitUnit_->findData(static_cast<int>(limit.kind)));
    limitValue_->setValue(limit.value);
}

void VacationCheckWindow::limitUnitChanged() {
    const bool percent = limitUnit_->currentData().toInt() == static_cast<int>(DepartmentLimit::Kind::Percent);
    // Lowering the maximum also cuts the current value: 250 people becomes 100 on switching to
    // percent, and stays 100 on switching back.
    limitValue_->setMaximum(percent ? 100 : 99999);
}

void VacationCheckWindow::copyReport() {
    reportEdit_->setFocus();
    reportEdit_->selectAll();
    // Takes the whole report from the widget. The selection above only shows the user what was
    // copied.
    QGuiApplication::clipboard()->setText(reportEdit_->toPlainText());
    context_.tell(QStringLiteral("Текст скопирован!"));
}

}  // namespace vdm::vacplan
