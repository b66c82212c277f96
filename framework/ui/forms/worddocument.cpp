/*
 * Reads a Word package into memory, edits its main text as one plain string and writes the package
 * back. Opening unzips the parts, finds the main one and records its named ranges: bookmarks and
 * the results of form fields. Texts set by name stay pending and are woven in only when the text
 * is asked for or saved, while rows, tables, pictures and whole blocks go into the string at once.
 * Since edits work by character offsets, cached scans are shifted or dropped after a change, and
 * edits that need settled offsets first flush the pending texts.
 */
#include "framework/ui/forms/worddocument.h"

#include "framework/data/common/kwerror.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <optional>
#include <vector>
#include <cstdio>

namespace {

// A part larger than this is not a desk's document.
constexpr qint64 kMaxEntryBytes = 64 * 1024 * 1024;

// Puts the file's name ahead of the cause, so that every KwError thrown here says which file it is
// about.
QString Reason(const QString& FileName, const QString& Text)
{
    return QStringLiteral("文件") + FileName + QStringLiteral("无法处理:") + Text;
}

// One named range of the main text: the text elements inside it (start and end offsets of
// each whole element), and where a run goes when it holds none.
struct TRange {
    // Not unique: a bookmark around a form field often has the field's name too, which gives two
    // ranges. Filled() gathers ranges by this name.
    QString Name;
    // Without the colon, unlike TEdit::P and TStructure::Prefix, which carry it.
    QString Prefix;
    QList<std::pair<qsizetype, qsizetype>> Texts;
    // -1 while unknown, -2 while a bookmark start written with a separate end tag is still open.
    // Filled() passes over any negative value.
    qsizetype InsertAt = -1;
    // Local name of the enclosing element. It decides whether an inserted run needs a paragraph of
    // its own.
    QString Parent;
    bool Field = false;
    bool WaitRunEnd = false;
};

// On an error Ranges holds just what came before it, so Error has to be looked at first. Open()
// does so and refuses the file, which is why later scans of the same text do not ask again.
struct TScan {
    QList<TRange> Ranges;
    QString Error;
};

// One tag of a part's text: where it starts ("<") and ends (after ">"), its qualified name and
// its attributes as written. Empty is a start tag closed in itself.
struct TTag {
    enum TKind { Start, End, Empty } Kind = Start;
    // Both views point into the text given to the reader, so that string must outlive the tag.
    QStringView QName;
    QStringView Attributes;
    // Half open: a five character tag at offset 10 has From 10 and To 15.
    qsizetype From = 0, To = 0;
};

// The blanks of XML: space, tab, line feed, carriage return.
bool IsBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r';
}

// Wider than XML's own rule: it only rules out characters that end a name inside a tag. The colon
// passes, so a qualified name is read in one piece.
bool IsNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return u > u' ' && u != u'>' && u != u'/' && u != u'=' && u != u'<' && u != u'"' && u != u'\'';
}

// The tags of an XML text in order, with the checks that tell a part that is no XML: every
// element closed by its own name, one root, attributes quoted, references well formed.
// Comments, processing instructions and character data sections are passed over. A desk's
// document is read tag by tag in a few microseconds; a full reader took longer than the whole
// zip rewrite of a ticket.
class TTagReader {
public:
    // Only a view is kept. The string must stay alive and unchanged for as long as the reader or
    // its tags are used.
    explicit TTagReader(QStringView Xml) : xml_(Xml) { }

    // False at the end or on an error (then Error() says what).
    bool Next(TTag& Tag)
    {
        // Loops until something is a real tag, stepping over the rest. Once an error is set the
        // loop is not entered again, so later calls keep returning false.
        while (error_.isEmpty()) {
            const qsizetype lt = TextUpTo();
            // TextUpTo() gives -1 both at the end of the text and on a bad reference or stray
            // text. Finish() tells the two apart.
            if (lt < 0)
                return Finish();
            // A "<" as the very last character gives a null kind and falls through to Element(),
            // which fails it for having no name.
            const QChar kind = lt + 1 < xml_.size() ? xml_[lt + 1] : QChar();
            if (kind == QLatin1Char('!') && At(lt, "<!--")) {
                if (!Skip(lt, QLatin1String("-->")))
                    return false;
            } else if (kind == QLatin1Char('!') && At(lt, "<![CDATA[")) {
                if (open_.isEmpty())
                    return Fail(lt, "character data outside the root element");
                if (!Skip(lt, QLatin1String("]]>")))
                    return false;
            } else if (kind == QLatin1Char('?')) {
                if (!Skip(lt, QLatin1String("?>")))
                    return false;
            } else if (kind == QLatin1Char('!')) {
                // A document type without an internal subset.
                const qsizetype gt = xml_.indexOf(QLatin1Char('>'), lt);
                // A bracket counts only when it comes before the closing ">". An internal subset
                // could define entities of its own, and Reference() knows only the predefined
                // ones.
                const qsizetype bracket = xml_.indexOf(QLatin1Char('['), lt);
                if (gt < 0 || (bracket >= 0 && bracket < gt) || seenRoot_)
                    return Fail(lt, "unexpected declaration");
                at_ = gt + 1;
            } else {
                return Element(lt, Tag);
            }
        }
        return false;
    }

    QString Error() const { return error_; }

private:
    // Whether the text at From begins with What (plain ASCII).
    bool At(qsizetype From, const char* What) const
    {
        // The bound is tested for each character, so a text that ends in the middle of What gives
        // false instead of reading past its end.
        for (qsizetype i = 0; What[i]; ++i)
            if (From + i >= xml_.size() || xml_[From + i] != QLatin1Char(What[i]))
                return false;
        return true;
    }

    // Passes the text before the next "<", checking its references; the "<" or -1.
    qsizetype TextUpTo()
    {
        for (qsizetype i = at_; i < xml_.size(); ++i) {
            const QChar c = xml_[i];
            if (c == QLatin1Char('<'))
                return i;
            if (c == QLatin1Char('&')) {
                const qsizetype end = Reference(i);
                if (end < 0)
                    return -1;
                // Stay on the semicolon: the loop's own step then moves past it.
                i = end - 1;
            } else if (open_.isEmpty() && !IsBlank(c)) {
                // Outside the root element only blanks may stand. seenRoot_ picks the message:
                // text before the root or text after it.
                Fail(i, seenRoot_ ? "extra content at the end of the document" : "start tag expected");
                return -1;
            }
        }
        at_ = xml_.size();
        return -1;
    }

    // After a reference "&...;" starting at From; -1 (an error) when it is none.
    qsizetype Reference(qsizetype From)
    {
        // Accepts the five predefined names and character numbers. For "#x41" the digits are "41",
        // read as hexadecimal, which gives 65; "#65" gives the same by the decimal way. Without a
        // semicolon the name stays empty and the reference is refused.
        const qsizetype semi = xml_.indexOf(QLatin1Char(';'), From);
        const QStringView name = semi < 0 ? QStringView() : xml_.mid(From + 1, semi - From - 1);
        bool ok = name == QLatin1String("lt") || name == QLatin1String("gt") || name == QLatin1String("amp") ||
                  name == QLatin1String("quot") || name == QLatin1String("apos");
        if (!ok && name.size() > 1 && name[0] == QLatin1Char('#')) {
            const bool hex = name[1] == QLatin1Char('x');
            const QStringView digits = name.mid(hex ? 2 : 1);
            uint code = 0;
            // Eight digits at most keep the number within 32 bits: FFFFFFFF still converts and is
            // then turned down by the range test below.
            ok = !digits.isEmpty() && digits.size() <= 8;
            for (const QChar d : digits)
                ok = ok && (hex ? d.isDigit() || (d.toLower() >= QLatin1Char('a') && d.toLower() <= QLatin1Char('f'))
                                : d.isDigit());
            if (ok)
                code = digits.toUInt(&ok, hex ? 16 : 10);
            // Zero is no XML character and 10FFFF is the last code point of Unicode.
            ok = ok && code > 0 && code <= 0x10FFFF;
        }
        if (!ok)
            Fail(From, "invalid reference");
        return ok ? semi + 1 : -1;
    }

    // Reading goes on behind the closing mark, so angle brackets inside a comment or character
    // data are never taken for tags.
    bool Skip(qsizetype From, QLatin1String Until)
    {
        const qsizetype end = xml_.indexOf(Until, From + 2);
        if (end < 0)
            return Fail(From, "unterminated comment, instruction or character data");
        at_ = end + Until.size();
        return true;
    }

    // A start tag puts its name on open_, an end tag must match the last name there, and a tag
    // closed in itself leaves open_ alone, since no end tag will follow. at_ moves only on
    // success; a failure ends the reading anyway.
    bool Element(qsizetype Lt, TTag& Tag)
    {
        Tag.From = Lt;
        const bool closing = Lt + 1 < xml_.size() && xml_[Lt + 1] == QLatin1Char('/');
        qsizetype i = Lt + (closing ? 2 : 1);
        const qsizetype nameStart = i;
        while (i < xml_.size() && IsNameChar(xml_[i]))
            ++i;
        Tag.QName = xml_.mid(nameStart, i - nameStart);
        if (Tag.QName.isEmpty())
            return Fail(Lt, "a tag without a name");
        if (closing) {
            while (i < xml_.size() && IsBlank(xml_[i]))
                ++i;
            if (i >= xml_.size() || xml_[i] != QLatin1Char('>'))
                return Fail(Lt, "unterminated end tag");
            // Names are compared as written, prefix included.
            if (open_.isEmpty() || open_.last() != Tag.QName)
                return Fail(Lt, "opening and ending tag mismatch");
            open_.removeLast();
            Tag.Kind = TTag::End;
            Tag.Attributes = QStringView();
            Tag.To = at_ = i + 1;
            return true;
        }
        if (open_.isEmpty() && seenRoot_)
            return Fail(Lt, "extra content at the end of the document");
        // Attributes: name = "value" or 'value', blanks between.
        const qsizetype attributes = i;
        for (;;) {
            const qsizetype blank = i;
            while (i < xml_.size() && IsBlank(xml_[i]))
                ++i;
            if (i >= xml_.size())
                return Fail(Lt, "unterminated start tag");
            // Both characters are needed here. A lone slash falls through and fails as an
            // attribute.
            if (xml_[i] == QLatin1Char('>') || At(i, "/>"))
                break;
            // No blank was passed since the last value or the tag's name, so a="1"b="2" is refused
            // at b.
            if (i == blank)
                return Fail(Lt, "attributes need blanks between them");
            const qsizetype n = i;
            while (i < xml_.size() && IsNameChar(xml_[i]))
                ++i;
            if (i == n)
                return Fail(Lt, "an attribute without a name");
            while (i < xml_.size() && IsBlank(xml_[i]))
                ++i;
            if (i >= xml_.size() || xml_[i] != QLatin1Char('='))
                return Fail(Lt, "an attribute without a value");
            ++i;
            while (i < xml_.size() && IsBlank(xml_[i]))
                ++i;
            if (i >= xml_.size() || (xml_[i] != QLatin1Char('"') && xml_[i] != QLatin1Char('\'')))
                return Fail(Lt, "an attribute value not quoted");
            const QChar quote = xml_[i];
            const qsizetype close = xml_.indexOf(quote, i + 1);
            if (close < 0)
                return Fail(Lt, "unterminated attribute value");
            for (qsizetype k = i + 1; k < close; ++k) {
                if (xml_[k] == QLatin1Char('<'))
                    return Fail(k, "\"<\" in an attribute value");
                if (xml_[k] == QLatin1Char('&')) {
                    // Reference() looks for the next semicolon without knowing where the value
                    // ends. One found behind the closing quote means the reference was never
                    // closed inside the value.
                    const qsizetype end = Reference(k);
                    if (end < 0 || end > close)
                        return Fail(k, "invalid reference");
                    k = end - 1;
                }
            }
            i = close + 1;
        }
        // Holds the attributes with their blanks but without the tag's closing characters. Quotes
        // and references in it have been checked by now, and TagAttr() relies on that.
        Tag.Attributes = xml_.mid(attributes, i - attributes);
        // Set ahead of the split below, so that a root closed in itself counts as a root too.
        seenRoot_ = true;
        if (xml_[i] == QLatin1Char('/')) {
            Tag.Kind = TTag::Empty;
            Tag.To = at_ = i + 2;
        } else {
            Tag.Kind = TTag::Start;
            Tag.To = at_ = i + 1;
            open_ << Tag.QName;
        }
        return true;
    }

