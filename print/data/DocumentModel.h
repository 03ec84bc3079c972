#pragma once

// A printed document as the layout sees it: paragraphs and tables, one after
// the other, flowing over A4 pages. Built from the database by the forms'
// functions, drawn by renderDocument (PageLayout.h) on any paged device: the
// preview's printer, a real printer or a PDF file.

#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <variant>

namespace vdm::print {

struct TextStyle {
    double pointSize = 10;
    bool bold = false;
};

struct Paragraph {
    QString text;  // wrapped at word boundaries to the page's width; '\n' starts a new line
    Qt::Alignment alignment = Qt::AlignLeft;
    TextStyle style;
    double spaceBefore = 0;  // points above the paragraph
};

// One cell of a header row; `span` columns wide.
struct HeaderCell {
    QString text;
    int span = 1;
};

// A table whose header rows are repeated at the top of every page it runs
// onto. Rows are never split between pages; a cell's text wraps inside its
// column.
struct Table {
    QList<double> columnWidths;  // relative: each column gets its share of the page's width
    QList<QList<HeaderCell>> header;
    QList<QStringList> rows;
    TextStyle style{8, false};
    bool ruled = true;          // grid lines; a table without them lays out signature lines
    QList<int> centredColumns;  // body cells of these columns are centred (numbers, dates)
    double spaceBefore = 0;
};

using Block = std::variant<Paragraph, Table>;

struct Document {
    QString title;     // the preview window's title and the PDF's title
    QString fileName;  // proposed name when saving, without a folder
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    bool numberPages = false;  // "Страница N из M" at the foot of every page
    QList<Block> blocks;
};

}  // namespace vdm::print
