/*
 * Runs an import in stages that meet in `sheet_`: an external program is started, a timer looks
 * for the file it leaves, and the rows read from that file are shown and, on request, written to a
 * schedule. startTool leads to startWatch, a tick that finds the file to watchForHandOver's
 * reading of it, and a readable file to showSheet; loadIntoSchedule then works from `sheet_`
 * alone. importInto has to come first, because it sets the target schedule and the callback, and
 * loading does nothing while the schedule is 0.
 */
#include "vacplan/ui/ScheduleImportWindow.h"
#include "common/core/Progress.h"

#include "common/db/DbError.h"
#include "common/frame/ErrorReporter.h"
#include "common/frame/HostFolder.h"
#include "common/frame/RunContext.h"
#include "common/handover/HandOverFolder.h"
#include "common/handover/RecordsetXml.h"
#include "common/ui/FilterGrid.h"
#include "vacplan/data/ScheduleImport.h"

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
// Ends with a line break because the text of the caught error is appended straight after it.
const QString kNothingLoaded = QStringLiteral("Данные не загружены: ничего из них не записано в график.\n");

// The grid shows every column but the two keys of the position and the employee.
QList<ui::FilterGrid::Column> sheetColumns() {
    // A column whose `rowColumn` is ID is left out altogether. The Key columns stay in the list
    // and differ only in the last flag, which is false for them, so they are still part of the
    // grid's column set.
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
    // Works in two passes because every new width depends on the sum of the old ones. With visible
    // widths 100 and 300 in a viewport of 800, the total is 400 and the columns become 200 and
    // 600. The floor of 24 pixels keeps a narrow column visible, so the sum may then exceed the
    // viewport. A zero total or width returns early, which also avoids dividing by zero.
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

ScheduleImportWindow::ScheduleImportWindow(RunContext& context)
    : ModuleWindow(QStringLiteral("FormImportExcel"), QStringLiteral("Импорт данных из MS Excel")),
      context_(context),
      programFolder_(hostFolder()) {
    auto* bar = new QToolBar(this);
    openButton_ = ui::makeToolButton(bar, QStringLiteral("BtnOpen"), QStringLiteral("Выбрать файл"));
    loadButton_ = ui::makeToolButton(bar, QStringLiteral("BtnUpOneLevel"), QStringLiteral("Загрузить"));

    waitPanel_ = ui::named(new QWidget(this), "WaitPanel");
    waitLabel_ = ui::named(new QLabel(QStringLiteral("Ожидание данных от программы VDMImportExcel: выберите в ней "
                                                     "файл MS Excel и передайте данные для загрузки."),
                                      waitPanel_),
                           "WaitLabel");
    waitLabel_->setWordWrap(true);
    waitLabel_->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    auto* stopBar = new QToolBar(waitPanel_);
    stopWaitingButton_ = ui::makeToolButton(stopBar, QStringLiteral("BtnStopWaiting"), QStringLiteral("Не ждать"));
    auto* waitLayout = new QHBoxLayout(waitPanel_);
    waitLayout->setContentsMargins(0, 0, 0, 0);
    waitLayout->addWidget(waitLabel_, 1);
    waitLayout->addWidget(stopBar);
    waitPanel_->hide();

    rowsGrid_ = ui::named(new ui::FilterGrid(this), "cxGrid1");
    rowsGrid_->setColumns(sheetColumns());
    rowsGrid_->setFilterRowVisible(false);
    rowsGrid_->view()->horizontalHeader()->setSectionsMovable(false);

    // The timer is only prepared here; startWatch sets it going, and from then on it looks for the
    // file once a second.
    watchTimer_ = new QTimer(this);
    watchTimer_->setObjectName(QStringLiteral("Timer1"));
    watchTimer_->setInterval(1000);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(waitPanel_);
    layout->addWidget(rowsGrid_, 1);
    resize(1240, 560);

    connect(openButton_, &QToolButton::clicked, this, guard([this] { startTool(); }));
    connect(loadButton_, &QToolButton::clicked, this, guard([this] { loadIntoSchedule(); }));
    connect(stopWaitingButton_, &QToolButton::clicked, this, guard([this] { stopWatch(); }));
    connect(watchTimer_, &QTimer::timeout, this, guard([this] { watchForHandOver(); }));
}

ScheduleImportWindow::~ScheduleImportWindow() = default;

// The result covers the whole showing: one successful load makes it true, and a later failed or
// cancelled one does not take that back. `sheet_` is left as it is, so rows read in an earlier
// showing can be loaded again.
bool ScheduleImportWindow::importInto(int scheduleId, std::function<void()> loaded) {
    scheduleId_ = scheduleId;
    loaded_ = std::move(loaded);
    anyLoaded_ = false;
    showModal();
    return anyLoaded_;
}

QString ScheduleImportWindow::toolProgram() const { return QDir(programFolder_).filePath(kToolName); }

bool ScheduleImportWindow::isWaiting() const { return watchTimer_->isActive(); }

void ScheduleImportWindow::prepareToShow() {
    // A user who may only view the schedules loads nothing into them.
    loadButton_->setEnabled(!context_.viewOnly);
}

void ScheduleImportWindow::showMessage(const QString& text) { context_.tell(text); }

// "Выбрать файл": the tool in pass-through mode, then the watch for its file.
void ScheduleImportWindow::startTool() {
    // The folder is made before the program starts, so that it has somewhere to put its file. The
    // old file is removed only when no watch is running: during a watch, a file found here may be
    // the answer of the program started before.
    QDir().mkpath(handover::handOverFolder(programFolder_));
    // A file left over from an earlier run is not this tool's answer.
    if (!isWaiting()) QFile::remove(handover::passThroughPath(programFolder_));
    const QString tool = toolProgram();
    if (!QFileInfo(tool).isFile()) {
        // Both values go into one arg() call, so a path that itself contains %2 is not taken for a
        // placeholder.
        showMessage(QStringLiteral("Не удалось запустить программу импорта: нет файла «%1». Программа %2 должна "
                                   "находиться в папке программы ВедоМир.")
                        .arg(QDir::toNativeSeparators(tool), kToolName));
        return;
    }
    // A detached process gives no signal when it ends, so the file is the only answer this window
    // gets. The watch starts only if the launch succeeded.
    if (!QProcess::startDetached(tool, {QStringLiteral("0")})) {
        showMessage(QStringLiteral("Не удалось запустить программу импорта «%1».").arg(QDir::toNativeSeparators(tool)));
        return;
    }
    startWatch();
}

void ScheduleImportWindow::startWatch() {
    watchTimer_->start();
    waitPanel_->show();
}

// Ends only the waiting; the program keeps running. A file it delivers afterwards stays unread,
// and the next startTool removes it because no watch is active then.
void ScheduleImportWindow::stopWatch() {
    watchTimer_->stop();
    waitPanel_->hide();
}

// Each tick of the watch: the tool's file, once it is there, replaces the rows shown.
void ScheduleImportWindow::watchForHandOver() {
    QDir().mkpath(handover::handOverFolder(programFolder_));
    const QString handOverFile = handover::passThroughPath(programFolder_);
    if (!QFile::exists(handOverFile)) return;
    // Stopped first: no tick may run while a message of this one is open.
    stopWatch();
    handover::Recordset sheet;
    try {
        sheet = handover::loadRecordset(handOverFile);
    } catch (const handover::FormatError& e) {
        // The file goes away after a failed read as well as a good one, or the next watch would
        // pick it up again. `sheet_` and the grid still hold the previous rows at this point.
        QFile::remove(handOverFile);
        showMessage(QStringLiteral("Не удалось прочитать данные, переданные программой импорта.\n") + e.message());
        return;
    }
    QFile::remove(handOverFile);
    showSheet(std::move(sheet));
}

void ScheduleImportWindow::showSheet(handover::Recordset sheet) {
    sheet_ = std::move(sheet);
    rowsGrid_->setRows(importGridRows(sheet_));
    fitColumnsToWidth(*rowsGrid_->view());
    rowsGrid_->setFooterText(QStringLiteral("Строк: %1").arg(sheet_.rows.size()));
}

bool ScheduleImportWindow::confirmLoad(const ImportCounts& plan) {
    return context_.ask({QStringLiteral("Подтверждение загрузки"),
                         QStringLiteral("Загрузить данные в текущий график отпусков?"),
                         QStringLiteral("Будет обновлено строк: %1, добавлено: %2, пропущено (нет SHTAT_ID или "
                                        "AGENT_ID): %3.")
                             .arg(plan.updated)
                             .arg(plan.inserted)
                             .arg(plan.skipped)});
}

// "Загрузить": the rows shown, into the current schedule, as one change.
void ScheduleImportWindow::loadIntoSchedule() {
    // Without rows or without a schedule the click has no effect and no message.
    if (sheet_.rows.isEmpty() || scheduleId_ == 0) return;
    if (context_.viewOnly) {
        showMessage(QStringLiteral("Вам разрешён только просмотр графиков отпусков: загрузка данных недоступна."));
        return;
    }
    db::Database& db = context_.db();
    PreparedImport prepared;
    try {
        // The sheet is checked and converted before the question is asked, so the user confirms
        // counts for data that can be prepared.
        prepared = prepareImport(sheet_);
    } catch (const ImportError& e) {
        showMessage(kNothingLoaded + e.message());
        return;
    }
    if (!confirmLoad(countImport(db, scheduleId_, prepared))) return;

    QProgressDialog progress(QStringLiteral("Загрузка строк в график отпусков..."), QStringLiteral("Прервать"), 0, 0,
                             this);
    progress.setObjectName(QStringLiteral("ImportProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    try {
        // The dialog begins with the range 0 to 0, a busy indicator, until the first call brings
        // the total. Because the dialog is modal, setValue also processes events, which lets a
        // click on "Прервать" arrive; returning false then asks writeImport to stop, and that
        // comes back as Cancelled.
        writeImport(db, scheduleId_, prepared, [&](qint64 done, qint64 total) {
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
    // Reached only when writeImport returned without an exception. The callback runs after the
    // message is closed but while this window is still open, so the caller can refresh after every
    // load.
    anyLoaded_ = true;
    showMessage(QStringLiteral("Импорт завершен"));
    if (loaded_) loaded_();
}

}  // namespace vdm::vacplan
