#include "common/ui/ReferencePicker.h"

#include "common/data/ReferenceBook.h"
#include "common/frame/ErrorReporter.h"
#include "common/frame/ModuleConnection.h"
#include "common/ui/FilterGrid.h"
#include "common/ui/MessageWindow.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace vdm::ui {

using data::errorClassName;
using data::errorMessage;
using data::loadSprValues;
using data::saveSprValue;
using data::SprEdit;
using data::sprKindName;
using data::sprValueAccepted;
using data::SprVariant;
using data::userMayEditSpr;

namespace {

const QString kHint = QStringLiteral(
    "Для поиска по части текста в фильтре по столбцам, сначала введите знак процента %, далее без пробела укажите "
    "необходимый фрагмент для поиска.");

QLineEdit* field(QWidget* parent, const QString& name, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

}  // namespace

ReferencePicker::ReferencePicker(SprVariant variant, ModuleConnection& connection, MessageWindow* messages,
                                 std::function<int()> currentUserId)
    : ModuleWindow(
          variant == SprVariant::Organizations ? QStringLiteral("SpravSelectForm") : QStringLiteral("SpravSelect_Form"),
          QStringLiteral("Справочник")),
      variant_(variant),
      connection_(connection),
      messages_(messages),
      currentUserId_(std::move(currentUserId)) {
    const bool orgs = variant_ == SprVariant::Organizations;
    resize(620, 520);

    auto* buttons = new QHBoxLayout;
    if (orgs) {
        chooseButton = makeButton(this, QStringLiteral("BtnLastRecord"), QStringLiteral("Выбрать"));
        buttons->addWidget(chooseButton);
    }
    addButton = makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Добавить"));
    cancelButton = makeButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Отменить"));
    closeButton =
        makeButton(this, QStringLiteral("BitBtn2"), orgs ? QStringLiteral("Закрыть") : QStringLiteral("Выход (ESC)"));
    cancelButton->hide();
    buttons->addWidget(addButton);
    buttons->addWidget(cancelButton);
    buttons->addWidget(closeButton);
    buttons->addStretch(1);

    codeEdit = field(this, QStringLiteral("cxTextEdit2"), 50);
    valueEdit = field(this, QStringLiteral("cxTextEdit1"), 150);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Код"), this), 0, 0);
    fields->addWidget(codeEdit, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Значение"), this), 1, 0);
    fields->addWidget(valueEdit, 1, 1);

    grid = new FilterGrid(this);
    grid->setObjectName(orgs ? QStringLiteral("cxGrid1") : QStringLiteral("DBGridEh1"));
    grid->setColumns({{QStringLiteral("SPR_CODE"), QStringLiteral("Код")},
                      {QStringLiteral("SPR_VALUE"), QStringLiteral("Значение")}});
    grid->setFilterRowVisible(orgs);
    grid->view()->setColumnWidth(0, 140);
    grid->view()->horizontalHeader()->setStretchLastSection(true);
    grid->view()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(fields);
    layout->addWidget(grid, 1);
    if (orgs) {
        hintLabel = new QLabel(kHint, this);
        hintLabel->setObjectName(QStringLiteral("cxLabel1"));
        hintLabel->setWordWrap(true);
        hintLabel->setAlignment(Qt::AlignCenter);
        hintLabel->setStyleSheet(QStringLiteral("font-weight: bold; color: green;"));
        layout->addWidget(hintLabel);
    }

    // Tab order: value, code, list (organizations); code, value, buttons, list (contact history).
    if (orgs) {
        setTabOrder(valueEdit, codeEdit);
        setTabOrder(codeEdit, grid);
    } else {
        setTabOrder(codeEdit, valueEdit);
        setTabOrder(valueEdit, addButton);
        setTabOrder(addButton, cancelButton);
        setTabOrder(cancelButton, closeButton);
        setTabOrder(closeButton, grid);
    }

    if (chooseButton) connect(chooseButton, &QPushButton::clicked, this, guard([this] { chooseCurrent(); }));
    connect(addButton, &QPushButton::clicked, this, guard([this] { addOrSaveValue(); }));
    connect(closeButton, &QPushButton::clicked, this, guard([this] { closePicker(); }));
    connect(cancelButton, &QPushButton::clicked, this, guard([this] { cancelCorrection(); }));
    connect(codeEdit, &QLineEdit::returnPressed, this, guard([this] { codeEnterPressed(); }));
    connect(valueEdit, &QLineEdit::returnPressed, this, guard([this] { valueEnterPressed(); }));
    connect(grid->view(), &QTableView::clicked, this,
            [this](const QModelIndex&) { guarded([this] { gridClicked(); }); });
    connect(grid, &FilterGrid::activated, this, [this](int) { guarded([this] { gridDoubleClicked(); }); });
}

OrgsReferencePicker::OrgsReferencePicker(ModuleConnection& connection, MessageWindow& messages,
                                         std::function<int()> currentUserId)
    : ReferencePicker(SprVariant::Organizations, connection, &messages, std::move(currentUserId)) {}

ContactReferencePicker::ContactReferencePicker(ModuleConnection& connection)
    : ReferencePicker(SprVariant::ContactHistory, connection, nullptr, {}) {}

void ReferencePicker::FormShow() {
    if (variant_ == SprVariant::Organizations) {
        // Read at every showing; every path that writes checks it again.
        mayEdit_ = userMayEditSpr(connection_.db(), currentUserId_ ? currentUserId_() : 0);
        addButton->setVisible(mayEdit_);
        cancelButton->hide();
    }
    SelectedID = 0;
    codeEdit->setFocus();
    // A kind outside the table has no name: the caption is "Справочник" and
    // its new values get no CONTEXT_NAME.
    ContextName = sprKindName(variant_, Context);
    setWindowTitle(ContextName.isEmpty() ? QStringLiteral("Справочник") : QStringLiteral("Справочник ") + ContextName);
    loadList();
}

void ReferencePicker::loadList() {
    closeList();
    grid->setRows(loadSprValues(connection_.db(), Context));
}

void ReferencePicker::closeList() { grid->setRows(db::Rows()); }

void ReferencePicker::clearFields() {
    valueEdit->clear();
    codeEdit->clear();
}

void ReferencePicker::endCorrection() {
    cancelButton->hide();
    addButton->setText(QStringLiteral("Добавить"));
    SelectedID = 0;
}

int ReferencePicker::currentId() const {
    const db::Row* row = grid->currentRow();
    return row ? (*row)[u"ID"].toInt() : 0;
}

// A single click on a row: the value goes into the fields for correction.
void ReferencePicker::gridClicked() {
    const db::Row* row = grid->currentRow();
    if (!row || (*row)[u"ID"].isNull()) return;
    valueEdit->setText((*row)[u"SPR_VALUE"].toString());
    codeEdit->setText((*row)[u"SPR_CODE"].toString());
    SelectedID = (*row)[u"ID"].toInt();
    if (!mayEdit_) return;
    cancelButton->show();
    addButton->setText(QStringLiteral("Сохранить"));
}

void ReferencePicker::cancelCorrection() {
    clearFields();
    endCorrection();
}

// "Добавить" / "Сохранить": a new value, or the correction of the marked one.
void ReferencePicker::addOrSaveValue() {
    if (!mayEdit_) return;
    const QString value = valueEdit->text();
    if (!sprValueAccepted(variant_, value)) return;
    closeList();
    const bool correction = SelectedID != 0;
    int savedId = SelectedID;
    try {
        savedId =
            saveSprValue(connection_.db(), variant_, SprEdit{SelectedID, Context, ContextName, value, codeEdit->text()},
                         currentUserId_ ? currentUserId_() : 0);
        if (correction) endCorrection();
    } catch (const std::exception& error) {
        if (variant_ == SprVariant::Organizations) {
            if (messages_)
                messages_->showMessage(errorClassName(error) + QStringLiteral(" Ошибка при добавлении значения : ") +
                                       errorMessage(error));
        } else {
            clearFields();
            QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(),
                            QStringLiteral("Ошибка в процессе записи! Изменения отменены!"), QMessageBox::Ok, this);
            box.setObjectName(QStringLiteral("SystemMessage"));
            box.exec();
            loadList();
            return;
        }
    }
    clearFields();
    loadList();
    if (savedId != 0) grid->selectWhere(QStringLiteral("ID"), savedId);
    if (variant_ == SprVariant::ContactHistory) grid->view()->setFocus();
}

void ReferencePicker::chooseCurrent() {
    if (!grid->currentRow()) return;
    SelectedID = currentId();
    accept();
}

void ReferencePicker::gridDoubleClicked() { chooseCurrent(); }

void ReferencePicker::gridEnterPressed() {
    if (variant_ == SprVariant::Organizations) {
        chooseCurrent();
        return;
    }
    SelectedID = currentId();
    accept();
}

void ReferencePicker::codeEnterPressed() {
    if (variant_ == SprVariant::Organizations)
        grid->view()->setFocus();
    else
        valueEdit->setFocus();
}

void ReferencePicker::valueEnterPressed() { addOrSaveValue(); }

void ReferencePicker::closePicker() {
    if (SelectedID == 0) SelectedID = PresetID;
    reject();
}

// Contact history: a find dialog over the list (Ctrl+F in the list).
void ReferencePicker::findInGrid() {
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("Поиск"), QStringLiteral("Найти:"),
                                               QLineEdit::Normal, QString(), &ok);
    if (!ok || text.isEmpty()) return;
    const QList<int> shown = grid->shownIndexes();
    const qsizetype start = shown.indexOf(grid->currentIndex());
    for (qsizetype step = 1; step <= shown.size(); ++step) {
        const int index = shown[(start + step) % shown.size()];
        const db::Row& row = grid->rows()[index];
        if (row[u"SPR_VALUE"].toString().contains(text, Qt::CaseInsensitive) ||
            row[u"SPR_CODE"].toString().contains(text, Qt::CaseInsensitive)) {
            grid->setCurrentIndex(index);
            return;
        }
    }
}

void ReferencePicker::keyPressEvent(QKeyEvent* event) {
    if (variant_ == SprVariant::ContactHistory && event->key() == Qt::Key_Escape) {
        guarded([this] { closePicker(); });
        return;
    }
    ModuleWindow::keyPressEvent(event);
}

bool ReferencePicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid->view() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            guarded([this] { gridEnterPressed(); });
            return true;
        }
        if (variant_ == SprVariant::ContactHistory && key->matches(QKeySequence::Find)) {
            guarded([this] { findInGrid(); });
            return true;
        }
    }
    return ModuleWindow::eventFilter(watched, event);
}

void ReferencePicker::done(int result) {
    closeList();
    clearFields();
    cancelButton->hide();
    addButton->setText(QStringLiteral("Добавить"));
    if (variant_ == SprVariant::Organizations) {
        if (SelectedID == 0 && PresetID > 0) SelectedID = PresetID;
    } else {
        PresetID = 0;
    }
    ModuleWindow::done(result);
}

}  // namespace vdm::ui
