#include "vacplan/ui/VacationCheckWindow.h"

#include "common/frame/ErrorReporter.h"
#include "common/frame/RunContext.h"
#include "vacplan/data/VacationCheck.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vdm::vacplan {

VacationCheckWindow::VacationCheckWindow(RunContext& context)
    : ModuleWindow(QStringLiteral("CheckGraf"),
                   QStringLiteral("Проверка на одновременный отпуск всех сотрудников отдела")),
      context_(context) {
    reportEdit_ = ui::named(new QPlainTextEdit(this), "cxRichEdit1");
    reportEdit_->setReadOnly(true);
    reportEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    copyButton_ = ui::makeButton(this, QStringLiteral("cxButton2"), QStringLiteral("Скопировать текст"));
    closeButton_ = ui::makeButton(this, QStringLiteral("cxButton1"), QStringLiteral("Закрыть"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(reportEdit_, 1);
    layout->addLayout(ui::buttonRow({copyButton_, closeButton_}));
    resize(720, 520);
    connect(copyButton_, &QPushButton::clicked, this, guard([this] { copyReport(); }));
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void VacationCheckWindow::check(int scheduleId) {
    scheduleId_ = scheduleId;
    showModal();
}

void VacationCheckWindow::prepareToShow() {
    reportEdit_->clear();
    VacationCheckReport report = checkSimultaneousVacations(context_.db(), context_.organisationId, scheduleId_);
    if (!report.error.isEmpty()) {
        // What was checked stays in view, followed by the reason it stopped.
        report.lines << QStringLiteral("Проверка прервана из-за ошибки базы данных:") << report.error;
        logError(report.error);
    }
    reportEdit_->setPlainText(report.lines.join(QLatin1Char('\n')));
}

void VacationCheckWindow::copyReport() {
    reportEdit_->setFocus();
    reportEdit_->selectAll();
    QGuiApplication::clipboard()->setText(reportEdit_->toPlainText());
    context_.tell(QStringLiteral("Текст скопирован!"));
}

}  // namespace vdm::vacplan
