/*
 * Turns the decoded quote, book and index data into label texts and colours, and reads the book
 * levels back out of those labels. Prices are formatted with priceMask_ and mostly coloured
 * against prevClose_, so both must be set before the rows are filled. The fills write the plain
 * labels, and MirrorQuoteRows then copies them to the second set. GetLastQuote works apart from
 * the labels: it copies raw snapshots under snapLock_.
 */
#include "quotes/trendform/trendformshared.h"

#include "framework/data/common/syspublic.h"

#include <QLabel>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace trendform {

// The colour comes from the text itself, read back as a number and compared with a reference. With
// prevClose_ at 10, an ordinary label showing 10.50 turns red, 9.80 green and 10.00 silver.
void TFrmTrendForm::ShowColouredValue(QLabel* label, const QString& text)
{
    const double x = text.toDouble();
    const QString n = label->objectName();
    // The object name decides the rule: these labels hold differences, so they compare with 0 and
    // show white when level. Renaming one of them would switch it to the comparison with
    // prevClose_.
    const bool change = n.startsWith(QLatin1String("Lbl_Post")) || n.startsWith(QLatin1String("Lbl_Margin")) ||
                        n == QLatin1String("lbl_Idx_Value_UpDown") || n == QLatin1String("lbl_Idx_Value_Margin");
    const double ref = change ? 0 : prevClose_;
    SetColour(label, x > ref ? kRed : x < ref ? kGreen : (change ? kWhite : kSilver));
    label->setText(text);
}

// An invalid colour, as a default QColor() is, asks for colouring by price; a valid one is used as
// given, as for the yellow volumes.
void TFrmTrendForm::SetBookLabel(QLabel* label, const QString& text, const QColor& colour)
{
    if (colour.isValid()) {
        SetColour(label, colour);
        label->setText(text);
    } else {
        ShowColouredValue(label, text);
    }
}

void TFrmTrendForm::ShowQuoteRows(bool hongKong)
{
    // Both markets share the row slots; only the source record and the volume units differ.
    const TQuoteDisplay& d = hongKong ? hk_ : stock_;
    auto price = [&](int row, double v) { ShowColouredValue(rowValue_[row], FormatWithMask(v, priceMask_)); };
    price(0, d.Last);
    // The average price of the day: money traded over shares traded, so 1,050,000 over 100,000
    // gives 10.5.
    price(1, SafeDivide(d.Amount, d.TotalVolume, 0));
    price(2, d.Open);
    price(3, d.High);
    price(4, d.Low);
    // A last price of 0 means there is nothing to compare. Without this branch a previous close of
    // 10 would show as a change of -10.
    if (d.Last == 0) {
        ShowColouredValue(rowValue_[5], QStringLiteral("0"));
        ShowColouredValue(rowValue_[6], QStringLiteral("0"));
    } else {
        ShowColouredValue(rowValue_[5], FormatWithMask(d.Last - prevClose_, priceMask_));
        ShowColouredValue(rowValue_[6], FormatWithMask(SafeDivide((d.Last - prevClose_) * 100, prevClose_, 0), priceMask_) +
                                            QLatin1Char('%'));
    }
    if (hongKong) {
        rowValue_[8]->setText(QString::number(d.CurrentVolume));
        rowValue_[7]->setText(FormatQuoteNumber(1, d.TotalVolume));
    } else {
        // Volumes go from shares to lots here, and a missing lot counts as 100, which also keeps
        // the division off zero. The total becomes a double first, so 12,350 shares reach the
        // formatter as 123.5 lots.
        const int lot = d.Lot > 0 ? d.Lot : 100;
        rowValue_[8]->setText(QString::number(d.CurrentVolume / lot));
        rowValue_[7]->setText(FormatQuoteNumber(1, static_cast<double>(d.TotalVolume) / lot));
    }
    rowValue_[9]->setText(FormatQuoteNumber(1, d.Amount));
}

// Each side holds five pairs of price and volume, 8 bytes a pair: buys from byte 24, sells from
// byte 64. The last sell volume ends at byte 104, so rec must hold at least that many bytes.
void TFrmTrendForm::ShowStockBook(const std::uint8_t* rec, int lot)
{
    if (lot <= 0)
        lot = 100;
    for (int i = 0; i < 5; ++i) {
        // Prices are stored in thousandths: 10500 becomes 10.5.
        SetBookLabel(buyP_[i], FormatWithMask(U32(rec, 24 + 8 * i) / 1000.0, priceMask_), QColor());
        // Whole lots only: the unsigned division turns 1250 shares at a lot of 100 into 12.
        SetBookLabel(buyC_[i], QString::number(U32(rec, 28 + 8 * i) / static_cast<std::uint32_t>(lot)), kYellow);
        SetBookLabel(sellP_[i], FormatWithMask(U32(rec, 64 + 8 * i) / 1000.0, priceMask_), QColor());
        SetBookLabel(sellC_[i], QString::number(U32(rec, 68 + 8 * i) / static_cast<std::uint32_t>(lot)), kYellow);
    }
}

