-- The IPO desk's subscriptions ("C") of today, the caller's own only, by security and account:
-- each account's row (combi 1, its units' entrusts summed) before the entrusts of its units
-- (combi 0). The client names its operator; another one's entrusts are never listed.
select l_entrust_serial_no, l_batch_serial_no, vc_inter_code, vc_report_code, vc_stock_name, c_entrust_direction,
       c_entrust_status, l_entrust_amount, l_entrust_time, l_operator_no, en_entrust_price, en_balance, c_market_no,
       l_direct_date, l_fund_id, l_asset_id, vc_revoke_cause, combi, vc_fund_name, vc_asset_name, l_layer_num
  from (select 0 l_entrust_serial_no, 0 l_batch_serial_no, e.vc_inter_code, max(e.vc_report_code) vc_report_code,
               max(s.vc_stock_name) vc_stock_name, 'C' c_entrust_direction, ' ' c_entrust_status,
               sum(e.l_entrust_amount) l_entrust_amount, 0 l_entrust_time, max(e.l_operator_no) l_operator_no,
               max(e.en_entrust_price) en_entrust_price, sum(e.en_entrust_balance) en_balance,
               max(e.c_market_no) c_market_no, max(e.l_date) l_direct_date, e.l_fund_id, 0 l_asset_id,
               ' ' vc_revoke_cause, 1 combi, max(f.vc_fund_name) vc_fund_name, ' ' vc_asset_name, ' ' l_layer_num
          from tentrusts e
          join tstockinfo s on s.vc_inter_code = e.vc_inter_code
          join tfundinfo f on f.l_fund_id = e.l_fund_id
         where e.l_operator_no = :caller_operator_no and e.l_operator_no = :l_operator_no
           and e.c_entrust_direction = 'C' and e.l_date = to_number(to_char(sysdate, 'yyyymmdd'))
         group by e.vc_inter_code, e.l_fund_id
        union all
        select e.l_entrust_serial_no, e.l_batch_serial_no, e.vc_inter_code, e.vc_report_code, s.vc_stock_name,
               e.c_entrust_direction, e.c_entrust_status, e.l_entrust_amount, e.l_entrust_time, e.l_operator_no,
               e.en_entrust_price, e.en_entrust_balance en_balance, e.c_market_no, e.l_date l_direct_date,
               e.l_fund_id, e.l_asset_id, e.vc_revoke_cause, 0 combi, f.vc_fund_name, a.vc_asset_name,
               ' ' l_layer_num
          from tentrusts e
          join tstockinfo s on s.vc_inter_code = e.vc_inter_code
          join tfundinfo f on f.l_fund_id = e.l_fund_id
          join tasset a on a.l_asset_id = e.l_asset_id
         where e.l_operator_no = :caller_operator_no and e.l_operator_no = :l_operator_no
           and e.c_entrust_direction = 'C' and e.l_date = to_number(to_char(sysdate, 'yyyymmdd'))) q
 order by vc_inter_code, l_fund_id, combi desc, l_asset_id, l_entrust_serial_no
