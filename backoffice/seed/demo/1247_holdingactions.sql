-- Lina's closes and locks from the futures holdings: closes at the latest price, locks at the
-- ticket's kinds; both confirmed and reported.
INSERT OR IGNORE INTO toperconfigure (l_operator_no, vc_section, vc_key, vc_value) VALUES
  (3, 'FutureEntrsut_Param', 'sSalePCEntr', '最新价'),
  (3, 'FutureEntrsut_Param', 'iSalePCEntr', '0'),
  (3, 'FutureEntrsut_Param', 'sBuyPCEntr', '最新价'),
  (3, 'FutureEntrsut_Param', 'iBuyPCEntr', '0'),
  (3, 'FutureEntrsut_Param', 'chkPCSuccess', '1'),
  (3, 'FutureEntrsut_Param', 'chkKCSuccess', '1');
