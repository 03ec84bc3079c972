/*
 * Lets the user pick a value from one kind of reference book, and add or correct values in the
 * same modal window. The caller sets Context, and PresetID if its field holds a value, before the
 * window is shown, and reads SelectedID once it has closed. FormShow resets the selection and
 * loads the list, the handlers move SelectedID while the window is open, and done() empties the
 * window again. SelectedID has two roles: it marks the value under correction and it carries the
 * result. The constructor builds two layouts from variant_, and the handlers branch on it again.
 */
#include "ui/SpravPicker.h"

#include "frame/ErrorReporter.h"
#include "frame/ModuleConnection.h"
#include "ui/FilterGrid.h"
#include "ui/SprBook.h"
#include "ui/TQMes.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace vdm::ui {
namespace {

const QString kHint = QStringLiteral(
    "Для поиска по части текста в фильтре по столбцам, сначала введите знак процента %, далее без пробела укажите "
    "необходимый фрагмент для поиска.");

// The object name identifies the widget, and text beyond maxLength characters is cut by QLineEdit:
// 50 for the code, 150 for the value.
QLineEdit* field(QWidget* parent, const QString& name, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

}  // namespace

SpravPicker::SpravPicker(SprVariant variant, ModuleConnection& connection, TQMes* messages,
                         std::function<int()> currentUserId)
    : ModuleWindow(variant == SprVariant::Organizations ? QStringLiteral("SpravSelectForm")
                                                        : QStringLiteral("SpravSelect_Form"),
                   QStringLiteral("Справочник")),
      variant_(variant),
      connection_(connection),
      messages_(messages),
      currentUserId_(std::move(currentUserId)) {
    const bool orgs = variant_ == SprVariant::Organizations;
    resize(620, 520);

    auto* buttons = new QHBoxLayout;
    // The choose button exists in the organizations variant only. In the other variant
    // BtnLastRecord stays null, which is why it is tested before its signal is connected.
    if (orgs) {
        BtnLastRecord = makeButton(this, QStringLiteral("BtnLastRecord"), QStringLiteral("Выбрать"));
        buttons->addWidget(BtnLastRecord);
    }
    BitBtn1 = makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Добавить"));
    BitBtn3 = makeButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Отменить"));
    BitBtn2 = makeButton(this, QStringLiteral("BitBtn2"), orgs ? QStringLiteral("Закрыть") : QStringLiteral("Выход (ESC)"));
    // Shown only while a value is marked for correction: GridCellClick shows it, endCorrection and
    // done() hide it.
    BitBtn3->hide();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn3);
    buttons->addWidget(BitBtn2);
    buttons->addStretch(1);

