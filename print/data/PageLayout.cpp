/*
 * Lays a document out on A4 pages and draws it in two passes. Flow first wraps the text and
 * records positioned texts and lines page by page, moving a running height down and starting a
 * page when the next line or row does not fit. Only then does paint add the footers, which need
 * the total page count, and send the pages to the device. Fonts supplies shared font indexes and
 * text widths for both passes. Positions are in device units; sizes given in points are scaled by
 * pt_.
 */
#include "print/data/PageLayout.h"

#include "print/data/DocumentError.h"

#include <QFont>
#include <QLineF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include <QHash>

#include <algorithm>
#include <functional>
#include <vector>

namespace vdm::print {
namespace {

constexpr double kMarginMm = 10;
constexpr double kCellPadding = 2;  // points between a cell's text and its lines
constexpr double kRuleWidth = 0.5;  // points
const TextStyle kFooterStyle{7, false};

// One line of text ready to draw. The point is the left end of its baseline, not its top corner,
// and the font is an index into Fonts.
struct TextItem {
    QPointF baseline;
    QString text;
    int font;
};

// What one page will show, kept in memory until paint draws it.
struct Page {
    std::vector<TextItem> texts;
    std::vector<QLineF> lines;
};

// Breaks one line of text (no line breaks in it) at spaces.
using Advance = std::function<double(const QString&)>;

// Fills each line with as many words as fit. With one unit per character and a width of 9, "aaaa
// bbbb cccc" gives "aaaa bbbb" and "cccc". Text that fits whole keeps its spaces as they are;
// otherwise runs of spaces shrink to one.
void wrapLine(const QString& text, double width, const Advance& advance, QStringList& lines) {
    if (advance(text) <= width) {
        lines << text;
        return;
    }
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (advance(longer) <= width) {
            line = longer;
            continue;
        }
        if (!line.isEmpty()) lines << line;
        line = word;
        // A word wider than the column is cut where it fills the line.
        while (line.size() > 1 && advance(line) > width) {
            // Starts at 1 so that each cut takes a character and the loop ends even in a column
            // narrower than one letter. At a width of 4, "abcdefghij" gives "abcd" and "efgh", and
            // "ij" stays open for the next word.
            qsizetype fits = 1;
            while (fits < line.size() && advance(line.left(fits + 1)) <= width) ++fits;
            lines << line.left(fits);
            line = line.mid(fits);
        }
    }
    if (!line.isEmpty()) lines << line;
}

// `text` broken at its line breaks, then each line at spaces.
QStringList wrapWith(const QString& text, double width, const Advance& advance) {
    QStringList lines;
    // Empty text gives no lines at all, so an empty paragraph adds just its space before.
    if (text.isEmpty()) return lines;
    if (!text.contains(QLatin1Char('\n'))) {
        wrapLine(text, width, advance, lines);
        return lines;
    }
    for (const QString& part : text.split(QLatin1Char('\n'))) {
        // wrapLine can add nothing, for example for a part made only of spaces that is wider than
        // the column; comparing the sizes detects this.
        const qsizetype before = lines.size();
        wrapLine(part, width, advance, lines);
        if (lines.size() == before) lines << QString();  // an empty line keeps its place
    }
    return lines;
}

// The fonts of one rendering, each measured once for the device.
class Fonts {
public:
    explicit Fonts(QPaintDevice& device) : device_(device) {}

    // Returns the index of a style, adding it on first use. The four vectors grow together, so one
    // index serves them all. Adding may move their contents: do not keep a reference from font()
    // or metrics() across this call.
    int indexOf(const TextStyle& style) {
        for (size_t i = 0; i < styles_.size(); ++i) {
            if (styles_[i].pointSize == style.pointSize && styles_[i].bold == style.bold) return static_cast<int>(i);
        }
        // A condensed face: the unified forms have many narrow columns.
        QFont font(QStringLiteral("DejaVu Sans Condensed"));
        font.setPointSizeF(style.pointSize);
        font.setBold(style.bold);
        styles_.push_back(style);
        fonts_.push_back(font);
        // Measured against the output device, so that widths match its resolution.
        metrics_.emplace_back(font, &device_);
        advances_.emplace_back();
        return static_cast<int>(styles_.size() - 1);
    }
    const QFont& font(int index) const { return fonts_[static_cast<size_t>(index)]; }
    const QFontMetricsF& metrics(int index) const { return metrics_[static_cast<size_t>(index)]; }