    // Returns false in every case, as there is no further tag. An error is added only when
    // elements are still open or no root was met.
    bool Finish()
    {
        if (!error_.isEmpty())
            return false;
        if (!open_.isEmpty())
            Fail(xml_.size(), "premature end of document");
        else if (!seenRoot_)
            Fail(xml_.size(), "no root element");
        return false;
    }

    // Keeps the first error, since a caller may report again after an inner check has failed: a
    // bad reference in an attribute is reported by Reference() and then by Element(). The constant
    // false lets callers return the call itself.
    bool Fail(qsizetype At, const char* What)
    {
        if (error_.isEmpty())
            error_ = QString::fromLatin1(What) + QStringLiteral(" (offset %1)").arg(At);
        return false;
    }

    QStringView xml_;
    qsizetype at_ = 0;
    // Elements still open, the outermost first, as views into xml_.
    QList<QStringView> open_;
    bool seenRoot_ = false;
    QString error_;
};

// "w:t" gives "t"; a name without a colon comes back whole. The result is a view into the
// argument.
QStringView LocalOf(QStringView QName)
{
    // Names are short: a loop is cheaper than a search.
    for (qsizetype i = 0; i < QName.size(); ++i)
        if (QName[i] == QLatin1Char(':'))
            return QName.mid(i + 1);
    return QName;
}

// The value of the attribute of that local name, its references resolved and its blanks made
// spaces as a reader would give it; empty when there is none.
QString TagAttr(const TTag& Tag, const char* LocalName)
{
    // Leans on the checks Element() has made: closing quotes and semicolons are taken as present
    // and not tested again. The first attribute with that local name wins, whatever its prefix.
    const QStringView a = Tag.Attributes;
    qsizetype i = 0;
    while (i < a.size()) {
        while (i < a.size() && IsBlank(a[i]))
            ++i;
        const qsizetype n = i;
        while (i < a.size() && IsNameChar(a[i]))
            ++i;
        const QStringView qname = a.mid(n, i - n);
        while (i < a.size() && a[i] != QLatin1Char('"') && a[i] != QLatin1Char('\''))
            ++i;
        if (i >= a.size())
            break;
        const qsizetype close = a.indexOf(a[i], i + 1);
        const QStringView raw = a.mid(i + 1, close - i - 1);
        i = close + 1;
        // Namespace declarations are no attributes.
        if (qname == QLatin1String("xmlns") || qname.startsWith(QLatin1String("xmlns:")) ||
            LocalOf(qname) != QLatin1String(LocalName))
            continue;
        QString value;
        value.reserve(raw.size());
        for (qsizetype k = 0; k < raw.size(); ++k) {
            const QChar c = raw[k];
            // A CR LF pair becomes one space: the CR is dropped here and the LF turned into the
            // space on the next turn.
            if (c == QLatin1Char('\r') && k + 1 < raw.size() && raw[k + 1] == QLatin1Char('\n'))
                continue;
            if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
                value += QLatin1Char(' ');
            } else if (c == QLatin1Char('&')) {
                const qsizetype semi = raw.indexOf(QLatin1Char(';'), k);
                const QStringView ref = raw.mid(k + 1, semi - k - 1);
                if (ref == QLatin1String("lt"))
                    value += QLatin1Char('<');
                else if (ref == QLatin1String("gt"))
                    value += QLatin1Char('>');
                else if (ref == QLatin1String("amp"))
                    value += QLatin1Char('&');
                else if (ref == QLatin1String("quot"))
                    value += QLatin1Char('"');
                else if (ref == QLatin1String("apos"))
                    value += QLatin1Char('\'');
                else {
                    // ref still begins with "#", so "#x41" loses two characters before the
                    // conversion and "#65" one.
                    const bool hex = ref.size() > 1 && ref[1] == QLatin1Char('x');
                    const char32_t code = ref.mid(hex ? 2 : 1).toUInt(nullptr, hex ? 16 : 10);
                    value += QString::fromUcs4(&code, 1);
                }
                k = semi;
            } else {
                value += c;
            }
        }
        return value;
    }
    return QString();
}

// Without the colon, empty for a name that has none. PrefixPart() is the variant that keeps the
// colon.
QString TagPrefix(const TTag& Tag)
{
    const qsizetype colon = Tag.QName.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : Tag.QName.left(colon).toString();
}

// For scans with namespace processing on, where name() is the local name. A missing attribute and
// an empty one look alike to the caller.
QString Attr(const QXmlStreamReader& x, const char* LocalName)
{
    for (const QXmlStreamAttribute& a : x.attributes())
        if (a.name() == QLatin1String(LocalName))
            return a.value().toString();
    return QString();
}

// The ranges of bookmarks and of legacy form fields' results, by offsets into Xml.
TScan ScanRanges(const QString& Xml)
{
    // One pass over the tags. A bookmark is active from its start to the end mark with the same
    // id, a form field from its "separate" mark to its "end" mark, under the name found in its
    // ffData. Each text element is credited to the range opened last among those still active. So
    // a field inside a bookmark takes the text, and the bookmark itself gets none.
    TScan out;
    TTagReader reader(Xml);
    QHash<QString, int> bookmarkById;
    // Indexes into out.Ranges rather than pointers, because the list grows during the scan and may
    // move.
    QList<int> active;
    struct TField {
        int Range = -1;
        bool InData = false;
        QString Name;
    };
    // A stack, because fields nest: a "separate" or "end" mark carries no name and belongs to the
    // innermost field.
    QList<TField> fields;
    QList<QStringView> parents;  // local names, into Xml
    QList<int> waitRunEnd;       // fields' ranges whose run has not ended yet
    // Above zero inside ffData. It keeps a "name" element elsewhere from being read as a field's
    // name.
    int inFfData = 0;
    qsizetype textStart = -1;
    TTag tag;
    while (reader.Next(tag)) {
        const QStringView name = LocalOf(tag.QName);
        if (tag.Kind != TTag::End) {
            // Text outside every range is not recorded, as no name could replace it.
            if (name == QLatin1String("t") && !active.isEmpty()) {
                textStart = tag.From;
            } else if (name == QLatin1String("bookmarkStart")) {
                TRange r;
                r.Name = TagAttr(tag, "name");
                r.Prefix = TagPrefix(tag);
                r.Parent = parents.isEmpty() ? QString() : parents.last().toString();
                r.InsertAt = tag.Kind == TTag::Empty ? tag.To : -2;  // after this element ends
                out.Ranges << r;
                bookmarkById.insert(TagAttr(tag, "id"), int(out.Ranges.size() - 1));
                active << int(out.Ranges.size() - 1);
            } else if (name == QLatin1String("bookmarkEnd")) {
                const auto it = bookmarkById.find(TagAttr(tag, "id"));
                if (it != bookmarkById.end()) {
                    active.removeAll(*it);
                    bookmarkById.erase(it);
                }
            } else if (name == QLatin1String("fldChar")) {
                const QString kind = TagAttr(tag, "fldCharType");
                if (kind == QLatin1String("begin")) {
                    fields << TField{};
                    fields.last().InData = true;
                } else if (kind == QLatin1String("separate") && !fields.isEmpty()) {
                    TField& f = fields.last();
                    // A field without a name in its ffData, such as a page number, gets no range
                    // and cannot be filled.
                    if (!f.Name.isEmpty()) {
                        TRange r;
                        r.Name = f.Name;
                        r.Prefix = TagPrefix(tag);
                        r.Parent = QStringLiteral("p");
                        r.Field = true;
                        r.WaitRunEnd = true;
                        out.Ranges << r;
                        f.Range = int(out.Ranges.size() - 1);
                        active << f.Range;
                        waitRunEnd << f.Range;
                    }
                } else if (kind == QLatin1String("end") && !fields.isEmpty()) {
                    if (fields.last().Range >= 0)
                        active.removeAll(fields.last().Range);
                    fields.removeLast();
                }
            } else if (name == QLatin1String("name") && !fields.isEmpty() && fields.last().InData && inFfData > 0) {
                fields.last().Name = TagAttr(tag, "val");
            }
            // Only true start tags stop here. A tag closed in itself goes on to the end handling
            // below, because no end tag will come for it.
            if (tag.Kind == TTag::Start) {
                parents << name;
                inFfData += name == QLatin1String("ffData");
                continue;
            }
        } else {
            if (!parents.isEmpty())
                parents.removeLast();
            inFfData -= name == QLatin1String("ffData");
        }
        // The element ends here.
        const qsizetype after = tag.To;
        if (name == QLatin1String("t") && textStart >= 0) {
            if (!active.isEmpty())
                out.Ranges[active.last()].Texts << std::pair{textStart, after};
            textStart = -1;
        } else if (name == QLatin1String("bookmarkStart") && tag.Kind == TTag::End) {
            // From the back, so that the bookmark start opened last is the one completed.
            for (int i = int(out.Ranges.size()) - 1; i >= 0; --i)
                if (out.Ranges[i].InsertAt == -2) {
                    out.Ranges[i].InsertAt = after;
                    break;
                }
        } else if (name == QLatin1String("fldChar") && !fields.isEmpty()) {
            // The begin mark is over and with it the field's data: a name element further on
            // cannot rename the field.
            fields.last().InData = false;
        } else if (name == QLatin1String("r")) {
            // A run cannot hold another run, so the place for an empty result is behind the run
            // with the "separate" mark, not directly behind the mark.
            for (int r : std::as_const(waitRunEnd)) {
                out.Ranges[r].InsertAt = after;
                out.Ranges[r].WaitRunEnd = false;
            }
            waitRunEnd.clear();
        }
    }
    out.Error = reader.Error();
    return out;
}