// The record is read for one bid and one ask price but five volumes a side, so the deeper prices
// are worked out tick by tick. The last volume read starts at byte 76, so rec must hold at least
// 80 bytes.
void TFrmTrendForm::ShowHKBook(const std::uint8_t* rec)
{
    double bid = U32(rec, 24) / 1000.0, ask = U32(rec, 32) / 1000.0;
    // An installed tick source takes precedence over the cached table. Direction 2 steps down for
    // bids, 1 steps up for asks.
    auto tick = [&](int direction, double at) {
        return TickSource() ? TickSource()(master_.StockType, direction, at) : CacheTick(master_.StockType, direction, at);
    };
    for (int i = 0; i < 5; ++i) {
        if (i > 0) {
            // The feed's prices are in thousandths: keep the levels on that grid.
            bid = std::max(0.0, std::round((bid - tick(2, bid)) * 1000) / 1000);
            ask = std::round((ask + tick(1, ask)) * 1000) / 1000;
        }
        SetBookLabel(buyP_[i], FormatWithMask(bid, priceMask_), QColor());
        SetBookLabel(sellP_[i], FormatWithMask(ask, priceMask_), QColor());
        SetBookLabel(buyC_[i], HKVolumeText(U32(rec, 40 + 4 * i)), kYellow);
        SetBookLabel(sellC_[i], HKVolumeText(U32(rec, 60 + 4 * i)), kYellow);
    }
}

void TFrmTrendForm::ShowIndexPanel()
{
    const TIndexDisplay& i = index_;
    auto price = [&](int n, double v) { ShowColouredValue(indexValues_[n], FormatWithMask(v, priceMask_)); };
    price(0, i.Last);
    price(1, i.Open);
    // The previous close is the reference itself, so it gets a fixed silver instead of a
    // comparison.
    indexValues_[2]->setText(FormatWithMask(prevClose_, priceMask_));
    SetColour(indexValues_[2], kSilver);
    price(3, i.High);
    price(4, i.Low);
    const double change = i.Last - prevClose_;
    indexValues_[5]->setText(FormatWithMask(change, priceMask_));
    SetColour(indexValues_[5], ColourBySign(change));
    indexValues_[6]->setText(FormatWithMask(SafeDivide(change * 100, prevClose_, 0), priceMask_) + QLatin1Char('%'));
    SetColour(indexValues_[6], ColourBySign(change));
    // The day's range as a share of the previous close, at two decimals whatever the mask says:
    // high 2550, low 2500 and previous close 2500 give 2.00%.
    indexValues_[7]->setText(QString::number(SafeDivide((i.High - i.Low) * 100, prevClose_, 0), 'f', 2) + QLatin1Char('%'));
    indexValues_[8]->setText(QString::number(i.TotalVolume));
    indexValues_[9]->setText(FormatWithMask(i.Amount, priceMask_) + QStringLiteral("万"));
    SetColour(indexValues_[9], kYellow);
    indexValues_[10]->setText(QString::number(i.BuyVolume));
    indexValues_[11]->setText(QString::number(i.SellVolume));
    indexValues_[12]->setText(QString::number(i.RiseCount));
    indexValues_[13]->setText(QString::number(i.FallCount));
}

// A check flag of 0 shows the dash in place of a limit price. Only the plain labels are written
// here; MirrorQuoteRows brings values 1 and 2 to the second set.
void TFrmTrendForm::ShowLimitRows()
{
    capLabel_[1]->setText(QStringLiteral("涨停"));
    capLabel_[2]->setText(QStringLiteral("跌停"));
    // The limits by the security's decimals, as its prices above them.
    const int decimals = MaskDecimals(priceMask_);
    valueLabel_[1]->setText(master_.UpLimitCheck == 0 ? kDash : FormatThousands(master_.UpLimit, decimals));
    SetColour(valueLabel_[1], master_.UpLimitCheck == 0 ? kGreen : kRed);
    valueLabel_[2]->setText(master_.DownLimitCheck == 0 ? kDash : FormatThousands(master_.DownLimit, decimals));
    SetColour(valueLabel_[2], kGreen);
}

// Copies finished labels, colours included, so it has to run after the rows are filled; a later
// change to a plain label needs another call.
void TFrmTrendForm::MirrorQuoteRows()
{
    for (int i = 0; i < 10; ++i) {
        rowCaptionL2_[i]->setText(rowCaption_[i]->text());
        rowValueL2_[i]->setText(rowValue_[i]->text());
        rowValueL2_[i]->setPalette(rowValue_[i]->palette());
        rowValueL2_[i]->setFont(rowValue_[i]->font());
    }
    for (int r : {1, 2, 4, 6, 8, 10}) {
        valueLabelL2_[r]->setText(valueLabel_[r]->text());
        valueLabelL2_[r]->setPalette(valueLabel_[r]->palette());
    }
    for (int r : {3, 5, 7, 9})
        capLabelL2_[r]->setText(capLabel_[r]->text());
}

