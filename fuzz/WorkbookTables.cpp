/*
 * The nested catches keep refusals apart: a refused sheet does not stop the sheets after it, while
 * a refused workbook ends the reading at once.
 */
#include "fuzz/WorkbookTables.h"

#include "importexcel/data/SheetTable.h"
#include "importexcel/data/Workbook.h"

namespace vdm::fuzz {

void readWorkbookAsTables(const QString& path) {
    using namespace vdm::importexcel;
    try {
        const Workbook book = readWorkbook(path);
        for (const Sheet& sheet : book.sheets) {
            try {
                recordsetOf(tableOf(sheet));
            } catch (const WorkbookError&) {}
        }
    } catch (const WorkbookError&) {}
}

}  // namespace vdm::fuzz