    // The width of a text in a font; a table repeats many of its texts
    // (departments, positions, dates), and each is measured once.
    double advance(int index, const QString& text) {
        // Each font has its own table, since the same text has a different width in another size
        // or weight.
        QHash<QString, double>& known = advances_[static_cast<size_t>(index)];
        auto found = known.constFind(text);
        if (found != known.constEnd()) return *found;
        const double width = metrics_[static_cast<size_t>(index)].horizontalAdvance(text);
        known.insert(text, width);
        return width;
    }

    // `text` wrapped to `width` in a font.
    QStringList wrap(int index, const QString& text, double width) {
        return wrapWith(text, width, [this, index](const QString& t) { return advance(index, t); });
    }

private:
    QPaintDevice& device_;
    std::vector<TextStyle> styles_;
    std::vector<QFont> fonts_;
    std::vector<QFontMetricsF> metrics_;
    std::vector<QHash<QString, double>> advances_;
};

// A cell's lines placed in a box [left, right) of a row.
struct CellText {
    double left = 0;
    double right = 0;
    QStringList lines;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// Places the blocks of a document on pages, top to bottom.
class Flow {
public:
    Flow(QPagedPaintDevice& device, bool numberPages) : fonts_(device) {
        // Device units per point: a device of 600 dpi gives about 8.33.
        pt_ = device.logicalDpiY() / 72.0;
        width_ = device.width();
        footerFont_ = fonts_.indexOf(kFooterStyle);
        // Page numbers take two footer lines off the usable height, so the content stops above
        // them.
        bottom_ = device.height() - (numberPages ? fonts_.metrics(footerFont_).lineSpacing() * 2 : 0.0);
        // The first page exists from the start, so page() has something to return and an empty
        // document still yields one page.
        pages_.emplace_back();
    }

    void place(const Paragraph& paragraph) {
        const int font = fonts_.indexOf(paragraph.style);
        const QFontMetricsF& metrics = fonts_.metrics(font);
        y_ += paragraph.spaceBefore * pt_;
        for (const QString& line : wrapText(paragraph.text, width_, metrics)) {
            // Checked line by line, so a paragraph may continue on the next page. The y_ > 0 test
            // keeps a line taller than the page from leaving an empty page before it.
            if (y_ + metrics.lineSpacing() > bottom_ && y_ > 0) newPage();
            double x = 0;
            if (paragraph.alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
                // With a width of 1000 and a line of 400, right alignment starts at 600 and
                // centring at 300.
                const double free = width_ - metrics.horizontalAdvance(line);
                x = (paragraph.alignment & Qt::AlignRight) ? free : free / 2;
            }
            addText(QPointF(x, y_ + metrics.ascent()), line, font);
            y_ += metrics.lineSpacing();
        }
    }

    void place(const Table& table) {
        // Without columns there are no edges to compute, and the table adds nothing, not even its
        // space before.
        if (table.columnWidths.isEmpty()) return;
        font_ = fonts_.indexOf(table.style);
        // The header is half a point smaller than the body: a table in 9 points gets a header in
        // 8.5.
        headerFont_ = fonts_.indexOf(TextStyle{table.style.pointSize - 0.5, false});
        ruled_ = table.ruled;
        columnX_ = columnEdges(table.columnWidths);
        y_ += table.spaceBefore * pt_;
        // Needs the column edges and header font set above, and must precede startSegment, which
        // places the rows it prepares.
        layOutHeader(table.header);
        startSegment();
        // Reused from row to row; the loop below overwrites each field of each cell.
        std::vector<CellText> cells(static_cast<size_t>(columnX_.size() - 1));
        for (const QStringList& row : table.rows) {
            for (int c = 0; c + 1 < columnX_.size(); ++c) {
                CellText& cell = cells[static_cast<size_t>(c)];
                cell.left = columnX_[c];
                cell.right = columnX_[c + 1];
                cell.alignment = table.centredColumns.contains(c) ? Qt::AlignHCenter : Qt::AlignLeft;
                // A row with too few texts gives empty cells, because value() returns an empty
                // string past the end. Texts beyond the last column are ignored.
                cell.lines = fonts_.wrap(font_, row.value(c), cell.right - cell.left - 2 * kCellPadding * pt_);
            }
            const double height = rowHeight(cells, font_);
            // A row moves on only if another row already stands under this header, so a page break
            // does not leave a header without rows.
            if (y_ + height > bottom_ && rowsInSegment_ > 0) {
                // The column lines belong to the page being left and end at the current y_, so
                // they are drawn before newPage resets it.
                endSegment();
                newPage();
                startSegment();
            }
            placeRow(cells, font_, height, false);
            ++rowsInSegment_;
        }
        endSegment();
    }