// Rows count from 1 to 12, and a number outside that range is ignored before it can index the
// label arrays.
void TFrmTrendForm::SetQuoteField(int row, const QString& caption, const QString& value, int formatKind,
                                  const QColor& colour, int fontKind)
{
    if (row < 1 || row > 12)
        return;
    capLabel_[row]->setText(caption);
    valueLabel_[row]->setText(formatKind != 0 && !value.isEmpty() ? FormatQuoteNumber(formatKind, value.toDouble()) : value);
    SetColour(valueLabel_[row], colour);
    QFont f(fontKind == 2 ? QStringLiteral("宋体") : QStringLiteral("Arial"));
    f.setPixelSize(12);
    valueLabel_[row]->setFont(f);
    // The same split as in MirrorQuoteRows: for these rows the second set carries the caption, for
    // the others the value.
    if (row == 3 || row == 5 || row == 7 || row == 9) {
        capLabelL2_[row]->setText(caption);
        capLabelL2_[row]->setFont(f);
    } else {
        valueLabelL2_[row]->setText(valueLabel_[row]->text());
        valueLabelL2_[row]->setFont(f);
        valueLabelL2_[row]->setPalette(valueLabel_[row]->palette());
    }
}

// Levels 1 to 5 are buys and -1 to -5 sells, so -3 reads sellP_[2]. Any other level, or a dash in
// either label, returns -1 and leaves out untouched. The figures are those shown, with the mask's
// rounding and the displayed volume unit.
int TFrmTrendForm::GetBookLevel(int level, TBookLevel& out) const
{
    const QLabel* p = nullptr;
    const QLabel* c = nullptr;
    if (level >= 1 && level <= 5)
        p = buyP_[level - 1], c = buyC_[level - 1];
    else if (level <= -1 && level >= -5)
        p = sellP_[-level - 1], c = sellC_[-level - 1];
    if (!p || p->text() == kDash || c->text() == kDash)
        return -1;
    out.Price = p->text().toDouble();
    bool ok = false;
    // Thousands separators are dropped first, so "1,234" reads as 1234; text that still is no
    // whole number gives a volume of 0.
    const int v = QString(c->text()).remove(QLatin1Char(',')).toInt(&ok);
    out.Volume = ok ? v : 0;
    return 0;
}

bool TFrmTrendForm::GetLastQuote(const QString& market, const QString&, std::uint8_t* hongKong88, std::uint8_t* realTime112)
{
    // Held over the whole copy so that a writer taking the same lock cannot change a snapshot
    // halfway.
    std::lock_guard g(snapLock_);
    if (market == QLatin1String("H")) {
        if (hongKong88)
            std::memcpy(hongKong88, snapHK_.data(), snapHK_.size());
    } else if (level2Shown_) {
        if (realTime112) {
            // The level 2 snapshot gives the first 104 bytes; a lot of 100 and a zero word fill
            // the remaining 8 of the 112. A null buffer is skipped, and the result is still true.
            std::memcpy(realTime112, snapL2_.data(), 104);
            const std::uint32_t lot = 100, zero = 0;
            std::memcpy(realTime112 + 104, &lot, 4);
            std::memcpy(realTime112 + 108, &zero, 4);
        }
    } else if (realTime112) {
        std::memcpy(realTime112, snapRT_.data(), snapRT_.size());
    }
    return true;
}

void TFrmTrendForm::ShowExtraQuoteRows()
{
    frmHostRows->setFixedHeight(120);
    capLabel_[11]->show(), valueLabel_[12]->show();
}

void TFrmTrendForm::HideExtraQuoteRows()
{
    frmHostRows->setFixedHeight(94);
    capLabel_[11]->hide(), valueLabel_[11]->hide(), capLabel_[12]->hide(), valueLabel_[12]->hide();
}

void TFrmTrendForm::BookLabelClicked(QLabel* label)
{
    const QString n = label->objectName();
    const bool caption = label->property("levelCaption").toBool();
    // The cast yields null when the property is absent or holds no label, which the caption branch
    // checks before use.
    auto* price = qobject_cast<QLabel*>(label->property("priceLabel").value<QObject*>());
    auto* volume = qobject_cast<QLabel*>(label->property("volumeLabel").value<QObject*>());
    if (caption) {
        // A level's caption stands for the whole level: it reports price, then volume, and does
        // nothing unless both handlers and both labels are there.
        if (OnPriceClick && OnVolumeClick && price && volume) {
            OnPriceClick(price);
            OnVolumeClick(volume);
        }
        return;
    }
    if (label->property("bookPrice").toBool()) {
        if (OnPriceClick)
            OnPriceClick(label);
    } else if (OnVolumeClick) {
        OnVolumeClick(label);
    }
}

}  // namespace trendform