// The HTML escapes made here, for the angle brackets, the ampersand and the double quote, are all
// references XML predefines as well.
QString Escaped(const QString& Text)
{
    return Text.toHtmlEscaped();
}

// Appends the text as runs' contents: text elements with line breaks between. P is the
// element prefix with its colon.
void AppendTextElements(QString& Out, const QString& P, const QString& Text)
{
    // Without xml:space="preserve" blanks at the start or end of a line would be lost when Word
    // reads the text.
    const auto element = [&Out, &P](const QString& Line) {
        Out += QLatin1Char('<');
        Out += P;
        Out += QLatin1String("t xml:space=\"preserve\">");
        Out += Escaped(Line);
        Out += QLatin1String("</");
        Out += P;
        Out += QLatin1String("t>");
    };
    if (!Text.contains(QLatin1Char('\n')) && !Text.contains(QLatin1Char('\r'))) {
        element(Text);
        return;
    }
    QString t = Text;
    // The pair goes first, or CR LF would make two breaks. "a", CR LF, "b" comes out as a text
    // element, one break and a second text element; an empty line leaves an empty text element
    // between two breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = t.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            Out += QLatin1Char('<');
            Out += P;
            Out += QLatin1String("br/>");
        }
        element(lines[i]);
    }
}

// Takes the prefix without its colon and adds the colon itself, which suits TRange::Prefix but not
// a P.
QString TextElements(const QString& Prefix, const QString& Text)
{
    QString out;
    AppendTextElements(out, Prefix.isEmpty() ? QString() : Prefix + QLatin1Char(':'), Text);
    return out;
}

// A change of the main text: [From, To) replaced by the text's elements (Text set), by
// nothing (Text null), or by a run of them (InRun), itself in a paragraph (InParagraph). P is
// the prefix with its colon.
struct TEdit {
    qsizetype From, To;
    // Points at a value inside Impl::Texts, so that map must not change while the edits are being
    // applied.
    const QString* Text = nullptr;
    QString P;
    bool InRun = false, InParagraph = false;
};

QString PrefixPart(QStringView QName)
{
    const qsizetype colon = QName.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : QName.left(colon).toString() + QLatin1Char(':');
}

// An element of the main text by its offsets: from its "<" to after its end tag.
struct TSpan {
    // Left empty in spans of whole tables, where only the offsets are used.
    QString QName;
    qsizetype Start = 0, End = 0;
};

// The direct children of the element spanning [From, To) of Xml. Prefixes are taken as they
// are written: the fragment carries no namespace declarations.
QList<TSpan> Children(const QString& Xml, qsizetype From, qsizetype To)
{
    // The element itself is depth 1, so its children start and end at depth 2; anything deeper is
    // read but not recorded. Offsets are counted in the fragment and moved by From to fit Xml.
    QList<TSpan> out;
    QXmlStreamReader x(Xml.mid(From, To - From));
    x.setNamespaceProcessing(false);
    int depth = 0;
    qsizetype start = 0;
    QString name;
    while (!x.atEnd()) {
        // Taken before each token, because only after reading it is known whether it opens a
        // child, and by then the reader stands behind the tag.
        const qsizetype before = x.characterOffset();
        const auto token = x.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (++depth == 2) {
                start = before;
                name = x.qualifiedName().toString();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth-- == 2)
                out << TSpan{name, From + start, From + x.characterOffset()};
        }
    }
    return out;
}

// The pointer leads into Spans, so the list must outlive it.
const TSpan* FirstChild(const QList<TSpan>& Spans, const char* Local)
{
    for (const TSpan& s : Spans)
        if (LocalOf(s.QName) == QLatin1String(Local))
            return &s;
    return nullptr;
}

// Accepts null, so that it can take the result of FirstChild() directly: properties that are not
// there become an empty string.
QString SpanText(const QString& Xml, const TSpan* S)
{
    return S ? Xml.mid(S->Start, S->End - S->Start) : QString();
}

// A floating shape: where a run put beside it goes, and its position.
struct TAnchor {
    QString Name;
    // Stays -1 until a place is known; AddPictureAtShape() passes over such an anchor.
    qsizetype InsertAt = -1;
    QString RelH = QStringLiteral("column"), RelV = QStringLiteral("paragraph");
    qint64 OffH = 0, OffV = 0;
};

struct TStructure {
    QList<TSpan> Tables;                    // the main text's own tables
    QHash<QString, qsizetype> BlockBefore;  // bookmark -> where a block put before its paragraph goes
    QList<TAnchor> Anchors;
    // A new drawing takes this number plus one, which keeps it apart from the ids in use.
    int MaxDrawingId = 0;
    QString Prefix;  // of the main text's elements, with its colon
};

TStructure ScanStructure(const QString& Xml)
{
    // Goes through the full reader because the positions of shapes stand in character data, which
    // TTagReader passes over. That makes it the costlier scan, so callers reach it through
    // Marks(), which keeps the result.
    TStructure out;
    QXmlStreamReader x(Xml);
    struct TOpen {
        QString Local;
        qsizetype Start;
    };
    QList<TOpen> open;
    int tableDepth = 0;
    qsizetype tableStart = 0;
    int anchor = -1;        // the anchor being read
    QList<int> runAnchors;  // anchors whose run has not ended yet
    QString posOf;          // "H" or "V" inside a posOffset
    while (!x.atEnd()) {
        const qsizetype before = x.characterOffset();
        const auto token = x.readNext();
        const QString local = x.name().toString();
        if (token == QXmlStreamReader::StartElement) {
            if (local == QLatin1String("body") && out.Prefix.isEmpty())
                out.Prefix = PrefixPart(x.qualifiedName());
            // Nesting is counted so that only outermost tables are recorded: a table inside a cell
            // raises the depth to 2 and its end brings it back to 1, not 0.
            if (local == QLatin1String("tbl") && tableDepth++ == 0)
                tableStart = before;
            if (local == QLatin1String("bookmarkStart")) {
                const QString name = Attr(x, "name");
                // Searches outwards from the bookmark for the nearest open paragraph and takes its
                // start. A bookmark that stands in no paragraph gives its own start.
                qsizetype at = before;
                for (int i = int(open.size()) - 1; i >= 0; --i)
                    if (open[i].Local == QLatin1String("p")) {
                        at = open[i].Start;
                        break;
                    }
                // When a name occurs twice, its first place counts.
                if (!out.BlockBefore.contains(name))
                    out.BlockBefore.insert(name, at);
            } else if (local == QLatin1String("anchor")) {
                out.Anchors << TAnchor{};
                anchor = int(out.Anchors.size()) - 1;
                runAnchors << anchor;
            } else if (local == QLatin1String("docPr")) {
                // Outside the anchor test on purpose, so that inline pictures count for the
                // highest id too. An id that is missing or no number counts as 0.
                out.MaxDrawingId = std::max(out.MaxDrawingId, Attr(x, "id").toInt());
                if (anchor >= 0)
                    out.Anchors[anchor].Name = Attr(x, "name");
            } else if (anchor >= 0 && (local == QLatin1String("positionH") || local == QLatin1String("positionV"))) {
                (local.endsWith(QLatin1Char('H')) ? out.Anchors[anchor].RelH
                                                  : out.Anchors[anchor].RelV) = Attr(x, "relativeFrom");
            } else if (anchor >= 0 && local == QLatin1String("posOffset") && !open.isEmpty()) {
                // The posOffset itself is not on the stack yet, so the last entry is its parent:
                // "positionH" gives "H" and "positionV" gives "V".
                posOf = open.last().Local.right(1);
            }
            open << TOpen{local, before};
        } else if (token == QXmlStreamReader::Characters && !posOf.isEmpty() && anchor >= 0) {
            (posOf == QLatin1String("H") ? out.Anchors[anchor].OffH
                                         : out.Anchors[anchor].OffV) = x.text().trimmed().toLongLong();
        } else if (token == QXmlStreamReader::EndElement) {
            if (!open.isEmpty())
                open.removeLast();
            if (local == QLatin1String("posOffset"))
                posOf.clear();
            else if (local == QLatin1String("anchor"))
                anchor = -1;
            else if (local == QLatin1String("r")) {
                for (int a : runAnchors)
                    out.Anchors[a].InsertAt = x.characterOffset();
                runAnchors.clear();
            } else if (local == QLatin1String("tbl") && --tableDepth == 0)
                out.Tables << TSpan{QString(), tableStart, x.characterOffset()};
        }
    }
    return out;
}

// Where the legacy form field Name lies: from the start of the run of its field begin to the
// end of the run of its field end; {-1, -1} when there is none.
std::pair<qsizetype, qsizetype> FieldSpan(const QString& Xml, const QString& Name)
{
    struct TOpenField {
        qsizetype RunStart = -1;
        QString Name;
    };
    // Each begin mark is stacked with the start of its run; the matching end mark takes it off.
    // Once the name fits, the answer waits for that run's end tag, since the span must cover whole
    // runs or removing it would leave unbalanced tags. A field whose first run starts at 100 and
    // whose last run ends at 400 gives {100, 400}.
    TTagReader reader(Xml);
    QList<TOpenField> fields;
    qsizetype runStart = -1, found = -1;
    bool endInRun = false;
    int inFfData = 0;
    TTag tag;
    while (reader.Next(tag)) {
        const QStringView name = LocalOf(tag.QName);
        if (tag.Kind == TTag::End) {
            inFfData -= name == QLatin1String("ffData");
            if (name == QLatin1String("r")) {
                if (endInRun)
                    return {found, tag.To};
                runStart = -1;
            }
            continue;
        }
        if (name == QLatin1String("r") && tag.Kind == TTag::Start) {
            runStart = tag.From;
        } else if (name == QLatin1String("ffData") && tag.Kind == TTag::Start) {
            ++inFfData;
        } else if (name == QLatin1String("name") && inFfData > 0 && !fields.isEmpty()) {
            fields.last().Name = TagAttr(tag, "val");
        } else if (name == QLatin1String("fldChar")) {
            const QString kind = TagAttr(tag, "fldCharType");
            if (kind == QLatin1String("begin")) {
                fields << TOpenField{runStart, QString()};
            } else if (kind == QLatin1String("end") && !fields.isEmpty()) {
                const TOpenField f = fields.takeLast();
                if (f.Name == Name && f.RunStart >= 0) {
                    found = f.RunStart;
                    endInRun = true;
                }
            }
        }
    }
    return {-1, -1};
}

