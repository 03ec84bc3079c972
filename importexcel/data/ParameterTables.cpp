/*
 * Keeps the import definitions and the user's choices for them in two sorted tables. Loading fills
 * both from the file line by line; after that the choose methods record a sheet for an object or a
 * column for a parameter, and the drop-down items and the required-parameter check are worked out
 * from those records. A parameter's idParent is the idRow of its object, so a sheet has to be
 * chosen for the object before its parameters have columns to offer.
 */
#include "importexcel/data/ParameterTables.h"

#include "importexcel/data/DefinitionsFile.h"

#include <algorithm>

namespace vdm::importexcel {
namespace {

// Decimal text to an integer; blanks around it are allowed.
int decimal(const QString& text, bool* ok) { return text.trimmed().toInt(ok, 10); }

// Also refuses `.` and `..`, which hold no separator but still name folders.
bool isBareFileName(const QString& name) {
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(u'\0')) &&
           name != QStringLiteral(".") && name != QStringLiteral("..");
}

template <class Row>
void insertSorted(std::vector<Row>& rows, Row row) {
    // upper_bound finds the place after rows with an equal idRow, so duplicates are kept in the
    // order they were added: a new 5 put into 3, 5, 7 goes between the old 5 and 7.
    const auto at = std::upper_bound(rows.begin(), rows.end(), row.idRow,
                                     [](int id, const Row& existing) { return id < existing.idRow; });
    rows.insert(at, std::move(row));
}

}  // namespace

void ParameterTables::clear() {
    mem_.clear();
    memGroup_.clear();
}

void ParameterTables::insertParam(int idRow, int idParent, const QString& param, const QString& code,
                                  const QString& listName) {
    ParamRow row;
    row.idRow = idRow;
    row.idParent = idParent;
    row.paramVDM = param.left(kParamVdmSize);
    row.code = code.left(kCodeSize);
    row.listName = listName.left(kListNameSize);
    // The group row takes a copy, so this has to come before the move on the next line.
    if (row.isObject()) insertSorted(memGroup_, GroupRow{row, {}});
    insertSorted(mem_, std::move(row));
}

void ParameterTables::load(const QString& definitionsPath) {
    clear();
    const QStringList lines = readDefinitionLines(definitionsPath);
    for (int i = 0; i < lines.size(); ++i) {
        const DefinitionFields fields = definitionFields(lines[i]);
        bool idOk = false;
        bool parentOk = false;
        const int idRow = decimal(fields.idRow, &idOk);
        const int idParent = decimal(fields.idParent, &parentOk);
        if (!idOk || !parentOk) {
            // toInt also fails on empty text and on a number too large for int, such as
            // 3000000000; when both fields are bad, the message quotes idRow.
            const QString bad = idOk ? fields.idParent : fields.idRow;
            throw DefinitionsError(
                QStringLiteral("Строка %1 файла описаний: «%2» не является целым числом. Описания ниже этой строки "
                               "не загружены.")
                    .arg(i + 1)
                    .arg(bad));
        }
        // An object's list name becomes the name of its hand-over file in
        // importExcel/: a name with folders in it would write (and first
        // delete) a file elsewhere.
        if (idParent == 0 && !isBareFileName(fields.listName.left(kListNameSize)))
            throw DefinitionsError(
                QStringLiteral("Строка %1 файла описаний: имя списка «%2» должно быть именем файла без папок "
                               "(без «/» и «\\»). Описания ниже этой строки не загружены.")
                    .arg(i + 1)
                    .arg(fields.listName));
        insertParam(idRow, idParent, fields.name, fields.code, fields.listName);
    }
}

const GroupRow* ParameterTables::group(int objectId) const {
    for (const GroupRow& row : memGroup_) {
        if (row.idRow == objectId) return &row;
    }
    return nullptr;
}

QStringList ParameterTables::choicesFor(std::size_t index, const QStringList& sheetNames) const {
    if (index >= mem_.size()) return {};
    const ParamRow& row = mem_[index];
    if (row.isObject()) return sheetNames;
    const GroupRow* object = group(row.idParent);
    return object ? object->fieldList : QStringList();
}

void ParameterTables::chooseSheet(std::size_t index, const QString& sheet, const QStringList& columns) {
    if (index >= mem_.size() || !mem_[index].isObject()) return;
    mem_[index].paramExcel = sheet.left(kParamExcelSize);
    // The group row holds its own copy of the fields, so the choice is written there too;
    // choicesFor takes the columns from it.
    for (GroupRow& row : memGroup_) {
        if (row.idRow != mem_[index].idRow) continue;
        row.paramExcel = mem_[index].paramExcel;
        row.fieldList = columns;
        break;
    }
}

void ParameterTables::chooseColumn(std::size_t index, const QString& column) {
    if (index >= mem_.size() || mem_[index].isObject()) return;
    mem_[index].paramExcel = column.left(kParamExcelSize);
}

QString ParameterTables::checkDefParam(const QString& nameGroup) const {
    for (const ParamRow& row : mem_) {
        // Rows are met in ascending idRow order, so the missing parameter with the lowest number
        // is reported.
        if (row.isRequired() && row.paramExcel.isEmpty() && row.listName == nameGroup)
            return QStringLiteral("Не указан обязательный параметр: \"%1\"").arg(row.paramVDM);
    }
    return {};
}

}  // namespace vdm::importexcel
