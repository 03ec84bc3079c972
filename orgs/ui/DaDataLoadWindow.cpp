#include "orgs/ui/DaDataLoadWindow.h"

#include "common/frame/ErrorReporter.h"
#include "common/ui/FilterGrid.h"
#include "common/ui/MessageWindow.h"
#include "orgs/data/DaDataAnswer.h"
#include "orgs/data/DaDataClient.h"
#include "orgs/ui/OrganizationList.h"
#include "orgs/ui/OrgsWindows.h"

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

db::Rows emptyResult() {
    QStringList names;
    for (const PartyField& field : partyFields()) names << field.name;
    return db::Rows(std::make_shared<db::Columns>(names), {});
}

}  // namespace

DaDataLoadWindow::DaDataLoadWindow(OrgsWindows& windows)
    : ModuleWindow(QStringLiteral("LoadAgent"), QStringLiteral("Загрузка данных организации")), windows_(windows) {
    auto* bar = new QToolBar(this);
    searchButton = ui::makeToolButton(bar, QStringLiteral("RzToolButton29"), QStringLiteral("Найти"));
    loadButton = ui::makeToolButton(bar, QStringLiteral("RzToolButton1"), QStringLiteral("Загрузить"));
    closeButton = ui::makeToolButton(bar, QStringLiteral("RzToolButton57"), QStringLiteral("Закрыть"));

    INNSTR = ui::named(new QLineEdit(this), "INNSTR");
    auto* innRow = new QHBoxLayout;
    innRow->addWidget(new QLabel(QStringLiteral("Введите ИНН"), this));
    innRow->addWidget(INNSTR, 1);

    grid = new ui::FilterGrid(this);
    grid->setObjectName(QStringLiteral("cxGrid1"));
    grid->setColumns({{QStringLiteral("f_Name"), QStringLiteral("Наименование")},
                      {QStringLiteral("f_ShortName"), QStringLiteral("Краткое наименование")},
                      {QStringLiteral("f_INN"), QStringLiteral("ИНН")},
                      {QStringLiteral("f_KPP"), QStringLiteral("КПП")},
                      {QStringLiteral("f_UrFullAddress"), QStringLiteral("Адрес")},
                      {QStringLiteral("f_OGNR"), QStringLiteral("ОГРН")},
                      {QStringLiteral("f_OKATO"), QStringLiteral("ОКАТО")},
                      {QStringLiteral("f_OKPO"), QStringLiteral("ОКПО")},
                      {QStringLiteral("f_OKSF"), QStringLiteral("ОКФС")}});
    grid->setRows(emptyResult());

    Memo1 = ui::named(new QPlainTextEdit(this), "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setMaximumHeight(120);
    Memo1->hide();

    filterHint = new QLabel(QStringLiteral("Для поиска по части текста в фильтре по столбцам, сначала введите знак "
                                           "процента %, далее без пробела укажите необходимый фрагмент для поиска."),
                            this);
    serviceNote = new QLabel(QStringLiteral("Для загрузки данных используется сервис dadata.ru, если у Вас есть "
                                            "необходимость использовать для получения данных свой аккаунт данного "
                                            "сервиса, то Вы можете указать API -ключ своего аккаунта в файле "
                                            "настроек “apidata.ini“ в параметре \"DadataAPIKey\", который "
                                            "находиться в папке с программой!"),
                             this);
    for (QLabel* hint : {filterHint, serviceNote}) hint->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addLayout(innRow);
    layout->addWidget(grid, 1);
    layout->addWidget(Memo1);
    layout->addWidget(filterHint);
    layout->addWidget(serviceNote);
    resize(980, 560);

    connect(searchButton, &QToolButton::clicked, this, guard([this] { search(); }));
    connect(loadButton, &QToolButton::clicked, this, guard([this] { acceptCurrent(); }));
    connect(closeButton, &QToolButton::clicked, this, &QDialog::reject);
    connect(INNSTR, &QLineEdit::returnPressed, this, guard([this] { search(); }));
}

void DaDataLoadWindow::FormShow() {
    Loaded = false;
    INNSTR->setFocus();
}

const db::Row* DaDataLoadWindow::acceptedRow() const { return answered_ ? grid->currentRow() : nullptr; }

void DaDataLoadWindow::search() {
    Memo1->hide();
    const OrganizationList& list = *windows_.list;
    struct WaitCursor {
        WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
        ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    };
    PartySearch result;
    {
        const WaitCursor waiting;
        result = findParties({list.DaDataUrl, list.ApiKey, searchTimeoutMs}, INNSTR->text());
    }
    // A failed search leaves nothing that "Загрузить" could take.
    answered_ = result.outcome == PartySearchOutcome::Found;
    grid->setRows(answered_ ? std::move(result.parties) : emptyResult());
    Memo1->setPlainText(result.rawAnswer);
    if (result.showRawAnswer) Memo1->show();
    if (!result.message.isEmpty()) windows_.messageWindow->showMessage(result.message);
}

void DaDataLoadWindow::acceptCurrent() {
    if (!answered_ || grid->shownCount() == 0 || !grid->currentRow()) return;
    Loaded = true;
    accept();
}

}  // namespace vdm::orgs
