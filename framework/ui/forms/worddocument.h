#pragma once
// Word-processor documents as the desks fill them: a DOCX template (".dotx") or document
// (".docx") read whole, the text of its bookmarks and legacy text form fields set by name, and
// the result saved as a document. Only the text inside those ranges changes; every other byte
// of every part is written back as it was read.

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
    // Writes the document, with the texts set, as a ".docx" (a template saved becomes a
    // document), beside its file first and then in its place; raises KwError with the reason.
    void SaveAs(const QString& FileName);
    // The main text, with the texts set, as paragraphs and tables.
    QList<TWordBlock> Blocks() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};
