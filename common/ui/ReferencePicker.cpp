/*
 * Lets the user pick a value of one reference kind from a list, and add or correct values in the
 * same window. pick() stores the request and shows the dialog, prepareToShow() loads the list, and
 * pick() then reads selectedId_. That field has two roles: while the window is open it is the row
 * under correction, with 0 meaning that a save adds a new value, and at closing it is the result.
 * The two variants differ in controls, keys, error display and the way they fall back on the
 * preset id.
 */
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
    // Only this variant has the choose button and the hint, so later code tests the pointer or the
    // variant before using them.
    if (orgs) {
        chooseButton_ = makeButton(this, QStringLiteral("BtnLastRecord"), QStringLiteral("Выбрать"));
        buttons->addWidget(chooseButton_);
    }
    addButton_ = makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Добавить"));
    cancelButton_ = makeButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Отменить"));
    closeButton_ =
        makeButton(this, QStringLiteral("BitBtn2"), orgs ? QStringLiteral("Закрыть") : QStringLiteral("Выход (ESC)"));
    cancelButton_->hide();
    buttons->addWidget(addButton_);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(closeButton_);
    buttons->addStretch(1);

    codeEdit_ = field(this, QStringLiteral("cxTextEdit2"), 50);
    valueEdit_ = field(this, QStringLiteral("cxTextEdit1"), 150);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Код"), this), 0, 0);
    fields->addWidget(codeEdit_, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Значение"), this), 1, 0);
    fields->addWidget(valueEdit_, 1, 1);

    grid_ = new FilterGrid(this);
    grid_->setObjectName(orgs ? QStringLiteral("cxGrid1") : QStringLiteral("DBGridEh1"));
    grid_->setColumns({{QStringLiteral("SPR_CODE"), QStringLiteral("Код")},
                       {QStringLiteral("SPR_VALUE"), QStringLiteral("Значение")}});
    grid_->setFilterRowVisible(orgs);
    grid_->view()->setColumnWidth(0, 140);
    grid_->view()->horizontalHeader()->setStretchLastSection(true);
    // Enter in the table is taken by this filter and consumed, because the variants treat it
    // differently from a double click when the list is empty.
    grid_->view()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(fields);
    layout->addWidget(grid_, 1);
    if (orgs) {
        hintLabel_ = new QLabel(kHint, this);
        hintLabel_->setObjectName(QStringLiteral("cxLabel1"));
        hintLabel_->setWordWrap(true);
        hintLabel_->setAlignment(Qt::AlignCenter);
        hintLabel_->setStyleSheet(QStringLiteral("font-weight: bold; color: green;"));
        layout->addWidget(hintLabel_);
    }

    // Tab order: value, code, list (organizations); code, value, buttons, list (contact history).
    if (orgs) {
        setTabOrder(valueEdit_, codeEdit_);
        setTabOrder(codeEdit_, grid_);
    } else {
        setTabOrder(codeEdit_, valueEdit_);
        setTabOrder(valueEdit_, addButton_);
        setTabOrder(addButton_, cancelButton_);
        setTabOrder(cancelButton_, closeButton_);
        setTabOrder(closeButton_, grid_);
    }

    if (chooseButton_) connect(chooseButton_, &QPushButton::clicked, this, guard([this] { chooseCurrent(); }));
    connect(addButton_, &QPushButton::clicked, this, guard([this] { addOrSaveValue(); }));
    connect(closeButton_, &QPushButton::clicked, this, guard([this] { closePicker(); }));
    connect(cancelButton_, &QPushButton::clicked, this, guard([this] { cancelCorrection(); }));
    connect(codeEdit_, &QLineEdit::returnPressed, this, guard([this] { codeEnterPressed(); }));
    connect(valueEdit_, &QLineEdit::returnPressed, this, guard([this] { valueEnterPressed(); }));
    connect(grid_->view(), &QTableView::clicked, this,
            [this](const QModelIndex&) { guarded([this] { gridClicked(); }); });
    connect(grid_, &FilterGrid::activated, this, [this](int) { guarded([this] { gridDoubleClicked(); }); });
}

