/*
 * Runs the modal window in which one contact record is created or edited. create and edit set
 * recordId_, which tells a new record from an existing one, and prepareToShow then loads the
 * categories and the record into the fields. save compares nothing itself: it hands loaded_, the
 * values first shown, and the typed values to updateContact and acts on the status that comes
 * back. Closing goes through done, which empties the fields for the next showing, while savedId_
 * survives it and carries the outcome to the caller.
 */
#include "conthist/ui/ContactEditor.h"

#include "common/db/DbError.h"
#include "common/frame/ErrorReporter.h"
#include "common/frame/RunContext.h"
#include "common/ui/DateField.h"
#include "common/ui/DateInput.h"
#include "common/ui/ReferencePicker.h"
#include "conthist/data/AccessRule.h"
#include "conthist/data/HistoryLists.h"
#include "conthist/ui/PlainMessages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vdm::conthist {
namespace {

QPlainTextEdit* memo(QWidget* parent, const char* name) {
    auto* edit = ui::named(new QPlainTextEdit(parent), name);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next field instead of typing a tab character into the text.
    edit->setTabChangesFocus(true);
    return edit;
}

}  // namespace

ContactEditor::ContactEditor(RunContext& context, std::int32_t agentId)
    : ModuleWindow(QStringLiteral("HIST_CONTACT"), QStringLiteral("История контактов")),
      context_(context),
      agentId_(agentId),
      categoryPicker_(std::make_unique<ui::ContactReferencePicker>(context.connection)) {
    setCentreOver(context_.mainWindow);
    categoryPicker_->setCentreOver(context_.mainWindow);
    // CustomizeWindowHint turns off the default title bar buttons, so only the title and the close
    // button named here are asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(620, 480);

    pages_ = ui::named(new QTabWidget(this), "cxPageControl1");
    auto* page = ui::named(new QWidget(pages_), "cxTabSheet1");
    dateField_ = ui::named(new ui::DateField(page), "cxDateEdit1");
    categoryBox_ = ui::named(new QComboBox(page), "cxImageComboBox1");
    categoryBox_->setMinimumWidth(300);
    pickCategoryButton_ = ui::makeButton(page, QStringLiteral("cxButton1"), QStringLiteral("..."));
    pickCategoryButton_->setMaximumWidth(40);
    descriptionEdit_ = memo(page, "cxMemo1");
    noteEdit_ = memo(page, "cxMemo2");

    auto* categoryRow = new QHBoxLayout;
    categoryRow->addWidget(categoryBox_, 1);
    categoryRow->addWidget(pickCategoryButton_);
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("Дата"), dateField_);
    form->addRow(QStringLiteral("Категория контакта"), categoryRow);
    form->addRow(QStringLiteral("Описание"), descriptionEdit_);
    form->addRow(QStringLiteral("Примечание"), noteEdit_);
    pages_->addTab(page, QStringLiteral("Данные контакта"));

    saveButton_ = ui::makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Сохранить"));
    saveButton_->setDefault(true);
    cancelButton_ = ui::makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Отменить"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(ui::buttonRow({saveButton_, cancelButton_}));

    connect(saveButton_, &QPushButton::clicked, this, guard([this] { save(); }));
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(pickCategoryButton_, &QPushButton::clicked, this, guard([this] { pickCategory(); }));
}

// Defined here because destroying categoryPicker_ needs the complete picker type, which the header
// only declares.
ContactEditor::~ContactEditor() = default;

db::Database& ContactEditor::db() { return context_.db(); }

std::optional<int> ContactEditor::create() {
    recordId_.reset();
    // Cleared before showing, so that a cancelled window returns none and not the ID of an earlier
    // save.
    savedId_.reset();
    showModal();
    return savedId_;
}

bool ContactEditor::edit(int recordId) {
    recordId_ = recordId;
    savedId_.reset();
    showModal();
    return savedId_.has_value();
}

// Gives 0 both for no selection and for the empty first item. typedFields needs to tell these
// apart, so it looks at the index itself.
int ContactEditor::chosenCategory() const {
    return categoryBox_->currentIndex() < 0 ? 0 : categoryBox_->currentData().toInt();
}

void ContactEditor::prepareToShow() {
    pages_->setCurrentIndex(0);
    // The list must be filled before showRecord, which can select only a category already in it.
    loadCategories();
    if (!recordId_) {
        // The fields are not cleared here: a new record starts empty because done emptied them
        // when the window last closed.
        loaded_ = {};
        return;
    }
    // The record as it stands now, not as the list last showed it.
    loaded_ = readContact(db(), *recordId_).value_or(ContactFields{});
    showRecord(loaded_);
}

