#pragma once
// The abnormal entrusts the urgent withdraw tests add to the demo back office: zhangwei's stuck
// waiting ("2"), reporting ("3") and waiting for a cancel ("a"), one of lina's never reported
// ("1"), and one of zhangwei's withdrawn so yesterday. Not in the demo seed: the trade desk's
// journeys count zhangwei's entrusts of the day.

inline constexpr const char* kUrgentEntrustRows = R"(
INSERT OR IGNORE INTO tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, l_batch_serial_no,
  l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id,
  vc_report_seat, c_entrust_direction, c_price_type, en_entrust_price, l_entrust_amount, en_entrust_balance,
  l_deal_amount, en_deal_balance, l_cancel_amount, c_entrust_status, c_launch_flag, vc_revoke_cause) VALUES
  (6461, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93105, 0, 6461, 2, 3, 31, 311, '600028SS', '1',
   '600028', 'B880100003', '23560', '1', '0', 6.05, 3000, 18150.0, 0, 0, 0, '2', '1', ''),
  (6462, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93110, 6462, 6462, 2, 3, 31, 311, '600036SS', '1',
   '600036', 'B880100003', '23560', '1', '0', 33.20, 1200, 39840.0, 0, 0, 0, '3', '1', ''),
  (6463, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93115, 6463, 6463, 2, 3, 31, 311, '600036SS', '1',
   '600036', 'B880100003', '23560', '1', '0', 33.10, 500, 16550.0, 0, 0, 0, 'a', '1', ''),
  (6464, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93120, 0, 6464, 3, 3, 31, 311, '600028SS', '1',
   '600028', 'B880100003', '23560', '1', '0', 6.02, 800, 4816.0, 0, 0, 0, '1', '1', ''),
  (6465, CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER), 100500, 6465, 6465, 2, 3, 31, 311,
   '600028SS', '1', '600028', 'B880100003', '23560', '1', '0', 6.00, 1500, 9000.0, 0, 0, 1500, '9', '1', '异常撤单')
)";
