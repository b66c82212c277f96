#include "framework/data/layer/xmlsimpledoc.h"

#include "framework/data/layer/parser.h"

QByteArray EscapeXmlText(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        switch (c) {
        case '"':
            out += "&quot;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '\'':
            out += "&apos;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

TXMLElement::~TXMLElement()
{
    // Freed level by level: a tree deeper than the stack must not be released recursively.
    std::vector<std::unique_ptr<TXMLElement>> pending = std::move(children_);
    while (!pending.empty()) {
        std::unique_ptr<TXMLElement> node = std::move(pending.back());
        pending.pop_back();
        for (auto& c : node->children_)
            pending.push_back(std::move(c));
        node->children_.clear();
    }
}

TXMLElement* TXMLElement::FindChild(const QByteArray& name) const
{
    for (const auto& c : children_)
        if (c->Kind == nkElement && XmlSameName(c->Name, name))
            return c.get();
    return nullptr;
}

TXMLElement* TXMLElement::AppendChild(NodeKind kind, const QByteArray& name)
{
    children_.push_back(std::make_unique<TXMLElement>(kind, name, this));
    return children_.back().get();
}

void TXMLElement::WriteTo(QByteArray& out) const
{
    switch (Kind) {
    case nkDocument:
        for (const auto& c : children_)
            c->WriteTo(out);
        break;
    case nkElement:
        out += '<';
        out += EscapeXmlText(Name);
        for (const auto& [name, value] : Attributes.Items()) {
            out += ' ';
            out += EscapeXmlText(name);
            out += "=\"";
            out += EscapeXmlText(value);
            out += '"';
        }
        if (children_.empty() && Text.isEmpty()) {
            out += "/>\r\n";
            break;
        }
        out += ">\r\n";
        if (!Text.isEmpty())
            out += EscapeXmlText(Text) + "\r\n";
        for (const auto& c : children_)
            c->WriteTo(out);
        out += "</" + EscapeXmlText(Name) + ">\r\n";
        break;
    case nkComment:
        out += "<!-- " + Text + " -->\r\n";
        break;
    case nkProcessingInstruction:
        out += "<?" + Name + ' ' + Text + "?>\r\n";
        for (const auto& c : children_)
            c->WriteTo(out);
        break;
    case nkText:
        out += EscapeXmlText(Text) + "\r\n";
        break;
    }
}

void JoinTextNodes(TXMLElement* node)
{
    // Below a single child there is nothing to join, but deeper runs still are.
    for (int i = node->ChildCount() - 1; i >= 0; --i) {
        TXMLElement* child = node->Child(i);
        if (i > 0 && child->Kind == nkText && node->Child(i - 1)->Kind == nkText) {
            node->Child(i - 1)->Text += child->Text;
            node->RemoveChild(i);
        } else {
            JoinTextNodes(child);
        }
    }
}

void TXMLSimpleDocHandler::DoctypeDecl(const QByteArray& name, const QByteArray& publicId, const QByteArray& systemId)
{
    DoctypeName = name;
    DoctypePublicId = publicId;
    DoctypeSystemId = systemId;
}

void TXMLSimpleDocHandler::NotationDecl(const QByteArray& name, const QByteArray& publicId, const QByteArray& systemId)
{
    Notations.push_back({name, publicId, systemId});
}

void TXMLSimpleDocHandler::UnparsedEntityDecl(const QByteArray& name, const QByteArray& publicId, const QByteArray& systemId,
                                              const QByteArray& notation)
{
    Entities.push_back({name, publicId, systemId, notation});
}

void TXMLSimpleDocHandler::StartDocument()
{
    DoctypeName.clear();
    DoctypePublicId.clear();
    DoctypeSystemId.clear();
    Encoding.clear();
    Standalone = false;
    Version = 0;
    Entities.clear();
    Notations.clear();
    document_ = std::make_unique<TXMLElement>(nkDocument, "XML Document");
    current_ = document_.get();
}

void TXMLSimpleDocHandler::EndDocument()
{
    if (document_)
        JoinTextNodes(document_.get());
}

void TXMLSimpleDocHandler::StartElement(const QByteArray& name, const ISAXAttributeList& attributes)
{
    TXMLElement* e = current_->AppendChild(nkElement, name);
    for (int i = 0; i < attributes.GetLength(); ++i)
        e->Attributes.Append(attributes.GetName(i), attributes.GetValue(i));
    current_ = e;
}

void TXMLSimpleDocHandler::EndElement(const QByteArray&)
{
    current_ = current_->Parent() ? current_->Parent() : document_.get();
}

void TXMLSimpleDocHandler::Characters(const QByteArray& text)
{
    bool blank = true;
    for (char c : text)
        blank = blank && IsXmlBlank(c);
    if (blank)
        return;
    current_->AppendChild(nkText, {})->Text = text;
}

void TXMLSimpleDocHandler::ProcessingInstruction(const QByteArray& target, const QByteArray& data)
{
    if (XmlSameName(target, "XML")) {
        QByteArrayList t;
        try {
            t = SplitMarkupTokens(data);
        } catch (const EParserUnfinished&) {
            // An unfinished document gives the tokens it has: none.
        }
        for (qsizetype i = 0; i + 1 < t.size(); i += 2) {
            if (t[i] == "version") {
                bool ok = false;
                Version = t[i + 1].toDouble(&ok);
                if (!ok)
                    Version = 0;
            } else if (t[i] == "encoding") {
                Encoding = t[i + 1];
            } else if (t[i] == "standalone") {
                Standalone = XmlSameName(t[i + 1], "YES");
            }
        }
    }
    current_->AppendChild(nkProcessingInstruction, target)->Text = data;
}

void TXMLSimpleDocHandler::Comment(const QByteArray& text)
{
    current_->AppendChild(nkComment, {})->Text = text;
}
