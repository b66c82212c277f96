-- The bond window's actions: the contacts' phones in their new column, the provinces and
-- cities of the bank accounts, the trading schemas (chenjie named in three, one of them no
-- longer valid; one for lina and another that chenjie is not in).
UPDATE trivaltrader SET vc_phone = vc_telephone WHERE coalesce(vc_phone, '') = '';

INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (60050, '11', '北京市', 1), (60050, '31', '上海市', 2), (60050, '44', '广东省', 3);
INSERT OR IGNORE INTO tcity (vc_cityno, vc_cityname, vc_provincecode) VALUES
  ('1101', '北京市', '11'), ('3101', '上海市', '31'), ('4401', '广州市', '44'), ('4403', '深圳市', '44');
UPDATE tbankaccount SET vc_provincecode = '31', vc_city = '3101' WHERE l_serial_no IN (1101, 1202);
UPDATE tbankaccount SET vc_provincecode = '44', vc_city = '4403' WHERE l_serial_no = 1201;

INSERT OR IGNORE INTO ttradeschema (vc_schema_no, vc_schema_name, l_create_operator, d_create_time, vc_traders,
  vc_remarks, c_type, c_status, c_match_class) VALUES
  ('FA20260001', '国债撮合方案', 1, '2026-12-01 09:30:00', '3,5,40', '利率债的撮合成交', '1', '1', '1'),
  ('FA20260002', '回购撮合方案', 1, '2026-12-01 09:35:00', '3,5,40', '质押式回购的撮合成交', '1', '1', '6'),
  ('FA20260003', '组合调仓方案', 5, '2026-12-10 14:00:00', '5', '已停用', '2', '0', ''),
  ('FA20260004', '信用债撮合方案', 1, '2026-12-12 10:00:00', '3,50', '', '1', '1', '1');
