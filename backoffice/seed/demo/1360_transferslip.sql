-- Repos print their buy-back slip beside the first leg's; a printed slip marks the record's
-- transfer as generated.
INSERT OR REPLACE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (60071, '1', '回购业务同时打印到期购回划款单'), (60610, '1', '打印划款单后更新资金划拨状态');