OrgsReferencePicker::OrgsReferencePicker(ModuleConnection& connection, MessageWindow& messages,
                                         std::function<int()> currentUserId)
    : ReferencePicker(SprVariant::Organizations, connection, &messages, std::move(currentUserId)) {}

// With no message window and no user function, errors appear in a QMessageBox and saves are passed
// user id 0.
ContactReferencePicker::ContactReferencePicker(ModuleConnection& connection)
    : ReferencePicker(SprVariant::ContactHistory, connection, nullptr, {}) {}

void ReferencePicker::prepareToShow() {
    if (variant_ == SprVariant::Organizations) {
        // Read at every showing; every path that writes checks it again.
        mayEdit_ = userMayEditSpr(connection_.db(), currentUserId_ ? currentUserId_() : 0);
        addButton_->setVisible(mayEdit_);
        cancelButton_->hide();
    }
    // The window is reused, so the result of the previous showing must go before anything can
    // close this one.
    selectedId_ = 0;
    codeEdit_->setFocus();
    // A kind outside the table has no name: the caption is "Справочник" and
    // its new values get no CONTEXT_NAME.
    kindName_ = sprKindName(variant_, kind_);
    setWindowTitle(kindName_.isEmpty() ? QStringLiteral("Справочник") : QStringLiteral("Справочник ") + kindName_);
    loadList();
}

void ReferencePicker::loadList() {
    // The old rows go first: if the query throws, the grid stays empty and does not show values of
    // another kind.
    closeList();
    grid_->setRows(loadSprValues(connection_.db(), kind_));
}

void ReferencePicker::closeList() { grid_->setRows(db::Rows()); }

void ReferencePicker::clearFields() {
    valueEdit_->clear();
    codeEdit_->clear();
}

void ReferencePicker::endCorrection() {
    cancelButton_->hide();
    addButton_->setText(QStringLiteral("Добавить"));
    // From here the next save is an addition again, and closing without a new choice falls back on
    // the preset.
    selectedId_ = 0;
}

int ReferencePicker::currentId() const {
    const db::Row* row = grid_->currentRow();
    return row ? (*row)[u"ID"].toInt() : 0;
}

// A single click on a row: the value goes into the fields for correction.
void ReferencePicker::gridClicked() {
    const db::Row* row = grid_->currentRow();
    if (!row || (*row)[u"ID"].isNull()) return;
    valueEdit_->setText((*row)[u"SPR_VALUE"].toString());
    codeEdit_->setText((*row)[u"SPR_CODE"].toString());
    // Set even without the right to edit, because it is also the result if the window is closed
    // now. Only the switch of the buttons to correction depends on the right.
    selectedId_ = (*row)[u"ID"].toInt();
    if (!mayEdit_) return;
    cancelButton_->show();
    addButton_->setText(QStringLiteral("Сохранить"));
}

void ReferencePicker::cancelCorrection() {
    clearFields();
    endCorrection();
}

// "Добавить" / "Сохранить": a new value, or the correction of the marked one.
void ReferencePicker::addOrSaveValue() {
    if (!mayEdit_) return;
    const QString value = valueEdit_->text();
    // Both refusals come before the list is emptied, so the rows and the typed text stay as they
    // were.
    if (!sprValueAccepted(variant_, value)) return;
    closeList();
    const bool correction = selectedId_ != 0;
    // Starts as the id under correction, so after a failed correction in the Organizations variant
    // the same row is looked up again. After a failed addition it is 0, and the first row stays
    // current.
    int savedId = selectedId_;
    try {
        savedId =
            saveSprValue(connection_.db(), variant_, SprEdit{selectedId_, kind_, kindName_, value, codeEdit_->text()},
                         currentUserId_ ? currentUserId_() : 0);
        // This sets selectedId_ to 0, which is why the id to show again is kept in savedId and the
        // kind of save was noted beforehand.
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
            // This path returns early, so it has to reload the list that was emptied before the
            // write.
            loadList();
            return;
        }
    }
    clearFields();
    loadList();
    // The reload has replaced the rows, so the saved one is found again by its id and not by its
    // old position.
    if (savedId != 0) grid_->selectWhere(QStringLiteral("ID"), savedId);
    // With the list focused, Enter picks the current row straight away.
    if (variant_ == SprVariant::ContactHistory) grid_->view()->setFocus();
}

