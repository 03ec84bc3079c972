#include "vacplan/ui/ScheduleImportWindow.h"
#include "common/core/Progress.h"

#include "common/db/DbError.h"
#include "common/frame/ErrorReporter.h"
#include "common/frame/HostFolder.h"
#include "common/handover/HandOverFolder.h"
#include "common/handover/RecordsetXml.h"
#include "common/ui/FilterGrid.h"
#include "common/ui/MessageWindow.h"
#include "common/ui/QuestionWindow.h"
#include "vacplan/data/ScheduleImport.h"
#include "vacplan/ui/ScheduleWorkspace.h"
#include "vacplan/ui/VacplanWindows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QProgressDialog>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vdm::vacplan {
namespace {

const QString kToolName = QStringLiteral("VDMImportExcel");
const QString kNothingLoaded = QStringLiteral("Данные не загружены: ничего из них не записано в график.\n");

// The grid shows every column but the two keys of the position and the employee.
QList<ui::FilterGrid::Column> sheetColumns() {
    QList<ui::FilterGrid::Column> columns;
    for (const ImportColumn& column : importColumns()) {
        if (column.rowColumn == QStringLiteral("ID")) continue;
        columns.append(
            {column.sheetName, column.sheetName, ui::FilterGrid::Kind::Text, column.kind != ImportColumn::Kind::Key});
    }
    return columns;
}

// The columns, as the grid fitted them to their contents, scaled to share
// the grid's width.
void fitColumnsToWidth(QTableView& view) {
    QHeaderView& header = *view.horizontalHeader();
    int total = 0;
    for (int c = 0; c < header.count(); ++c) total += header.isSectionHidden(c) ? 0 : header.sectionSize(c);
    const int width = view.viewport()->width();
    if (total <= 0 || width <= 0) return;
    for (int c = 0; c < header.count(); ++c) {
        if (!header.isSectionHidden(c)) header.resizeSection(c, std::max(24, header.sectionSize(c) * width / total));
    }
}

// Thrown from the progress of a load the user stops.

}  // namespace

ScheduleImportWindow::ScheduleImportWindow(VacplanWindows& windows)
    : ModuleWindow(QStringLiteral("FormImportExcel"), QStringLiteral("Импорт данных из MS Excel")),
      programFolder(hostFolder()),
      windows_(windows) {
    auto* bar = new QToolBar(this);
    openButton = ui::makeToolButton(bar, QStringLiteral("BtnOpen"), QStringLiteral("Выбрать файл"));
    loadButton = ui::makeToolButton(bar, QStringLiteral("BtnUpOneLevel"), QStringLiteral("Загрузить"));

    waitPanel = ui::named(new QWidget(this), "WaitPanel");
    waitLabel = ui::named(new QLabel(QStringLiteral("Ожидание данных от программы VDMImportExcel: выберите в ней "
                                                    "файл MS Excel и передайте данные для загрузки."),
                                     waitPanel),
                          "WaitLabel");
    waitLabel->setWordWrap(true);
    waitLabel->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    auto* stopBar = new QToolBar(waitPanel);
    stopWaitingButton = ui::makeToolButton(stopBar, QStringLiteral("BtnStopWaiting"), QStringLiteral("Не ждать"));
    auto* waitLayout = new QHBoxLayout(waitPanel);
    waitLayout->setContentsMargins(0, 0, 0, 0);
    waitLayout->addWidget(waitLabel, 1);
    waitLayout->addWidget(stopBar);
    waitPanel->hide();

    rowsGrid = ui::named(new ui::FilterGrid(this), "cxGrid1");
    rowsGrid->setColumns(sheetColumns());
    rowsGrid->setFilterRowVisible(false);
    rowsGrid->view()->horizontalHeader()->setSectionsMovable(false);

    watchTimer = new QTimer(this);
    watchTimer->setObjectName(QStringLiteral("Timer1"));
    watchTimer->setInterval(1000);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(waitPanel);
    layout->addWidget(rowsGrid, 1);
    resize(1240, 560);

    connect(openButton, &QToolButton::clicked, this, guard([this] { startTool(); }));
    connect(loadButton, &QToolButton::clicked, this, guard([this] { loadIntoSchedule(); }));
    connect(stopWaitingButton, &QToolButton::clicked, this, guard([this] { stopWatch(); }));
    connect(watchTimer, &QTimer::timeout, this, guard([this] { watchForHandOver(); }));
}

QString ScheduleImportWindow::toolProgram() const { return QDir(programFolder).filePath(kToolName); }

bool ScheduleImportWindow::isWaiting() const { return watchTimer->isActive(); }

void ScheduleImportWindow::FormShow() {
    // A user who may only view the schedules loads nothing into them.
    loadButton->setEnabled(windows_.workspace->ViewOnly != 1);
}

