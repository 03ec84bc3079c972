#include "conthist/ui/HistoryFileWindow.h"
#include "common/core/Progress.h"

#include "common/db/DbError.h"
#include "common/frame/ErrorReporter.h"
#include "common/ui/DateField.h"
#include "common/ui/DateInput.h"
#include "conthist/data/FileStore.h"
#include "conthist/ui/ContactHistoryWindow.h"
#include "conthist/ui/ConthistWindows.h"
#include "conthist/ui/FileProgress.h"
#include "conthist/ui/PlainMessages.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vdm::conthist {
namespace {

const QString kNotStored = QStringLiteral("Не удалось добавить внешний файл!");

}  // namespace

HistoryFileWindow::HistoryFileWindow(ConthistWindows& windows)
    : ModuleWindow(QStringLiteral("FormFile"), QStringLiteral("Файл истории контактов")), windows_(windows) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(560, 340);

    dateField = ui::named(new ui::DateField(this), "cxDateEdit1");
    descriptionEdit = ui::named(new QPlainTextEdit(this), "cxMemo1");
    descriptionEdit->setTabChangesFocus(true);
    fileNameEdit = ui::named(new QLineEdit(this), "cxButtonEdit1");
    chooseFileButton = ui::named(new QToolButton(this), "cxButtonEdit1Button");
    chooseFileButton->setText(QStringLiteral("Выбрать файл"));

    auto* fileRow = new QHBoxLayout;
    fileRow->setSpacing(0);
    fileRow->addWidget(fileNameEdit, 1);
    fileRow->addWidget(chooseFileButton);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Дата создания"), dateField);
    form->addRow(QStringLiteral("Описание"), descriptionEdit);
    form->addRow(QStringLiteral("Имя файла"), fileRow);

    saveButton = ui::makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Сохранить"));
    saveButton->setDefault(true);
    cancelButton = ui::makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Отменить"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(ui::buttonRow({saveButton, cancelButton}));

    connect(chooseFileButton, &QToolButton::clicked, this, guard([this] { chooseFile(); }));
    connect(saveButton, &QPushButton::clicked, this, guard([this] { save(); }));
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void HistoryFileWindow::clearFields() {
    dateField->setDate({});
    descriptionEdit->clear();
    fileNameEdit->clear();
    storedName_.clear();
}

void HistoryFileWindow::loadStoredFile(const db::Row& file) {
    ChosenFileName = file[u"FILENAME"].toString();
    storedName_ = ChosenFileName;
    fileNameEdit->setText(ChosenFileName);
    descriptionEdit->setPlainText(file[u"DESCRIPTION"].toString());
    dateField->setDate(file[u"DATE_FILE"].toDate());
}

void HistoryFileWindow::chooseFile() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Выбрать файл"));
    if (path.isEmpty()) return;
    ChosenFilePath = path;
    fileNameEdit->setText(path);
    ChosenFileName = QFileInfo(path).fileName();
}

QString HistoryFileWindow::sourcePath() const {
    // As it stands: a name may begin or end with a space, and a trimmed
    // stored name would pick up a file of that name in the working folder.
    const QString typed = fileNameEdit->text();
    if (!isNewFile() && !storedName_.isEmpty() && typed == storedName_) return {};
    return typed;
}

void HistoryFileWindow::save() {
    if (!ui::dateFieldsHoldDates({{dateField, QStringLiteral("Дата создания")}},
                                 [this](const QString& message) { showPlainMessage(this, message); }))
        return;
    if (fileNameEdit->text().trimmed().isEmpty()) {
        showPlainMessage(this, QStringLiteral("Выберите файл!"));
        fileNameEdit->setFocus();
        return;
    }
    ContactHistoryWindow& main = *windows_.main;
    try {
        FileProgress progress(this, QStringLiteral("Запись файла в базу данных..."));
        if (isNewFile()) {
            NewHistoryFile file;
            file.recordId = EditorMode == Mode::NewAttached ? RecordID : 0;
            file.agentId = main.CurrentAgentID;
            file.userId = main.CurrentUserID;
            file.date = dateField->date();
            file.description = descriptionEdit->toPlainText();
            file.sourcePath = sourcePath();
            storeNewFile(main.db(), file, progress.callback());
        } else {
            FileReplacement change;
            change.fileId = FileID;
            change.agentId = main.CurrentAgentID;
            change.userId = main.CurrentUserID;
            change.date = dateField->date();
            change.description = descriptionEdit->toPlainText();
            change.sourcePath = sourcePath();
            replaceFile(main.db(), change, progress.callback());
        }
    } catch (const Cancelled&) {
        return;
    } catch (const ChangeDenied&) {
        showPlainMessage(this, isNewFile() ? QStringLiteral("У Вас нет прав на добавление файла к этой записи!")
                                           : QStringLiteral("У Вас нет прав для замены данного файла!"));
        reject();
        return;
    } catch (const RecordGone&) {
        showPlainMessage(this, QStringLiteral("Запись, к которой добавлялся файл, удалена другим пользователем. "
                                              "Файл не сохранён."));
        reject();
        return;
    } catch (const SourceRefused& e) {
        showPlainMessage(this, kNotStored + QLatin1Char('\n') + QString::fromUtf8(e.what()));
        return;
    } catch (const db::DbError& e) {
        showPlainMessage(this, kNotStored + QLatin1Char('\n') + e.message());
        return;
    } catch (const std::exception&) {
        showPlainMessage(this, kNotStored);
        return;
    }
    accept();
}

}  // namespace vdm::conthist
