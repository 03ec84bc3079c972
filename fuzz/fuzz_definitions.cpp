// The definitions file (configDef.ini): any file is loaded into the mapping
// tables or refused with a DefinitionsError, and the tables answer for every row.

#include "fuzz/FuzzInput.h"
#include "importexcel/data/DefinitionsFile.h"
#include "importexcel/data/ParameterTables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vdm::importexcel;
    ParameterTables tables;
    try {
        tables.load(vdm::fuzz::fileOf(data, size));
    } catch (const DefinitionsError&) {}
    const QStringList sheets = {QStringLiteral("Лист1"), QStringLiteral("Лист2")};
    for (std::size_t i = 0; i < tables.mem().size(); ++i) {
        const QStringList choices = tables.choicesFor(i, sheets);
        if (tables.mem()[i].isObject())
            tables.chooseSheet(i, sheets.first(), {QStringLiteral("ФИО"), QStringLiteral("Дата")});
        else if (!choices.isEmpty())
            tables.chooseColumn(i, choices.first());
    }
    for (const GroupRow& group : tables.memGroup()) {
        tables.checkDefParam(group.listName);
        tables.group(group.idRow);
    }
    return 0;
}