    // Adds the page numbers and draws every page.
    int paint(QPagedPaintDevice& device, QPainter& painter, bool numberPages) {
        const int count = static_cast<int>(pages_.size());
        if (numberPages) {
            const QFontMetricsF& metrics = fonts_.metrics(footerFont_);
            for (int i = 0; i < count; ++i) {
                const QString text = QStringLiteral("Страница %1 из %2").arg(i + 1).arg(count);
                pages_[static_cast<size_t>(i)].texts.push_back(
                    {QPointF(width_ - metrics.horizontalAdvance(text), device.height() - metrics.descent()), text,
                     footerFont_});
            }
        }
        QPen pen(Qt::black);
        pen.setWidthF(kRuleWidth * pt_);
        for (int i = 0; i < count; ++i) {
            // The painter already stands on the first page, so a new one is requested only from
            // the second on.
            if (i > 0) device.newPage();
            const Page& page = pages_[static_cast<size_t>(i)];
            painter.setPen(pen);
            if (!page.lines.empty()) painter.drawLines(page.lines.data(), static_cast<int>(page.lines.size()));
            // No font has index -1, so the first text of a page sets its font; after that it is
            // set only when it changes.
            int current = -1;
            for (const TextItem& item : page.texts) {
                if (item.font != current) {
                    painter.setFont(fonts_.font(item.font));
                    current = item.font;
                }
                painter.drawText(item.baseline, item.text);
            }
        }
        return count;
    }

private:
    // Turns relative widths into positions, one more than there are columns. Widths 11, 15, 34, 20
    // and 20 on a page 1000 wide give 0, 110, 260, 600, 800 and 1000.
    QList<double> columnEdges(const QList<double>& widths) const {
        double total = 0;
        for (double w : widths) total += w;
        QList<double> edges{0};
        double sum = 0;
        for (double w : widths) {
            sum += w;
            edges << width_ * sum / total;
        }
        return edges;
    }

    double rowHeight(const std::vector<CellText>& cells, int font) const {
        // Starts at one line so that a row of empty cells still has height. Three lines of 12 with
        // a padding of 2 at one unit per point give 40.
        qsizetype lines = 1;
        for (const CellText& cell : cells) lines = std::max(lines, cell.lines.size());
        return static_cast<double>(lines) * fonts_.metrics(font).lineSpacing() + 2 * kCellPadding * pt_;
    }

    // Draws a row at y_ and moves y_ below it. Header rows pass true for the last argument, body
    // rows false.
    void placeRow(const std::vector<CellText>& cells, int font, double height, bool centredVertically) {
        const QFontMetricsF& metrics = fonts_.metrics(font);
        for (const CellText& cell : cells) {
            double top = y_ + kCellPadding * pt_;
            if (centredVertically)
                top = y_ + (height - static_cast<double>(cell.lines.size()) * metrics.lineSpacing()) / 2;
            for (const QString& line : cell.lines) {
                double x = cell.left + kCellPadding * pt_;
                // A cell from 100 to 300 with a text 80 wide starts it at 160.
                if (cell.alignment & Qt::AlignHCenter) x = (cell.left + cell.right - fonts_.advance(font, line)) / 2;
                addText(QPointF(x, top + metrics.ascent()), line, font);
                top += metrics.lineSpacing();
            }
            // Header cells may span columns, so they draw their own side lines. Body cells share
            // the table's edges, which endSegment draws in one stroke.
            if (ruled_ && centredVertically) {
                page().lines.emplace_back(cell.left, y_, cell.left, y_ + height);
                page().lines.emplace_back(cell.right, y_, cell.right, y_ + height);
            }
        }
        y_ += height;
        if (ruled_) page().lines.emplace_back(0, y_, columnX_.last(), y_);
    }

