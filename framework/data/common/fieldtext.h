#pragma once
// What a grid shows for a field it was given nothing for: the caption the desks know the field
// by, and whether a shown text is a figure (lined up on its last digit) or a name or label
// (read from its start).

#include <QString>

#include <vector>

// The caption the windows give this field (any case), empty for a field they do not share.
QString StandardFieldCaption(const QString& fieldName);
// How a grid shows a field's value when the window gives no text of its own, by the field's
// name: figures by their kind, ids and codes by their names, dates and times without their
// "none" placeholders.
enum class TFieldShow {
    Plain,
    Money,          // separators and two decimals
    Price,          // the security's decimals (its tick), two when unknown
    Amount,         // separators; whole units, else two decimals
    Date,           // yyyymmdd; 0 and the open end 20991231 show nothing
    Time,           // hhmmss; 0 shows nothing
    Fund,           // account id: its name
    Asset,          // unit id: its name
    Combi,          // combination id: its name
    Operator,       // operator number: the name; 0 (nobody) shows nothing
    Market,         // market code: its name
    Direction,      // entrust direction: the market's name for it
    PriceType,      // price type: the market's name for it
    EntrustStatus,  // entrust status: the dictionary's caption
};
TFieldShow FieldShowOf(const QString& fieldName);
// Whether a nought in a price field is a price nobody has given, which a grid shows empty: any
// price but a change, a payment or a tax per share, whose nought is a value.
bool NoughtIsNoPrice(const QString& fieldName);
// A dataset's fields by kind, in field order, and where the fields a shown text reads stand: the
// security's keys a price's decimals come from, the direction a price type's name depends on
// (-1: not in the set).
struct TFieldKinds {
    std::vector<TFieldShow> Shows;
    int Market = -1, InterCode = -1, ReportCode = -1, Direction = -1;
    void Clear();
    void Add(const QString& fieldName);  // the next field
};
// A figure's shown text by its kind: money, a price with the decimals of its security's tick
// (priceDecimals; -1 unknown: two), an amount. A null text for a kind that is no figure.
QString FigureShownText(TFieldShow show, double value, int priceDecimals = -1);
// An instruction's average deal price: blank where nothing was dealt (an empty or zero average,
// no price), else grouped with four decimals.
QString AvgDealPriceText(const QString& value);
// The dictionary an entrust status column reads its captions from.
inline constexpr int kEntrustStatusDictionary = 40102;

// Digits with sign, separators, decimal point and percent only; an empty text counts as one.
bool IsFigureText(const QString& text);
