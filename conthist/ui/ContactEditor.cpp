#include "conthist/ui/ContactEditor.h"

#include "common/db/DbError.h"
#include "common/frame/ErrorReporter.h"
#include "common/ui/DateField.h"
#include "common/ui/DateInput.h"
#include "common/ui/ReferencePicker.h"
#include "conthist/data/AccessRule.h"
#include "conthist/data/HistoryLists.h"
#include "conthist/ui/ContactHistoryWindow.h"
#include "conthist/ui/ConthistWindows.h"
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
    edit->setTabChangesFocus(true);
    return edit;
}

}  // namespace

ContactEditor::ContactEditor(ConthistWindows& windows)
    : ModuleWindow(QStringLiteral("HIST_CONTACT"), QStringLiteral("История контактов")), windows_(windows) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(620, 480);

    pages = ui::named(new QTabWidget(this), "cxPageControl1");
    auto* page = ui::named(new QWidget(pages), "cxTabSheet1");
    dateField = ui::named(new ui::DateField(page), "cxDateEdit1");
    categoryBox = ui::named(new QComboBox(page), "cxImageComboBox1");
    categoryBox->setMinimumWidth(300);
    pickCategoryButton = ui::makeButton(page, QStringLiteral("cxButton1"), QStringLiteral("..."));
    pickCategoryButton->setMaximumWidth(40);
    descriptionEdit = memo(page, "cxMemo1");
    noteEdit = memo(page, "cxMemo2");

    auto* categoryRow = new QHBoxLayout;
    categoryRow->addWidget(categoryBox, 1);
    categoryRow->addWidget(pickCategoryButton);
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("Дата"), dateField);
    form->addRow(QStringLiteral("Категория контакта"), categoryRow);
    form->addRow(QStringLiteral("Описание"), descriptionEdit);
    form->addRow(QStringLiteral("Примечание"), noteEdit);
    pages->addTab(page, QStringLiteral("Данные контакта"));

    saveButton = ui::makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Сохранить"));
    saveButton->setDefault(true);
    cancelButton = ui::makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Отменить"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addLayout(ui::buttonRow({saveButton, cancelButton}));

    connect(saveButton, &QPushButton::clicked, this, guard([this] { save(); }));
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(pickCategoryButton, &QPushButton::clicked, this, guard([this] { pickCategory(); }));
}

int ContactEditor::chosenCategory() const {
    return categoryBox->currentIndex() < 0 ? 0 : categoryBox->currentData().toInt();
}

void ContactEditor::FormShow() {
    pages->setCurrentIndex(0);
    loadCategories();
    if (EditorMode != Mode::EditRecord) {
        loaded_ = {};
        return;
    }
    // The record as it stands now, not as the list last showed it.
    loaded_ = readContact(windows_.main->db(), EditedID).value_or(ContactFields{});
    showRecord(loaded_);
}

void ContactEditor::loadCategories() {
    categoryBox->clear();
    categoryBox->addItem(QString(), 0);
    for (const db::Row& row : loadCategoryItems(windows_.main->db()))
        categoryBox->addItem(row[u"SPR_VALUE"].toString(), row[u"ID"].toInt());
    categoryBox->setCurrentIndex(-1);
}

void ContactEditor::chooseCategory(int id) { categoryBox->setCurrentIndex(categoryBox->findData(id)); }

void ContactEditor::showRecord(const ContactFields& record) {
    if (record.category != 0 && referenceValueExists(windows_.main->db(), record.category))
        chooseCategory(record.category);
    else
        categoryBox->setCurrentIndex(-1);
    descriptionEdit->setPlainText(record.description);
    noteEdit->setPlainText(record.note);
    dateField->setDate(record.date);
}

void ContactEditor::pickCategory() {
    ui::ContactReferencePicker& picker = *windows_.referencePicker;
    picker.Context = kContactCategoryKind;
    picker.ContextName = QStringLiteral("Категория контакта");
    if (categoryBox->currentIndex() >= 0) picker.PresetID = chosenCategory();
    picker.showModal();
    loadCategories();
    if (picker.SelectedID != 0) chooseCategory(picker.SelectedID);
    categoryBox->setFocus();
}

ContactFields ContactEditor::typedFields() const {
    // No item chosen since the record was shown (its category is no longer
    // in the reference book): the category stays as it was.
    const int category = categoryBox->currentIndex() < 0 ? loaded_.category : chosenCategory();
    return {dateField->date(), descriptionEdit->toPlainText(), category, noteEdit->toPlainText()};
}

void ContactEditor::save() {
    if (!ui::dateFieldsHoldDates({{dateField, QStringLiteral("Дата")}},
                                 [this](const QString& message) { showPlainMessage(this, message); }))
        return;
    ContactHistoryWindow& main = *windows_.main;
    const QString notSaved = QStringLiteral("Не удалось сохранить запись!");
    ContactFields typed = typedFields();
    data::SaveResult result;
    try {
        if (EditorMode == Mode::NewRecord) {
            insertContact(main.db(), main.CurrentAgentID, main.CurrentUserID, typed);
        } else {
            result = updateContact(main.db(), EditedID, main.CurrentAgentID, main.CurrentUserID, loaded_, typed);
        }
    } catch (const ChangeDenied&) {
        showPlainMessage(this, QStringLiteral("У Вас нет прав для редактирования данной записи!"));
        reject();
        return;
    } catch (const db::DbError& e) {
        showPlainMessage(
            this, notSaved + QLatin1Char('\n') + data::saveErrorText(e, main.db().settings().lockTimeoutSeconds));
        return;
    } catch (const std::exception&) {
        showPlainMessage(this, notSaved);
        return;
    }
    switch (result.status) {
        case data::SaveStatus::Saved:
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
            showRecord(typed);
            showPlainMessage(this,
                             notSaved + QLatin1Char('\n') + data::refusalMessage(withCategoryNames(main.db(), result)));
            return;
    }
}

void ContactEditor::done(int result) {
    categoryBox->clear();
    categoryBox->setCurrentIndex(-1);
    descriptionEdit->clear();
    noteEdit->clear();
    dateField->setDate({});
    EditorMode = Mode::EditRecord;
    ModuleWindow::done(result);
}

}  // namespace vdm::conthist
