/*
 * Shows a schedule's rows as a chart and lets the user zoom it, open a line's row for editing,
 * save the chart to a file or print it. show() stores the schedule and the filter, which reload()
 * uses to build the model, both on opening and after an edit. The zoom box and the view keep each
 * other in step through signals. File and printer output take the layout and marks from the same
 * view as the screen. The dialogs run through two replaceable functions, so the code around them
 * works without a user.
 */
#include "vacplan/ui/ScheduleChartWindow.h"

#include "common/frame/ErrorReporter.h"
#include "common/frame/HostFolder.h"
#include "common/frame/RunContext.h"
#include "vacplan/data/AbsenceChart.h"
#include "vacplan/data/CheckLimitSetting.h"
#include "vacplan/ui/ChartFiles.h"
#include "vacplan/ui/ChartView.h"
#include "vacplan/ui/VacationEntryEditor.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace vdm::vacplan {

ScheduleChartWindow::ScheduleChartWindow(RunContext& context)
    : ModuleWindow(QStringLiteral("ScheduleChart"), QStringLiteral("Диаграмма отпусков")), context_(context) {
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // value(0) gives an empty string when the dialog returns no file, so saveChart() handles that
    // the same way as a cancelled dialog.
    chooseChartFile = [](QFileDialog& dialog) {
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    confirmPrint = [](QPrintDialog& dialog) { return dialog.exec() == QDialog::Accepted; };

    zoomBox_ = ui::named(new QComboBox(this), "ZoomBox");
    // Each item carries its ChartZoom as data. The zoom is read and looked up by that data, so the
    // items can be reordered without touching the handlers.
    zoomBox_->addItem(QStringLiteral("Год"), static_cast<int>(ChartZoom::Year));
    zoomBox_->addItem(QStringLiteral("Квартал"), static_cast<int>(ChartZoom::Quarter));
    zoomBox_->addItem(QStringLiteral("Месяц"), static_cast<int>(ChartZoom::Month));
    saveButton_ = ui::makeButton(this, QStringLiteral("SaveChartButton"), QStringLiteral("Сохранить как PNG/PDF"));
    printButton_ = ui::makeButton(this, QStringLiteral("PrintChartButton"), QStringLiteral("Печать"));
    closeButton_ = ui::makeButton(this, QStringLiteral("CloseChartButton"), QStringLiteral("Закрыть"));
    view_ = ui::named(new ChartView(this), "ChartView");

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Масштаб:"), this));
    bar->addWidget(zoomBox_);
    bar->addStretch(1);
    bar->addWidget(saveButton_);
    bar->addWidget(printButton_);
    bar->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(view_, 1);
    resize(1280, 760);

    entryEditor_ = std::make_unique<VacationEntryEditor>(context_);
    entryEditor_->setCentreOver(this);

    connect(zoomBox_, &QComboBox::currentIndexChanged, this,
            [this] { view_->setZoom(static_cast<ChartZoom>(zoomBox_->currentData().toInt())); });
    connect(view_, &ChartView::zoomChanged, this, [this](ChartZoom zoom) {
        // The view has already changed its zoom when it reports it. Without the blocker, moving
        // the box would call setZoom() again from inside the view's own signal.
        const QSignalBlocker quiet(zoomBox_);
        zoomBox_->setCurrentIndex(zoomBox_->findData(static_cast<int>(zoom)));
    });
    connect(view_, &ChartView::lineActivated, this, [this](int line) { guarded([&] { editLine(line); }); });
    connect(saveButton_, &QPushButton::clicked, this, guard([this] { saveChart(); }));
    connect(printButton_, &QPushButton::clicked, this, guard([this] { printChart(); }));
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where VacationEntryEditor is a complete type; the header only forward-declares it,
// and unique_ptr can't delete an incomplete type.
ScheduleChartWindow::~ScheduleChartWindow() = default;

void ScheduleChartWindow::show(int scheduleId, const RowFilter& filter) {
    scheduleId_ = scheduleId;
    filter_ = filter;
    showModal();
}

void ScheduleChartWindow::prepareToShow() {
    view_->setCurrentLine(-1);
    // The limit last used in "Проверка" is drawn on a department's counts.
    view_->setLimit(loadCheckLimit(hostFile(QStringLiteral("options.ini"))));
    // The model has to be loaded before the next lines, which choose the zoom by the length of its
    // period: 28 to 31 days start as a month, 365 as a year.
    reload();
    // A month fills the screen; a longer period starts with the whole year.
    const bool month = view_->model().period.days() <= 31;
    zoomBox_->setCurrentIndex(zoomBox_->findData(static_cast<int>(month ? ChartZoom::Month : ChartZoom::Year)));
    view_->horizontalScrollBar()->setValue(0);
    view_->verticalScrollBar()->setValue(0);
    view_->setFocus();
}

void ScheduleChartWindow::reload() {
    view_->setModel(loadChartModel(context_.db(), context_.organisationId, scheduleId_, filter_));
}

// The entry editor of the line's row, as the rows workspace opens it (a user
// who may only look sees the row but cannot save); after a save the chart
// shows the rows as stored now.
void ScheduleChartWindow::editLine(int line) {
    const int rowId = view_->model().lines.at(static_cast<size_t>(line)).rowId;
    // The row is read again from the database instead of being taken from the chart, which may be
    // out of date by now. No row means it was deleted meanwhile, and the reload takes its line off
    // the chart.
    const std::optional<db::Row> row = loadScheduleRow(context_.db(), rowId);
    if (!row) {
        context_.tell(QStringLiteral("Запись графика отпусков не найдена: её удалил другой пользователь."));
        reload();
        return;
    }
    // A cancelled edit leaves the chart as it is, with no new query.
    if (entryEditor_->edit(*row)) reload();
}

void ScheduleChartWindow::saveChart() {
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("SaveChartDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QStringLiteral("PNG (*.png)"), QStringLiteral("PDF (*.pdf)")});
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog.selectFile(QStringLiteral("диаграмма отпусков"));
    const QString chosen = chooseChartFile(dialog);
    if (chosen.isEmpty()) return;
    // The path is settled first, from the typed name and the chosen filter, and the format then
    // follows that path. The writers return an error text, empty on success.
    const QString path = chartFilePath(chosen, dialog.selectedNameFilter());
    const QString failure = isPdfPath(path) ? writeChartPdf(path, view_->layout(), view_->marks())
                                            : writeChartPicture(path, view_->layout(), view_->marks());
    if (!failure.isEmpty()) context_.tell(failure);
}

void ScheduleChartWindow::printChart() {
    QPrinter printer(QPrinter::HighResolution);
    // Set before the print dialog is made, so that the dialog opens with the chart's page layout
    // and the user can still change it.
    printer.setPageLayout(chartPageLayout());
    printer.setDocName(QStringLiteral("Диаграмма отпусков"));
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintChartDialog"));
    if (!confirmPrint(dialog)) return;
    // The result counts the pages painted; 0 means nothing reached the printer.
    if (paintChartPages(printer, view_->layout(), view_->marks()) == 0)
        context_.tell(QStringLiteral("Не удалось напечатать диаграмму."));
}

}  // namespace vdm::vacplan
