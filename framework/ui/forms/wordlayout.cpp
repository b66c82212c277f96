/*
 * Turns the main text of a word-processor document into a QTextDocument and returns the page size
 * and margins found on the way. One forward-only XML reader is shared by the methods of the layout
 * class: each is entered at an element's start tag and must leave the reader at that element's end
 * tag, or its caller loses its place. Styles are read first, so that each paragraph and run can be
 * built up from defaults, named style and own properties, later layers winning. A cursor and a
 * "fresh" flag travel together through body, paragraphs, tables and cells; the flag says that the
 * cursor stands in an empty block still to be filled. Lengths in the text come out in pixels of 96
 * an inch, the page setup in points.
 */
#include "framework/ui/forms/wordlayout.h"

#include "framework/ui/forms/worddocument.h"

#include <QBrush>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QRegularExpression>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>

QPageLayout TWordPageSetup::Layout() const
{
    // A landscape section names its width first: the page stays the paper turned.
    const bool landscape = Size.width() > Size.height();
    // QPageLayout wants the upright paper plus an orientation, so 842 x 595 is handed over as 595
    // x 842 turned to landscape. ExactMatch keeps the document's own size rather than snapping to
    // a near standard one.
    const QSizeF paper = landscape ? Size.transposed() : Size;
    return QPageLayout(QPageSize(paper, QPageSize::Point, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, Margins, QPageLayout::Point);
}

namespace {

// The text document measures in pixels of 96 an inch, the document in points and twentieths.
constexpr double kPxPerPt = 96.0 / 72.0;
// DrawingML counts 914400 units to the inch; 914400 / 9525 = 96 pixels.
constexpr double kEmuPerPx = 9525.0;
// Run text hidden by the document ("vanish").
constexpr int kHiddenRun = QTextFormat::UserProperty + 1;

// A twip is a twentieth of a point: 1440 / 20 = 72 pt, which is 96 px.
double TwipsToPx(double Twips)
{
    return Twips / 20.0 * kPxPerPt;
}

// Matches the local name and ignores the namespace prefix, so "val" finds "w:val" and "embed"
// finds "r:embed". A missing attribute and an empty one look the same to the caller: both give an
// empty string.
QString Attr(const QXmlStreamReader& X, QLatin1String Local)
{
    for (const QXmlStreamAttribute& a : X.attributes())
        if (a.name() == Local)
            return a.value().toString();
    return QString();
}

QString Val(const QXmlStreamReader& X)
{
    return Attr(X, QLatin1String("val"));
}

// Default stands in for a missing attribute as well as for one that is not a number. Where absence
// must differ from 0, callers test the attribute themselves first.
double Number(const QXmlStreamReader& X, QLatin1String Local, double Default = 0)
{
    bool ok = false;
    const double v = Attr(X, Local).toDouble(&ok);
    return ok ? v : Default;
}

// A toggle property: on unless its value says off.
bool On(const QXmlStreamReader& X)
{
    // An element without a value gives an empty string here and so counts as on. "none" is in the
    // list for underlines; an underline of another kind shows as a plain one.
    const QString v = Val(X).toLower();
    return !(v == u"0" || v == u"false" || v == u"off" || v == u"none");
}

// A run's properties at X's "rPr", read to its end; the character style it names in Style.
QTextCharFormat RunProps(QXmlStreamReader& X, QString* Style = nullptr)
{
    // Just the properties present in the XML are set, and a toggle that says off is set as off
    // rather than left out. That is what makes merging work: an unset property lets the style
    // below show through, while an explicit "not bold" overrides a bold style.
    QTextCharFormat f;
    while (X.readNextStartElement()) {
        const QStringView n = X.name();
        if (n == u"rStyle" && Style) {
            *Style = Val(X);
        } else if (n == u"rFonts") {
            // The families become a fallback list in this order, each name once. With none of the
            // three attributes given, nothing is set and the inherited fonts stay.
            QStringList families;
            for (const char* a : {"ascii", "hAnsi", "eastAsia"}) {
                const QString family = Attr(X, QLatin1String(a));
                if (!family.isEmpty() && !families.contains(family))
                    families << family;
            }
            if (!families.isEmpty())
                f.setFontFamilies(families);
        } else if (n == u"b") {
            f.setFontWeight(On(X) ? QFont::Bold : QFont::Normal);
        } else if (n == u"i") {
            f.setFontItalic(On(X));
        } else if (n == u"u") {
            f.setFontUnderline(On(X));
        } else if (n == u"strike" || n == u"dstrike") {
            f.setFontStrikeOut(On(X));
        } else if (n == u"caps") {
            f.setFontCapitalization(On(X) ? QFont::AllUppercase : QFont::MixedCase);
        } else if (n == u"smallCaps") {
            f.setFontCapitalization(On(X) ? QFont::SmallCaps : QFont::MixedCase);
        } else if (n == u"sz") {
            // Font sizes come in half points: 24 means 12 pt. Zero or an unreadable size leaves
            // the inherited one.
            if (const double half = Number(X, QLatin1String("val")); half > 0)
                f.setFontPointSize(half / 2);
        } else if (n == u"color") {
            // A value such as "auto" gives "#auto", which is no valid colour, so the inherited
            // colour stays. The shading below works the same way.
            if (const QColor c(QLatin1Char('#') + Val(X)); c.isValid())
                f.setForeground(c);
        } else if (n == u"shd") {
            if (const QColor c(QLatin1Char('#') + Attr(X, QLatin1String("fill"))); c.isValid())
                f.setBackground(c);
        } else if (n == u"vertAlign") {
            // Any other value, such as "baseline", sets normal alignment explicitly and so cancels
            // a superscript inherited from a style.
            const QString v = Val(X);
            f.setVerticalAlignment(v == u"superscript" ? QTextCharFormat::AlignSuperScript
                                   : v == u"subscript" ? QTextCharFormat::AlignSubScript
                                                       : QTextCharFormat::AlignNormal);
        } else if (n == u"vanish") {
            // Kept as a user property of the format, so it passes through style merging like the
            // rest; Run reads it to leave the content out.
            f.setProperty(kHiddenRun, On(X));
        }
        // Moves from the child's start tag to its end tag; without it the loop would step into the
        // child's own elements.
        X.skipCurrentElement();
    }
    return f;
}

// A paragraph's properties at X's "pPr", read to its end: its look, its mark's run properties
// and the paragraph style it names.
void ParagraphProps(QXmlStreamReader& X, QTextBlockFormat& Block, QTextCharFormat& Mark, QString& Style)
{
    while (X.readNextStartElement()) {
        const QStringView n = X.name();
        if (n == u"pStyle") {
            Style = Val(X);
        } else if (n == u"jc") {
            const QString v = Val(X);
            Block.setAlignment(v == u"center"                       ? Qt::AlignHCenter
                               : v == u"right" || v == u"end"       ? Qt::AlignRight
                               : v == u"both" || v == u"distribute" ? Qt::AlignJustify
                                                                    : Qt::AlignLeft);
        } else if (n == u"spacing") {
            // The attribute is tested before it is read, so that an explicit 0 overrides the
            // style's margin while a missing one leaves it alone.
            if (!Attr(X, QLatin1String("before")).isEmpty())
                Block.setTopMargin(TwipsToPx(Number(X, QLatin1String("before"))));
            if (!Attr(X, QLatin1String("after")).isEmpty())
                Block.setBottomMargin(TwipsToPx(Number(X, QLatin1String("after"))));
            // With "exact" and "atLeast" the value is a length in twips: 240 is 12 pt, or 16 px.
            // Otherwise it counts 240ths of a single line, so 360 becomes 360 / 240 * 100 = 150
            // percent.
            if (const double line = Number(X, QLatin1String("line")); line > 0) {
                const QString rule = Attr(X, QLatin1String("lineRule"));
                if (rule == u"exact")
                    Block.setLineHeight(TwipsToPx(line), QTextBlockFormat::FixedHeight);
                else if (rule == u"atLeast")
                    Block.setLineHeight(TwipsToPx(line), QTextBlockFormat::MinimumHeight);
                else
                    Block.setLineHeight(line / 240 * 100, QTextBlockFormat::ProportionalHeight);
            }
        } else if (n == u"ind") {
            // The side may be named either way, left or start; if both are given, the later in the
            // list wins.
            for (const char* a : {"left", "start"})
                if (!Attr(X, QLatin1String(a)).isEmpty())
                    Block.setLeftMargin(TwipsToPx(Number(X, QLatin1String(a))));
            for (const char* a : {"right", "end"})
                if (!Attr(X, QLatin1String(a)).isEmpty())
                    Block.setRightMargin(TwipsToPx(Number(X, QLatin1String(a))));
            if (!Attr(X, QLatin1String("firstLine")).isEmpty())
                Block.setTextIndent(TwipsToPx(Number(X, QLatin1String("firstLine"))));
            // A hanging indent pulls the first line left of the margin, hence the minus: 360 twips
            // become -24 px. Being set last, it wins over firstLine.
            if (!Attr(X, QLatin1String("hanging")).isEmpty())
                Block.setTextIndent(-TwipsToPx(Number(X, QLatin1String("hanging"))));
        } else if (n == u"pageBreakBefore") {
            if (On(X))
                Block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        } else if (n == u"rPr") {
            // RunProps has already left the reader at the end of "rPr". Skipping from there would
            // swallow the rest of the paragraph's properties, so this branch must go straight on
            // to the next child.
            Mark.merge(RunProps(X));
            continue;
        }
        X.skipCurrentElement();
    }
}

// One style as written, without what it inherits; Resolved follows BasedOn. Block and Char hold
// just the properties the style itself sets.
struct TStyle {
    QString BasedOn;
    QTextBlockFormat Block;
    QTextCharFormat Char;
};

// The document's defaults and its paragraph and character styles.
struct TStyles {
    QTextBlockFormat Block;
    QTextCharFormat Char;
    QHash<QString, TStyle> ById;
    QString DefaultParagraph;

    // Reads the styles part in a single pass. Empty XML leaves the base font size and no styles,
    // so paragraphs still lay out with plain defaults.
    explicit TStyles(const QByteArray& Xml)
    {
        // The size used when neither the defaults nor a style nor the run names one; the
        // document's defaults are merged over it below.
        Char.setFontPointSize(10);
        if (Xml.isEmpty())
            return;
        QXmlStreamReader x(Xml);
        if (!x.readNextStartElement())
            return;
        while (x.readNextStartElement()) {
            if (x.name() == u"docDefaults") {
                while (x.readNextStartElement()) {
                    // The defaults hold an outer element for runs and one for paragraphs, each
                    // wrapping the properties proper; this remembers which wrapper the inner loop
                    // is in.
                    const bool run = x.name() == u"rPrDefault";
                    while (x.readNextStartElement()) {
                        if (run && x.name() == u"rPr") {
                            Char.merge(RunProps(x));
                        } else if (!run && x.name() == u"pPr") {
                            QString unused;
                            ParagraphProps(x, Block, Char, unused);
                        } else {
                            x.skipCurrentElement();
                        }
                    }
                }
            } else if (x.name() == u"style") {
                const QString type = Attr(x, QLatin1String("type")), id = Attr(x, QLatin1String("styleId"));
                const QString flag = Attr(x, QLatin1String("default"));
                const bool isDefault = flag == u"1" || flag == u"true" || flag == u"on";
                TStyle s;
                while (x.readNextStartElement()) {
                    if (x.name() == u"basedOn") {
                        s.BasedOn = Val(x);
                        x.skipCurrentElement();
                    } else if (x.name() == u"pPr") {
                        QString unused;
                        // Run properties nested in the style's "pPr" land in the same Char as the
                        // style's own "rPr", and whichever is read later wins. The style name
                        // ParagraphProps may report has no use here.
                        ParagraphProps(x, s.Block, s.Char, unused);
                    } else if (x.name() == u"rPr") {
                        s.Char.merge(RunProps(x));
                    } else {
                        x.skipCurrentElement();
                    }
                }
                // Table and numbering styles are dropped, so their ids resolve to nothing. A
                // repeated id replaces the earlier entry.
                if (type == u"paragraph" || type == u"character") {
                    ById.insert(id, s);
                    if (isDefault && type == u"paragraph")
                        DefaultParagraph = id;
                }
            } else {
                x.skipCurrentElement();
            }
        }
    }

    // A style with what it is based on under it; nothing for an unknown one.
    TStyle Resolved(const QString& Id) const
    {
        // Walks from the style up to its root, putting each parent in front, so the merge below
        // runs root first and the most derived style wins: A based on B gives B, A. The limit of
        // 16 ends the walk when styles are based on each other in a circle. The pointers stay good
        // because the hash is not changed meanwhile.
        QList<const TStyle*> chain;
        for (QString at = Id; !at.isEmpty() && chain.size() < 16;) {
            const auto it = ById.constFind(at);
            if (it == ById.constEnd())
                break;
            chain.prepend(&*it);
            at = it->BasedOn;
        }
        TStyle out;
        for (const TStyle* s : chain) {
            out.Block.merge(s->Block);
            out.Char.merge(s->Char);
        }
        return out;
    }
};

// Does one layout and is then spent, since its reader cannot go back. It keeps references to the
// document and the target, which must both outlive it.
class TLayout {
public:
    TLayout(const TWordDocument& Doc, QTextDocument& Into)
        : doc_(Doc), into_(Into), styles_(Doc.PackageEntry(QStringLiteral("word/styles.xml"))), x_(Doc.MainXml())
    {
    }

    TWordPageSetup Run()
    {
        into_.clear();
        // The page margins are returned to the caller separately; a margin of the text document's
        // own would come on top of them.
        into_.setDocumentMargin(0);
        QTextCursor c(&into_);
        // A cleared text document still holds one empty block. While fresh is true the next
        // paragraph takes that block over instead of inserting another; otherwise the text would
        // begin with a blank line.
        bool fresh = true;
        // document, then body
        if (x_.readNextStartElement())
            while (x_.readNextStartElement()) {
                if (x_.name() == u"body")
                    Blocks(c, fresh, true);
                else
                    x_.skipCurrentElement();
            }
        // Still fresh at the end means the body was empty or ended with a table, so the last block
        // belongs to no paragraph of the document and is flagged as such.
        if (fresh)
            MarkPlaceholder(c);
        return page_;
    }

private:
    // The paragraphs and tables of a body or a cell, up to its end.
    void Blocks(QTextCursor& C, bool& Fresh, bool Body)
    {
        // Content controls and custom XML are seen through: their children are handled as if they
        // stood directly here, with the same cursor and flag.
        while (x_.readNextStartElement()) {
            const QStringView n = x_.name();
            if (n == u"p")
                Paragraph(C, Fresh);
            else if (n == u"tbl")
                Table(C, Fresh);
            else if (n == u"sdt" || n == u"sdtContent" || n == u"customXml")
                Blocks(C, Fresh, Body);
            else if (n == u"sectPr" && Body)
                Section();
            else
                x_.skipCurrentElement();
        }
    }

    // Page setup comes from a section element at body level. Those inside a paragraph's properties
    // are skipped by ParagraphProps and do not change the page. Twips become points here, not
    // pixels: a width of 11906 gives 595.3.
    void Section()
    {
        while (x_.readNextStartElement()) {
            if (x_.name() == u"pgSz") {
                const double w = Number(x_, QLatin1String("w")), h = Number(x_, QLatin1String("h"));
                if (w > 0 && h > 0)
                    page_.Size = QSizeF(w / 20, h / 20);
            } else if (x_.name() == u"pgMar") {
                // A side that is not given keeps the value it had. A negative margin counts by its
                // size, so -1440 also gives 72 pt.
                const auto side = [this](const char* Name, double Was) {
                    const QString v = Attr(x_, QLatin1String(Name));
                    return v.isEmpty() ? Was : std::abs(v.toDouble()) / 20;
                };
                page_.Margins = QMarginsF(side("left", page_.Margins.left()), side("top", page_.Margins.top()),
                                          side("right", page_.Margins.right()), side("bottom", page_.Margins.bottom()));
            }
            x_.skipCurrentElement();
        }
    }

    void Paragraph(QTextCursor& C, bool& Fresh)
    {
        QTextBlockFormat own;
        QTextCharFormat mark;
        QString style = styles_.DefaultParagraph;
        bool started = false;
        QTextBlockFormat block;
        QTextCharFormat text;
        // Making the block is put off until the properties have been read, because its format
        // depends on the style they name. The first child that is not "pPr" triggers it, and the
        // call after the loop covers a paragraph without content, which must still give a block.
        // Later calls do nothing.
        const auto start = [&] {
            if (started)
                return;
            started = true;
            const TStyle s = styles_.Resolved(style);
            block = styles_.Block;
            block.merge(s.Block);
            block.merge(own);
            text = styles_.Char;
            text.merge(s.Char);
            // The paragraph mark's look goes to the block alone, where it sets the look of an
            // empty paragraph. Runs start from text, without it, so a bold mark does not make the
            // paragraph bold.
            QTextCharFormat shown = text;
            shown.merge(mark);
            if (Fresh) {
                C.setBlockFormat(block);
                C.setBlockCharFormat(shown);
                Fresh = false;
            } else {
                // Opens a new block after the cursor's. This relies on the cursor standing at the
                // end of what has been laid out so far.
                C.insertBlock(block, shown);
            }
        };
        while (x_.readNextStartElement()) {
            if (x_.name() == u"pPr" && !started) {
                ParagraphProps(x_, own, mark, style);
                continue;
            }
            start();
            Content(C, block, text);
        }
        start();
    }

    // One child of a paragraph: a run, or what holds runs (links, fields, changes).
    void Content(QTextCursor& C, const QTextBlockFormat& Block, const QTextCharFormat& Text)
    {
        // Containers are entered recursively, so a run inside a link inside an insertion is still
        // found. What is not listed is skipped whole, which drops deleted text and a content
        // control's own properties.
        const QStringView n = x_.name();
        if (n == u"r") {
            Run(C, Block, Text);
        } else if (n == u"hyperlink" || n == u"ins" || n == u"smartTag" || n == u"fldSimple" || n == u"customXml" ||
                   n == u"sdt" || n == u"sdtContent") {
            while (x_.readNextStartElement())
                Content(C, Block, Text);
        } else {
            x_.skipCurrentElement();
        }
    }

    void Run(QTextCursor& C, const QTextBlockFormat& Block, const QTextCharFormat& Text)
    {
        QTextCharFormat f = Text;
        while (x_.readNextStartElement()) {
            const QStringView n = x_.name();
            if (n == u"rPr") {
                QString style;
                const QTextCharFormat own = RunProps(x_, &style);
                // The character style goes over the paragraph's look and the run's own properties
                // over both, whatever order they have inside "rPr".
                if (!style.isEmpty())
                    f.merge(styles_.Resolved(style).Char);
                f.merge(own);
                continue;
            }
            // Worked out per child because "rPr" changes f on its way through the loop. Hidden
            // runs lose their tabs, breaks and pictures as well as their text.
            const bool hidden = f.property(kHiddenRun).toBool();
            if (n == u"t") {
                const QString t = x_.readElementText();
                if (!hidden)
                    C.insertText(t, f);
                // readElementText has already reached the end tag; falling through to the skip
                // below would eat the rest of the run.
                continue;
            }
            if (hidden) {
                x_.skipCurrentElement();
                continue;
            }
            if (n == u"tab") {
                C.insertText(QStringLiteral("\t"), f);
            } else if (n == u"br" || n == u"cr") {
                // A page break can only be carried by a block, so the paragraph is split: what
                // follows goes into a second block of the same look that starts a page. Other
                // breaks stay in the block as a line separator.
                if (Attr(x_, QLatin1String("type")) == u"page") {
                    QTextBlockFormat next = Block;
                    next.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                    C.insertBlock(next, f);
                } else {
                    C.insertText(QString(QChar::LineSeparator), f);
                }
            } else if (n == u"noBreakHyphen") {
                C.insertText(QStringLiteral("-"), f);
            } else if (n == u"drawing") {
                Drawing(C, f);
                continue;
            } else if (n == u"pict" || n == u"object") {
                Vml(C, f);
                continue;
            }
            // Also passes over field instructions, so of a field made of runs the result is shown
            // and not its code.
            x_.skipCurrentElement();
        }
    }

    // An inline or floating DrawingML picture, read to its end: put in the text where its run
    // stands, at its extent.
    void Drawing(QTextCursor& C, const QTextCharFormat& Text)
    {
        double cx = 0, cy = 0;
        QString embed;
        // Size and picture lie at different depths, so tokens are walked one by one with a depth
        // count that starts at 1 for the element itself. At 0 the reader is on its end tag, as the
        // caller expects; atEnd stops the loop on broken XML. The first non-zero extent and the
        // first picture reference win, so a group shows one picture.
        for (int depth = 1; depth > 0 && !x_.atEnd();) {
            const auto token = x_.readNext();
            if (token == QXmlStreamReader::StartElement) {
                ++depth;
                if (x_.name() == u"extent" && cx == 0) {
                    cx = Number(x_, QLatin1String("cx"));
                    cy = Number(x_, QLatin1String("cy"));
                } else if (x_.name() == u"blip" && embed.isEmpty()) {
                    embed = Attr(x_, QLatin1String("embed"));
                }
            } else if (token == QXmlStreamReader::EndElement) {
                --depth;
            }
        }
        Picture(C, Text, embed, QSizeF(cx / kEmuPerPx, cy / kEmuPerPx));
    }

    // A legacy VML picture: its image data and the size its shape's style gives.
    void Vml(QTextCursor& C, const QTextCharFormat& Text)
    {
        QString id, style;
        // The same depth-counted walk as in Drawing, taking the first shape style and the first
        // image reference.
        for (int depth = 1; depth > 0 && !x_.atEnd();) {
            const auto token = x_.readNext();
            if (token == QXmlStreamReader::StartElement) {
                ++depth;
                if (x_.name() == u"shape" && style.isEmpty())
                    style = Attr(x_, QLatin1String("style"));
                else if (x_.name() == u"imagedata" && id.isEmpty())
                    id = Attr(x_, QLatin1String("id"));
            } else if (token == QXmlStreamReader::EndElement) {
                --depth;
            }
        }
        // Looks up one length in the CSS-like style and returns pixels: "width:72pt" gives 96,
        // "width:2.54cm" also 96, and a bare number counts as pixels. The name must match whole,
        // so a longer property that merely contains "width" is passed over. A missing or
        // unreadable length gives 0, which makes Picture use the image's own size.
        const auto length = [&style](const char* Name) {
            static const QRegularExpression unit(QStringLiteral("^\\s*([0-9.]+)\\s*(pt|px|in|cm|mm)?\\s*$"));
            for (const QString& part : style.split(QLatin1Char(';'))) {
                if (part.section(QLatin1Char(':'), 0, 0).trimmed() != QLatin1String(Name))
                    continue;
                const QRegularExpressionMatch m = unit.match(part.section(QLatin1Char(':'), 1));
                if (!m.hasMatch())
                    return 0.0;
                const double v = m.captured(1).toDouble();
                const QString u = m.captured(2);
                return u == u"px" || u.isEmpty() ? v
                       : u == u"in"              ? v * 96
                       : u == u"cm"              ? v * 96 / 2.54
                       : u == u"mm"              ? v * 96 / 25.4
                                                 : v * kPxPerPt;
            }
            return 0.0;
        };
        Picture(C, Text, id, QSizeF(length("width"), length("height")));
    }

    void Picture(QTextCursor& C, const QTextCharFormat& Text, const QString& RelationId, QSizeF Size)
    {
        // A drawing without an embedded picture, or one whose data cannot be decoded, adds
        // nothing, and the text runs on without a gap.
        if (RelationId.isEmpty())
            return;
        QImage image;
        if (!image.loadFromData(doc_.RelatedPart(RelationId)))
            return;
        // The text refers to the picture by this name, which must be the same in the resource and
        // in the format. Built from the relation id, it lets a picture used twice share one
        // resource.
        const QString name = QStringLiteral("docx:") + RelationId;
        into_.addResource(QTextDocument::ImageResource, QUrl(name), image);
        QTextImageFormat f;
        f.merge(Text);
        f.setName(name);
        // If either side is missing, both are replaced by the image's pixel size, so the
        // proportions hold.
        if (Size.width() <= 0 || Size.height() <= 0)
            Size = image.size();
        f.setWidth(Size.width());
        f.setHeight(Size.height());
        C.insertImage(f);
    }

    static void MarkPlaceholder(QTextCursor& C)
    {
        // Starts from the block's present format so that the flag is added and nothing else
        // changes.
        QTextBlockFormat f = C.blockFormat();
        f.setProperty(kWordPlaceholderBlock, true);
        C.setBlockFormat(f);
    }

    // The top left cell of a merged area and its extent, in the form mergeCells takes. Areas are
    // gathered while rows are read and applied at the end, since the height of a vertical merge is
    // not known before.
    struct TMerge {
        int Row, Column, Rows, Columns;
    };

    // Lays out one table at the cursor and calls itself for tables in cells; its state is local,
    // so nesting disturbs nothing but the shared reader. Properties and grid must come before the
    // first row, because the table is created from them there. Afterwards the cursor stands in the
    // empty block behind the table.
    void Table(QTextCursor& C, bool& Fresh)
    {
        QTextTableFormat format;
        format.setCellSpacing(0);
        format.setCellPadding(0);
        format.setBorder(0);
        format.setBorderCollapse(true);
        format.setBorderBrush(QBrush(Qt::black));
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        // Word's own cell margins: 0.08 inch each side.
        double padLeft = TwipsToPx(108), padRight = TwipsToPx(108);
        QList<double> grid;
        QTextTable* table = nullptr;
        QList<TMerge> merges;
        QHash<int, int> openMerge;  // column -> index in merges of the vertical merge going on
        int row = -1;
        while (x_.readNextStartElement()) {
            const QStringView n = x_.name();
            if (n == u"tblPr") {
                while (x_.readNextStartElement()) {
                    const QStringView p = x_.name();
                    if (p == u"jc") {
                        const QString v = Val(x_);
                        format.setAlignment(v == u"center"                 ? Qt::AlignHCenter
                                            : v == u"right" || v == u"end" ? Qt::AlignRight
                                                                           : Qt::AlignLeft);
                    } else if (p == u"tblStyle") {
                        // the named table styles draw their grid
                        format.setBorder(1);
                    } else if (p == u"tblBorders") {
                        // One drawn edge is enough to give the whole table a border. Coming after
                        // the style name, this overrides the border assumed for a named style, in
                        // both directions.
                        bool any = false;
                        while (x_.readNextStartElement()) {
                            const QString v = Val(x_);
                            any = any || !(v.isEmpty() || v == u"none" || v == u"nil");
                            x_.skipCurrentElement();
                        }
                        format.setBorder(any ? 1 : 0);
                        continue;
                    } else if (p == u"tblCellMar") {
                        while (x_.readNextStartElement()) {
                            const double w = TwipsToPx(Number(x_, QLatin1String("w")));
                            if (x_.name() == u"left" || x_.name() == u"start")
                                padLeft = w;
                            else if (x_.name() == u"right" || x_.name() == u"end")
                                padRight = w;
                            x_.skipCurrentElement();
                        }
                        continue;
                    }
                    x_.skipCurrentElement();
                }
            } else if (n == u"tblGrid") {
                while (x_.readNextStartElement()) {
                    if (x_.name() == u"gridCol")
                        grid << TwipsToPx(Number(x_, QLatin1String("w")));
                    x_.skipCurrentElement();
                }
            } else if (n == u"tr") {
                ++row;
                if (!table) {
                    // Without a grid the table starts with one column, and columns are added as
                    // cells turn out to need them.
                    if (!grid.isEmpty()) {
                        QList<QTextLength> widths;
                        for (double w : grid)
                            widths << QTextLength(QTextLength::FixedLength, w);
                        format.setColumnWidthConstraints(widths);
                    }
                    // The text document keeps a block in front of a table. If that block is still
                    // unfilled, at the start of the text or between two tables, it stands for no
                    // paragraph and is flagged.
                    if (Fresh)
                        MarkPlaceholder(C);
                    // The number of rows is not known yet, so the table begins with one and each
                    // further "tr" appends another.
                    table = C.insertTable(1, std::max<int>(1, int(grid.size())), format);
                    Fresh = false;
                } else {
                    table->appendRows(1);
                }
                // Counts grid columns, not cells: after a cell spanning 2 the next one starts two
                // further on.
                int column = 0;
                while (x_.readNextStartElement()) {
                    if (x_.name() != u"tc") {
                        x_.skipCurrentElement();
                        continue;
                    }
                    int span = 1;
                    // Left empty when the cell has no "vMerge". One without a value means the
                    // merge goes on, since anything but "restart" gives false.
                    std::optional<bool> vertical;  // true: a vertical merge starts, false: goes on
                    QColor fill;
                    bool readProps = false;
                    QTextCursor cell;
                    bool cellFresh = true;
                    while (x_.readNextStartElement()) {
                        if (x_.name() == u"tcPr" && !readProps) {
                            readProps = true;
                            while (x_.readNextStartElement()) {
                                if (x_.name() == u"gridSpan")
                                    span = std::max(1, int(Number(x_, QLatin1String("val"), 1)));
                                else if (x_.name() == u"vMerge")
                                    vertical = Val(x_) == u"restart";
                                else if (x_.name() == u"shd")
                                    fill = QColor(QLatin1Char('#') + Attr(x_, QLatin1String("fill")));
                                x_.skipCurrentElement();
                            }
                            continue;
                        }
                        // The cell is looked up at its first content, once span and fill are
                        // known. Later paragraphs reuse the cursor, and cellFresh makes the first
                        // one fill the block the cell already has.
                        if (cell.isNull()) {
                            // A row may be wider than the grid: in a table of 2 columns, a cell at
                            // column 1 spanning 2 needs 3, so one is appended.
                            if (column + span > table->columns())
                                table->appendColumns(column + span - table->columns());
                            QTextTableCell at = table->cellAt(row, column);
                            QTextTableCellFormat cf = at.format().toTableCellFormat();
                            cf.setLeftPadding(padLeft);
                            cf.setRightPadding(padRight);
                            if (fill.isValid())
                                cf.setBackground(fill);
                            at.setFormat(cf);
                            cell = at.firstCursorPosition();
                        }
                        if (x_.name() == u"p")
                            Paragraph(cell, cellFresh);
                        else if (x_.name() == u"tbl")
                            Table(cell, cellFresh);
                        else
                            x_.skipCurrentElement();
                    }
                    // A cell with "restart" in row 0 adds {0, 0, 1, 1} and notes its index; a
                    // continuing cell in row 1 at the same column raises Rows to 2; a cell without
                    // "vMerge" in row 2 closes the merge. Indexes are stored because the list may
                    // move as it grows. A continuing cell with no merge open above it is treated
                    // as an ordinary one.
                    if (vertical.has_value() && !*vertical && openMerge.contains(column)) {
                        ++merges[openMerge.value(column)].Rows;
                    } else {
                        openMerge.remove(column);
                        if (vertical.value_or(false))
                            openMerge.insert(column, int(merges.size()));
                        if (span > 1 || vertical.value_or(false))
                            merges << TMerge{row, column, 1, span};
                    }
                    column += span;
                }
            } else {
                x_.skipCurrentElement();
            }
        }
        // A table without rows inserted nothing, so cursor and flag stay as they were.
        if (!table)
            return;
        for (const TMerge& m : merges)
            table->mergeCells(m.Row, m.Column, m.Rows, m.Columns);
        // From the last position inside the table, the next block is the one the text document
        // keeps behind it. It is empty, hence fresh: a following paragraph fills it, a following
        // table or the end of the body flags it as a placeholder.
        C = table->lastCursorPosition();
        C.movePosition(QTextCursor::NextBlock);
        Fresh = true;
    }

    const TWordDocument& doc_;
    QTextDocument& into_;
    const TStyles styles_;
    QXmlStreamReader x_;
    // Starts with the type's defaults, which remain where the document gives no page size or
    // margins.
    TWordPageSetup page_;
};

}  // namespace

// Given in pixels, the unit of the laid-out text, though the fields are in points: 595.3 wide with
// margins of 72 leaves 451.3 pt, about 601.7 px.
double TWordPageSetup::TextWidth() const
{
    return (Size.width() - Margins.left() - Margins.right()) * kPxPerPt;
}

// Whatever Into held is cleared first. The page setup is handed back and not applied to Into, so
// using it is up to the caller.
TWordPageSetup LayOutWordDocument(const TWordDocument& Doc, QTextDocument& Into)
{
    return TLayout(Doc, Into).Run();
}