void ContactEditor::loadCategories() {
    categoryBox_->clear();
    // The blank item carries 0 and lets the user remove the category. It differs from index -1,
    // set below, which means that nothing has been chosen.
    categoryBox_->addItem(QString(), 0);
    for (const db::Row& row : loadCategoryItems(db()))
        categoryBox_->addItem(row[u"SPR_VALUE"].toString(), row[u"ID"].toInt());
    categoryBox_->setCurrentIndex(-1);
}

// findData gives -1 for an ID not in the list, which leaves nothing selected.
void ContactEditor::chooseCategory(int id) { categoryBox_->setCurrentIndex(categoryBox_->findData(id)); }

void ContactEditor::showRecord(const ContactFields& record) {
    if (record.category != 0 && referenceValueExists(db(), record.category))
        chooseCategory(record.category);
    else
        categoryBox_->setCurrentIndex(-1);
    descriptionEdit_->setPlainText(record.description);
    noteEdit_->setPlainText(record.note);
    dateField_->setDate(record.date);
}

void ContactEditor::pickCategory() {
    const int preset = categoryBox_->currentIndex() >= 0 ? chosenCategory() : 0;
    const std::optional<int> chosen = categoryPicker_->pick({kContactCategoryKind, preset});
    // Reloaded so that values added in the reference book meanwhile can be selected. This must
    // come before chooseCategory, because loading clears both the items and the selection.
    loadCategories();
    if (chosen) chooseCategory(*chosen);
    categoryBox_->setFocus();
}

ContactFields ContactEditor::typedFields() const {
    // No item chosen since the record was shown (its category is no longer
    // in the reference book): the category stays as it was.
    const int category = categoryBox_->currentIndex() < 0 ? loaded_.category : chosenCategory();
    return {dateField_->date(), descriptionEdit_->toPlainText(), category, noteEdit_->toPlainText()};
}

void ContactEditor::save() {
    // Runs before anything is read or written: a date field without a proper date brings a message
    // and leaves the window open.
    if (!ui::dateFieldsHoldDates({{dateField_, QStringLiteral("Дата")}},
                                 [this](const QString& message) { showPlainMessage(this, message); }))
        return;
    const QString notSaved = QStringLiteral("Не удалось сохранить запись!");
    ContactFields typed = typedFields();
    // insertContact gives an ID and no SaveResult, so a new record reaches accept() below through
    // the default status, which has to be Saved.
    data::SaveResult result;
    try {
        if (!recordId_) {
            savedId_ = insertContact(db(), agentId_, context_.userId, typed);
        } else {
            result = updateContact(db(), *recordId_, agentId_, context_.userId, loaded_, typed);
        }
    } catch (const ChangeDenied&) {
        // Without the right to change the record another try is pointless, so the window closes.
        // After the other errors it stays open with the typed values, and savedId_ remains unset.
        showPlainMessage(this, QStringLiteral("У Вас нет прав для редактирования данной записи!"));
        reject();
        return;
    } catch (const db::DbError& e) {
        showPlainMessage(this,
                         notSaved + QLatin1Char('\n') + data::saveErrorText(e, db().settings().lockTimeoutSeconds));
        return;
    } catch (const std::exception&) {
        showPlainMessage(this, notSaved);
        return;
    }
    switch (result.status) {
        case data::SaveStatus::Saved:
            // Must precede accept(), which ends in done, where recordId_ is reset.
            if (recordId_) savedId_ = *recordId_;
            accept();
            return;
        case data::SaveStatus::Gone:
            // What the user typed stays in the window, to be copied before "Отменить".
            showPlainMessage(this, notSaved + QStringLiteral("\nЗапись удалена другим пользователем."));
            return;
        case data::SaveStatus::Refused:
            // The user's values stay; where the user changed nothing the
            // other user's values are shown now.
            takeRefusal(loaded_, typed, result);
            // The window stays open, and the next save passes loaded_, as it stands after
            // takeRefusal, as the values to compare with.
            showRecord(typed);
            showPlainMessage(this,
                             notSaved + QLatin1Char('\n') + data::refusalMessage(withCategoryNames(db(), result)));
            return;
    }
}

// Reached through both accept and reject, so saving and cancelling leave the same empty window.
// savedId_ is left alone because create and edit read it after the window has closed.
void ContactEditor::done(int result) {
    categoryBox_->clear();
    categoryBox_->setCurrentIndex(-1);
    descriptionEdit_->clear();
    noteEdit_->clear();
    dateField_->setDate({});
    recordId_.reset();
    ModuleWindow::done(result);
}

}  // namespace vdm::conthist
