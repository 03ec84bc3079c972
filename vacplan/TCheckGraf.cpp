/*
 * Shows the result of the check for simultaneous vacations as read-only text that can be copied.
 * The check runs anew each time the dialog is shown, for the main form's current organisation and
 * the schedule in CheckScheduleID, which must be set before that.
 */
#include "TCheckGraf.h"

#include "TForm1.h"
#include "VacationCheck.h"
#include "Windows.h"
#include "frame/ErrorReporter.h"
#include "ui/TQMes.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vdm::vacplan {

TCheckGraf::TCheckGraf(Windows& windows)
    : ModuleWindow(QStringLiteral("CheckGraf"),
                   QStringLiteral("Проверка на одновременный отпуск всех сотрудников отдела")),
      windows_(windows) {
    cxRichEdit1 = ui::named(new QPlainTextEdit(this), "cxRichEdit1");
    cxRichEdit1->setReadOnly(true);
    cxRichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cxButton2 = ui::makeButton(this, QStringLiteral("cxButton2"), QStringLiteral("Скопировать текст"));
    cxButton1 = ui::makeButton(this, QStringLiteral("cxButton1"), QStringLiteral("Закрыть"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxRichEdit1, 1);
    layout->addLayout(ui::buttonRow({cxButton2, cxButton1}));
    resize(720, 520);
    connect(cxButton2, &QPushButton::clicked, this, guard([this] { cxButton2Click(); }));
    connect(cxButton1, &QPushButton::clicked, this, &QDialog::reject);
}

void TCheckGraf::FormShow() {
    // Emptied before the check runs, so that a failing check does not leave the report of another
    // schedule on display.
    cxRichEdit1->clear();
    TForm1& main = *windows_.Form1;
    cxRichEdit1->setPlainText(checkSimultaneousVacations(main.db(), main.CurrentOrgID, CheckScheduleID)
                                  .join(QLatin1Char('\n')));
}

void TCheckGraf::cxButton2Click() {
    cxRichEdit1->setFocus();
    // The selection only shows the user what was taken; the clipboard gets the whole text from
    // toPlainText(), whatever is selected.
    cxRichEdit1->selectAll();
    QGuiApplication::clipboard()->setText(cxRichEdit1->toPlainText());
    windows_.QMes->showMessage(QStringLiteral("Текст скопирован!"));
}

}  // namespace vdm::vacplan
