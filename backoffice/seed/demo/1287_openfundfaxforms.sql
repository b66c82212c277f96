-- The fax forms of the open-fund desk. The templates and pictures lie below the program's
-- folder (templates/openfundfax/, shipped with the build); 明川基金 has a form of its own for
-- subscriptions, the others take the common one. Agents for each source of parameter 60147
-- ("0" fund company, "1" fund account, "2" the operator's agent); the funds' seal.
INSERT OR IGNORE INTO tinterfacepath (c_interface_type, c_interface_subtype, vc_path) VALUES
  ('8', '1', 'templates/openfundfax/#ISSUERNAME申购申请交易.dotx'),
  ('8', '2', 'templates/openfundfax/赎回申请交易.dotx'),
  ('8', '3', 'templates/openfundfax/转换申请交易.dotx'),
  ('8', 'b', 'templates/openfundfax/分红方式设置交易.dotx'),
  ('8', '4', 'templates/openfundfax/撤销交易.dotx');
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (60147, '0', '开基传真经办人来源:0 基金公司,1 基金账户,2 操作员');
INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (60054, '0', '身份证', 0), (60054, '1', '护照', 1), (60054, '2', '军官证', 2);

UPDATE tissuer SET vc_transactor_name = '林晓', vc_transactor_id_type = '0', vc_transactor_id = '310101198001010011',
  vc_transactor_phone = '021-50001111', vc_transactor_fax = '021-50001112',
  vc_pre_stamp = 'templates/openfundfax/预留印鉴.png', vc_transactor_stamp = 'templates/openfundfax/经办人签章.png',
  l_transactor_validity = 20301231 WHERE l_issuer_id IN (9101, 9102);
UPDATE tfundaccount SET vc_id_type = '营业执照', vc_id_no = '91310000MA1K00' || l_fund_id,
  vc_transactor_name = '陈静', vc_transactor_id_type = '0', vc_transactor_id = '310101198502020022',
  vc_transactor_phone = '021-50002222', vc_transactor_fax = '021-50002223',
  vc_pre_stamp = 'templates/openfundfax/预留印鉴.png', vc_transactor_stamp = 'templates/openfundfax/经办人签章.png',
  l_transactor_validity = 20301231;
UPDATE toperator SET l_transactor_no = 2, c_card_type = '1', vc_card_no = '310101199003030033',
  vc_tel_no = '021-50003333', vc_fax = '021-50003334', vc_pre_stamp = 'templates/openfundfax/预留印鉴.png',
  vc_stamp = 'templates/openfundfax/经办人签章.png', l_fund_validity = 20301231 WHERE l_operator_no = 2;
INSERT OR IGNORE INTO tseal (l_seal_id, vc_seal_name, vc_seal_path, vc_use_funds) VALUES
  (1, '恒远基金业务章', 'templates/openfundfax/预留印鉴.png', '1,2,3,4');
UPDATE tstockinfo SET vc_fund_shr_class = 'A', vc_stock_fullname = vc_stock_name || '证券投资基金'
 WHERE vc_inter_code IN ('270001OF', '270002OF', '160106OF');
