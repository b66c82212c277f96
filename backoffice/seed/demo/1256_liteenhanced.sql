-- lina's presets of "增强交易": the take-profit and stop-loss of a long and a short position
-- (trigger quote, times, price kind, ticks), so the stop kinds open filled in. Her quote
-- conditions keep no presets: the order price she types stands.
INSERT OR IGNORE INTO toperconfigure (l_operator_no, vc_section, vc_key, vc_value) VALUES
  (3, 'FutureEntrsut_Param', 'sZYBuyTrigger', '最新价'),
  (3, 'FutureEntrsut_Param', 'iZYBuyTimes', '1'),
  (3, 'FutureEntrsut_Param', 'sZYBuyTPrice', '卖一价'),
  (3, 'FutureEntrsut_Param', 'iZYBuy', '1'),
  (3, 'FutureEntrsut_Param', 'sZSBuyTrigger', '最新价'),
  (3, 'FutureEntrsut_Param', 'iZSBuyTimes', '2'),
  (3, 'FutureEntrsut_Param', 'sZSBuyTPrice', '市价'),
  (3, 'FutureEntrsut_Param', 'iZSBuy', '0'),
  (3, 'FutureEntrsut_Param', 'sZYSaleTrigger', '最新价'),
  (3, 'FutureEntrsut_Param', 'iZYSaleTimes', '1'),
  (3, 'FutureEntrsut_Param', 'sZYSaleTPrice', '买一价'),
  (3, 'FutureEntrsut_Param', 'iZYSale', '1'),
  (3, 'FutureEntrsut_Param', 'sZSSaleTrigger', '卖一价'),
  (3, 'FutureEntrsut_Param', 'iZSSaleTimes', '2'),
  (3, 'FutureEntrsut_Param', 'sZSSaleTPrice', '最新价'),
  (3, 'FutureEntrsut_Param', 'iZSSale', '1');