// A cell's properties with left and right padding 0, in the place the schema gives them.
QString ZeroPadding(const QString& Xml, const TSpan* TcPr, const QString& P)
{
    const QString margins = QLatin1Char('<') + P + QStringLiteral("tcMar><") + P + QStringLiteral("left ") + P +
                            QStringLiteral("w=\"0\" ") + P + QStringLiteral("type=\"dxa\"/><") + P +
                            QStringLiteral("right ") + P + QStringLiteral("w=\"0\" ") + P +
                            QStringLiteral("type=\"dxa\"/></") + P + QStringLiteral("tcMar>");
    // "kept" takes the properties that belong ahead of tcMar and "after" the others, each in their
    // order; an old tcMar is dropped. So tcW, tcMar, vAlign comes out as tcW, the new tcMar,
    // vAlign. Without TcPr the result holds the margins alone.
    QString kept, after;
    if (TcPr) {
        static const QStringList kBefore = {
            QStringLiteral("cnfStyle"), QStringLiteral("tcW"),       QStringLiteral("gridSpan"), QStringLiteral("hMerge"),
            QStringLiteral("vMerge"),   QStringLiteral("tcBorders"), QStringLiteral("shd"),      QStringLiteral("noWrap")};
        for (const TSpan& c : Children(Xml, TcPr->Start, TcPr->End)) {
            const QStringView l = LocalOf(c.QName);
            if (l == QLatin1String("tcMar"))
                continue;
            (kBefore.contains(l.toString()) ? kept : after) += SpanText(Xml, &c);
        }
    }
    return QLatin1Char('<') + P + QStringLiteral("tcPr>") + kept + margins + after + QStringLiteral("</") + P +
           QStringLiteral("tcPr>");
}

// Declared ahead because CellRowXml() uses it before its definition.
QString RunOf(const QString& P, const QString& RunProps, const QString& Text);

// One table row in the main text's prefix: cells of the texts, paddings 0.
QString CellRowXml(const QString& P, const QString& Text)
{
    // One cell with one paragraph. Line breaks in Text become breaks inside that paragraph, not
    // further cells.
    return QLatin1Char('<') + P + QStringLiteral("tr><") + P + QStringLiteral("tc>") + ZeroPadding(QString(), nullptr, P) +
           QLatin1Char('<') + P + QStringLiteral("p>") + RunOf(P, QString(), Text) + QStringLiteral("</") + P +
           QStringLiteral("p></") + P + QStringLiteral("tc></") + P + QStringLiteral("tr>");
}

QString RunOf(const QString& P, const QString& RunProps, const QString& Text)
{
    // TextElements() wants the prefix without the colon. For an empty P the length is -1, for
    // which left() returns the whole, here empty, string.
    return QLatin1Char('<') + P + QStringLiteral("r>") + RunProps + TextElements(P.left(P.size() - 1), Text) +
           QStringLiteral("</") + P + QStringLiteral("r>");
}

// The main text's own tables by their tags alone (no parse): a table's rows are edited often.
QList<TSpan> TableSpans(const QString& Xml, const QString& P)
{
    // Two cursors walk over the next opening and the next closing tag, and the nearer one is
    // handled first. The depth rises and falls with them, so a table holding another goes 1, 2, 1,
    // 0 and yields a single span. P has to be the prefix used in Xml, colon included.
    QList<TSpan> out;
    const QString open = QLatin1Char('<') + P + QStringLiteral("tbl"),
                  close = QStringLiteral("</") + P + QStringLiteral("tbl>");
    int depth = 0;
    qsizetype start = 0;
    qsizetype o = Xml.indexOf(open), c = Xml.indexOf(close);
    while (c >= 0) {
        if (o >= 0 && o < c) {
            const QChar next = o + open.size() < Xml.size() ? Xml[o + open.size()] : QChar();
            // Not tblPr, tblGrid and the like.
            if ((next == QLatin1Char('>') || next == QLatin1Char(' ') || next == QLatin1Char('/')) && depth++ == 0)
                start = o;
            o = Xml.indexOf(open, o + 1);
            continue;
        }
        if (depth > 0 && --depth == 0)
            out << TSpan{QString(), start, c + close.size()};
        c = Xml.indexOf(close, c + 1);
    }
    return out;
}

// What a new row of a table takes from its last row: the row's properties, and each cell's
// properties (as they are and with paddings 0) and its first paragraph's and run's properties.
struct TRowShape {
    QString RowProps;
    struct TCell {
        // ZeroProps is worked out once here, so that adding a row later is mere joining of
        // strings.
        QString Props, ZeroProps, ParaProps, RunProps;
    };
    QList<TCell> Cells;
};

TRowShape RowShapeOf(const QString& Xml, const TSpan& Last, const QString& P)
{
    TRowShape shape;
    for (const TSpan& c : Children(Xml, Last.Start, Last.End)) {
        const QStringView l = LocalOf(c.QName);
        if (l == QLatin1String("trPr") || l == QLatin1String("tblPrEx")) {
            shape.RowProps += SpanText(Xml, &c);
            continue;
        }
        if (l != QLatin1String("tc"))
            continue;
        // Kept in a local, as is inP below, because the pointers from FirstChild() lead into these
        // lists. The unnamed list for the run lives just long enough for SpanText() to copy out of
        // it.
        const QList<TSpan> parts = Children(Xml, c.Start, c.End);
        const TSpan* tcPr = FirstChild(parts, "tcPr");
        TRowShape::TCell cell{SpanText(Xml, tcPr), ZeroPadding(Xml, tcPr, P), QString(), QString()};
        if (const TSpan* p = FirstChild(parts, "p")) {
            const QList<TSpan> inP = Children(Xml, p->Start, p->End);
            cell.ParaProps = SpanText(Xml, FirstChild(inP, "pPr"));
            if (const TSpan* r = FirstChild(inP, "r"))
                cell.RunProps = SpanText(Xml, FirstChild(Children(Xml, r->Start, r->End), "rPr"));
        }
        shape.Cells << cell;
    }
    return shape;
}

// A row of that shape holding the pieces in its first cells. Written into one string: a ticket
// adds rows by the dozen.
QString RowOf(const TRowShape& Shape, const QStringList& Pieces, const QString& P)
{
    // The shape of a table without rows has no cells. Such a table gets a row of one cell with the
    // first piece.
    if (Shape.Cells.isEmpty())
        return CellRowXml(P, Pieces.value(0));
    // An estimate for reserve() only; when it is too low the string grows once more and the result
    // is the same.
    qsizetype size = Shape.RowProps.size() + 16 * P.size() + 32;
    for (const TRowShape::TCell& c : Shape.Cells)
        size += c.ZeroProps.size() + c.ParaProps.size() + c.RunProps.size() + 12 * P.size() + 64;
    for (const QString& piece : Pieces)
        size += piece.size() + 8;
    QString row;
    row.reserve(size);
    const auto open = [&row, &P](QLatin1String Tag) {
        row += QLatin1Char('<');
        row += P;
        row += Tag;
    };
    const auto close = [&row, &P](QLatin1String Tag) {
        row += QLatin1String("</");
        row += P;
        row += Tag;
    };
    open(QLatin1String("tr>"));
    row += Shape.RowProps;
    // The shape sets the number of cells, not the pieces. With three cells and two pieces the
    // first two are filled with zero paddings, and the third keeps its own properties and an empty
    // paragraph. Pieces beyond the last cell are not written.
    for (int i = 0; i < Shape.Cells.size(); ++i) {
        const TRowShape::TCell& c = Shape.Cells[i];
        const bool filled = i < Pieces.size();
        open(QLatin1String("tc>"));
        row += filled ? c.ZeroProps : c.Props;
        open(QLatin1String("p>"));
        row += c.ParaProps;
        if (filled) {
            open(QLatin1String("r>"));
            row += c.RunProps;
            AppendTextElements(row, P, Pieces[i]);
            close(QLatin1String("r>"));
        }
        close(QLatin1String("p>"));
        close(QLatin1String("tc>"));
    }
    close(QLatin1String("tr>"));
    return row;
}

QString ImageContentType(const QString& Extension)
{
    // Compares in lower case; the callers of AddMedia() lower the extension before passing it on.
    if (Extension == QLatin1String("jpg") || Extension == QLatin1String("jpeg"))
        return QStringLiteral("image/jpeg");
    if (Extension == QLatin1String("gif") || Extension == QLatin1String("bmp") || Extension == QLatin1String("tiff"))
        return QStringLiteral("image/") + Extension;
    return QStringLiteral("image/png");
}

// Both follow from 914400 units to the inch: 914400 / 72 = 12700 for a point, and 914400 / 96 =
// 9525 for a pixel at 96 to the inch.
constexpr qint64 kEmuPerPoint = 12700, kEmuPerPixel = 9525;

// The direct children of a run of sibling elements (a body's or an element's inner text), by
// their local names and spans; none when the text is no well-formed run of elements.
struct TChild {
    QString Name;
    qsizetype Start = 0, End = 0;
};
QList<TChild> ChildSpans(const QString& Siblings, bool* Ok = nullptr)
{
    // The wrapper gives the siblings the single root a reader asks for, and its three characters
    // are taken off each offset again. An eight character paragraph at the front starts at 3 in
    // the wrapped text and ends at 11, which is reported as 0 to 8.
    QList<TChild> out;
    const QString wrapped = QStringLiteral("<x>") + Siblings + QStringLiteral("</x>");
    QXmlStreamReader x(wrapped);
    x.setNamespaceProcessing(false);
    int depth = 0;
    qsizetype before = 0;
    TChild open;
    while (!x.atEnd()) {
        const auto token = x.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (++depth == 2) {
                const QStringView q = x.qualifiedName();
                open = TChild{q.mid(q.indexOf(QLatin1Char(':')) + 1).toString(), before - 3, -1};
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth-- == 2) {
                open.End = x.characterOffset() - 3;
                out << open;
            }
        }
        before = x.characterOffset();
    }
    // Lets a caller tell a text without elements, an empty list with Ok true, from one that could
    // not be read.
    if (Ok)
        *Ok = !x.hasError();
    return x.hasError() ? QList<TChild>{} : out;
}

// The inner text of an element written whole (empty for one that closes itself).
QString InnerOf(const QString& Element)
{
    // openEnd is 0 when there is no ">" at all. A slash right before the ">" marks an element
    // closed in itself, which has no inner text.
    const qsizetype openEnd = Element.indexOf(QLatin1Char('>')) + 1;
    if (openEnd <= 1 || Element.at(openEnd - 2) == QLatin1Char('/'))
        return QString();
    return Element.mid(openEnd, Element.lastIndexOf(QStringLiteral("</")) - openEnd);
}

