/*
 * Stores a file from disk in the database as a new contact history file, or changes a stored one,
 * through a modal form. Each public entry sets recordId_ and fileId_, empties the fields and runs
 * the window; fileId_ then decides whether save() adds or replaces. save() checks the fields,
 * fills the matching request and accepts the dialog once the store call returns, which makes the
 * entry return true. The object can be opened repeatedly, so each entry has to reset what the last
 * one left.
 */
#include "conthist/ui/HistoryFileWindow.h"
#include "common/core/Progress.h"

#include "common/db/DbError.h"
#include "common/frame/ErrorReporter.h"
#include "common/frame/RunContext.h"
#include "common/ui/DateField.h"
#include "common/ui/DateInput.h"
#include "conthist/data/FileStore.h"
#include "conthist/ui/FileProgress.h"
#include "conthist/ui/PlainMessages.h"

#include <QFileDialog>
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

HistoryFileWindow::HistoryFileWindow(RunContext& context, std::int32_t agentId)
    : ModuleWindow(QStringLiteral("FormFile"), QStringLiteral("Файл истории контактов")),
      context_(context),
      agentId_(agentId) {
    setCentreOver(context_.mainWindow);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(560, 340);

    dateField_ = ui::named(new ui::DateField(this), "cxDateEdit1");
    descriptionEdit_ = ui::named(new QPlainTextEdit(this), "cxMemo1");
    // Tab moves on to the next field instead of putting a tab character into the description.
    descriptionEdit_->setTabChangesFocus(true);
    fileNameEdit_ = ui::named(new QLineEdit(this), "cxButtonEdit1");
    chooseFileButton_ = ui::named(new QToolButton(this), "cxButtonEdit1Button");
    chooseFileButton_->setText(QStringLiteral("Выбрать файл"));

    auto* fileRow = new QHBoxLayout;
    fileRow->setSpacing(0);
    fileRow->addWidget(fileNameEdit_, 1);
    fileRow->addWidget(chooseFileButton_);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Дата создания"), dateField_);
    form->addRow(QStringLiteral("Описание"), descriptionEdit_);
    form->addRow(QStringLiteral("Имя файла"), fileRow);

    saveButton_ = ui::makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Сохранить"));
    // Enter in the file name field saves; in the description it still starts a new line.
    saveButton_->setDefault(true);
    cancelButton_ = ui::makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Отменить"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(ui::buttonRow({saveButton_, cancelButton_}));

    connect(chooseFileButton_, &QToolButton::clicked, this, guard([this] { chooseFile(); }));
    connect(saveButton_, &QPushButton::clicked, this, guard([this] { save(); }));
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

bool HistoryFileWindow::addToRecord(int recordId) {
    recordId_ = recordId;
    // An id left by an earlier replace() would make save() overwrite that stored file instead of
    // adding one.
    fileId_.reset();
    clearFields();
    return run();
}

bool HistoryFileWindow::addOwn() {
    // 0 marks a file that belongs to no record; the employee's id is sent in either case.
    recordId_ = 0;
    fileId_.reset();
    clearFields();
    return run();
}

bool HistoryFileWindow::replace(int fileId, const db::Row* listed) {
    recordId_ = 0;
    fileId_ = fileId;
    clearFields();
    // Without a row storedName_ stays empty, so save() insists on a file name and takes it as a
    // path to new content.
    if (listed) loadStoredFile(*listed);
    return run();
}

bool HistoryFileWindow::run() { return showModal() == QDialog::Accepted; }

void HistoryFileWindow::clearFields() {
    dateField_->setDate({});
    descriptionEdit_->clear();
    fileNameEdit_->clear();
    // Cleared with the fields, or a name from an earlier replacement could be compared with what
    // is typed now.
    storedName_.clear();
}

void HistoryFileWindow::loadStoredFile(const db::Row& file) {
    // Kept beside the field's text so that sourcePath() can tell an untouched name from a newly
    // chosen path.
    storedName_ = file[u"FILENAME"].toString();
    fileNameEdit_->setText(storedName_);
    descriptionEdit_->setPlainText(file[u"DESCRIPTION"].toString());
    dateField_->setDate(file[u"DATE_FILE"].toDate());
}

void HistoryFileWindow::chooseFile() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Выбрать файл"));
    // The file dialog returns an empty string when cancelled; the name already in the field then
    // stays.
    if (path.isEmpty()) return;
    fileNameEdit_->setText(path);
}

QString HistoryFileWindow::sourcePath() const {
    // As it stands: a name may begin or end with a space, and a trimmed
    // stored name would pick up a file of that name in the working folder.
    const QString typed = fileNameEdit_->text();
    // With "plan.pdf" loaded and untouched the result is empty and the content is kept; after
    // choosing "C:/new/plan.pdf" the texts differ and that path is returned. A new file skips the
    // comparison.
    if (!isNewFile() && !storedName_.isEmpty() && typed == storedName_) return {};
    return typed;
}

void HistoryFileWindow::save() {
    if (!ui::dateFieldsHoldDates({{dateField_, QStringLiteral("Дата создания")}},
                                 [this](const QString& message) { showPlainMessage(this, message); }))
        return;
    // Trimming serves this test alone: a name of nothing but spaces is refused, while any other
    // goes to sourcePath() with its spaces.
    if (fileNameEdit_->text().trimmed().isEmpty()) {
        showPlainMessage(this, QStringLiteral("Выберите файл!"));
        fileNameEdit_->setFocus();
        return;
    }
    try {
        // Local to the try block, so the progress window is closed before a handler below shows
        // its message. It must outlive the copy, because the callback refers to it.
        FileProgress progress(this, QStringLiteral("Запись файла в базу данных..."));
        if (isNewFile()) {
            NewHistoryFile file;
            file.recordId = recordId_;
            file.agentId = agentId_;
            file.userId = context_.userId;
            file.date = dateField_->date();
            file.description = descriptionEdit_->toPlainText();
            file.sourcePath = sourcePath();
            storeNewFile(context_.db(), file, progress.callback());
        } else {
            FileReplacement change;
            change.fileId = *fileId_;
            change.agentId = agentId_;
            change.userId = context_.userId;
            change.date = dateField_->date();
            change.description = descriptionEdit_->toPlainText();
            change.sourcePath = sourcePath();
            replaceFile(context_.db(), change, progress.callback());
        }
    } catch (const Cancelled&) {
        // The user stopped the copy: the window stays open with its fields as they were, and no
        // message appears.
        return;
    } catch (const ChangeDenied&) {
        showPlainMessage(this, isNewFile() ? QStringLiteral("У Вас нет прав на добавление файла к этой записи!")
                                           : QStringLiteral("У Вас нет прав для замены данного файла!"));
        // Trying again from this window would not help without the right, so it closes and the
        // entry returns false. The handlers that return without reject() leave it open for another
        // file or attempt.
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
        // Handlers are tried in order, so this general one has to stay last or it would hide the
        // specific messages above.
        showPlainMessage(this, kNotStored);
        return;
    }
    accept();
}

}  // namespace vdm::conthist