void ReferencePicker::chooseCurrent() {
    // On an empty list the window stays open.
    if (!grid_->currentRow()) return;
    selectedId_ = currentId();
    accept();
}

void ReferencePicker::gridDoubleClicked() { chooseCurrent(); }

void ReferencePicker::gridEnterPressed() {
    if (variant_ == SprVariant::Organizations) {
        chooseCurrent();
        return;
    }
    // Here an empty list does not keep the window open: currentId() gives 0, the dialog closes and
    // pick() returns nullopt.
    selectedId_ = currentId();
    accept();
}

void ReferencePicker::codeEnterPressed() {
    // Enter moves on as Tab does in each variant: from the code to the list, or from the code to
    // the value.
    if (variant_ == SprVariant::Organizations)
        grid_->view()->setFocus();
    else
        valueEdit_->setFocus();
}

void ReferencePicker::valueEnterPressed() { addOrSaveValue(); }

void ReferencePicker::closePicker() {
    // With preset 12, closing untouched returns 12; after a click on row id 7 it returns 7.
    if (selectedId_ == 0) selectedId_ = presetId_;
    reject();
}

// Contact history: a find dialog over the list (Ctrl+F in the list).
void ReferencePicker::findInGrid() {
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("Поиск"), QStringLiteral("Найти:"),
                                               QLineEdit::Normal, QString(), &ok);
    if (!ok || text.isEmpty()) return;
    const QList<int> shown = grid_->shownIndexes();
    const qsizetype start = shown.indexOf(grid_->currentIndex());
    for (qsizetype step = 1; step <= shown.size(); ++step) {
        // The search starts after the current row and wraps round. With shown rows 4, 6, 9 and 6
        // current, start is 1 and the order is 9, 4, 6, so the current row is tried last. A start
        // of -1 begins at the first row, and an empty list never reaches the modulo.
        const int index = shown[(start + step) % shown.size()];
        const db::Row& row = grid_->rows()[index];
        if (row[u"SPR_VALUE"].toString().contains(text, Qt::CaseInsensitive) ||
            row[u"SPR_CODE"].toString().contains(text, Qt::CaseInsensitive)) {
            grid_->setCurrentIndex(index);
            return;
        }
    }
}

void ReferencePicker::keyPressEvent(QKeyEvent* event) {
    // Escape goes through closePicker() because done() restores the preset only for the
    // Organizations variant; a plain reject would lose it here.
    if (variant_ == SprVariant::ContactHistory && event->key() == Qt::Key_Escape) {
        guarded([this] { closePicker(); });
        return;
    }
    ModuleWindow::keyPressEvent(event);
}

bool ReferencePicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_->view() && event->type() == QEvent::KeyPress) {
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
    // Clears what the next showing must not inherit, whichever way the window closes. selectedId_
    // is left alone, since pick() reads it after this.
    closeList();
    clearFields();
    cancelButton_->hide();
    addButton_->setText(QStringLiteral("Добавить"));
    // Covers Escape and the close box, which bypass closePicker(). Only a positive preset counts
    // here.
    if (variant_ == SprVariant::Organizations && selectedId_ == 0 && presetId_ > 0) selectedId_ = presetId_;
    ModuleWindow::done(result);
}

std::optional<int> ReferencePicker::pick(const Request& request) {
    // Both fields are set before the window is shown, because prepareToShow() runs inside
    // showModal() and loads the list for kind_.
    kind_ = request.kind;
    presetId_ = request.presetId;
    showModal();
    // The dialog's accepted or rejected result is not consulted; only the id counts, so a
    // cancelled window can still return the preset or a clicked row.
    if (selectedId_ == 0) return std::nullopt;
    return selectedId_;
}

}  // namespace vdm::ui
