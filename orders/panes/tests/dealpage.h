/*
 * Turns a list of short deal rows into one packet holding the page query's columns. The columns
 * are declared in three groups, integers, floats and then strings 16 wide, and each row's values
 * are appended in that same order. A value finds its column by position alone, so a column added
 * to one list has to be added at the same place in the other.
 */
#pragma once
// A page of deals as the deal pane's page query returns it, for the pane's tests and bench.

#include "framework/data/query/rowpacket.h"

#include <QVariant>

#include <optional>
#include <vector>

struct TDealPageRow {
    int serial, entrust, instruction;
    const char* code;
    const char* direction;
    int asset;
    double amount, price, entrustAmount;
};

// Every row dated 2026-12-19 with a fee of 5.
inline QVariant DealPagePacket(const std::vector<TDealPageRow>& rows)
{
    RowPacketWriter w;
    for (const char* name : {"l_realdeal_serial_no", "l_entrust_serial_no", "l_daily_instruction_no", "l_date",
                             "l_business_time", "l_asset_id"})
        w.AddField(QString::fromLatin1(name), kwfield::ftInteger);
    for (const char* name :
         {"l_deal_amount", "en_deal_price", "en_deal_balance", "l_entrust_amount", "en_fee_yj", "en_fee_total"})
        w.AddField(QString::fromLatin1(name), kwfield::ftFloat);
    for (const char* name : {"vc_inter_code", "c_entrust_direction"})
        w.AddField(QString::fromLatin1(name), kwfield::ftString, 16);
    // Numbers travel as text with up to 15 significant digits, so 20261219 stays whole instead of
    // turning into an exponent form.
    const auto n = [](double v) { return std::optional<QString>(QString::number(v, 'g', 15)); };
    for (const TDealPageRow& d : rows)
        w.AddRow({n(d.serial), n(d.entrust), n(d.instruction), n(20261219), n(93000 + d.serial % 60), n(d.asset),
                  n(d.amount), n(d.price), n(d.amount * d.price), n(d.entrustAmount), n(5), n(5),
                  QString::fromLatin1(d.code), QString::fromLatin1(d.direction)});
    return w.Finish();
}