// A paragraph of the main text given new text: its properties, bookmarks and the runs holding
// pictures or objects stay; the other runs give way to one run of Text in the first text run's
// look.
QString RewriteParagraph(const QString& P, const QString& Para, const QString& Text)
{
    const qsizetype openEnd = Para.indexOf(QLatin1Char('>')) + 1;
    // A paragraph closed in itself loses its slash, because content and a separate end tag follow
    // now.
    const bool closed = Para.at(openEnd - 2) == QLatin1Char('/');
    const QString head = closed ? Para.left(openEnd - 2) + QLatin1Char('>') : Para.left(openEnd);
    const QString inner = InnerOf(Para);
    QString props, kept, look;
    bool lookTaken = false;
    for (const TChild& c : ChildSpans(inner)) {
        const QString el = inner.mid(c.Start, c.End - c.Start);
        if (c.Name == QLatin1String("pPr")) {
            props = el;
        } else if (c.Name == QLatin1String("bookmarkStart") || c.Name == QLatin1String("bookmarkEnd")) {
            kept += el;
        } else if (c.Name == QLatin1String("r")) {
            const QString runInner = InnerOf(el);
            bool drawn = false, text = false;
            QString runLook;
            for (const TChild& k : ChildSpans(runInner)) {
                if (k.Name == QLatin1String("drawing") || k.Name == QLatin1String("pict") ||
                    k.Name == QLatin1String("object"))
                    drawn = true;
                else if (k.Name == QLatin1String("t"))
                    text = true;
                else if (k.Name == QLatin1String("rPr"))
                    runLook = runInner.mid(k.Start, k.End - k.Start);
            }
            if (drawn)
                kept += el;
            // The flag is needed beside the look: the first text run may have no properties, and
            // that empty look still has to win over those of later runs.
            if (text && !lookTaken) {
                look = runLook;
                lookTaken = true;
            }
        }
    }
    // Properties must be the first child of a paragraph; bookmarks and pictures follow in their
    // old order, the new run last. An empty Text writes no run, which SetBlocks() uses to keep
    // just the pictures of a removed paragraph.
    return head + props + kept + (Text.isEmpty() ? QString() : RunOf(P, look, Text)) + QStringLiteral("</") + P +
           QStringLiteral("p>");
}

// What a block of the main text shows, to tell an edited block from one left as it was.
bool SameBlock(const TWordBlock& A, const TWordBlock& B)
{
    // Compares only the member that belongs to the kind, so a leftover Text in a table block does
    // not matter.
    return A.IsTable == B.IsTable && (A.IsTable ? A.Rows == B.Rows : A.Text == B.Text);
}
}  // namespace

struct TWordDocument::Impl {
    QString FileName;
    // The main part's bytes in here stay as they were read. Edits live in Xml, and SaveAs() puts
    // them in the place of these bytes.
    QList<std::pair<QString, QByteArray>> Entries;  // the package's files, in their order
    QString MainEntry;
    QString Xml;
    // Texts by name that are not in Xml yet. Filled() lays them over a copy, and Flush() makes
    // them part of Xml.
    QHash<QString, QString> Texts;
    // Names of the ranges without repeats, in the order they first appear; BookmarkIndex() counts
    // along this order.
    QStringList Names;

    // The marks and tables of Xml, kept while only inserts that shift them happen.
    mutable std::optional<TStructure> Structure;
    // By table number: the shape its added rows take (the rows added are alike).
    QHash<int, TRowShape> RowShapes;

    // The reference leads into the cache: Insert() shifts the values behind it and Reset()
    // destroys them. Copy what is needed before changing the text.
    const TStructure& Marks() const
    {
        if (!Structure)
            Structure = ScanStructure(Xml);
        return *Structure;
    }

    // The named ranges of Xml, read when it was opened and kept until it changes: a fill reads
    // its document once.
    mutable std::optional<TScan> Scan;
    // Offsets in the result fit the current Xml only, so it must not be held across a change of
    // the text.
    const TScan& Ranges() const
    {
        if (!Scan)
            Scan = ScanRanges(Xml);
        return *Scan;
    }

    QString prefix_;
    bool prefixKnown_ = false;
    // The main text's element prefix with its colon, from its body tag.
    QString Prefix()
    {
        // Asked once for the whole document: edits are written with this same prefix, so Reset()
        // leaves it alone. The captured group holds "w:" for a body tag "w:body" and is empty for
        // a plain "body".
        if (!prefixKnown_) {
            static const QRegularExpression body(QStringLiteral("<([A-Za-z_][A-Za-z0-9_.-]*:)?body[ >]"));
            prefix_ = body.match(Xml).captured(1);
            prefixKnown_ = true;
        }
        return prefix_;
    }

    // To be called after any change of Xml that Insert() cannot follow. RowShapes goes as well,
    // since its keys are table numbers and a table may have come or gone.
    void Reset()
    {
        Scan.reset();
        Structure.reset();
        RowShapes.clear();
    }

    // Text put in at At: what starts there or later moves on.
    void Insert(qsizetype At, const QString& Text)
    {
        // The ranges are dropped but the marks shifted, so rows can be added without another
        // structure scan. With 40 characters put in at 500, a mark at 500 moves to 540, one at 499
        // stays, and so does the -1 of an anchor without a place. RowShapes is kept, so a caller
        // that adds more than rows calls Reset() afterwards.
        Xml.insert(At, Text);
        Scan.reset();
        if (!Structure)
            return;
        const qsizetype n = Text.size();
        const auto move = [At, n](qsizetype& v) {
            if (v >= At)
                v += n;
        };
        for (TSpan& t : Structure->Tables) {
            move(t.Start);
            move(t.End);
        }
        for (qsizetype& v : Structure->BlockBefore)
            move(v);
        for (TAnchor& a : Structure->Anchors)
            move(a.InsertAt);
    }

    // The relationships of the main text.
    QString RelsName() const
    {
        // "word/document.xml" gives "word/_rels/document.xml.rels". For a main part at the top
        // level the slash is -1, and the name starts with "_rels/".
        const qsizetype slash = MainEntry.lastIndexOf(QLatin1Char('/'));
        return MainEntry.left(slash + 1) + QStringLiteral("_rels/") + MainEntry.mid(slash + 1) + QStringLiteral(".rels");
    }

    // The part a relationship of the main text points at; empty when there is none.
    QString RelationTarget(const QString& Id)
    {
        const QByteArray* rels = Entry(RelsName());
        if (!rels)
            return QString();
        QXmlStreamReader x(*rels);
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("Relationship") &&
                x.attributes().value(QStringLiteral("Id")) == Id) {
                QString target = x.attributes().value(QStringLiteral("Target")).toString();
                if (target.startsWith(QLatin1Char('/')))
                    return target.mid(1);
                // A target without a leading slash counts from the main part's folder:
                // "media/a.png" beside "word/document.xml" is "word/media/a.png". cleanPath()
                // resolves "..", because entries are found by their exact names.
                const qsizetype slash = MainEntry.lastIndexOf(QLatin1Char('/'));
                return QDir::cleanPath(MainEntry.left(slash + 1) + target);
            }
        return QString();
    }

    // A picture's part, its relationship from the main text and its content type; the
    // relationship's id.
    QString AddMedia(const QByteArray& Bytes, const QString& Extension)
    {
        // Tries numbers from 1 until no entry has that name, so pictures added earlier or already
        // in the package are not overwritten.
        int n = 1;
        while (Entry(QStringLiteral("word/media/tarnpic%1.%2").arg(n).arg(Extension)))
            ++n;
        const QString media = QStringLiteral("media/tarnpic%1.%2").arg(n).arg(Extension);
        Entries.append({QStringLiteral("word/") + media, Bytes});
        const qsizetype slash = MainEntry.lastIndexOf(QLatin1Char('/'));
        const QString relsName = RelsName();
        // A relationship's target is relative to the main part's folder. Only when that folder is
        // "word" does the short form reach the picture; otherwise the path is given from the
        // package root.
        const QString target = slash >= 0 && MainEntry.left(slash) == QLatin1String("word")
                                   ? media
                                   : QLatin1Char('/') + QStringLiteral("word/") + media;
        // Looked up after the picture was appended, since an append may move the entries and leave
        // older pointers dangling.
        QByteArray* rels = Entry(RelsName());
        if (!rels) {
            // Written with a separate end tag although it is empty, because the relation is
            // inserted ahead of that tag below.
            Entries.append(
                {relsName,
                 QByteArray(
                     R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                     "\n"
                     R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"></Relationships>)")});
            rels = &Entries.last().second;
        }
        int r = n;
        // The closing quote is part of the search, so that rIdTarnPic1 is not found inside
        // rIdTarnPic10.
        while (rels->contains(QStringLiteral("Id=\"rIdTarnPic%1\"").arg(r).toUtf8()))
            ++r;
        const QString relId = QStringLiteral("rIdTarnPic%1").arg(r);
        const QByteArray relation =
            QString::fromLatin1(
                R"(<Relationship Id="%1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="%2"/>)")
                .arg(relId, target)
                .toUtf8();
        const qsizetype end = rels->lastIndexOf("</Relationships>");
        if (end < 0)
            throw KwError(Reason(FileName, relsName + QStringLiteral("无法处理")));
        rels->insert(end, relation);
        if (QByteArray* types = Entry(QStringLiteral("[Content_Types].xml"))) {
            // An extension needs a single content type entry, so a second picture of the same kind
            // adds none.
            if (!types->contains(QStringLiteral("Extension=\"%1\"").arg(Extension).toUtf8())) {
                const qsizetype close = types->lastIndexOf("</Types>");
                if (close >= 0)
                    types->insert(close, QString::fromLatin1(R"(<Default Extension="%1" ContentType="%2"/>)")
                                             .arg(Extension, ImageContentType(Extension))
                                             .toUtf8());
            }
        }
        return relId;
    }

    // Structural changes go into the text at once, so the texts set so far go in first.
    void Flush()
    {
        // Filled() reads the ranges of the old text, so the caches may be dropped only after it.
        // With nothing pending they stay as they are.
        if (!Texts.isEmpty()) {
            Xml = Filled();
            Texts.clear();
            Reset();
        }
    }

    // Null when there is no such part. The pointer holds until the next append to Entries.
    QByteArray* Entry(const QString& Name)
    {
        for (auto& p : Entries)
            if (p.first == Name)
                return &p.second;
        return nullptr;
    }

    QString Filled() const
    {
        // Turns each pending text into edits at offsets of Xml and then writes the result in one
        // pass from front to back. Xml and Texts stay as they are, so it can be called as often as
        // needed, for reading as well as for saving.
        if (Texts.isEmpty())
            return Xml;
        const TScan& scan = Ranges();
        QHash<QString, QList<const TRange*>> byName;
        for (const TRange& r : scan.Ranges)
            if (Texts.contains(r.Name))
                byName[r.Name] << &r;
        QList<TEdit> edits;
        for (auto it = Texts.constBegin(); it != Texts.constEnd(); ++it) {
            const QList<const TRange*> ranges = byName.value(it.key());
            // Asked over all ranges of the name together. A bookmark around a field of the same
            // name holds no text of its own, as the field has it; were each range judged alone,
            // the value would show up twice.
            const bool anyText = std::any_of(ranges.begin(), ranges.end(),
                                             [](const TRange* r) { return !r->Texts.isEmpty(); });
            if (anyText) {
                // The first text element of a range is replaced by the value and the others by
                // nothing. A range split over three text elements keeps its three runs, with the
                // value in the first one's look.
                for (const TRange* r : ranges) {
                    const QString p = r->Prefix.isEmpty() ? QString() : r->Prefix + QLatin1Char(':');
                    for (int i = 0; i < r->Texts.size(); ++i)
                        edits << TEdit{r->Texts[i].first, r->Texts[i].second, i == 0 ? &it.value() : nullptr, p};
                }
                continue;
            }
            for (const TRange* r : ranges) {
                if (r->InsertAt < 0)
                    continue;
                // Directly in a body or a cell a run needs a paragraph around it; inside a
                // paragraph the run is enough. Under other parents the range is passed over and
                // the next one of that name is tried.
                const bool paragraph = r->Parent == QLatin1String("body") || r->Parent == QLatin1String("tc");
                if (!paragraph && r->Parent != QLatin1String("p") && !r->Field)
                    continue;
                const QString p = r->Prefix.isEmpty() ? QString() : r->Prefix + QLatin1Char(':');
                edits << TEdit{r->InsertAt, r->InsertAt, &it.value(), p, true, paragraph};
                // One place is enough: going on would write the value once for every empty range
                // of the name.
                break;
            }
        }
        // The edits do not overlap: the text is written once, in order.
        std::sort(edits.begin(), edits.end(), [](const TEdit& a, const TEdit& b) { return a.From < b.From; });
        // Only for reserve(): escaped characters can make the result longer than this.
        qsizetype size = Xml.size();
        for (const TEdit& e : edits)
            size += (e.Text ? e.Text->size() + 64 + 8 * e.P.size() : 0) - (e.To - e.From);
        QString out;
        out.reserve(size);
        qsizetype at = 0;
        const auto tag = [&out](const char* Open, const QString& P, const char* Local) {
            out += QLatin1String(Open);
            out += P;
            out += QLatin1String(Local);
        };
        for (const TEdit& e : edits) {
            // Copies the untouched text up to the edit and resumes behind it. For an insert From
            // equals To, so nothing is left out.
            out += QStringView(Xml).mid(at, e.From - at);
            at = e.To;
            if (!e.Text)
                continue;
            if (e.InParagraph)
                tag("<", e.P, "p>");
            if (e.InRun)
                tag("<", e.P, "r>");
            AppendTextElements(out, e.P, *e.Text);
            if (e.InRun)
                tag("</", e.P, "r>");
            if (e.InParagraph)
                tag("</", e.P, "p>");
        }
        out += QStringView(Xml).mid(at);
        return out;
    }
};

