#pragma once
// A word-processor document laid out as it shows and prints: its paragraphs with their
// alignment, indents, spacing, fonts, sizes and emphasis, its tables with their columns, merged
// cells and borders, its pictures (the document's own media, kept as resources of the text
// document under "docx:" and their part's name) and the page size and margins of its section.

#include <QMarginsF>
#include <QSizeF>
#include <QTextFormat>

class QPageLayout;
class QTextDocument;
class TWordDocument;

// The empty paragraph a text document keeps before a table that opens a body or a cell, or
// after one that ends it, carries this block property: it is none of the document's own.
constexpr int kWordPlaceholderBlock = QTextFormat::UserProperty + 2;

// A page as the document's section sets it, in points; A4 with 72 pt margins when it names none.
struct TWordPageSetup {
    QSizeF Size{595.3, 841.9};
    QMarginsF Margins{72, 72, 72, 72};

    QPageLayout Layout() const;
    // The width text runs in, in the text document's units (pixels of 96 a inch).
    double TextWidth() const;
};

// Replaces what Into holds with the main text of Doc (its texts set) and returns its page.
TWordPageSetup LayOutWordDocument(const TWordDocument& Doc, QTextDocument& Into);
