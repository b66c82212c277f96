#pragma once
// The positions pane's "平仓" hands its positions to the combination's entrust basket, which
// belongs to the combination windows; they install the routine here. Until then
// ShowPositionBasket does nothing and answers false.

#include <functional>

class QWidget;
class TKwDataSet;

namespace orders {

using TShowPositionBasketHook = std::function<bool(QWidget* Owner, TKwDataSet& Positions)>;

void SetShowPositionBasketHook(TShowPositionBasketHook Hook);
bool ShowPositionBasket(QWidget* Owner, TKwDataSet& Positions);

}  // namespace orders
