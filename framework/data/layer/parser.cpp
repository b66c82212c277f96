/*
 * Turns a byte buffer into XML tokens and those tokens into SAX events. Parse() builds a
 * TXMLParser, whose constructor already reads the first token, and dispatch() asks for more until
 * xtEnd, calling the handlers as it goes. The tokenizer holds one token at a time in kind_,
 * token_, properties_ and tagKind_, and the next read overwrites it. Between reads Current() rests
 * on the last character of the token, so NextToken() starts with ReadChar(). An ESAXParseException
 * from either level ends in Parse(), which hands it to the error handler.
 */
#include "framework/data/layer/parser.h"

#include "framework/data/common/gbktext.h"

#include <QStringList>

#include <cctype>

// The text ROW K="1" N=""/ gives ROW, K, 1, an empty token and /. The empty value keeps its place,
// so names and values still pair up.
QByteArrayList SplitMarkupTokens(const QByteArray& text)
{
    QByteArrayList tokens;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = text[i];
        if (IsXmlBlank(c) || c == '=') {
            ++i;
            continue;
        }
        if (c == '"' || c == '\'') {
            const qsizetype close = text.indexOf(c, i + 1);
            if (close < 0)
                throw EParserUnfinished();
            tokens << text.mid(i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        // A quote inside an unquoted run has no meaning here: the run ends at a blank, at "=" or
        // at the end of the text.
        const qsizetype start = i;
        while (i < n && !IsXmlBlank(text[i]) && text[i] != '=')
            ++i;
        tokens << text.mid(start, i - start);
    }
    return tokens;
}

TXMLParser::TXMLParser(const QByteArray& stream) : TCustomParser(stream)
{
    NextToken();
}

void TXMLParser::RaiseError(const QString& message)
{
    // The tokenizer knows no public or system id, so both stay empty; the position is its own.
    throw ESAXParseException(message, {}, {}, Line(), Column());
}

QByteArrayList TXMLParser::split(const QByteArray& text, const char* context)
{
    // An unclosed quote is reported like input that ends too early, with the context naming the
    // construct.
    try {
        return SplitMarkupTokens(text);
    } catch (const EParserUnfinished&) {
        RaiseEof(context);
    }
}

void TXMLParser::readDeclaration(const char* context)
{
    const QByteArray text = ReadUntil(">", context);
    ReadChar();
    QByteArrayList t = split(text, context);
    // A parameter entity has a lone % before its name. Tokens %, x, abc become %x, abc, so the
    // entity is stored under a name that differs from that of a general entity x.
    if (t.size() >= 2 && t[0] == "%") {
        t[1].prepend('%');
        t.removeFirst();
    }
    if (t.isEmpty())
        return;
    token_ = t[0];
    // From here i marks the first token not yet used. With pic SYSTEM "p.gif" NDATA gif it goes
    // from 1 to 3 to 5, and nothing is left for Value.
    qsizetype i = 1;
    if (t.size() >= 4 && t[1] == "PUBLIC") {
        properties_.SetValue("PUBLIC", t[2]);
        properties_.SetValue("SYSTEM", t[3]);
        i = 4;
    }
    if (t.size() - i >= 2 && t[i] == "SYSTEM") {
        properties_.SetValue("SYSTEM", t[i + 1]);
        i += 2;
    }
    if (t.size() - i >= 2 && t[i] == "NDATA") {
        properties_.SetValue("NDATA", t[i + 1]);
        i += 2;
    }
    // A token left over is the replacement text itself: x "abc" gives Value = abc. dispatch()
    // tells internal from external entities by whether Value is there.
    if (i < t.size())
        properties_.SetValue("Value", t[i]);
}

// Returns true with one declaration read, or false when "]" and ">" have closed the subset. Then
// Current() is that ">", and NextToken() must step past it before it reads on.
bool TXMLParser::subsetStep(XmlTokenKind* kind)
{
    while (true) {
        // SkipBlanks() steps off the current character even if it is no blank, as the "]" branch
        // below relies on, hence the test.
        if (IsXmlBlank(Current()))
            SkipBlanks();
        const char c = Current();
        if (c == 0)
            RaiseEof("DTD");
        if (c == '<') {
            if (Match("!ENTITY")) {
                readDeclaration("entity");
                *kind = xtEntityDecl;
                return true;
            }
            if (Match("!NOTATION")) {
                readDeclaration("notation");
                *kind = xtNotationDecl;
                return true;
            }
            // Other markup, such as ELEMENT or ATTLIST, is skipped. The first ReadChar() lands on
            // ">" and the second on the character after it, which the loop looks at next.
            ReadUntil(">", "DTD");
            ReadChar();
            ReadChar();
            continue;
        }
        if (c == ']') {
            SkipBlanks();
            if (Current() != '>')
                RaiseEof("DTD");
            inSubset_ = false;
            return false;
        }
        // Only blanks, markup and the closing bracket may stand between declarations, so a %name;
        // reference ends up here as well.
        RaiseError(QStringLiteral("Invalid token found - %1").arg(QString::fromLatin1(&c, 1)));
    }
}

// Relies on NextToken() having set tagKind_ to tkStart, and changes it only for closing and empty
// tags. Attribute values are stored as written, with entity references in them unresolved.
void TXMLParser::readTag()
{
    const QByteArray text = ReadUntil(">", "tag");
    ReadChar();
    QByteArrayList t = split(text, "tag");
    if (t.isEmpty())
        RaiseEof("tag");
    QByteArray name = t.takeFirst();
    if (name.startsWith('/')) {
        tagKind_ = tkEnd;
        name.remove(0, 1);
    } else if (name.endsWith('/')) {
        // The slash sticks to the name in <a/>, but is a token of its own in <a /> and in <a
        // b="1"/>, where the closing quote ends the value before it. The next test handles those.
        tagKind_ = tkEmpty;
        name.chop(1);
    }
    if (!t.isEmpty() && t.last() == "/") {
        tagKind_ = tkEmpty;
        t.removeLast();
    }
    // What remains must be name and value pairs; an odd count means a name without a value, as in
    // <a b>.
    if (t.size() % 2)
        RaiseEof("tag");
    for (qsizetype i = 0; i < t.size(); i += 2)
        properties_.SetValue(t[i], t[i + 1]);
    token_ = name;
}

// A processing instruction's target ends at any blank (codes 1 to 32) or "?".
static const char* piTargetStop()
{
    // Built once and kept for the life of the program, because the returned pointer points into
    // this array. The codes start at 1, since a 0 would end the C string early.
    static const auto stop = [] {
        QByteArray s;
        for (int c = 1; c <= 32; ++c)
            s += char(c);
        return s + '?';
    }();
    return stop.constData();
}

// Gives the next token and returns its kind, which Kind() then repeats. References taken earlier
// from Text() or Properties() show the new token after this call.
XmlTokenKind TXMLParser::NextToken()
{
    token_.clear();
    properties_.Clear();
    ReadChar();
    // Once a DOCTYPE has opened its subset, calls yield declarations until the subset closes, and
    // then go on with the markup after it.
    if (inSubset_) {
        XmlTokenKind declared;
        if (subsetStep(&declared))
            return kind_ = declared;
        ReadChar();
    }
    const char c = Current();
    if (c == 0)
        return kind_ = xtEnd;
    if (c == '&') {
        // The token is the bare name: &amp; gives amp, and &#65; gives #65.
        token_ = ReadUntil(";", "entity reference");
        ReadChar();
        return kind_ = xtEntityRef;
    }
    if (c == '<') {
        tagKind_ = tkStart;
        // The special forms must be tried before readTag(), which would take them for tags.
        // Comments and CDATA end at a literal string, as a lone ">" may occur inside them.
        if (Match("!--")) {
            token_ = ReadUntilLiteral("-->", "comment");
            return kind_ = xtComment;
        }
        if (Match("![CDATA[")) {
            token_ = ReadUntilLiteral("]]>", "character data");
            return kind_ = xtCData;
        }
        if (Match("!DOCTYPE")) {
            const QByteArray text = ReadUntil(">[", "DTD");
            const QByteArrayList t = split(text, "DTD");
            if (!t.isEmpty())
                token_ = t[0];
            if (t.size() >= 4 && t[1] == "PUBLIC") {
                properties_.SetValue("PUBLIC", t[2]);
                properties_.SetValue("SYSTEM", t[3]);
            } else if (t.size() >= 3 && t[1] == "SYSTEM") {
                properties_.SetValue("SYSTEM", t[2]);
            }
            // The stop character decides: "[" opens the internal subset, whose declarations follow
            // as tokens of their own after this one, while ">" ends the declaration.
            if (ReadChar() == '[')
                inSubset_ = true;
            return kind_ = xtDoctype;
        }
        if (Match("?")) {
            token_ = ReadUntil(piTargetStop(), "processing instruction");
            SkipBlanks();
            QByteArray data;
            // A "?" alone belongs to the data; only "?>" ends it. The XML declaration comes
            // through here too, with target xml and the rest as data.
            while (!(Current() == '?' && PeekChar() == '>')) {
                if (Current() == 0)
                    RaiseEof("processing instruction");
                data += Current();
                ReadChar();
            }
            ReadChar();
            properties_.Append("", data);
            return kind_ = xtProcessingInstruction;
        }
        readTag();
        return kind_ = xtTag;
    }
    // ReadUntil() starts after the current character, so that one is put in front. Text may run to
    // the end of the input, hence no context to report.
    token_ = QByteArray(1, c) + ReadUntil("&<", nullptr);
    return kind_ = xtText;
}

TSAXStreamParser::TSAXStreamParser(ISAXDocumentHandler* document, ISAXErrorHandler* error, ISAXEntityResolver* resolver,
                                   ISAXDTDHandler* dtd)
{
    SetDocumentHandler(document);
    SetErrorHandler(error);
    SetEntityResolver(resolver);
    SetDTDHandler(dtd);
}

void TSAXStreamParser::raise(const QString& message)
{
    throw ESAXParseException(message, publicId_, systemId_, GetLineNumber(), GetColumnNumber());
}

// Turns #65 or #x42 into one byte, A or B. ok becomes false when there are no digits or a wrong
// one, and dispatch() then drops the reference.
static QByteArray characterReference(const QByteArray& name, bool* ok)
{
    QByteArray digits = name.mid(1);
    int base = 10;
    if (digits.startsWith('x')) {
        digits.remove(0, 1);
        base = 16;
    }
    *ok = !digits.isEmpty();
    unsigned value = 0;
    for (char c : digits) {
        const unsigned char u = (unsigned char)c;
        int d = -1;
        if (std::isdigit(u))
            d = u - '0';
        else if (base == 16 && std::isxdigit(u))
            d = (u | 0x20) - 'a' + 10;
        if (d < 0) {
            *ok = false;
            break;
        }
        // The mask keeps a long run of digits from overflowing: the largest kept value times 16
        // plus 15 still fits in 32 bits. It leaves the low byte, which is the result, unchanged.
        value = (value * unsigned(base) + unsigned(d)) & 0xFFFFFFu;
    }
    return QByteArray(1, char(value & 0xFF));
}

void TSAXStreamParser::dispatch()
{
    TXMLParser& t = *tokenizer_;
    for (XmlTokenKind kind = t.Kind(); kind != xtEnd; kind = t.NextToken()) {
        switch (kind) {
        case xtTag: {
            if (t.GetTagKind() != tkEnd) {
                // Tested before the push, so 64 open elements are allowed and the 65th is refused
                // before the handler hears of it.
                if (open_.size() >= kMaxElementDepth)
                    raise(QStringLiteral("Elements nested deeper than %1 levels").arg(kMaxElementDepth));
                open_.push_back(t.Text());
                TSAXAttributeList attributes;
                for (const auto& [name, value] : t.Properties().Items())
                    attributes.Add({name, TSAXAttributeType::CDATA, value});
                documentHandler_->StartElement(t.Text(), attributes);
            }
            // An empty tag passes both this test and the one above, so it gives a start and an end
            // event and leaves open_ as it was.
            if (t.GetTagKind() != tkStart) {
                if (open_.empty())
                    raise(QStringLiteral("Mismatched closing tag - %1 - should be %2")
                              .arg(GbkDecode(t.Text()), QStringLiteral("absent")));
                // Names are compared byte for byte, so case matters. GbkDecode() serves only the
                // message.
                if (open_.back() != t.Text())
                    raise(QStringLiteral("Mismatched closing tag - %1 - should be %2")
                              .arg(GbkDecode(t.Text()), GbkDecode(open_.back())));
                open_.pop_back();
                documentHandler_->EndElement(t.Text());
            }
            break;
        }
        case xtComment:
            documentHandler_->Comment(t.Text());
            break;
        case xtProcessingInstruction:
            documentHandler_->ProcessingInstruction(t.Text(), t.PiData());
            break;
        case xtText:
        case xtCData:
            // Text arrives in pieces: a&amp;b makes three calls, with a, & and b. A handler that
            // wants the whole must join them.
            documentHandler_->Characters(t.Text());
            break;
        case xtEntityRef:
            if (t.Text().startsWith('#')) {
                bool ok = false;
                const QByteArray byte = characterReference(t.Text(), &ok);
                if (ok)
                    documentHandler_->Characters(byte);
            } else {
                // The replacement goes out as plain characters and is not tokenized again, so tags
                // or references within it are not expanded.
                documentHandler_->Characters(entities_.Value(t.Text()));
            }
            break;
        case xtDoctype:
            dtdHandler_->DoctypeDecl(t.Text(), t.Properties().Value("PUBLIC"), t.Properties().Value("SYSTEM"));
            break;
        case xtEntityDecl: {
            const TNameValueList& p = t.Properties();
            if (p.IndexOfName("Value") >= 0) {
                entities_.SetValue(t.Text(), p.Value("Value"));
            } else if (p.IndexOfName("NDATA") >= 0) {
                dtdHandler_->UnparsedEntityDecl(t.Text(), p.Value("PUBLIC"), p.Value("SYSTEM"), p.Value("NDATA"));
            } else {
                // Only a resolver the program installed may supply an external entity; the
                // reader never opens a file because a document names it.
                QByteArray content;
                if (entityResolver_->ResolveEntity(p.Value("PUBLIC"), p.Value("SYSTEM"), &content))
                    entities_.SetValue(t.Text(), content);
                else
                    errorHandler_->Warning(
                        ESAXParseException(QStringLiteral("External entity refused - %1").arg(GbkDecode(t.Text())),
                                           publicId_, systemId_, GetLineNumber(), GetColumnNumber()));
            }
            break;
        }
        case xtNotationDecl:
            dtdHandler_->NotationDecl(t.Text(), t.Properties().Value("PUBLIC"), t.Properties().Value("SYSTEM"));
            break;
        case xtEnd:
            break;
        }
    }
}

void TSAXStreamParser::Parse(const QByteArray& stream)
{
    // Drops the tokenizer on every way out, even when the error handler throws. It goes only after
    // FatalError() has run; from then on line and column read -1.
    struct Release {
        std::unique_ptr<TXMLParser>& p;
        ~Release() { p.reset(); }
    } release{tokenizer_};
    try {
        documentHandler_->SetDocumentLocator(this);
        // The constructor can already throw, so an error in the first token reaches the error
        // handler before StartDocument().
        tokenizer_ = std::make_unique<TXMLParser>(stream);
        open_.clear();
        // Entities declared by an earlier document must not carry over; only the five predefined
        // ones are set anew.
        entities_.Clear();
        entities_.SetValue("amp", "&");
        entities_.SetValue("lt", "<");
        entities_.SetValue("gt", ">");
        entities_.SetValue("quot", "\"");
        entities_.SetValue("apos", "'");
        documentHandler_->StartDocument();
        dispatch();
        if (!open_.empty()) {
            QStringList names;
            // Names run from the innermost element outwards: for <a><b> the message lists b, a.
            for (auto it = open_.rbegin(); it != open_.rend(); ++it)
                names << GbkDecode(*it);
            raise(QStringLiteral("Missing closing tag(s) - %1").arg(names.join(QStringLiteral(", "))));
        }
        documentHandler_->EndDocument();
    } catch (const ESAXParseException& e) {
        errorHandler_->FatalError(e);
    }
}