TWordDocument::TWordDocument() : d_(std::make_unique<Impl>()) { }

TWordDocument::~TWordDocument() = default;

void TWordDocument::Open(const QString& FileName)
{
    // The former document is let go before the new one is read, so it is gone even if opening
    // fails.
    d_ = std::make_unique<Impl>();
    d_->FileName = FileName;
    if (!QFileInfo::exists(FileName))
        throw KwError(Reason(FileName, QStringLiteral("文件不存在")));
    unzFile zip = unzOpen64(QFile::encodeName(FileName).constData());
    if (!zip)
        throw KwError(Reason(FileName, QStringLiteral("不是DOCX文档")));
    // Closes the archive on every way out, the throws inside the loop included.
    struct TClose {
        unzFile z;
        ~TClose() { unzClose(z); }
    } close{zip};
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        char name[1024];
        unz_file_info64 info{};
        // The stated size is tested before the part is opened, so an oversized one is refused
        // without unpacking it.
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
            qint64(info.uncompressed_size) > kMaxEntryBytes || unzOpenCurrentFile(zip) != UNZ_OK)
            throw KwError(Reason(FileName, QStringLiteral("无法读取其中的部件")));
        QByteArray bytes;
        bytes.reserve(qsizetype(info.uncompressed_size));
        char buffer[64 * 1024];
        int got = 0;
        while ((got = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0 && bytes.size() + got <= kMaxEntryBytes)
            bytes.append(buffer, got);
        // The result of closing counts: minizip reports a wrong checksum there once a part has
        // been read to its end.
        if (unzCloseCurrentFile(zip) != UNZ_OK || got < 0)
            throw KwError(Reason(FileName, QStringLiteral("无法读取") + QString::fromUtf8(name)));
        d_->Entries.append({QString::fromUtf8(name), bytes});
    }
    // The main part is the one the package relationships name.
    d_->MainEntry = QStringLiteral("word/document.xml");
    // Without package relationships, or without a matching one among them, the usual name set
    // above stays in force.
    if (const QByteArray* rels = d_->Entry(QStringLiteral("_rels/.rels"))) {
        // Held in a named string because the reader and its tags are views into it.
        const QString text = QString::fromUtf8(*rels);
        TTagReader x(text);
        TTag tag;
        while (x.Next(tag)) {
            if (tag.Kind != TTag::End && LocalOf(tag.QName) == QLatin1String("Relationship") &&
                TagAttr(tag, "Type").endsWith(QLatin1String("/officeDocument"))) {
                QString target = TagAttr(tag, "Target");
                // A target may be written from the package root, but entry names carry no leading
                // slash.
                while (target.startsWith(QLatin1Char('/')))
                    target.remove(0, 1);
                d_->MainEntry = target;
                break;
            }
        }
    }
    const QByteArray* main = d_->Entry(d_->MainEntry);
    if (!main)
        throw KwError(Reason(FileName, QStringLiteral("缺少正文部件") + d_->MainEntry));
    d_->Xml = QString::fromUtf8(*main);
    // This scan is also the check that the main text is well formed: its error refuses the file
    // before any edit can work on broken offsets.
    const TScan& scan = d_->Ranges();
    if (!scan.Error.isEmpty())
        throw KwError(Reason(FileName, d_->MainEntry + QLatin1Char(':') + scan.Error));
    for (const TRange& r : scan.Ranges)
        if (!r.Name.isEmpty() && !d_->Names.contains(r.Name))
            d_->Names << r.Name;
}

QStringList TWordDocument::Bookmarks() const
{
    return d_->Names;
}

bool TWordDocument::HasBookmark(const QString& Name) const
{
    return d_->Names.contains(Name);
}

bool TWordDocument::SetText(const QString& Name, const QString& Text)
{
    if (!HasBookmark(Name))
        return false;
    // Only remembered here. A second text for the same name replaces the first, and Filled() finds
    // the places.
    d_->Texts.insert(Name, Text);
    return true;
}

int TWordDocument::BookmarkIndex(const QString& Name) const
{
    // Counts from 1 and leaves out names that begin with an underscore, which Word treats as
    // hidden. With _Toc1, Customer and Date, the index of Date is 2. An unknown name gives 0, and
    // so does a hidden one.
    int position = 0;
    for (const QString& n : d_->Names) {
        if (n.startsWith(QLatin1Char('_')))
            continue;
        ++position;
        if (n == Name)
            return position;
    }
    return 0;
}

QStringList TWordDocument::Shapes() const
{
    QStringList out;
    for (const TAnchor& a : d_->Marks().Anchors)
        out << a.Name;
    return out;
}

int TWordDocument::TableCount() const
{
    // Outermost tables only; one inside a cell is not counted. AddTableRow() numbers tables the
    // same way, so 1 up to this count are its valid numbers.
    return int(TableSpans(d_->Xml, d_->Prefix()).size());
}

bool TWordDocument::AddTableRow(int Table, const QStringList& Pieces)
{
    // The texts are put in by name when saving: rows go in around them.
    const QString p = d_->Prefix();
    const QList<TSpan> tables = TableSpans(d_->Xml, p);
    if (Table < 1 || Table > tables.size())
        return false;
    const TSpan table = tables[Table - 1];
    // The table's own last row ends with the last row end tag before the table's end.
    const QString rowEnd = QStringLiteral("</") + p + QStringLiteral("tr>");
    const qsizetype lastEnd = d_->Xml.lastIndexOf(rowEnd, table.End - 1);
    const bool hasRow = lastEnd > table.Start;
    auto shape = d_->RowShapes.find(Table);
    // The shape is read once per table, from the row that was last at that time, and then reused.
    // Pending texts need no flush: they are kept by name, and Insert() drops the old ranges.
    if (shape == d_->RowShapes.end()) {
        TRowShape made;
        if (hasRow) {
            const QList<TSpan> parts = Children(d_->Xml, table.Start, table.End);
            const TSpan* last = nullptr;
            for (const TSpan& c : parts)
                if (LocalOf(c.QName) == QLatin1String("tr"))
                    last = &c;
            if (last)
                made = RowShapeOf(d_->Xml, *last, p);
        }
        shape = d_->RowShapes.insert(Table, made);
    }
    // A table without rows takes the row before its end tag.
    const qsizetype at = hasRow ? lastEnd + rowEnd.size() : d_->Xml.lastIndexOf(QLatin1String("</"), table.End - 1);
    d_->Insert(at, RowOf(*shape, Pieces, p));
    return true;
}

bool TWordDocument::SetCellRows(const QString& Name, const QStringList& Pieces)
{
    if (!HasBookmark(Name))
        return false;
    // No piece or a single one needs no table. With none, value(0) is an empty string and the
    // bookmark's text is cleared.
    if (Pieces.size() <= 1)
        return SetText(Name, Pieces.value(0));
    const TStructure& s = d_->Marks();
    // The marks know bookmarks only. A name that comes from a form field alone passes the test
    // above and ends here with false.
    const auto it = s.BlockBefore.constFind(Name);
    if (it == s.BlockBefore.constEnd())
        return false;
    // Copied, like the prefix, because Insert() shifts the marks behind the reference.
    const qsizetype at = *it;
    const QString p = s.Prefix;
    // Widths of type "pct" count in fiftieths of a percent, so 5000 is the full width. The table
    // goes ahead of the bookmark's paragraph, so inside a cell there is still a paragraph at the
    // end, as the format demands.
    QString table = QLatin1Char('<') + p + QStringLiteral("tbl><") + p + QStringLiteral("tblPr><") + p +
                    QStringLiteral("tblW ") + p + QStringLiteral("w=\"5000\" ") + p + QStringLiteral("type=\"pct\"/></") +
                    p + QStringLiteral("tblPr><") + p + QStringLiteral("tblGrid><") + p + QStringLiteral("gridCol ") + p +
                    QStringLiteral("w=\"2000\"/></") + p + QStringLiteral("tblGrid>");
    for (const QString& piece : Pieces)
        table += CellRowXml(p, piece);
    table += QStringLiteral("</") + p + QStringLiteral("tbl>");
    // A new table of the main text renumbers those after it.
    d_->Insert(at, table);
    d_->Reset();
    // The pieces stand in the new table now, so the bookmark itself is emptied at the next fill.
    // Entered directly, replacing any text set for it earlier.
    d_->Texts.insert(Name, QString());
    return true;
}

bool TWordDocument::InsertBeforeField(const QString& Name, const QString& Text)
{
    // The pending texts go in first, because the offset found next must fit the text that is
    // changed.
    d_->Flush();
    const auto [from, to] = FieldSpan(d_->Xml, Name);
    if (from < 0)
        return false;
    const QString p = d_->Prefix();
    // The span starts at the run of the field's begin mark, so the new run becomes its left
    // neighbour in the same parent. chopped() takes the colon off, and nothing from an empty
    // prefix.
    d_->Insert(from, QLatin1Char('<') + p + QStringLiteral("r>") + TextElements(p.chopped(p.isEmpty() ? 0 : 1), Text) +
                         QStringLiteral("</") + p + QStringLiteral("r>"));
    d_->Reset();
    return true;
}