    cxTextEdit2 = field(this, QStringLiteral("cxTextEdit2"), 50);
    cxTextEdit1 = field(this, QStringLiteral("cxTextEdit1"), 150);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Код"), this), 0, 0);
    fields->addWidget(cxTextEdit2, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Значение"), this), 1, 0);
    fields->addWidget(cxTextEdit1, 1, 1);

    Grid = new FilterGrid(this);
    Grid->setObjectName(orgs ? QStringLiteral("cxGrid1") : QStringLiteral("DBGridEh1"));
    Grid->setColumns({{QStringLiteral("SPR_CODE"), QStringLiteral("Код")},
                      {QStringLiteral("SPR_VALUE"), QStringLiteral("Значение")}});
    Grid->setFilterRowVisible(orgs);
    Grid->view()->setColumnWidth(0, 140);
    Grid->view()->horizontalHeader()->setStretchLastSection(true);
    // Lets eventFilter see Enter and the find shortcut before the table view handles them itself.
    Grid->view()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(fields);
    layout->addWidget(Grid, 1);
    if (orgs) {
        cxLabel1 = new QLabel(kHint, this);
        cxLabel1->setObjectName(QStringLiteral("cxLabel1"));
        cxLabel1->setWordWrap(true);
        cxLabel1->setAlignment(Qt::AlignCenter);
        cxLabel1->setStyleSheet(QStringLiteral("font-weight: bold; color: green;"));
        layout->addWidget(cxLabel1);
    }

    // Tab order: value, code, list (organizations); code, value, buttons, list (contact history).
    if (orgs) {
        setTabOrder(cxTextEdit1, cxTextEdit2);
        setTabOrder(cxTextEdit2, Grid);
    } else {
        setTabOrder(cxTextEdit2, cxTextEdit1);
        setTabOrder(cxTextEdit1, BitBtn1);
        setTabOrder(BitBtn1, BitBtn3);
        setTabOrder(BitBtn3, BitBtn2);
        setTabOrder(BitBtn2, Grid);
    }

    if (BtnLastRecord) connect(BtnLastRecord, &QPushButton::clicked, this, guard([this] { BtnLastRecordClick(); }));
    connect(BitBtn1, &QPushButton::clicked, this, guard([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, guard([this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, guard([this] { BitBtn3Click(); }));
    connect(cxTextEdit2, &QLineEdit::returnPressed, this, guard([this] { cxTextEdit2KeyEnter(); }));
    connect(cxTextEdit1, &QLineEdit::returnPressed, this, guard([this] { cxTextEdit1KeyEnter(); }));
    // The clicked index is dropped because GridCellClick reads the grid's current row instead.
    connect(Grid->view(), &QTableView::clicked, this, [this](const QModelIndex&) { guarded([this] { GridCellClick(); }); });
    connect(Grid, &FilterGrid::activated, this, [this](int) { guarded([this] { GridDblClick(); }); });
}

// The base keeps the address of messages, so that object must outlive the window.
TSpravSelectForm::TSpravSelectForm(ModuleConnection& connection, TQMes& messages, std::function<int()> currentUserId)
    : SpravPicker(SprVariant::Organizations, connection, &messages, std::move(currentUserId)) {}

// The empty function makes BitBtn1Click pass user ID 0 to saveSprValue, and the null message
// window is not reached because failures here go to a message box.
TSpravSelect_Form::TSpravSelect_Form(ModuleConnection& connection)
    : SpravPicker(SprVariant::ContactHistory, connection, nullptr, {}) {}

// Prepares one showing. The contact-history variant skips the right check, so mayEdit_ keeps its
// initial true there.
void SpravPicker::FormShow() {
    if (variant_ == SprVariant::Organizations) {
        // Read at every showing; every path that writes checks it again.
        mayEdit_ = userMayEditSpr(connection_.db(), currentUserId_ ? currentUserId_() : 0);
        BitBtn1->setVisible(mayEdit_);
        BitBtn3->hide();
    }
    // Drops the result of the previous showing. Otherwise a stale ID would turn the next addition
    // into a correction and would hide PresetID on closing.
    SelectedID = 0;
    cxTextEdit2->setFocus();
    // A kind outside the table has no name: the caption is "Справочник" and
    // its new values get no CONTEXT_NAME.
    ContextName = sprKindName(variant_, Context);
    setWindowTitle(ContextName.isEmpty() ? QStringLiteral("Справочник") : QStringLiteral("Справочник ") + ContextName);
    loadList();
}

// The old rows go first, so a load that throws leaves an empty list and not the rows of an earlier
// kind.
void SpravPicker::loadList() {
    closeList();
    Grid->setRows(loadSprValues(connection_.db(), Context));
}

void SpravPicker::closeList() { Grid->setRows(db::Rows()); }

void SpravPicker::clearFields() {
    cxTextEdit1->clear();
    cxTextEdit2->clear();
}

// Returns the window to adding. Zeroing SelectedID matters most, since BitBtn1Click decides by it
// between a new value and a correction.
void SpravPicker::endCorrection() {
    BitBtn3->hide();
    BitBtn1->setText(QStringLiteral("Добавить"));
    SelectedID = 0;
}

// Gives 0 when no row is current, the same number that stands for "nothing selected" in
// SelectedID.
int SpravPicker::currentId() const {
    const db::Row* row = Grid->currentRow();
    return row ? (*row)[u"ID"].toInt() : 0;
}

// A single click on a row: the value goes into the fields for correction.
void SpravPicker::GridCellClick() {
    const db::Row* row = Grid->currentRow();
    if (!row || (*row)[u"ID"].isNull()) return;
    cxTextEdit1->setText((*row)[u"SPR_VALUE"].toString());
    cxTextEdit2->setText((*row)[u"SPR_CODE"].toString());
    // Set before the right is checked, so a user who may not edit still marks a value by clicking
    // it. With PresetID 7 and a click on the row with ID 12, closing the window gives 12.
    SelectedID = (*row)[u"ID"].toInt();
    if (!mayEdit_) return;
    BitBtn3->show();
    BitBtn1->setText(QStringLiteral("Сохранить"));
}

void SpravPicker::BitBtn3Click() {
    clearFields();
    endCorrection();
}

// "Добавить" / "Сохранить": a new value, or the correction of the marked one.
void SpravPicker::BitBtn1Click() {
    if (!mayEdit_) return;
    const QString value = cxTextEdit1->text();
    // A refused value ends the attempt quietly: the list, both fields and any correction in
    // progress stay as they were.
    if (!sprValueAccepted(variant_, value)) return;
    closeList();
    const bool correction = SelectedID != 0;
    // Starts from the marked ID so that a failed correction in the organizations variant still
    // finds its row again below. A failed addition leaves 0, and no row is selected.
    int savedId = SelectedID;
    try {
        savedId = saveSprValue(connection_.db(), variant_,
                               SprEdit{SelectedID, Context, ContextName, value, cxTextEdit2->text()},
                               currentUserId_ ? currentUserId_() : 0);
        // After a successful correction nothing is marked any more, so closing the window then
        // falls back to PresetID and does not return the corrected value.
        if (correction) endCorrection();
    } catch (const std::exception& error) {
        if (variant_ == SprVariant::Organizations) {
            if (messages_)
                messages_->showMessage(errorClassName(error) + QStringLiteral(" Ошибка при добавлении значения : ") +
                                       errorMessage(error));
        } else {
            // The contact-history variant finishes here by itself: it reloads the list that was
            // emptied before the save and returns, skipping the row selection and the focus
            // change.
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
    // Only highlights the saved row. SelectedID is not set from it, so the user still has to
    // choose it.
    if (savedId != 0) Grid->selectWhere(QStringLiteral("ID"), savedId);
    if (variant_ == SprVariant::ContactHistory) Grid->view()->setFocus();
}

void SpravPicker::BtnLastRecordClick() {
    // Without a current row the window stays open. The ID is read before accept(), because done()
    // empties the list.
    if (!Grid->currentRow()) return;
    SelectedID = currentId();
    accept();
}

void SpravPicker::GridDblClick() { BtnLastRecordClick(); }

// Unlike the organizations variant, contact history accepts even with no current row, and
// SelectedID is then 0.
void SpravPicker::GridKeyEnter() {
    if (variant_ == SprVariant::Organizations) {
        BtnLastRecordClick();
        return;
    }
    SelectedID = currentId();
    accept();
}

void SpravPicker::cxTextEdit2KeyEnter() {
    if (variant_ == SprVariant::Organizations) Grid->view()->setFocus();
    else cxTextEdit1->setFocus();
}

void SpravPicker::cxTextEdit1KeyEnter() { BitBtn1Click(); }

void SpravPicker::BitBtn2Click() {
    // Must come before reject(): done() zeroes PresetID in the contact-history variant, and the
    // fallback would be lost. A value marked by a click takes precedence over the preset one.
    if (SelectedID == 0) SelectedID = PresetID;
    reject();
}

// Contact history: a find dialog over the list (Ctrl+F in the list).
void SpravPicker::GridFind() {
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("Поиск"), QStringLiteral("Найти:"),
                                               QLineEdit::Normal, QString(), &ok);
    if (!ok || text.isEmpty()) return;
    const QList<int> shown = Grid->shownIndexes();
    // Gives -1 when the current row is not among the shown ones, and the search then begins at the
    // first shown row.
    const qsizetype start = shown.indexOf(Grid->currentIndex());
    // Searches forward from the row after the current one and wraps round, trying the current row
    // last. With 4 shown rows and start 2 the positions are 3, 0, 1, 2. An empty list skips the
    // loop, so the remainder is not taken by zero.
    for (qsizetype step = 1; step <= shown.size(); ++step) {
        const int index = shown[(start + step) % shown.size()];
        const db::Row& row = Grid->rows()[index];
        if (row[u"SPR_VALUE"].toString().contains(text, Qt::CaseInsensitive) ||
            row[u"SPR_CODE"].toString().contains(text, Qt::CaseInsensitive)) {
            Grid->setCurrentIndex(index);
            return;
        }
    }
}

void SpravPicker::keyPressEvent(QKeyEvent* event) {
    // Escape takes the same way as the close button, so that PresetID is applied before the window
    // is rejected.
    if (variant_ == SprVariant::ContactHistory && event->key() == Qt::Key_Escape) {
        guarded([this] { BitBtn2Click(); });
        return;
    }
    ModuleWindow::keyPressEvent(event);
}

bool SpravPicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Grid->view() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            guarded([this] { GridKeyEnter(); });
            // Returning true consumes the key, so neither the view nor the dialog acts on the same
            // Enter again.
            return true;
        }
        if (variant_ == SprVariant::ContactHistory && key->matches(QKeySequence::Find)) {
            guarded([this] { GridFind(); });
            return true;
        }
    }
    return ModuleWindow::eventFilter(watched, event);
}

// Runs on both accept() and reject(). The selection has to be in SelectedID by now, because the
// rows are dropped first.
void SpravPicker::done(int result) {
    closeList();
    clearFields();
    BitBtn3->hide();
    BitBtn1->setText(QStringLiteral("Добавить"));
    if (variant_ == SprVariant::Organizations) {
        // Covers closing by any route in the organizations variant, including those that bypass
        // BitBtn2Click.
        if (SelectedID == 0 && PresetID > 0) SelectedID = PresetID;
    } else {
        // The preset holds for one showing only, so the caller sets it again before the next. The
        // organizations variant keeps its PresetID.
        PresetID = 0;
    }
    ModuleWindow::done(result);
}

}  // namespace vdm::ui
