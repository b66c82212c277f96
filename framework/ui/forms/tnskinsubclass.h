#pragma once
// The skin's look for standard controls: one style draws buttons, edits, combos, check and
// radio boxes, tool buttons, tabs, scroll bars, status and tool bars and grids with the skin's
// pictures and colours. SkinControl attaches it to a window's controls once.

#include "framework/ui/textline/plaintextline.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QProxyStyle>
#include <QRawFont>
#include <QSet>
#include <QStyledItemDelegate>

#include <memory>
#include <optional>

class QImage;
class QPalette;
class QWidget;

namespace skin {
// Colours of the skin.
inline const QColor WindowColor{251, 251, 252};
inline const QColor CaptionButtonFill{41, 85, 115};
inline const QColor GridRow{239, 247, 251};
inline const QColor GridRowOdd{232, 239, 243};
inline const QColor GridSelected{252, 233, 160};
inline const QColor GridSelectedOdd{244, 226, 155};
inline const QColor GridLine{252, 252, 249};
inline const QColor GridFixed{38, 123, 172};
inline const QColor StatusText{65, 135, 160};
inline const QColor Text{34, 42, 51};
inline const QColor DisabledText{150, 156, 162};
inline const QColor ToolTip{255, 255, 240};
inline const QColor ControlFrame{200, 214, 226};
inline const QColor TabFrame{196, 211, 224};
inline const QColor TabText{70, 84, 98};
inline const QColor ScrollTrack{241, 244, 247};
inline const QColor ScrollArrowDown{214, 224, 233};
inline const QColor ScrollArrow{110, 130, 148};
inline const QColor ScrollThumb{188, 202, 214};
inline const QColor ScrollThumbHover{150, 173, 192};
inline const QColor ScrollThumbDown{120, 148, 170};
inline const QColor GridPrintTitle{226, 236, 244};
inline const QColor GridPrintLine{150, 160, 170};
inline const QColor DialogLine{214, 226, 235};
// The stored colours of the control set and the column chooser are Windows BGR numbers.
constexpr QColor FromBgr(unsigned bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
inline const QColor EvenRow = FromBgr(16315631);       // #EFF4F8
inline const QColor SkyBlue = FromBgr(0xF0CAA6);       // clSkyBlue, #A6CAF0
inline const QColor DisabledFill = FromBgr(15790320);  // #F0F0F0
}  // namespace skin

class QPushButton;
// Marks a push button as one of the bitmap-button class: it takes the "png.bitbtn." pieces,
// ending in the plain button's right piece while it has no glyph.
void SetBitmapButton(QPushButton* button);

// A font of the Windows family the forms name ("宋体", "微软雅黑", "Arial", "MS Sans Serif"),
// mapped to the installed fonts; pixels is the design's font height (-12 gives 12).
QFont SkinFont(const QString& family, int pixels, bool bold = false);
// The palette of skinned windows: skin window colour, dark text, the grid's highlight.
QPalette SkinPalette();

class TTnSkinStyle : public QProxyStyle {
    Q_OBJECT
public:
    TTnSkinStyle();

    // The cached picture of a key already fetched by PrefetchKind, nullptr otherwise.
    const QImage* Picture(const char* key) const;
    // Fetches a kind's pictures once; errors of the skin library raise here.
    void PrefetchKind(int kind);

    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p, const QWidget* w = nullptr) const override;
    void drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w = nullptr) const override;
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w = nullptr) const override;
    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                         const QWidget* w = nullptr) const override;
    QRect subElementRect(SubElement se, const QStyleOption* opt, const QWidget* w = nullptr) const override;
    int pixelMetric(PixelMetric pm, const QStyleOption* opt = nullptr, const QWidget* w = nullptr) const override;
    QSize sizeFromContents(ContentsType ct, const QStyleOption* opt, const QSize& size,
                           const QWidget* w = nullptr) const override;
    int styleHint(StyleHint sh, const QStyleOption* opt = nullptr, const QWidget* w = nullptr,
                  QStyleHintReturn* ret = nullptr) const override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Frame pieces (top-left ... bottom-right) tiled round rect as the edit painter does.
    void DrawFramePieces(QPainter* p, const QRect& rect, const char* const keys[8]) const;

private:
    void DrawToolBarBackground(QPainter* p, const QRect& rect) const;
    // A check or radio box picture centred in rect, dimmed when disabled; false without one.
    bool DrawIndicator(QPainter* p, const QStyleOption* opt, const char* key) const;
    void drawFace(QPainter* p, const QRect& r, const char* prefix, const char* state, const char* rightPrefix) const;
    QHash<QByteArray, const QImage*> pictures_;
    QSet<int> fetched_;
    void* face_ = nullptr;
};

// The fill of a grid cell: the selection colour, else a background the model chose, else the
// skin's row colours (odd rows by the record number, counted from 1).
QColor SkinGridCellColor(int row, bool selected, const QBrush& modelBackground);

// How a skinned grid draws its cells: the row fill and one line of text set from glyphs
// cached per character, elided at the right, with no style calls per cell. A painted cell
// (fill and text) is kept by its text, size and colours and copied when it comes again; one seen
// once is its fill and copies of its glyphs blended once on that fill. Cells with
// icons, check boxes, their own fonts or text that needs shaping (combining marks, scripts
// written right to left) take the ordinary path.
class TSkinGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TSkinGridDelegate(QObject* parent = nullptr);
    ~TSkinGridDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // A cell as paint() draws it, filled with the given colour instead of the skin's row and
    // selection colours (grids that keep their own).
    void PaintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                   std::optional<QColor> cellFill) const;

private:
    struct CellCache;
    TSkinGlyphs* GlyphsFor(const QFont& font) const;
    // Sets the cell's text in the glyph buffers of its font, elided to the cell: the baseline's
    // origin and the glyphs to draw; nullptr for text that needs the layout.
    TSkinGlyphs* SetLine(const QStyleOptionViewItem& option, const QString& text, Qt::Alignment align, QPointF& origin,
                         qsizetype& count) const;
    bool DrawLine(QPainter* painter, const QStyleOptionViewItem& option, const QString& text, Qt::Alignment align,
                  const QColor& color) const;
    void DrawText(QPainter* painter, const QStyleOptionViewItem& option, const QString& text, Qt::Alignment align,
                  const QColor& color) const;
    // The cell's fill and text from the cache of painted cells; false when the painter's
    // device cannot take a cached picture pixel for pixel.
    bool DrawCached(QPainter* painter, const QStyleOptionViewItem& option, const QColor& fill, const QString& text,
                    Qt::Alignment align, const QColor& color) const;
    // The cell's fill and text from glyphs already blended on that fill; false when a glyph
    // would not land on whole pixels inside the cell apart from its neighbours.
    bool DrawTiled(QPainter* painter, const QStyleOptionViewItem& option, const QColor& fill, const QString& text,
                   Qt::Alignment align, const QColor& color) const;
    mutable std::unique_ptr<TSkinGlyphs> glyphs_;
    mutable std::unique_ptr<CellCache> cells_;
    mutable std::unique_ptr<TSkinGlyphTiles> tiles_;
    mutable const QStyle* marginStyle_ = nullptr;
    mutable int margin_ = 3;
};

// The module's one skin style, created on first use.
TTnSkinStyle* SkinStyle();

// Attaches the skin to a control and, recursively, to its children; a skinned base form
// whose controls are already done stops the walk. A window whose background is the plain
// button face takes the skin window colour.
void SkinControl(QWidget* control);
