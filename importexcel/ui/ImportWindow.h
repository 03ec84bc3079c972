#pragma once

#include "importexcel/data/ParameterTables.h"
#include "importexcel/data/Workbook.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QTableView;
class QTabWidget;
class QToolButton;
class QTreeView;
class QWidget;

namespace vdm::importexcel {

class MappingTreeModel;
class PreviewModel;

// The import tool's window "Импорт из MS Excel" (Form1). With the argument
// "0" it passes a workbook's first sheet through to data.xml (the mapping
// panel hidden); otherwise the user maps sheets to objects and columns to
// parameters, and the tool writes one file per object and the mapping.
class ImportWindow : public QDialog {
    Q_OBJECT
public:
    // `argument`: the first command-line argument ("" or "0" or a definitions
    // file); `programFolder`: where the hand-over folder and the default
    // definitions file are.
    ImportWindow(const QString& argument, const QString& programFolder, QWidget* parent = nullptr);
    ~ImportWindow() override;

    bool isPassThrough() const { return importFile_ == QLatin1String("0"); }
    QString definitionsPath() const { return conf_; }
    QString handOverFolderPath() const;
    const ParameterTables& tables() const { return tables_; }
    QStringList sheetList() const { return lists_; }
    MappingTreeModel* treeModel() const { return treeModel_; }

    // What "Выбрать файл MS Excel" does after the file dialog.
    void openWorkbook(const QString& path);
    // A choice in the "Параметр Excel" column; false when it is refused.
    bool applyChoice(std::size_t memIndex, const QString& text);

public slots:
    void ToolButton1Click();
    void ToolButton2Click();
    void cxDBTreeList1Click(const QModelIndex& index);

protected:
    // Escape does not end the program (and throw the mapping away); the
    // close box does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildWidgets();
    void rebuildTables();
    void openPersistentEditors();
    void previewSheet(const QString& sheetName);
    void showMessage(const QString& text, bool warning = true);

    QString conf_;
    QString importFile_;
    QString programFolder_;
    QString workbookPath_;
    QStringList lists_;
    std::optional<Workbook> workbook_;
    ParameterTables tables_;

    MappingTreeModel* treeModel_ = nullptr;
    PreviewModel* previewModel_ = nullptr;
    QToolButton* toolButton1_ = nullptr;
    QToolButton* toolButton2_ = nullptr;
    QWidget* panel1_ = nullptr;
    QTreeView* tree_ = nullptr;
    QTableView* grid_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QPlainTextEdit* memo3_ = nullptr;
    QPlainTextEdit* memo1_ = nullptr;
};

}  // namespace vdm::importexcel
