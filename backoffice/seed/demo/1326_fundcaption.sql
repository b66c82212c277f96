-- The full names of the demo's three accounts; the others keep none.
UPDATE tfundinfo SET vc_fund_caption = CASE l_fund_id
  WHEN 1 THEN '恒远稳健增长混合型证券投资基金'
  WHEN 2 THEN '恒远价值精选股票型证券投资基金'
  WHEN 3 THEN '恒远安心债券型证券投资基金' END
WHERE l_fund_id IN (1, 2, 3);
