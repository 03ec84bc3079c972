/*
 * Lets the user look up an organisation by INN and hands the chosen row back to the caller. load
 * fills in the number and shows the window, search asks the service and fills the grid, and
 * acceptCurrent closes the window with a choice, after which load returns the current row. Two
 * flags carry the outcome: answered_ tells whether the last completed search found parties,
 * accepted_ whether the user confirmed one. search calls the service in place and goes on only
 * when findParties returns.
 */
#include "orgs/ui/DaDataLoadWindow.h"

#include "common/frame/ErrorReporter.h"
#include "common/frame/RunContext.h"
#include "common/ui/FilterGrid.h"
#include "orgs/data/ApiData.h"
#include "orgs/data/DaDataAnswer.h"
#include "orgs/data/DaDataClient.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vdm::orgs {
namespace {

// Has no rows but carries the column names of partyFields; the grid gets it before the first
// search and after one that found nothing.
db::Rows emptyResult() {
    QStringList names;
    for (const PartyField& field : partyFields()) names << field.name;
    return db::Rows(std::make_shared<db::Columns>(names), {});
}

}  // namespace

DaDataLoadWindow::DaDataLoadWindow(RunContext& context, const ApiKeys& apiKeys)
    : ModuleWindow(QStringLiteral("LoadAgent"), QStringLiteral("Загрузка данных организации")),
      context_(context),
      apiKeys_(apiKeys) {
    auto* bar = new QToolBar(this);
    searchButton_ = ui::makeToolButton(bar, QStringLiteral("RzToolButton29"), QStringLiteral("Найти"));
    loadButton_ = ui::makeToolButton(bar, QStringLiteral("RzToolButton1"), QStringLiteral("Загрузить"));
    closeButton_ = ui::makeToolButton(bar, QStringLiteral("RzToolButton57"), QStringLiteral("Закрыть"));

    innEdit_ = ui::named(new QLineEdit(this), "INNSTR");
    auto* innRow = new QHBoxLayout;
    innRow->addWidget(new QLabel(QStringLiteral("Введите ИНН"), this));
    innRow->addWidget(innEdit_, 1);

    grid_ = new ui::FilterGrid(this);
    grid_->setObjectName(QStringLiteral("cxGrid1"));
    grid_->setColumns({{QStringLiteral("f_Name"), QStringLiteral("Наименование")},
                       {QStringLiteral("f_ShortName"), QStringLiteral("Краткое наименование")},
                       {QStringLiteral("f_INN"), QStringLiteral("ИНН")},
                       {QStringLiteral("f_KPP"), QStringLiteral("КПП")},
                       {QStringLiteral("f_UrFullAddress"), QStringLiteral("Адрес")},
                       {QStringLiteral("f_OGNR"), QStringLiteral("ОГРН")},
                       {QStringLiteral("f_OKATO"), QStringLiteral("ОКАТО")},
                       {QStringLiteral("f_OKPO"), QStringLiteral("ОКПО")},
                       {QStringLiteral("f_OKSF"), QStringLiteral("ОКФС")}});
    grid_->setRows(emptyResult());

    answerEdit_ = ui::named(new QPlainTextEdit(this), "Memo1");
    answerEdit_->setReadOnly(true);
    answerEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    answerEdit_->setMaximumHeight(120);
    answerEdit_->hide();

    filterHint_ = new QLabel(QStringLiteral("Для поиска по части текста в фильтре по столбцам, сначала введите знак "
                                            "процента %, далее без пробела укажите необходимый фрагмент для поиска."),
                             this);
    serviceNote_ = new QLabel(QStringLiteral("Для загрузки данных используется сервис dadata.ru, если у Вас есть "
                                             "необходимость использовать для получения данных свой аккаунт данного "
                                             "сервиса, то Вы можете указать API -ключ своего аккаунта в файле "
                                             "настроек “apidata.ini“ в параметре \"DadataAPIKey\", который "
                                             "находиться в папке с программой!"),
                              this);
    for (QLabel* hint : {filterHint_, serviceNote_}) hint->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addLayout(innRow);
    layout->addWidget(grid_, 1);
    layout->addWidget(answerEdit_);
    layout->addWidget(filterHint_);
    layout->addWidget(serviceNote_);
    resize(980, 560);

    // search and acceptCurrent run under guard, since an exception must not leave a Qt slot. Enter
    // in the INN field does the same as the search button.
    connect(searchButton_, &QToolButton::clicked, this, guard([this] { search(); }));
    connect(loadButton_, &QToolButton::clicked, this, guard([this] { acceptCurrent(); }));
    connect(closeButton_, &QToolButton::clicked, this, &QDialog::reject);
    connect(innEdit_, &QLineEdit::returnPressed, this, guard([this] { search(); }));
}

std::optional<db::Row> DaDataLoadWindow::load(const QString& inn) {
    // The number is only filled in; the search starts when the user asks for it.
    innEdit_->setText(inn);
    showModal();
    // All three are tested, although acceptCurrent has checked two of them, because currentRow is
    // dereferenced below. The row is returned by value, so the caller does not hold the grid's
    // pointer.
    if (!accepted_ || !answered_ || !grid_->currentRow()) return std::nullopt;
    return *grid_->currentRow();
}

void DaDataLoadWindow::prepareToShow() {
    // load can be called again on the same window; without this reset, closing it after an earlier
    // accepted choice could return a row again.
    accepted_ = false;
    innEdit_->setFocus();
}

void DaDataLoadWindow::search() {
    answerEdit_->hide();
    // The destructor restores the cursor even when findParties throws. Override cursors stack, so
    // each one set needs its own restore.
    struct WaitCursor {
        WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
        ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    };
    PartySearch result;
    {
        // Its block ends before the message is told below, so the wait cursor is gone by the time
        // the user has to answer it.
        const WaitCursor waiting;
        result = findParties({apiKeys_.serviceUrl, apiKeys_.apiKey, searchTimeoutMs}, innEdit_->text());
    }
    // A failed search leaves nothing that "Загрузить" could take.
    answered_ = result.outcome == PartySearchOutcome::Found;
    grid_->setRows(answered_ ? std::move(result.parties) : emptyResult());
    answerEdit_->setPlainText(result.rawAnswer);
    if (result.showRawAnswer) answerEdit_->show();
    if (!result.message.isEmpty()) context_.tell(result.message);
}

void DaDataLoadWindow::acceptCurrent() {
    // Rows that were found may all be filtered out of view, so shownCount is tested besides the
    // search's success. In these cases the button does nothing and the window stays open.
    if (!answered_ || grid_->shownCount() == 0 || !grid_->currentRow()) return;
    accepted_ = true;
    accept();
}

}  // namespace vdm::orgs
