#pragma once
// The hidden columns both combination entrust grids carry for the send: where the order goes
// (holder, seat, broker, channel, mode), its side and lot sizes, the price band and the
// instruction's own price.

#include "framework/ui/controls/datagrid.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace orders::combi {

inline constexpr TDataGridColumn kSendColumns[] = {
    {"VC_STOCKHOLDER_ID", kwfield::ftString, 50, "股东账户", "", 0, false},
    {"VC_REPORT_SEAT", kwfield::ftString, 50, "申报席位", "", 0, false},
    {"VC_BROKER_NO", kwfield::ftString, 50, "券商", "", 0, false},
    {"VC_CHANNEL_NO", kwfield::ftString, 50, "券商通道", "", 0, false},
    {"VC_DMA_MODE", kwfield::ftString, 3, "委托方式", "", 0, false},
    {"C_BUY_DIRECTION", kwfield::ftString, 2, "买卖方向", "", 0, false},
    {"L_BUY_UNIT", kwfield::ftInteger, 0, "最小单位(买)", "", 0, false},
    {"L_SALE_UNIT", kwfield::ftInteger, 0, "最小单位(卖)", "", 0, false},
    {"EN_DOWN_PRICE", kwfield::ftFloat, 0, "最低价格", "", 0, false},
    {"EN_UP_PRICE", kwfield::ftFloat, 0, "最高价格", "", 0, false},
    {"EN_INSTR_PRICE", kwfield::ftFloat, 0, "指令价格", "", 0, false},
    {"C_INSTR_PRICETYPE", kwfield::ftString, 2, " 指令价格类型", "", 0, false},
};

// A grid's table as its own rows, the send columns, then its own again (made at compile time).
template <std::size_t Head, std::size_t Tail>
constexpr std::array<TDataGridColumn, Head + std::size(kSendColumns) + Tail>
WithSendColumns(const TDataGridColumn (&Before)[Head], const TDataGridColumn (&After)[Tail])
{
    std::array<TDataGridColumn, Head + std::size(kSendColumns) + Tail> all{};
    auto at = std::copy(std::begin(Before), std::end(Before), all.begin());
    at = std::copy(std::begin(kSendColumns), std::end(kSendColumns), at);
    std::copy(std::begin(After), std::end(After), at);
    return all;
}

}  // namespace orders::combi
