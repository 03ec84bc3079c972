#pragma once

// Reads an .xls file back through FreeXL, a reader independent of our writer.

#include <QFile>
#include <QString>
#include <QStringList>

#include <freexl.h>
#include <gtest/gtest.h>

#include <vector>

namespace vdm::test {

struct ReadCell {
    int type = FREEXL_CELL_NULL;  // FREEXL_CELL_INT, _DOUBLE, _SST_TEXT, _DATE, ...
    QString text;                 // texts, and dates as YYYY-MM-DD
    double number = 0;            // ints and doubles
};

struct ReadSheet {
    QString name;
    std::vector<std::vector<ReadCell>> rows;  // as many rows and columns as the sheet's dimensions

    const ReadCell& at(size_t row, size_t column) const {
        static const ReadCell empty;
        if (row >= rows.size() || column >= rows[row].size()) return empty;
        return rows[row][column];
    }
};

// The sheets of a workbook open in FreeXL.
inline std::vector<ReadSheet> readSheets(const void* h) {
    std::vector<ReadSheet> sheets;
    unsigned int count = 0;
    freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count);
    for (unsigned short i = 0; i < count; ++i) {
        ReadSheet sheet;
        const char* name = nullptr;
        freexl_get_worksheet_name(h, i, &name);
        sheet.name = QString::fromUtf8(name);
        freexl_select_active_worksheet(h, i);
        unsigned int rows = 0;
        unsigned short columns = 0;
        freexl_worksheet_dimensions(h, &rows, &columns);
        sheet.rows.resize(rows);
        for (unsigned int r = 0; r < rows; ++r) {
            sheet.rows[r].resize(columns);
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue v;
                EXPECT_EQ(freexl_get_cell_value(h, r, c, &v), FREEXL_OK);
                ReadCell& cell = sheet.rows[r][c];
                cell.type = v.type;
                if (v.type == FREEXL_CELL_INT)
                    cell.number = v.value.int_value;
                else if (v.type == FREEXL_CELL_DOUBLE)
                    cell.number = v.value.double_value;
                else if (v.type != FREEXL_CELL_NULL)
                    cell.text = QString::fromUtf8(v.value.text_value);
            }
        }
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

// The sheets of the file; an empty list (and a failed expectation) when FreeXL refuses it.
inline std::vector<ReadSheet> readBack(const QString& path) {
    const void* h = nullptr;
    const int rc = freexl_open(QFile::encodeName(path).constData(), &h);
    EXPECT_EQ(rc, FREEXL_OK) << "FreeXL cannot open " << path.toStdString();
    EXPECT_NE(h, nullptr) << "FreeXL opened nothing of " << path.toStdString();
    if (rc != FREEXL_OK || !h) return {};
    std::vector<ReadSheet> sheets = readSheets(h);
    freexl_close(h);
    return sheets;
}

}  // namespace vdm::test
