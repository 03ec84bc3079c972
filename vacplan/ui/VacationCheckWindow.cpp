#include "vacplan/ui/VacationCheckWindow.h"

#include "common/frame/ErrorReporter.h"
#include "common/ui/MessageWindow.h"
#include "vacplan/data/VacationCheck.h"
#include "vacplan/ui/ScheduleWorkspace.h"
#include "vacplan/ui/VacplanWindows.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vdm::vacplan {

VacationCheckWindow::VacationCheckWindow(VacplanWindows& windows)
    : ModuleWindow(QStringLiteral("CheckGraf"),
                   QStringLiteral("Проверка на одновременный отпуск всех сотрудников отдела")),
      windows_(windows) {
    reportEdit = ui::named(new QPlainTextEdit(this), "cxRichEdit1");
    reportEdit->setReadOnly(true);
    reportEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    copyButton = ui::makeButton(this, QStringLiteral("cxButton2"), QStringLiteral("Скопировать текст"));
    closeButton = ui::makeButton(this, QStringLiteral("cxButton1"), QStringLiteral("Закрыть"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(reportEdit, 1);
    layout->addLayout(ui::buttonRow({copyButton, closeButton}));
    resize(720, 520);
    connect(copyButton, &QPushButton::clicked, this, guard([this] { copyReport(); }));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

void VacationCheckWindow::FormShow() {
    reportEdit->clear();
    ScheduleWorkspace& main = *windows_.workspace;
    VacationCheckReport report = checkSimultaneousVacations(main.db(), main.CurrentOrgID, CheckScheduleID);
    if (!report.error.isEmpty()) {
        // What was checked stays in view, followed by the reason it stopped.
        report.lines << QStringLiteral("Проверка прервана из-за ошибки базы данных:") << report.error;
        logError(report.error);
    }
    reportEdit->setPlainText(report.lines.join(QLatin1Char('\n')));
}

void VacationCheckWindow::copyReport() {
    reportEdit->setFocus();
    reportEdit->selectAll();
    QGuiApplication::clipboard()->setText(reportEdit->toPlainText());
    windows_.messageWindow->showMessage(QStringLiteral("Текст скопирован!"));
}

}  // namespace vdm::vacplan
