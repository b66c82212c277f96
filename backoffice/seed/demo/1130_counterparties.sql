-- The counterparty register of company 1: "交易对手设置", "交易对手分类" and "交易对手模板" under
-- "系统管理", kept by admin ("1" maintain, "2" review) and reviewed by chenjie.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('9030', '交易对手设置', '9000', '1', 'bankdesk.dll', 'SetTradeRival', '9030', '', '', 'menu9001', '0',
   '交易对手设置', '0', '0', 30),
  ('9031', '交易对手分类', '9000', '1', 'bankdesk.dll', 'SetTraderivalGroup', '9031', '', '', 'menu9001', '0',
   '交易对手分类', '0', '0', 31),
  ('9032', '交易对手模板', '9000', '1', 'bankdesk.dll', 'SetRivalgroupTemplate', '9032', '', '', 'menu9001', '0',
   '交易对手模板', '0', '0', 32);
INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES
  ('9030', '1', '维护'), ('9030', '2', '复核'), ('9031', '1', '维护'), ('9031', '2', '复核'),
  ('9032', '1', '维护'), ('9032', '2', '复核');
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '9030', '12'), (1, '9031', '12'), (1, '9032', '12'), (5, '9030', '2'), (5, '9031', '2'), (5, '9032', '2'),
  (5, '9000', '');

INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (40388, '1', '银行', 1), (40388, '2', '证券公司', 2), (40388, '3', '基金公司', 3), (40388, '4', '保险公司', 4),
  (40388, '9', '其他', 9);
INSERT OR IGNORE INTO tbankinfo (l_bank_no, vc_bank_name) VALUES (5, '交通银行');
UPDATE tbankinfo SET vc_bank_no = printf('B%03d', l_bank_no) WHERE coalesce(vc_bank_no, '') = '';

-- Company 1's funds trade through channel 1; channel 9 belongs to nobody of the demo.
UPDATE tfundinfo SET l_securities_branch = 1 WHERE l_company_no = 1;

-- The system counterparties: three on channel 1 (an internal one among them), one on channel 9
-- only, which company 1 is never offered.
INSERT OR IGNORE INTO tsystraderival (l_rival_id, vc_rival_code, vc_name, vc_all_name, vc_market_types, c_rival_type,
  c_appraise, c_outer_appraise, c_inside_appraise, vc_linkman, vc_phone, c_trade_class, vc_party_code,
  C_CHINABOND_DVP, C_SHCLEARING_DVP) VALUES
  (801, 'S801', '北辰银行', '北辰银行股份有限公司', '2', '1', '1', '1', 'AAA', '周岚', '010-68000001', '1', 'BC0801', '1',
   '1'),
  (802, 'S802', '西岭证券', '西岭证券股份有限公司', '12', '2', '2', '2', 'AA+', '孙扬', '028-86000002', '1', 'XL0802', '1',
   '0'),
  (803, 'S803', '恒远资管内部户', '恒远资产管理内部账户', '2', '9', '3', '3', 'AA', '钱多', '021-50000003', '2', 'HY0803',
   '0', '0'),
  (809, 'S809', '云川信托', '云川信托有限责任公司', '2', '9', '4', '4', 'A', '李川', '023-60000009', '1', 'YC0809', '0',
   '0');
INSERT OR IGNORE INTO tchannelbtraderival (l_rival_id, l_serial_no) VALUES (801, 1), (802, 1), (803, 1), (809, 9);

-- The counterparties so far become company 1's register: bank ids the minus of their numbers,
-- the own funds internal; 东江银行 bound to 北辰银行's system row for its custody details.
UPDATE ttraderival SET l_company_no = 1 WHERE l_company_no IS NULL;
UPDATE ttraderival SET l_bank_id = -l_rival_id WHERE l_bank_id IS NULL;
UPDATE ttraderival SET c_trade_class = CASE WHEN l_combi_id > 0 THEN '2' ELSE '1' END;
UPDATE ttraderival SET l_sys_rivalid = 801, vc_all_name = '东江银行股份有限公司', vc_market_types = '12',
  vc_bank_account = '10000000001' WHERE l_rival_id = 1;
UPDATE ttraderival SET vc_all_name = '海湾证券股份有限公司', c_shclearing_dvp = '1'
  WHERE l_rival_id = 12;

-- The next counterparty is number 123.
UPDATE tarnsequence SET l_value = 122 WHERE vc_name = 'seqtraderivalid' AND l_value < 122;

-- Two groups that share 东江银行, and fund 1's templates: every counterparty for financing
-- repos ("5"), the banks for buying and selling ("34").
INSERT OR IGNORE INTO ttraderivalgroup (l_group_id, vc_group_no, vc_group_name, vc_remark, l_company_no) VALUES
  (1, 'G01', '银行类对手', '银行间市场的银行', 1), (2, 'G02', '核心交易商', '做市与主要交易商', 1);
INSERT OR IGNORE INTO ttraderivalgroupdetail (l_group_id, l_rival_id) VALUES (1, 1), (1, 2), (1, 11), (2, 1), (2, 12);
INSERT OR IGNORE INTO trivalgrouptemplate (l_serial_id, l_company_no, c_layer_type, vc_layer_id, vc_group_ids,
  vc_entrusts, c_buy_settlement, c_sale_settlement, vc_control_rights, vc_remark) VALUES
  (1, 1, '1', '1', '-1', '5', '2', '1', '5', '融资回购'), (2, 1, '1', '1', '1', '34', '2', '1', '34', '现券买卖');
UPDATE tarnsequence SET l_value = 2 WHERE vc_name = 'seqgeneral' AND l_value < 2;
