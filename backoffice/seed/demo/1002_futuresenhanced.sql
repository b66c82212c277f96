-- The enhanced ticket of the futures desk: admin has its kinds on tabs of their own (time and
-- quote conditions, take-profit with stop-loss, manual pre-entrusts); lina keeps "增强交易",
-- where she picks the kind. The market sessions of tmarketinfo give the tickets their times.
INSERT OR IGNORE INTO toperconfigure (l_operator_no, vc_section, vc_key, vc_value) VALUES
  (1, 'FutureEntrsut_Param', 'chkPlusExpand', '1'),
  (1, 'FutureEntrsut_Param', 'bdtPlusType', '2,3,7,9');
