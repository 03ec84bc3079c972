#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The two in-memory tables built from `configDef.ini`: `mem`, one row per
// definition, and `memGroup`, one row per object with the columns of the
// sheet chosen for it. Both keep their rows in ascending idRow order.
namespace vdm::importexcel {

// A row of `mem`, fields in the table's order.
struct ParamRow {
    int idRow = 0;
    int idParent = 0;    // 0 for an object
    QString paramVDM;    // the name shown; "*" in it marks a required parameter
    QString paramExcel;  // the user's choice: the sheet (object) or the column (parameter)
    QString code;
    QString listName;  // the object's key

    bool isObject() const { return idParent == 0; }
    bool isRequired() const { return paramVDM.contains(u'*'); }
};

// A row of `memGroup`: an object's fields and the column names of its sheet.
struct GroupRow : ParamRow {
    QStringList fieldList;
    QString fieldListText() const { return fieldList.join(QStringLiteral("\r\n")); }
};

// Field sizes of the text fields (longer texts are cut).
constexpr int kParamVdmSize = 255;
constexpr int kParamExcelSize = 255;
constexpr int kCodeSize = 50;
constexpr int kListNameSize = 255;

class ParameterTables {
public:
    const std::vector<ParamRow>& mem() const { return mem_; }
    const std::vector<GroupRow>& memGroup() const { return memGroup_; }

    void clear();

    // Adds one definition to `mem` (and to `memGroup` when it is an object).
    void insertParam(int idRow, int idParent, const QString& param, const QString& code, const QString& listName);

    // Empties both tables and fills them from the definitions file, line by
    // line. Throws DefinitionsError at a line whose first two fields are not
    // decimal integers, or at an object whose list name is not a bare file
    // name (it names the object's file in importExcel/); the rows before it
    // stay.
    void load(const QString& definitionsPath);

    // The object row of `memGroup` for an object's idRow, or null.
    const GroupRow* group(int objectId) const;

    // The items of the drop-down list of `mem` row `index`: the sheets for an
    // object, the columns of its object's sheet for a parameter (none while
    // the object has no sheet).
    QStringList choicesFor(std::size_t index, const QStringList& sheetNames) const;

    // An object gets its sheet and the sheet's columns (both tables).
    void chooseSheet(std::size_t index, const QString& sheet, const QStringList& columns);
    // A parameter gets its column.
    void chooseColumn(std::size_t index, const QString& column);

    // The first required parameter of the object with this listName (exact
    // comparison) that has no column: "Не указан обязательный параметр: "
    // and its name in double quotes; empty when there is none.
    QString checkDefParam(const QString& nameGroup) const;

private:
    std::vector<ParamRow> mem_;
    std::vector<GroupRow> memGroup_;
};

}  // namespace vdm::importexcel
