#pragma once
// A minimal document tree built from the SAX events, and its writer: one tag or text per
// line, lines ended by CR LF, names, attributes and texts escaped.

#include "framework/data/layer/xmlsaxatt.h"
#include "framework/data/layer/xmlsaxi.h"

#include <QByteArray>

#include <memory>
#include <vector>

enum NodeKind { nkDocument = 0, nkElement = 1, nkComment = 2, nkProcessingInstruction = 3, nkText = 4 };

QByteArray EscapeXmlText(const QByteArray& text);

class TXMLElement {
public:
    TXMLElement(NodeKind kind, QByteArray name, TXMLElement* parent = nullptr)
        : Kind(kind), Name(std::move(name)), parent_(parent)
    {
    }
    ~TXMLElement();
    TXMLElement(const TXMLElement&) = delete;
    TXMLElement& operator=(const TXMLElement&) = delete;

    NodeKind Kind;
    QByteArray Name;
    QByteArray Text;
    TNameValueList Attributes;

    TXMLElement* Parent() const { return parent_; }
    int ChildCount() const { return int(children_.size()); }
    TXMLElement* Child(int i) const { return children_[size_t(i)].get(); }
    // The first child element of that name (compared without regard to case), or none.
    TXMLElement* FindChild(const QByteArray& name) const;
    TXMLElement* AppendChild(NodeKind kind, const QByteArray& name);
    void RemoveChild(int i) { children_.erase(children_.begin() + i); }

    // Appends this node and its subtree to out, as lines ended by CR LF.
    void WriteTo(QByteArray& out) const;

private:
    TXMLElement* parent_;
    std::vector<std::unique_ptr<TXMLElement>> children_;
};

void JoinTextNodes(TXMLElement* node);

struct TXMLEntity {
    QByteArray Name, PublicId, SystemId, NotationName;
};
struct TXMLNotation {
    QByteArray Name, PublicId, SystemId;
};

class TXMLSimpleDocHandler : public TSAXHandlerBase {
public:
    TXMLElement* Document() const { return document_.get(); }

    QByteArray DoctypeName, DoctypePublicId, DoctypeSystemId;
    QByteArray Encoding;
    bool Standalone = false;
    double Version = 0;
    std::vector<TXMLEntity> Entities;
    std::vector<TXMLNotation> Notations;

    void DoctypeDecl(const QByteArray& name, const QByteArray& publicId, const QByteArray& systemId) override;
    void NotationDecl(const QByteArray& name, const QByteArray& publicId, const QByteArray& systemId) override;
    void UnparsedEntityDecl(const QByteArray& name, const QByteArray& publicId, const QByteArray& systemId,
                            const QByteArray& notation) override;
    void StartDocument() override;
    void EndDocument() override;
    void StartElement(const QByteArray& name, const ISAXAttributeList& attributes) override;
    void EndElement(const QByteArray& name) override;
    void Characters(const QByteArray& text) override;
    void ProcessingInstruction(const QByteArray& target, const QByteArray& data) override;
    void Comment(const QByteArray& text) override;

private:
    std::unique_ptr<TXMLElement> document_;
    TXMLElement* current_ = nullptr;
};