void ScheduleImportWindow::showMessage(const QString& text) { windows_.messageWindow->showMessage(text); }

// "Выбрать файл": the tool in pass-through mode, then the watch for its file.
void ScheduleImportWindow::startTool() {
    QDir().mkpath(handover::handOverFolder(programFolder));
    // A file left over from an earlier run is not this tool's answer.
    if (!isWaiting()) QFile::remove(handover::passThroughPath(programFolder));
    const QString tool = toolProgram();
    if (!QFileInfo(tool).isFile()) {
        showMessage(QStringLiteral("Не удалось запустить программу импорта: нет файла «%1». Программа %2 должна "
                                   "находиться в папке программы ВедоМир.")
                        .arg(QDir::toNativeSeparators(tool), kToolName));
        return;
    }
    if (!QProcess::startDetached(tool, {QStringLiteral("0")})) {
        showMessage(QStringLiteral("Не удалось запустить программу импорта «%1».").arg(QDir::toNativeSeparators(tool)));
        return;
    }
    startWatch();
}

void ScheduleImportWindow::startWatch() {
    watchTimer->start();
    waitPanel->show();
}

void ScheduleImportWindow::stopWatch() {
    watchTimer->stop();
    waitPanel->hide();
}

// Each tick of the watch: the tool's file, once it is there, replaces the rows shown.
void ScheduleImportWindow::watchForHandOver() {
    QDir().mkpath(handover::handOverFolder(programFolder));
    const QString handOverFile = handover::passThroughPath(programFolder);
    if (!QFile::exists(handOverFile)) return;
    // Stopped first: no tick may run while a message of this one is open.
    stopWatch();
    handover::Recordset sheet;
    try {
        sheet = handover::loadRecordset(handOverFile);
    } catch (const handover::FormatError& e) {
        QFile::remove(handOverFile);
        showMessage(QStringLiteral("Не удалось прочитать данные, переданные программой импорта.\n") + e.message());
        return;
    }
    QFile::remove(handOverFile);
    showSheet(std::move(sheet));
}

void ScheduleImportWindow::showSheet(handover::Recordset sheet) {
    sheet_ = std::move(sheet);
    rowsGrid->setRows(importGridRows(sheet_));
    fitColumnsToWidth(*rowsGrid->view());
    rowsGrid->setFooterText(QStringLiteral("Строк: %1").arg(sheet_.rows.size()));
}

bool ScheduleImportWindow::confirmLoad(const ImportCounts& plan) {
    ui::QuestionWindow& question = *windows_.questionWindow;
    question.setWindowTitle(QStringLiteral("Подтверждение загрузки"));
    question.QuestionLine1 = QStringLiteral("Загрузить данные в текущий график отпусков?");
    question.QuestionLine2 = QStringLiteral(
                                 "Будет обновлено строк: %1, добавлено: %2, пропущено (нет SHTAT_ID или "
                                 "AGENT_ID): %3.")
                                 .arg(plan.updated)
                                 .arg(plan.inserted)
                                 .arg(plan.skipped);
    question.showModal();
    return question.Answer;
}

// "Загрузить": the rows shown, into the current schedule, as one change.
void ScheduleImportWindow::loadIntoSchedule() {
    if (sheet_.rows.isEmpty() || ScheduleID == 0) return;
    if (windows_.workspace->ViewOnly == 1) {
        showMessage(QStringLiteral("Вам разрешён только просмотр графиков отпусков: загрузка данных недоступна."));
        return;
    }
    db::Database& db = windows_.workspace->db();
    PreparedImport prepared;
    try {
        prepared = prepareImport(sheet_);
    } catch (const ImportError& e) {
        showMessage(kNothingLoaded + e.message());
        return;
    }
    if (!confirmLoad(countImport(db, ScheduleID, prepared))) return;

    QProgressDialog progress(QStringLiteral("Загрузка строк в график отпусков..."), QStringLiteral("Прервать"), 0, 0,
                             this);
    progress.setObjectName(QStringLiteral("ImportProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    try {
        writeImport(db, ScheduleID, prepared, [&](qint64 done, qint64 total) {
            progress.setMaximum(static_cast<int>(total));
            progress.setValue(static_cast<int>(done));
            return !progress.wasCanceled();
        });
    } catch (const Cancelled&) {
        progress.close();
        showMessage(QStringLiteral("Загрузка прервана: ничего из данных не записано в график."));
        return;
    } catch (const ImportError& e) {
        progress.close();
        showMessage(kNothingLoaded + e.message());
        return;
    } catch (const db::DbError& e) {
        progress.close();
        showMessage(kNothingLoaded + e.message());
        return;
    }
    progress.close();
    showMessage(QStringLiteral("Импорт завершен"));
    windows_.workspace->ReloadRows();
}

}  // namespace vdm::vacplan
