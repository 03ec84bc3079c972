#include "conthist/ui/ContactEditor.h"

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
    if (EditorMode != Mode::EditRecord) return;
    // The record as it stands now, not as the list last showed it.
    loaded_ = readContact(windows_.main->db(), EditedID).value_or(ContactSnapshot{});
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

void ContactEditor::showRecord(const ContactSnapshot& record) {
    const int category = record.category.toInt();
    if (category != 0 && referenceValueExists(windows_.main->db(), category))
        chooseCategory(category);
    else
        categoryBox->setCurrentIndex(-1);
    descriptionEdit->setPlainText(record.description.toString());
    noteEdit->setPlainText(record.note.toString());
    dateField->setDate(record.date.toDate());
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
    return {dateField->date(), descriptionEdit->toPlainText(), chosenCategory(), noteEdit->toPlainText()};
}

void ContactEditor::save() {
    if (!ui::dateFieldsHoldDates({{dateField, QStringLiteral("Дата")}},
                                 [this](const QString& message) { showPlainMessage(this, message); }))
        return;
    ContactHistoryWindow& main = *windows_.main;
    SaveOutcome outcome = SaveOutcome::Saved;
    try {
        if (EditorMode == Mode::NewRecord) {
            insertContact(main.db(), main.CurrentAgentID, main.CurrentUserID, typedFields());
        } else {
            outcome =
                updateContact(main.db(), EditedID, main.CurrentAgentID, main.CurrentUserID, loaded_, typedFields());
        }
    } catch (const ChangeDenied&) {
        showPlainMessage(this, QStringLiteral("У Вас нет прав для редактирования данной записи!"));
        reject();
        return;
    } catch (const std::exception&) {
        showPlainMessage(this, QStringLiteral("Не удалось сохранить запись!"));
        return;
    }
    switch (outcome) {
        case SaveOutcome::Saved:
            accept();
            break;
        case SaveOutcome::ChangedMeanwhile:
            showPlainMessage(this,
                             QStringLiteral("Другой пользователь изменил эту запись, пока она была открыта у Вас. "
                                            "Ваши изменения не сохранены; показаны текущие данные записи."));
            if (auto current = readContact(main.db(), EditedID)) {
                loaded_ = *current;
                loadCategories();
                showRecord(loaded_);
            }
            break;
        case SaveOutcome::Deleted:
            showPlainMessage(this, QStringLiteral("Другой пользователь удалил эту запись. Изменения не сохранены."));
            reject();
            break;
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
