-- The words of the pre-entrust monitor and lina's pre-entrusts of the day in each state it
-- shows, with the two entrusts her triggered time condition launched (one still working).
INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (60119, '1', '未触发', 1), (60119, '2', '已触发', 2), (60119, '3', '已完成', 3), (60119, '4', '已暂停', 4),
  (60119, '5', '已删除', 5), (60119, '6', '部分完成', 6),
  (60120, '1', '时间', 1), (60120, '2', '当最新价', 2), (60120, '3', '当买一价', 3), (60120, '4', '当卖一价', 4),
  (60120, '5', '当结算价', 5),
  (60121, '4', '市价', 4),
  (60122, '1', '条件单', 1), (60122, '2', '批量单', 2), (60122, '3', '偏移价格单', 3), (60122, '4', '浮动止损单', 4),
  (60122, '5', '手工单', 5);

-- 41 a paused time condition, 42 a waiting quote condition (never met here), 43 a completed
-- one with an offset price, 44-46 one batch 12340 (completed, triggered, untriggered), 47 a
-- manual one, 48 a triggered time condition (batch 12348) whose two entrusts are 12341 and
-- 12342. The numbers stay below the service's own (from 101), which sort after them.
INSERT OR IGNORE INTO tfuturepreentrust (l_serial_no, l_date, l_fund_id, l_asset_id, l_basecombi_id, c_invest_type,
  vc_inter_code, c_market_no, vc_stockholder_id, vc_report_seat, c_entrust_direction, c_price_mode, en_entrust_price,
  en_offset_price, l_entrust_amount, l_batch_serial_no, l_operator_no, c_launch_flag, c_trigger_type, l_trigger_num,
  c_trigger_mode, en_trigger_value, vc_entrust_serials, l_begin_time, l_end_time, c_entrust_type, c_status,
  c_close_type) VALUES
  (41, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 31, 311, 'a', 'IF2701ZJ', '7', 'F880100003',
   '0018', 'V', '1', 3900.0, 0, 1, 12341, 3, 'K', '1', 0, '', 0, '0', 93000, 235959, '1', '4', '0'),
  (42, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 31, 311, 'a', 'IF2701ZJ', '7', 'F880100003',
   '0018', 'V', '1', 4500.0, 0, 1, 12342, 3, 'K', '2', 3, '1', 99999.0, '0', 0, 235959, '1', '1', '0'),
  (43, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 31, 311, 'a', 'IF2703ZJ', '7', 'F880100003',
   '0018', 'Y', '2', 0, 0.4, 1, 12343, 3, 'K', '2', 1, '2', 3800.0, '0', 0, 0, '3', '3', '1'),
  (44, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 31, 311, 'a', 'IF2709ZJ', '7', 'F880100003',
   '0018', 'V', '1', 3900.0, 0, 1, 12340, 3, 'K', '', 0, '', 5, '0', 0, 0, '2', '3', '0'),
  (45, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 31, 311, 'a', 'IF2709ZJ', '7', 'F880100003',
   '0018', 'V', '1', 3900.2, 0, 1, 12340, 3, 'K', '', 0, '', 5, '0', 0, 0, '2', '2', '0'),
  (46, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 31, 311, 'a', 'IF2709ZJ', '7', 'F880100003',
   '0018', 'V', '1', 3900.4, 0, 1, 12340, 3, 'K', '', 0, '', 5, '0', 0, 0, '2', '1', '0'),
  (47, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 31, 311, 'a', 'IF2701ZJ', '7', 'F880100003',
   '0018', 'X', '1', 3950.0, 0, 1, 12347, 3, 'K', '', 0, '', 0, '0', 0, 0, '5', '1', '0'),
  (48, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 31, 311, 'a', 'IF2701ZJ', '7', 'F880100003',
   '0018', 'V', '1', 3905.0, 0, 2, 12348, 3, 'K', '1', 0, '', 0, '12341,12342', 93000, 235959, '1', '2', '0');

-- The two entrusts of 48, launched under its flag "J" so the desk's own entrust page ("KF")
-- keeps its rows: the first finished, the second reported and waiting.
INSERT OR IGNORE INTO tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, l_batch_serial_no,
  l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id,
  vc_report_seat, c_entrust_direction, c_price_type, en_entrust_price, l_entrust_amount, en_entrust_balance,
  l_deal_amount, en_deal_balance, l_cancel_amount, c_entrust_status, c_launch_flag, c_invest_type) VALUES
  (12341, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93001, 12341, 12348, 3, 3, 31, 311, 'IF2701ZJ', '7',
   'IF2701', 'F880100003', '0018', 'V', '2', 3905.0, 1, 3905.0, 1, 1171500.0, 0, '7', 'J', 'a'),
  (12342, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93001, 12342, 12348, 3, 3, 31, 311, 'IF2701ZJ', '7',
   'IF2701', 'F880100003', '0018', 'V', '2', 3905.0, 1, 3905.0, 0, 0, 0, '2', 'J', 'a');
