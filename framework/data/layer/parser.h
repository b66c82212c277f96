#pragma once
// The XML tokenizer and the SAX stream parser built on it. Non-validating, byte-wise: bytes
// of 128 and above are ordinary text, so GBK passes through unchanged.

#include "framework/data/layer/baseprsr.h"
#include "framework/data/layer/xmlsaxatt.h"
#include "framework/data/layer/xmlsaxi.h"

#include <QByteArrayList>

#include <memory>
#include <vector>

enum XmlTokenKind {
    xtEnd = 0,
    xtTag = 1,
    xtComment = 2,
    xtProcessingInstruction = 3,
    xtText = 4,
    xtCData = 5,
    xtEntityRef = 6,
    xtDoctype = 7,
    xtEntityDecl = 8,
    xtNotationDecl = 9
};

enum TagKind { tkStart = 0, tkEnd = 1, tkEmpty = 2 };

// Tokens of a tag or a declaration: blanks separate, quotes delimit (unescaped), "=" only
// separates a name from its value. An unclosed quote raises EParserUnfinished.
QByteArrayList SplitMarkupTokens(const QByteArray& text);

class TXMLParser : public TCustomParser {
public:
    // Reads the first token at once.
    explicit TXMLParser(const QByteArray& stream);

    XmlTokenKind NextToken();
    XmlTokenKind Kind() const { return kind_; }
    TagKind GetTagKind() const { return tagKind_; }
    const QByteArray& Text() const { return token_; }
    const TNameValueList& Properties() const { return properties_; }
    // Processing-instruction data travels as the first property line.
    QByteArray PiData() const { return properties_.IsEmpty() ? QByteArray() : properties_.ValueAt(0); }

protected:
    [[noreturn]] void RaiseError(const QString& message) override;

private:
    QByteArrayList split(const QByteArray& text, const char* context);
    bool subsetStep(XmlTokenKind* kind);
    void readDeclaration(const char* context);
    void readTag();

    XmlTokenKind kind_ = xtEnd;
    TagKind tagKind_ = tkStart;
    TNameValueList properties_;
    bool inSubset_ = false;
};

class TSAXStreamParser : public TSAXCustomParser {
public:
    // Elements nested deeper than this are refused: no packet, journal or reply of ours comes
    // near it, and a hostile one must not build a tree the stack cannot walk.
    static constexpr size_t kMaxElementDepth = 64;

    explicit TSAXStreamParser(ISAXDocumentHandler* document = nullptr, ISAXErrorHandler* error = nullptr,
                              ISAXEntityResolver* resolver = nullptr, ISAXDTDHandler* dtd = nullptr);

    void Parse(const QByteArray& stream) override;
    int GetLineNumber() const override { return tokenizer_ ? tokenizer_->Line() : -1; }
    int GetColumnNumber() const override { return tokenizer_ ? tokenizer_->Column() : -1; }

private:
    void dispatch();
    [[noreturn]] void raise(const QString& message);

    std::vector<QByteArray> open_;
    TNameValueList entities_;
    std::unique_ptr<TXMLParser> tokenizer_;
};