bool TWordDocument::DeleteField(const QString& Name)
{
    d_->Flush();
    const auto [from, to] = FieldSpan(d_->Xml, Name);
    if (from < 0)
        return false;
    // The span covers whole runs from begin to end mark, so the tags around it still match.
    d_->Xml.remove(from, to - from);
    d_->Reset();
    // A bookmark of that name may still be there; the form field's name goes when none is.
    d_->Names.clear();
    // Reads the ranges again, which works only after the Reset() above; the old scan would still
    // list the field.
    for (const TRange& r : d_->Ranges().Ranges)
        if (!r.Name.isEmpty() && !d_->Names.contains(r.Name))
            d_->Names << r.Name;
    return true;
}

bool TWordDocument::AddPictureAtShape(const QString& Shape, const QString& ImageFile)
{
    // A copy, because shape points into it while Insert() and Reset() below change and drop the
    // cached marks.
    const TStructure s = d_->Marks();
    const TAnchor* shape = nullptr;
    for (const TAnchor& a : s.Anchors)
        if (a.Name == Shape && a.InsertAt >= 0) {
            shape = &a;
            break;
        }
    if (!shape)
        return false;
    QImageReader reader(ImageFile);
    // Only the dimensions are taken from the decoder. The file goes into the package byte for
    // byte, so it is opened a second time as plain data.
    const QSize size = reader.size();
    QFile image(ImageFile);
    if (!size.isValid() || !image.open(QIODevice::ReadOnly))
        throw KwError(Reason(ImageFile, QStringLiteral("不是可读的图片")));
    const QByteArray bytes = image.readAll();
    QString extension = QFileInfo(ImageFile).suffix().toLower();
    if (extension.isEmpty())
        extension = QStringLiteral("png");

    // Touches the package's parts but not the main text, so the shape's offset still holds
    // afterwards.
    const QString relId = d_->AddMedia(bytes, extension);

    // An image of 200 by 100 pixels becomes 1905000 by 952500 units.
    const qint64 cx = qint64(size.width()) * kEmuPerPixel, cy = qint64(size.height()) * kEmuPerPixel;
    const int id = s.MaxDrawingId + 1;
    // Each arg() fills the lowest number left, in every place it occurs, so the calls must follow
    // the numbering: %2, for one, sets both the stacking height and the drawing's id. The
    // namespaces are declared on the spot, so the main text need not know them. The picture lies
    // one point left of and above the shape: an offset of 100000 becomes 87300.
    const QString drawing =
        QString::fromLatin1(
            R"(<%1r><%1drawing><wp:anchor xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" )"
            R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" )"
            R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"
            R"(xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture" distT="0" distB="0" distL="0" )"
            R"(distR="0" simplePos="0" relativeHeight="%2" behindDoc="0" locked="0" layoutInCell="1" )"
            R"(allowOverlap="1"><wp:simplePos x="0" y="0"/><wp:positionH relativeFrom="%3"><wp:posOffset>%4)"
            R"(</wp:posOffset></wp:positionH><wp:positionV relativeFrom="%5"><wp:posOffset>%6</wp:posOffset>)"
            R"(</wp:positionV><wp:extent cx="%7" cy="%8"/><wp:effectExtent l="0" t="0" r="0" b="0"/><wp:wrapNone/>)"
            R"(<wp:docPr id="%2" name="%9"/><wp:cNvGraphicFramePr/><a:graphic><a:graphicData )"
            R"(uri="http://schemas.openxmlformats.org/drawingml/2006/picture"><pic:pic><pic:nvPicPr><pic:cNvPr id="0" )"
            R"(name="%9"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed="%10"/><a:stretch><a:fillRect/>)"
            R"(</a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="%7" cy="%8"/></a:xfrm>)"
            R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic>)"
            R"(</wp:anchor></%1drawing></%1r>)")
            .arg(s.Prefix)
            .arg(id)
            .arg(shape->RelH.isEmpty() ? QStringLiteral("column") : shape->RelH)
            .arg(shape->OffH - kEmuPerPoint)
            .arg(shape->RelV.isEmpty() ? QStringLiteral("paragraph") : shape->RelV)
            .arg(shape->OffV - kEmuPerPoint)
            .arg(cx)
            .arg(cy)
            .arg(QFileInfo(ImageFile).fileName().toHtmlEscaped())
            .arg(relId);
    d_->Insert(shape->InsertAt, drawing);
    // The text holds one more anchor and a higher drawing id now, which shifting the marks cannot
    // express; the next picture needs a new scan.
    d_->Reset();
    return true;
}

void TWordDocument::SetBlocks(const QList<TWordBlock>& Blocks)
{
    // Makes Xml the very text that Blocks() shows, so that blocks and offsets below belong
    // together.
    d_->Flush();
    const QString p = d_->Marks().Prefix;
    const qsizetype open = d_->Xml.indexOf(QLatin1Char('<') + p + QStringLiteral("body"));
    // Becomes 0 when the body tag is never closed, which the test below refuses along with -1.
    const qsizetype bodyStart = open < 0 ? -1 : d_->Xml.indexOf(QLatin1Char('>'), open) + 1;
    const qsizetype bodyEnd = d_->Xml.lastIndexOf(QStringLiteral("</") + p + QStringLiteral("body>"));
    if (bodyStart <= 0 || bodyEnd < bodyStart)
        throw KwError(Reason(d_->FileName, QStringLiteral("缺少正文")));
    // The page settings have to stay last in the body, so they are cut out here and put back
    // behind the new content.
    const qsizetype sect = d_->Xml.lastIndexOf(QLatin1Char('<') + p + QStringLiteral("sectPr"), bodyEnd);
    const QString keep = sect >= bodyStart ? d_->Xml.mid(sect, bodyEnd - sect) : QString();
    const auto paragraph = [&p](const QString& Text) {
        return QLatin1Char('<') + p + QStringLiteral("p>") + RunOf(p, QString(), Text) + QStringLiteral("</") + p +
               QStringLiteral("p>");
    };
    // Writes a block from nothing, with no look of its own; for blocks that have no former element
    // to build on. An empty row list still gives a table with its properties.
    const auto written = [&](const TWordBlock& b) {
        if (!b.IsTable)
            return paragraph(b.Text);
        QString t = QLatin1Char('<') + p + QStringLiteral("tbl><") + p + QStringLiteral("tblPr><") + p +
                    QStringLiteral("tblW ") + p + QStringLiteral("w=\"5000\" ") + p + QStringLiteral("type=\"pct\"/></") +
                    p + QStringLiteral("tblPr>");
        for (const QStringList& row : b.Rows) {
            t += QLatin1Char('<') + p + QStringLiteral("tr>");
            for (const QString& cell : row)
                t += QLatin1Char('<') + p + QStringLiteral("tc>") + paragraph(cell) + QStringLiteral("</") + p +
                     QStringLiteral("tc>");
            t += QStringLiteral("</") + p + QStringLiteral("tr>");
        }
        // A table is not the last thing of a body.
        return t + QStringLiteral("</") + p + QStringLiteral("tbl>") + paragraph(QString());
    };

    // The body's own paragraphs and tables, each with the block it shows; the edit is laid over
    // them so that what the user left as it was keeps its bytes, pictures and look.
    const qsizetype contentEnd = sect >= bodyStart ? sect : bodyEnd;
    const QString content = d_->Xml.mid(bodyStart, contentEnd - bodyStart);
    bool wellFormed = false;
    const QList<TChild> children = ChildSpans(content, &wellFormed);
    QList<int> shown;  // indexes into children of the elements that are blocks
    for (int i = 0; i < children.size(); ++i)
        if (children[i].Name == QLatin1String("p") || children[i].Name == QLatin1String("tbl"))
            shown << i;
    // Written with this-> because the parameter hides the method. Where the counts agree,
    // before[i] is the block shown by children[shown[i]].
    const QList<TWordBlock> before = this->Blocks();
    QString body;
    if (!wellFormed || before.size() != shown.size()) {
        // Paragraphs inside drawings and the like: no block for block match, the text is written anew.
        for (const TWordBlock& b : Blocks)
            body += written(b);
    } else {
        // The longest run of blocks left as they were, in order.
        const qsizetype n = before.size(), m = Blocks.size();
        // lcs[i][j] is the length of the longest common run of before from i and Blocks from j;
        // the extra row and column are the zeros it starts from. For A, B, C changed to A, X, C,
        // lcs[0][0] is 2: A and C stay. Time and memory grow with the product of both counts.
        std::vector<std::vector<int>> lcs(std::size_t(n + 1), std::vector<int>(std::size_t(m + 1), 0));
        for (qsizetype i = n - 1; i >= 0; --i)
            for (qsizetype j = m - 1; j >= 0; --j)
                lcs[i][j] = SameBlock(before[i], Blocks[j]) ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
        const auto element = [&](qsizetype Block) {
            const TChild& c = children[shown[Block]];
            return content.mid(c.Start, c.End - c.Start);
        };
        // Whatever stands between two blocks (bookmarks, section breaks of the body) stays.
        const auto between = [&](qsizetype Block) {
            // Runs from the end of the block before, or from the content's start for the first
            // one. Each old block contributes its stretch exactly once, whether the block is kept,
            // replaced or removed.
            const qsizetype from = Block == 0 ? 0 : children[shown[Block - 1]].End;
            return content.mid(from, children[shown[Block]].Start - from);
        };
        // Replaced blocks: a paragraph edited into a paragraph keeps its look and pictures; a
        // removed paragraph leaves its pictures behind.
        QList<qsizetype> gone, added;
        // Writes out the changes gathered between two kept blocks. Old and new ones are paired in
        // order; surplus old blocks then vanish except for pictures, and surplus new ones are
        // written plain. With two gone and three added, two are replaced and the third is new.
        const auto settle = [&] {
            qsizetype k = 0;
            for (; k < gone.size() && k < added.size(); ++k) {
                const TWordBlock& was = before[gone[k]];
                const TWordBlock& now = Blocks[added[k]];
                body += between(gone[k]);
                body += !was.IsTable && !now.IsTable ? RewriteParagraph(p, element(gone[k]), now.Text) : written(now);
            }
            for (qsizetype g = k; g < gone.size(); ++g) {
                body += between(gone[g]);
                const QString el = element(gone[g]);
                // A paragraph with a picture is rewritten with an empty text, so the picture
                // survives while its words go. Removed tables leave nothing behind.
                if (!before[gone[g]].IsTable && (el.contains(QLatin1Char('<') + p + QStringLiteral("drawing")) ||
                                                 el.contains(QLatin1Char('<') + p + QStringLiteral("pict"))))
                    body += RewriteParagraph(p, el, QString());
            }
            for (qsizetype a = k; a < added.size(); ++a)
                body += written(Blocks[added[a]]);
            gone.clear();
            added.clear();
        };
        qsizetype i = 0, j = 0;
        while (i < n || j < m) {
            // Going from A, B, C to A, X, C: A is kept, X is added on the tie, then B is gone, and
            // reaching C calls settle(), which pairs B with X and rewrites that paragraph.
            if (i < n && j < m && SameBlock(before[i], Blocks[j]) && lcs[i][j] == lcs[i + 1][j + 1] + 1) {
                settle();
                body += between(i) + element(i);
                ++i;
                ++j;
            } else if (j < m && (i == n || lcs[i][j + 1] >= lcs[i + 1][j])) {
                added << j++;
            } else {
                gone << i++;
            }
        }
        // Changes behind the last kept block have not been written yet.
        settle();
        // What follows the last block before the page settings.
        body += shown.isEmpty() ? content : content.mid(children[shown.last()].End);
    }
    // All offsets here belong to the old text, so the new one is put together in a single
    // expression.
    d_->Xml = d_->Xml.left(bodyStart) + body + keep + d_->Xml.mid(bodyEnd);
    d_->Reset();
}

