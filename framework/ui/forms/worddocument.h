#pragma once
// Word-processor documents as the desks fill them: a DOCX template (".dotx") or document
// (".docx") read whole, the text of its bookmarks and legacy text form fields set by name, rows
// added to its tables, one-column tables put at bookmarks and pictures put over its shapes, and
// the result saved as a document. Only what those calls change changes; every other byte of
// every part is written back as it was read.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// One block of the main text as a preview lays it out: a paragraph, or a table of rows of cell
// texts (a cell's paragraphs joined by line breaks).
struct TWordBlock {
    bool IsTable = false;
    QString Text;
    QList<QStringList> Rows;
};

class TWordDocument {
public:
    TWordDocument();
    ~TWordDocument();
    TWordDocument(const TWordDocument&) = delete;
    TWordDocument& operator=(const TWordDocument&) = delete;

    // Reads the file; raises KwError with the reason when it is not a DOCX document or template.
    void Open(const QString& FileName);
    // The names of the bookmarks and of the legacy text form fields, in the order they start.
    QStringList Bookmarks() const;
    bool HasBookmark(const QString& Name) const;
    // Sets the text a bookmark or form field shows ("\r\n" and "\n" break the line); false when
    // the document has none of that name. The texts are put in by Save.
    bool SetText(const QString& Name, const QString& Text);
    // The 1-based position of a bookmark among the document's bookmarks in the order they start
    // (hidden ones, named "_...", not counted); 0 when there is none of that name.
    int BookmarkIndex(const QString& Name) const;
    // The names of the floating shapes (anchored drawings) in document order.
    QStringList Shapes() const;
    // Puts the picture in ImageFile over the shape: anchored beside it, its left and top 1 pt
    // less, allowed to overlap, embedded. False when there is no such shape; raises KwError
    // when the picture cannot be read.
    bool AddPictureAtShape(const QString& Shape, const QString& ImageFile);
    // The tables of the main text (not those inside cells), numbered from 1 as they come.
    int TableCount() const;
    // Adds a row like the last one to table Table and puts Pieces in its first cells (as many as
    // both have), their left and right padding 0. False when there is no such table.
    bool AddTableRow(int Table, const QStringList& Pieces);
    // Puts a one-column table of Pieces, paddings 0, just before the paragraph of the bookmark,
    // whose own text becomes empty. False when there is no such bookmark.
    bool SetCellRows(const QString& Name, const QStringList& Pieces);
    // Puts Text ("\r\n" and "\n" break the line) in the main text just before the legacy text
    // form field Name, outside it. False when there is no such form field.
    bool InsertBeforeField(const QString& Name, const QString& Text);
    // Takes the legacy text form field Name out of the main text, from its first run to its
    // last; a bookmark around it stays, empty. False when there is no such form field.
    bool DeleteField(const QString& Name);
    // Lays these paragraphs and tables (an edited view of Blocks()) over the main text: blocks
    // left as they were keep their bytes, an edited paragraph its look and its pictures, a removed
    // one its pictures; the other parts and the page settings stay.
    void SetBlocks(const QList<TWordBlock>& Blocks);
    // Adds the main text of Other, as its texts are set, after a page break at the end of this
    // one's main text, with its pictures; this document's page settings stay. Raises KwError
    // when Other cannot be joined.
    void AppendDocument(const TWordDocument& Other);
    // Writes the document, with the texts set, as a ".docx" (a template saved becomes a
    // document), beside its file first and then in its place; raises KwError with the reason.
    void SaveAs(const QString& FileName);
    // The main text, with the texts set, as paragraphs and tables.
    QList<TWordBlock> Blocks() const;
    // The main text's XML, with the texts set.
    QString MainXml() const;
    // The bytes of the part a relationship of the main text points at (a picture); empty when
    // there is none.
    QByteArray RelatedPart(const QString& RelationId) const;
    // The bytes of the package's entry Name ("word/styles.xml"); empty when there is none.
    QByteArray PackageEntry(const QString& Name) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};