    // The header rows at the top of a table or of its part on a new page.
    void startSegment() {
        rowsInSegment_ = 0;
        if (ruled_) page().lines.emplace_back(0, y_, columnX_.last(), y_);
        for (const HeaderRow& row : headerRows_) placeRow(row.cells, headerFont_, row.height, true);
        // Taken after the header rows, so the body's column lines start below them and do not cut
        // through spanning cells.
        segmentTop_ = y_;
    }

    // The header rows laid out once for the table, placed again on every page.
    void layOutHeader(const QList<QList<HeaderCell>>& header) {
        headerRows_.clear();
        for (const QList<HeaderCell>& headerRow : header) {
            HeaderRow row;
            int column = 0;
            for (const HeaderCell& headerCell : headerRow) {
                if (column + 1 >= columnX_.size()) break;
                // A span below 1 counts as 1, and one that is too wide stops at the last column:
                // with five columns, spans of 2 and 5 cover the first two and the remaining three.
                const int last = std::min<int>(column + std::max(1, headerCell.span), columnX_.size() - 1);
                CellText cell{columnX_[column], columnX_[last], {}, Qt::AlignHCenter};
                cell.lines = fonts_.wrap(headerFont_, headerCell.text, cell.right - cell.left - 2 * kCellPadding * pt_);
                row.cells.push_back(cell);
                column = last;
            }
            row.height = rowHeight(row.cells, headerFont_);
            headerRows_.push_back(std::move(row));
        }
    }

    // The column lines of the rows placed since the header.
    void endSegment() {
        // With no rows placed there is no height to draw lines along.
        if (!ruled_ || rowsInSegment_ == 0) return;
        for (double x : columnX_) page().lines.emplace_back(x, segmentTop_, x, y_);
    }

    void newPage() {
        pages_.emplace_back();
        y_ = 0;
    }

    void addText(const QPointF& baseline, const QString& text, int font) {
        // An empty line takes up its height but records nothing to draw.
        if (!text.isEmpty()) page().texts.push_back({baseline, text, font});
    }

    Page& page() { return pages_.back(); }

    Fonts fonts_;
    double pt_ = 1;
    double width_ = 0;
    // The lowest position content may reach, above any footer.
    double bottom_ = 0;
    // The top of the next line or row, measured from the top of the current page.
    double y_ = 0;
    int footerFont_ = 0;
    std::vector<Page> pages_;

    // The table being placed.
    int font_ = 0;
    int headerFont_ = 0;
    bool ruled_ = true;
    QList<double> columnX_;
    struct HeaderRow {
        std::vector<CellText> cells;
        double height = 0;
    };
    std::vector<HeaderRow> headerRows_;
    double segmentTop_ = 0;
    int rowsInSegment_ = 0;
};

}  // namespace

// The same wrapping for callers with their own metrics; widths are measured afresh here, without
// the cache in Fonts.
QStringList wrapText(const QString& text, double width, const QFontMetricsF& metrics) {
    return wrapWith(text, width, [&metrics](const QString& t) { return metrics.horizontalAdvance(t); });
}

int renderDocument(const Document& document, QPagedPaintDevice& device) {
    // Set before the painter begins, so that the first page and the sizes Flow reads follow the
    // orientation and margins.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), document.orientation,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&device)) throw DocumentError(QStringLiteral("Не удалось начать вывод документа."));
    Flow flow(device, document.numberPages);
    // Overload resolution picks the place method by the type of block. Blocks go in order, each
    // starting where the one before ended.
    for (const Block& block : document.blocks) std::visit([&](const auto& b) { flow.place(b); }, block);
    const int pages = flow.paint(device, painter, document.numberPages);
    painter.end();
    return pages;
}

}  // namespace vdm::print