void TWordDocument::AppendDocument(const TWordDocument& Other)
{
    d_->Flush();
    const QString p = d_->Prefix();
    // The other's body is joined in as plain text; a different prefix would not be declared in
    // this document.
    if (Other.d_->Prefix() != p)
        throw KwError(Reason(Other.d_->FileName, QStringLiteral("正文前缀不同，无法合并")));
    // The other's body without its page settings.
    const auto bodyOf = [&p](const QString& Xml, const QString& File, qsizetype& Start, qsizetype& Sect) {
        const qsizetype open = Xml.indexOf(QLatin1Char('<') + p + QStringLiteral("body"));
        Start = open < 0 ? -1 : Xml.indexOf(QLatin1Char('>'), open) + 1;
        const qsizetype end = Xml.lastIndexOf(QStringLiteral("</") + p + QStringLiteral("body>"));
        if (Start <= 0 || end < Start)
            throw KwError(Reason(File, QStringLiteral("缺少正文")));
        const qsizetype sect = Xml.lastIndexOf(QLatin1Char('<') + p + QStringLiteral("sectPr"), end);
        // Without page settings the end of the body takes their place, so the caller can use Sect
        // as the end of the content either way.
        Sect = sect >= Start ? sect : end;
    };
    // Filled() rather than Flush(): the other document's pending texts come along, but it stays
    // unchanged itself.
    const QString other = Other.d_->Filled();
    qsizetype otherStart = 0, otherSect = 0, start = 0, sect = 0;
    bodyOf(other, Other.d_->FileName, otherStart, otherSect);
    QString part = other.mid(otherStart, otherSect - otherStart);
    // Its pictures come along under relationships of this document.
    static const QRegularExpression embed(QStringLiteral("r:embed=\"([^\"]+)\""));
    // From the other's relationship id to the new one here. A picture used several times is thus
    // added once.
    QHash<QString, QString> moved;
    for (auto it = embed.globalMatch(part); it.hasNext();) {
        const QString id = it.next().captured(1);
        if (moved.contains(id))
            continue;
        const QString target = Other.d_->RelationTarget(id);
        const QByteArray* bytes = target.isEmpty() ? nullptr : Other.d_->Entry(target);
        if (!bytes)
            throw KwError(Reason(Other.d_->FileName, QStringLiteral("缺少图片") + id));
        moved.insert(id, d_->AddMedia(*bytes, QFileInfo(target).suffix().toLower()));
    }
    for (auto it = moved.constBegin(); it != moved.constEnd(); ++it)
        part.replace(QStringLiteral("r:embed=\"%1\"").arg(it.key()), QStringLiteral("r:embed=\"%1\"").arg(it.value()));
    // Bookmark ids stay unique in the joined text.
    static const QRegularExpression bookmarkId(QStringLiteral("(bookmark(?:Start|End)\\b[^>]*\\bid=\")(\\d+)\""));
    int highest = 0;
    for (auto it = bookmarkId.globalMatch(d_->Xml); it.hasNext();)
        highest = std::max(highest, it.next().captured(2).toInt());
    QString renumbered;
    qsizetype last = 0;
    for (auto it = bookmarkId.globalMatch(part); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        renumbered += QStringView(part).mid(last, m.capturedStart(2) - last);
        // Every id moves by the same amount, so a bookmark's start and end stay a pair. With 7 as
        // the highest id here, the other's 0 becomes 8 and its 3 becomes 11.
        renumbered += QString::number(highest + 1 + m.captured(2).toInt());
        last = m.capturedEnd(2);
    }
    renumbered += QStringView(part).mid(last);
    // Looked up in this document just before the insert. sect lies ahead of its own page settings,
    // which therefore stay last and apply to the joined pages.
    bodyOf(d_->Xml, d_->FileName, start, sect);
    // A paragraph holding only a page break, so that the added text starts on a new page.
    const QString pageBreak = QLatin1Char('<') + p + QStringLiteral("p><") + p + QStringLiteral("r><") + p +
                              QStringLiteral("br ") + p + QStringLiteral("type=\"page\"/></") + p + QStringLiteral("r></") +
                              p + QStringLiteral("p>");
    d_->Xml.insert(sect, pageBreak + renumbered);
    d_->Reset();
    // Names are added behind the existing ones, so the indexes given by BookmarkIndex() so far
    // stay valid.
    for (const QString& n : Other.d_->Names)
        if (!d_->Names.contains(n))
            d_->Names << n;
}

void TWordDocument::SaveAs(const QString& FileName)
{
    if (d_->Entries.isEmpty())
        throw KwError(Reason(FileName, QStringLiteral("没有打开的文档")));
    // Worked out before any file is touched. The pending texts are not cleared, so the document
    // can be edited further and saved again.
    const QByteArray filled = d_->Filled().toUtf8();
    // Written beside the target, so that the rename at the end stays within one directory. A
    // leftover from an earlier attempt is removed first.
    const QString temp = FileName + QStringLiteral(".part");
    QFile::remove(temp);
    zipFile zip = zipOpen64(QFile::encodeName(temp).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        throw KwError(Reason(FileName, QStringLiteral("无法创建文件")));
    zip_fileinfo info{};
    const QDateTime now = QDateTime::currentDateTime();
    info.tmz_date.tm_year = uInt(now.date().year());
    // minizip counts months from 0, QDate from 1: March is 3 there and 2 here.
    info.tmz_date.tm_mon = uInt(now.date().month() - 1);
    info.tmz_date.tm_mday = uInt(now.date().day());
    info.tmz_date.tm_hour = uInt(now.time().hour());
    info.tmz_date.tm_min = uInt(now.time().minute());
    info.tmz_date.tm_sec = uInt(now.time().second());
    bool ok = true;
    for (const auto& [name, bytes] : d_->Entries) {
        QByteArray data = name == d_->MainEntry ? filled : bytes;
        // A template saved is a document.
        if (name == QLatin1String("[Content_Types].xml"))
            data.replace("wordprocessingml.template.main+xml", "wordprocessingml.document.main+xml");
        ok = ok && zipOpenNewFileInZip64(zip, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                         Z_DEFAULT_COMPRESSION, data.size() > 0xffffffffLL) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, data.constData(), unsigned(data.size())) == ZIP_OK;
        // The call stands left of the && so that it runs even after a failure; the same goes for
        // zipClose() below. Otherwise the archive would stay open and the partial file could not
        // be tidied up.
        ok = zipCloseFileInZip(zip) == ZIP_OK && ok;
    }
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    if (!ok) {
        QFile::remove(temp);
        throw KwError(Reason(FileName, QStringLiteral("写入失败")));
    }
    // rename() replaces the old file in one step: there is never a moment without one.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(FileName).constData()) != 0) {
        QFile::remove(temp);
        throw KwError(Reason(FileName, QStringLiteral("无法替换原文件")));
    }
}

QList<TWordBlock> TWordDocument::Blocks() const
{
    QList<TWordBlock> out;
    // Reads the filled text, so pending texts show up in the blocks.
    QXmlStreamReader x(d_->Filled());
    int tableDepth = 0;
    QString paragraph, cell;
    // cellHasParagraph tells a cell without a paragraph so far from one whose first paragraph was
    // empty: an empty paragraph followed by "b" must give a line break and "b", not just "b".
    bool inText = false, cellHasParagraph = false;
    QStringList row;
    TWordBlock table;
    table.IsTable = true;
    while (!x.atEnd()) {
        const auto token = x.readNext();
        const QStringView name = x.name();
        if (token == QXmlStreamReader::StartElement) {
            // Rows and cells count at depth 1 only. Paragraphs of a table inside a cell therefore
            // run into the text of the outer cell.
            if (name == QLatin1String("tbl")) {
                if (++tableDepth == 1)
                    table.Rows.clear();
            } else if (name == QLatin1String("tr") && tableDepth == 1) {
                row.clear();
            } else if (name == QLatin1String("tc") && tableDepth == 1) {
                cell.clear();
                cellHasParagraph = false;
            } else if (name == QLatin1String("p")) {
                paragraph.clear();
            } else if (name == QLatin1String("t")) {
                inText = true;
            } else if (name == QLatin1String("br") || name == QLatin1String("cr")) {
                // The counterpart of AppendTextElements(), which writes a line feed as a break: a
                // text with line breaks reads back the same, and SameBlock() depends on that.
                paragraph += QLatin1Char('\n');
            } else if (name == QLatin1String("tab")) {
                paragraph += QLatin1Char('\t');
            }
        } else if (token == QXmlStreamReader::Characters && inText) {
            // Added piece by piece, as a paragraph's text is usually spread over several runs.
            // Blanks between elements are left out because inText is false there.
            paragraph += x.text();
        } else if (token == QXmlStreamReader::EndElement) {
            if (name == QLatin1String("t")) {
                inText = false;
            } else if (name == QLatin1String("p")) {
                // Outside tables each paragraph is a block of its own; inside one it adds a line
                // to the current cell.
                if (tableDepth == 0) {
                    TWordBlock b;
                    b.Text = paragraph;
                    out << b;
                } else {
                    if (cellHasParagraph)
                        cell += QLatin1Char('\n');
                    cell += paragraph;
                    cellHasParagraph = true;
                }
                paragraph.clear();
            } else if (name == QLatin1String("tc") && tableDepth == 1) {
                row << cell;
            } else if (name == QLatin1String("tr") && tableDepth == 1) {
                table.Rows << row;
            } else if (name == QLatin1String("tbl")) {
                if (--tableDepth == 0)
                    out << table;
            }
        }
    }
    return out;
}

QString TWordDocument::MainXml() const
{
    // With the pending texts in place, so it can differ from the entry stored for the main part.
    return d_->Filled();
}

QByteArray TWordDocument::RelatedPart(const QString& RelationId) const
{
    // Empty for an unknown relationship and for one whose target is not in the package; an empty
    // part cannot be told from these.
    const QString target = d_->RelationTarget(RelationId);
    const QByteArray* bytes = target.isEmpty() ? nullptr : d_->Entry(target);
    return bytes ? *bytes : QByteArray();
}

QByteArray TWordDocument::PackageEntry(const QString& Name) const
{
    // For the main part these are the bytes read at opening, without the edits; MainXml() gives
    // the current text.
    const QByteArray* bytes = d_->Entry(Name);
    return bytes ? *bytes : QByteArray();
}
